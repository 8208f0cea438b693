#include "COutBuffer.h"

#include <algorithm>

COutBuffer::COutBuffer(CByteSink& sink, std::size_t capacity)
    : m_sink(sink), m_data(new char[std::max<std::size_t>(capacity, 64)]), m_pos(m_data.get()),
      m_limit(m_data.get() + std::max<std::size_t>(capacity, 64))
{
}

bool COutBuffer::Flush()
{
    const std::size_t size = std::size_t(m_pos - m_data.get());
    // After a failed write nothing more is sent: a report with a hole in it is worse than
    // a report that is reported as failed.
    if (size != 0 && !m_failed && !m_sink.Write(m_data.get(), size))
        m_failed = true;
    m_pos = m_data.get();
    return !m_failed;
}

void COutBuffer::AppendSlow(std::string_view text)
{
    while (!text.empty()) {
        if (m_pos == m_limit)
            Flush();
        const std::size_t n = std::min(text.size(), std::size_t(m_limit - m_pos));
        std::memcpy(m_pos, text.data(), n);
        m_pos += n;
        text.remove_prefix(n);
    }
}
