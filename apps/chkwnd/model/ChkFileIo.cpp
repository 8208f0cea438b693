/*
 * Wraps POSIX file calls for the check window model: bounded whole-file reads, file and folder
 * checks, replacing a file through JexReplaceFile, claiming a free backup name, and building a
 * blank bitmap in memory. Failures show in the return value, with errno kept from the failing call
 * or turned into text through JexWriteErrorText. The functions share no state and need no call
 * order.
 */
#include "ChkFileIo.h"

#include "JexReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ChkWnd {
namespace {

// Appends value low byte first, one char per byte; e.g. 54 with 4 bytes adds 0x36, 0, 0, 0.
void PutLe(std::string& out, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    // Without O_NONBLOCK a FIFO would wait for a writer for ever; only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    // The reason is held apart from errno so that close cannot overwrite it before it is restored
    // for the caller.
    int refused = 0;
    if (::fstat(fd, &st) != 0)
        refused = errno;
    else if (!S_ISREG(st.st_mode))
        refused = EINVAL;
    else if (std::uint64_t(st.st_size) > maxBytes)
        refused = EFBIG;
    if (refused != 0) {
        ::close(fd);
        errno = refused;
        return false;
    }
    bytes.resize(std::size_t(st.st_size));
    std::size_t have = 0;
    bool ok = true;
    // A file that grew since fstat is read up to the size it had, plus what fits below the bound.
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() >= maxBytes)
                break;
            // Grows by at most 64 KiB to look for bytes added after fstat; e.g. a 100-byte file
            // gets room for 65636 bytes, the next read returns 0 and the buffer is cut back to
            // 100.
            bytes.resize(std::min<std::size_t>(maxBytes, bytes.size() + 65536));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        have += std::size_t(n);
    }
    // errno is saved before close can change it; after a failed read the buffer is emptied, not
    // left half filled.
    const int error = errno;
    ::close(fd);
    bytes.resize(ok ? have : 0);
    errno = error;
    return ok;
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    // Starting at 1 skips the empty prefix of a leading slash; each prefix ending before a slash
    // and then the whole path is made, e.g. "a/b" makes "a" then "a/b". mkdir errors such as
    // EEXIST are ignored and only the final stat decides.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == '/')
            ::mkdir(path.substr(0, at).c_str(), 0777);
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error)
{
    if (JexReplaceFile(path, bytes))
        return true;
    error = JexWriteErrorText(errno);
    return false;
}

bool KeepBackup(const std::string& path, std::string_view bytes, std::string& backup, std::string& error)
{
    constexpr int kMaxTries = 1000;
    for (int n = 0; n < kMaxTries; ++n) {
        backup = n == 0 ? path + ".bak" : path + "." + std::to_string(n) + ".bak";
        // O_EXCL makes open fail with EEXIST when the name is taken, so checking and claiming are
        // one step; O_NOFOLLOW refuses a symbolic link at that name.
        const int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        const bool written = JexWriteAll(fd, bytes) && ::fsync(fd) == 0;
        const int saved = errno;
        if (::close(fd) == 0 && written)
            return true;
        ::unlink(backup.c_str());
        errno = saved ? saved : EIO;
        break;
    }
    // When all 1000 names are taken, errno is still EEXIST from the last open.
    error = errno == EEXIST ? std::string("no free backup name") : JexWriteErrorText(errno);
    backup.clear();
    return false;
}

std::string WhiteBitmap(int width, int height)
{
    // Each row is padded to a multiple of four bytes: width 3 gives 9 bytes, rounded up to 12.
    const unsigned row = (static_cast<unsigned>(width) * 3 + 3) & ~3u;
    const unsigned image = row * static_cast<unsigned>(height);
    std::string bmp = "BM";
    PutLe(bmp, 54 + image, 4);
    PutLe(bmp, 0, 4);
    PutLe(bmp, 54, 4);
    PutLe(bmp, 40, 4);
    PutLe(bmp, static_cast<unsigned>(width), 4);
    PutLe(bmp, static_cast<unsigned>(height), 4);
    PutLe(bmp, 1, 2);
    PutLe(bmp, 24, 2);
    PutLe(bmp, 0, 4);
    PutLe(bmp, image, 4);
    PutLe(bmp, 0, 4);
    PutLe(bmp, 0, 4);
    PutLe(bmp, 0, 4);
    PutLe(bmp, 0, 4);
    bmp.append(image, static_cast<char>(0xFF));
    return bmp;
}

} // namespace ChkWnd
