#pragma once
// COutBuffer: collects report text and hands it to a sink in large pieces; a report of a
// big log writes hundreds of megabytes, a few bytes at a time.

#include "CByteSink.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

// Text files of the ECR family end their lines with CR LF, and so do the reports that the
// office's Windows desks read; the ECR's own tools write them through text-mode streams.
inline constexpr std::string_view kLineEnd = "\r\n";

class COutBuffer {
public:
    explicit COutBuffer(CByteSink& sink, std::size_t capacity = 1024 * 1024);
    COutBuffer(const COutBuffer&) = delete;
    COutBuffer& operator=(const COutBuffer&) = delete;

    void Append(std::string_view text)
    {
        if (text.size() > std::size_t(m_limit - m_pos)) {
            AppendSlow(text);
            return;
        }
        if (!text.empty())
            std::memcpy(m_pos, text.data(), text.size());
        m_pos += text.size();
    }
    void Put(char c)
    {
        if (m_pos == m_limit)
            Flush();
        *m_pos++ = c;
    }
    void EndLine() { Append(kLineEnd); }

    // Hands what is collected to the sink; false once any write has failed.
    bool Flush();
    [[nodiscard]] bool Failed() const noexcept { return m_failed; }

private:
    void AppendSlow(std::string_view text);

    CByteSink& m_sink;
    std::unique_ptr<char[]> m_data;
    char* m_pos;
    char* m_limit;
    bool m_failed = false;
};
