// Jex_Transfer without peers: its command line, what it plans from an installation (and every
// bad input it reports), its report forms, and its scheduling of workers, checked with a
// stand-in worker that records when it ran.

#include "BatchOptions.h"
#include "BatchPlan.h"
#include "BatchReport.h"
#include "BatchWorker.h"
#include "CBatchRunner.h"
#include "CEcrTransfer.h"
#include "EcrTransferPlan.h"
#include "JexBroadcast.h"
#include "TransferTestInstall.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// ---- the command line --------------------------------------------------------------------------

std::vector<std::string> Split(const std::string& line)
{
    // Splits on any whitespace, so an empty line gives no words at all.
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

TEST(BatchOptionsTest, CommandLinesTakenAndRefused)
{
    const struct {
        const char* line;
        // An empty refusal marks a line the parser must take with an empty message.
        const char* refusal;  // empty: taken
    } cases[] = {
        {"send --branch Eastgate --ecr 1,3 --files 1,47", ""},
        {"send --all-branches --files 1,47 --parallel 8 --retry 2 --pause 5 --json", ""},
        {"journal --model MZ4150", ""},
        {"receive --branch Eastgate --branch Millbrook,Eastgate --files all --line FTP --dry-run", ""},
        {"", "no command given (send, receive or journal)"},
        {"sned --all-branches", "unknown command \"sned\" (send, receive or journal)"},
        {"send --files 1", "no branch chosen: give --branch NAME, --model MODEL or --all-branches"},
        {"send --all-branches", "no files given: send needs --files"},
        {"send --all-branches --branch Eastgate --files 1", "give either --branch or --all-branches, not both"},
        {"send --all-branches --files 1 --ecr 0", "--ecr: \"0\" is not an ECR number (1 to 99)"},
        {"send --all-branches --files 1 --ecr x", "--ecr: \"x\" is not an ECR number (1 to 99)"},
        {"send --all-branches --files 1 --line modem", "--line: \"modem\" is not a line (online, inline, ftp or cf)"},
        {"send --all-branches --files 1 --parallel 0", "--parallel: \"0\" is not a number of ECRs at a time (1 to 64)"},
        {"send --all-branches --files 1 --retry -1", "--retry: \"-1\" is not a number of further attempts (0 to 20)"},
        {"send --all-branches --files 1 --pause", "--pause needs a value"},
        {"send --all-branches --files 1 --speed 9", "unknown option --speed"},
        {"send --all-branches --files 1 extra", "unexpected argument \"extra\""},
        {"send --branch , --files 1", "--branch: no branch name given"},
        {"journal --all-branches --line cf", "journals are not received from a CF card"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        BatchOptions options;
        std::string message;
        // The parser must refuse exactly the lines that have a refusal text.
        EXPECT_EQ(ParseBatchOptions(Split(c.line), options, message), *c.refusal == 0);
        EXPECT_EQ(message, c.refusal);
    }
    BatchOptions options;
    std::string message;
    ASSERT_TRUE(ParseBatchOptions(Split("receive --branch Eastgate --branch Millbrook,Eastgate --ecr 3,1,3 --files "
                                        "1,PLU --line ftp --parallel 2 --timeout 0"),
                                  options, message));
    EXPECT_EQ(options.command, BatchCommand::Receive);
    // Repeated branch names, whether from separate options or comma lists, are kept once, in the
    // order of first mention.
    EXPECT_EQ(options.branches, (std::vector<std::string>{"Eastgate", "Millbrook"}));
    // Repeated ECR numbers go the same way: 3,1,3 becomes 3 and 1, not a sorted list.
    EXPECT_EQ(options.ecrs, (std::vector<int>{3, 1}));
    EXPECT_EQ(options.files, (std::vector<std::string>{"1", "PLU"}));
    // The line value is matched regardless of case: "ftp" is taken as the FTP line.
    EXPECT_EQ(options.line, kTransferLineFtp);
    EXPECT_EQ(options.parallel, 2);
    // A zero time limit is accepted here.
    EXPECT_EQ(options.timeoutSeconds, 0);
}

// ---- the plan over an installation -------------------------------------------------------------

class BatchPlanTest : public TransferTestInstall {
protected:
    // Every line given to Plan must parse; a refusal fails the test with the parser's message.
    BatchPlan Plan(const std::string& line)
    {
        BatchOptions options;
        std::string message;
        EXPECT_TRUE(ParseBatchOptions(Split(line), options, message)) << message;
        return MakeBatchPlan(options);
    }
    // Problems are compared as "branch/ECR: message" texts, with ECR 0 where a problem has no ECR.
    static std::vector<std::string> Problems(const BatchPlan& plan)
    {
        std::vector<std::string> texts;
        for (const auto& problem : plan.problems)
            texts.push_back(problem.branch + "/" + std::to_string(problem.ecrNo) + ": " + problem.message);
        return texts;
    }
};

TEST_F(BatchPlanTest, EachBranchUsesItsStoredLineAndItsEcrsInUse)
{
    const BatchPlan plan = Plan("send --all-branches --files 1,PLU,file047p.dat");
    EXPECT_TRUE(plan.problems.empty());
    ASSERT_EQ(plan.jobs.size(), 4u);  // Eastgate on FTP: ECRs 1 to 3 (4 is not in use); Millbrook's CF card
    // The words 1, PLU and file047p.dat are expected to come out as the numbers 1, 4 and 47, in
    // that order.
    const std::vector<int> files = {1, 4, 47};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.jobs[i].branch, "Eastgate");
        EXPECT_EQ(plan.jobs[i].line, kTransferLineFtp);
        EXPECT_EQ(plan.jobs[i].ecrNo, i + 1);
        EXPECT_EQ(plan.jobs[i].files, files);
        EXPECT_TRUE(plan.jobs[i].problems.empty());
    }
    EXPECT_EQ(plan.jobs[2].ecrName, "Kiosk");
    EXPECT_EQ(plan.jobs[2].loginName, "kiosk");
    EXPECT_EQ(plan.jobs[2].address, "192.168.10.13:2121");
    EXPECT_EQ(plan.jobs[3].branch, "Millbrook");
    EXPECT_EQ(plan.jobs[3].line, kTransferLineCF);
    EXPECT_EQ(plan.jobs[3].ecrNo, 0);
}

