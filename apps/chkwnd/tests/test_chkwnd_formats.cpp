// The check window files byte by byte: coordinates, the 62-byte record, the key lists, the
// table file, the image file and the layout file, each against bytes worked out by hand.

#include "CChkObjRecord.h"
#include "ChkImageFile.h"
#include "ChkKeyList.h"
#include "ChkLayoutFile.h"
#include "ChkTableFile.h"
#include "ChkWndGeometry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace ChkWnd;

namespace ChkWnd {
// Lets gtest print a KeyEntry as its three columns when an expectation on key lists fails.
void PrintTo(const KeyEntry& entry, std::ostream* out)
{
    *out << "{" << entry.col1 << "|" << entry.col2 << "|" << entry.col3 << "}";
}
} // namespace ChkWnd

namespace {

std::string Repeat(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// A round table at ECR (40, 60)-(240, 210), table number 1234567, named "TABLE 1".
CChkObjRecord RoundTable()
{
    // Each setter writes its own bytes of the record; SetSecondLine("") still fills the second
    // line with blanks.
    CChkObjRecord record;
    record.SetFunction(kTableFunction);
    record.SetEcrRect({40, 60, 240, 210});
    record.SetShape(kShapeRound);
    record.SetNumber(1234567);
    record.SetDescription("TABLE 1");
    record.SetSecondLine("");
    return record;
}

// Its 62 bytes as hexadecimal, field by field.
const std::string kRoundTableHex =
    std::string("5D00") + "2800" + "3C00" + "F000" + "D200"   // function 93, X1 40, Y1 60, X2 240, Y2 210
    + "02"                                                      // round
    + "000000" + "000000"                                       // a table carries no colours
    + "234567"                                                  // low six digits of 1234567
    + "00" + "5441424C452031" + Repeat("20", 13)                // "TABLE 1" padded to 20
    + "00" + Repeat("20", 20);                                  // empty second line

// Uses upper-case digits, as MakeTableFile does, so its output can be compared with record lines
// directly.
std::string RecordHex(const CChkObjRecord& record)
{
    std::string hex;
    char digits[3];
    for (std::uint8_t byte : record.GetBytes()) {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        hex += digits;
    }
    return hex;
}

// Prints in the file headers as "050101" and "0907", with the year taken modulo 100.
const EcrText::DateTime kWhen{2005, 1, 1, 9, 7};

} // namespace

TEST(ChkWndGeometry, ConversionRoundsHalfUpAndDoesNotAlwaysRoundTrip)
{
    struct Case { int ecr; int design; int back; };
    // Each case converts an ECR value to design units and back again; {2, 2, 3} shows that a round
    // trip can move a coordinate.
    const Case cases[] = {
        {1023, 799, 1023},   // 818400 mod 1024 = 224: down; 818176 mod 800 = 576: up
        {2, 2, 3},           // 1600 mod 1024 = 576: up; 2048 mod 800 = 448: up
        {0, 0, 0},
        {512, 400, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ecr);
        EXPECT_EQ(EcrToDesignX(c.ecr), c.design);
        EXPECT_EQ(DesignToEcrX(c.design), c.back);
    }
    EXPECT_EQ(EcrToDesignY(767), 599);   // 460200 mod 768 = 168: down
    EXPECT_EQ(DesignToEcrY(599), 767);   // 460032 mod 600 = 432: up
    EXPECT_EQ(EcrToDesignY(1), 1);       // 600 mod 768 = 600 >= 384: up
}

TEST(ChkWndGeometry, SettingOneRectangleClampsItAndComputesTheOther)
{
    ObjectRect rect;
    // Every side outside the screen is clamped before conversion: -5 and -1 become 0, 1500 becomes
    // 1023, and 768 becomes 767.
    rect.SetEcr({-5, -1, 1500, 768});
    EXPECT_EQ(rect.Ecr(), (Rect{0, 0, 1023, 767}));
    EXPECT_EQ(rect.Design(), (Rect{0, 0, 799, 599}));

    // 900 and 600 clamp to 799 and 599, which convert back to 1023 and 767; only top 10 is
    // converted from a value that was not clamped.
    rect.SetDesign({-3, 10, 900, 600});
    EXPECT_EQ(rect.Design(), (Rect{0, 10, 799, 599}));
    EXPECT_EQ(rect.Ecr(), (Rect{0, 13, 1023, 767}));   // 7680 / 600 = 12.8: up
}

TEST(ChkObjRecord, BytesOfARoundTable)
{
    const CChkObjRecord record = RoundTable();
    // The number read back is 234567, because only the six digits stored are returned.
    EXPECT_EQ(RecordHex(record), kRoundTableHex);
    EXPECT_EQ(record.GetNumber(), 234567u);
    EXPECT_EQ(record.GetEcrRect(), (Rect{40, 60, 240, 210}));
}

TEST(ChkObjRecord, TextIsPaddedOrCutAtTwenty)
{
    CChkObjRecord record;
    // The description is cut to its first 20 characters, and "x" is padded with 19 blanks. Byte
    // 41, the zero between the two texts, is not overwritten by the 32-character description.
    record.SetDescription("A description longer than twenty");
    record.SetSecondLine("x");
    EXPECT_EQ(record.GetDescription(), "A description longer");
    EXPECT_EQ(record.GetSecondLine(), "x" + std::string(19, ' '));
    EXPECT_EQ(record.GetBytes()[41], 0);
}

TEST(ChkObjRecord, ObjectTypeFollowsFunctionNumberAndShape)
{
    struct Case { int function; std::uint32_t number; std::uint8_t shape; int type; };
    // Function 93 makes a table in either shape, whatever its number. Any other function is a
    // system key when its number is 0 and a free function otherwise, in the shape given.
    const Case cases[] = {
        {93, 5, kShapeRound, kTypeTableRound},
        {93, 0, kShapeRectangle, kTypeTableRect},
        {5, 0, kShapeRectangle, kTypeSystemKeyRect},
        {5, 0, kShapeRound, kTypeSystemKeyRound},
        {5, 12, kShapeRound, kTypeFreeFunctionRound},
        {40, 12, kShapeRectangle, kTypeFreeFunctionRect},
    };
    for (const Case& c : cases) {
        CChkObjRecord record;
        record.SetFunction(static_cast<std::uint16_t>(c.function));
        record.SetNumber(c.number);
        record.SetShape(c.shape);
        EXPECT_EQ(record.GetObjectType(), c.type) << c.function << "/" << c.number;
    }
}

TEST(ChkKeyList, FuncKeyTakesTheFamilysLineOfEachEntryInTurn)
{
    const std::string text =
        "# model entry fc   text\r\n"
        "402  0     040      SUBTOTAL   \r\n"
        "300  1     041      OTHER FAMILY\r\n"
        "402  1     042      CASH\r\n"
        "400  2     043      CHEQUE\t\n"
        "0    3     044      NOT FOR US\r\n"
        "402  4     045      NEVER REACHED\r\n";
    // The list starts with the title row from SystemKeyTitles, which stays first in the expected
    // list.
    KeyList list = SystemKeyTitles();
    // Trailing blanks, a tab and a bare LF are all dropped from the text column; the function code
    // is kept as its three digits.
    ParseFuncKeyText(text, list);
    const KeyList expected = {
        {"", "Character", "FC  "},
        {"", "SUBTOTAL", "040"},
        {"", "CASH", "042"},
        {"", "CHEQUE", "043"},
    };   // entry 3 has only a model-0 line that does not qualify: the list ends there
    EXPECT_EQ(list, expected);
}

TEST(ChkKeyList, FreeFunctionsFromTheirRecordLines)
{
    // The free function file has the usual three header lines, then records whose number becomes
    // col1, whose name becomes col2 and whose code becomes col3.
    const std::string file =
        "\"C\",\"n:P0002:\"\r\n\"h\",\"36\"\r\n\"f\",\"FILE002\"\r\n"
        "000001,\"0040\",\"SUBTOTAL        \",\"00\"\r\n"
        "000012,\"0041\",\"CASH            \",\"04\"\r\n"
        "000013,\"00";   // cut short
    KeyList list = FreeFunctionTitles();
    // The cut-short record still makes an entry, with an empty name and function "000".
    ParseFreeFunctionFile(file, list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1], (KeyEntry{"001", "SUBTOTAL        ", "040"}));
    EXPECT_EQ(list[2], (KeyEntry{"012", "CASH            ", "041"}));
    EXPECT_EQ(list[3], (KeyEntry{"013", "", "000"}));
    // EntryRecord and EntryFunction read the numbers back from col1 and col3: "012" gives 12 and
    // "041" gives 41.
    EXPECT_EQ(EntryRecord(list[2]), 12);
    EXPECT_EQ(EntryFunction(list[2]), 41);
}

