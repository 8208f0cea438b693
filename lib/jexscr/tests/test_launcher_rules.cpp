// The launcher's decisions without a window: the functions offered for a branch, the branch bar,
// a branch chosen in the bar, where the window goes and which tool program a function starts.

#include "AplaTestInstall.h"
#include "CDefScrInfo.h"
#include "CJexAplaRules.h"
#include "JexAplaFunctions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>

namespace {

// Fixture whose tests write the model list, branch list and screen definition through the base
// fixture's helpers, then ask m_rules what follows from them.
class AplaRulesTest : public AplaTest {
protected:
    // Reads the stored current branch and model through CDefScrInfo, apart from m_rules, so a test
    // can check what ChooseBranch or StoreWindow left in the screen definition.
    _ScreenDefinition_CurrentInformation Current() const
    {
        _ScreenDefinition_CurrentInformation current;
        CDefScrInfo().GetScrCurrInfo(nullptr, current);
        return current;
    }

    // One rules object serves every case of a test. The loops rewrite the files between calls and
    // expect the new answers, so its results follow the files on each call.
    CJexAplaRules m_rules;
};

TEST(AplaFunctions, TableCoversTheGridOnce)
{
    // The unused cell is put in first, so an entry placed there fails its insert. Nine cells at
    // the end therefore means eight entries, each on a cell of its own.
    std::set<std::pair<int, int>> cells{{kJexAplaUnusedRow, kJexAplaUnusedColumn}};
    std::uint32_t bits = 0;
    for (const JexAplaFuncInfo& info : JexAplaFunctions()) {
        EXPECT_TRUE(cells.insert({info.row, info.column}).second) << info.name;
        // Each entry must own a bit no earlier entry has. Their union must equal
        // kAplaAllFunctions, so every bit of the full mask belongs to some function.
        EXPECT_EQ(bits & info.bit, 0u) << info.name;
        bits |= info.bit;
        // Looking a function up must return the table's own entry, compared by address rather than
        // by value.
        EXPECT_EQ(&JexAplaFuncOf(info.func), &info);
    }
    EXPECT_EQ(cells.size(), 9u);
    EXPECT_EQ(bits, kAplaAllFunctions);
}

TEST(AplaFunctions, DefaultOnlyWhenNothingIsEnabled)
{
    struct Case {
        std::uint32_t enable;
        std::uint32_t applied;
    };
    // A zero enable mask becomes 0x401. Every nonzero mask here passes through unchanged,
    // including 0x002 alone, which lacks the 0x401 bits.
    const Case cases[] = {{0, 0x401}, {0x401, 0x401}, {0x002, 0x002}, {0x110, 0x110}, {0x577, 0x577}};
    for (const Case& c : cases)
        EXPECT_EQ(JexAplaEffectiveMask(c.enable), c.applied) << std::hex << c.enable;
}

// The functions of a branch: its model's AND the screen definition's, or the default.
TEST_F(AplaRulesTest, FunctionMaskOfABranch)
{
    struct Case {
        const char* what;
        std::uint32_t modelMask;
        std::uint32_t screenMask;
        std::string branch;
        std::uint32_t expected;
    };
    // Worked intersection: the model's 0x001|0x002|0x020|0x400 is 0x423 and the screen's
    // 0x002|0x004|0x020|0x100 is 0x126, so 0x423 & 0x126 is 0x022. An empty result, such as 0x010
    // & 0x567, falls back to 0x401, as do an empty branch and one not in the list. The branch is
    // matched without regard to case.
    const Case cases[] = {
        {"all on both sides", kAplaAllFunctions, kAplaAllFunctions, "Shop", kAplaAllFunctions},
        {"intersection", 0x001 | 0x002 | 0x020 | 0x400, 0x002 | 0x004 | 0x020 | 0x100, "Shop", 0x022},
        {"intersection without branch management", 0x110, kAplaAllFunctions, "Shop", 0x110},
        {"empty intersection", 0x010, 0x567, "Shop", 0x401},
        {"model permits nothing", 0, kAplaAllFunctions, "Shop", 0x401},
        {"screen definition permits nothing", kAplaAllFunctions, 0, "Shop", 0x401},
        {"branch not in the list", kAplaAllFunctions, kAplaAllFunctions, "Elsewhere", 0x401},
        {"no branch", kAplaAllFunctions, kAplaAllFunctions, "", 0x401},
        {"name in other case", 0x002, kAplaAllFunctions, "SHOP", 0x002},
    };
    // Each case rewrites all three files, so no case depends on what the one before left.
    for (const Case& c : cases) {
        WriteModels({{"MZ1", c.modelMask}});
        WriteBranches({{"Shop", "MZ1"}});
        WriteScreenDef("Shop", "MZ1", c.screenMask);
        EXPECT_EQ(m_rules.FunctionMask(c.branch), c.expected) << c.what;
    }
}

TEST_F(AplaRulesTest, FunctionMaskWithoutDefinitionFiles)
{
    // A missing Base.ini, or a model list with no branch list, gives the default 0x401 and no
    // failure.
    EXPECT_EQ(m_rules.FunctionMask("Shop"), 0x401u) << "no Base.ini";
    WriteModels({{"MZ1", kAplaAllFunctions}});
    EXPECT_EQ(m_rules.FunctionMask("Shop"), 0x401u) << "no branch list";
}

TEST_F(AplaRulesTest, BarListsBranchesSortedAndSelectsTheCurrentOne)
{
    WriteModels({{"MZ1", kAplaAllFunctions}, {"MZ2", 0x401}});
    WriteBranches({{"millbrook", "MZ2"}, {"Zeta", "MZ1"}, {"Eastgate", "MZ1"}, {"alpha", "MZ1"}, {"Alpha2", "MZ2"}});
    struct Case {
        std::string branch;
        std::string model;
        int selected;
    };
    // The bar lists branches sorted without regard to case: "alpha", "Alpha2", "Eastgate",
    // "millbrook", "Zeta". selected is the index of the stored branch, also matched without case,
    // so "MILLBROOK" selects 3, while bar.branch keeps the stored spelling. An empty stored model
    // stays empty even for a listed branch.
    const Case cases[] = {
        {"Eastgate", "MZ1", 2}, {"MILLBROOK", "MZ2", 3}, {"alpha", "MZ1", 0},
        // Not in the list: no selection, and the stored model is shown as it stands.
        {"Gone", "MZ9", -1}, {"", "", -1}, {"Eastgate", "", 2},
    };
    for (const Case& c : cases) {
        WriteScreenDef(c.branch, c.model);
        const JexAplaBar bar = m_rules.ReadBar();
        EXPECT_EQ(bar.branches, (CStringList{"alpha", "Alpha2", "Eastgate", "millbrook", "Zeta"}));
        EXPECT_EQ(bar.selected, c.selected) << c.branch;
        EXPECT_EQ(bar.branch, c.branch);
        EXPECT_EQ(bar.ecrModel, c.model);
    }
}

TEST_F(AplaRulesTest, BarWithoutBranches)
{
    WriteModels({{"MZ1", kAplaAllFunctions}});
    WriteScreenDef("Eastgate", "MZ1");
    // A model list with no branch list gives an empty bar with nothing selected, yet the stored
    // model still comes through.
    const JexAplaBar bar = m_rules.ReadBar();
    EXPECT_TRUE(bar.branches.empty());
    EXPECT_EQ(bar.selected, -1);
    EXPECT_EQ(bar.ecrModel, "MZ1");
}

TEST_F(AplaRulesTest, BarOfDamagedFiles)
{
    WriteModels({{"MZ1", kAplaAllFunctions}});
    // The explicit length keeps the embedded NUL bytes. The same damaged text goes into both
    // files, and the branch list also gets a 70000-byte tail.
    const std::string garbage("\0\xff[[[=\r\r\n=]\x01BRANCH_LIST]\nA=B\n[BRANCH_LIST\n\xfe", 30);
    Write("Data/DefList.ini", garbage + std::string(70000, 'x'));
    Write("Data/Orlak.ini", garbage);
    const JexAplaBar bar = m_rules.ReadBar();
    EXPECT_EQ(bar.selected, -1);
    // Whatever branch the damaged screen definition yields, its mask is the default.
    EXPECT_EQ(m_rules.FunctionMask(bar.branch), 0x401u);
}

TEST_F(AplaRulesTest, ChoosingABranchStoresItWithItsModel)
{
    WriteDemo();
    // ChooseBranch stores the branch together with the model the branch list gives it, MZ3900 for
    // Millbrook in the demo. A stored choice has an empty message.
    EXPECT_EQ(m_rules.ChooseBranch("Millbrook"), JexAplaChoice::Stored);
    EXPECT_EQ(Current(), (_ScreenDefinition_CurrentInformation{"Millbrook", "MZ3900"}));
    EXPECT_EQ(m_rules.ChoiceMessage(JexAplaChoice::Stored, "Millbrook"), "");
}

TEST_F(AplaRulesTest, BranchWithADamagedUpdateTimeCanStillBeChosen)
{
    WriteDemo();
    // The branch's own section holds an out-of-range date and time, yet the choice is stored, so
    // that value plays no part in choosing.
    Write("Data/DefList.ini", "[BRANCH_LIST]\r\nEastgate=MZ4150\r\nMillbrook=MZ3900\r\n[Millbrook]\r\n"
                              "STRING_DATETIME=2026,13,45,99,99,99\r\n");
    EXPECT_EQ(m_rules.ChooseBranch("Millbrook"), JexAplaChoice::Stored);
    EXPECT_EQ(Current(), (_ScreenDefinition_CurrentInformation{"Millbrook", "MZ3900"}));
}

TEST_F(AplaRulesTest, RefusedChoicesStoreNothing)
{
    WriteDemo();
    // The rewritten list keeps Eastgate, adds a name with a colon and no longer holds Millbrook.
    Write("Data/DefList.ini", "[BRANCH_LIST]\r\nEastgate=MZ4150\r\nBad:Name=MZ4150\r\n");
    const std::string before = Read("Data/Orlak.ini");
    struct Case {
        std::string name;
        JexAplaChoice choice;
        std::string message;
    };
    // Messages name the branch list by its absolute path, which the expected text builds from the
    // current folder.
    const std::string defList = std::filesystem::current_path().string() + "/Data/DefList.ini";
    // "a/b" is not in the list at all, yet it is refused as a bad name rather than as unlisted, so
    // the name check wins over the list check.
    const Case cases[] = {
        {"Bad:Name", JexAplaChoice::BadName,
         "The branch name \"Bad:Name\" cannot stand as a folder name or INI key. Correct it in " + defList + "."},
        {"a/b", JexAplaChoice::BadName,
         "The branch name \"a/b\" cannot stand as a folder name or INI key. Correct it in " + defList + "."},
        {"Millbrook", JexAplaChoice::NotListed, "The branch \"Millbrook\" is no longer in the branch list."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_rules.ChooseBranch(c.name), c.choice) << c.name;
        EXPECT_EQ(m_rules.ChoiceMessage(c.choice, c.name), c.message);
        // A refused choice leaves the screen definition byte for byte as it was.
        EXPECT_EQ(Read("Data/Orlak.ini"), before) << c.name;
    }
}

TEST_F(AplaRulesTest, ChoiceThatCannotBeWritten)
{
    WriteDemo();
    // A folder where the screen definition must be: it cannot be replaced.
    std::filesystem::remove(Path("Data/Orlak.ini"));
    std::filesystem::create_directories(Path("Data/Orlak.ini"));
    // The write fails, which gives NotStored, and the message names the screen definition by its
    // absolute path.
    EXPECT_EQ(m_rules.ChooseBranch("Millbrook"), JexAplaChoice::NotStored);
    EXPECT_EQ(m_rules.ChoiceMessage(JexAplaChoice::NotStored, "Millbrook"),
              "The current branch could not be stored in " + std::filesystem::current_path().string() +
                  "/Data/Orlak.ini.");
    // The failed write leaves the folder standing where it was.
    EXPECT_TRUE(std::filesystem::is_directory(Path("Data/Orlak.ini")));
}

TEST(AplaWindowPlace, StoredPositionOnlyForTheSameSizeOnAScreen)
{
    using Rect = _ScreenDefinition_Rect;
    // Two screens side by side, given as left, top, right, bottom.
    const std::vector<Rect> screens{{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}};
    struct Case {
        const char* what;
        std::optional<Rect> stored;
        std::vector<Rect> screens;
        std::optional<std::pair<int, int>> place;
    };
    // The window is 300 wide and 400 high, so {100, 50, 400, 450} fits (400 - 100 = 300 and 450 -
    // 50 = 400) and its top-left is returned, while a right edge of 401 or a bottom of 449 is
    // refused. The rectangle only has to overlap a screen: {-250, -20, 50, 380} reaches into the
    // first. With no screens known, the size alone decides.
    const Case cases[] = {
        {"same size", Rect{100, 50, 400, 450}, screens, std::pair{100, 50}},
        {"on the second screen", Rect{1500, 10, 1800, 410}, screens, std::pair{1500, 10}},
        {"partly off the screens", Rect{-250, -20, 50, 380}, screens, std::pair{-250, -20}},
        {"width differs", Rect{100, 50, 401, 450}, screens, std::nullopt},
        {"height differs", Rect{100, 50, 400, 449}, screens, std::nullopt},
        {"empty", Rect{0, 0, 0, 0}, screens, std::nullopt},
        {"inverted", Rect{400, 450, 100, 50}, screens, std::nullopt},
        {"none stored", std::nullopt, screens, std::nullopt},
        {"on no screen", Rect{3000, 50, 3300, 450}, screens, std::nullopt},
        {"screens unknown", Rect{3000, 50, 3300, 450}, {}, std::pair{3000, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CJexAplaRules::WindowPlace(c.stored, 300, 400, c.screens), c.place) << c.what;
}

TEST_F(AplaRulesTest, WindowRectangleStoredAsLeftTopHeightWidth)
{
    WriteDemo();
    CJexAplaRules rules;
    EXPECT_EQ(rules.StoredWindow(), std::nullopt);
    // {120, 90, 420, 490} is 300 wide and 400 high, so the key is written as left 120, top 90,
    // height 400, width 300, and reads back as the same rectangle.
    ASSERT_TRUE(rules.StoreWindow({120, 90, 420, 490}));
    EXPECT_NE(Read("Data/Orlak.ini").find("SCR_POSITION=120,90,400,300\r\n"), std::string::npos);
    EXPECT_EQ(rules.StoredWindow(), (_ScreenDefinition_Rect{120, 90, 420, 490}));
    // The launcher's other keys stay as they were.
    EXPECT_EQ(rules.FunctionMask("Eastgate"), kAplaAllFunctions);
    EXPECT_EQ(Current(), (_ScreenDefinition_CurrentInformation{"Eastgate", "MZ4150"}));
}

TEST_F(AplaRulesTest, ToolProgramsBesideTheLauncher)
{
    WriteDemo();
    char self[4096] = {};
    // readlink does not terminate its result. The zeroed buffer, filled to at most its size minus
    // one, keeps a terminator at the end.
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string ownFolder = std::filesystem::path(self).parent_path().string();
    struct Case {
        JexAplaFunc func;
        std::string folder;
        std::string path;
    };
    // A folder with or without a trailing slash yields a single separator. An empty folder means
    // the folder of the running program. Brmn and Vrmn yield an empty path whatever the folder.
    const Case cases[] = {
        {JexAplaFunc::Pgmn, "/opt/jex/bin", "/opt/jex/bin/Jex_Autopgm"},
        {JexAplaFunc::Ejmn, "/opt/jex/bin", "/opt/jex/bin/Jex_Ej"},
        {JexAplaFunc::Pemn, "/opt/jex/bin/", "/opt/jex/bin/Jex_FullChkWnd"},
        {JexAplaFunc::Pgmn, "", ownFolder + "/Jex_Autopgm"},
        {JexAplaFunc::Brmn, "/opt/jex/bin", ""},
        {JexAplaFunc::Vrmn, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_rules.ToolPath(c.func, c.folder), c.path) << JexAplaFuncOf(c.func).name;
}

} // namespace