TEST_F(BatchPlanTest, BadInputIsReportedPerBranchEcrAndFileWhileTheRestIsPlanned)
{
    // Without this text file, sending file 2 can only end with "Not Found".
    fs::remove(Pgm("Eastgate", "FILE002P.TXT"));
    const BatchPlan plan = Plan("send --branch Nowhere,Eastgate --ecr 1,4,9 --line inline --files 1,2,99,Tare,58");
    EXPECT_EQ(Problems(plan), (std::vector<std::string>{"Nowhere/0: no branch \"Nowhere\" in the branch list " +
                                                            Path("Data/DefList.ini"),
                                                        "Eastgate/4: ECR 4 of Eastgate is not in use",
                                                        "Eastgate/9: Eastgate has no ECR 9"}));
    // Only ECR 1 of Eastgate is left to plan. Nowhere, ECR 4 and ECR 9 are plan problems, while
    // the file problems stay on the job.
    ASSERT_EQ(plan.jobs.size(), 1u);
    EXPECT_EQ(plan.jobs[0].ecrNo, 1);
    // Each file with a problem is dropped from the job, and the job still goes ahead with the
    // rest.
    EXPECT_EQ(plan.jobs[0].files, std::vector<int>{1});
    EXPECT_EQ(plan.jobs[0].problems,
              (std::vector<std::string>{"the model MZ4150 has no file 99", "the model MZ4150 has no file called \"Tare\"",
                                        "file 58 may not be sent to Eastgate",
                                        "Not Found " + Pgm("Eastgate", "FILE002P.TXT")}));
}

