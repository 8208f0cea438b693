// The screen definition: paths, current selection, formats, one screen's section read and
// written, snapshots, the default file of a new installation and its removal.

#include "CDefScrInfo.h"
#include "DefTestFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

namespace {

using Table = _ScreenDefinition_InterfaceTable;
using Col = _ScreenDefinition_ColumnInformation;

// Fixture for the screen-definition tests. Each test starts from the default base definition with
// a Data folder in place, and reads or writes Data/Orlak.ini under the test's own folder.
class ScrInfoTest : public DefTest {
protected:
    void SetUp() override
    {
        DefTest::SetUp();
        // The base definition supplies the root path, the file name and the fallback formats and
        // menu that CDefScrInfo reads. Tests that need other values call WriteBase again.
        WriteBase();
        // The folder is made here so that writes succeed. The default-file test removes it again
        // to show that CreateDefault makes it.
        std::filesystem::create_directories(Path("Data"));
    }
    std::string Orlak() const { return Read("Data/Orlak.ini"); }
    void WriteOrlak(std::string_view bytes) const { Write("Data/Orlak.ini", bytes); }

    // Reads one screen through GetScrIFTab: from the file when handle is null, otherwise from that
    // handle's snapshot. A failed read is reported with the screen number but does not stop the
    // test, which then compares a default-built table.
    Table IfTab(CDefScrInfo& scr, DEFSCR_TYPE_SCRNO scrNo, HSCRINFO handle = nullptr) const
    {
        Table table;
        EXPECT_TRUE(scr.GetScrIFTab(handle, scrNo, table)) << "screen " << scrNo;
        return table;
    }
};

// Closes the handle when the test leaves its scope, also when an ASSERT returns early. Declared
// after its owner, it is destroyed before the owner.
struct ScrHdl {
    CDefScrInfo& owner;
    HSCRINFO handle;
    ~ScrHdl() { owner.CloseScrInfoHdl(handle); }
};

// MENU_ENTRY of the test base definition: BRANCH_MANAGE, AUTO_PGM, SOUND, CHK_WINDOW.
constexpr std::uint32_t kBaseMenu = 0x001 | 0x002 | 0x010 | 0x100;

// ---- paths and names -------------------------------------------------------------------------

TEST_F(ScrInfoTest, ThePathIsTheDataFolderAndTheFileNameOfTheBaseDefinition)
{
    // The default base definition yields Data/Orlak.ini. MakeScrDefFullPath joins any folder with
    // the same file name, so "/elsewhere" gives "/elsewhere/Orlak.ini".
    CDefScrInfo scr;
    EXPECT_EQ(scr.GetScrDefPath(), Path("Data/Orlak.ini"));
    std::string path;
    EXPECT_EQ(scr.MakeScrDefFullPath("/elsewhere", path), JEXCTRL_OK);
    EXPECT_EQ(path, "/elsewhere/Orlak.ini");

    // A fresh CDefScrInfo reads the new base definition: ROOT_PATH and FILE_EXECDEF joined with a
    // slash give /r/Screens.ini.
    WriteBase("[EXEC_ENV]\r\nROOT_PATH=/r\r\nFILE_EXECDEF=Screens.ini\r\n");
    EXPECT_EQ(CDefScrInfo().GetScrDefPath(), "/r/Screens.ini");

    // Without ROOT_PATH there is no path at all. Reads, default creation and snapshots then fail
    // with JEXCTRL_ERR_NO_ROOTPATH, and MakeScrDefFullPath with an empty folder fails the same
    // way.
    WriteBase("[EXEC_ENV]\r\nFILE_EXECDEF=Screens.ini\r\n");
    CDefScrInfo noRoot;
    EXPECT_EQ(noRoot.GetScrDefPath(), "");
    EXPECT_EQ(noRoot.MakeScrDefFullPath("", path), JEXCTRL_ERR_NO_ROOTPATH);
    Table table;
    EXPECT_FALSE(noRoot.GetScrIFTab(nullptr, DEFSCR_SCREEN_ORLAK, table));
    EXPECT_EQ(noRoot.GetLastError(), JEXCTRL_ERR_NO_ROOTPATH);
    EXPECT_FALSE(noRoot.CreateDefault());
    EXPECT_EQ(noRoot.GetLastError(), JEXCTRL_ERR_NO_ROOTPATH);
    EXPECT_EQ(noRoot.CreateScrInfoHdl(), nullptr);
    EXPECT_EQ(noRoot.GetLastError(), JEXCTRL_ERR_NO_ROOTPATH);
    // GetCurrBrnAndECR returns nothing. With no path to read, it is expected to leave both outputs
    // as they were, unlike a missing file, which clears them.
    std::string branch = "kept", ecr = "kept";
    noRoot.GetCurrBrnAndECR("", branch, ecr);
    EXPECT_EQ(branch, "kept");
    EXPECT_EQ(ecr, "kept");
}

// Section names follow the screen numbers in order from 0 to DEFSCR_SCREEN_COUNT - 1, so this list
// must grow with the enumeration.
TEST(ScrSectionTest, EveryScreenNumberHasItsSection)
{
    const char* const sections[] = {"SCREEN_ORLAK", "SCREEN_MANAGE", "SUBSCR_INLINEMNG", "SUBSCR_FTPMNG",
                                    "SUBSCR_OPTION", "SCREEN_PGM", "SCREEN_EDITPGM", "SCREEN_EJ",
                                    "SCREEN_VIEWEJ", "SCREEN_SOUND", "SCREEN_PRTLOGO", "SCREEN_TCHKEY",
                                    "SCREEN_CHKWND", "SCREEN_VERSION"};
    for (int scrNo = 0; scrNo < DEFSCR_SCREEN_COUNT; ++scrNo) {
        std::string section;
        EXPECT_TRUE(CDefScrInfo::GetSctNmFromScrNo(DEFSCR_TYPE_SCRNO(scrNo), section));
        EXPECT_EQ(section, sections[scrNo]);
    }
    // An out-of-range number returns false and empties the output instead of leaving a stale name.
    // The cases are negative, one past the last screen, and the largest int.
    for (const int scrNo : {-1, 14, INT_MAX}) {
        std::string section = "stale";
        EXPECT_FALSE(CDefScrInfo::GetSctNmFromScrNo(DEFSCR_TYPE_SCRNO(scrNo), section));
        EXPECT_EQ(section, "");
    }
}

// ---- current selection and formats ---------------------------------------------------------

TEST_F(ScrInfoTest, TheCurrentSelectionIsWrittenAndReadBack)
{
    CDefScrInfo scr;
    // Setting writes only COMMON_INFO, with CR LF line ends, into a file that did not exist
    // before, so the whole text can be compared.
    ASSERT_TRUE(scr.SetScrCurrInfo(nullptr, {"Norrhagen", "MZ4150"}));
    EXPECT_EQ(Orlak(), "[COMMON_INFO]\r\nACTIVE_BRANCH=Norrhagen\r\nACTIVE_ECR=MZ4150\r\n");
    _ScreenDefinition_CurrentInformation curr;
    ASSERT_TRUE(scr.GetScrCurrInfo(nullptr, curr));
    EXPECT_EQ(curr, (_ScreenDefinition_CurrentInformation{"Norrhagen", "MZ4150"}));

    std::string branch = "stale", ecr = "stale";
    // GetCurrBrnAndECR reads whatever file it is given by path, without the definition's own path
    // or a handle. A missing file clears both outputs.
    scr.GetCurrBrnAndECR(Path("Data/Orlak.ini"), branch, ecr);
    EXPECT_EQ(branch, "Norrhagen");
    EXPECT_EQ(ecr, "MZ4150");
    scr.GetCurrBrnAndECR(Path("Data/none.ini"), branch, ecr);
    EXPECT_EQ(branch, "");
    EXPECT_EQ(ecr, "");

    // Both may be empty: no branch chosen.
    ASSERT_TRUE(scr.SetScrCurrInfo(nullptr, {}));
    ASSERT_TRUE(scr.GetScrCurrInfo(nullptr, curr));
    EXPECT_EQ(curr, _ScreenDefinition_CurrentInformation{});

    // A value holding a line break and a section header would split into other keys on reading. It
    // is refused with JEXCTRL_ERR_WRITE, and the file keeps its earlier text.
    const std::string before = Orlak();
    EXPECT_FALSE(scr.SetScrCurrInfo(nullptr, {"A\r\n[COMMON_INFO]", "MZ4150"}));
    EXPECT_EQ(scr.GetLastError(), JEXCTRL_ERR_WRITE);
    EXPECT_EQ(Orlak(), before);
}

TEST_F(ScrInfoTest, FormatsFallBackOneByOneToTheBaseDefinition)
{
    CDefScrInfo scr;
    _ScreenDefinition_FormatInformation fmt;
    // Each format is looked up on its own. The file's FMT_ODTTM_MNG with the base definition's
    // icon format gives {"%H:%M", "%Y%m%d"}; the reverse gives the base's management format with
    // the file's "%d%m".
    WriteOrlak("[COMMON_INFO]\r\nFMT_ODTTM_MNG=%H:%M\r\n");
    ASSERT_TRUE(scr.GetScrFmtInfo(nullptr, fmt));
    EXPECT_EQ(fmt, (_ScreenDefinition_FormatInformation{"%H:%M", "%Y%m%d"}));
    WriteOrlak("[COMMON_INFO]\r\nFMT_ODTTM_EJICON=%d%m\r\n");
    ASSERT_TRUE(scr.GetScrFmtInfo(nullptr, fmt));
    EXPECT_EQ(fmt, (_ScreenDefinition_FormatInformation{"%Y-%m-%d %H:%M", "%d%m"}));

    // No built-in default here: with neither file holding a format, the format is empty.
    WriteBase("[EXEC_ENV]\r\nROOT_PATH=.\\Data\r\n");
    ASSERT_TRUE(scr.GetScrFmtInfo(nullptr, fmt));
    EXPECT_EQ(fmt, (_ScreenDefinition_FormatInformation{"", "%d%m"}));
}

TEST_F(ScrInfoTest, WritingFormatsRefusesEmptyOnesBeforeWriting)
{
    CDefScrInfo scr;
    // Both formats are written together. Each failing call below is refused before anything
    // reaches the file, whose text is compared at the end.
    ASSERT_TRUE(scr.SetScrFmtInfo(nullptr, {"%d.%m.%Y", "%y%m%d"}));
    _ScreenDefinition_FormatInformation fmt;
    ASSERT_TRUE(scr.GetScrFmtInfo(nullptr, fmt));
    EXPECT_EQ(fmt, (_ScreenDefinition_FormatInformation{"%d.%m.%Y", "%y%m%d"}));

    const std::string before = Orlak();
    // Each empty format has its own error code: JEXCTRL_ERR_NO_FMTMNG for the management one,
    // JEXCTRL_ERR_NO_FMTEJICON for the icon one. A line break passes that check and fails as a
    // write error.
    EXPECT_FALSE(scr.SetScrFmtInfo(nullptr, {"", "%y"}));
    EXPECT_EQ(scr.GetLastError(), JEXCTRL_ERR_NO_FMTMNG);
    EXPECT_FALSE(scr.SetScrFmtInfo(nullptr, {"%H", ""}));
    EXPECT_EQ(scr.GetLastError(), JEXCTRL_ERR_NO_FMTEJICON);
    EXPECT_FALSE(scr.SetScrFmtInfo(nullptr, {"%H\n", "%y"}));
    EXPECT_EQ(scr.GetLastError(), JEXCTRL_ERR_WRITE);
    EXPECT_EQ(Orlak(), before);
}

// ---- reading one screen ----------------------------------------------------------------------

TEST_F(ScrInfoTest, AScreenSectionIsReadGroupByGroup)
{
    // Keys are matched to their groups and UNKNOWN is skipped. SOUND=on counts as on in lower
    // case, so menu gets 0x010, while G_LOGO=OFF leaves 0x020 clear.
    WriteOrlak("[SCREEN_MANAGE]\r\nSOUND=on\r\nG_LOGO=OFF\r\nSCR_POSITION=10,20,300,400\r\n"
               "COL_NUM_LST=2\r\nCOL_INFO_LST1=Branch,100,0\r\nCOL_INFO_LST2=ECR,50,1\r\n"
               "COL_NUM2_LST=1\r\nCOL_INFO2_LST1=IP,80,2\r\nSELECT_STRING=Shop 1\r\nSELECT2_STRING=x\r\n"
               "ZOOM_SELECT=-3\r\nSELECT_VALUE=7\r\nUNKNOWN=1\r\n");
    CDefScrInfo scr;
    Table expected;
    expected.mask = 0x3333;
    expected.menu = 0x010;
    // SCR_POSITION holds a position and two extents. The fourth value is added to the first
    // coordinate (10 + 400 = 410) and the third to the second (20 + 300 = 320).
    expected.rect = {10, 20, 410, 320};
    expected.columns = {{"Branch", 100, 0}, {"ECR", 50, 1}};
    expected.columns2 = {{"IP", 80, 2}};
    expected.selectString = "Shop 1";
    expected.select2String = "x";
    expected.zoomSelect = -3;
    expected.selectValue = 7;
    EXPECT_EQ(IfTab(scr, DEFSCR_SCREEN_MANAGE), expected);

    _ScreenDefinition_WindowInformation wnd;
    // GetOneScrInfo reads the same section into optional lists, which hold a value only when the
    // section gives them.
    EXPECT_EQ(scr.GetOneScrInfo("", DEFSCR_SCREEN_MANAGE, wnd), JEXCTRL_OK);
    ASSERT_TRUE(wnd.columns.has_value());
    EXPECT_EQ(*wnd.columns, expected.columns);

    // A screen without a section reads empty, its lists absent.
    EXPECT_EQ(scr.GetOneScrInfo("", DEFSCR_SCREEN_SOUND, wnd), JEXCTRL_OK);
    EXPECT_EQ(wnd, _ScreenDefinition_WindowInformation{});
}

TEST_F(ScrInfoTest, UnusualSectionContentReadsAsFarAsItIsSound)
{
    // Each case is a whole SCREEN_PGM section; only mask, rect and the first column list are
    // compared.
    struct Case {
        const char* section;
        std::uint32_t mask;
        _ScreenDefinition_Rect rect;
        ScreenColumnList columns;
    } const cases[] = {
        {"SCR_POSITION=10,20,300\r\n", 0x0002, {}, {}},
        {"SCR_POSITION=\r\n", 0x0002, {}, {}},
        {"SCR_POSITION=-10,-20,5,6,99\r\n", 0x0002, {-10, -20, -4, -15}, {}},
        {"SCR_POSITION=2147483647,0,1,1\r\n", 0x0002, {INT_MAX, 0, INT_MIN, 1}, {}},
        {"COL_NUM_LST=3\r\nCOL_INFO_LST1=A,1\r\nCOL_INFO_LST3=C,3\r\n", 0x0010, {}, {{"A", 1, 0}}},
        {"COL_NUM_LST=2\r\nCOL_INFO_LST1=NoComma\r\nCOL_INFO_LST2=B,2\r\n", 0, {}, {}},
        {"COL_NUM_LST=3\r\nCOL_INFO_LST1=A,1,5\r\nCOL_INFO_LST2=B,2,-1\r\nCOL_INFO_LST3=C,x,2,9\r\n", 0x0010, {},
         {{"A", 1, 0}, {"B", 2, 0}, {"C", 0, 2}}},
        {"COL_NUM_LST=0\r\nCOL_INFO_LST1=A,1\r\n", 0, {}, {}},
        {"COL_NUM_LST=-5\r\nCOL_INFO_LST1=A,1\r\n", 0, {}, {}},
        {"COL_NUM_LST=2147483647\r\nCOL_INFO_LST1=A,1\r\n", 0x0010, {}, {{"A", 1, 0}}},
        {"COL_INFO_LST1=A,1\r\n", 0, {}, {}},  // columns without a count are not read
    };
    // One CDefScrInfo is reused for every case, so each read must see the file written just before
    // it.
    CDefScrInfo scr;
    // Position cases: a fifth value is dropped, and -10 + 6 gives -4; INT_MAX + 1 wraps to
    // INT_MIN; fewer than four numbers leave the rect at zero but keep the position bit. Column
    // cases: reading stops at the first missing key, so LST3 after a missing LST2 is never read. A
    // first entry without a comma leaves no columns and no bit. Kinds 5 and -1 read as 0, and 2 is
    // kept. Width x reads as 0, and a fourth part is dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        WriteOrlak(std::string("[SCREEN_PGM]\r\n") + c.section);
        const Table table = IfTab(scr, DEFSCR_SCREEN_PGM);
        EXPECT_EQ(table.mask, c.mask);
        EXPECT_EQ(table.rect, c.rect);
        EXPECT_EQ(table.columns, c.columns);
    }
}

