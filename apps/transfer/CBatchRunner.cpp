/*
 * Schedules batch jobs as worker processes and collects their results. Each job has its state in
 * m_states and, while its worker runs, a Slot at the same index in m_slots. A 200 ms timer drives
 * OnTick, which polls the stop flag, enforces time limits and calls Schedule. The process's
 * finished and errorOccurred signals call OnWorkerDone, which reads the result line, picks a pause
 * before another attempt or the end, and calls Schedule again. Schedule starts waiting jobs while
 * fewer than the allowed number run and none shares a resource with them, and emits finished once
 * every job is Done. All of it runs on the owner's event loop.
 */
#include "CBatchRunner.h"

#include "BatchWorker.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <algorithm>

namespace {

// The tick sets how finely stops and time limits are noticed: a 1000 ms limit is caught between
// 1000 and about 1200 ms into the attempt.
constexpr int kTickMs = 200;
// After the polite stop, the time a worker is given before it is killed.
constexpr int kKillGraceMs = 2000;
// Lines of the worker's standard error that start with this text are kept, without it, as the
// library's messages.
constexpr char kLibraryPrefix[] = "NETLINK: ";
// Results of attempts that gave no result of the engine's.
constexpr const char* kTimedOut = "timed-out";
constexpr const char* kNoResult = "no-result";

} // namespace

// Lives only while a worker runs; the output buffers gather what the process writes before it
// ends.
struct CBatchRunner::Slot {
    QProcess* process = nullptr;  // deleted later: its own signal may be what ends the slot
    QByteArray out;
    QByteArray err;
    bool timedOut = false;
    // Run clock time of the terminate() sent for a time limit; the kill follows kKillGraceMs after
    // it.
    qint64 stopAskedMs = -1;
};

CBatchRunner::CBatchRunner(Settings settings, std::vector<BatchJob> jobs, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{
    for (BatchJob& job : jobs) {
        BatchJobState state;
        state.job = std::move(job);
        m_states.push_back(std::move(state));
    }
    // One slot per job, so the job index is also the slot index used by every handler below.
    m_slots.resize(m_states.size());
    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &CBatchRunner::OnTick);
}

CBatchRunner::~CBatchRunner()
{
    // Whatever way the run ends, no worker outlives it.
    for (auto& slot : m_slots)
        if (slot && slot->process->state() != QProcess::NotRunning) {
            // Disconnected first, so the kill does not run OnWorkerDone on a runner that is being
            // destroyed.
            slot->process->disconnect(this);
            slot->process->kill();
            slot->process->waitForFinished(kKillGraceMs);
        }
}

void CBatchRunner::Start()
{
    // The clock must run before Schedule, because Launch stamps attempts with it.
    m_clock.start();
    m_timer->start();
    // With no jobs at all, this first Schedule already finds every job done and queues finished().
    Schedule();
}

int CBatchRunner::Running() const
{
    return int(std::count_if(m_states.begin(), m_states.end(),
                             [](const BatchJobState& s) { return s.phase == BatchJobState::Phase::Running; }));
}

// A job is free when no running job holds any of its exclusive keys; a job with no keys is always
// free. For example, two jobs that both hold "serial:/dev/ttyS0" never run together.
bool CBatchRunner::Free(const BatchJob& job) const
{
    for (const BatchJobState& other : m_states) {
        if (other.phase != BatchJobState::Phase::Running)
            continue;
        for (const std::string& key : job.exclusive)
            if (std::find(other.job.exclusive.begin(), other.job.exclusive.end(), key) != other.job.exclusive.end())
                return false;
    }
    return true;
}

