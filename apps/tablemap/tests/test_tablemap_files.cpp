// The classic editor's files worked out by hand: the record of a key and of a table, the table
// file with the other windows' lines kept as they stand, a new table file, the layout file, the
// message table, the side lists' key files and the canvas size of the screen entry.

#include "ChkTableFile.h"
#include "TablemapFiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tablemap;

namespace {

const EcrText::DateTime kWhen{2026, 3, 14, 9, 30};

std::string Hex(const ChkWnd::CChkObjRecord& record)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t byte : record.GetBytes()) {
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
    }
    return text;
}

std::string TextHex(const std::string& text)
{
    std::string padded = ChkWnd::PadText(text);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : padded) {
        hex += kHex[c >> 4];
        hex += kHex[c & 0xF];
    }
    return hex;
}

// A key drawn from (100, 100) to (110, 105): made 30 x 30.
TmObject SmallKey()
{
    return NewFunctionObject(kKindKeyRect, {100, 100, 130, 130});
}

// A round table drawn from right to left, number 123.
TmObject PatioTable()
{
    TmObject table = NewFunctionObject(kKindTableRound, {300, 200, 200, 100});
    table.number = 123;
    table.description = "PATIO";
    return table;
}

std::string OldLine(int number)
{
    // Lower-case digits and a trailing comment: kept as they stand, never rewritten.
    char line[64];
    std::snprintf(line, sizeof line, "%06d,\"%s\" ; old %d", number, "ab", number);
    return line;
}

std::string OldFile(int records)
{
    std::string file = "\"C\",\"n:P0795:\"\r\n\"H\",\"32\",\"01\",\"0000\",\"260101\",\"1200\",\"0001\",\"00\",\"02\"\r\n"
                       "\"F\",\"FILE795\",\"P\",\"P\",\"0001\"\r\n";
    for (int i = 1; i <= records; ++i)
        file += OldLine(i) + "\r\n";
    return file;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

} // namespace

TEST(TablemapRecord, KeyAndTableByHand)
{
    // ECR coordinates are the client ones less (5, 26): (95, 74)-(125, 104).
    EXPECT_EQ(Hex(MakeRecord(SmallKey())),
              "0000" "5F00" "4A00" "7D00" "6800" "01" "FFFFFF" "000000" "000000" "00" + TextHex("") + "00" + TextHex(""));
    // Drawn from right to left and bottom to top: written in order; number 123 as BCD 00 01 23;
    // a table carries its grey in the record.
    EXPECT_EQ(Hex(MakeRecord(PatioTable())),
              "5D00" "C300" "4A00" "2701" "AE00" "02" "E6E6E6" "000000" "000123" "00" + TextHex("PATIO") + "00" + TextHex(""));
}

TEST(TablemapTableFile, CheckWindowOfANinetyRecordFileKeepsTheOtherLines)
{
    const std::string old = OldFile(90);
    const std::string written = MakeTableFile(797, 90, true, old, {MakeRecord(SmallKey()), MakeRecord(PatioTable())}, 240, kWhen);
    const std::vector<std::string> lines = Lines(written);
    ASSERT_EQ(lines.size(), 93u);
    // The header as it stood, records 1 to 30 and 61 to 90 copied, 31 to 60 from the canvas.
    EXPECT_EQ(lines[1], "\"H\",\"32\",\"01\",\"0000\",\"260101\",\"1200\",\"0001\",\"00\",\"02\"");
    EXPECT_EQ(lines[3], OldLine(1));
    EXPECT_EQ(lines[32], OldLine(30));
    EXPECT_EQ(lines[33], "000031,\"" + Hex(MakeRecord(SmallKey())) + "\"");
    EXPECT_EQ(lines[34], "000032,\"" + Hex(MakeRecord(PatioTable())) + "\"");
    EXPECT_EQ(lines[35], "000033,\"" + std::string(124, '0') + "\"");
    EXPECT_EQ(lines[62], "000060,\"" + std::string(124, '0') + "\"");
    EXPECT_EQ(lines[63], OldLine(61));
    EXPECT_EQ(lines[92], OldLine(90));

    // Lines after the records stay after them, so that the file still reads.
    const std::string tail = MakeTableFile(798, 90, true, old + "end of file\r\n", {}, 240, kWhen);
    EXPECT_EQ(Lines(tail).back(), "end of file");
    EXPECT_EQ(ParseTableFile(tail).count, 90);
}