TEST_F(ScrInfoTest, TheLauncherScreenStartsFromTheInstallationMenu)
{
    CDefScrInfo scr;
    // On the launcher screen, MENU_ENTRY from the base definition is the starting value.
    // SCR_POSITION alone changes no menu bit and sets only 0x0002 in mask.
    WriteOrlak("[SCREEN_ORLAK]\r\nSCR_POSITION=1,2,3,4\r\n");
    Table table = IfTab(scr, DEFSCR_SCREEN_ORLAK);
    EXPECT_EQ(table.menu, kBaseMenu);
    EXPECT_EQ(table.mask, 0x0002u);

    // Menu keys change single bits: BRANCH_MANAGE=OFF clears 0x001 and G_LOGO=ON adds 0x020. With
    // no SCR_POSITION, the expected mask bit moves to 0x0001.
    WriteOrlak("[SCREEN_ORLAK]\r\nBRANCH_MANAGE=OFF\r\nG_LOGO=ON\r\n");
    table = IfTab(scr, DEFSCR_SCREEN_ORLAK);
    EXPECT_EQ(table.menu, (kBaseMenu & ~0x001u) | 0x020u);
    EXPECT_EQ(table.mask, 0x0001u);

    // Other screens do not start from it.
    WriteOrlak("[SCREEN_MANAGE]\r\nG_LOGO=ON\r\n");
    EXPECT_EQ(IfTab(scr, DEFSCR_SCREEN_MANAGE).menu, 0x020u);

    // IsMenuShowOn tests the launcher's menu and is true when any asked bit is set. SOUND=OFF
    // clears 0x010, yet 0x010 | 0x100 stays true through the base CHK_WINDOW bit; an empty request
    // is false.
    WriteOrlak("[SCREEN_ORLAK]\r\nSOUND=OFF\r\nAUTO_PGM=ON\r\n");
    EXPECT_TRUE(scr.IsMenuShowOn(nullptr, 0x002));
    EXPECT_TRUE(scr.IsMenuShowOn(nullptr, 0x010 | 0x100));
    EXPECT_FALSE(scr.IsMenuShowOn(nullptr, 0x010));
    EXPECT_FALSE(scr.IsMenuShowOn(nullptr, 0));
}

