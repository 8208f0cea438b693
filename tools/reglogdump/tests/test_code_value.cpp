// The ways record characters become values: decimal, hexadecimal little-endian, the ECR's
// error numbers, and the ASCII forms.
#include "CodeValue.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(RegLogDumpCodeValue, DecimalReadsTheNumberAtTheStart)
{
    struct SCase {
        const char* chars;
        std::int32_t value;
    };
    const SCase cases[] = {
        {"0005", 5},      {"02", 2},          {"  12", 12},        {"\t7", 7},
        {"-15x", -15},    {"+8", 8},          {"12AB", 12},        {"", 0},
        {"    ", 0},      {"AB12", 0},        {"-", 0},            {"- 5", 0},
        {"2147483647", INT32_MAX},            {"99999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},           {"-99999999999", INT32_MIN},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CodeValue::Decimal(c.chars), c.value) << '"' << c.chars << '"';
        EXPECT_EQ(CodeValue::DecimalField(c.chars), c.value) << '"' << c.chars << '"';
    }
}

TEST(RegLogDumpCodeValue, HexLittleEndianTakesTheFirstPairAsTheLowByte)
{
    EXPECT_EQ(CodeValue::HexLittleEndian("0A"), 10u);
    EXPECT_EQ(CodeValue::HexLittleEndian("0a"), 10u);
    EXPECT_EQ(CodeValue::HexLittleEndian("1000"), 0x10u);
    EXPECT_EQ(CodeValue::HexLittleEndian("0010"), 0x1000u);
    EXPECT_EQ(CodeValue::HexLittleEndian("F1FFFFFF"), 0xFFFFFFF1u);
    EXPECT_EQ(CodeValue::HexLittleEndian("12345678"), 0x78563412u);
    for (const char* bad : {"0G", "  ", "1", "123", "0x", "123456789A"})
        EXPECT_FALSE(CodeValue::HexLittleEndian(bad).has_value()) << bad;
}

TEST(RegLogDumpCodeValue, ErrorValueFoldsTheEcrsMarkedNegativeNumbers)
{
    struct SCase {
        const char* chars;
        std::int32_t value;
    };
    const SCase cases[] = {
        {"F1FFFFFF", -15},    // bits 28 to 30 set: a plain negative number
        {"01000000", 1},
        {"18000080", 24},     // bit 31 alone marks the error: 0x80000018
        {"2080FFFF", 32},     // a 16-bit negative kept in 32 bits: 0xFFFF8020
        {"20F0FFFF", -4064},  // bits 12 to 14 set: 0xFFFFF020 stays as it is
        {"0500FFFF", -65531}, // bit 15 clear: 0xFFFF0005 stays as it is
        {"00000000", 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CodeValue::ErrorValue(c.chars), c.value) << c.chars;
    EXPECT_FALSE(CodeValue::ErrorValue("F1FFFFF").has_value());
    EXPECT_FALSE(CodeValue::ErrorValue("ZZFFFFFF").has_value());
}

TEST(RegLogDumpCodeValue, AsciiFormsShowUnprintableBytesAsDots)
{
    std::string printable;
    CodeValue::AppendAscii(printable, "41201F7E7F80FF00zz", CodeValue::AsciiRule::Printable);
    EXPECT_EQ(printable, "A .~\x7f...."); // 0x80, 0xFF, 0x00 and the pair "zz"

    std::string lineText;
    CodeValue::AppendAscii(lineText, "41201F7E7F80FF00zz", CodeValue::AsciiRule::LineText);
    EXPECT_EQ(lineText, "A .~\x7f\x80_..");

    std::string odd;
    CodeValue::AppendAscii(odd, "414", CodeValue::AsciiRule::Printable);
    EXPECT_EQ(odd, "A");
}

} // namespace
