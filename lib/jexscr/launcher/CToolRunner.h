#pragma once
// Starts an outside program from a screen and waits for it: the screen's window is hidden while
// the program runs and comes back in front, active, when it ends. A program that ends with exit
// code -2 asks for its starter to come back behind the window in front, without activation.

#include <QPointer>
#include <QString>

class QWidget;

class CToolRunner {
public:
    // owner: the window hidden while a program runs (may be none).
    explicit CToolRunner(QWidget* owner);

    // Starts the program and returns once it has ended, with its exit code (see
    // JexToolExitCode), or 0 when it could not be started. With an empty program path the
    // program is the command line's first item; otherwise the command line holds its
    // arguments. An empty working folder means the current one.
    int Run(const QString& program, const QString& commandLine, const QString& workingFolder);
    // True when the last Run started the program.
    bool WasStarted() const { return m_started; }

private:
    QPointer<QWidget> m_owner;
    bool m_started = false;
};