TEST(TablemapTableFile, NewFileWhenTheCountWasWrongOrTheFileIsGone)
{
    const std::string key = "000161,\"" + Hex(MakeRecord(SmallKey())) + "\"";
    for (bool haveOld : {false, true}) {
        // A count read at start other than 90, 150 or 240 builds 240 records, whatever is on disk.
        const std::string written = MakeTableFile(799, haveOld ? 17 : 240, haveOld, OldFile(17), {MakeRecord(SmallKey())}, 240, kWhen);
        const std::vector<std::string> lines = Lines(written);
        ASSERT_EQ(lines.size(), 243u);
        EXPECT_EQ(lines[0], "\"C\",\"n:P0795:\"");
        EXPECT_EQ(lines[1], "\"h\",\"36\",\"01\",\"0000\",\"260314\",\"0930\",\"0001\",\"01\",\"02\",\"9999\"");
        EXPECT_EQ(lines[2], "\"f\",\"FILE795\",\"P\",\"P\",\"0001\"");
        EXPECT_EQ(lines[3], "000001,\"" + std::string(124, '0') + "\"");
        EXPECT_EQ(lines[163], key);
        EXPECT_EQ(lines[242], "000240,\"" + std::string(124, '0') + "\"");
    }
    // An old file that no longer holds a count of its own is not split into wrong thirds.
    EXPECT_EQ(Lines(MakeTableFile(798, 90, true, OldFile(91), {}, 150, kWhen)).size(), 153u);
}

TEST(TablemapTableFile, OnlyAThirdOfObjectsFits)
{
    std::vector<ChkWnd::CChkObjRecord> records(40, MakeRecord(SmallKey()));
    const std::vector<std::string> lines = Lines(MakeTableFile(798, 90, true, OldFile(90), records, 240, kWhen));
    ASSERT_EQ(lines.size(), 93u);
    EXPECT_EQ(lines[32], "000030,\"" + Hex(records[0]) + "\"");
    EXPECT_EQ(lines[33], OldLine(31));
}

TEST(TablemapTableFile, ReadsWhatItWritesAndWhatTheDesignerWrites)
{
    // Ours: the records of the window's third come back.
    const std::string ours = MakeTableFile(797, 0, false, {}, {MakeRecord(SmallKey()), MakeRecord(PatioTable())}, 240, kWhen);
    TableRead read = ParseTableFile(ours);
    EXPECT_TRUE(read.message.empty());
    ASSERT_EQ(read.count, 240);
    EXPECT_EQ(read.records[80], MakeRecord(SmallKey()));
    EXPECT_EQ(read.records[81], MakeRecord(PatioTable()));
    // The designer reads the same file into the same places.
    ChkWnd::ObjectTable designer;
    ASSERT_EQ(ChkWnd::ParseTableFile(ours, designer), ChkWnd::TableReadStatus::Ok);
    EXPECT_EQ(designer[80], MakeRecord(SmallKey()));
    EXPECT_FALSE(designer[82].IsUsed());

    // The designer's file: every record as it wrote it.
    designer[5] = MakeRecord(PatioTable());
    const std::string theirs = ChkWnd::MakeTableFile(ChkWnd::NewTableHeader(kWhen), designer);
    read = ParseTableFile(theirs);
    ASSERT_EQ(read.count, 240);
    for (std::size_t i = 0; i < ChkWnd::kTableRecords; ++i)
        EXPECT_EQ(read.records[i], designer[i]) << i;
}

