#pragma once
// CRecordLine: one record line of a log, held at the fixed width the log reports read.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <string_view>

class CRecordLine {
public:
    // A record line is read with at most this many characters.
    static constexpr std::size_t kLimit = 127;

    // Positions past the end of a short line read as blanks. The ECR's own tool left there
    // whatever its line buffer held (the line end and pieces of the line before), which put
    // stray line breaks and old data into the report.
    void Assign(std::string_view line) noexcept
    {
        const std::size_t n = line.size() < kLimit ? line.size() : kLimit;
        if (n != 0)
            std::memcpy(m_chars.data(), line.data(), n);
        std::memset(m_chars.data() + n, ' ', m_chars.size() - n);
    }

    [[nodiscard]] std::string_view Chars(std::size_t pos, std::size_t count) const noexcept
    {
        assert(pos + count <= m_chars.size());
        return std::string_view(m_chars.data() + pos, count);
    }

private:
    std::array<char, kLimit + 1> m_chars{};
};
