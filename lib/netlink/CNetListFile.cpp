/*
 * Reads a transfer's list file into entries, one per non-empty line, and refuses the whole list
 * when any line is malformed. Load reads a regular file in blocks under the size cap and hands the
 * bytes to Parse. Parse splits on line feeds, drops a trailing carriage return, skips empty lines
 * and passes each remaining line to ParseLine. On the first bad line it clears the entries
 * gathered so far, so a caller gets every entry or none.
 */
#include "CNetListFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only the first two commas split the line, so a path may itself contain commas:
// S0,12,"/data/a,b.txt" gives kind S0, key 12 and path /data/a,b.txt. lineNo counts skipped blank
// lines too, so messages match the line numbers an editor shows.
bool ParseLine(std::string_view line, int lineNo, CNetListEntry& entry, std::string& message) {
    const std::string where = "list line " + std::to_string(lineNo) + ": ";
    if (line.size() > CNetListFile::kMaxLine) {
        message = where + "too long";
        return false;
    }
    if (line.find('\0') != std::string_view::npos) {
        message = where + "contains a NUL byte";
        return false;
    }
    const std::size_t first = line.find(',');
    // With no first comma, second is npos as well, so one test refuses lines with zero or one
    // comma.
    const std::size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
    if (second == std::string_view::npos) {
        message = where + "not of the form kind,number,path";
        return false;
    }
    const std::string_view kind = line.substr(0, first);
    // Reset so that fields of an earlier entry never carry over into this one.
    entry = CNetListEntry{};
    entry.lineNo = lineNo;
    if (kind == "R") {
        entry.kind = CNetListEntry::Kind::Receive;
    } else if (kind == "S" || kind == "S0") {
        entry.kind = CNetListEntry::Kind::Send;
        entry.allData = kind == "S0";
    } else if (kind == "Z") {
        entry.kind = CNetListEntry::Kind::Journal;
    } else {
        message = where + "unknown kind \"" + std::string(kind) + "\"";
        return false;
    }
    entry.key = line.substr(first + 1, second - first - 1);
    std::string_view path = line.substr(second + 1);
    // A quoted path must end in a quote and hold none inside, and a lone quote fails the size
    // test. An unquoted path is taken as it stands, blanks included.
    if (!path.empty() && path.front() == '"') {
        if (path.size() < 2 || path.back() != '"' || path.substr(1, path.size() - 2).find('"') != std::string_view::npos) {
            message = where + "quotation marks of the path do not match";
            return false;
        }
        path = path.substr(1, path.size() - 2);
    }
    // Checked after the quotes are stripped, so a path written as "" counts as missing.
    if (entry.key.empty() || path.empty()) {
        message = where + (entry.key.empty() ? "file number or name missing" : "local path missing");
        return false;
    }
    entry.localPath = path;
    return true;
}

}  // namespace

bool CNetListFile::Parse(std::string_view bytes, CNetListFile& list, std::string& message) {
    list.entries.clear();
    if (bytes.size() > kMaxSize) {
        message = "list file too large";
        return false;
    }
    int lineNo = 0;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // When no line feed remains, the rest is the last line and the input is used up, which
        // ends the loop.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        CNetListEntry entry;
        if (!ParseLine(line, lineNo, entry, message)) {
            list.entries.clear();
            return false;
        }
        list.entries.push_back(std::move(entry));
    }
    return true;
}

bool CNetListFile::Load(const std::string& path, CNetListFile& list, std::string& message) {
    list.entries.clear();
    // O_NONBLOCK keeps the open from waiting when the path names a FIFO. fstat then refuses
    // anything that is not a regular file before any read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        message = "cannot open list file " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        message = "list file " + path + " is not a regular file";
        return false;
    }
    std::string bytes;
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        // A read interrupted by a signal is retried, not reported.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            message = "cannot read list file " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(block, std::size_t(n));
        // Stops once the cap is passed, so an oversized file is never read whole; at most one
        // block beyond kMaxSize is held.
        if (bytes.size() > kMaxSize) {
            ::close(fd);
            message = "list file too large";
            return false;
        }
    }
    ::close(fd);
    return Parse(bytes, list, message);
}
