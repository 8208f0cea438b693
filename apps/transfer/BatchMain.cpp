/*
 * Runs the transfer program's batch mode, or a single worker when the lone argument is --worker.
 * The batch path parses the options and turns the plan's problems and unrunnable jobs into failed
 * or planned rows. It runs the remaining jobs through CBatchRunner inside the Qt event loop and
 * appends each run ECR's line to its branch's log. It then prints all rows, sorted by branch and
 * ECR number, as a table or as JSON lines. The exit code is kBatchOk only when every row is ok or
 * planned.
 */
#include "BatchMain.h"

#include "BatchOptions.h"
#include "BatchPlan.h"
#include "BatchReport.h"
#include "BatchWorker.h"
#include "CBatchRunner.h"
#include "CCtrlCmn.h"
#include "CCutilProfile.h"
#include "CDefBaseInfo.h"
#include "CEcrTransfer.h"
#include "CJexCtrlApi.h"
#include "CTransferRunner.h"
#include "JexBroadcast.h"
#include "JexPath.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Written only by OnStop; volatile sig_atomic_t lets a signal handler set it while the runner
// reads it through its pointer.
volatile std::sig_atomic_t g_stop = 0;
void OnStop(int) { g_stop = 1; }

int TerminalWidth()
{
    winsize size{};
    // The ioctl fails when stdout is not a terminal; that case, and widths of 20 or less, fall
    // back to 80.
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 20)
        return size.ws_col;
    return 80;
}

// The live lines of the running ECRs, drawn again in place on each tick.
class CLiveLines {
public:
    void Draw(const std::vector<std::string>& lines)
    {
        std::string text = Erase();
        // Lines are cut one column short of the width so none wraps; a wrapped line would make
        // m_shown too small for Erase to move back over.
        const std::size_t width = std::size_t(TerminalWidth() - 1);
        for (const std::string& line : lines)
            text += (line.size() > width ? line.substr(0, width) : line) + "\n";
        m_shown = lines.size();
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
    }
    void Clear()
    {
        std::fputs(Erase().c_str(), stdout);
        m_shown = 0;
        std::fflush(stdout);
    }

private:
    // Standard terminal escapes: ESC[nF moves the cursor to the start of the line n lines up, and
    // ESC[J clears from there to the end of the screen. With 3 lines shown this gives
    // "\x1b[3F\x1b[J"; with none shown it gives nothing.
    std::string Erase() const { return m_shown ? "\x1b[" + std::to_string(m_shown) + "F\x1b[J" : std::string(); }
    std::size_t m_shown = 0;
};

// Copies only the identifying fields; result, message, seconds and attempts are left for the
// caller to fill.
BatchRow RowOf(const BatchJob& job)
{
    BatchRow row;
    row.branch = job.branch;
    row.ecrNo = job.ecrNo;
    row.ecrName = job.ecrName;
    row.line = job.line;
    row.address = job.address;
    row.files = job.files;
    return row;
}

std::vector<std::string> ProgressLines(const BatchOptions& options, const CBatchRunner& runner)
{
    int waiting = 0, done = 0, failed = 0;
    std::vector<std::string> lines;
    const qint64 now = runner.ElapsedMs();
    for (const BatchJobState& state : runner.States()) {
        switch (state.phase) {
        case BatchJobState::Phase::Waiting: ++waiting; break;
        case BatchJobState::Phase::Done:
            ++done;
            failed += state.ok ? 0 : 1;
            break;
        case BatchJobState::Phase::Running: {
            char doing[64];
            // Time spent in the current attempt, so an attempt started 2500 ms ago shows "running
            // 2.5 s".
            std::snprintf(doing, sizeof doing, "running %.1f s", double(now - state.attemptMs) / 1000.0);
            std::string text = doing;
            if (state.attempts > 1)
                text += " (attempt " + std::to_string(state.attempts) + ")";
            lines.push_back("  " + BatchProgressLine(options.command, RowOf(state.job), text));
            break;
        }
        case BatchJobState::Phase::Pausing: {
            // Rounds the wait up to whole seconds and clamps it at 0: 1001 ms left shows 2 s, and
            // 2000 ms past the resume time gives -1, clamped to 0.
            const qint64 left = std::max<qint64>(0, (state.resumeMs - now + 999) / 1000);
            lines.push_back("  " + BatchProgressLine(options.command, RowOf(state.job),
                                                     "failed, next attempt in " + std::to_string(left) + " s"));
            break;
        }
        }
    }
    // The summary goes first but is built last, once the counts are known; running and pausing
    // jobs count in the total but not in done or waiting.
    lines.insert(lines.begin(), std::string("Jex_Transfer ") + BatchCommandName(options.command) + ": " +
                                    std::to_string(done) + " of " + std::to_string(runner.States().size()) +
                                    " ECRs done (" + std::to_string(failed) + " failed), " + std::to_string(waiting) +
                                    " waiting");
    return lines;
}

