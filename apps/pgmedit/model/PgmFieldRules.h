#pragma once
// What the program editor does with a field's characters, without a window: how a value is
// padded into its field, which typed characters a field accepts, how an edit box's text becomes
// the stored value (price digits, cutting, the field's mask), how Cut and Paste move characters
// inside a field, and the private clipboard block that carries a field or a whole record.
//
// Text is bytes as the file holds them. In a two-byte code page a character may take two bytes;
// CLeadBytes says which byte values open such a pair.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which bytes begin a two-byte character in the code page in use. Empty (no lead bytes) for
// single-byte code pages such as Latin-1.
class CLeadBytes {
public:
    CLeadBytes() { m_lead.fill(false); }
    void SetLead(unsigned char byte, bool lead) { m_lead[byte] = lead; }
    bool IsLead(unsigned char byte) const { return m_lead[byte]; }
    bool IsLead(char byte) const { return m_lead[static_cast<unsigned char>(byte)]; }
    bool Any() const;

    // True when position pos of text is the second byte of a two-byte character.
    bool IsTrail(std::string_view text, std::size_t pos) const;

private:
    std::array<bool, 256> m_lead {};
};

namespace PgmRules {

// How values are padded into their fields: the MZ3900 keeps most fields left-aligned.
enum class Padding { Standard, Mz3900 };
Padding PaddingFor(std::string_view ecrType);

bool IsHexDigit(char c);
// The value of a hexadecimal digit in either case; 0 for any other character.
int HexValue(char c);
bool IsHexType(int type);  // numeric, quantity, bit field and PLU code fields

// The exact width characters that Set field writes for a value: character fields padded on the
// right with blanks (the first width characters of a longer value), other fields right-aligned
// with "0" in front and every blank made "0". With the MZ3900 padding only price fields are
// right-aligned; all others are padded on the right with blanks.
std::string PadValue(std::string_view value, std::size_t width, int type, Padding padding);

// The field's mask laid over a typed value: where the mask digit has a bit clear, the stored
// digit keeps that bit. Every character of the result is a lower-case hexadecimal digit
// (upper case for PLU code fields); characters past the typed text stay as typed.
std::string MergeMask(std::string_view typed, std::string_view stored, std::string_view mask, int type);

// The edit box's text made ready for Set field: price digits filled or cut, a too long text cut
// (a two-byte character cut in half becomes a blank), the mask merged for hexadecimal fields.
std::string StoreText(std::string text, std::string_view stored, std::size_t width, int type,
                      std::string_view mask, const CLeadBytes& leads);

// Price fields are shown in the edit box without their leading zeros; the count removed moves
// the caret.
std::size_t LeadingZeros(std::string_view value);

// What happens to a character typed into the edit box of a field of the given type.
enum class CharVerdict {
    Accept,   // the (possibly changed) character goes in
    Refuse,   // refused with a beep
    Control,  // a control character: the edit box handles it as usual
};
// A lower-case letter typed into a PLU code field is made upper case. A double quote or a line
// end never goes into a field: the file format has no way to hold it.
CharVerdict CheckChar(int type, char& c, const CLeadBytes& leads);

// Cut: the characters [from, to) leave the value; the rest moves left and the freed places at
// the end become blanks (character fields) or "0".
std::string CutChars(std::string_view value, std::size_t from, std::size_t to, int type);

// Paste of a field's text: the text overwrites the value from start on, stopping at the value's
// width or the end of the text; a two-byte character cut at either end becomes a blank.
std::string PasteChars(std::string_view value, std::size_t start, std::string_view text,
                       const CLeadBytes& leads);

// The private clipboard block: three 32-bit integers (field number, start position, kind) then a
// zero-terminated text.
inline constexpr std::int32_t kClipRecord = 1;
inline constexpr std::int32_t kClipField = 0;
struct ClipBlock {
    std::int32_t fieldNo = 0;
    std::int32_t start = 0;
    std::int32_t kind = kClipField;
    std::string text;
    bool IsRecord() const { return kind == kClipRecord; }
    bool operator==(const ClipBlock&) const = default;
};
std::string EncodeClip(const ClipBlock& block);
// Nothing when the block is shorter than its header or the start is negative. The text ends at
// its first zero byte, or at the end of the block when there is none.
std::optional<ClipBlock> DecodeClip(std::string_view bytes);

// A record's values as the clipboard carries them: each followed by a comma.
std::string RecordClipText(const std::vector<std::string>& values);
// The pieces of a record's clipboard text; nothing unless it splits into exactly fieldCount
// pieces (a character value holding a comma therefore cannot be pasted).
std::optional<std::vector<std::string>> SplitRecordText(std::string_view text, std::size_t fieldCount);

// The title of a column header: cut or padded with blanks to the width; a two-byte character
// cut in half becomes a blank.
std::string HeaderTitle(std::string_view title, std::size_t width, const CLeadBytes& leads);

}  // namespace PgmRules