TEST_F(ScrInfoTest, ScreenNumbersOutsideTheTableAreRefused)
{
    CDefScrInfo scr;
    // Both sources, the file and a snapshot, must refuse the same numbers.
    ScrHdl hdl{scr, scr.CreateScrInfoHdl()};
    ASSERT_NE(hdl.handle, nullptr);
    Table table;
    table.selectString = "kept";
    // 14 is one past the last screen. For each number the output table keeps "kept", writes with a
    // selected group fail with JEXCTRL_ERR_SCRNO, and no file comes into being.
    for (const int scrNo : {14, -1, 1000}) {
        SCOPED_TRACE(scrNo);
        for (HSCRINFO h : {HSCRINFO(nullptr), hdl.handle}) {
            EXPECT_FALSE(scr.GetScrIFTab(h, DEFSCR_TYPE_SCRNO(scrNo), table));
            EXPECT_EQ(scr.GetLastError(), JEXCTRL_ERR_SCRNO);
            EXPECT_EQ(table.selectString, "kept");
            Table write;
            write.mask = DEFSCR_MASK_SELECT;
            EXPECT_FALSE(scr.SetScrIFTab(h, DEFSCR_TYPE_SCRNO(scrNo), write));
            EXPECT_EQ(scr.GetLastError(), JEXCTRL_ERR_SCRNO);
        }
        _ScreenDefinition_WindowInformation wnd;
        EXPECT_EQ(scr.GetOneScrInfo("", DEFSCR_TYPE_SCRNO(scrNo), wnd), JEXCTRL_ERR_SCRNO);
    }
    EXPECT_FALSE(Exists("Data/Orlak.ini"));
}