TEST(ChkTableFile, NewFileHasTheHeaderAndTwoHundredFortyRecordLines)
{
    ObjectTable table;
    table[0] = RoundTable();                       // first record of "Check Window 21"
    CChkObjRecord unusedButDirty = RoundTable();   // shape 0: written as zeros, whatever it holds
    unusedButDirty.SetShape(kShapeUnused);
    table[1] = unusedButDirty;

    const std::string file = MakeTableFile(NewTableHeader(kWhen), table);
    // 124 zero digits make one unused 62-byte record.
    const std::string zeros(124, '0');
    std::string expected =
        "\"C\",\"n:P0795:\"\r\n"
        "\"h\",\"32\",\"01\",\"0000\",\"050101\",\"0907\",\"0001\",\"00\",\"02\"\r\n"
        "\"f\",\"FILE795\",\"P\",\"P\",\"0001\"\r\n"
        "000001,\"" + kRoundTableHex + "\"\r\n";
    for (int n = 2; n <= 240; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%06d", n);
        expected += std::string(number) + ",\"" + zeros + "\"\r\n";
    }
    EXPECT_EQ(file, expected);
}

TEST(ChkTableFile, ReadsBackWhatItWrites)
{
    ObjectTable table;
    table[80] = RoundTable();
    ObjectTable read;
    // Record 80 is the first of "Check Window 22". The table read back must equal the written one
    // in every record, used or not.
    ASSERT_EQ(ParseTableFile(MakeTableFile(NewTableHeader(kWhen), table), read), TableReadStatus::Ok);
    EXPECT_EQ(read, table);
}

