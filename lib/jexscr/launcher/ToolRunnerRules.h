#pragma once
// The decisions of the tool runner that need no process and no window: which program a run
// starts with which arguments, how an exit status reads, and how the owner window comes back.

#include <QString>
#include <QStringList>

#include <functional>

struct JexToolCommand {
    QString program;  // empty: there is nothing to start
    QStringList arguments;
};

// Tells whether a text names a program that can be started.
using JexIsProgram = std::function<bool(const QString& path)>;

// With a program path, the command line holds its arguments. Without one, the program is the
// command line's first item; a program path with blanks may stand there unquoted, in which case
// the shortest run of items that names a program is taken, the way the system the suite comes
// from reads such a line. Items are separated by blanks; double quotes group and "" is a quote.
JexToolCommand JexToolCommandOf(const QString& program, const QString& commandLine,
                                const JexIsProgram& isProgram);
// True for an executable file, or a bare name found on the search path.
bool JexIsStartableProgram(const QString& path);

// A program that ends with exit(-2) tells its starter to come back behind the window in front.
inline constexpr int kJexToolBehindExitCode = -2;
// The exit code as the program gave it to exit(): the system keeps its low byte, read here as
// signed so that exit(-2) reads as -2. A program that was killed or crashed reads as -1.
int JexToolExitCode(int status, bool crashed);

enum class JexToolRestore {
    Leave,   // the owner was hidden before the run, or is gone: nothing to bring back
    InFront, // shown, raised and activated
    Behind,  // shown without activation, behind the window in front
};
JexToolRestore JexToolRestoreOf(bool ownerWasVisible, bool ownerExists, int exitCode);
