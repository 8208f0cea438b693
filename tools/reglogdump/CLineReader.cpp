#include "CLineReader.h"

#include <algorithm>

namespace {

// Room in front of the bytes read ahead, for the start of a line that the previous buffer
// ended in the middle of. No line is kept longer than this.
constexpr std::size_t kHeadroom = CLineReader::kMinBuffer;

} // namespace

CLineReader::CLineReader(CByteSource& source, std::size_t bufferSize, EMode mode)
    : m_source(source), m_mode(mode), m_size(std::max(bufferSize, kMinBuffer))
{
    // A source that hands out all its bytes at once is read in place: the reader never writes
    // into its buffer once the end of the input is in it.
    std::string_view whole;
    if (source.Whole(whole)) {
        m_buffer = const_cast<char*>(whole.data());
        m_end = m_total = whole.size();
        m_eof = true;
        return;
    }
    m_buffers[0].reset(new char[kHeadroom + m_size]);
    m_buffer = m_buffers[0].get();
}

CLineReader::~CLineReader()
{
    if (m_reader.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_reader.join();
    }
}

bool CLineReader::Fill()
{
    if (m_eof)
        return false;
    return m_reader.joinable() ? FillAhead() : FillDirect();
}

bool CLineReader::FillDirect()
{
    if (m_pos != 0) {
        std::memmove(m_buffer, m_buffer + m_pos, m_end - m_pos);
        m_end -= m_pos;
        m_pos = 0;
    }
    const std::ptrdiff_t got = m_source.Read(m_buffer + m_end, kHeadroom + m_size - m_end);
    if (got <= 0) {
        m_eof = true;
        m_failed = got < 0;
        return false;
    }
    m_end += std::size_t(got);
    m_total += std::size_t(got);
    // An input bigger than one buffer is worth a reader of its own.
    if (m_mode == EMode::ReadAhead && m_total >= m_size) {
        m_buffers[1].reset(new char[kHeadroom + m_size]);
        m_toFill = 1;
        m_reader = std::thread(&CLineReader::ReadLoop, this);
    }
    return true;
}

bool CLineReader::FillAhead()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_filled >= 0; });
    const int next = m_filled;
    const std::size_t got = m_filledSize;
    const bool end = m_filledEnd;
    m_failed = m_filledError;
    m_filled = -1;
    lock.unlock();

    // The unfinished line moves in front of the new bytes; NextSlow never leaves more of it
    // than fits there.
    char* buffer = m_buffers[next].get();
    const std::size_t tail = m_end - m_pos;
    std::memcpy(buffer + kHeadroom - tail, m_buffer + m_pos, tail);
    if (!end) {
        lock.lock();
        m_toFill = m_current;
        lock.unlock();
        m_changed.notify_all();
    }
    m_current = next;
    m_buffer = buffer;
    m_pos = kHeadroom - tail;
    m_end = kHeadroom + got;
    m_eof = end;
    return got != 0;
}

void CLineReader::ReadLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_toFill >= 0; });
        if (m_stop)
            return;
        const int index = m_toFill;
        m_toFill = -1;
        lock.unlock();

        char* target = m_buffers[index].get() + kHeadroom;
        std::size_t got = 0;
        bool end = false;
        bool error = false;
        while (got < m_size) {
            const std::ptrdiff_t n = m_source.Read(target + got, m_size - got);
            if (n <= 0) {
                end = true;
                error = n < 0;
                break;
            }
            got += std::size_t(n);
        }

        lock.lock();
        m_filled = index;
        m_filledSize = got;
        m_filledEnd = end;
        m_filledError = error;
        m_changed.notify_all();
        if (end)
            return;
    }
}

void CLineReader::SkipRestOfLine()
{
    for (;;) {
        const char* start = m_buffer + m_pos;
        const void* nl = std::memchr(start, '\n', m_end - m_pos);
        if (nl) {
            m_pos = std::size_t(static_cast<const char*>(nl) - m_buffer) + 1;
            return;
        }
        m_pos = m_end;
        if (!Fill())
            return;
    }
}

bool CLineReader::NextSlow(std::string_view& line, std::size_t limit)
{
    limit = std::min(limit, kHeadroom - 1);
    for (;;) {
        const char* start = m_buffer + m_pos;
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
            m_long.assign(start, limit);
            m_pos = m_end;
            SkipRestOfLine();
            line = m_long;
            return true;
        }
        if (!Fill()) {
            if (m_failed || m_pos == m_end)
                return false;
            // The last line, without a line end.
            line = std::string_view(m_buffer + m_pos, std::min(m_end - m_pos, limit));
            m_pos = m_end;
            return true;
        }
    }
}