TEST_F(ScrInfoTest, AColumnKeyPatternMayHoldOnlyOneNumber)
{
    // The pattern is formatted with the index plus one, so index 2 with "K%d" reads key K3, and
    // "K%%%d" reads the literal key K%3. Patterns without exactly one %d (besides any %%) are
    // refused, and so is a negative index.
    WriteOrlak("[S]\r\nK3=A,1\r\nK%3=B,2\r\n");
    CDefScrInfo scr;
    Col col;
    EXPECT_TRUE(scr.GetOneColInfo("", "S", "K%d", 2, col));
    EXPECT_EQ(col, (Col{"A", 1, 0}));
    EXPECT_TRUE(scr.GetOneColInfo("", "S", "K%%%d", 2, col));
    EXPECT_EQ(col, (Col{"B", 2, 0}));
    for (const char* pattern : {"K%s", "K%d%d", "K%n", "K", "K%", "K%x"})
        EXPECT_FALSE(scr.GetOneColInfo("", "S", pattern, 2, col)) << pattern;
    EXPECT_FALSE(scr.GetOneColInfo("", "S", "K%d", -1, col));
}

// ---- writing one screen ----------------------------------------------------------------------

TEST_F(ScrInfoTest, WrittenGroupsReadBackAsWritten)
{
    // Every group is written at once so that each one must read back. selectValue at INT_MAX and a
    // backslash in select2String must survive unchanged.
    CDefScrInfo scr;
    Table table;
    table.mask = 0x3333;
    table.menu = 0x577 | 0x288;  // bits without a key are not stored
    table.rect = {10, 20, 410, 320};
    table.columns = {{"Branch", 100, 0}, {"ECR", 50, 1}};
    table.columns2 = {{"IP", 80, 2}};
    table.selectString = "Shop 1";
    table.select2String = "C:\\data";
    table.zoomSelect = -3;
    table.selectValue = 2147483647;
    ASSERT_TRUE(scr.SetScrIFTab(nullptr, DEFSCR_SCREEN_EJ, table));
    EXPECT_EQ(scr.GetLastError(), JEXCTRL_OK);

    // The rect is stored as position and extents again (410 - 10 = 400, 320 - 20 = 300), and menu
    // bits are stored as ON switches under their key names.
    const std::string text = Orlak();
    EXPECT_NE(text.find("SCR_POSITION=10,20,300,400\r\n"), std::string::npos);
    EXPECT_NE(text.find("COL_INFO_LST2=ECR,50,1\r\n"), std::string::npos);
    EXPECT_NE(text.find("E_JOURNAL=ON\r\n"), std::string::npos);

    // The bits of 0x288 have no key, so only 0x577 comes back.
    Table expected = table;
    expected.menu = 0x577;
    EXPECT_EQ(IfTab(scr, DEFSCR_SCREEN_EJ), expected);
}

