// The journal data file: machine number and date of both forms, the calendar check, the text
// journal's companion block, and the records of a binary journal read whole or not at all.

#include "JournalData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a binary file: 130 zero bytes whose first 8 are replaced by kJrnFileId, followed by the
// machine byte and then the given date bytes.
std::string Binary(std::string_view dateBytes, std::uint8_t machine = 0x12)
{
    std::string bytes(130, '\0');
    bytes.replace(0, 8, kJrnFileId);
    bytes += char(machine);
    bytes += dateBytes;
    return bytes;
}

TEST(JournalStamp, BinaryMachineAndDate)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<JrnStamp> stamp;
        JrnReadError error;
    };
    // A read that succeeds has error None, and one that fails has no stamp. Reading does not check
    // the calendar: month 13 comes back as read, and the cut run yields month and day 0, which
    // CalendarDates shows IsCalendarDate refuses.
    const Case cases[] = {
        {"zero run of two", Binary(std::string("\xFE\x02\x08\x03\x15\x00\x00", 7)), JrnStamp{12, 2008, 3, 15}, JrnReadError::None},
        {"empty run, then zeros", Binary(std::string("\xFE\x00\x00\x00\x08\x03\x15\x01\x02", 9)),
         JrnStamp{12, 2008, 3, 15}, JrnReadError::None},
        {"run cut at the seventh byte", Binary("\xFE\x09"), JrnStamp{12, 2000, 0, 0}, JrnReadError::None},
        {"month 13 is still read", Binary(std::string("\x00\x00\x08\x13\x01\x00\x00", 7), 0x05),
         JrnStamp{5, 2008, 13, 1}, JrnReadError::None},
        {"ends inside the date", Binary("\xFE\x02\x08"), std::nullopt, JrnReadError::TooShort},
        {"ends inside a run", Binary("\xFE"), std::nullopt, JrnReadError::TooShort},
        {"ends before the machine", std::string(100, 'x'), std::nullopt, JrnReadError::TooShort},
        {"month not in digits", Binary(std::string("\xFE\x02\x08\x1A\x15\x00\x00", 7)), std::nullopt, JrnReadError::NotBcd},
        {"machine not in digits", Binary(std::string("\xFE\x02\x08\x03\x15\x00\x00", 7), 0xA1), std::nullopt, JrnReadError::NotBcd},
    };
    for (const Case& c : cases) {
        // Stamp and error are compared separately, so a case fails when either one differs.
        const JrnStampRead read = JrnReadBinaryStamp(c.bytes);
        EXPECT_EQ(read.stamp, c.stamp) << c.what;
        EXPECT_EQ(read.error, c.error) << c.what;
    }
}

TEST(JournalStamp, TextMachineAndDate)
{
    // The H line's fields are quoted and comma-separated; by the expectations, the third field
    // gives machine 5 and the fifth gives the date 2008-03-15.
    const std::string c = "\"C\",\"n:Z0058:\"\r\n";
    const std::string h = "\"H\",\"32\",\"05\",\"0000\",\"080315\",\"1405\",\"0001\",\"00\",\"02\"\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<JrnStamp> stamp;
    };
    // The first 30 characters of h end just after the comma behind the date field, so the H line
    // without its end still yields the stamp. The short H line stops after the machine field and
    // does not. The C line must be exactly the one comment expected; another letter or an extra
    // field rejects the file.
    const Case cases[] = {
        {"journal", c + h + "\"F\",\"0001\"\r\n", JrnStamp{5, 2008, 3, 15}},
        {"line feeds only", "\"C\",\"n:Z0058:\"\n" + h.substr(0, h.size() - 2) + "\n", JrnStamp{5, 2008, 3, 15}},
        {"H line without its end", c + h.substr(0, 30), JrnStamp{5, 2008, 3, 15}},
        {"other comment", "\"C\",\"n:P0058:\"\r\n" + h, std::nullopt},
        {"comment and more", "\"C\",\"n:Z0058:\",\"x\"\r\n" + h, std::nullopt},
        {"no H line", c + "\"F\",\"0001\"\r\n", std::nullopt},
        {"short H line", c + "\"H\",\"32\",\"05\"\r\n", std::nullopt},
        {"date not in digits", c + "\"H\",\"32\",\"05\",\"0000\",\"08O315\",\"1405\"\r\n", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& k : cases)
        EXPECT_EQ(JrnReadTextStamp(k.bytes).stamp, k.stamp) << k.what;
}

