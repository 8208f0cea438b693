/*
 * Reads the journal data file whole, converts it with JrnToText under a model name taken from the
 * profile path, and hands the text to JexReplaceFile. The checks run in a fixed order: paths,
 * reading, conversion, writing. The first one that fails decides the result, so nothing is written
 * unless the bytes were read and converted.
 */
#include "JournalData.h"
#include "JrnXlApi.h"
#include "JexReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Null, empty and longer paths are refused; a path of exactly 259 bytes passes.
bool ValidPath(const char* path) { return path && *path && std::strlen(path) <= 259; }

bool ReadWhole(const char* path, std::string& bytes)
{
    // Without O_NONBLOCK a FIFO would wait for a writer for ever; only a regular file is read.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    // The size is checked before the buffer is sized, so an oversized file is never allocated;
    // directories, FIFOs and other non-regular files are refused here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || std::uint64_t(info.st_size) > kJrnMaxDataBytes) {
        ::close(fd);
        return false;
    }
    bytes.resize(std::size_t(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += std::size_t(got);
    }
    ::close(fd);
    bytes.resize(done);
    return true;
}

// For "/dir/MZ4150.ini" this gives "MZ4150"; the dot > 0 test keeps a name such as ".ini" whole,
// and both slash kinds count as separators.
std::string ModelOf(const char* profile)
{
    std::string name = profile;
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int JrnXl(const char* data, const char* journal, const char* profile)
{
    if (!ValidPath(data) || !ValidPath(journal) || !ValidPath(profile))
        return JRNXL_BAD_ARGUMENT;
    std::string bytes;
    if (!ReadWhole(data, bytes))
        return JRNXL_NO_DATA;
    const std::optional<std::string> text = JrnToText(bytes, ModelOf(profile));
    if (!text)
        return JRNXL_DAMAGED;
    return JexReplaceFile(journal, *text) ? JRNXL_OK : JRNXL_NO_WRITE;
}
