#pragma once
// Runs one call of the communication library off the window's thread, so that the windows keep
// repainting while a line is slow or silent, and shows the progress window with "Cancel" while
// it runs. Every transfer of the suite goes through here (the transfer engine calls it), so the
// program transfer, the journal receive and the CF card dialogs, and the tool programs that
// open them, all behave alike.
//
// While the call runs, the operator's input to every other window of the program is set aside
// (the transfer's own dialog must not start a second transfer or close under it); the progress
// window appears once the call has run for kShowDelayMs, so a quick copy does not flash it.

#include "TransferProgressRules.h"

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

class QWidget;
struct NetlinkProgress;

// The state the library's thread reports into and the window reads; safe between the two.
class CTransferProgressSink {
public:
    // The library's progress callback (SetNETLINKProgress); `context` is the sink. Asks the
    // library to stop once RequestStop was called.
    static int Callback(const NetlinkProgress* progress, void* context);

    TransferProgressInfo Snapshot() const;
    void RequestStop() { m_stop = true; }
    // Asks every transfer of the program to stop, now and from now on (a batch worker told to end
    // by SIGTERM); safe to call from a signal handler.
    static void RequestStopAll();
    bool StopRequested() const { return m_stop; }

private:
    mutable std::mutex m_lock;
    TransferProgressInfo m_info;
    std::atomic<bool> m_stop{false};
};

class CTransferRunner {
public:
    static constexpr int kShowDelayMs = 300;

    struct Result {
        int value = 0;         // what the work returned
        bool stopped = false;  // the operator asked to stop it
    };

    // Runs `work` on a thread of its own and waits for it with the windows alive. `work` must
    // not touch a widget; it hands the sink to the library. `action` is the window's first
    // line ("Sending files to the ECR..."). Without an application object, or off the window
    // thread, the work runs at once on the calling thread, without a window.
    static Result Run(QWidget* owner, const QString& action, const std::function<int(CTransferProgressSink&)>& work);
};