TEST_F(BatchPlanTest, AProfileOrABranchListThatCannotBeReadIsSaidSo)
{
    const std::string profile = ProfilePath("Millbrook");
    fs::remove(profile);
    // A folder where the profile was makes the path exist but not readable as a file.
    fs::create_directory(profile);  // there, but not a file anyone can read
    BatchPlan plan = Plan("receive --all-branches --files 1");
    EXPECT_EQ(Problems(plan), std::vector<std::string>{"Millbrook/0: the profile of Millbrook cannot be read: " + profile});
    EXPECT_EQ(plan.jobs.size(), 3u);  // Eastgate goes on

    fs::remove(Path("Data/DefList.ini"));
    fs::create_directory(Path("Data/DefList.ini"));
    plan = Plan("receive --all-branches --files 1");
    // A problem with the whole branch list has an empty branch and ECR 0, and no job is planned at
    // all.
    EXPECT_EQ(Problems(plan), std::vector<std::string>{"/0: the branch list cannot be read: " + Path("Data/DefList.ini")});
    EXPECT_TRUE(plan.jobs.empty());
}

TEST_F(BatchPlanTest, SharedPortsFoldersAndBranchFoldersKeepTheirJobsApart)
{
    AddBranch("Harbour");
    // Harbour's port is written "COM1" while Eastgate's stored one differs in form, yet both come
    // out as the same serial key.
    ASSERT_TRUE(CCtrlCmn().SetIniFileString(ProfilePath("Harbour"), "ONLINE", "COM", "COM1"));
    BatchPlan plan = Plan("send --branch Eastgate,Harbour --line online --files 1");
    ASSERT_EQ(plan.jobs.size(), 2u);
    EXPECT_EQ(plan.jobs[0].exclusive, std::vector<std::string>{"serial:/dev/ttyS0"});  // "1" and "COM1" alike
    EXPECT_EQ(plan.jobs[1].exclusive, std::vector<std::string>{"serial:/dev/ttyS0"});

    plan = Plan("receive --branch Eastgate --line inline --files 1");
    ASSERT_EQ(plan.jobs.size(), 3u);
    // An inline receive holds a key for the branch's profile and one for the ECR's address.
    EXPECT_EQ(plan.jobs[0].exclusive,
              (std::vector<std::string>{"receive:" + ProfilePath("Eastgate"), "net:192.168.10.11"}));

    plan = Plan("journal --branch Eastgate,Millbrook --ecr 2");
    // A branch reached by CF card is a problem for a journal unless a line is given.
    EXPECT_EQ(Problems(plan), std::vector<std::string>{
                                  "Millbrook/0: Millbrook is reached by CF card, which carries no journals: give --line"});
    ASSERT_EQ(plan.jobs.size(), 1u);
    // Only ECR 2 of Eastgate remains, and its journal job carries a single file number however the
    // files were left unsaid.
    EXPECT_EQ(plan.jobs[0].files, std::vector<int>{58});
    // The journal job's first key is the branch's journal key, which keeps two journals of one
    // branch apart.
    EXPECT_EQ(plan.jobs[0].exclusive[0], "journal:" + ProfilePath("Eastgate"));
}

TEST_F(BatchPlanTest, AllMeansWhatTheTransferDialogSelects)
{
    const BatchPlan send = Plan("send --branch Eastgate --ecr 1 --files all");
    ASSERT_EQ(send.jobs.size(), 1u);
    EXPECT_TRUE(send.jobs[0].problems.empty());  // only the files there are, none that may not be sent
    std::vector<int> present;
    for (const auto& entry : fs::directory_iterator(Pgm("Eastgate"))) {
        const std::string name = entry.path().filename().string();
        // Counts names such as "FILE047P.TXT": twelve characters, "FILE" first and 'P' at index 7;
        // the three digits after "FILE" give 47.
        if (name.size() == 12 && name.rfind("FILE", 0) == 0 && name[7] == 'P')
            present.push_back(std::stoi(name.substr(4, 3)));
    }
    std::sort(present.begin(), present.end());
    EXPECT_EQ(send.jobs[0].files, present);

    const BatchPlan receive = Plan("receive --branch Eastgate --ecr 1 --files all");
    const auto& files = receive.jobs.at(0).files;
    // Receiving "all" must still leave out a file that may not be received.
    EXPECT_EQ(std::count(files.begin(), files.end(), 911), 0);  // may not be received
    EXPECT_EQ(std::count(files.begin(), files.end(), 58), 1);
}

// ---- what is printed ----------------------------------------------------------------------------

