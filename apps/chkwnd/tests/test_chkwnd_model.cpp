// The check window model over a branch's folders: Convert writes the image and table files, a
// layout saved and opened again gives the same objects, a failed write leaves the old files, and
// broken files open with the model's messages.

#include "CChkWndModel.h"
#include "ChkImageFile.h"
#include "ChkTestFolders.h"

#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace ChkWnd;

namespace {

const std::string kZeros(124, '0');

// Formats one record line of a table file: a six-digit number, a comma and the quoted hex digits,
// ended by CR LF.
std::string RecordLine(int n, const std::string& hex)
{
    char number[8];
    std::snprintf(number, sizeof number, "%06d", n);
    return std::string(number) + ",\"" + hex + "\"\r\n";
}

// A table file as an ECR sent it: one table in "Check Window 21" and one in "Check Window 23".
const std::string kOldHeader = "\"C\",\"n:P0795:\"\r\n\"h\",\"32\",\"01\",\"0000\",\"260314\",\"0930\",\"0001\",\"00\",\"02\"\r\n"
                               "\"f\",\"FILE795\",\"P\",\"P\",\"0001\"\r\n";
const std::string kTable21 = "5D0028003C00F000D20001000000000000000001005441424C45203120202020202020202020202020002020202020202020202020202020202020202020";
const std::string kTable23 = "5D0008023C00D002D20002000000000000000007005441424C45203720202020202020202020202020002020202020202020202020202020202020202020";

std::string OldTableFile()
{
    std::string file = kOldHeader;
    // Records 1 and 161 are the first records of windows 21 and 23; all the others are zeros.
    for (int n = 1; n <= 240; ++n)
        file += RecordLine(n, n == 1 ? kTable21 : n == 161 ? kTable23 : kZeros);
    return file;
}

class ChkModelTest : public ChkFolderTest {
protected:
    // m_prompt is declared before m_model, so it already exists when it is passed to the model's
    // constructor.
    ChkModelTest() : m_model(m_prompt)
    {
        // The folders are set first. The files written below must exist before BuildKeyLists and
        // ReadTableFile read them.
        m_model.SetFolders(m_folders);
        Write(m_folders.program + "/FILE795P.TXT", OldTableFile());
        Write(m_folders.program + "/FILE002P.TXT",
              "\"C\",\"n:P0002:\"\r\n\"h\"\r\n\"f\"\r\n000001,\"0040\",\"SUBTOTAL        \",\"00\"\r\n"
              "000002,\"0041\",\"CASH            \",\"04\"\r\n");
        Write(m_folders.bin + "/funckey.txt", "402  0     005      NEW CHECK\r\n402  1     006      SERVICE\r\n");
        WriteBitmap(m_folders.chkIcon + "/beer.bmp", 64, 48, QColor(255, 0, 0));
        WriteBitmap(m_folders.fullScr + "/wood.bmp", 512, 384, QColor(0, 0, 255));
        m_model.BuildKeyLists();
        m_model.ReadTableFile();
    }

    // A design of "Check Window 22": a placed bitmap, a table and a free function key.
    void Design()
    {
        m_model.SelectBackground(m_model.FirstBackgroundBitmap() + 1);   // wood.bmp
        BitmapObject beer;
        ASSERT_TRUE(m_model.MakeBitmapObject(1, beer));
        // A 50 x 37 design rectangle with its corner at design (100, 100).
        beer.rect.SetDesign({100, 100, 150, 137});
        m_model.Bitmaps().push_back(beer);
        // Added objects go to the back of Functions, where the table's number and description are
        // then set.
        ASSERT_TRUE(m_model.AddFunctionObject(kTypeTableRound, {200, 100, 300, 200}, {"", "", "093"}));
        m_model.Functions().back().record.SetNumber(12);
        m_model.Functions().back().record.SetDescription("TABLE 12");
        // Entry 2 of the free function list is CASH, with function 41 and record 2.
        ASSERT_TRUE(m_model.AddFunctionObject(kTypeFreeFunctionRect, {400, 500, 480, 560},
                                              m_model.GetKeyList(kTypeFreeFunctionRect)[2]));
    }

