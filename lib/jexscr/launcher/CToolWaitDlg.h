#pragma once
// The waiting part of the tool runner for one run: starts the program, hides the owner window
// while the program runs, waits without blocking the screens' event handling, and brings the
// owner back when the program ends. While the owner is hidden a small stand-in, minimised under
// the owner's title and icon, keeps its place on the task bar: closing it ends the wait at once
// (the owner comes back, the program goes on running); restoring it only minimises it again,
// and keys sent to it do nothing. A program that cannot be started leaves the owner exactly as
// it was.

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
    // Ends the wait as a close request to the stand-in does: the owner comes back, the exit code
    // is 0 and the program goes on running.
    void StopWaiting();

    // The object name of the stand-in window.
    static constexpr const char* kStandInName = "toolWait";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool StartProgram();
    void HideOwner();
    void ShowStandIn();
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
    std::unique_ptr<QWidget> m_standIn;
    QEventLoop* m_loop = nullptr;
};