TEST_F(ScrInfoTest, ExtremeRectanglesSurviveTheRoundTrip)
{
    CDefScrInfo scr;
    // Extents such as INT_MAX - INT_MIN do not fit an int, yet each rect must read back exactly.
    for (const _ScreenDefinition_Rect rect : {_ScreenDefinition_Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                                              _ScreenDefinition_Rect{INT_MAX, 0, INT_MIN, -1},
                                              _ScreenDefinition_Rect{-1920, 0, 0, 1080}}) {
        Table table;
        table.mask = DEFSCR_MASK_POSITION;
        table.rect = rect;
        ASSERT_TRUE(scr.SetScrIFTab(nullptr, DEFSCR_SCREEN_PGM, table));
        EXPECT_EQ(IfTab(scr, DEFSCR_SCREEN_PGM).rect, rect);
    }
}

TEST_F(ScrInfoTest, OnlyTheSelectedGroupsAreWritten)
{
    CDefScrInfo scr;
    Table table;
    table.mask = 0;
    table.selectString = "unused";
    // With an empty mask the call returns true without checking the screen number, and no file is
    // created; 99 would otherwise be refused.
    ASSERT_TRUE(scr.SetScrIFTab(nullptr, DEFSCR_TYPE_SCRNO(99), table));  // nothing to write: no checks
    EXPECT_FALSE(Exists("Data/Orlak.ini"));

    table.mask = DEFSCR_MASK_ZOOM;
    table.zoomSelect = 4;
    // Only the zoom group's key is written, so the new file holds just the section header and
    // ZOOM_SELECT.
    ASSERT_TRUE(scr.SetScrIFTab(nullptr, DEFSCR_SCREEN_PRTLOGO, table));
    EXPECT_EQ(Orlak(), "[SCREEN_PRTLOGO]\r\nZOOM_SELECT=4\r\n");
}