TEST(JournalStamp, CalendarDates)
{
    struct Case {
        JrnStamp stamp;
        bool valid;
    };
    // 2008 and 2000 have 29 February and 2007 does not. Month 13, 31 April and a zero month and
    // day are all refused.
    const Case cases[] = {
        {{1, 2008, 3, 15}, true},  {{1, 2008, 2, 29}, true},  {{1, 2007, 2, 29}, false}, {{1, 2000, 2, 29}, true},
        {{1, 2008, 13, 1}, false}, {{1, 2008, 4, 31}, false}, {{1, 2000, 0, 0}, false},  {{1, 2099, 12, 31}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.stamp.IsCalendarDate(), c.valid) << c.stamp.year << "-" << c.stamp.month << "-" << c.stamp.day;
}

TEST(JournalData, CompanionBlockOfATextJournal)
{
    // The block is 260 bytes: it starts with the same comment text the text journal's C line
    // carries, then zeros except at the listed offsets. The machine number passed in, 5, is the
    // byte at 130.
    const std::string block = JrnHeaderBlock(5);
    ASSERT_EQ(block.size(), 260u);
    EXPECT_EQ(block.substr(0, 8), "n:Z0058:");
    const std::pair<std::size_t, unsigned char> set[] = {{128, 0x68}, {129, 0x24}, {130, 5},   {160, 0x49},
                                                         {162, 0x0A}, {173, 0x66}, {182, 0x29}};
    std::string expected(260, '\0');
    expected.replace(0, 8, "n:Z0058:");
    for (const auto& [offset, value] : set)
        expected[offset] = char(value);
    EXPECT_EQ(block, expected);
}

TEST(JournalData, BinaryJournalBecomesItsTextWhole)
{
    // Records are lists of lines, and the first record number is 41; the expected text shows the
    // next record numbered 42. Reading the stamp back checks the header that JrnMakeBinary wrote.
    const std::string data = JrnMakeBinary(1, 2026, 3, 14, 9, 5, {{"COFFEE            2.50", "\x03TOTAL"}, {"TEA  1.80"}}, 41);
    const auto stamp = JrnReadBinaryStamp(data).stamp;
    EXPECT_EQ(stamp, (JrnStamp{1, 2026, 3, 14}));
    const auto text = JrnToText(data, "MZ4150");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "ELECTRONIC JOURNAL  MZ4150  MACHINE 01  2026-03-14\r\n" + std::string(40, '=') +
                         "\r\n---- #000041  09:05 ---------------------\r\nCOFFEE            2.50\r\nT O T A L\r\n"
                         "---- #000042  09:12 ---------------------\r\nTEA  1.80\r\n");
}

TEST(JournalData, DamagedBinaryJournalsAreRefusedWithAReason)
{
    // Built without the record-number argument, so its default applies.
    const std::string data = JrnMakeBinary(3, 2026, 3, 14, 9, 5, {{"COFFEE 2.50", "TEA 1.80"}});
    // Every cut of the file, and every single changed byte after the date, is found.
    for (std::size_t size = 0; size < data.size(); ++size)
        EXPECT_FALSE(JrnToText(data.substr(0, size), "MZ4150")) << "cut at " << size;
    for (std::size_t at = 140; at < data.size(); ++at) {
        std::string damaged = data;
        // XOR with 0x20 always changes that one byte to a different value. Each such change must
        // be refused, and each refusal must also fill in a reason.
        damaged[at] = char(damaged[at] ^ 0x20);
        std::string why;
        EXPECT_FALSE(JrnToText(damaged, "MZ4150", &why)) << "byte " << at;
        EXPECT_FALSE(why.empty());
    }
    std::string why;
    // A single byte past the end is enough to refuse the whole file.
    EXPECT_FALSE(JrnToText(data + "x", "MZ4150", &why));
    EXPECT_EQ(why, "bytes follow the end of the journal");
    std::string other = data;
    // Changing byte 3 at the start of the file makes JrnReadRecords refuse it; why is reused and
    // overwritten.
    other[3] = 'P';
    EXPECT_FALSE(JrnReadRecords(other, &why));
    EXPECT_EQ(why, "the file does not begin as a journal");
}

} // namespace