TEST(ChkTableFile, OldHeaderLinesAreKeptWhateverTheyHold)
{
    const std::string fresh = NewTableHeader(kWhen);
    // The old C line and second line are kept as they are, the second gaining CR LF. The old text
    // has only two lines, so the F line comes from the fresh header.
    EXPECT_EQ(KeptHeader("\"C\",\"c:P0795:\"\r\nsomething else\n", fresh),
              "\"C\",\"c:P0795:\"\r\nsomething else\r\n\"f\",\"FILE795\",\"P\",\"P\",\"0001\"\r\n");
    // With no old file, the fresh header is returned unchanged.
    EXPECT_EQ(KeptHeader("", fresh), fresh);
}

TEST(ChkTableFile, RecordCountsAndBrokenLines)
{
    // Upper-case H and F and the c form of the C line are accepted.
    const std::string header = "\"C\",\"c:P0795:\"\r\n\"H\",\"32\"\r\n\"F\",\"FILE795\"\r\n";
    // Builds a table file of count records, the first being the round table and the rest zeros,
    // followed by the text in last.
    const auto withRecords = [&](int count, const std::string& last = {}) {
        std::string file = header;
        for (int n = 1; n <= count; ++n) {
            char number[8];
            std::snprintf(number, sizeof number, "%06d", n);
            file += std::string(number) + ",\"" + (n == 1 ? kRoundTableHex : std::string(124, '0')) + "\"\r\n";
        }
        return file + last;
    };
    struct Case { std::string name; std::string file; TableReadStatus status; };
    // "241 records" fails although every line is valid, because the table has room for only 240.
    // "short line" and "not hex" put a bad 90th line after 89 good ones. "no CR in C line" drops
    // only the CR of the first line.
    const Case cases[] = {
        {"90 records", withRecords(90), TableReadStatus::Ok},
        {"150 records", withRecords(150), TableReadStatus::Ok},
        {"100 records", withRecords(100), TableReadStatus::Wrong},
        {"241 records", withRecords(241), TableReadStatus::Wrong},
        {"short line", withRecords(89, "000090,\"00\"\r\n"), TableReadStatus::Wrong},
        {"not hex", withRecords(89, "000090,\"" + std::string(123, '0') + "G\"\r\n"), TableReadStatus::Wrong},
        {"no CR in C line", "\"C\",\"n:P0795:\"\n" + withRecords(90).substr(header.find('\n') + 1), TableReadStatus::Wrong},
        {"other file", "\"C\",\"n:P0796:\"\r\n" + withRecords(90).substr(header.find('\n') + 1), TableReadStatus::Wrong},
        {"no F line", withRecords(90).replace(header.find("\"F\""), 3, "\"X\""), TableReadStatus::Wrong},
        {"empty", "", TableReadStatus::Wrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectTable table;
        // Marked used before parsing, so every case shows that stale records are cleared, on
        // success as on failure.
        table[5].SetShape(kShapeRectangle);
        EXPECT_EQ(ParseTableFile(c.file, table), c.status);
        if (c.status == TableReadStatus::Ok)
            EXPECT_EQ(table[0], RoundTable());
        else
            EXPECT_EQ(table, ObjectTable{});
        // On success only record 0 is used; on failure no record is.
        for (std::size_t i = 1; i < table.size(); ++i)
            ASSERT_FALSE(table[i].IsUsed()) << i;
    }
}

// The picture is 1024 x 768 pixels of three bytes each, all 0xFF except the pixels set in the
// constructor.
class ChkImageFileTest : public ::testing::Test {
protected:
    // A white picture with a few pixels of known colour.
    ChkImageFileTest() : m_rgb(static_cast<std::size_t>(kEcrWidth) * kEcrHeight * 3, 0xFF)
    {
        SetPixel(0, 255, 0, 0);      // pure red: 0x7C00, low byte first
        SetPixel(1, 0, 0, 255);      // pure blue: 0x001F
        SetPixel(2, 8, 16, 7);       // 1, 2, 0 in five bits: 0x0440
        SetPixel(72, 0, 255, 0);     // first pixel of record 2, pure green: 0x03E0
    }
    void SetPixel(std::size_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        m_rgb[index * 3] = r;
        m_rgb[index * 3 + 1] = g;
        m_rgb[index * 3 + 2] = b;
    }
    std::string Write(const std::string& header)
    {
        // tmpfile gives an anonymous file that is removed on close. After writing, ftell gives its
        // size, and the bytes are read back from the start.
        std::FILE* out = std::tmpfile();
        const PixelView view{m_rgb.data(), kEcrWidth, kEcrHeight, kEcrWidth * 3};
        EXPECT_TRUE(WriteImageFile(out, header, view));
        std::string bytes(static_cast<std::size_t>(std::ftell(out)), '\0');
        std::rewind(out);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), out), bytes.size());
        std::fclose(out);
        return bytes;
    }
    static std::vector<std::string> Lines(const std::string& bytes)
    {
        std::vector<std::string> lines;
        std::size_t at = 0;
        // Splits at each CR LF; the writer ends every line with one, so no text is left after the
        // last split.
        while (at < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", at);
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    std::vector<std::uint8_t> m_rgb;
};

TEST_F(ChkImageFileTest, RecordsHoldTheHeaderThePixelsAndAZeroTail)
{
    const std::string header = ImageFileHeader(797, "", false, kWhen);
    EXPECT_EQ(header,
              "\"C\",\"n:P0797:\"\r\n"
              "\"h\",\"36\",\"01\",\"0000\",\"050101\",\"0907\",\"0001\",\"01\",\"02\",\"9999\"\r\n"
              "\"f\",\"FILE797\",\"P\",\"P\",\"0001\"\r\n");
    const std::string bytes = Write(header);
    const std::vector<std::string> lines = Lines(bytes);
    // Three header lines come first, then 9833 record lines of 80 four-digit units each.
    ASSERT_EQ(lines.size(), 3u + 9833u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    // Record 1 holds 8 units ahead of the pixels, then pixels 0 to 71, so pixel 72 starts record
    // 2; the white pixels print as FF7F.
    EXPECT_EQ(lines[3], "000001,\"00001800100000000000040003000800" + std::string("007C1F004004") +
                            Repeat("FF7F", 69) + "\"");
    EXPECT_EQ(lines[4], "000002,\"E003" + Repeat("FF7F", 79) + "\"");
    // 786440 units: record 9831 holds the last 40 pixels, then zeros to the end of record 9833.
    EXPECT_EQ(lines[3 + 9830], "009831,\"" + Repeat("FF7F", 40) + Repeat("0000", 40) + "\"");
    EXPECT_EQ(lines[3 + 9831], "009832,\"" + Repeat("0000", 80) + "\"");
    EXPECT_EQ(lines[3 + 9832], "009833,\"" + Repeat("0000", 80) + "\"");
}

TEST_F(ChkImageFileTest, OldHeaderLinesAreKeptOnlyWhenTheOldFileBeginsWithThem)
{
    const std::string hf = "\"H\",\"32\",\"old\"\r\n\"F\",\"FILE797\",\"old\"\r\n";
    // When the old file begins with its H and F lines, those lines are kept, and a new C line is
    // put before them.
    EXPECT_EQ(ImageFileHeader(797, hf + "000001,\"\"\r\n", true, kWhen), "\"C\",\"n:P0797:\"\r\n" + hf);
    // the usual order C, H, F gets new H and F lines
    EXPECT_EQ(ImageFileHeader(797, "\"C\",\"x\"\r\n" + hf, true, kWhen), ImageFileHeader(797, "", false, kWhen));
}

TEST_F(ChkImageFileTest, ReadsBackTheTopFiveBitsOfEachColour)
{
    std::vector<std::uint8_t> read;
    // Only the top five bits of each colour are stored, so each value read back is the original
    // with its low three bits cleared.
    ASSERT_EQ(ParseImageFile(Write(ImageFileHeader(796, "", false, kWhen)), read), ImageReadStatus::Ok);
    ASSERT_EQ(read.size(), m_rgb.size());
    for (std::size_t i = 0; i < m_rgb.size(); ++i)
        ASSERT_EQ(read[i], m_rgb[i] & 0xF8) << i;
}

TEST_F(ChkImageFileTest, BrokenFilesFail)
{
    const std::string file = Write(ImageFileHeader(796, "", false, kWhen));
    std::vector<std::uint8_t> read;
    std::string zeroSize = file;
    // The ten digits right after the record number and quote are set to zero, and the reader
    // rejects that header.
    zeroSize.replace(zeroSize.find("000001,\"") + 8, 10, "0000000000");
    EXPECT_EQ(ParseImageFile(zeroSize, read), ImageReadStatus::BrokenHeader);
    // Half a file gives Truncated rather than BrokenHeader, because its header is whole.
    EXPECT_EQ(ParseImageFile(file.substr(0, file.size() / 2), read), ImageReadStatus::Truncated);
    // Three header lines with no record at all fail as BrokenHeader.
    EXPECT_EQ(ParseImageFile("\"C\"\r\n\"h\"\r\n\"f\"\r\n", read), ImageReadStatus::BrokenHeader);
    std::string noRows = file;
    // Four digits, 28 characters into record 1, are set to zero. The file still reads, but the
    // result is all 0xFF, so none of the coloured pixels reaches it.
    noRows.replace(noRows.find("000001,\"") + 8 + 28, 4, "0000");
    EXPECT_EQ(ParseImageFile(noRows, read), ImageReadStatus::Ok);
    EXPECT_EQ(read, std::vector<std::uint8_t>(m_rgb.size(), 0xFF));
}

TEST(ChkLayoutFile, GroupsOfABitmapATableAndAKey)
{
    Layout layout;
    layout.background = 0;
    layout.groups.push_back(BitmapGroup({10, 20, 110, 70}, 0, "/x/ChkIcon/logo.bmp"));
    CChkObjRecord table;
    table.SetFunction(kTableFunction);
    table.SetShape(kShapeRectangle);
    table.SetEcrRect({40, 60, 240, 210});
    table.SetNumber(12);
    table.SetDescription("  TABLE 12");
    layout.groups.push_back(FunctionGroup(table, kTableBackground, kBlack));
    CChkObjRecord key;
    key.SetFunction(5);
    key.SetShape(kShapeRound);
    key.SetEcrRect({300, 500, 400, 560});
    key.SetDescription("CASH");
    layout.groups.push_back(FunctionGroup(key, kWhite, kBlack));

    // Each group is one line of ten four-digit numbers, starting with left, right, top and bottom,
    // then three text lines each ending in a blank; the description loses its leading blanks.
    const std::string text = MakeLayoutFile(layout);
    EXPECT_EQ(text,
              "BG:0\r\n"
              "0010 0110 0020 0070 0000 0001 0000 0000 0000 0000\r\n"
              "/x/ChkIcon/logo.bmp \r\n"
              " \r\n"
              " \r\n"
              "0040 0240 0060 0210 0000 0005 0093 15132390 0000 0012\r\n"
              " \r\n"
              "TABLE 12 \r\n"
              " \r\n"
              "0300 0400 0500 0560 0000 0002 0005 16777215 0000 0000\r\n"
              " \r\n"
              "CASH \r\n"
              " \r\n");
    Layout read;
    ASSERT_TRUE(ParseLayoutFile(text, read));
    // Reading the text back gives an equal Layout, with the same groups and the same background.
    EXPECT_EQ(read, layout);
}

TEST(ChkLayoutFile, BadLayouts)
{
    Layout read;
    EXPECT_FALSE(ParseLayoutFile("", read));
    // The BG tag must be upper case.
    EXPECT_FALSE(ParseLayoutFile("bg:0\r\n", read));
    // A group that is cut short is still read: the missing numbers are 0 and the missing text
    // lines are empty.
    ASSERT_TRUE(ParseLayoutFile("BG:-1\n0010 0200 x\n", read));   // cut short, bare line feeds
    EXPECT_EQ(read.background, -1);
    ASSERT_EQ(read.groups.size(), 1u);
    EXPECT_EQ(read.groups[0].numbers, (std::array<int, 10>{10, 200, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(read.groups[0].line4, "");
    // Only the last path part is kept and its trailing blank is dropped. Beer gets .bmp added,
    // while Wine.BMP keeps its own extension.
    EXPECT_EQ(LayoutBitmapName("C:\\Jex\\ChkIcon\\Beer "), "Beer.bmp");
    EXPECT_EQ(LayoutBitmapName("/a/b/Wine.BMP "), "Wine.BMP");
}
