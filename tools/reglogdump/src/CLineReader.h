#pragma once
// CLineReader: the lines of an ECR text file, one at a time, as the ECR's tools read them in
// text mode: a CR LF pair ends a line like a bare LF, and the last line needs no line end.

#include "CByteSource.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class CLineReader {
public:
    explicit CLineReader(CByteSource& source, std::size_t bufferSize = 256 * 1024);

    // Lines are read with limits well below this; a smaller buffer is raised to it.
    static constexpr std::size_t kMinBuffer = 4096;

    // The next line without its line end, cut to at most limit characters. A longer line is
    // cut and the rest of it skipped, so that it never comes back as a line of its own.
    // The view lasts until the next call. False at the end of the input or on a read error.
    [[nodiscard]] bool Next(std::string_view& line, std::size_t limit)
    {
        // Most lines lie whole in the buffer: those are handed out here, without a call.
        const char* start = m_buffer.get() + m_pos;
        const void* nl = std::memchr(start, '\n', m_end - m_pos);
        if (!nl)
            return NextSlow(line, limit);
        std::size_t length = std::size_t(static_cast<const char*>(nl) - start);
        m_pos += length + 1;
        if (length > 0 && start[length - 1] == '\r')
            --length;
        line = std::string_view(start, length < limit ? length : limit);
        return true;
    }

    // True when the input could not be read to its end.
    [[nodiscard]] bool Failed() const noexcept { return m_failed; }

private:
    bool NextSlow(std::string_view& line, std::size_t limit);
    bool Fill();
    void SkipRestOfLine();

    CByteSource& m_source;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    bool m_failed = false;
    std::string m_long;
};
