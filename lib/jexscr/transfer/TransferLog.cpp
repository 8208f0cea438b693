/*
 * Formats one tab-separated log line per transfer pass, pulls the file names out of a list file,
 * finds the branch's log file and appends to it. TransferLogPath and RelocatedBranchLog both use
 * SameFolder to decide whether a stored LOG value lies in a given folder. BoundedPeerText caps the
 * message before Field strips tabs and line ends, so the six columns stay apart.
 */
#include "TransferLog.h"

#include "JexPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string LineName(std::int32_t line)
{
    switch (line) {
    case kTransferLineOnline:
        return "Online";
    case kTransferLineInline:
        return "Inline";
    case kTransferLineFtp:
        return "FTP";
    case kTransferLineCF:
        return "CF card";
    default:
        return "line " + std::to_string(line);
    }
}

// One field of the line: no tab or line end inside it; the library's lines are joined by " / ".
std::string Field(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r')
            continue;
        if (c == '\n') {
            // A line end that closes the text adds no separator, so "a\nb\n" becomes "a / b".
            if (i + 1 < text.size())
                out += " / ";
            continue;
        }
        out += c == '\t' ? ' ' : c;
    }
    return out;
}

// The same folder, whatever way the two paths were written (relative, "..", links).
bool SameFolder(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    // A failed resolution gives an empty path, and the empty check keeps two such failures from
    // counting as the same folder.
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, error), error);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, error), error);
    return !ca.empty() && ca == cb;
}

} // namespace

std::string BoundedPeerText(std::string_view text)
{
    if (text.size() <= kPeerTextMax)
        return std::string(text);
    // The marker is added after the 300 kept bytes, so a cut text is 306 bytes long.
    return std::string(text.substr(0, kPeerTextMax)) + std::string(kPeerTextCut);
}

std::string TransferLogLine(const TransferLogEntry& entry)
{
    std::tm local{};
    // localtime_r fills the caller's struct rather than a shared static one.
    localtime_r(&entry.time, &local);
    char time[32];
    std::strftime(time, sizeof time, "%Y-%m-%d %H:%M:%S", &local);
    std::string files = entry.direction == TransferDirection::Send ? "send" : "receive";
    if (entry.journal)
        files += " journal";
    for (const std::string& name : entry.files)
        files += " " + name;
    // A stop outranks the answer: a cancelled entry logs "cancelled" whatever answer holds.
    std::string result = entry.cancelled     ? "cancelled"
                         : entry.answer == 0 ? "OK"
                                             : "failed (" + std::to_string(entry.answer) + ")";
    return std::string(time) + "\t" + LineName(entry.line) + "\tECR " + std::to_string(entry.ecr) + "\t" +
           Field(files) + "\t" + result + "\t" + Field(BoundedPeerText(entry.message)) + "\r\n";
}

std::vector<std::string> TransferLogFiles(std::string_view listText)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < listText.size()) {
        std::size_t end = listText.find('\n', start);
        if (end == std::string_view::npos)
            end = listText.size();
        std::string_view line = listText.substr(start, end - start);
        start = end + 1;
        // Trailing CR and quote marks go first. The folder, together with any leading quote, is
        // then cut at the last slash or backslash, so "C:\a\F.TXT" gives F.TXT.
        while (!line.empty() && (line.back() == '\r' || line.back() == '"'))
            line.remove_suffix(1);
        const std::size_t slash = line.find_last_of("/\\");
        if (slash != std::string_view::npos)
            line.remove_prefix(slash + 1);
        // Blank lines give no name.
        if (!line.empty())
            names.emplace_back(line);
    }
    return names;
}

fs::path TransferLogPath(std::string_view storedLog, const fs::path& branchFolder, std::string_view logFileName)
{
    // With no stored value, the base definition's name is joined to the branch folder; when that
    // name is empty too, the result is an empty path.
    if (storedLog.empty())
        return logFileName.empty() ? fs::path() : branchFolder / JexNativePath(logFileName);
    const fs::path stored(JexNativePath(storedLog));
    const fs::path folder = stored.parent_path();
    // A value ending in a separator, which names no file, is kept unchanged. So is a value that
    // already lies in the branch folder.
    if (stored.filename().empty() || SameFolder(folder, branchFolder))
        return stored;
    // A log in a sibling folder moves to this branch: branches/OLD/trans.log with branch folder
    // branches/NEW gives branches/NEW/trans.log.
    if (!folder.empty() && SameFolder(folder.parent_path(), branchFolder.parent_path()))
        return branchFolder / stored.filename();
    return stored;  // a place of the operator's own choice
}

bool AppendTransferLog(const fs::path& path, std::string_view line, std::string& message)
{
    // O_APPEND puts each write at the current end of the file, and O_CREAT with mode 0644 creates
    // a missing log.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        message = "cannot open the transfer log " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    // One write per line: lines of two programs that log at once do not mix.
    const ssize_t written = ::write(fd, line.data(), line.size());
    // errno is saved before close, which may change it.
    const int error = errno;
    ::close(fd);
    // A short write counts as a failure just as -1 does.
    if (written != static_cast<ssize_t>(line.size())) {
        message = "cannot write the transfer log " + path.string() + ": " + std::strerror(error);
        return false;
    }
    return true;
}

std::optional<std::string> RelocatedBranchLog(std::string_view storedLog, const fs::path& oldFolder,
                                              const fs::path& newFolder)
{
    if (storedLog.empty())
        return std::nullopt;
    const fs::path stored(JexNativePath(storedLog));
    // Only a value that names a file whose folder resolves to the old folder is rewritten.
    // Anything else keeps its stored text.
    if (stored.filename().empty() || !SameFolder(stored.parent_path(), oldFolder))
        return std::nullopt;
    return JexJoinPath(newFolder.string(), stored.filename().string());
}
