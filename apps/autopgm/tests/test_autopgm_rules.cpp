// The auto program tool's rules without a window: the command line switch, the drag block, the
// command texts handed to the dialogs and the program editor, and the line remembered in the
// screen definition.

#include "AutopgmRules.h"
#include "BranchTestInstall.h"
#include "CDefScrInfo.h"
#include "ToolRules.h"

#include <gtest/gtest.h>

namespace {

// Only a single argument equal to "/S", in either case, turns the switch on. Extra arguments,
// "/SS" or a missing slash turn it off.
TEST(AutopgmRules, AllFieldsOnlyForACommandLineOfSlashS)
{
    struct Case {
        QStringList arguments;
        bool on;
    };
    const Case cases[] = {
        {{"/S"}, true}, {{"/s"}, true}, {{}, false}, {{"/S", "more"}, false}, {{"/SS"}, false}, {{"S"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutopgmAllFields(c.arguments), c.on) << c.arguments.join(' ').toStdString();
}

TEST(AutopgmRules, DragBlockHoldsDenyFlagsPathAndThreeSpareBytes)
{
    const std::string path = "/data/Eastgate/PROGRAM/FILE001P.TXT";
    // Layout: four deny-flag bytes low byte first (0x01020310 gives 10 03 02 01), then the path,
    // its zero byte and three more bytes, so the size is path + 8.
    const std::string block = AutopgmDragBlock(0x01020310, path);
    ASSERT_EQ(block.size(), path.size() + 8);
    EXPECT_EQ(block.substr(0, 4), std::string("\x10\x03\x02\x01", 4));
    EXPECT_EQ(block.substr(4, path.size()), path);
    EXPECT_EQ(block[4 + path.size()], '\0');
    std::uint32_t deny = 0;
    std::string back;
    ASSERT_TRUE(AutopgmReadDragBlock(block, deny, back));
    EXPECT_EQ(deny, 0x01020310u);
    EXPECT_EQ(back, path);

    // Blocks from another program: too short, a path without its end, an empty path.
    for (const std::string& bad : {std::string("\x01\x02", 2), std::string("\0\0\0\0/a/b", 8), std::string(8, '\0'),
                                  std::string()}) {
        deny = 7;
        back = "kept";
        EXPECT_FALSE(AutopgmReadDragBlock(bad, deny, back));
        EXPECT_EQ(back, "kept");
    }
}

TEST(AutopgmRules, CommandTextsForTheDialogsAndTheEditor)
{
    const std::string path = "/shop data/PROGRAM/FILE001P.TXT";
    // What each command icon's arguments become with a file attached.
    EXPECT_EQ(AutopgmWithFile("/RECEIVE ", path), "/RECEIVE  \"" + path + "\"");
    struct Case {
        std::string arguments;
        std::string text;
    };
    // AutopgmCommandText drops the closing quote. Empty arguments with a file reduce to the bare
    // path, and a blank empty quote pair reduces to "".
    const Case cases[] = {
        {AutopgmWithFile("/RECEIVE ", path), "/RECEIVE  \"" + path},  // two blanks, no closing quote
        {AutopgmWithFile("/SEND ", path), "/SEND  \"" + path},
        {AutopgmWithFile("", path), path},                            // the CF card dialog: the bare path
        {"/SEND ", "/SEND "},
        {"", ""},
        {"  \"\"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutopgmCommandText(c.arguments), c.text) << c.arguments;

    EXPECT_EQ(AutopgmProgramArguments(""), QStringList());
    EXPECT_EQ(AutopgmProgramArguments("/S"), QStringList({"/S"}));
    EXPECT_EQ(AutopgmProgramArguments(AutopgmWithFile("", path)), QStringList({QString::fromStdString(path)}));
    // A quoted path becomes one argument despite its blank, after "/S" when that is present.
    EXPECT_EQ(AutopgmProgramArguments(AutopgmWithFile("/S", path)), QStringList({"/S", QString::fromStdString(path)}));
}

TEST(AutopgmRules, TargetsReadAsProgramsOrDialogs)
{
    struct Case {
        const char* target;
        std::uint32_t functions;
        AutopgmAction action;
    };
    // "/C" gives the CF dialog only when functions has bit 0x8 (0xF yes, 0x7 no). Other letters,
    // or a bare slash, are Unknown, and a program path is started.
    const Case cases[] = {
        {"/R", 0x7, AutopgmAction::Receive},       {"/S", 0x7, AutopgmAction::Send},
        {"/C", 0xF, AutopgmAction::CfDialog},      {"/C", 0x7, AutopgmAction::CfNotOffered},
        {"/X", 0xF, AutopgmAction::Unknown},       {"/", 0xF, AutopgmAction::Unknown},
        {"/opt/jex/bin/Jex_Pgmedit", 0, AutopgmAction::StartProgram},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutopgmActionOf(c.target, c.functions), c.action) << c.target;
    // There are four command icons. The second is the editor in the given folder, with "/S" only
    // when all fields are on, and deny mask 0x10, the bit a file denied viewing carries.
    const auto icons = AutopgmCommandIcons("/opt/jex/bin", true);
    ASSERT_EQ(icons.size(), 4u);
    EXPECT_EQ(icons[1].target, "/opt/jex/bin/Jex_Pgmedit");
    EXPECT_EQ(icons[1].arguments, "/S");
    EXPECT_EQ(icons[1].denyMask, 0x10u);
    EXPECT_EQ(AutopgmCommandIcons("/opt/jex/bin", false)[1].arguments, "");
}

TEST(AutopgmRules, StoredWindowOfZeroOpensAtTheDefaultPlace)
{
    // An all-zero rectangle means nothing stored and yields the default place 40,20; any other
    // rectangle is kept as given.
    EXPECT_EQ(AutopgmWindowRect({}), (_ScreenDefinition_Rect{40, 20, 520, 400}));
    EXPECT_EQ(AutopgmWindowRect({10, 10, 300, 200}), (_ScreenDefinition_Rect{10, 10, 300, 200}));
}

class ToolLineTest : public BranchTestInstall {
protected:
    // Writes the screen definition directly, so a test can set the stored line and ECR text as if
    // a dialog had ended.
    static void Store(std::uint32_t mask, std::int32_t value, const std::string& text)
    {
        _ScreenDefinition_InterfaceTable table;
        table.mask = mask;
        table.selectValue = value;
        table.selectString = text;
        ASSERT_TRUE(CDefScrInfo().SetScrIFTab(nullptr, DEFSCR_SCREEN_PGM, table));
    }
};

TEST_F(ToolLineTest, PreferredLineFollowsTheModelThenWhatWasRemembered)
{
    // Nothing remembered yet: the first line the model offers, no ECR.
    struct Case {
        std::uint32_t functions;
        std::int32_t line;
    };
    // With nothing stored, the line is the lowest offered bit: 0x7 gives 1, 0x6 gives 2, 0x4 gives
    // 4. Without bits 0x1, 0x2 or 0x4 (0x8) it is 0, and there is no ECR.
    for (const Case c : {Case{0x7, 1}, Case{0x6, 2}, Case{0x4, 4}, Case{0x8, 0}}) {
        const ToolLine line = ToolPreferredLine(c.functions, DEFSCR_SCREEN_PGM);
        EXPECT_EQ(line.line, c.line);
        EXPECT_FALSE(line.terminal);
    }
    // "FTP_AF" is no ECR number: 0, and what the dialog ends with replaces it.
    Store(DEFSCR_MASK_VALUE | DEFSCR_MASK_SELECT, 4, "FTP_AF");
    ToolLine line = ToolPreferredLine(0x7, DEFSCR_SCREEN_PGM);
    EXPECT_EQ(line.line, 4);
    EXPECT_EQ(line.terminal, std::optional<std::int16_t>(0));
    // ToolStoreLine saves the ECR as text ("3"), which ToolPreferredLine reads back as terminal 3.
    ASSERT_TRUE(ToolStoreLine(DEFSCR_SCREEN_PGM, 2, 3));
    line = ToolPreferredLine(0x7, DEFSCR_SCREEN_PGM);
    EXPECT_EQ(line.line, 2);
    EXPECT_EQ(line.terminal, std::optional<std::int16_t>(3));
    _ScreenDefinition_InterfaceTable table;
    ASSERT_TRUE(CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_PGM, table));
    EXPECT_EQ(table.selectString, "3");
    // Online takes no ECR number.
    ASSERT_TRUE(ToolStoreLine(DEFSCR_SCREEN_PGM, 1, -1));
    EXPECT_FALSE(ToolPreferredLine(0x7, DEFSCR_SCREEN_PGM).terminal);
    // ToolLeadingNumber reads the leading digits, so "12abc" gives 12 and a string without digits
    // gives 0.
    EXPECT_EQ(ToolLeadingNumber("12abc"), 12);
    EXPECT_EQ(ToolLeadingNumber(""), 0);
}

} // namespace