void CBatchRunner::StopAll()
{
    m_stopping = true;
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        BatchJobState& state = m_states[i];
        if (state.phase == BatchJobState::Phase::Running) {
            // A running worker is only asked to end here; OnWorkerDone records its end later,
            // prefixes "stopped with the run" and allows no further attempt.
            m_slots[i]->process->terminate();
            continue;
        }
        if (state.phase == BatchJobState::Phase::Done)
            continue;
        state.phase = BatchJobState::Phase::Done;
        state.ok = false;
        // A job waiting for its first turn and one pausing between attempts are told apart by its
        // count of attempts.
        state.messages.push_back(state.attempts ? "no further attempt: the run was stopped"
                                                : "not started: the run was stopped");
        // Only a job that ran at least once has a time; one never started keeps 0 seconds.
        if (state.startedMs >= 0)
            state.seconds = double(m_clock.elapsed() - state.startedMs) / 1000.0;
    }
}

void CBatchRunner::Schedule()
{
    const qint64 now = m_clock.elapsed();
    // Running() is counted again on each pass, so a job launched in this loop counts toward the
    // parallel limit at once.
    for (std::size_t i = 0; i < m_states.size() && Running() < m_settings.parallel && !m_stopping; ++i) {
        BatchJobState& state = m_states[i];
        // A pause that has run out turns the job back to Waiting, so the same pass can launch it.
        if (state.phase == BatchJobState::Phase::Pausing && now >= state.resumeMs)
            state.phase = BatchJobState::Phase::Waiting;
        if (state.phase == BatchJobState::Phase::Waiting && Free(state.job))
            Launch(i);
    }
    const bool allDone = std::all_of(m_states.begin(), m_states.end(),
                                     [](const BatchJobState& s) { return s.phase == BatchJobState::Phase::Done; });
    // m_over keeps the end from being announced twice when Schedule runs again from a late signal
    // or tick.
    if (allDone && !m_over) {
        m_over = true;
        m_timer->stop();
        // The last call of onTick, made with every job done.
        if (onTick)
            onTick();
        // Left to the event loop, so that a caller connecting after Start() hears it too.
        QTimer::singleShot(0, this, &CBatchRunner::finished);
    }
}

void CBatchRunner::Launch(std::size_t index)
{
    BatchJobState& state = m_states[index];
    state.phase = BatchJobState::Phase::Running;
    ++state.attempts;
    // Each attempt's time limit is measured from its own start, while startedMs keeps the first
    // start for the job's total time.
    state.attemptMs = m_clock.elapsed();
    if (state.startedMs < 0)
        state.startedMs = state.attemptMs;
    // The messages of an earlier attempt are dropped, so a job reports only its last attempt.
    state.messages.clear();
    state.libraryMessages.clear();

    auto slot = std::make_unique<Slot>();
    slot->process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The run tells open programs once, at its end, that files changed; a worker's transfers
    // do not each broadcast it.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    slot->process->setProcessEnvironment(environment);
    // The handlers look up m_slots[index] by the captured index, so they always act on the slot
    // that job holds at that moment.
    connect(slot->process, &QProcess::readyReadStandardOutput, this,
            [this, index] { m_slots[index]->out += m_slots[index]->process->readAllStandardOutput(); });
    connect(slot->process, &QProcess::readyReadStandardError, this,
            [this, index] { m_slots[index]->err += m_slots[index]->process->readAllStandardError(); });
    // A crash still ends with finished, while a program that cannot start does not, which is why
    // FailedToStart is handled below.
    connect(slot->process, &QProcess::finished, this, [this, index] { OnWorkerDone(index); });
    connect(slot->process, &QProcess::errorOccurred, this, [this, index](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            OnWorkerDone(index);
    });
    QProcess* process = slot->process;
    // The slot is stored before start(), because start() can already report a failure to
    // OnWorkerDone, which reads m_slots[index].
    m_slots[index] = std::move(slot);
    process->start(m_settings.worker, {QStringLiteral("--worker")});
    // Written after start(); QProcess buffers the job until the worker runs, and closing the write
    // channel gives the worker the end of its input once the buffer is written.
    process->write(BatchJobToJson(m_settings.command, state.job));
    process->closeWriteChannel();
}

