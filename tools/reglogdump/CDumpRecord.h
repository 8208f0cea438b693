#pragma once
// CDumpRecord: a line of a settings dump, read by field and position. The settings files in
// a dump have many layouts; every position is read through here, so a line shorter than its
// layout reads blanks where it ends instead of reaching past it.

#include <cstddef>
#include <cstdint>
#include <string_view>

class CDumpRecord {
public:
    explicit CDumpRecord(std::string_view line) : m_line(line) {}

    // Where a field begins when it is missing from the line: every position of it is blank.
    static constexpr std::ptrdiff_t kMissing = PTRDIFF_MIN / 2;

    [[nodiscard]] char At(std::ptrdiff_t pos) const noexcept
    {
        return (pos >= 0 && pos < std::ptrdiff_t(m_line.size())) ? m_line[std::size_t(pos)] : ' ';
    }

    // count characters from pos, blanks outside the line; count is at most kMaxChars.
    static constexpr std::size_t kMaxChars = 16;
    struct SChars {
        char data[kMaxChars];
        std::size_t size;
        [[nodiscard]] std::string_view View() const noexcept { return {data, size}; }
    };
    [[nodiscard]] SChars Chars(std::ptrdiff_t pos, std::size_t count) const noexcept
    {
        SChars chars{};
        chars.size = count < kMaxChars ? count : kMaxChars;
        for (std::size_t i = 0; i < chars.size; ++i)
            chars.data[i] = At(pos + std::ptrdiff_t(i));
        return chars;
    }

    // The position of the opening quote of field n (the first field after the record number
    // is field 1), or kMissing. Fields hold no double quotes, so quotes pair up.
    [[nodiscard]] std::ptrdiff_t Field(int n) const noexcept
    {
        int quotes = 0;
        for (std::size_t i = 0; i < m_line.size(); ++i) {
            if (m_line[i] != '"')
                continue;
            if (quotes++ == 2 * (n - 1))
                return std::ptrdiff_t(i);
        }
        return kMissing;
    }

    // A record line has the comma after a five- or six-digit record number.
    [[nodiscard]] bool IsRecord() const noexcept { return At(5) == ',' || At(6) == ','; }
    [[nodiscard]] std::int32_t Number() const noexcept;
    [[nodiscard]] std::int32_t DecimalAt(std::ptrdiff_t pos, std::size_t count) const noexcept;
    [[nodiscard]] std::string_view Line() const noexcept { return m_line; }

private:
    std::string_view m_line;
};
