/*
 * Keeps a folder open as a descriptor and reaches its files only through openat with checked plain
 * names, so outside names cannot lead elsewhere. CAtomicWriter creates ".NAME.part<pid>_<n>"
 * exclusively, takes Begin, then Fits, then Write calls, and either renames it to the final name
 * in Commit or removes it in Abandon. Opening a folder sweeps such temporary files whose process
 * has ended; PartOwner reads the process id back from the name.
 */
#include "CSafeFolder.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace netproto {

namespace {
std::string Errno(int err) { return std::strerror(err); }
// Atomic, so writers in different threads of one process never build the same temporary name.
std::atomic<unsigned> g_tempCounter{0};
// Bytes of the final name kept in a temporary name: with the dot, ".part", a process id and a
// counter it stays well under 255 bytes.
constexpr std::size_t kTempNameKept = 200;

// The process that made a temporary name ".NAME.part<pid>_<n>"; 0 when the name is none.
pid_t PartOwner(const std::string& name) {
    if (name.empty() || name.front() != '.')
        return 0;
    // For ".log.txt.part1234_7", the last ".part" is found at index 8, the digits give 1234, and
    // "_7" must follow with at least one digit, so the owner is 1234. A name with nothing before
    // ".part" is not one of ours.
    const std::size_t at = name.rfind(".part");
    if (at == std::string::npos || at == 0)
        return 0;
    std::size_t p = at + 5;
    long long pid = 0;
    const std::size_t digits = p;
    // Digits stop counting at 2^31, so a huge number cannot overflow; the digit left over then
    // fails the '_' test and the name gives 0.
    while (p < name.size() && name[p] >= '0' && name[p] <= '9' && pid < (1LL << 31))
        pid = pid * 10 + (name[p++] - '0');
    if (p == digits || p >= name.size() || name[p] != '_' || ++p == name.size())
        return 0;
    for (; p < name.size(); ++p)
        if (name[p] < '0' || name[p] > '9')
            return 0;
    return pid > 0 && pid < (1LL << 31) ? pid_t(pid) : 0;
}

// Removes the temporary files that processes which have ended left in the folder (a transfer
// killed in the middle of a file); those of running processes stay.
void SweepStaleParts(int folder) {
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate keeps
    // the folder's own descriptor open.
    const int copy = ::dup(folder);
    DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return;
    }
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = PartOwner(entry->d_name);
        // Signal 0 only probes the process; just ESRCH proves it is gone. A process of another
        // user gives EPERM and its file is kept.
        if (owner == 0 || owner == self || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        // Only regular files owned by this effective user are removed, and a symbolic link is not
        // followed.
        if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(dir);
}
}  // namespace

bool IsSafeLeafName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '.')
        return false;
    for (const char c : name) {
        // Bytes from 0x80 up pass, so UTF-8 names are allowed.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

CSafeFolder::~CSafeFolder() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CSafeFolder::Open(const std::string& path, std::string& message) {
    if (m_fd >= 0)
        ::close(m_fd);
    m_path = path;
    // O_DIRECTORY makes a path that is not a folder fail; a reopen first closes the old
    // descriptor.
    m_fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        message = path.empty() ? std::string("no folder given") : "cannot open folder " + path + ": " + Errno(errno);
        return false;
    }
    SweepStaleParts(m_fd);
    return true;
}

