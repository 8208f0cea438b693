#pragma once
// The invisible part of the tool runner for one run: starts the program, hides the owner window
// while the program runs, waits without blocking the screens' event handling, and brings the
// owner back when the program ends. Nothing of it is ever shown: a program that cannot be
// started leaves the owner exactly as it was, with no message.

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QEventLoop;
class QProcess;
class QWidget;

class CToolWaitDlg : public QObject {
    Q_OBJECT

public:
    CToolWaitDlg(QWidget* owner, QString program, QString commandLine, QString workingFolder);
    ~CToolWaitDlg() override;
    CToolWaitDlg(const CToolWaitDlg&) = delete;
    CToolWaitDlg& operator=(const CToolWaitDlg&) = delete;

    // Runs the program and returns when it has ended: its exit code, 0 when it was not started.
    int Exec();
    bool WasStarted() const { return m_started; }

private:
    bool StartProgram();
    void HideOwner();
    void OnFinished(int status, int exitStatus);
    void RestoreOwner();

    QPointer<QWidget> m_owner;
    QString m_program;
    QString m_commandLine;
    QString m_workingFolder;
    bool m_waiting = false;
    bool m_ownerWasVisible = false;
    bool m_started = false;
    int m_exitCode = 0;
    std::unique_ptr<QProcess> m_process;
    QEventLoop* m_loop = nullptr;
};