std::string Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The branch's log: the path its profile keeps, else the base definition's log name in the
// branch folder.
std::string LogPath(const std::string& branch)
{
    std::string profilePath;
    // Without a profile path no log is known, and the caller reports the log as unwritable.
    if (!CCutilProfile().MakeECRInfoPath(branch, profilePath))
        return {};
    std::string path;
    // The LOG key of the SYSTEM section in the branch's ECR info file takes precedence.
    CCtrlCmn().GetIniFileString(profilePath, "SYSTEM", "LOG", path);
    if (!path.empty())
        return JexNativePath(path);
    std::string folder;
    std::string name;
    if (!CCutilProfile().MakeBrnFolPath(branch, folder))
        return {};
    CDefBaseInfo().GetOneBsEnvFromType({}, DEFBS_ENV_FILE_LOG, name);
    // When the base definition has no log name, the result is empty rather than the bare folder.
    return name.empty() ? std::string() : JexJoinPath(folder, JexNativePath(name));
}

// One line added to the end of the log in one write, so that lines of programs writing at
// the same time never mix.
bool AppendLog(const std::string& path, const std::string& line)
{
    // O_APPEND puts each write at the end, O_CREAT makes the log on first use with mode 0644, and
    // O_CLOEXEC keeps the descriptor out of started processes.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const std::string text = line + "\r\n";
    // A short write counts as a failure, and so does a failing close.
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    return (::close(fd) == 0) && ok;
}

// The handler only sets the library's stop request; the transfer code acts on it.
void OnWorkerStop(int) { CTransferProgressSink::RequestStopAll(); }

// A worker ends with its run: when the run is stopped (SIGTERM) or goes without a word (its
// process killed), the library is asked to stop, so the file in transfer is dropped and nothing
// is sent on behalf of a run that no longer reports.
void EndWithTheRun()
{
    struct sigaction action {};
    action.sa_handler = OnWorkerStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The run may have ended before the parent-death signal was asked for.
    const QByteArray run = qgetenv(kRunPidVariable);
    // An empty variable skips the check; if the parent is not the recorded run, the run is already
    // gone, so the stop is requested at once.
    if (!run.isEmpty() && ::getppid() != pid_t(run.toLongLong()))
        CTransferProgressSink::RequestStopAll();
}

