#include "ChkFileIo.h"

#include "JexReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ChkWnd {
namespace {

void PutLe(std::string& out, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    const bool ok = !std::ferror(file);
    std::fclose(file);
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
    error = std::strerror(errno);
    return false;
}

bool MoveOver(const std::string& source, const std::string& target, std::string& error)
{
    if (::rename(source.c_str(), target.c_str()) == 0)
        return true;
    if (errno != EXDEV) {
        error = std::strerror(errno);
        return false;
    }
    std::string bytes;
    if (!ReadFileBytes(source, bytes)) {
        error = std::strerror(errno);
        return false;
    }
    if (!ReplaceFile(target, bytes, error))
        return false;
    ::unlink(source.c_str());
    return true;
}

bool KeepBackup(const std::string& path, std::string_view bytes, std::string& backup, std::string& error)
{
    constexpr int kMaxTries = 1000;
    for (int n = 0; n < kMaxTries; ++n) {
        backup = n == 0 ? path + ".bak" : path + "." + std::to_string(n) + ".bak";
        const int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        const bool written = done == bytes.size() && ::fsync(fd) == 0;
        const int saved = errno;
        if (::close(fd) == 0 && written)
            return true;
        ::unlink(backup.c_str());
        errno = saved ? saved : EIO;
        break;
    }
    error = errno == EEXIST ? std::string("no free backup name") : std::strerror(errno);
    backup.clear();
    return false;
}

std::string WhiteBitmap(int width, int height)
{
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
