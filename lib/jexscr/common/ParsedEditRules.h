#pragma once
// What a filtered edit field (CParsedEdit) accepts and what a step of its arrows gives, kept out
// of the widget so that the rules can be checked without a window.

#include <cstdint>
#include <optional>
#include <string_view>

// Character classes of a filtered edit field; a field accepts a character when its style holds
// one of the character's class bits.
enum : std::uint16_t {
    PES_NUMBERS = 0x0001,
    PES_LETTERS = 0x0002,
    PES_OTHERCHARS = 0x0004,
    PES_HEXNUMBERS = 0x0008,
    PES_ALL = 0xFFFF,
};

// The class bits of a typed character, 0 for a control code (always accepted). "A" to "F"
// belong to both letters and hexadecimal letters. With the decimal point flag the first "."
// of a text counts as a digit, any further one as another character. DEL counts as a control
// code: it is the Delete key, never a character typed into the text.
std::uint16_t ParsedEditCharClass(char32_t c, bool decimalPoint, bool textHasPoint);

// Whether a field of the given style takes the character.
bool ParsedEditAccepts(std::uint16_t style, char32_t c, bool decimalPoint, bool textHasPoint);

// The text as a signed decimal integer: blanks around it, an optional "-" or "+", at least one
// digit, nothing else, and a value an int holds; nothing otherwise.
std::optional<int> ParsedEditNumber(std::string_view text);

// One step of the arrows (+1 up, -1 down) from the text: the new value when the text is a
// number and the new value lies within minimum and maximum inclusive; nothing otherwise (the
// field then complains and keeps its text).
std::optional<int> ParsedEditStep(std::string_view text, int step, int minimum, int maximum);
