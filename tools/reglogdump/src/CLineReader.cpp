/*
 * Holds the slow paths of the line reader. m_pos and m_end bound the unread bytes in m_buffer.
 * Fill slides those bytes to the front and reads more after them. NextSlow handles a line that is
 * not yet whole in the buffer, too long, or last without a line end. SkipRestOfLine discards the
 * tail of an overlong line. m_eof and m_failed latch once the source returns zero or a negative
 * count.
 */
#include "CLineReader.h"

#include <algorithm>
#include <cstring>

CLineReader::CLineReader(CByteSource& source, std::size_t bufferSize)
    : m_source(source), m_buffer(new char[std::max(bufferSize, kMinBuffer)]),
      m_size(std::max(bufferSize, kMinBuffer))
{
}

bool CLineReader::Fill()
{
    if (m_eof)
        return false;
    if (m_pos != 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_pos, m_end - m_pos);
        m_end -= m_pos;
        m_pos = 0;
    }
    // NextSlow caps limit at m_size - 1, so a full buffer with no newline is cut as a long line
    // before Fill is asked for room.
    if (m_end == m_size)
        return false;
    const std::ptrdiff_t got = m_source.Read(m_buffer.get() + m_end, m_size - m_end);
    if (got <= 0) {
        m_eof = true;
        m_failed = got < 0;
        return false;
    }
    m_end += std::size_t(got);
    return true;
}

void CLineReader::SkipRestOfLine()
{
    for (;;) {
        const char* start = m_buffer.get() + m_pos;
        const void* nl = std::memchr(start, '\n', m_end - m_pos);
        if (nl) {
            m_pos = std::size_t(static_cast<const char*>(nl) - m_buffer.get()) + 1;
            return;
        }
        // Every scanned byte belongs to the overlong line, so the whole buffer is dropped before
        // refilling. At the end of the input the line simply ends there.
        m_pos = m_end = 0;
        if (!Fill())
            return;
    }
}

bool CLineReader::NextSlow(std::string_view& line, std::size_t limit)
{
    // Capping limit below the buffer size means a full buffer always takes the long-line branch
    // below.
    limit = std::min(limit, m_size - 1);
    for (;;) {
        const char* start = m_buffer.get() + m_pos;
        const std::size_t avail = m_end - m_pos;
        const void* nl = std::memchr(start, '\n', avail);
        if (nl) {
            std::size_t length = std::size_t(static_cast<const char*>(nl) - start);
            m_pos += length + 1;
            if (length > 0 && start[length - 1] == '\r')
                --length;
            line = std::string_view(start, std::min(length, limit));
            return true;
        }
        // Without a line end in sight, more than limit characters already decide the line:
        // keep its head and drop the rest, however long it turns out to be.
        if (avail > limit) {
            // The head is copied into m_long because SkipRestOfLine refills, and so overwrites,
            // the buffer a view would point into. For example, with limit 127 a 5000-byte line
            // gives its first 127 characters; the other 4873 and the line end are dropped.
            m_long.assign(start, limit);
            m_pos = m_end;
            SkipRestOfLine();
            line = m_long;
            return true;
        }
        if (!Fill()) {
            // After a failed read a partial last line is not returned; after a clean end with
            // nothing left, the input is over.
            if (m_failed || m_pos == m_end)
                return false;
            // The last line, without a line end.
            line = std::string_view(m_buffer.get() + m_pos, std::min(m_end - m_pos, limit));
            m_pos = m_end;
            return true;
        }
    }
}