TEST(BatchReportTest, TableJsonAndLogLine)
{
    // BatchRow fields in order: branch, ECR, ECR name, line, address, files, result, message,
    // seconds, attempts.
    BatchRow ok{"Eastgate", 3, "Kiosk", kTransferLineInline, "127.0.0.13", {1, 47}, "ok", "", 1.25, 1};
    BatchRow failed{"Millbrook", 0, "", kTransferLineCF, "/cf", {}, "failed", "line one\nline two", 0.04, 2};
    BatchRow unknown{"Nowhere", 0, "", 0, "", {}, "failed", "no branch \"Nowhere\"", 0, 0};
    // The table pads each column to its widest cell and writes "-" for an empty field. A message
    // of several lines is joined with "; ", and a row of zero attempts has no time. The rows' 1.25
    // and 0.04 seconds print as "1.2 s" and "0.0 s".
    EXPECT_EQ(BatchTable({ok, failed, unknown}),
              "Branch     ECR           Line    Files  Result  Time   Message\n"
              "Eastgate   ECR 03 Kiosk  inline  1,47   ok      1.2 s  -\n"
              "Millbrook  -             cf      -      failed  0.0 s  line one; line two\n"
              "Nowhere    -             -       -      failed  -      no branch \"Nowhere\"\n");
    // The JSON line has its keys in alphabetical order and ends with a newline.
    EXPECT_EQ(BatchJsonLine(BatchCommand::Send, ok),
              "{\"address\":\"127.0.0.13\",\"attempts\":1,\"branch\":\"Eastgate\",\"command\":\"send\",\"ecr\":3,"
              "\"ecrName\":\"Kiosk\",\"files\":[1,47],\"line\":\"inline\",\"message\":\"\",\"result\":\"ok\","
              "\"seconds\":1.25}\n");
    // ECR 0 is written as null rather than 0.
    EXPECT_NE(BatchJsonLine(BatchCommand::Send, unknown).find("\"ecr\":null"), std::string::npos);
    // A row with no ECR number leaves "ECR n" out of the log line, and a message goes in
    // parentheses after the result.
    EXPECT_EQ(BatchLogLine(BatchCommand::Receive, failed, "2026-12-13 01:02:03"),
              "2026-12-13 01:02:03 Jex_Transfer receive cf files -: failed (line one; line two)");
    EXPECT_EQ(BatchLogLine(BatchCommand::Send, ok, "2026-12-13 01:02:03"),
              "2026-12-13 01:02:03 Jex_Transfer send ECR 3 inline files 1,47: ok");
}

TEST(BatchWorkerTest, JobAndResultTravelWhole)
{
    BatchJob job;
    // Quotes in the branch and a comma and backslash in the password test that values pass through
    // JSON escaping unchanged.
    job.branch = "Eastgate \"East\"";
    job.line = kTransferLineFtp;
    job.ecrNo = 12;
    job.loginName = "till";
    job.password = "pa,ss \\ word";
    job.files = {1, 47, 90};
    BatchCommand command = BatchCommand::Send;
    BatchJob back;
    ASSERT_TRUE(BatchJobFromJson(BatchJobToJson(BatchCommand::Journal, job), command, back));
    EXPECT_EQ(command, BatchCommand::Journal);
    EXPECT_EQ(back.branch, job.branch);
    EXPECT_EQ(back.password, job.password);
    EXPECT_EQ(back.files, job.files);
    EXPECT_EQ(back.ecrNo, 12);
    // An unknown command is refused even when a branch is given.
    EXPECT_FALSE(BatchJobFromJson("{\"command\":\"format\",\"branch\":\"x\"}", command, back));
    EXPECT_FALSE(BatchJobFromJson("not json", command, back));

    // Fields in order: code, messages, communication.
    BatchWorkerResult result{"failed", {"Not Found /x", "second"}, true};
    BatchWorkerResult read;
    ASSERT_TRUE(BatchResultFromJson(BatchResultToJson(result), read));
    EXPECT_EQ(read.code, "failed");
    EXPECT_FALSE(read.Succeeded());
    EXPECT_EQ(read.messages, result.messages);
    EXPECT_TRUE(read.communication);
    // Empty output, as from a worker that died without a word, is no result.
    EXPECT_FALSE(BatchResultFromJson("", read));
    EXPECT_FALSE(BatchResultFromJson("{\"messages\":[]}", read));
    // A numeric code is refused like a missing one.
    EXPECT_FALSE(BatchResultFromJson("{\"code\":0,\"messages\":[]}", read));
}

