#include "CToolWaitDlg.h"

#include "ToolRunnerRules.h"

#include <QEventLoop>
#include <QProcess>
#include <QWidget>
#include <QWindow>

namespace {

// The counterpart of hiding through the platform window.
void ShowWindow(QWidget* window)
{
    if (QWindow* handle = window->windowHandle())
        handle->show();
    else
        window->show();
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
        (void)m_process.release();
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
    if (m_waiting) {
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    RestoreOwner();
    return m_exitCode;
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
        ShowWindow(window);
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
