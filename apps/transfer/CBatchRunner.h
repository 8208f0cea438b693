#pragma once
// Runs the jobs of a batch transfer: each ECR in a worker process of its own, a given number
// at a time, never two jobs that share a resource (a serial port, a CF folder, an ECR's
// address, a branch's journal folder) at once. A failed ECR never stops the others; one that
// failed on the line is tried again after a pause, as often as asked; an attempt that outlives
// its time limit is stopped by its process id and counts as a failure on the line.

#include "BatchOptions.h"
#include "BatchPlan.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <csignal>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QProcess;
class QTimer;

struct BatchJobState {
    enum class Phase { Waiting, Running, Pausing, Done };
    BatchJob job;
    Phase phase = Phase::Waiting;
    int attempts = 0;
    bool ok = false;
    std::string code;  // the worker's result code (BatchWorker.h), or why there is none
    std::vector<std::string> messages;         // the engine's
    std::vector<std::string> libraryMessages;  // the communication library's
    double seconds = 0;                        // from the first attempt's start to the end
    qint64 startedMs = -1;                     // run clock, first attempt
    qint64 attemptMs = -1;                     // run clock, this attempt
    qint64 resumeMs = -1;                      // run clock, end of a pause
};

class CBatchRunner : public QObject {
    Q_OBJECT
public:
    struct Settings {
        BatchCommand command = BatchCommand::Send;
        int parallel = 4;
        int retries = 0;
        int pauseMs = 30000;
        int timeoutMs = 0;  // 0: none
        QString worker;     // the program run with --worker
        // Set (by a signal handler) to stop the run: running attempts are stopped, no job is
        // started or tried again, and every job still left is reported as not done.
        const volatile std::sig_atomic_t* stop = nullptr;
    };
    CBatchRunner(Settings settings, std::vector<BatchJob> jobs, QObject* parent = nullptr);
    ~CBatchRunner() override;

    // Starts the run; finished() comes when every job is done.
    void Start();
    const std::vector<BatchJobState>& States() const { return m_states; }
    qint64 ElapsedMs() const { return m_clock.elapsed(); }
    // Called about five times a second while the run goes on, and once at its end.
    std::function<void()> onTick;

signals:
    void finished();

private:
    struct Slot;
    void Schedule();
    void Launch(std::size_t index);
    void OnWorkerDone(std::size_t index);
    void OnTick();
    void StopAll();
    bool Free(const BatchJob& job) const;
    int Running() const;

    Settings m_settings;
    std::vector<BatchJobState> m_states;
    std::vector<std::unique_ptr<Slot>> m_slots;  // one per job, while its worker runs
    QElapsedTimer m_clock;
    QTimer* m_timer = nullptr;
    bool m_over = false;
    bool m_stopping = false;
};