TEST_F(ScrInfoTest, AShorterColumnListLeavesTheFormerKeysBehind)
{
    CDefScrInfo scr;
    Table table;
    table.mask = DEFSCR_MASK_COLUMNS;
    table.columns = {{"A", 1, 0}, {"B", 2, 0}, {"C", 3, 0}};
    // Three columns are written, then one. COL_INFO_LST3 stays in the file, but the count written
    // with the list limits reading to one column.
    ASSERT_TRUE(scr.SetScrIFTab(nullptr, DEFSCR_SCREEN_MANAGE, table));
    table.columns = {{"X", 9, 1}};
    ASSERT_TRUE(scr.SetScrIFTab(nullptr, DEFSCR_SCREEN_MANAGE, table));
    EXPECT_NE(Orlak().find("COL_INFO_LST3=C,3,0"), std::string::npos);
    EXPECT_EQ(IfTab(scr, DEFSCR_SCREEN_MANAGE).columns, (ScreenColumnList{{"X", 9, 1}}));

    // An empty list reads back as no columns with the column bit clear, like a section with a zero
    // count.
    table.columns.clear();
    ASSERT_TRUE(scr.SetScrIFTab(nullptr, DEFSCR_SCREEN_MANAGE, table));
    const Table read = IfTab(scr, DEFSCR_SCREEN_MANAGE);
    EXPECT_TRUE(read.columns.empty());
    EXPECT_EQ(read.mask & DEFSCR_MASK_COLUMNS, 0u);
}

TEST_F(ScrInfoTest, TextsThatWouldReadBackDifferentlyAreRefusedBeforeWriting)
{
    CDefScrInfo scr;
    Table good;
    good.mask = DEFSCR_MASK_SELECT;
    good.selectString = "keep";
    // This first write creates the file whose text must stay unchanged when the bad tables below
    // are refused.
    ASSERT_TRUE(scr.SetScrIFTab(nullptr, DEFSCR_SCREEN_PGM, good));
    const std::string before = Orlak();

    Table bad;
    // A comma in the title would split it into more parts on reading, and a line break would end
    // the value early. Both are refused with JEXCTRL_ERR_WRITE, and the valid position group in
    // the same table is not written either.
    bad.mask = DEFSCR_MASK_POSITION | DEFSCR_MASK_COLUMNS;
    bad.rect = {1, 2, 3, 4};
    bad.columns = {{"Title, with comma", 10, 0}};
    EXPECT_FALSE(scr.SetScrIFTab(nullptr, DEFSCR_SCREEN_PGM, bad));
    EXPECT_EQ(scr.GetLastError(), JEXCTRL_ERR_WRITE);
    bad.mask = DEFSCR_MASK_POSITION | DEFSCR_MASK_SELECT2;
    bad.select2String = "two\nlines";
    EXPECT_FALSE(scr.SetScrIFTab(nullptr, DEFSCR_SCREEN_PGM, bad));
    EXPECT_EQ(scr.GetLastError(), JEXCTRL_ERR_WRITE);
    EXPECT_EQ(Orlak(), before);
}

// ---- snapshots -------------------------------------------------------------------------------

