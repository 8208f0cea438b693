/*
 * Wraps a POSIX descriptor with a 64 KiB read-ahead buffer that only ReadByte and PeekByte fill.
 * Read first hands out any bytes still in that buffer, then reads the descriptor directly. Write
 * and Seek first seek the descriptor back over unread buffered bytes, so the descriptor's position
 * matches what the caller has consumed. GetPosition subtracts the same unread count instead of
 * seeking. Close resets the buffer, so a reopened file starts with none.
 */
#include "CFile.h"

#include "JexPath.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t kReadAhead = 64 * 1024;
}

CFile::~CFile()
{
    Close();
}

bool CFile::Open(std::string_view path, unsigned flags)
{
    Close();
    // O_CLOEXEC keeps the descriptor out of any child process started later.
    int oflags = O_CLOEXEC;
    if (flags & modeReadWrite)
        oflags |= O_RDWR;
    else if (flags & modeWrite)
        oflags |= O_WRONLY;
    else
        oflags |= O_RDONLY;
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        // modeCreate alone empties an existing file; adding modeNoTruncate keeps its bytes.
        if (!(flags & modeNoTruncate))
            oflags |= O_TRUNC;
    }
    std::string native = JexNativePath(path);
    int fd = ::open(native.c_str(), oflags, 0666);
    if (fd < 0)
        return false;
    struct stat st {};
    // A directory can open read-only, so it is refused here rather than failing on the first read.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = native;
    return true;
}

void CFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_bufPos = m_bufLen = 0;
}

std::size_t CFile::Read(void* buffer, std::size_t count)
{
    if (m_fd < 0)
        return 0;
    char* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    // Bytes already taken into the buffer by ReadByte must come first, or they would be skipped.
    if (m_bufPos < m_bufLen) {
        std::size_t take = std::min(count, m_bufLen - m_bufPos);
        std::copy(m_buffer.data() + m_bufPos, m_buffer.data() + m_bufPos + take, out);
        m_bufPos += take;
        done = take;
    }
    while (done < count) {
        ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 means end of file and a negative value an error; either way the bytes read so far are
        // returned.
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    return done;
}

int CFile::ReadByte()
{
    if (m_bufPos == m_bufLen) {
        if (m_fd < 0)
            return -1;
        m_buffer.resize(kReadAhead);
        ssize_t n;
        do {
            n = ::read(m_fd, m_buffer.data(), m_buffer.size());
        } while (n < 0 && errno == EINTR);
        if (n <= 0)
            return -1;
        m_bufPos = 0;
        m_bufLen = std::size_t(n);
    }
    return static_cast<unsigned char>(m_buffer[m_bufPos++]);
}

int CFile::PeekByte()
{
    int c = ReadByte();
    // ReadByte has just taken this byte from the buffer, so m_bufPos is at least 1 and stepping
    // back is valid.
    if (c >= 0)
        --m_bufPos;
    return c;
}

bool CFile::DropReadAhead()
{
    if (m_bufPos < m_bufLen) {
        // With 100 bytes buffered from offset 0 and 30 taken, the descriptor is 70 bytes ahead, so
        // it seeks by -70.
        off_t back = -off_t(m_bufLen - m_bufPos);
        if (::lseek(m_fd, back, SEEK_CUR) < 0)
            return false;
    }
    m_bufPos = m_bufLen = 0;
    return true;
}

bool CFile::Write(const void* data, std::size_t count)
{
    if (m_fd < 0 || !DropReadAhead())
        return false;
    const char* p = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(m_fd, p + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

std::int64_t CFile::Seek(std::int64_t offset, int whence)
{
    if (m_fd < 0 || !DropReadAhead())
        return -1;
    return ::lseek(m_fd, off_t(offset), whence);
}

std::int64_t CFile::GetPosition() const
{
    if (m_fd < 0)
        return -1;
    off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    // In the same case lseek reports 100, and the position returned is 100 - 70 = 30.
    return pos < 0 ? -1 : pos - std::int64_t(m_bufLen - m_bufPos);
}

std::int64_t CFile::GetLength() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return -1;
    return st.st_size;
}