TEST(TablemapTableFile, BadFilesGiveTheirMessage)
{
    const std::string header = "\"C\",\"n:P0795:\"\r\n\"h\",\"36\"\r\n\"f\",\"FILE795\"\r\n";
    std::string records;
    for (int i = 1; i <= 90; ++i)
        records += OldLine(i) + "\r\n";
    const struct {
        const char* name;
        std::string bytes;
        int count;
        const char* message;
    } cases[] = {
        {"empty", "", 0, "Wrong FILE795P.TXT file. (C header)"},
        {"C line without CR", "\"C\",\"n:P0795:\"\n\"h\"\n\"f\"\n", 0, "Wrong FILE795P.TXT file. (C header)"},
        {"other file", "\"C\",\"n:P0796:\"\r\n\"h\"\r\n\"f\"\r\n", 0, "Wrong FILE795P.TXT file. (C header)"},
        {"no H line", "\"C\",\"c:P0795:\"\r\n\"f\"\r\n\"f\"\r\n", 0, "Wrong FILE795P.TXT file. (H header)"},
        {"cut after H", "\"C\",\"n:P0795:\"\r\n\"H\"", 0, "Wrong FILE795P.TXT file. (F header)"},
        {"ninety", header + records, 90, ""},
        {"ninety, then text", header + records + "end\r\n" + OldLine(91) + "\r\n", 90, ""},
        {"eighty-nine", header + records.substr(0, records.rfind("000090")), 89, kWrongRecordCount},
        {"binary junk", header + std::string("9\0\xff\x01zz", 6) + "\r\n", 1, kWrongRecordCount},
    };
    for (const auto& c : cases) {
        const TableRead read = ParseTableFile(c.bytes);
        EXPECT_EQ(read.count, c.count) << c.name;
        EXPECT_EQ(read.message, c.message) << c.name;
        EXPECT_EQ(read.wrong, std::string(c.message) != "") << c.name;
    }
    // More than 240 record lines: reading stops at 240 and the count is wrong.
    std::string many = header;
    for (int i = 1; i <= 300; ++i)
        many += OldLine(i) + "\n";
    const TableRead read = ParseTableFile(many);
    EXPECT_EQ(read.count, 240);
    EXPECT_TRUE(read.wrong);
    EXPECT_EQ(read.message, kWrongRecordCount);
}

TEST(TablemapTableFile, RecordFromTheLastDigitsOfTheLine)
{
    const std::string hex = Hex(MakeRecord(PatioTable()));
    // Lower-case digits, blanks between them and anything before them are read the same.
    std::string loose = "000001,\"xx";
    for (std::size_t i = 0; i < hex.size(); i += 2)
        loose += " " + hex.substr(i, 2);
    for (char& c : loose)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string file = "\"C\",\"n:P0795:\"\r\n\"H\"\r\n\"F\"\r\n" + loose + "\"\r\n";
    const TableRead read = ParseTableFile(file);
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0], MakeRecord(PatioTable()));
}

TEST(TablemapLayout, WrittenAndReadByHand)
{
    TmObject bitmap;
    bitmap.x1 = 20;
    bitmap.x2 = 84;
    bitmap.y1 = 40;
    bitmap.y2 = 104;
    bitmap.type = kKindBitmap;
    bitmap.image = 3;
    bitmap.path = "/b/ChkIcon/cup.bmp";
    TmObject key = SmallKey();
    key.function = 5;
    key.description = "NEW CHECK";
    key.path = "NEW CHECK";
    const std::string text = MakeLayout(2, {bitmap, key, PatioTable()});
    EXPECT_EQ(text,
              "BG:2\r\n"
              "0020 0084 0040 0104 0003 0001 0000 16777215 0000 0000\r\n/b/ChkIcon/cup.bmp \r\n \r\n \r\n"
              "0100 0130 0100 0130 0000 0003 0005 16777215 0000 0000\r\nNEW CHECK \r\nNEW CHECK \r\n \r\n"
              "0300 0200 0200 0100 0000 0004 0093 15132390 0000 0123\r\n \r\nPATIO \r\n \r\n");

    const LayoutRead read = ParseLayout(text);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.background, 2);
    ASSERT_EQ(read.objects.size(), 3u);
    EXPECT_EQ(read.objects[0].path, "/b/ChkIcon/cup.bmp");
    EXPECT_EQ(read.objects[1].description, ChkWnd::PadText("NEW CHECK"));
    // Kept as drawn, from right to left.
    EXPECT_EQ(read.objects[2].x1, 300);
    EXPECT_EQ(read.objects[2].x2, 200);
    EXPECT_EQ(MakeRecord(read.objects[2]), MakeRecord(PatioTable()));
}

