#include "JexReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The umask without changing it (umask(2) can only be read by setting it, which races with
// other threads creating files).
mode_t NewFileMode()
{
    mode_t mask = 022;
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[128];
        while (std::fgets(line, sizeof line, f)) {
            unsigned m = 0;
            if (std::sscanf(line, "Umask: %o", &m) == 1) {
                mask = mode_t(m);
                break;
            }
        }
        std::fclose(f);
    }
    return 0666 & ~mask;
}

// Holds SIGXFSZ back on this thread while the temporary file is written, so that a file size
// limit makes the write fail with EFBIG; the signal it raised is taken away again afterwards.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGXFSZ);
        m_held = ::pthread_sigmask(SIG_BLOCK, &set, &m_old) == 0 && !sigismember(&m_old, SIGXFSZ);
    }
    ~FileSizeSignalHeld()
    {
        if (!m_held)
            return;
        const int saved = errno;
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGXFSZ);
        sigset_t pending;
        if (::sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ)) {
            const timespec none{0, 0};
            (void)::sigtimedwait(&set, nullptr, &none);
        }
        ::pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
        errno = saved;
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    sigset_t m_old{};
    bool m_held = false;
};

} // namespace

std::string JexLinkTarget(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string r(real);
            std::free(real);
            return r;
        }
    }
    return path;
}

JexFileCalls& JexSystemFileCalls()
{
    static JexFileCalls calls{::flock, ::fsync, ::close, ::rename, ::fchown};
    return calls;
}

bool JexWriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string JexTempNamePattern(const std::string& folder, const std::string& name)
{
    // "." before and ".XXXXXX" after take 8 bytes of the folder's limit for one name.
    long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    const std::size_t keep = std::size_t(limit) > 8 ? std::size_t(limit) - 8 : 0;
    return folder + "/." + name.substr(0, std::min(name.size(), keep)) + ".XXXXXX";
}

bool JexReplaceFileWith(const std::string& path, const JexFileWriter& writer, const JexReplaceOptions& options)
{
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    const std::string target = JexLinkTarget(path);
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty() || base == "." || base == "..") {
        errno = EISDIR;
        return false;
    }
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (exists && (st.st_mode & S_IWUSR) == 0) {
        errno = EACCES;
        return false;
    }

    std::string temp = JexTempNamePattern(folder, base);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const JexFileCalls& calls = JexSystemFileCalls();
    // Owner and group first (a change of owner clears set-id bits that the mode then restores);
    // one that may not be kept (a user writing another's file) leaves the writer's.
    if (exists && calls.fchown(fd, st.st_uid, st.st_gid) != 0)
        (void)calls.fchown(fd, uid_t(-1), st.st_gid);
    const mode_t mode = options.mode ? *options.mode : exists ? (st.st_mode & 07777) : NewFileMode();
    bool ok;
    {
        FileSizeSignalHeld held;
        ok = writer(fd);
    }
    if (ok && (options.accessTime || options.modifyTime)) {
        const timespec omit{0, UTIME_OMIT};
        const timespec times[2] = {options.accessTime.value_or(omit), options.modifyTime.value_or(omit)};
        ok = ::futimens(fd, times) == 0;
    }
    const bool flush = options.durability == JexFileDurability::Flushed;
    ok = ok && ::fchmod(fd, mode) == 0 && (!flush || calls.fsync(fd) == 0);
    int error = errno;
    if (calls.close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && calls.rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    if (options.durability != JexFileDurability::Flushed)
        return true;
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)calls.fsync(dir);
        ::close(dir);
    }
    return true;
}

bool JexReplaceFile(const std::string& path, std::string_view bytes, const JexReplaceOptions& options)
{
    return JexReplaceFileWith(path, [bytes](int fd) { return JexWriteAll(fd, bytes); }, options);
}

bool JexMoveNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a new link fails on a name that is taken.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

std::string JexWriteErrorText(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EFBIG:
        return "the file would be larger than this system allows";
    case EACCES:
    case EPERM:
        return "the file or its folder is read-only";
    case EROFS:
        return "the disk is read-only";
    case ENAMETOOLONG:
        return "the name is too long";
    case ENOENT:
    case ENOTDIR:
        return "the folder does not exist";
    case EISDIR:
        return "a folder has that name";
    case EIO:
        return "the disk reported an error";
    default:
        return std::strerror(error);
    }
}

void JexIgnoreFileSizeSignal()
{
    struct sigaction now {};
    // A handler a program installed itself stays.
    if (::sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL)
        std::signal(SIGXFSZ, SIG_IGN);
}

namespace {

// Every program that saves a file loads this code: from its start on, a write past a file size
// limit fails with EFBIG (and is reported as "too large") instead of ending the program without
// a word and leaving its temporary files behind.
[[gnu::constructor]] void IgnoreFileSizeSignalAtStart()
{
    JexIgnoreFileSizeSignal();
}

} // namespace
