/*
 * Whole-file and head-of-file reads on POSIX descriptors, with Fd closing each descriptor on every
 * return path; writes pass to JexReplaceFile, the working copy with its WorkCopy durability.
 */
#include "ConvFileIo.h"

#include "JexReplaceFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Appends until end of file; false on a read error other than EINTR or when the total would pass
// limit, which also catches a file grown since fstat.
bool ReadUpTo(int fd, std::string& bytes, std::uint64_t limit)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        if (bytes.size() + static_cast<std::uint64_t>(got) > limit)
            return false;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace

bool ConvReadFile(const std::string& path, std::string& bytes, std::uint64_t maxBytes)
{
    bytes.clear();
    // Without O_NONBLOCK a FIFO would wait for a writer for ever; only a regular file is read.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return false;
    struct stat st {};
    // Only a regular file whose size fits maxBytes is read; a FIFO or device is refused before any
    // read.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return false;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    if (!ReadUpTo(fd.get(), bytes, maxBytes)) {
        // A failed read leaves bytes empty, never partial.
        bytes.clear();
        return false;
    }
    return true;
}

bool ConvReadHead(const std::string& path, std::size_t count, std::string& bytes)
{
    bytes.clear();
    // Without O_NONBLOCK a FIFO would wait for a writer for ever; only a regular file is read.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // A file shorter than count still succeeds: the loop stops at end of file and bytes is cut to
    // what was read, so asking 10 bytes of a 4-byte file gives 4.
    bytes.resize(count);
    std::size_t have = 0;
    while (have < count) {
        const ssize_t got = ::read(fd.get(), bytes.data() + have, count - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            bytes.clear();
            return false;
        }
        if (got == 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    bytes.resize(have);
    return true;
}

std::int64_t ConvFileLength(const std::string& path)
{
    struct stat st {};
    // stat follows a link, so a link to a regular file gives that file's length, while a folder
    // gives -1.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return st.st_size;
}

bool ConvFileExists(const std::string& path)
{
    return ConvFileLength(path) >= 0;
}

bool ConvWriteFile(const std::string& path, std::string_view bytes)
{
    return JexReplaceFile(path, bytes);
}

bool ConvWriteWorkFile(const std::string& path, std::string_view bytes)
{
    return JexReplaceFile(path, bytes, JexFileDurability::WorkCopy);
}

bool ConvSamePath(std::string_view a, std::string_view b)
{
    // Both lengths must match and each byte is compared after tolower, so A/B.BMP and a/b.bmp
    // match, but a slash and a backslash do not.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}