int Worker()
{
    // The handlers are in place before stdin is read, so a stop during the read is not lost.
    EndWithTheRun();
    QFile in;
    // The whole of stdin is one request; exit 1 when stdin cannot be opened or stdout cannot be
    // flushed.
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 1;
    const QByteArray result = RunBatchWorker(in.readAll());
    std::fwrite(result.constData(), 1, std::size_t(result.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

void Print(const BatchOptions& options, const std::vector<BatchRow>& rows)
{
    std::string text;
    if (options.json) {
        for (const BatchRow& row : rows)
            text += BatchJsonLine(options.command, row);
    } else {
        text = BatchTable(rows);
        const auto ok = std::count_if(rows.begin(), rows.end(), [](const BatchRow& r) { return r.result == "ok"; });
        // The success count is left out of a dry run, whose rows are planned and never ok.
        if (!options.dryRun)
            text += std::to_string(ok) + " of " + std::to_string(rows.size()) + " ECRs succeeded.\n";
    }
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// Runs the jobs, a live line per running ECR on a terminal, and adds each ECR's line to its
// branch's transfer log.
std::vector<BatchRow> RunJobs(const BatchOptions& options, std::vector<BatchJob> jobs, QCoreApplication& app)
{
    CBatchRunner::Settings settings;
    settings.command = options.command;
    settings.parallel = options.parallel;
    settings.retries = options.retries;
    // Options are in seconds and the runner works in milliseconds.
    settings.pauseMs = options.pauseSeconds * 1000;
    settings.timeoutMs = options.timeoutSeconds * 1000;
    // The worker program is this executable itself.
    settings.worker = QCoreApplication::applicationFilePath();
    // Ctrl+C or a stop of the timer's service ends the run with its table and log lines.
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    settings.stop = &g_stop;
    CBatchRunner runner(settings, std::move(jobs));
    CLiveLines live;
    // Live lines appear only on a terminal without JSON output, so piped or JSON output holds only
    // the final rows.
    const bool showLive = !options.json && ::isatty(STDOUT_FILENO);
    if (showLive)
        runner.onTick = [&] { live.Draw(ProgressLines(options, runner)); };
    // finished quits the event loop, so exec returns once every job has ended.
    QObject::connect(&runner, &CBatchRunner::finished, &app, &QCoreApplication::quit);
    runner.Start();
    app.exec();
    if (showLive)
        live.Clear();

    std::vector<BatchRow> rows;
    const std::string when = Now();
    for (const BatchJobState& state : runner.States()) {
        BatchRow row = RowOf(state.job);
        // A run counts as ok only if the attempt succeeded and the plan found no problems for the
        // job.
        row.result = state.ok && state.job.problems.empty() ? "ok" : "failed";
        row.message = BatchMessage(state.job.problems, state.libraryMessages, state.messages);
        row.seconds = state.seconds;
        row.attempts = state.attempts;
        const std::string path = LogPath(state.job.branch);
        // A failed log write is reported on stderr, but the row is still kept with its result
        // unchanged.
        if (path.empty() || !AppendLog(path, BatchLogLine(options.command, row, when)))
            std::fprintf(stderr, "Jex_Transfer: the transfer log of %s cannot be written%s%s\n",
                         state.job.branch.c_str(), path.empty() ? "" : ": ", path.c_str());
        rows.push_back(row);
    }
    return rows;
}

} // namespace

int BatchMain(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Only the exact single argument selects worker mode; the worker still needs a
    // QCoreApplication.
    if (args.size() == 1 && args[0] == "--worker") {
        QCoreApplication app(argc, argv);
        return Worker();
    }
    BatchOptions options;
    std::string message;
    if (!ParseBatchOptions(args, options, message)) {
        std::fprintf(stderr, "Jex_Transfer: %s\n%s", message.c_str(), BatchUsage());
        return kBatchUsage;
    }
    if (options.help) {
        std::fputs(BatchUsage(), stdout);
        return kBatchOk;
    }
    QCoreApplication app(argc, argv);
    const BatchPlan plan = MakeBatchPlan(options);
    std::vector<BatchRow> rows;
    for (const BatchProblem& problem : plan.problems) {
        BatchRow row;
        row.branch = problem.branch;
        row.ecrNo = problem.ecrNo;
        row.line = problem.line ? problem.line : options.line.value_or(0);
        row.result = "failed";
        row.message = problem.message;
        rows.push_back(row);
    }
    std::vector<BatchJob> runnable;
    for (const BatchJob& job : plan.jobs) {
        // A job with files runs unless this is a dry run; every other job becomes a row here.
        if (!job.files.empty() && !options.dryRun) {
            runnable.push_back(job);
            continue;
        }
        BatchRow row = RowOf(job);
        // In a dry run a job is planned, unless it has no files or has problems, in which case it
        // is failed; outside a dry run, only jobs without files reach here, and they always fail.
        row.result = options.dryRun ? "planned" : "failed";
        row.message = BatchMessage(job.problems, {}, {});
        if (job.files.empty())
            row.message += std::string(row.message.empty() ? "" : "; ") + "nothing to move";
        else if (!job.address.empty())
            row.message = "to " + job.address + (row.message.empty() ? "" : "; " + row.message);
        if (options.dryRun && (job.files.empty() || !job.problems.empty()))
            row.result = "failed";
        rows.push_back(row);
    }
    // Nothing was chosen at all, which is failure rather than an empty success.
    if (rows.empty() && runnable.empty()) {
        std::fprintf(stderr, "Jex_Transfer: no ECR chosen: no branch matches the selection\n");
        return kBatchFailed;
    }

    if (!runnable.empty()) {
        const std::vector<BatchRow> done = RunJobs(options, std::move(runnable), app);
        rows.insert(rows.end(), done.begin(), done.end());
        // Open programs refresh their file icons once, now that the run is over.
        JexBroadcastMessage(QString::fromLatin1(CEcrTransfer::kPgmIconMessage));
    }
    // Stable, so rows with the same branch and ECR number keep their order: plan problems, then
    // unrun jobs, then run results.
    std::stable_sort(rows.begin(), rows.end(), [](const BatchRow& a, const BatchRow& b) {
        return a.branch != b.branch ? a.branch < b.branch : a.ecrNo < b.ecrNo;
    });
    Print(options, rows);
    // An empty result cannot reach here, so allOk always reflects at least one row.
    const bool allOk = std::all_of(rows.begin(), rows.end(),
                                   [](const BatchRow& r) { return r.result == "ok" || r.result == "planned"; });
    return allOk ? kBatchOk : kBatchFailed;
}
