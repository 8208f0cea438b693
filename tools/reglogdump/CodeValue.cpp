/*
 * Turns record characters into numbers and text. Decimal reads a signed number that stops at the
 * 32-bit limits. The hexadecimal readers share Nibble and HexByte, where -1 marks a digit that is
 * not hexadecimal. Those readers build little-endian values, fold the two negative error forms,
 * and show byte pairs as characters.
 */
#include "CodeValue.h"

#include <limits>

namespace CodeValue {
namespace {

bool IsSpace(char c) noexcept
{
    // Accepts space and the control characters from tab to carriage return (9 to 13), the set
    // isspace takes in the C locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int Nibble(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int HexByte(char high, char low) noexcept
{
    const int h = Nibble(high);
    const int l = Nibble(low);
    return (h < 0 || l < 0) ? -1 : h * 16 + l;
}

} // namespace

std::int32_t Decimal(std::string_view chars) noexcept
{
    std::size_t i = 0;
    while (i < chars.size() && IsSpace(chars[i]))
        ++i;
    bool negative = false;
    if (i < chars.size() && (chars[i] == '+' || chars[i] == '-')) {
        negative = chars[i] == '-';
        ++i;
    }
    // The value is capped at 2^31 so that a minus sign can still reach INT32_MIN: "-99999999999"
    // gives -2147483648, and "99999999999" gives 2147483647.
    constexpr std::int64_t kCap = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t value = 0;
    for (; i < chars.size() && chars[i] >= '0' && chars[i] <= '9'; ++i) {
        value = value * 10 + (chars[i] - '0');
        if (value > kCap)
            value = kCap;
    }
    if (negative)
        return std::int32_t(-value);
    return value >= kCap ? std::numeric_limits<std::int32_t>::max() : std::int32_t(value);
}

std::optional<std::uint32_t> HexLittleEndian(std::string_view chars) noexcept
{
    if (chars.size() % 2 != 0 || chars.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < chars.size(); i += 2) {
        const int byte = HexByte(chars[i], chars[i + 1]);
        if (byte < 0)
            return std::nullopt;
        // Pair number i/2 lands in byte i/2: "0A000000" gives 0x0000000A (10), and "0A01" gives
        // 0x010A.
        value |= std::uint32_t(byte) << (4 * i);
    }
    return value;
}

std::optional<std::int32_t> ErrorValue(std::string_view chars) noexcept
{
    if (chars.size() != 8)
        return std::nullopt;
    const std::optional<std::uint32_t> raw = HexLittleEndian(chars);
    if (!raw)
        return std::nullopt;
    std::uint32_t v = *raw;
    // If bit 31 is set and bits 28 to 30 are clear, bit 31 is dropped: 0x80000005 gives 5. If bits
    // 15 to 31 are all set and bits 12 to 14 are clear, the low 15 bits are kept: 0xFFFF8005 gives
    // 5. At most one fold applies, because the second form has bits 28 to 30 set.
    if ((v & 0x80000000u) != 0 && (v & 0x70000000u) == 0)
        v &= 0x7FFFFFFFu;
    if ((v & 0xFFFF8000u) == 0xFFFF8000u && (v & 0x00007000u) == 0)
        v &= 0x00007FFFu;
    return std::int32_t(v);
}

void AppendAscii(std::string& out, std::string_view hexDigits, AsciiRule rule)
{
    // A trailing odd digit is ignored. A pair that is not hexadecimal gives -1, so it shows as '.'
    // like any byte below 32.
    for (std::size_t i = 0; i + 1 < hexDigits.size(); i += 2) {
        const int byte = HexByte(hexDigits[i], hexDigits[i + 1]);
        char shown = '.';
        if (byte >= 32) {
            if (rule == AsciiRule::Printable)
                shown = byte > 127 ? '.' : char(byte);
            else
                shown = byte == 255 ? '_' : char(byte);
        }
        out.push_back(shown);
    }
}

} // namespace CodeValue
