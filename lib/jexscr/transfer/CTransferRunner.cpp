/*
 * Runs one blocking library call on a worker thread while the window thread spins a local event
 * loop, so windows keep painting. A 100 ms timer copies the sink's snapshot and the elapsed time
 * into the progress window and shows the window once kShowDelayMs has passed. The worker sets
 * `done` and queues a quit of the loop. The sink is shared between threads: the library thread
 * writes progress under its mutex and reads the stop flags, while the window thread reads
 * snapshots and sets the stop flag. A process-wide flag stops every sink at once.
 */
#include "CTransferRunner.h"

#include "CTransferProgressDlg.h"
#include "NetlinkApi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <QWidget>
#include <QWindow>

#include <thread>

namespace {

// Sets aside the operator's input to every window but the progress window while a call runs.
class CInputBlocker : public QObject {
public:
    explicit CInputBlocker(const QPointer<CTransferProgressDlg>& window) : m_window(window)
    {
        // Installed on the application, the filter sees events for every object before they are
        // delivered; the destructor removes it, so the block lasts exactly as long as the blocker.
        qApp->installEventFilter(this);
    }
    ~CInputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Drop:
        case QEvent::Close:
            // Returning true swallows the event; only input and Close events aimed at the progress
            // window or one of its children get through.
            return !InProgressWindow(watched);
        default:
            return false;
        }
    }

private:
    bool InProgressWindow(QObject* watched) const
    {
        // Once the window is gone, no widget counts as the progress window, so all window input is
        // blocked.
        if (!m_window)
            return false;
        if (auto* widget = qobject_cast<QWidget*>(watched))
            return widget == m_window || m_window->isAncestorOf(widget);
        if (auto* window = qobject_cast<QWindow*>(watched))
            return m_window->windowHandle() == window;
        return true;  // not a window's input
    }

    QPointer<CTransferProgressDlg> m_window;
};

// Only ever set, never cleared, so once RequestStopAll runs every later Callback asks the library
// to stop.
std::atomic<bool> g_stopAll{false};

} // namespace

void CTransferProgressSink::RequestStopAll()
{
    g_stopAll.store(true);
}

int CTransferProgressSink::Callback(const NetlinkProgress* progress, void* context)
{
    // A null `progress` only polls the stop flags. The fields are copied under the lock so
    // Snapshot never sees a half-updated set, and a null local path becomes an empty string. The
    // return value 1 asks the library to stop.
    auto* sink = static_cast<CTransferProgressSink*>(context);
    if (progress) {
        std::lock_guard<std::mutex> lock(sink->m_lock);
        sink->m_info.fileIndex = progress->fileIndex;
        sink->m_info.fileCount = progress->fileCount;
        sink->m_info.localPath = progress->localPath ? progress->localPath : "";
        sink->m_info.bytesDone = progress->bytesDone;
        sink->m_info.bytesTotal = progress->bytesTotal;
    }
    return sink->m_stop || g_stopAll.load() ? 1 : 0;
}

TransferProgressInfo CTransferProgressSink::Snapshot() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_info;
}

CTransferRunner::Result CTransferRunner::Run(QWidget* owner, const QString& action,
                                             const std::function<int(CTransferProgressSink&)>& work)
{
    CTransferProgressSink sink;
    Result result;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Without a QApplication, or off its thread, there is no loop to keep alive; the work runs at
    // once on the calling thread.
    if (!app || QThread::currentThread() != app->thread()) {
        result.value = work(sink);
        result.stopped = sink.StopRequested();
        return result;
    }

    // QPointer lets the code below notice if the window was deleted during the loop; without an
    // owner, the window blocks the whole application instead of one window.
    QPointer<CTransferProgressDlg> window = new CTransferProgressDlg(owner);
    window->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    window->SetAction(action);
    QObject::connect(window, &CTransferProgressDlg::CancelRequested, [&sink] { sink.RequestStop(); });
    CInputBlocker blocker(window);

    QEventLoop loop;
    // Atomic because the worker writes it and the timer and this thread read it.
    std::atomic<bool> done{false};
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // Checking `done` on each tick ends the loop within 100 ms even if the queued quit was
        // missed.
        if (done) {
            loop.quit();
            return;
        }
        if (!window)
            return;
        window->SetProgress(sink.Snapshot());
        window->SetElapsed(elapsed.elapsed());
        // Kept hidden for quick calls: at the tick where 300 ms have passed, the window appears.
        if (!window->isVisible() && elapsed.elapsed() >= kShowDelayMs)
            window->show();
    });
    tick.start(100);

    // The worker captures locals by reference; the join below runs before any of them go out of
    // scope. The quit is queued so that it runs on the loop's own thread.
    std::thread worker([&] {
        result.value = work(sink);
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (!done)
        loop.exec(QEventLoop::AllEvents);
    // The loop also ends when the program quits: the call is then asked to stop, and waited for.
    if (!done)
        sink.RequestStop();
    // The join runs even after a stop request, so the work never outlives `result` or `sink`.
    worker.join();
    tick.stop();
    // `stopped` reports whether a stop was asked, not whether the work ended early; the work's own
    // return value is in `value`.
    result.stopped = sink.StopRequested();
    if (window) {
        // Finish comes first so that closeEvent accepts the close; the explicit delete keeps the
        // window from living on under its owner.
        window->Finish();
        window->close();
        delete window.data();
    }
    return result;
}