void CBatchRunner::OnWorkerDone(std::size_t index)
{
    BatchJobState& state = m_states[index];
    std::unique_ptr<Slot>& slot = m_slots[index];
    // Returns at once for a second report of the same end, or one that comes after the slot is
    // gone.
    if (!slot || state.phase != BatchJobState::Phase::Running)
        return;
    // Reads what is left in the pipes, since the readyRead handlers may not have run for the last
    // output.
    slot->out += slot->process->readAllStandardOutput();
    slot->err += slot->process->readAllStandardError();
    for (const QByteArray& line : slot->err.split('\n'))
        if (line.startsWith(kLibraryPrefix))
            state.libraryMessages.push_back(line.mid(int(sizeof kLibraryPrefix - 1)).trimmed().toStdString());

    BatchWorkerResult result;
    const bool answered = BatchResultFromJson(slot->out, result);
    bool communication = false;
    if (slot->timedOut) {
        state.code = kTimedOut;
        // Whole seconds, by integer division: a limit of 1500 ms reads "1 s".
        state.messages = {"stopped after " + std::to_string(m_settings.timeoutMs / 1000) + " s without an end"};
        communication = true;
    } else if (!answered) {
        state.code = kNoResult;
        const QString how = slot->process->error() == QProcess::FailedToStart
                                ? QStringLiteral("the transfer could not be started: ") + slot->process->errorString()
                                : QStringLiteral("the transfer ended without a result (exit status %1)")
                                      .arg(slot->process->exitStatus() == QProcess::CrashExit ? -1 : slot->process->exitCode());
        state.messages = {how.toStdString()};
        // A worker that started and ended without a result counts as a failure on the line and may
        // be tried again; one that never started does not.
        communication = slot->process->error() != QProcess::FailedToStart;
    } else {
        state.code = result.code;
        state.messages = result.messages;
        communication = result.communication;
    }
    // A success needs a readable answer, no time limit reached and the code "ok".
    state.ok = answered && !slot->timedOut && result.Succeeded();
    if (m_stopping && !state.ok) {
        state.messages.insert(state.messages.begin(), "stopped with the run");
        // During a stop no failed job is tried again.
        communication = false;
    }
    // Failures on the line get another attempt; a refusal of ours would only repeat.
    if (!state.ok && communication && state.attempts <= m_settings.retries) {
        state.phase = BatchJobState::Phase::Pausing;
        state.resumeMs = m_clock.elapsed() + m_settings.pauseMs;
    } else {
        state.phase = BatchJobState::Phase::Done;
        state.seconds = double(m_clock.elapsed() - state.startedMs) / 1000.0;
    }
    slot->process->disconnect(this);
    // Deleted later, because this may run inside the process's own signal.
    slot->process->deleteLater();
    slot.reset();
    Schedule();
}

void CBatchRunner::OnTick()
{
    // The flag is set by a signal handler, so it is only polled here, on the event loop, and
    // StopAll runs once.
    if (m_settings.stop && *m_settings.stop && !m_stopping)
        StopAll();
    const qint64 now = m_clock.elapsed();
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        BatchJobState& state = m_states[i];
        Slot* slot = m_slots[i].get();
        if (state.phase != BatchJobState::Phase::Running || !slot)
            continue;
        // First a polite terminate() once the attempt passes its limit; a zero limit means none.
        if (m_settings.timeoutMs > 0 && !slot->timedOut && now - state.attemptMs > m_settings.timeoutMs) {
            slot->timedOut = true;
            slot->stopAskedMs = now;
            slot->process->terminate();
        } else if (slot->timedOut && now - slot->stopAskedMs > kKillGraceMs) {
            // A worker still running kKillGraceMs after the terminate is killed, and its end
            // arrives through finished as for any other.
            slot->process->kill();
        }
    }
    Schedule();
    // After the end, Schedule has already made the last call, so the tick adds none.
    if (onTick && !m_over)
        onTick();
}
