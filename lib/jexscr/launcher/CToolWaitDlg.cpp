#include "CToolWaitDlg.h"

#include "ToolRunnerRules.h"

#include <QEvent>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The counterpart of hiding through the platform window. Without activation, the window system
// is asked to leave the focus where it is (the platform window keeps that wish from its
// creation on, so it is set for this showing and put back afterwards).
void ShowWindow(QWidget* window, bool activate = true)
{
    QWindow* handle = window->windowHandle();
    if (!handle) {
        window->show();
        return;
    }
    constexpr const char* withoutActivating = "_q_showWithoutActivating";
    const QVariant before = handle->property(withoutActivating);
    handle->setProperty(withoutActivating, !activate);
    handle->show();
    handle->setProperty(withoutActivating, before);
}

} // namespace

CToolWaitDlg::CToolWaitDlg(QWidget* owner, QString program, QString commandLine, QString workingFolder)
    : m_owner(owner),
      m_program(std::move(program)),
      m_commandLine(std::move(commandLine)),
      m_workingFolder(std::move(workingFolder))
{
}

CToolWaitDlg::~CToolWaitDlg()
{
    // A program we stopped waiting for goes on running (deleting its QProcess would kill it,
    // and with it the operator's unsaved work), so its handle is let go on purpose.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->disconnect(this);
        // It goes once the program has ended on its own.
        QProcess* process = m_process.release();
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
    }
}

int CToolWaitDlg::Exec()
{
    m_exitCode = 0;
    if (!StartProgram()) {
        m_started = false;
        return 0;
    }
    m_started = true;
    HideOwner();
    ShowStandIn();
    if (m_waiting) {
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    m_standIn.reset();
    RestoreOwner();
    return m_exitCode;
}

void CToolWaitDlg::StopWaiting()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    m_exitCode = 0;
    if (m_loop)
        m_loop->quit();
}

void CToolWaitDlg::ShowStandIn()
{
    QWidget* window = m_owner ? m_owner->window() : nullptr;
    if (!m_waiting || !m_ownerWasVisible || !window)
        return;
    m_standIn = std::make_unique<QWidget>(nullptr, Qt::Window);
    m_standIn->setObjectName(kStandInName);
    m_standIn->setWindowTitle(window->windowTitle());
    m_standIn->setWindowIcon(window->windowIcon());
    m_standIn->setAttribute(Qt::WA_ShowWithoutActivating);
    m_standIn->resize(1, 1);
    m_standIn->installEventFilter(this);
    m_standIn->showMinimized();
}

bool CToolWaitDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_standIn || watched != m_standIn.get())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Close:
        // The wait ends at once; the program goes on.
        event->ignore();
        QTimer::singleShot(0, this, &CToolWaitDlg::StopWaiting);
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    case QEvent::WindowStateChange:
        // There is nothing to show in the owner's place while the program runs: back to the
        // task bar.
        if (!m_standIn->isMinimized())
            QTimer::singleShot(0, m_standIn.get(), &QWidget::showMinimized);
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool CToolWaitDlg::StartProgram()
{
    const JexToolCommand command = JexToolCommandOf(m_program, m_commandLine, &JexIsStartableProgram);
    if (command.program.isEmpty())
        return false;
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(command.program);
    m_process->setArguments(command.arguments);
    if (!m_workingFolder.isEmpty())
        m_process->setWorkingDirectory(m_workingFolder);
    // The program writes where the suite writes; output nobody reads must never fill a pipe and
    // stop the program.
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    connect(m_process.get(), &QProcess::finished, this,
            [this](int status, QProcess::ExitStatus exitStatus) { OnFinished(status, exitStatus); });
    m_waiting = true;
    m_process->start();
    if (!m_process->waitForStarted(-1)) {
        m_waiting = false;
        m_process.reset();
        return false;
    }
    return true;
}

void CToolWaitDlg::HideOwner()
{
    QWidget* window = m_owner ? m_owner->window() : nullptr;
    m_ownerWasVisible = window && window->isVisible();
    // Hidden through its platform window: hiding a dialog itself would end the dialog's own
    // modal loop, and the owner is usually a modal dialog.
    if (m_ownerWasVisible && window->windowHandle())
        window->windowHandle()->hide();
}

void CToolWaitDlg::OnFinished(int status, int exitStatus)
{
    if (!m_waiting)
        return;
    m_waiting = false;
    m_exitCode = JexToolExitCode(status, exitStatus == QProcess::CrashExit);
    if (m_loop)
        m_loop->quit();
}

void CToolWaitDlg::RestoreOwner()
{
    QWidget* window = m_owner ? m_owner->window() : nullptr;
    switch (JexToolRestoreOf(m_ownerWasVisible, window != nullptr, m_exitCode)) {
    case JexToolRestore::Leave:
        return;
    case JexToolRestore::Behind: {
        const bool wasWithoutActivating = window->testAttribute(Qt::WA_ShowWithoutActivating);
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        ShowWindow(window, false);
        window->lower();
        window->setAttribute(Qt::WA_ShowWithoutActivating, wasWithoutActivating);
        return;
    }
    case JexToolRestore::InFront:
        ShowWindow(window);
        if (window->isMinimized())
            window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->raise();
        window->activateWindow();
        return;
    }
}
