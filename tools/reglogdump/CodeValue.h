#pragma once
// The ways the analyzer turns record characters into a value to look up or show.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CodeValue {

// The decimal number at the start of chars, the way the ECR's own tools read one: leading
// white space skipped, an optional sign, digits up to the first other character; no digits
// give 0. A value beyond 32 bits stops at the nearest limit instead of wrapping.
[[nodiscard]] std::int32_t Decimal(std::string_view chars) noexcept;

// Decimal for the short fixed-width number fields of a log, which are nearly always plain
// digits; those are read at once.
[[nodiscard]] inline std::int32_t DecimalField(std::string_view chars) noexcept
{
    if (chars.size() > 9)
        return Decimal(chars);
    std::int32_t value = 0;
    for (const char c : chars) {
        const unsigned digit = unsigned(c) - unsigned('0');
        if (digit > 9)
            return Decimal(chars);
        value = value * 10 + std::int32_t(digit);
    }
    return value;
}

// Pairs of hexadecimal digits (either case), the first pair the least significant byte.
// Empty when a pair is not hexadecimal or there are more than four pairs.
[[nodiscard]] std::optional<std::uint32_t> HexLittleEndian(std::string_view chars) noexcept;

// The ECR's error number held in 8 hexadecimal digits. The ECR keeps some negative socket
// errors as 16-bit values and marks others with bit 31 alone; both fold back to the plain
// signed number that the error list uses.
[[nodiscard]] std::optional<std::int32_t> ErrorValue(std::string_view chars) noexcept;

enum class AsciiRule {
    Printable, // below 32 or above 127 shows as "."
    LineText   // below 32 shows as ".", 255 as "_", anything else as itself
};

// The bytes held as pairs of hexadecimal digits, as characters. A pair that is not
// hexadecimal shows as ".", like any other byte that cannot be shown.
void AppendAscii(std::string& out, std::string_view hexDigits, AsciiRule rule);

} // namespace CodeValue
