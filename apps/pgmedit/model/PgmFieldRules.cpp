/*
 * Implements the byte-level field rules: lead-byte tests for two-byte code pages, the padding and
 * mask merging that turn an edit box's text into a stored value, checks on typed characters, Cut
 * and Paste inside one field, and the clipboard block with its record text. None of the functions
 * keeps state. A CLeadBytes is passed in wherever a cut could split a two-byte character.
 * StoreText runs its steps in a fixed order: price fill, then the length cut, then MergeMask for
 * hexadecimal types.
 */
#include "PgmFieldRules.h"

#include "CField.h"
#include "JexText.h"

#include <algorithm>
#include <cstring>

bool CLeadBytes::Any() const
{
    return std::find(m_lead.begin(), m_lead.end(), true) != m_lead.end();
}

// A pos equal to text.size() may be asked about, meaning the byte just past the end. Position 0 is
// never a trail byte.
bool CLeadBytes::IsTrail(std::string_view text, std::size_t pos) const
{
    if (pos == 0 || pos > text.size())
        return false;
    // Walk from the start: only a walk tells a lead byte from a trail byte of the same value.
    std::size_t i = 0;
    // A lead byte with a byte after it makes the walk skip two places; if the walk jumps past pos,
    // then pos was a second byte. Example with 0x81 as a lead byte and bytes 81 41 81: for pos 1,
    // i goes 0 → 2 > 1, so it is a trail. For pos 2, i stops at exactly 2, so it is not a trail,
    // although the same byte value could be either.
    while (i < pos)
        i += (IsLead(text[i]) && i + 1 < text.size()) ? 2 : 1;
    return i > pos;
}

namespace PgmRules {

namespace {

// Only a–z change; every other byte, lead bytes included, passes through unchanged.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

// The whole type name is compared without regard to case: "mz3900" gives Mz3900, while "MZ3900A"
// gives Standard.
Padding PaddingFor(std::string_view ecrType)
{
    constexpr std::string_view kMz3900 = "MZ3900";
    if (ecrType.size() != kMz3900.size())
        return Padding::Standard;
    for (std::size_t i = 0; i < kMz3900.size(); ++i)
        if (Upper(ecrType[i]) != kMz3900[i])
            return Padding::Standard;
    return Padding::Mz3900;
}

// A negative JexHexValue result marks a non-digit, and it becomes 0 so that callers can AND and OR
// it without a check.
int HexValue(char c)
{
    const int value = JexHexValue(c);
    return value < 0 ? 0 : value;
}

bool IsHexDigit(char c) { return JexHexValue(c) >= 0; }

bool IsHexType(int type)
{
    return type == FIELD_CLASS_NUMERIC || type == FIELD_CLASS_QTY || type == FIELD_CLASS_BIT ||
           type == FIELD_CLASS_PLUCODE;
}

std::string PadValue(std::string_view value, std::size_t width, int type, Padding padding)
{
    // Standard padding right-aligns every type except character fields; MZ3900 padding
    // right-aligns price fields only. Example: "12" with width 4 gives "0012" when right-aligned
    // and "12  " when left-aligned.
    const bool rightAligned = padding == Padding::Standard ? type != FIELD_CLASS_CHAR : type == FIELD_CLASS_PRICE;
    if (!rightAligned) {
        std::string out(value.substr(0, std::min(width, value.size())));
        out.resize(width, ' ');
        return out;
    }
    std::string digits(value);
    std::replace(digits.begin(), digits.end(), ' ', '0');
    // A right-aligned value longer than the width keeps its first width characters, the same as
    // the left-aligned branch.
    if (digits.size() >= width)
        return digits.substr(0, width);
    return std::string(width - digits.size(), '0') + digits;
}

std::string MergeMask(std::string_view typed, std::string_view stored, std::string_view mask, int type)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(typed);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A missing mask digit counts as F, so the typed digit wins whole; a missing stored digit
        // counts as 0. Example: typed "3a", stored "c5", mask "F0". Place 0 takes 3 from the typed
        // text, and place 1 keeps the stored 5, giving "35".
        const int m = i < mask.size() ? HexValue(mask[i]) : 0xF;
        const int o = i < stored.size() ? HexValue(stored[i]) : 0;
        const int n = HexValue(out[i]);
        out[i] = kDigits[(o & ~m & 0xF) | (n & m)];
    }
    if (type == FIELD_CLASS_PLUCODE)
        std::transform(out.begin(), out.end(), out.begin(), Upper);
    return out;
}

std::string StoreText(std::string text, std::string_view stored, std::size_t width, int type,
                      std::string_view mask, const CLeadBytes& leads)
{
    // Price text is aligned on the right before the general cut. "249" with width 6 becomes
    // "000249", "1234567" loses its leading "1", and an empty price becomes all zeros.
    if (type == FIELD_CLASS_PRICE) {
        if (text.empty())
            text = "0";
        if (text.size() < width)
            text.insert(0, width - text.size(), '0');
        else if (text.size() > width)
            text.erase(0, text.size() - width);
    }
    // At this point only non-price text can still be too long. A lead byte left as the last kept
    // byte would lose its pair, so it becomes a blank. Character fields keep their full length at
    // this step; other types are cut to the width.
    if (text.size() > width) {
        if (width > 0 && leads.IsLead(text[width - 1]) && !leads.IsTrail(text, width - 1))
            text[width - 1] = ' ';
        if (type != FIELD_CLASS_CHAR)
            text.resize(width);
    }
    // The merge runs last, so it sees the already cut text and keeps its length.
    if (IsHexType(type))
        text = MergeMask(text, stored, mask, type);
    return text;
}