TEST_F(ScrInfoTest, ASnapshotDoesNotSeeLaterFileChangesButItsOwnWrites)
{
    // The file holds a current selection, one format and a SCREEN_PGM value before the snapshot is
    // taken.
    WriteOrlak("[COMMON_INFO]\r\nACTIVE_BRANCH=A\r\nACTIVE_ECR=MZ4150\r\nFMT_ODTTM_MNG=%H\r\n"
               "[SCREEN_PGM]\r\nSELECT_VALUE=1\r\n");
    CDefScrInfo scr;
    // The handle keeps the file's content as of this point; reads through it go on seeing that
    // content.
    ScrHdl hdl{scr, scr.CreateScrInfoHdl()};
    ASSERT_NE(hdl.handle, nullptr);
    EXPECT_EQ(scr.GetLastError(), JEXCTRL_OK);

    // A second object changes all three parts in the file after the snapshot was taken.
    CDefScrInfo other;
    ASSERT_TRUE(other.SetScrCurrInfo(nullptr, {"B", "MZ3900"}));
    ASSERT_TRUE(other.SetScrFmtInfo(nullptr, {"%M", "%d"}));
    Table value;
    value.mask = DEFSCR_MASK_VALUE;
    value.selectValue = 2;
    ASSERT_TRUE(other.SetScrIFTab(nullptr, DEFSCR_SCREEN_PGM, value));

    _ScreenDefinition_CurrentInformation curr;
    ASSERT_TRUE(scr.GetScrCurrInfo(hdl.handle, curr));
    EXPECT_EQ(curr.branchName, "A");
    // A null handle reads the file, which shows the other object's change.
    ASSERT_TRUE(scr.GetScrCurrInfo(nullptr, curr));
    EXPECT_EQ(curr.branchName, "B");
    _ScreenDefinition_FormatInformation fmt;
    ASSERT_TRUE(scr.GetScrFmtInfo(hdl.handle, fmt));
    EXPECT_EQ(fmt, (_ScreenDefinition_FormatInformation{"%H", "%Y%m%d"}));  // the icon format came from Base.ini
    EXPECT_EQ(IfTab(scr, DEFSCR_SCREEN_PGM, hdl.handle).selectValue, 1);
    EXPECT_EQ(IfTab(scr, DEFSCR_SCREEN_PGM).selectValue, 2);

    // Writes through the handle reach both.
    ASSERT_TRUE(scr.SetScrCurrInfo(hdl.handle, {"C", "MZ4150"}));
    ASSERT_TRUE(scr.GetScrCurrInfo(hdl.handle, curr));
    EXPECT_EQ(curr.branchName, "C");
    ASSERT_TRUE(scr.SetScrFmtInfo(hdl.handle, {"%S", "%j"}));
    ASSERT_TRUE(scr.GetScrFmtInfo(hdl.handle, fmt));
    EXPECT_EQ(fmt, (_ScreenDefinition_FormatInformation{"%S", "%j"}));
    Table table;
    table.mask = DEFSCR_MASK_COLUMNS | DEFSCR_MASK_MENU;
    table.menu = 0x040;
    table.columns = {{"T", 5, 1}};
    ASSERT_TRUE(scr.SetScrIFTab(hdl.handle, DEFSCR_SCREEN_PGM, table));
    for (HSCRINFO h : {hdl.handle, HSCRINFO(nullptr)}) {
        const Table read = IfTab(scr, DEFSCR_SCREEN_PGM, h);
        EXPECT_EQ(read.columns, table.columns);
        EXPECT_EQ(read.menu, 0x040u);
        // The write merges into the existing section. SELECT_VALUE from before stays, so its bit
        // is set besides the two written groups.
        EXPECT_EQ(read.mask, DEFSCR_MASK_COLUMNS | DEFSCR_MASK_MENU | DEFSCR_MASK_VALUE);
    }
}

// ---- default file and removal ----------------------------------------------------------------

TEST_F(ScrInfoTest, TheDefaultFileHoldsEveryScreensStartingEntry)
{
    // Removing the empty Data folder made by the fixture shows that CreateDefault makes it again.
    std::filesystem::remove(Path("Data"));  // the folder is made when missing
    CDefScrInfo scr;
    ASSERT_TRUE(scr.CreateDefault());
    EXPECT_EQ(scr.GetLastError(), JEXCTRL_OK);

    // The outputs are filled first so the check shows that the read clears them to the empty
    // selection.
    _ScreenDefinition_CurrentInformation curr{"x", "y"};
    ASSERT_TRUE(scr.GetScrCurrInfo(nullptr, curr));
    EXPECT_EQ(curr, _ScreenDefinition_CurrentInformation{});
    _ScreenDefinition_FormatInformation fmt;
    ASSERT_TRUE(scr.GetScrFmtInfo(nullptr, fmt));
    // These are the base definition's formats; the next test shows the built-in pair used when the
    // base has none.
    EXPECT_EQ(fmt, (_ScreenDefinition_FormatInformation{"%Y-%m-%d %H:%M", "%Y%m%d"}));

    // Expected per screen: the launcher starts from the base MENU_ENTRY, and three screens get
    // column lists with fixed titles and widths. Several others get a zero SCR_POSITION, and
    // SCREEN_SOUND is checked below to have no section at all.
    const auto cols = [](std::initializer_list<Col> c) { return ScreenColumnList(c); };
    struct Case {
        DEFSCR_TYPE_SCRNO scrNo;
        std::uint32_t mask;
        std::uint32_t menu;
        ScreenColumnList columns;
    } const cases[] = {
        {DEFSCR_SCREEN_ORLAK, 0x0001, kBaseMenu, {}},
        {DEFSCR_SCREEN_MANAGE, 0x0012, 0,
         cols({{"Branch", 100, 0}, {"ECR", 50, 0}, {"Customer", 100, 0}, {"Comment", 100, 0}, {"Update", 80, 0}})},
        {DEFSCR_SUBSCR_INLINEMNG, 0x0010, 0, cols({{"ECR Name", 100, 0}, {"IP Address", 100, 0}})},
        {DEFSCR_SUBSCR_FTPMNG, 0x0010, 0,
         cols({{"ECR Name", 100, 0}, {"IP Address", 100, 0}, {"FTP Port No.", 80, 2}, {"Login Name", 80, 0},
               {"Password", 80, 0}})},
        {DEFSCR_SUBSCR_OPTION, 0x0300, 0, {}},
        {DEFSCR_SCREEN_PGM, 0x0002, 0, {}},
        {DEFSCR_SCREEN_EDITPGM, 0x0002, 0, {}},
        {DEFSCR_SCREEN_EJ, 0x0002, 0, {}},
        {DEFSCR_SCREEN_VIEWEJ, 0x0002, 0, {}},
        {DEFSCR_SCREEN_SOUND, 0, 0, {}},
        {DEFSCR_SCREEN_PRTLOGO, 0, 0, {}},
        {DEFSCR_SCREEN_TCHKEY, 0, 0, {}},
        {DEFSCR_SCREEN_CHKWND, 0x0002, 0, {}},
        {DEFSCR_SCREEN_VERSION, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrNo);
        const Table table = IfTab(scr, c.scrNo);
        EXPECT_EQ(table.mask, c.mask);
        EXPECT_EQ(table.menu, c.menu);
        EXPECT_EQ(table.columns, c.columns);
        EXPECT_TRUE(table.columns2.empty());
        EXPECT_EQ(table.rect, _ScreenDefinition_Rect{});
        EXPECT_EQ(table.selectString, "");
    }
    // SCREEN_PGM's position is written as four zeros, and the first line end of the file is CR LF.
    const std::string text = Orlak();
    EXPECT_NE(text.find("[SCREEN_PGM]\r\nSCR_POSITION=0,0,0,0\r\n"), std::string::npos);
    EXPECT_EQ(text.find("SCREEN_SOUND"), std::string::npos);
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);  // CR LF lines
}

