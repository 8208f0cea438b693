/*
 * Reads and writes the fields of an object record in place: words low byte first, colours as three
 * bytes with red first, the number as three packed BCD bytes, and texts as fixed 20-byte fields.
 * Each setter writes only its own bytes, so any byte that no setter covers keeps the value it was
 * read with. The free helpers name the object types and pad or trim the texts that go into and
 * come out of the fixed fields.
 */
#include "CChkObjRecord.h"

namespace ChkWnd {

const char* ObjectTypeName(int type)
{
    static const char* const kNames[kObjectTypeCount] = {
        "Background", "Place Bitmap", "Table(Rectangle)", "Table(Round)",
        "System Key(Rectangle)", "System Key(Round)", "Free Function(Rectangle)", "Free Function(Round)",
    };
    // A type outside 0 to 7 gets an empty name rather than an out-of-range read.
    return type >= 0 && type < kObjectTypeCount ? kNames[type] : "";
}

void CChkObjRecord::SetWord(std::size_t at, unsigned value)
{
    m_bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    m_bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void CChkObjRecord::SetEcrRect(const Rect& rect)
{
    SetWord(2, static_cast<unsigned>(rect.left));
    SetWord(4, static_cast<unsigned>(rect.top));
    SetWord(6, static_cast<unsigned>(rect.right));
    SetWord(8, static_cast<unsigned>(rect.bottom));
}

void CChkObjRecord::SetColours(Rgb back, Rgb text)
{
    m_bytes[11] = static_cast<std::uint8_t>(RedOf(back));
    m_bytes[12] = static_cast<std::uint8_t>(GreenOf(back));
    m_bytes[13] = static_cast<std::uint8_t>(BlueOf(back));
    m_bytes[14] = static_cast<std::uint8_t>(RedOf(text));
    m_bytes[15] = static_cast<std::uint8_t>(GreenOf(text));
    m_bytes[16] = static_cast<std::uint8_t>(BlueOf(text));
}

std::uint32_t CChkObjRecord::GetNumber() const
{
    std::uint32_t number = 0;
    // Each byte gives two decimal digits, high nibble first: bytes 0x12, 0x34, 0x56 give 12, then
    // 1234, then 123456.
    for (std::size_t i = 17; i < 20; ++i)
        number = number * 100 + (m_bytes[i] >> 4) * 10 + (m_bytes[i] & 0x0F);
    return number;
}

void CChkObjRecord::SetNumber(std::uint32_t number)
{
    // Fills the bytes from 19 down to 17, two digits each. For example, 123456 gives 0x56 at 19,
    // 0x34 at 18 and 0x12 at 17, and any digits above six are dropped.
    for (std::size_t i = 20; i-- > 17;) {
        const unsigned low = number % 10;
        number /= 10;
        const unsigned high = number % 10;
        number /= 10;
        m_bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
}

std::string CChkObjRecord::Text(std::size_t at) const
{
    // Returns all 20 stored bytes unchanged, including padding blanks and any NUL bytes, so
    // callers trim with TrimText.
    return std::string(reinterpret_cast<const char*>(m_bytes.data() + at), kTextLength);
}

void CChkObjRecord::SetText(std::size_t at, std::string_view text)
{
    const std::string padded = PadText(text);
    for (std::size_t i = 0; i < kTextLength; ++i)
        m_bytes[at + i] = static_cast<std::uint8_t>(padded[i]);
}

int CChkObjRecord::GetObjectType() const
{
    const int round = GetShape() == kShapeRound ? 1 : 0;
    if (GetFunction() == kTableFunction)
        return kTypeTableRect + round;
    if (GetNumber() == 0)
        return kTypeSystemKeyRect + round;
    return kTypeFreeFunctionRect + round;
}

std::string PadText(std::string_view text)
{
    std::string padded(text.substr(0, kTextLength));
    padded.resize(kTextLength, ' ');
    return padded;
}

std::string TrimText(std::string_view text)
{
    // NUL counts as a blank, so a zero-filled text field trims to an empty string, just as an
    // all-blank one does.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

} // namespace ChkWnd