class BatchWorkerRun : public TransferTestInstall {};

TEST_F(BatchWorkerRun, AFileThatVanishedBeforeItsTurnFailsTheEcr)
{
    // Millbrook's CF card folder through the suite's own library: file 8 is not there.
    fs::create_directories(Path("CF_Card/AUTOPGM"));
    // The library path is shared by the process, so it is saved and put back after the run.
    const std::string previous = CEcrTransfer::LibraryPath();
    CEcrTransfer::SetLibraryPath(JEX_NETLINK_SO);
    BatchJob job;
    job.branch = "Millbrook";
    job.line = kTransferLineCF;
    job.files = {1, 8};
    BatchWorkerResult result;
    const bool read = BatchResultFromJson(RunBatchWorker(BatchJobToJson(BatchCommand::Send, job)), result);
    // Restored before the ASSERT below, because a failed ASSERT leaves the test at once.
    CEcrTransfer::SetLibraryPath(previous);
    ASSERT_TRUE(read);
    // The engine goes on past file 8, and the worker reports the run as incomplete.
    EXPECT_EQ(result.code, kBatchIncomplete);
    // A missing file is no failure on the line, so the runner would not try it again.
    EXPECT_FALSE(result.communication);
    EXPECT_EQ(result.messages, std::vector<std::string>{"Not Found " + Pgm("Millbrook", "FILE008P.TXT")});
    // File 1 arrives on the card folder under its number with the extension ".001", its bytes
    // unchanged.
    EXPECT_EQ(Read("CF_Card/AUTOPGM/FILE001P.001"), Read(Folder("Millbrook") + "/PROGRAM/FILE001P.TXT"));
}

// ---- scheduling ---------------------------------------------------------------------------------

