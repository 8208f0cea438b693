#pragma once
// One touch area of a check window as the ECR reads it from the table file: 62 bytes, numbers
// little-endian, colours as three bytes, the number in six BCD digits and two text lines of 20
// characters. The bytes are kept as they are, so that a record read from a file and written back
// unchanged keeps every byte, also those the designer never sets.

#include "ChkWndGeometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ChkWnd {

inline constexpr std::uint16_t kTableFunction = 93;
inline constexpr std::size_t kTextLength = 20;
inline constexpr std::uint32_t kMaxTableNumber = 999999;

enum Shape : std::uint8_t { kShapeUnused = 0, kShapeRectangle = 1, kShapeRound = 2 };

// Object types in the order of the designer's type list.
enum ObjectType : int {
    kTypeBackground = 0,
    kTypePlaceBitmap = 1,
    kTypeTableRect = 2,
    kTypeTableRound = 3,
    kTypeSystemKeyRect = 4,
    kTypeSystemKeyRound = 5,
    kTypeFreeFunctionRect = 6,
    kTypeFreeFunctionRound = 7,
};
inline constexpr int kObjectTypeCount = 8;
const char* ObjectTypeName(int type);
constexpr bool IsFunctionType(int type) { return type >= kTypeTableRect && type <= kTypeFreeFunctionRound; }
constexpr bool IsTableType(int type) { return type == kTypeTableRect || type == kTypeTableRound; }

// 24-bit colour with red in the low byte, as the layout file writes it.
using Rgb = std::uint32_t;
constexpr Rgb MakeRgb(int r, int g, int b) { return Rgb(r & 0xFF) | Rgb(g & 0xFF) << 8 | Rgb(b & 0xFF) << 16; }
constexpr int RedOf(Rgb c) { return c & 0xFF; }
constexpr int GreenOf(Rgb c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(Rgb c) { return (c >> 16) & 0xFF; }
inline constexpr Rgb kWhite = MakeRgb(255, 255, 255);
inline constexpr Rgb kBlack = 0;
inline constexpr Rgb kTableBackground = MakeRgb(230, 230, 230);

class CChkObjRecord {
public:
    using Bytes = std::array<std::uint8_t, kRecordSize>;

    CChkObjRecord() { m_bytes.fill(0); }
    explicit CChkObjRecord(const Bytes& bytes) : m_bytes(bytes) {}

    const Bytes& GetBytes() const { return m_bytes; }
    bool IsUsed() const { return m_bytes[10] != kShapeUnused; }

    std::uint16_t GetFunction() const { return Word(0); }
    void SetFunction(std::uint16_t code) { SetWord(0, code); }
    Rect GetEcrRect() const { return {Word(2), Word(4), Word(6), Word(8)}; }
    void SetEcrRect(const Rect& rect);
    std::uint8_t GetShape() const { return m_bytes[10]; }
    void SetShape(std::uint8_t shape) { m_bytes[10] = shape; }
    Rgb GetBackColour() const { return ColourAt(11); }
    Rgb GetTextColour() const { return ColourAt(14); }
    void SetColours(Rgb back, Rgb text);
    // The six BCD digits as a number; a nibble above 9 counts with its value.
    std::uint32_t GetNumber() const;
    // Keeps the low six decimal digits.
    void SetNumber(std::uint32_t number);
    // Both lines as stored, 20 characters each.
    std::string GetDescription() const { return Text(21); }
    std::string GetSecondLine() const { return Text(42); }
    // Shorter text is padded with blanks, longer text cut at 20 characters.
    void SetDescription(std::string_view text) { SetText(21, text); }
    void SetSecondLine(std::string_view text) { SetText(42, text); }

    // The object type this record stands for (2 to 7): the table pair for function 93, the
    // system key pair for number 0, the free function pair otherwise; round shapes are odd.
    int GetObjectType() const;

    bool operator==(const CChkObjRecord&) const = default;

private:
    int Word(std::size_t at) const { return m_bytes[at] | m_bytes[at + 1] << 8; }
    void SetWord(std::size_t at, unsigned value);
    Rgb ColourAt(std::size_t at) const { return MakeRgb(m_bytes[at], m_bytes[at + 1], m_bytes[at + 2]); }
    std::string Text(std::size_t at) const;
    void SetText(std::size_t at, std::string_view text);

    Bytes m_bytes;
};

// Text of up to 20 characters, padded with blanks or cut.
std::string PadText(std::string_view text);
// Text without blanks at either end.
std::string TrimText(std::string_view text);

} // namespace ChkWnd
