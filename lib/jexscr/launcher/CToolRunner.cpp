/*
 * Each Run shows a fresh CToolWaitDlg for the owner, waits on it, and keeps whether the program
 * started.
 */
#include "CToolRunner.h"

#include "CToolWaitDlg.h"

#include <QWidget>

CToolRunner::CToolRunner(QWidget* owner)
    : m_owner(owner)
{
}

int CToolRunner::Run(const QString& program, const QString& commandLine, const QString& workingFolder)
{
    CToolWaitDlg wait(m_owner, program, commandLine, workingFolder);
    const int code = wait.Exec();
    // Overwritten by every Run.
    m_started = wait.WasStarted();
    return code;
}