// A worker that writes "start|end <branch> <ms>" to a log, takes its time, and answers as the
// branch name says: "fail..." fails on the line, "refuse..." fails otherwise, "hang..." never ends,
// "crash..." ends without a word.
class BatchRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The worker reads the whole job from standard input and cuts the branch out of its JSON
        // with sed. It logs start and end in milliseconds since the epoch, using date's %3N.
        m_worker = m_dir.path() + "/worker.sh";
        std::ofstream(m_worker) << "#!/bin/sh\n"
                                   "job=$(cat)\n"
                                   "branch=$(printf '%s' \"$job\" | sed 's/.*\"branch\":\"\\([^\"]*\\)\".*/\\1/')\n"
                                   "log=\"" + m_dir.path() + "/runs.log\"\n"
                                   "echo \"start $branch $(date +%s%3N)\" >> \"$log\"\n"
                                   "case $branch in hang*) exec sleep 60;; crash*) exit 3;; esac\n"
                                   "sleep 0.3\n"
                                   "echo \"end $branch $(date +%s%3N)\" >> \"$log\"\n"
                                   "case $branch in\n"
                                   "  fail*) echo '{\"code\":\"failed\",\"messages\":[\"no answer\"],\"communication\":true}';;\n"
                                   "  refuse*) echo '{\"code\":\"no-profile\",\"messages\":[\"INI cannot be found.\"]}';;\n"
                                   "  *) echo 'NETLINK: all moved' >&2; echo '{\"code\":\"ok\",\"messages\":[]}';;\n"
                                   "esac\n";
        // Owner read, write and execute, so QProcess can run the script directly.
        fs::permissions(m_worker, fs::perms::owner_all);
    }
    static BatchJob Job(const std::string& branch, std::vector<std::string> exclusive = {})
    {
        BatchJob job;
        job.branch = branch;
        job.line = kTransferLineInline;
        job.ecrNo = 1;
        job.files = {1};
        job.exclusive = std::move(exclusive);
        return job;
    }
    std::vector<BatchJobState> Run(std::vector<BatchJob> jobs, int parallel, int retries = 0, int pauseMs = 0,
                                   int timeoutMs = 0, int stopAfterMs = -1)
    {
        // Set by a timer here in place of a signal handler; the runner polls it on each tick.
        volatile std::sig_atomic_t stop = 0;
        CBatchRunner::Settings settings;
        settings.parallel = parallel;
        settings.retries = retries;
        settings.pauseMs = pauseMs;
        settings.timeoutMs = timeoutMs;
        settings.worker = QString::fromStdString(m_worker);
        settings.stop = &stop;
        CBatchRunner runner(settings, std::move(jobs));
        QEventLoop loop;
        if (stopAfterMs >= 0)
            QTimer::singleShot(stopAfterMs, [&stop] { stop = 1; });
        QObject::connect(&runner, &CBatchRunner::finished, &loop, &QEventLoop::quit);
        // A bound of 60 s ends the loop even if finished never comes.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        runner.Start();
        loop.exec();
        // The states are copied out before the runner, and with it any worker, is destroyed.
        return runner.States();
    }
    // Start and end times of every run of a branch, from the worker's log.
    struct Span {
        long long start;
        long long end;
    };
    // Each "end" is paired with the last "start" of the same branch. A worker that hangs or
    // crashes logs no end and gives no span.
    std::multimap<std::string, Span> Spans() const
    {
        std::ifstream in(m_dir.path() + "/runs.log");
        std::map<std::string, long long> started;
        std::multimap<std::string, Span> spans;
        for (std::string what, branch; in >> what >> branch;) {
            long long ms = 0;
            in >> ms;
            if (what == "start")
                started[branch] = ms;
            else
                spans.insert({branch, {started[branch], ms}});
        }
        return spans;
    }
    // Sweeps the start (+1) and end (-1) events in time order. At the same millisecond the end
    // sorts first, so a job that starts as another ends does not count as overlap.
    int MostAtOnce() const
    {
        std::vector<std::pair<long long, int>> events;
        for (const auto& [branch, span] : Spans()) {
            events.push_back({span.start, 1});
            events.push_back({span.end, -1});
        }
        std::sort(events.begin(), events.end());
        int now = 0, most = 0;
        for (const auto& event : events)
            most = std::max(most, now += event.second);
        return most;
    }

    TestDir m_dir;
    std::string m_worker;
};

TEST_F(BatchRunnerTest, SoManyAtATimeAndNeverTwoOnOneResource)
{
    std::vector<BatchJob> jobs;
    for (int i = 0; i < 6; ++i)
        jobs.push_back(Job("free" + std::to_string(i)));
    jobs.push_back(Job("portA", {"serial:/dev/ttyS0"}));
    jobs.push_back(Job("portB", {"serial:/dev/ttyS0"}));
    const auto states = Run(jobs, 3);
    for (const auto& state : states) {
        EXPECT_TRUE(state.ok) << state.job.branch;
        EXPECT_EQ(state.attempts, 1);
        // The worker's "NETLINK: all moved" on standard error comes back with its prefix removed.
        EXPECT_EQ(state.libraryMessages, std::vector<std::string>{"all moved"});
    }
    EXPECT_EQ(Spans().size(), 8u);
    EXPECT_LE(MostAtOnce(), 3);
    // At least two at a time shows that jobs really ran side by side.
    EXPECT_GE(MostAtOnce(), 2);
    const Span a = Spans().find("portA")->second;
    const Span b = Spans().find("portB")->second;
    // The two jobs on one serial port never overlap, whichever went first.
    EXPECT_TRUE(a.end <= b.start || b.end <= a.start);
}