TEST_F(ScrInfoTest, TheDefaultFormatsApplyWhenTheBaseDefinitionHasNone)
{
    // A base definition with only ROOT_PATH has no formats and no MENU_ENTRY. The default file
    // then gets the built-in formats, and the launcher menu starts at zero.
    WriteBase("[EXEC_ENV]\r\nROOT_PATH=.\\Data\r\n");
    CDefScrInfo scr;
    ASSERT_TRUE(scr.CreateDefault());
    _ScreenDefinition_FormatInformation fmt;
    ASSERT_TRUE(scr.GetScrFmtInfo(nullptr, fmt));
    EXPECT_EQ(fmt, (_ScreenDefinition_FormatInformation{"%d/%m/%Y %H:%M:%S", "%y%m%d"}));
    EXPECT_EQ(IfTab(scr, DEFSCR_SCREEN_ORLAK).menu, 0u);
}

TEST_F(ScrInfoTest, TheDefaultFileIsNotMadeOverAnotherOrWhereItCannotBe)
{
    // An existing file is not overwritten: the call fails with JEXCTRL_ERR_SCRDEF_EXIST and the
    // text stays byte for byte.
    WriteOrlak("[COMMON_INFO]\r\nACTIVE_BRANCH=Mine\r\n");
    CDefScrInfo scr;
    EXPECT_FALSE(scr.CreateDefault());
    EXPECT_EQ(scr.GetLastError(), JEXCTRL_ERR_SCRDEF_EXIST);
    EXPECT_EQ(Orlak(), "[COMMON_INFO]\r\nACTIVE_BRANCH=Mine\r\n");

    // A root path that passes through a plain file cannot become a folder, which gives
    // JEXCTRL_ERR_SCRDEF_FOLDER.
    Write("plain-file", "not a folder");
    WriteBase("[EXEC_ENV]\r\nROOT_PATH=.\\plain-file\\Data\r\n");
    CDefScrInfo noFolder;
    EXPECT_FALSE(noFolder.CreateDefault());
    EXPECT_EQ(noFolder.GetLastError(), JEXCTRL_ERR_SCRDEF_FOLDER);

    // A 300-character file name in an existing folder cannot be created, which gives the separate
    // error JEXCTRL_ERR_SCRDEF_CREATE.
    WriteBase("[EXEC_ENV]\r\nROOT_PATH=.\\Data\r\nFILE_EXECDEF=" + std::string(300, 'n') + "\r\n");
    CDefScrInfo noFile;
    EXPECT_FALSE(noFile.CreateDefault());
    EXPECT_EQ(noFile.GetLastError(), JEXCTRL_ERR_SCRDEF_CREATE);
}

TEST_F(ScrInfoTest, RemovingDeletesTheFileOnce)
{
    CDefScrInfo scr;
    ASSERT_TRUE(scr.CreateDefault());
    // The first removal deletes the file. A second one has nothing to delete and fails with
    // JEXCTRL_ERR_REMOVE.
    ASSERT_TRUE(scr.RemoveScrInfo());
    EXPECT_EQ(scr.GetLastError(), JEXCTRL_OK);
    EXPECT_FALSE(Exists("Data/Orlak.ini"));
    EXPECT_FALSE(scr.RemoveScrInfo());
    EXPECT_EQ(scr.GetLastError(), JEXCTRL_ERR_REMOVE);
    ASSERT_TRUE(scr.CreateDefault());  // a removed file can be made anew
}

}  // namespace
