/*
 * Saves a file by writing a temporary beside it and renaming it over the target, and notices
 * outside changes by comparing stat stamps. Remember records a path and its stamp. Replace refuses
 * to write when the stamp no longer matches, unless told to overwrite. ReplaceAs writes to a new
 * path and then remembers it. Both take a fresh stamp after a successful write, so the next save
 * compares against the file just written.
 */
#include "PgmDiskFile.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, std::string_view bytes)
{
    // Retries on EINTR and resumes after short writes; a write of zero bytes counts as failure, so
    // the loop cannot spin.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// The stamp includes device, inode, size and nanosecond mtime, so a file replaced by rename
// compares as changed even with the same size and time.
CPgmDiskFile::Stamp CPgmDiskFile::StampOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return {};
    return Stamp{true,
                 static_cast<std::uint64_t>(st.st_dev),
                 static_cast<std::uint64_t>(st.st_ino),
                 static_cast<std::uint64_t>(st.st_size),
                 static_cast<std::int64_t>(st.st_mtim.tv_sec),
                 static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

void CPgmDiskFile::Remember(const std::string& path)
{
    m_path = path;
    m_stamp = StampOf(path);
}

bool CPgmDiskFile::ChangedOnDisk() const { return m_stamp.valid && StampOf(m_path) != m_stamp; }

bool CPgmDiskFile::WriteAtomically(const std::string& path, std::string_view bytes)
{
    // Through a link the file it points at is replaced, not the link.
    std::error_code ec;
    std::filesystem::path target = std::filesystem::canonical(path, ec);
    // When the path cannot be resolved, for instance because it does not exist yet, it is used as
    // given.
    if (ec)
        target = path;
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    std::string temp = folder + "/." + target.filename().string() + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // The replacement keeps the existing file's permission bits; a new file gets 0644.
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : mode_t(0644);
    bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself durable; a failure here does not undo the save.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

CPgmDiskFile::Result CPgmDiskFile::Replace(std::string_view bytes, bool overwriteChanged)
{
    if (!overwriteChanged && ChangedOnDisk())
        return Result::ChangedOnDisk;
    if (!WriteAtomically(m_path, bytes))
        return Result::WriteFailed;
    m_stamp = StampOf(m_path);
    return Result::Saved;
}

CPgmDiskFile::Result CPgmDiskFile::ReplaceAs(const std::string& path, std::string_view bytes)
{
    if (!WriteAtomically(path, bytes))
        return Result::WriteFailed;
    Remember(path);
    return Result::Saved;
}