TEST(TablemapLayout, SmallGroupsAndBadFiles)
{
    EXPECT_FALSE(ParseLayout("").ok);
    EXPECT_FALSE(ParseLayout("0100 0200\r\n").ok);
    const LayoutRead read = ParseLayout("BG:x\r\n"
                                        "0100 0129 0100 0200 0 3 0 0 0 0\r\n \r\nTOO NARROW \r\n \r\n"
                                        "0100 0200 0100 0200 0 9 0 0 0 0\r\n \r\nNO KIND \r\n \r\n"
                                        "0200 0100 0200 0100 0 3 5 -1 0 -7\r\n \r\nOK");   // cut short
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.background, 0);
    ASSERT_EQ(read.objects.size(), 1u);
    EXPECT_EQ(read.objects[0].description, ChkWnd::PadText("OK"));
    EXPECT_EQ(read.objects[0].number, 0u);
    EXPECT_EQ(read.objects[0].back, 0xFFFFFFu);
}

TEST(TablemapMessages, BuiltInFileAndShortFile)
{
    CTablemapMessages messages;
    EXPECT_EQ(messages.Text(0), "Index 0 not used");
    EXPECT_EQ(messages.Text(12), "You have too many keys/tables");
    EXPECT_EQ(messages.Text(13), "");
    EXPECT_EQ(messages.Text(-1), "");
    messages.Parse("# comment\r\nMSG0001    Tischplan\r\nshort\nMSG0003    Bild öffnen");
    EXPECT_EQ(messages.Text(1), "Tischplan");
    EXPECT_EQ(messages.Text(2), "");
    EXPECT_EQ(messages.Text(3), "Bild öffnen");
    EXPECT_EQ(messages.Text(4), "Check ini file - length of buffer not found");   // not reached: built in
}

TEST(TablemapSideLists, SystemKeysAndExistingFunctions)
{
    const std::vector<KeyRow> keys = ParseSystemKeys("# comment 402  0     005      X\n"
                                                     "402  0     005      NEW CHECK   \r\n"
                                                     "400  1     006      OLD CHECK\n"
                                                     "0000 2     007      SERVICE\n"
                                                     "402  3     008\n");
    // Model 402, or a number 0 from the third character on ("400" and "0000" alike).
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0], (KeyRow{"NEW CHECK", 5, 0}));
    EXPECT_EQ(keys[1], (KeyRow{"OLD CHECK", 6, 0}));
    EXPECT_EQ(keys[2], (KeyRow{"SERVICE", 7, 0}));
    EXPECT_EQ(keys[3], (KeyRow{"", 8, 0}));
    EXPECT_TRUE(ParseSystemKeys("401  0     005      X\n12\n").empty());
    const std::vector<KeyRow> functions = ParseExistingFunctions("\"C\",\"n:P0002:\"\r\n\"h\"\r\n\"f\"\r\n"
                                                                 "000001,\"0040\",\"SUBTOTAL        \",\"00\"\r\n"
                                                                 "000012,\"0041\",\"CASH            \",\"04\"\r\n");
    ASSERT_EQ(functions.size(), 2u);
    EXPECT_EQ(functions[1], (KeyRow{"CASH            ", 41, 12}));
}

TEST(TablemapSettings, CanvasSizeFromTheSelection)
{
    const struct {
        const char* select;
        int width;
        int height;
    } cases[] = {
        {"800:600:", 800, 600}, {"1024:768", 1024, 900}, {"640:480:", 1100, 900},
        {"1280", 1100, 900},    {"1280:599:", 1280, 900}, {":700:", 1100, 700},
    };
    for (const auto& c : cases) {
        int width = 1100;
        int height = 900;
        CanvasSizeFrom(c.select, width, height);
        EXPECT_EQ(width, c.width) << c.select;
        EXPECT_EQ(height, c.height) << c.select;
    }
}

TEST(TablemapPreview, BitmapOfAnImage)
{
    std::vector<std::uint8_t> rgb(1024 * 768 * 3, 0);
    rgb[0] = 0xF8;                                // top left: red
    rgb[(767 * 1024 + 1023) * 3 + 2] = 0xF8;      // bottom right: blue
    const std::string bmp = PreviewBitmap(rgb);
    ASSERT_EQ(bmp.size(), 54u + 1024 * 768 * 3);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // Rows from the bottom, blue green red.
    EXPECT_EQ(static_cast<unsigned char>(bmp[54 + 767 * 3072 + 2]), 0xF8);
    EXPECT_EQ(static_cast<unsigned char>(bmp[54 + 1023 * 3]), 0xF8);
}