    RecordingPrompt m_prompt;
    CChkWndModel m_model;
};

TEST_F(ChkModelTest, KeyListsOfTheBranch)
{
    const KeyList& backgrounds = m_model.GetKeyList(kTypeBackground);
    // Entry 0 is the title row; entries 1 and 2 are the files in FullScr, one of them the empty
    // background.
    ASSERT_EQ(backgrounds.size(), 3u);
    EXPECT_EQ(backgrounds[1].col1, "Aempty.bmp");
    EXPECT_EQ(backgrounds[2].col1, "wood.bmp");
    // The title row plus beer.bmp from ChkIcon.
    EXPECT_EQ(m_model.GetKeyList(kTypePlaceBitmap).size(), 2u);
    EXPECT_EQ(m_model.GetKeyList(kTypeSystemKeyRound)[2], (KeyEntry{"", "SERVICE", "006"}));
    EXPECT_EQ(m_model.GetKeyList(kTypeFreeFunctionRect)[2], (KeyEntry{"002", "CASH            ", "041"}));

    // The empty background is made once: white, 54-byte header, read-only.
    const std::string empty = Read(m_folders.fullScr + "/Aempty.bmp");
    // 54 header bytes, plus three bytes for every pixel of the 1024 x 768 screen.
    EXPECT_EQ(empty.size(), 54u + 1024u * 768u * 3u);
    EXPECT_EQ(empty.substr(0, 2), "BM");
    struct stat st {};
    ASSERT_EQ(::stat((m_folders.fullScr + "/Aempty.bmp").c_str(), &st), 0);
    // No write bit is set for the owner, the group or others.
    EXPECT_EQ(st.st_mode & 0222, 0u);
}

TEST_F(ChkModelTest, WindowObjectsComeFromTheirThirdOfTheTable)
{
    m_model.LoadWindowObjects(798);
    ASSERT_EQ(m_model.Functions().size(), 1u);
    EXPECT_EQ(m_model.Functions()[0].record.GetDescription(), "TABLE 1" + std::string(13, ' '));
    // Converted from ECR (40, 60)-(240, 210). 40 * 800 = 32000, and 32000 / 1024 is 31 remainder
    // 256, which rounds down. 60 * 600 = 36000, and 36000 / 768 is 46 remainder 672, which rounds
    // up to 47.
    EXPECT_EQ(m_model.Functions()[0].rect.Design(), (Rect{31, 47, 188, 164}));
    m_model.LoadWindowObjects(797);
    // Nothing was read for window 22, and the screen logo 796 has no part of the table.
    EXPECT_TRUE(m_model.Functions().empty());
    m_model.LoadWindowObjects(799);
    ASSERT_EQ(m_model.Functions().size(), 1u);
    EXPECT_EQ(m_model.Functions()[0].record.GetObjectType(), kTypeTableRound);
    m_model.LoadWindowObjects(796);
    EXPECT_TRUE(m_model.Functions().empty());
}

TEST_F(ChkModelTest, ConvertWritesTheImageAndTheWindowsThirdOfTheTable)
{
    m_model.LoadWindowObjects(797);
    Design();
    // LoadWindowObjects(797) came first, so Convert writes this design into records 81 to 160.
    ASSERT_TRUE(m_model.Convert(797));
    EXPECT_TRUE(m_prompt.messages.empty());

    // The table: the old header kept, the other thirds as read, the design in records 81 and 82.
    const std::string table = Read(m_folders.program + "/FILE795P.TXT");
    const std::string blanks20 = "2020202020202020202020202020202020202020";
    std::string expected = kOldHeader;
    for (int n = 1; n <= 240; ++n) {
        std::string hex = kZeros;
        if (n == 1)
            hex = kTable21;
        else if (n == 161)
            hex = kTable23;
        else if (n == 81)   // round table 12, design (200,100)-(300,200) = ECR (256,128)-(384,256)
            hex = "5D00" "0001" "8000" "8001" "0001" "02" "000000" "000000" "000012" "00"
                  "5441424C45203132" "202020202020202020202020" "00" + blanks20;
        else if (n == 82)   // free function 41 "CASH", record 2, design (400,500)-(480,560) = ECR (512,640)-(614,717)
            hex = "2900" "0002" "8002" "6602" "CD02" "01" "FFFFFF" "000000" "000002" "00"
                  "43415348" "20202020202020202020202020202020" "00" + blanks20;
        expected += RecordLine(n, hex);
    }
    EXPECT_EQ(table, expected);

    // The image: the background stretched, the bitmap on it, in the ECR's colours.
    std::vector<std::uint8_t> rgb;
    ASSERT_EQ(ParseImageFile(Read(m_folders.program + "/FILE797P.TXT"), rgb), ImageReadStatus::Ok);
    const auto pixel = [&](int x, int y) { return rgb[(static_cast<std::size_t>(y) * 1024 + x) * 3 + 0] << 16 |
                                                  rgb[(static_cast<std::size_t>(y) * 1024 + x) * 3 + 1] << 8 |
                                                  rgb[(static_cast<std::size_t>(y) * 1024 + x) * 3 + 2]; };
    // The stretched background is blue, with its low bits cleared by the five-bit colours.
    EXPECT_EQ(pixel(0, 0), 0x0000F8);
    EXPECT_EQ(pixel(140, 140), 0xF80000);   // inside the bitmap at ECR (128,128)-(192,175)
    EXPECT_EQ(Read(m_folders.program + "/FILE797P.TXT").substr(0, 16), "\"C\",\"n:P0797:\"\r\n");
    // The new image file is offered as a background at once.
    EXPECT_EQ(m_model.ImageFileEntry(797), 1);

    // Closing and opening the program again gives the same touch areas.
    CChkWndModel again(m_prompt);
    // A second model reads the written files as a new run of the program would.
    again.SetFolders(m_folders);
    again.BuildKeyLists();
    again.ReadTableFile();
    again.LoadWindowObjects(797);
    ASSERT_EQ(again.Functions().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(again.Functions()[i].record, m_model.Functions()[i].record);
        EXPECT_EQ(again.Functions()[i].rect, m_model.Functions()[i].rect);
    }
}

TEST_F(ChkModelTest, ScreenLogoWritesNoTable)
{
    Design();
    ASSERT_TRUE(m_model.Convert(796));
    // The table file is unchanged, byte for byte.
    EXPECT_EQ(Read(m_folders.program + "/FILE795P.TXT"), OldTableFile());
    EXPECT_TRUE(FileExists(m_folders.program + "/FILE796P.TXT"));
    EXPECT_FALSE(FileExists(m_folders.work + "/file796.out"));
}

TEST_F(ChkModelTest, AFailedConvertLeavesTheOldFiles)
{
    m_model.LoadWindowObjects(797);
    Design();
    ASSERT_TRUE(m_model.Convert(797));
    const std::string image = Read(m_folders.program + "/FILE797P.TXT");
    const std::string table = Read(m_folders.program + "/FILE795P.TXT");

    // A read-only image file is refused, not replaced behind its owner's back, and keeps its mode.
    const std::string imagePath = m_folders.program + "/FILE797P.TXT";
    ASSERT_EQ(::chmod(imagePath.c_str(), 0444), 0);
    // Clearing the objects changes the design, so a write that succeeded would have altered both
    // files.
    m_model.Functions().clear();
    EXPECT_FALSE(m_model.Convert(797));
    ASSERT_EQ(m_prompt.messages.size(), 1u);
    EXPECT_EQ(m_prompt.messages[0], "Could not Open " + imagePath + "\nthe file or its folder is read-only");
    struct stat st {};
    ASSERT_EQ(::stat(imagePath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(Read(m_folders.program + "/FILE797P.TXT"), image);
    EXPECT_EQ(Read(m_folders.program + "/FILE795P.TXT"), table);
}

TEST_F(ChkModelTest, LayoutSavedAndOpenedGivesTheSameObjects)
{
    m_model.LoadWindowObjects(797);
    Design();
    const std::string path = m_root + "/design.pan";
    ASSERT_TRUE(m_model.SaveLayout(path));
    // The layout starts with its background line.
    EXPECT_EQ(Read(path).substr(0, 6), "BG:1\r\n");

    CChkWndModel opened(m_prompt);
    opened.SetFolders(m_folders);
    opened.BuildKeyLists();
    ASSERT_TRUE(opened.OpenLayout(path, 797));
    EXPECT_EQ(opened.GetBackgroundEntry(), m_model.GetBackgroundEntry());
    ASSERT_EQ(opened.Bitmaps().size(), 1u);
    EXPECT_EQ(opened.Bitmaps()[0].fileName, "beer.bmp");
    EXPECT_EQ(opened.Bitmaps()[0].rect, m_model.Bitmaps()[0].rect);
    ASSERT_EQ(opened.Functions().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(opened.Functions()[i].record, m_model.Functions()[i].record) << i;
        EXPECT_EQ(opened.Functions()[i].back, m_model.Functions()[i].back);
    }
    EXPECT_TRUE(m_prompt.messages.empty());

    // Under the screen logo the touch areas are left out.
    ASSERT_TRUE(opened.OpenLayout(path, 796));
    EXPECT_EQ(opened.Bitmaps().size(), 1u);
    EXPECT_TRUE(opened.Functions().empty());
}

TEST_F(ChkModelTest, ImageFileBackgroundFollowsTheImageType)
{
    m_model.LoadWindowObjects(797);
    // Converting 797 and 798 makes an image file for each, so both are offered as backgrounds.
    ASSERT_TRUE(m_model.Convert(797));
    ASSERT_TRUE(m_model.Convert(798));
    m_model.SelectBackground(m_model.ImageFileEntry(797));
    const std::string path = m_root + "/image.pan";
    ASSERT_TRUE(m_model.SaveLayout(path));
    // An image file background is saved as BG:-1 with no groups; opening it picks the image file
    // of whichever window is being opened.
    EXPECT_EQ(Read(path), "BG:-1\r\n");
    ASSERT_TRUE(m_model.OpenLayout(path, 798));
    EXPECT_EQ(m_model.GetBackgroundEntry(), m_model.ImageFileEntry(798));
    ASSERT_TRUE(m_model.OpenLayout(path, 799));   // no FILE799P.TXT: the empty background
    EXPECT_EQ(m_model.GetBackgroundEntry(), m_model.FirstBackgroundBitmap());
}

TEST_F(ChkModelTest, BadLayoutsOpenWithTheirMessages)
{
    const std::string path = m_root + "/bad.pan";
    // Each case gives the layout text, the answers queued for questions, the numbers of objects
    // expected, and the message: "?" stands for the missing-bitmap question, and an empty message
    // means none.
    struct Case { std::string name; std::string text; std::deque<bool> answers; std::size_t bitmaps; std::size_t functions;
                  std::string message; };
    const std::string table = "0040 0240 0060 0210 0000 0005 0093 0000 0000 0000\r\n \r\nT \r\n \r\n";
    // Group numbers run left, right, top, bottom. "too small" is 20 ECR units wide, under
    // kMinObjectSize, and is dropped without a message.
    const Case cases[] = {
        {"not a layout", "XX\r\n" + table, {}, 0, 0, "Wrong PAN file."},
        {"too small", "BG:0\r\n0040 0060 0060 0210 0000 0005 0093 0000 0000 0000\r\n \r\nT \r\n \r\n", {}, 0, 0, ""},
        {"outside the screen", "BG:0\r\n0900 2000 -0050 0900 0000 0003 0777 0255 0000 0012\r\n \r\nK \r\n \r\n", {}, 0, 1, ""},
        {"missing bitmap, stop", "BG:0\r\n0010 0100 0010 0100 0000 0001 0 0 0 0\r\n/x/gone \r\n \r\n \r\n" + table, {false}, 0, 0, "?"},
        {"missing bitmap, go on", "BG:0\r\n0010 0100 0010 0100 0000 0001 0 0 0 0\r\n/x/gone \r\n \r\n \r\n" + table, {true}, 0, 1, "?"},
        {"table number 0", "BG:7\r\n" + table, {}, 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(path, c.text);
        m_prompt.messages.clear();
        m_prompt.questions.clear();
        m_prompt.answers = c.answers;
        // The objects of the previous case are removed, so the counts come only from this layout.
        m_model.RemoveAllObjects();
        m_model.OpenLayout(path, 797);
        EXPECT_EQ(m_model.Bitmaps().size(), c.bitmaps);
        EXPECT_EQ(m_model.Functions().size(), c.functions);
        if (c.message == "?") {
            ASSERT_EQ(m_prompt.questions.size(), 1u);
            EXPECT_EQ(m_prompt.questions[0], "There isn't \"gone.bmp\" in this branch. Are you continue?");
        } else if (!c.message.empty()) {
            EXPECT_EQ(m_prompt.messages, std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(m_prompt.messages.empty());
        }
    }
    // The key outside the screen was clamped; the table numbered 0 became 1.
    Write(path, cases[2].text);
    m_model.OpenLayout(path, 797);
    // Left 900 is kept, top -50 becomes 0, right 2000 becomes 1023 and bottom 900 becomes 767.
    EXPECT_EQ(m_model.Functions()[0].record.GetEcrRect(), (Rect{900, 0, 1023, 767}));
    EXPECT_EQ(m_model.Functions()[0].record.GetFunction(), 777);
    EXPECT_EQ(m_model.Functions()[0].record.GetObjectType(), kTypeFreeFunctionRect);
    Write(path, cases[5].text);
    m_model.OpenLayout(path, 797);
    EXPECT_EQ(m_model.Functions()[0].record.GetNumber(), 1u);
    EXPECT_EQ(m_model.GetBackgroundEntry(), m_model.FirstBackgroundBitmap());   // BG:7 past the list

    // A file that does not exist fails with the model's message naming the path.
    EXPECT_FALSE(m_model.OpenLayout(m_root + "/none.pan", 797));
    EXPECT_EQ(m_prompt.messages.back(), "can't open \"" + m_root + "/none.pan\"");
}

// What is no layout file, or more than a layout can be, is refused at once with a message (a FIFO
// would block a plain read for ever, /dev/zero or a disk image would fill the memory); objects
// that place one bitmap share its decoded image.
TEST_F(ChkModelTest, LayoutsAreBoundedAndBitmapsDecodedOnce)
{
    const std::string fifo = m_root + "/fifo.pan";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = m_root + "/huge.pan";
    Write(huge, "BG:0\r\n");
    // One byte over kMaxLayoutBytes; truncate extends the file with zero bytes.
    ASSERT_EQ(::truncate(huge.c_str(), off_t(kMaxLayoutBytes) + 1), 0);
    std::string many = "BG:0\r\n";
    // The loop runs kMaxLayoutGroups + 1 times, one group over the bound.
    for (std::size_t i = 0; i <= kMaxLayoutGroups; ++i)
        many += "0010 0100 0010 0100 0000 0001 0 0 0 0\r\n/x/beer.bmp \r\n \r\n \r\n";
    Write(m_root + "/many.pan", many);
    const std::pair<std::string, std::string> cases[] = {
        {fifo, "can't open \"" + fifo + "\""},
        {"/dev/zero", "can't open \"/dev/zero\""},
        {huge, kLayoutTooLarge},
        {m_root + "/many.pan", kLayoutTooManyObjects},
    };
    for (const auto& [path, message] : cases) {
        m_prompt.messages.clear();
        EXPECT_FALSE(m_model.OpenLayout(path, 797)) << path;
        EXPECT_EQ(m_prompt.messages, std::vector<std::string>{message}) << path;
    }

    // One group short of the bound: every object is there, all on one decoded image.
    many.erase(many.rfind("0010 0100 0010 0100"));
    Write(m_root + "/many.pan", many);
    m_prompt.messages.clear();
    ASSERT_TRUE(m_model.OpenLayout(m_root + "/many.pan", 797)) << testing::PrintToString(m_prompt.messages);
    ASSERT_EQ(m_model.Bitmaps().size(), kMaxLayoutGroups);
    for (const BitmapObject& object : m_model.Bitmaps())
        EXPECT_EQ(object.image.constBits(), m_model.Bitmaps().front().image.constBits());
}

TEST_F(ChkModelTest, WrongTableFileGivesEmptyWindows)
{
    // A header and a single record: 1 is not an accepted record count.
    Write(m_folders.program + "/FILE795P.TXT", kOldHeader + RecordLine(1, kTable21));
    m_model.ReadTableFile();
    EXPECT_EQ(m_prompt.messages, std::vector<std::string>{"Wrong FILE795P.TXT file."});
    m_model.LoadWindowObjects(798);
    EXPECT_TRUE(m_model.Functions().empty());

    m_prompt.messages.clear();
    std::filesystem::remove(m_folders.program + "/FILE795P.TXT");
    m_model.ReadTableFile();
    // A table file that does not exist is not reported.
    EXPECT_TRUE(m_prompt.messages.empty());
}

TEST_F(ChkModelTest, ABackgroundThatCannotBeDecodedFallsBack)
{
    Write(m_folders.fullScr + "/broken.bmp", "BM not really a bitmap");
    m_model.BuildKeyLists();
    // After the rebuild, broken.bmp takes entry 2 and wood.bmp moves to entry 3.
    const int broken = 2;
    ASSERT_EQ(m_model.GetKeyList(kTypeBackground)[broken].col1, "broken.bmp");
    EXPECT_FALSE(m_model.SelectBackground(broken));
    // The message says which file, and why.
    EXPECT_EQ(m_prompt.messages,
              std::vector<std::string>{"open err\n" + m_folders.fullScr + "/broken.bmp: not a picture that can be read"});
    // Nothing was shown before: the empty background is.
    EXPECT_EQ(m_model.GetBackgroundEntry(), m_model.FirstBackgroundBitmap());
    ASSERT_FALSE(m_model.GetBackground().isNull());
    EXPECT_EQ(m_model.GetBackground().pixelColor(5, 5), QColor(Qt::white));

    // With a background shown, it stays.
    ASSERT_TRUE(m_model.SelectBackground(3));   // wood.bmp
    EXPECT_FALSE(m_model.SelectBackground(broken));
    EXPECT_EQ(m_model.GetBackgroundEntry(), 3);
}

TEST_F(ChkModelTest, AtMostEightyTouchAreasAWindow)
{
    // 80 records make one window's third of the table; the 81st object is refused and the list
    // stays at 80.
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(m_model.AddFunctionObject(kTypeTableRect, {0, 0, 40, 40}, {}));
    EXPECT_FALSE(m_model.AddFunctionObject(kTypeTableRect, {0, 0, 40, 40}, {}));
    EXPECT_EQ(m_model.Functions().size(), 80u);
}

} // namespace