std::size_t LeadingZeros(std::string_view value)
{
    std::size_t n = 0;
    while (n < value.size() && value[n] == '0')
        ++n;
    return n;
}

CharVerdict CheckChar(int type, char& c, const CLeadBytes& leads)
{
    const auto byte = static_cast<unsigned char>(c);
    // Bytes below 0x20 and DEL go back to the edit box before any type rule is applied.
    if (byte < 0x20 || byte == 0x7F)
        return CharVerdict::Control;
    if (c == '"')
        return CharVerdict::Refuse;
    if (type == FIELD_CLASS_CHAR)
        return CharVerdict::Accept;
    // PLU upper-casing happens before the hex test and is written back through c, so 'a' is
    // accepted as 'A'. Lead bytes are refused for every type except character fields.
    if (type == FIELD_CLASS_PLUCODE)
        c = Upper(c);
    if (leads.IsLead(c) || !IsHexDigit(c))
        return CharVerdict::Refuse;
    // Price fields take decimal digits only, so 'A' passes the hex test above but is refused here.
    if (type == FIELD_CLASS_PRICE && !(c >= '0' && c <= '9'))
        return CharVerdict::Refuse;
    return CharVerdict::Accept;
}

std::string CutChars(std::string_view value, std::size_t from, std::size_t to, int type)
{
    // from and to are clamped into the value, with to never below from, so an inverted range cuts
    // nothing and an overlong one cuts to the end. Example: "ABCDEF" with [1,3) in a character
    // field gives "ADEF  ".
    from = std::min(from, value.size());
    to = std::clamp(to, from, value.size());
    std::string out(value.substr(0, from));
    out += value.substr(to);
    out.append(to - from, type == FIELD_CLASS_CHAR ? ' ' : '0');
    return out;
}

std::string PasteChars(std::string_view value, std::size_t start, std::string_view text,
                       const CLeadBytes& leads)
{
    std::string out(value);
    // A start at or past the end changes nothing, and count keeps the result at the value's width.
    if (start >= out.size())
        return out;
    const std::size_t count = std::min(text.size(), out.size() - start);
    // A pair whose second byte lay at the start would lose its first byte.
    if (leads.IsTrail(out, start))
        out[start - 1] = ' ';
    // A pair of the old value that the paste ends inside of would lose its first byte.
    const std::size_t end = start + count;
    if (end < out.size() && leads.IsTrail(out, end))
        out[end] = ' ';
    out.replace(start, count, text.substr(0, count));
    // A pair of the text cut off by the field's end.
    if (count > 0 && count < text.size() && leads.IsLead(out[end - 1]) && !leads.IsTrail(out, end - 1))
        out[end - 1] = ' ';
    return out;
}

std::string EncodeClip(const ClipBlock& block)
{
    // The three header integers are copied in the machine's own byte order, four bytes each,
    // followed by the text and one terminating zero byte.
    std::string bytes(12, '\0');
    const std::int32_t header[3] = {block.fieldNo, block.start, block.kind};
    std::memcpy(bytes.data(), header, sizeof header);
    bytes += block.text;
    bytes.push_back('\0');
    return bytes;
}

std::optional<ClipBlock> DecodeClip(std::string_view bytes)
{
    if (bytes.size() < 12)
        return std::nullopt;
    std::int32_t header[3];
    std::memcpy(header, bytes.data(), sizeof header);
    if (header[1] < 0)
        return std::nullopt;
    std::string_view text = bytes.substr(12);
    // find returns npos when there is no zero byte, and min turns that into the whole remaining
    // text.
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    return ClipBlock{header[0], header[1], header[2], std::string(text)};
}

std::string RecordClipText(const std::vector<std::string>& values)
{
    std::string text;
    for (const std::string& value : values)
        text += value + ",";
    return text;
}

std::optional<std::vector<std::string>> SplitRecordText(std::string_view text, std::size_t fieldCount)
{
    // Each value is followed by a comma; the text after the last comma is not a value.
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    // Example: "A,B," gives A and B. "A,B" gives the same two pieces, because text after the last
    // comma is kept as one more piece when it is not empty. "A,,B," gives three pieces, the middle
    // one empty.
    for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', begin)) {
        pieces.emplace_back(text.substr(begin, comma - begin));
        begin = comma + 1;
    }
    if (begin < text.size())
        pieces.emplace_back(text.substr(begin));
    if (pieces.size() != fieldCount)
        return std::nullopt;
    return pieces;
}

std::string HeaderTitle(std::string_view title, std::size_t width, const CLeadBytes& leads)
{
    std::string out(title.substr(0, std::min(width, title.size())));
    // IsTrail is asked on the cut text, so the pair test sees only the kept bytes; the blank
    // padding comes after the split lead byte is blanked.
    if (title.size() > width && width > 0 && leads.IsLead(out[width - 1]) && !leads.IsTrail(out, width - 1))
        out[width - 1] = ' ';
    out.resize(width, ' ');
    return out;
}

}  // namespace PgmRules