TEST_F(BatchRunnerTest, FailuresStopNoOtherAndOnlyLineFailuresAreTriedAgainAfterThePause)
{
    // Two retries with a 400 ms pause: only the failure on the line is tried again.
    const auto states = Run({Job("fail1"), Job("refuse1"), Job("crash1"), Job("good1")}, 4, 2, 400);
    ASSERT_EQ(states.size(), 4u);
    EXPECT_FALSE(states[0].ok);
    EXPECT_EQ(states[0].attempts, 3);
    EXPECT_EQ(states[0].messages, std::vector<std::string>{"no answer"});
    // Two pauses of 400 ms put at least 0.8 s between the first start and the end.
    EXPECT_GE(states[0].seconds, 0.8);  // two pauses
    EXPECT_FALSE(states[1].ok);
    EXPECT_EQ(states[1].attempts, 1);  // a refusal of our own would only repeat
    EXPECT_EQ(states[1].messages, std::vector<std::string>{"INI cannot be found."});
    EXPECT_FALSE(states[2].ok);
    // The crash ends with exit code 3 and no result line; as a failure on the line it is retried,
    // though its messages are only checked here.
    EXPECT_EQ(states[2].messages, std::vector<std::string>{"the transfer ended without a result (exit status 3)"});
    EXPECT_TRUE(states[3].ok);
    const auto spans = Spans();
    ASSERT_EQ(spans.count("fail1"), 3u);
    auto range = spans.equal_range("fail1");
    std::vector<Span> fails;
    for (auto it = range.first; it != range.second; ++it)
        fails.push_back(it->second);
    std::sort(fails.begin(), fails.end(), [](const Span& x, const Span& y) { return x.start < y.start; });
    // The gap from the first attempt's logged end to the second's start is held to at least 350
    // ms, a bound below the 400 ms pause.
    EXPECT_GE(fails[1].start - fails[0].end, 350);
}

TEST_F(BatchRunnerTest, AnAttemptThatOutlivesItsTimeIsStoppedAndCounted)
{
    const auto start = std::chrono::steady_clock::now();
    // A 1000 ms limit; the hanging worker would otherwise sleep for 60 s.
    const auto states = Run({Job("hang1"), Job("good1")}, 2, 0, 0, 1000);
    // Ending well within 10 s shows the hanging worker was stopped rather than waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(states[0].ok);
    // The message gives the limit in whole seconds.
    EXPECT_EQ(states[0].messages, std::vector<std::string>{"stopped after 1 s without an end"});
    EXPECT_TRUE(states[1].ok);
}

TEST_F(BatchRunnerTest, AStoppedRunStopsItsWorkersAndStartsNothingMore)
{
    const auto start = std::chrono::steady_clock::now();
    // With one job at a time, the hanging first job holds the only place until the stop comes at
    // 800 ms, so the others never start.
    const auto states = Run({Job("hang1"), Job("good1"), Job("good2")}, 1, 3, 0, 0, 800);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(states.size(), 3u);
    EXPECT_FALSE(states[0].ok);
    // A stop clears the chance of another attempt, even though a worker that ends with no result
    // would otherwise be retried three times.
    EXPECT_EQ(states[0].attempts, 1);  // not tried again
    EXPECT_EQ(states[0].messages.front(), "stopped with the run");
    for (int i : {1, 2}) {
        EXPECT_FALSE(states[i].ok);
        EXPECT_EQ(states[i].attempts, 0);
        // Jobs never started have no attempts and report this alone.
        EXPECT_EQ(states[i].messages, std::vector<std::string>{"not started: the run was stopped"});
    }
}

// ---- the program ------------------------------------------------------------------------------

class BatchProgramTest : public TransferTestInstall {};

TEST_F(BatchProgramTest, ExitStatusAndMessagesOfBadCommandLinesAndBadInput)
{
    Run run = Transfer({"send", "--all-branches"});
    // A bad command line exits with 2 and prints the reason and then the usage on standard error,
    // with nothing on standard output.
    EXPECT_EQ(run.exit, 2);
    EXPECT_EQ(run.err.rfind("Jex_Transfer: no files given: send needs --files\nusage: Jex_Transfer", 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");

    run = Transfer({"--help"});
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.out.rfind("usage: Jex_Transfer", 0), 0u);

    run = Transfer({"send", "--model", "MZ9999", "--files", "1"});
    // A selection that matches nothing exits with 1.
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "Jex_Transfer: no ECR chosen: no branch matches the selection\n");

    // Nothing here reaches a peer: every ECR named is refused before a transfer starts.
    const std::string logBefore = Read(Folder("Eastgate") + "/ECR.LOG");
    // Each ECR and the branch named here is refused in planning, so --json prints only the refused
    // rows.
    run = Transfer({"send", "--branch", "Eastgate,Nowhere", "--ecr", "4,9", "--line", "inline", "--files", "1", "--json"});
    EXPECT_EQ(run.exit, 1);
    // Nowhere's row comes last, after both of Eastgate's.
    ASSERT_EQ(run.rows.size(), 3u) << run.out;
    EXPECT_EQ(run.rows[0].value("message").toString(), "ECR 4 of Eastgate is not in use");
    EXPECT_EQ(run.rows[1].value("message").toString(), "Eastgate has no ECR 9");
    EXPECT_EQ(run.rows[2].value("branch").toString(), "Nowhere");
    for (const auto& row : run.rows) {
        EXPECT_EQ(row.value("result").toString(), "failed");
        EXPECT_EQ(row.value("attempts").toInt(), 0);
    }
    // An unchanged ECR log shows that no transfer was started.
    EXPECT_EQ(Read(Folder("Eastgate") + "/ECR.LOG"), logBefore);
}