int CSafeFolder::OpenRead(std::string_view name, std::string& message, bool* notFound) const {
    if (notFound)
        *notFound = false;
    const std::string text(name);
    if (!IsSafeLeafName(name)) {
        message = "file name refused: \"" + text + "\"";
        return -1;
    }
    // O_NOFOLLOW fails with ELOOP on a link at the last step; O_NONBLOCK keeps a FIFO from holding
    // open() until fstat refuses it.
    const int fd = ::openat(m_fd, text.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        if (notFound)
            *notFound = err == ENOENT;
        message = (err == ELOOP ? "file is a symbolic link: " : "cannot open file ") + text + ": " + Errno(err);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        message = text + " is not a regular file";
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never block; clear the flag that kept a FIFO from hanging open().
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

CAtomicWriter::~CAtomicWriter() { Abandon(); }

bool CAtomicWriter::Begin(const CSafeFolder& folder, std::string_view finalName, std::string& message) {
    Abandon();
    if (!folder.IsOpen() || !IsSafeLeafName(finalName)) {
        message = "file name refused: \"" + std::string(finalName) + "\"";
        return false;
    }
    m_folder = &folder;
    m_final = finalName;
    // Only EEXIST, a name already taken, tries a new counter, up to 100 times. A name of 255 bytes
    // is cut to 200, then ".part", the pid, '_' and the counter are added.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The name is cut so that the temporary name stays within the 255 bytes a folder entry
        // takes, whatever the length of a name the protocol allows.
        m_temp = "." + m_final.substr(0, kTempNameKept) + ".part" + std::to_string(::getpid()) + "_" +
                 std::to_string(g_tempCounter++);
        m_fd = ::openat(folder.Fd(), m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (m_fd >= 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    message = "cannot create a file in " + folder.Path() + ": " + Errno(errno);
    m_temp.clear();
    return false;
}

bool CAtomicWriter::Fits(std::uint64_t size, std::string& message) const {
    struct statvfs fs {};
    if (m_fd < 0 || ::fstatvfs(m_fd, &fs) != 0)
        return true;  // nothing known: the writes themselves will tell
    const std::uint64_t unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    const std::uint64_t blocks = std::uint64_t(fs.f_bavail);
    // Prefers the fragment size, as statvfs defines it. The product is clamped rather than
    // wrapped: 1000 free blocks of 4096 give 4096000 bytes, so a 5000000-byte file is refused.
    const std::uint64_t freeBytes = unit != 0 && blocks > UINT64_MAX / unit ? UINT64_MAX : blocks * unit;
    if (size <= freeBytes)
        return true;
    message = "no room for " + m_final + " in " + m_folder->Path() + ": it has " + std::to_string(size) +
              " bytes, the folder has " + std::to_string(freeBytes) + " bytes free";
    return false;
}

bool CAtomicWriter::Write(const std::uint8_t* data, std::size_t size, std::string& message) {
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 is reported as ENOSPC rather than retried forever.
        if (n <= 0) {
            message = "cannot write " + m_final + " in " + m_folder->Path() + ": " + Errno(n < 0 ? errno : ENOSPC);
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

bool CAtomicWriter::Commit(bool durable, std::string& message) {
    if (m_fd < 0) {
        message = "nothing to save";
        return false;
    }
    if (durable && ::fsync(m_fd) != 0) {
        message = "cannot save " + m_final + ": " + Errno(errno);
        Abandon();
        return false;
    }
    const int fd = m_fd;
    // m_fd is cleared before close, so a later Abandon never closes it twice; close can still
    // report a delayed write error.
    m_fd = -1;
    if (::close(fd) != 0) {
        message = "cannot save " + m_final + ": " + Errno(errno);
        ::unlinkat(m_folder->Fd(), m_temp.c_str(), 0);
        return false;
    }
    // The rename replaces any older file of that name in one step, so readers see the old or the
    // whole new file.
    if (::renameat(m_folder->Fd(), m_temp.c_str(), m_folder->Fd(), m_final.c_str()) != 0) {
        message = "cannot save " + m_final + " in " + m_folder->Path() + ": " + Errno(errno);
        ::unlinkat(m_folder->Fd(), m_temp.c_str(), 0);
        return false;
    }
    // Syncing the folder makes the rename itself reach the disk.
    if (durable)
        ::fsync(m_folder->Fd());
    return true;
}

void CAtomicWriter::Abandon() {
    // Does nothing once Commit has cleared m_fd; m_folder is set whenever m_fd is open, since
    // Begin sets it first.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlinkat(m_folder->Fd(), m_temp.c_str(), 0);
    }
}

}  // namespace netproto
