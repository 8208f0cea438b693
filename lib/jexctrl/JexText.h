#pragma once
// Small text helpers that every part of the suite shares, header only so that the programs and
// libraries that do not link the core library can use them too. Text is bytes: only ASCII
// letters and digits count.

#include <string_view>

// The value of a hexadecimal digit ('0'-'9', 'A'-'F', 'a'-'f'); -1 for any other character.
constexpr int JexHexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The text without the blanks at its two ends: spaces and tabs unless `blanks` names others.
constexpr std::string_view JexTrim(std::string_view text, std::string_view blanks = " \t")
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
