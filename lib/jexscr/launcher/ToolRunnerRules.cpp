/*
 * Holds the tool runner's decisions that need no process or window: splitting a command line into
 * program and arguments, testing whether a path can be started, reading an exit status, and
 * choosing how the owner window comes back. Only JexIsStartableProgram touches the file system.
 */
#include "ToolRunnerRules.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdint>

JexToolCommand JexToolCommandOf(const QString& program, const QString& commandLine, const JexIsProgram& isProgram)
{
    const QStringList items = QProcess::splitCommand(commandLine);
    if (!program.isEmpty())
        return {program, items};
    if (items.isEmpty())
        return {};
    QString candidate = items.front();
    // Joins items with single blanks, shortest run first. For the line a b c where "a b" names a
    // program, "a" fails, "a b" passes, and c is the one argument. Quotes have already been
    // removed by splitCommand.
    for (qsizetype count = 1; count <= items.size(); ++count) {
        if (count > 1)
            candidate += u' ' + items[count - 1];
        if (isProgram(candidate))
            return {candidate, items.mid(count)};
    }
    // Nothing names a program: the first item is tried, and the start fails as it would.
    return {items.front(), items.mid(1)};
}

bool JexIsStartableProgram(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A name without a slash is looked up on the search path; anything with a slash must be an
    // executable file.
    if (!path.contains(u'/'))
        return !QStandardPaths::findExecutable(path).isEmpty();
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

int JexToolExitCode(int status, bool crashed)
{
    if (crashed)
        return -1;
    // Keeps the low byte and reads it as signed: status 254 gives -2, 255 gives -1, and 256 gives
    // 0.
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(status & 0xFF));
}

JexToolRestore JexToolRestoreOf(bool ownerWasVisible, bool ownerExists, int exitCode)
{
    if (!ownerWasVisible || !ownerExists)
        return JexToolRestore::Leave;
    return exitCode == kJexToolBehindExitCode ? JexToolRestore::Behind : JexToolRestore::InFront;
}
