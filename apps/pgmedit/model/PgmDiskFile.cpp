/*
 * Keeps a stat stamp of the file (device, inode, size and modification time to the nanosecond) and
 * compares a fresh stamp with it before replacing the file. Remember and ReplaceAs set the stamp,
 * and Replace refreshes it after each successful write, so the document's own saves never look
 * like outside changes.
 */
#include "PgmDiskFile.h"

#include "JexReplaceFile.h"

#include <sys/stat.h>

CPgmDiskFile::Stamp CPgmDiskFile::StampOf(const std::string& path)
{
    struct stat st {};
    // An empty path or a failed stat gives an invalid stamp. A remembered invalid stamp makes
    // ChangedOnDisk false, so it never blocks a save.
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

CPgmDiskFile::Result CPgmDiskFile::Replace(std::string_view bytes, bool overwriteChanged)
{
    if (!overwriteChanged && ChangedOnDisk())
        return Result::ChangedOnDisk;
    if (!JexReplaceFile(m_path, bytes))
        return Result::WriteFailed;
    m_stamp = StampOf(m_path);
    return Result::Saved;
}

CPgmDiskFile::Result CPgmDiskFile::ReplaceAs(const std::string& path, std::string_view bytes)
{
    if (!JexReplaceFile(path, bytes))
        return Result::WriteFailed;
    Remember(path);
    return Result::Saved;
}
