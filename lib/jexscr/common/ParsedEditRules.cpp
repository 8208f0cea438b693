/*
 * Character filtering and arrow stepping for CParsedEdit as plain functions over code points and
 * narrow text. A typed character is classed, then checked against the field's style bits; a step
 * parses the text as an int and moves it within the field's limits.
 */
#include "ParsedEditRules.h"

#include <charconv>

std::uint16_t ParsedEditCharClass(char32_t c, bool decimalPoint, bool textHasPoint)
{
    // Control codes and DEL get class 0, which ParsedEditAccepts always lets through.
    if (c < 0x20 || c == 0x7F)
        return 0;
    if (c >= '0' && c <= '9')
        return PES_NUMBERS;
    // With style PES_HEXNUMBERS | PES_NUMBERS, "c" passes through its hex bit, while "g" has only
    // PES_LETTERS and is refused.
    if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
        return PES_LETTERS | PES_HEXNUMBERS;
    if ((c >= 'G' && c <= 'Z') || (c >= 'g' && c <= 'z'))
        return PES_LETTERS;
    if (c == '.' && decimalPoint)
        return textHasPoint ? PES_OTHERCHARS : PES_NUMBERS;
    return PES_OTHERCHARS;
}

bool ParsedEditAccepts(std::uint16_t style, char32_t c, bool decimalPoint, bool textHasPoint)
{
    const std::uint16_t classes = ParsedEditCharClass(c, decimalPoint, textHasPoint);
    return classes == 0 || (style & classes) != 0;
}

std::optional<int> ParsedEditNumber(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // from_chars takes a "-" but not a "+".
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters are refused: " +42 " gives 42, "42x" gives nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<int> ParsedEditStep(std::string_view text, int step, int minimum, int maximum)
{
    const std::optional<int> value = ParsedEditNumber(text);
    if (!value)
        return std::nullopt;
    // Worked out wide, so that a step past the ends of int is refused, not wrapped.
    const long long next = static_cast<long long>(*value) + step;
    // From INT_MAX with step 1, next is INT_MAX + 1 as a long long, which lies above any int
    // maximum, so the step is refused.
    if (next < minimum || next > maximum)
        return std::nullopt;
    return static_cast<int>(next);
}