TEST_F(BatchProgramTest, ADryRunShowsWhatWouldGoWhereAndTouchesNothing)
{
    const std::string before = Listing("Data");
    Run run = Transfer({"send", "--all-branches", "--files", "1,47", "--dry-run"});
    EXPECT_EQ(run.exit, 0) << run.out << run.err;
    // A dry run prints the plan with the result "planned" and each job's destination as its
    // message.
    EXPECT_EQ(run.out,
              "Branch     ECR            Line  Files  Result   Time  Message\n"
              "Eastgate   ECR 01 Till 1  ftp   1,47   planned  -     to 192.168.10.11:21\n"
              "Eastgate   ECR 02 Till 2  ftp   1,47   planned  -     to 192.168.10.12:21\n"
              "Eastgate   ECR 03 Kiosk   ftp   1,47   planned  -     to 192.168.10.13:2121\n"
              "Millbrook  -              cf    1,47   planned  -     to ./CF_Card/AUTOPGM\n");
    // The Data folder is compared before and after, so the dry run wrote nothing there.
    EXPECT_EQ(Listing("Data"), before);

    fs::remove(Pgm("Millbrook", "FILE002P.TXT"));
    run = Transfer({"send", "--branch", "Millbrook", "--files", "1,2", "--dry-run", "--json"});
    // A dry run still finds a missing file and exits with 1.
    EXPECT_EQ(run.exit, 1);  // file 2 is not in Millbrook's program folder
    ASSERT_EQ(run.rows.size(), 1u);
    EXPECT_EQ(run.rows[0].value("result").toString(), "failed");
    EXPECT_EQ(run.rows[0].value("message").toString().toStdString(),
              "to ./CF_Card/AUTOPGM; Not Found " + Pgm("Millbrook", "FILE002P.TXT"));
}

TEST_F(BatchProgramTest, ARunTellsOpenProgramsOnceAtItsEnd)
{
    CJexBroadcastListener listener;
    // Without a session bus there is nothing to listen to, so the test is skipped rather than
    // failed.
    if (!listener.IsListening())
        GTEST_SKIP() << "no session bus (the test runs once more under dbus-run-session)";
    QSignalSpy heard(&listener, &CJexBroadcastListener::Received);
    fs::create_directories(Path("CF_Card/AUTOPGM"));
    // Two ECR-less jobs would be two transfers of two library calls each (text and data files).
    AddBranch("Harbour");
    CCutilProfile profile{std::string()};
    _CommunicationSettings_CFCardInformation cf{Path("CF_Card/AUTOPGM")};
    // Harbour is given the same card folder as Millbrook, so both jobs send files.
    ASSERT_TRUE(profile.SetBrnCOMSetCF("Harbour", cf));
    const Run run = Transfer({"send", "--branch", "Millbrook,Harbour", "--line", "cf", "--files", "1,47"});
    EXPECT_EQ(run.exit, 0) << run.out << run.err;
    (void)QTest::qWaitFor([&] { return heard.size() >= 1; }, 10000);
    QTest::qWait(500);  // time for any further one to come
    // Exactly one notice for the whole run, because each worker's own broadcasts are turned off by
    // the runner.
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.at(0).value(0).toString(), "JEXW PGMICON");
}

} // namespace
