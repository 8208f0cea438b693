#pragma once
// CRecordLine: one record line of a log, held at the fixed width a log report reads.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <string_view>

class CRecordLine {
public:
    // A record line is read with at most this many characters.
    static constexpr std::size_t kLimit = 127;

    // width: how many positions from the start the report reads (at most kLimit).
    explicit CRecordLine(std::size_t width) : m_width(width < kLimit ? width : kLimit)
    {
        m_chars.fill(' ');
    }

    // Positions past the end of a short line read as blanks. The ECR's own tool left there
    // whatever its line buffer held (the line end and pieces of the line before), which put
    // stray line breaks and old data into the report. A line long enough for the report is
    // read where it lies; the view must then last as long as the record is read.
    void Assign(std::string_view line) noexcept
    {
        if (line.size() >= m_width) {
            m_data = line.data();
            return;
        }
        if (!line.empty())
            std::memcpy(m_chars.data(), line.data(), line.size());
        std::memset(m_chars.data() + line.size(), ' ', m_width - line.size());
        m_data = m_chars.data();
    }

    [[nodiscard]] std::string_view Chars(std::size_t pos, std::size_t count) const noexcept
    {
        assert(pos + count <= m_width);
        return std::string_view(m_data + pos, count);
    }
    [[nodiscard]] const char* Data() const noexcept { return m_data; }
    [[nodiscard]] std::size_t Width() const noexcept { return m_width; }

private:
    std::size_t m_width;
    std::array<char, kLimit> m_chars{};
    const char* m_data = m_chars.data();
};
