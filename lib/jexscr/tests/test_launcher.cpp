// The launcher as the operator sees it, offscreen over a temporary installation: its texts and
// grid, the functions each mask offers, the branch bar and a branch chosen in it, where the
// window opens, what every button and menu item starts, and a damaged or missing definition.

#include "AplaTestInstall.h"
#include "CDefScrInfo.h"
#include "CDefBaseInfo.h"
#include "CJexApla.h"
#include "JexScrTest.h"
#include "TestDir.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the launcher dialog through its public calls, real Qt key and mouse input, and child
// widgets found by object name, then checks the widgets, the definition files on disk and which
// functions were asked for. The helpers below turn the function table into bit masks of shown
// buttons and enabled menu items, so most checks compare one number with an expected mask.
// RecordingApla turns screens and tool programs into recorded notes, with an optional callback
// that rewrites definitions mid-call. LauncherTest calls WriteDemo before every test, and
// FirstStartTest moves the working folder away from any installation. kTestProgram is the program
// each generated tool script runs.
const std::string kTestProgram = JEX_TEST_EXIT_PROGRAM;

QString Text(std::string_view text)
{
    // The explicit length means a string_view that is not null-terminated is read only up to its
    // size.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QToolButton* Button(const CJexApla& apla, const JexAplaFuncInfo& info)
{
    // Each button is found by the object name "button" followed by the function's table name.
    // TitleMenusBarAndGrid asserts that every one exists, and the mask helpers rely on that.
    return apla.findChild<QToolButton*>("button" + Text(info.name));
}

QAction* MenuItem(const CJexApla& apla, const JexAplaFuncInfo& info)
{
    // Help-menu entries take the prefix "help" and all others take "function". One table entry
    // therefore names both its button and its menu item.
    return apla.findChild<QAction*>((info.menu == JexAplaMenu::Help ? "help" : "function") + Text(info.name));
}

// The functions whose buttons are shown, and those whose menu items are enabled.
std::uint32_t ShownMask(const CJexApla& apla)
{
    // isHidden is used rather than isVisible, so a button counts by its own state even before the
    // window is shown.
    std::uint32_t mask = 0;
    for (const JexAplaFuncInfo& info : JexAplaFunctions())
        if (!Button(apla, info)->isHidden())
            mask |= info.bit;
    return mask;
}

// This is the same walk as ShownMask, but over menu items and isEnabled. The tests expect both
// masks to be equal, so buttons and menu items must follow one mask.
std::uint32_t EnabledMask(const CJexApla& apla)
{
    std::uint32_t mask = 0;
    for (const JexAplaFuncInfo& info : JexAplaFunctions())
        if (MenuItem(apla, info)->isEnabled())
            mask |= info.bit;
    return mask;
}

QComboBox* Combo(const CJexApla& apla) { return apla.findChild<QComboBox*>("comboBrn"); }
QLineEdit* EcrField(const CJexApla& apla) { return apla.findChild<QLineEdit*>("editEcr"); }

// The names are kept in the combo's own order, so comparing lists also checks how the launcher
// sorts branches.
QStringList Branches(const CJexApla& apla)
{
    QStringList names;
    for (int i = 0; i < Combo(apla)->count(); ++i)
        names << Combo(apla)->itemText(i);
    return names;
}

// A launcher whose screens and tool programs only note that they were asked for, and can change
// the definition files meanwhile, as the real ones do.
class RecordingApla : public CJexApla {
public:
    // Each override appends here in call order. Tests compare the whole vector, which proves that
    // exactly one function ran.
    std::vector<std::string> m_calls;
    // This runs after each note except the options dialog. It stands for a screen or program that
    // rewrites the definitions while it runs.
    std::function<void()> m_meanwhile;
    // This is the options dialog's answer. When it is unset, the dialog counts as cancelled and
    // RunOptionsDialog returns false.
    std::function<bool()> m_options;

protected:
    bool RunOptionsDialog() override
    {
        m_calls.push_back("options");
        return m_options && m_options();
    }
    void RunBranchManagement() override { Note("branch management"); }
    void RunVersionDialog() override { Note("version"); }
    void RunSoundScreen() override { Note("sound"); }
    void RunConversionScreen(int mode) override { Note("conversion " + std::to_string(mode)); }
    // ToolPath joins the folder and the function's program name. The expected calls show the
    // result, for example "bin/Jex_Autopgm".
    void RunToolProgram(JexAplaFunc func) override { Note("program " + Rules().ToolPath(func, "bin")); }

private:
    // The call is recorded before m_meanwhile runs, so the note exists whatever the callback
    // changes on disk.
    void Note(std::string call)
    {
        m_calls.push_back(std::move(call));
        if (m_meanwhile)
            m_meanwhile();
    }
};

class LauncherTest : public AplaTest {
protected:
    // Tests that need other definitions overwrite these files after SetUp.
    void SetUp() override
    {
        AplaTest::SetUp();
        WriteDemo();
    }
    // Because ASSERT_TRUE is inside a helper, a window that is never exposed returns only from
    // Open. The caller then goes on, and its own checks fail.
    static void Open(CJexApla& apla)
    {
        apla.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&apla));
    }
    // This reads back the stored current branch and model, so a choice in the bar can be compared
    // with what actually reached disk.
    _ScreenDefinition_CurrentInformation Current() const
    {
        _ScreenDefinition_CurrentInformation current;
        CDefScrInfo().GetScrCurrInfo(nullptr, current);
        return current;
    }
    // A tool program in the test's own tool folder: the stand-in program, ending with the given
    // code once the release file appears.
    std::string Tool(const char* name, int code) const
    {
        // The script execs kTestProgram with the exit code and "--wait" pointing at the "release"
        // file. owner_all makes it runnable. The folder, not the script, is returned because
        // SetToolFolder takes a folder. Tests release the tool by writing that file from a timer.
        const std::string folder = Path("bin");
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/" + name;
        std::ofstream(path) << "#!/bin/sh\nexec '" << kTestProgram << "' " << code << " --wait '" << Path("release")
                            << "'\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return folder;
    }
};

TEST_F(LauncherTest, TitleMenusBarAndGrid)
{
    // This uses the definitions from SetUp unchanged, so it checks the default layout and texts.
    CJexApla apla;
    Open(apla);
    EXPECT_EQ(apla.windowTitle(), "Orlak");
    EXPECT_FALSE(apla.windowIcon().isNull());

    auto* bar = apla.findChild<QMenuBar*>("menuBar");
    ASSERT_NE(bar, nullptr);
    QStringList menus;
    for (QAction* menu : bar->actions())
        menus << menu->text();
    // Each menu title carries its accelerator letter in parentheses. The comparison is exact, so
    // letters and order are fixed.
    EXPECT_EQ(menus, (QStringList{"Function(&F)", "Help(&H)"}));
    const auto texts = [&](const char* name) {
        QStringList items;
        for (QAction* item : apla.findChild<QMenu*>(name)->actions())
            items << (item->isSeparator() ? QString("--") : item->text());
        return items;
    };
    EXPECT_EQ(texts("menuFunction"),
              (QStringList{"Branch Management(&B)...", "Auto Pgm Maintenance(&P)...", "Electronic Journal Z(&E)...",
                           "Sound(&S)...", "Graphic LOGO(&G)...", "Touch Key(&T)...", "Full Check Window(&C)...",
                           "Graphic Message(&M)...", "--", "Orlak Exit(&X)"}));
    EXPECT_EQ(texts("menuHelp"), (QStringList{"About Orlak(&A)..."}));

    EXPECT_EQ(apla.findChild<QLabel*>("labelEcr")->text(), "ECR:");
    EXPECT_TRUE(EcrField(apla)->isReadOnly());

    auto* grid = qobject_cast<QGridLayout*>(apla.findChild<QWidget*>("gridFunctions")->layout());
    ASSERT_NE(grid, nullptr);
    // A button is mapped to its grid cell through its index in the layout. The spans are read but
    // not used.
    const auto cellOf = [&](QWidget* button) {
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(button), &row, &column, &rows, &columns);
        return std::pair{row, column};
    };
    for (const JexAplaFuncInfo& info : JexAplaFunctions()) {
        QToolButton* button = Button(apla, info);
        ASSERT_NE(button, nullptr) << info.name;
        EXPECT_EQ(cellOf(button), std::pair(info.row, info.column)) << info.name;
        // Buttons show icons only. Asking for an 80×80 pixmap and getting that size back shows the
        // icon is present at full size.
        EXPECT_TRUE(button->text().isEmpty()) << info.name;
        EXPECT_EQ(button->iconSize(), QSize(80, 80));
        EXPECT_EQ(button->icon().pixmap(80, 80).size(), QSize(80, 80)) << info.name;
    }
    // The ninth cell holds a placeholder button at row 2, column 1. It stays hidden and disabled.
    auto* unused = apla.findChild<QToolButton*>("buttonUnused");
    EXPECT_EQ(cellOf(unused), std::pair(2, 1));
    EXPECT_TRUE(unused->isHidden());
    EXPECT_FALSE(unused->isEnabled());
}

// Each mask case of the definition files: the buttons shown and the menu items enabled.
TEST_F(LauncherTest, FunctionsOfTheCurrentBranch)
{
    // One case sets the model's mask, the screen definition's mask, the stored current branch and
    // the branch list, and expects the one mask that buttons and menu items share.
    struct Case {
        const char* what;
        std::uint32_t modelMask;
        std::uint32_t screenMask;
        std::string current;
        std::vector<AplaBranch> branches;
        std::uint32_t expected;
    };
    const std::vector<AplaBranch> shop{{"Shop", "MZ1"}};
    // Worked example: "model and screen differ" has a model mask of 0x427 and a screen mask of
    // 0x135. Their AND is 0x025, which is what gets shown. "empty intersection" gives 0x010 &
    // 0x567 = 0, and the launcher falls back to 0x401. That is the same mask used for an unknown
    // or missing branch. 0x012 is shown as it is, so the fallback applies only to a zero
    // intersection or no current branch.
    const Case cases[] = {
        {"everything", kAplaAllFunctions, kAplaAllFunctions, "Shop", shop, kAplaAllFunctions},
        {"model and screen differ", 0x001 | 0x002 | 0x004 | 0x020 | 0x400, 0x001 | 0x004 | 0x010 | 0x020 | 0x100, "Shop",
         shop, 0x025},
        {"no branch management in the intersection", kAplaAllFunctions, 0x012, "Shop", shop, 0x012},
        {"empty intersection", 0x010, 0x567, "Shop", shop, 0x401},
        {"current branch not in the list", kAplaAllFunctions, kAplaAllFunctions, "Elsewhere", shop, 0x401},
        {"no branches at all", kAplaAllFunctions, kAplaAllFunctions, "Shop", {}, 0x401},
    };
    for (const Case& c : cases) {
        // All three files are rewritten and a fresh launcher is built for each case, so nothing
        // carries over between cases.
        WriteModels({{"MZ1", c.modelMask}});
        WriteBranches(c.branches);
        WriteScreenDef(c.current, "MZ1", c.screenMask);
        CJexApla apla;
        Open(apla);
        EXPECT_EQ(ShownMask(apla), c.expected) << c.what;
        EXPECT_EQ(EnabledMask(apla), c.expected) << c.what;
        EXPECT_TRUE(apla.findChild<QToolButton*>("buttonUnused")->isHidden()) << c.what;
        // The exit item stays enabled in every case, even when the mask leaves no function.
        EXPECT_TRUE(apla.findChild<QAction*>("functionExitorlak")->isEnabled()) << c.what;
    }
}

// Masks as EnableBtn gets them: bits without a function change nothing; the ninth button never
// shows; the window keeps its size whatever is shown.
TEST_F(LauncherTest, MasksAppliedDirectly)
{
    CJexApla apla;
    Open(apla);
    const QSize size = apla.size();
    struct Case {
        std::uint32_t mask;
        std::uint32_t shown;
    };
    // Bits 0x008, 0x080 and 0x200 belong to no function. 0x401 with them added still shows 0x401,
    // and 0x288, made only of them, shows nothing. All 32 bits set yields exactly
    // kAplaAllFunctions.
    const Case cases[] = {
        {0x401, 0x401}, {0x401 | 0x008 | 0x080 | 0x200, 0x401}, {0x288, 0}, {0xFFFFFFFF, kAplaAllFunctions},
        {0x100, 0x100}, {0, 0},
    };
    for (const Case& c : cases) {
        apla.EnableBtn(c.mask);
        EXPECT_EQ(ShownMask(apla), c.shown) << std::hex << c.mask;
        EXPECT_EQ(EnabledMask(apla), c.shown) << std::hex << c.mask;
        EXPECT_TRUE(apla.findChild<QToolButton*>("buttonUnused")->isHidden());
        // Pending layout events are processed first, so a resize caused by hiding buttons would
        // show in size().
        QApplication::processEvents();
        EXPECT_EQ(apla.size(), size) << std::hex << c.mask;
    }
}

TEST_F(LauncherTest, BranchBarShowsTheBranchesAndTheCurrentModel)
{
    // The branches are written out of order and in mixed case, and the list gives millbrook a
    // different model from the stored one.
    WriteBranches({{"millbrook", "MZ3900"}, {"Zeta", "MZ4150"}, {"Eastgate", "MZ4150"}, {"alpha", "MZ4150"}});
    WriteScreenDef("MILLBROOK", "MZ4150");
    CJexApla apla;
    Open(apla);
    // The bar sorts without regard to case: "alpha" comes before "Eastgate", and "millbrook"
    // before "Zeta".
    EXPECT_EQ(Branches(apla), (QStringList{"alpha", "Eastgate", "millbrook", "Zeta"}));
    // The stored name "MILLBROOK" selects "millbrook". Matching ignores case, and the combo keeps
    // the list's spelling.
    EXPECT_EQ(Combo(apla)->currentText(), "millbrook");
    // The stored model, even where the branch list gives the branch another.
    EXPECT_EQ(EcrField(apla)->text(), "MZ4150");

    // ResetDlgBar rereads the files. A stored branch missing from the list leaves no selection,
    // the field still shows the stored model, and the mask falls back to 0x401.
    WriteScreenDef("Gone", "MZ9");
    apla.ResetDlgBar();
    EXPECT_EQ(Combo(apla)->currentIndex(), -1);
    EXPECT_EQ(EcrField(apla)->text(), "MZ9");
    EXPECT_EQ(ShownMask(apla), 0x401u);
}

TEST_F(LauncherTest, ChoosingABranchMakesItCurrent)
{
    CJexApla apla;
    Open(apla);
    // This relies on SetUp's files making Eastgate current, with Millbrook the next entry in the
    // bar.
    ASSERT_EQ(Combo(apla)->currentText(), "Eastgate");
    EXPECT_EQ(ShownMask(apla), kAplaAllFunctions);
    // Moving the selection stores the chosen branch together with its model from the list. It then
    // rebuilds the mask, which becomes 0x427 for that branch.
    QTest::keyClick(Combo(apla), Qt::Key_Down);
    EXPECT_EQ(Current(), (_ScreenDefinition_CurrentInformation{"Millbrook", "MZ3900"}));
    EXPECT_EQ(Combo(apla)->currentText(), "Millbrook");
    EXPECT_EQ(EcrField(apla)->text(), "MZ3900");
    EXPECT_EQ(ShownMask(apla), 0x427u);
    EXPECT_EQ(EnabledMask(apla), 0x427u);
}

TEST_F(LauncherTest, BranchThatCannotBeChosenIsReported)
{
    // The colon makes the name unusable. Since "Bad:Name" sorts before "Eastgate", the stored
    // Eastgate sits at index 1.
    Write("Data/DefList.ini", "[BRANCH_LIST]\r\nEastgate=MZ4150\r\nBad:Name=MZ4150\r\n");
    const std::string before = Read("Data/Orlak.ini");
    CJexMsgBoxRecorder boxes;
    CJexApla apla;
    Open(apla);
    ASSERT_EQ(Branches(apla), (QStringList{"Bad:Name", "Eastgate"}));
    // Key_Up moves from Eastgate to Bad:Name. This must give one error box and one beep, write
    // nothing, and return the bar to the stored branch.
    QTest::keyClick(Combo(apla), Qt::Key_Up);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0], "The branch name \"Bad:Name\" cannot stand as a folder name or INI key. Correct it in " +
                                    QString::fromStdString(Path("Data/DefList.ini")) + ".");
    EXPECT_EQ(boxes.Boxes()[0].kind, JexMsgKind::Error);
    EXPECT_EQ(boxes.Beeps(), 1);
    EXPECT_EQ(Read("Data/Orlak.ini"), before);
    EXPECT_EQ(Combo(apla)->currentText(), "Eastgate") << "the bar shows what is stored";
}

TEST_F(LauncherTest, ChoiceThatCannotBeStoredIsReported)
{
    // A folder put in the file's place can be neither read nor written. The launcher starts with
    // no current branch, and storing a choice fails.
    std::filesystem::remove(Path("Data/Orlak.ini"));
    std::filesystem::create_directories(Path("Data/Orlak.ini"));
    CJexMsgBoxRecorder boxes;
    CJexApla apla;
    Open(apla);
    EXPECT_EQ(Combo(apla)->currentIndex(), -1);
    Combo(apla)->setFocus();
    QTest::keyClick(Combo(apla), Qt::Key_Down);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0],
              "The current branch could not be stored in " + QString::fromStdString(Path("Data/Orlak.ini")) + ".");
    // After the failure, the selection returns to what is stored, which is none.
    EXPECT_EQ(Combo(apla)->currentIndex(), -1);
}

TEST_F(LauncherTest, DamagedDefinitionsDoNotStopTheLauncher)
{
    // The length of 62 is passed explicitly so the leading zero byte and everything after it stay
    // in the string.
    const std::string garbage("\0\xff[[[=\r\r\n=]\x01[SCREEN_ORLAK\nSCR_POSITION=-9999999999,x,,\n[BRANCH_LIST]\n=\n\xfe", 62);
    const std::string files[] = {"Data/Orlak.ini", "Data/DefList.ini"};
    for (const std::string& file : files) {
        WriteDemo();
        // Two copies of the damaged bytes surround 100000 semicolons, for one file at a time while
        // the other stays as WriteDemo wrote it.
        Write(file, garbage + std::string(100000, ';') + garbage);
        CJexApla apla;
        Open(apla);
        EXPECT_TRUE(apla.isVisible()) << file;
        // Whatever else gets read, the launcher must open and offer at least the 0x401 functions.
        EXPECT_EQ(ShownMask(apla) & 0x401, 0x401u) << file;
    }
}

// ---- the window's place ---------------------------------------------------------------------

TEST_F(LauncherTest, PositionStoredOnExitAndTakenBackForTheSameSize)
{
    QSize size;
    {
        CJexApla apla;
        Open(apla);
        size = apla.size();
        apla.move(150, 120);
        QTRY_COMPARE(apla.pos(), QPoint(150, 120));
        // The exit item closes the dialog as Rejected and stores the window's place on the way.
        apla.findChild<QAction*>("functionExitorlak")->trigger();
        EXPECT_FALSE(apla.isVisible());
        EXPECT_EQ(apla.result(), QDialog::Rejected);
    }
    // The stored line is x, y, then height before width. For example, a 300×200 window at 150,120
    // is written as "SCR_POSITION=150,120,200,300".
    EXPECT_NE(Read("Data/Orlak.ini").find(QString("SCR_POSITION=150,120,%1,%2\r\n")
                                              .arg(size.height())
                                              .arg(size.width())
                                              .toStdString()),
              std::string::npos);
    {
        CJexApla apla;
        Open(apla);
        EXPECT_EQ(apla.pos(), QPoint(150, 120));
        EXPECT_EQ(apla.size(), size);
        apla.close();
    }
    struct Case {
        int dw;
        int dh;
        bool taken;
    };
    // The stored place is used only when the stored height and width equal the window's size
    // exactly. One pixel more in width, or one less in height, means the launcher keeps its
    // default position.
    const Case cases[] = {{0, 0, true}, {1, 0, false}, {0, -1, false}};
    for (const Case& c : cases) {
        WriteScreenDef("Eastgate", "MZ4150", kAplaAllFunctions,
                       QString("SCR_POSITION=37,41,%1,%2\r\n").arg(size.height() + c.dh).arg(size.width() + c.dw).toStdString());
        CJexApla apla;
        Open(apla);
        EXPECT_EQ(apla.pos() == QPoint(37, 41), c.taken) << c.dw << "," << c.dh;
        EXPECT_EQ(apla.size(), size) << "never resized from the stored rectangle";
    }
}

// Escape closes a menu; pressed once more, or out of habit, it must not end the suite.
TEST_F(LauncherTest, EscapeDoesNotEndTheSuite)
{
    CJexApla apla;
    Open(apla);
    QMenu* menu = apla.findChild<QMenu*>("menuFunction");
    ASSERT_NE(menu, nullptr);
    // Escape first closes an open popup menu. Then it is sent to the dialog and to the combo,
    // where QDialog's default would reject.
    menu->popup(apla.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QTest::keyClick(&apla, Qt::Key_Escape);
    QTest::keyClick(apla.findChild<QComboBox*>("comboBrn"), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(apla.isVisible());
    // Its own way out still ends it.
    apla.findChild<QAction*>("functionExitorlak")->trigger();
    EXPECT_FALSE(apla.isVisible());
}

TEST_F(LauncherTest, ClosingTheWindowStoresItsPlace)
{
    CJexApla apla;
    Open(apla);
    // The move is waited for with QTRY_COMPARE because window placement can arrive later than the
    // call.
    apla.move(60, 70);
    QTRY_COMPARE(apla.pos(), QPoint(60, 70));
    apla.close();
    EXPECT_NE(Read("Data/Orlak.ini").find("SCR_POSITION=60,70,"), std::string::npos);
}

// ---- functions ------------------------------------------------------------------------------

TEST_F(LauncherTest, EveryButtonAndMenuItemRunsItsFunctionThenRebuildsTheBar)
{
    struct Case {
        JexAplaFunc func;
        std::string call;
    };
    // Each function maps to one recorded call. The two graphic screens differ only in the mode
    // passed to RunConversionScreen.
    const Case cases[] = {
        {JexAplaFunc::Brmn, "branch management"},
        {JexAplaFunc::Pgmn, "program bin/Jex_Autopgm"},
        {JexAplaFunc::Ejmn, "program bin/Jex_Ej"},
        {JexAplaFunc::Sdmn, "sound"},
        {JexAplaFunc::Grmnl, "conversion 2"},
        {JexAplaFunc::Grmnk, "conversion 1"},
        {JexAplaFunc::Pemn, "program bin/Jex_FullChkWnd"},
        {JexAplaFunc::Vrmn, "version"},
    };
    // Every function is run once by its button and once by its menu item.
    for (const bool byMenu : {false, true}) {
        for (const Case& c : cases) {
            // The previous run's m_meanwhile changed the files, so the demo definitions are
            // written again before each run.
            WriteDemo();
            RecordingApla apla;
            Open(apla);
            // What the screen or program changes while it runs shows as soon as it ends.
            apla.m_meanwhile = [this] {
                WriteBranches({{"Eastgate", "MZ4150"}, {"Millbrook", "MZ3900"}, {"Abbey", "MZ3900"}});
                WriteScreenDef("Abbey", "MZ3900");
            };
            const JexAplaFuncInfo& info = JexAplaFuncOf(c.func);
            if (byMenu)
                MenuItem(apla, info)->trigger();
            else
                QTest::mouseClick(Button(apla, info), Qt::LeftButton);
            // Exactly one call proves the click or trigger reached only its own function.
            EXPECT_EQ(apla.m_calls, std::vector<std::string>{c.call}) << info.name << (byMenu ? " menu" : " button");
            EXPECT_EQ(Branches(apla), (QStringList{"Abbey", "Eastgate", "Millbrook"})) << info.name;
            EXPECT_EQ(Combo(apla)->currentText(), "Abbey") << info.name;
            EXPECT_EQ(EcrField(apla)->text(), "MZ3900") << info.name;
            // The bar and the mask reflect the files as m_meanwhile left them, so the launcher
            // rereads everything after the function returns.
            EXPECT_EQ(ShownMask(apla), 0x427u) << info.name;
        }
    }
}

TEST_F(LauncherTest, ToolProgramHidesTheLauncherUntilItEnds)
{
    CJexApla apla;
    // The folder must be set before the click. It holds the script made by Tool.
    apla.SetToolFolder(Tool("Jex_Autopgm", 0));
    Open(apla);
    apla.activateWindow();
    bool hiddenWhileRunning = false;
    QTimer poll;
    // The click returns only after the tool ends, yet this 10 ms timer still fires meanwhile. The
    // first tick that finds the launcher hidden changes the branches and writes the release file,
    // which lets the tool finish.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (apla.isVisible())
            return;
        hiddenWhileRunning = true;
        poll.stop();
        WriteBranches({{"Eastgate", "MZ4150"}, {"Millbrook", "MZ3900"}, {"Abbey", "MZ3900"}});
        std::ofstream(Path("release")).put('x');
    });
    poll.start(10);
    QTest::mouseClick(Button(apla, JexAplaFuncOf(JexAplaFunc::Pgmn)), Qt::LeftButton);
    EXPECT_TRUE(hiddenWhileRunning);
    EXPECT_TRUE(apla.isVisible());
    // After the tool ends, the launcher is shown again and becomes the active window once more.
    QTRY_COMPARE(QApplication::activeWindow(), &apla);
    EXPECT_EQ(Branches(apla), (QStringList{"Abbey", "Eastgate", "Millbrook"}));
}

// A tool that ends with exit code -2 asks for the launcher to come back behind the window in
// front, without taking the focus from it. Whether it took the focus shows on a real window
// system only (the _xcb run); offscreen every shown window is active.
TEST_F(LauncherTest, ToolEndingWithMinusTwoBringsTheLauncherBackBehindTheFrontWindow)
{
    CJexApla apla;
    apla.SetToolFolder(Tool("Jex_Autopgm", -2));
    Open(apla);
    apla.activateWindow();
    // The launcher is made active first, so the front window taking activation later is a visible
    // change.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&apla));
    QWidget front;
    front.setWindowTitle("front");
    front.resize(200, 100);
    bool hiddenWhileRunning = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (apla.isVisible())
            return;
        hiddenWhileRunning = true;
        poll.stop();
        front.show();
        front.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&front));
        std::ofstream(Path("release")).put('x');
    });
    poll.start(10);
    QTest::mouseClick(Button(apla, JexAplaFuncOf(JexAplaFunc::Pgmn)), Qt::LeftButton);
    EXPECT_TRUE(hiddenWhileRunning);
    EXPECT_TRUE(apla.isVisible());
    // The focus checks run only on a real window system. The short wait gives a late raise or
    // activation time to happen before the check.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QTest::qWait(300);
        EXPECT_EQ(QApplication::activeWindow(), &front);
        EXPECT_FALSE(apla.isActiveWindow());
    }
}

// As the host program runs it: modally. Hiding the launcher while a tool runs must not end it.
TEST_F(LauncherTest, ToolProgramStartedFromTheModalLauncherDoesNotEndIt)
{
    CJexApla apla;
    apla.SetToolFolder(Tool("Jex_Autopgm", 0));
    bool hidden = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Before exec shows the dialog it has no window handle and is not visible either. The
        // handle check keeps that moment from being taken for the tool hiding the launcher.
        if (hidden || apla.isVisible() || !apla.windowHandle())
            return;
        hidden = true;
        std::ofstream(Path("release")).put('x');
    });
    poll.start(10);
    bool toolDone = false;
    bool backAfterTool = false;
    bool exitAsked = false;
    // The callback is offered each modal window. Returning false means it wants to be asked again,
    // and true means it is done.
    CModalDriver driver([&](QWidget* modal) {
        if (modal != &apla)
            return false;
        if (!toolDone) {
            toolDone = true;
            // The tool is started from inside the modal loop. The click returns after the tool
            // ends, and the launcher must be visible again by then.
            QTest::mouseClick(Button(apla, JexAplaFuncOf(JexAplaFunc::Pgmn)), Qt::LeftButton);
            backAfterTool = apla.isVisible();
            return false;  // the launcher must still be running at the next look
        }
        exitAsked = true;
        apla.findChild<QAction*>("functionExitorlak")->trigger();
        return true;
    });
    // exec returns Rejected only through the exit item, on the driver's second look. If hiding for
    // the tool had ended the loop, exitAsked would stay false.
    EXPECT_EQ(apla.exec(), QDialog::Rejected);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(backAfterTool);
    EXPECT_TRUE(exitAsked) << "the launcher ended while the tool ran";
}

// The graphic message sender is offered whatever the branch enables, and runs as a tool program.
TEST_F(LauncherTest, GraphicMessageSenderRunsBesideTheLauncher)
{
    CJexApla apla;
    apla.SetToolFolder(Tool("GMSG_TOOL", 0));
    Open(apla);
    // kJexAplaDefaultMask is applied, yet the graphic message item stays enabled, so it does not
    // depend on the mask.
    apla.EnableBtn(kJexAplaDefaultMask);
    QAction* item = apla.findChild<QAction*>("functionGmsg");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    bool hiddenWhileRunning = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (apla.isVisible())
            return;
        hiddenWhileRunning = true;
        poll.stop();
        std::ofstream(Path("release")).put('x');
    });
    poll.start(10);
    item->trigger();
    EXPECT_TRUE(hiddenWhileRunning);
    EXPECT_TRUE(apla.isVisible());
}

// A tool program that is not installed is named, with the folder it was looked for in; the
// launcher stays as it was and its bar is refreshed.
TEST_F(LauncherTest, MissingToolProgramIsNamedWithWhereItWasLookedFor)
{
    CJexApla apla;
    // Tool creates only Jex_Autopgm, so the two functions clicked below find no program in that
    // folder.
    apla.SetToolFolder(Tool("Jex_Autopgm", 0));  // the folder holds no Jex_Ej and no Jex_FullChkWnd
    Open(apla);
    int hides = 0;
    // Counts Hide events on the launcher. A missing program must be reported without the launcher
    // ever hiding, not even briefly.
    struct Filter : QObject {
        int* hides;
        explicit Filter(int* h) : hides(h) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            *hides += event->type() == QEvent::Hide;
            return false;
        }
    } filter(&hides);
    apla.installEventFilter(&filter);
    // The branches are changed before the clicks, so the refreshed bar shows that each failed
    // start still rebuilds it.
    WriteBranches({{"Eastgate", "MZ4150"}, {"Millbrook", "MZ3900"}, {"Abbey", "MZ3900"}});
    CJexMsgBoxRecorder boxes;
    QTest::mouseClick(Button(apla, JexAplaFuncOf(JexAplaFunc::Ejmn)), Qt::LeftButton);
    apla.findChild<QAction*>("functionPemn")->trigger();
    const QString folder = QString::fromStdString(Path("bin"));
    EXPECT_EQ(boxes.Texts(),
              (QStringList{"\"Jex_Ej\" is not installed.\n\nIt was looked for in the program folder:\n" + folder,
                           "\"Jex_FullChkWnd\" is not installed.\n\nIt was looked for in the program folder:\n" +
                               folder}));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes().front().kind, JexMsgKind::Error);
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(apla.isVisible());
    EXPECT_EQ(Branches(apla), (QStringList{"Abbey", "Eastgate", "Millbrook"})) << "the bar is refreshed";
}

TEST(LauncherRules, WhyAToolProgramCannotBeStarted)
{
    TestDir dir;
    const std::string program = dir / "Jex_Autopgm";
    TestDir::Write(program, "#!/bin/sh\n");
    // The file exists and can be read, but it has no execute permission.
    std::filesystem::permissions(program, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(CJexAplaRules::ToolMissingMessage("Jex_Autopgm", program),
              "\"Jex_Autopgm\" cannot be started: the file may not be run.\n\n" + program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    // An empty message means the program can be started.
    EXPECT_EQ(CJexAplaRules::ToolMissingMessage("Jex_Autopgm", program), "");
    EXPECT_EQ(CJexAplaRules::ToolMissingMessage("Jex_Ej", dir / "Jex_Ej"),
              "\"Jex_Ej\" is not installed.\n\nIt was looked for in the program folder:\n" + dir.path());
    // A folder under the program's name is reported as not installed, with its parent as the
    // folder searched.
    std::filesystem::create_directories(dir / "Jex_FullChkWnd");  // a folder is no program
    EXPECT_EQ(CJexAplaRules::ToolMissingMessage("Jex_FullChkWnd", dir / "Jex_FullChkWnd"),
              "\"Jex_FullChkWnd\" is not installed.\n\nIt was looked for in the program folder:\n" + dir.path());
    // An empty path gives its own message, which names no folder.
    EXPECT_EQ(CJexAplaRules::ToolMissingMessage("GMSG_TOOL", ""),
              "\"GMSG_TOOL\" cannot be started: the program folder cannot be found.");
}

// A program file that is there but does not start is said too.
TEST_F(LauncherTest, ToolProgramThatDoesNotStartIsSaid)
{
    const std::string folder = Path("bin");
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/Jex_Autopgm";
    // The file exists and is executable, so it passes the installation checks. Starting it still
    // fails because its interpreter does not exist.
    std::ofstream(path) << "#!/nonexistent/interpreter\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    CJexApla apla;
    apla.SetToolFolder(folder);
    Open(apla);
    CJexMsgBoxRecorder boxes;
    QTest::mouseClick(Button(apla, JexAplaFuncOf(JexAplaFunc::Pgmn)), Qt::LeftButton);
    EXPECT_EQ(boxes.Texts(), QStringList{"\"Jex_Autopgm\" could not be started.\n\n" + QString::fromStdString(path)});
    EXPECT_TRUE(apla.isVisible());
}

// Functions whose program this build does not make are not offered, whatever the branch allows.
TEST_F(LauncherTest, FunctionsThisBuildLacksAreNotShown)
{
    CJexApla apla;
    Open(apla);
    // Shown functions are those allowed by the branch and also built. Whether the graphic message
    // item is visible follows JexAplaHasGraphicMessageTool.
    EXPECT_EQ(ShownMask(apla), kAplaAllFunctions & JexAplaBuiltMask());
    EXPECT_EQ(apla.findChild<QAction*>("functionGmsg")->isVisible(), JexAplaHasGraphicMessageTool());
    const std::uint32_t withoutJournal = JexAplaBuiltMask() & ~JexAplaFuncOf(JexAplaFunc::Ejmn).bit;
    // The false second argument hides the graphic message item, and ResetDlgBar applies the
    // narrower built mask.
    apla.SetBuiltFunctions(withoutJournal, false);
    apla.ResetDlgBar();
    EXPECT_EQ(ShownMask(apla), kAplaAllFunctions & withoutJournal);
    EXPECT_FALSE(MenuItem(apla, JexAplaFuncOf(JexAplaFunc::Ejmn))->isEnabled());
    EXPECT_FALSE(apla.findChild<QAction*>("functionGmsg")->isVisible());
    // Every screen of the library is part of every build.
    for (JexAplaFunc screen : {JexAplaFunc::Brmn, JexAplaFunc::Sdmn, JexAplaFunc::Grmnl, JexAplaFunc::Grmnk,
                               JexAplaFunc::Vrmn})
        EXPECT_NE(JexAplaBuiltMask() & JexAplaFuncOf(screen).bit, 0u);
}

TEST_F(LauncherTest, VersionInformationOpensModally)
{
    CJexApla apla;
    Open(apla);
    QString title;
    CModalDriver driver([&](QWidget* modal) {
        title = modal->windowTitle();
        // The version window opens with no parent widget. The callback waits until the close
        // button exists before clicking it.
        EXPECT_EQ(modal->parentWidget(), nullptr);
        auto* close = modal->findChild<QPushButton*>("buttonClose");
        if (!close)
            return false;
        QTest::mouseClick(close, Qt::LeftButton);
        return true;
    });
    QTest::mouseClick(Button(apla, JexAplaFuncOf(JexAplaFunc::Vrmn)), Qt::LeftButton);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(title, "About Orlak");
    EXPECT_TRUE(apla.isVisible());
}

TEST_F(LauncherTest, BranchManagementOpensModallyAndItsChangesShowAfterwards)
{
    CJexApla apla;
    Open(apla);
    QStringList titles;
    bool communicationOffered = false;
    bool communicationSeen = false;
    CModalDriver driver([&](QWidget* modal) {
        // The driver may look at the same window several times, so a title is added only when it
        // differs from the last one.
        if (titles.isEmpty() || titles.back() != modal->windowTitle())
            titles << modal->windowTitle();
        if (modal->windowTitle() == "Communication") {
            EXPECT_EQ(modal->parentWidget()->windowTitle(), "Branch Management");
            communicationSeen = true;
            modal->close();
            return false;
        }
        EXPECT_EQ(modal->parentWidget(), nullptr);
        // Once communication has been triggered, the driver keeps waiting until that window has
        // appeared and been closed.
        if (communicationOffered && !communicationSeen)
            return false;
        if (titles.size() == 1) {
            // The branch management window opens the communication settings of the launcher's
            // suite; the driver closes them at its next look.
            auto* communication = modal->findChild<QAction*>("actionCommunication");
            communicationOffered = communication && communication->isEnabled();
            // A zero-delay single shot lets the callback return before the trigger runs from the
            // event loop and opens the communication window.
            if (communicationOffered)
                QTimer::singleShot(0, communication, &QAction::trigger);
            return false;
        }
        // A branch added and made current while the window is open.
        WriteBranches({{"Eastgate", "MZ4150"}, {"Millbrook", "MZ3900"}, {"Abbey", "MZ3900"}});
        WriteScreenDef("Abbey", "MZ3900");
        modal->close();
        return true;
    });
    QTest::mouseClick(Button(apla, JexAplaFuncOf(JexAplaFunc::Brmn)), Qt::LeftButton);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(communicationOffered);
    EXPECT_EQ(titles, (QStringList{"Branch Management", "Communication", "Branch Management"}));
    EXPECT_EQ(Branches(apla), (QStringList{"Abbey", "Eastgate", "Millbrook"}));
    EXPECT_EQ(Combo(apla)->currentText(), "Abbey");
    EXPECT_EQ(ShownMask(apla), 0x427u);
}

// ---- without a data folder --------------------------------------------------------------------

// The options dialog asks for the data folder; cancelled, the launcher ends without showing.
TEST_F(LauncherTest, WithoutDataFolderTheOptionsDialogAsksForOne)
{
    // An empty ROOT_PATH means there is no data folder, so the launcher asks for one through the
    // options dialog.
    WriteBase("[INST_ENV]\r\nECR_MODEL_LIST=MZ4150\r\n[EXEC_ENV]\r\nROOT_PATH=\r\n");
    const std::string before = Read("Data/Orlak.ini");
    for (const char* answer : {"buttonCancel", "buttonOk"}) {
        QString title;
        // The callback waits until both the folder field and the chosen button exist. It then
        // types the Data path and answers.
        CModalDriver driver([&](QWidget* modal) {
            title = modal->windowTitle();
            auto* folder = modal->findChild<QLineEdit*>("editDataFolder");
            auto* button = modal->findChild<QPushButton*>(answer);
            if (!folder || !button)
                return false;
            folder->setText(QString::fromStdString(Path("Data")));
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        });
        CJexApla apla;
        // When cancelled, exec ends with Rejected and nothing is shown or stored. When confirmed,
        // showing the launcher raises the question, and the launcher then opens on the folder that
        // was typed.
        if (std::string_view(answer) == "buttonCancel") {
            EXPECT_EQ(apla.exec(), QDialog::Rejected);
            EXPECT_FALSE(apla.isVisible());
            EXPECT_EQ(Read("Data/Orlak.ini"), before) << "nothing stored";
        } else {
            Open(apla);
            EXPECT_TRUE(apla.isVisible());
            EXPECT_EQ(Combo(apla)->currentText(), "Eastgate") << "the data folder chosen is used";
        }
        EXPECT_TRUE(driver.Done()) << answer;
        EXPECT_EQ(title, "Option");
    }
}

TEST_F(LauncherTest, DataFolderAskedForFirst)
{
    // The full Base.ini is kept so the options callback can restore it later.
    const std::string base = Read("Base.ini");
    WriteBase("[INST_ENV]\r\nECR_MODEL_LIST=MZ4150\r\n");
    {
        RecordingApla apla;
        apla.m_options = [] { return false; };
        // With no EXEC_ENV section, the options dialog runs before anything is shown. A false
        // answer ends exec at once.
        EXPECT_EQ(apla.exec(), QDialog::Rejected) << "ends at once, never shown";
        EXPECT_EQ(apla.m_calls, std::vector<std::string>{"options"});
        // Even a later show leaves the refused launcher hidden.
        apla.show();
        EXPECT_FALSE(apla.isVisible());
    }
    RecordingApla apla;
    // Answering true after restoring Base.ini lets the launcher continue with the demo
    // definitions.
    apla.m_options = [&] {
        WriteBase(base);
        return true;
    };
    Open(apla);
    EXPECT_EQ(apla.m_calls, std::vector<std::string>{"options"});
    EXPECT_EQ(Combo(apla)->currentText(), "Eastgate");
    EXPECT_EQ(ShownMask(apla), kAplaAllFunctions);
}

// ---- without an installation ------------------------------------------------------------------

// Started where there is no Base.ini, neither in the current folder nor in the program folder.
class FirstStartTest : public AplaTest {
protected:
    void SetUp() override
    {
        AplaTest::SetUp();
        std::filesystem::create_directories(Path("elsewhere"));
        std::filesystem::create_directories(Path("bin"));
        // The working folder is switched to an empty folder, so Base.ini is found neither there
        // nor in the program folder.
        std::filesystem::current_path(Path("elsewhere"));
        m_places.currentFolder = Path("elsewhere");
        m_places.programFolder = Path("bin");
        m_places.userFolder = Path("share/jex/installation");
        m_places.demoCopy = Path("share/jex/demo");
        m_places.demoSource = JEX_DEMO_DIR;
    }
    // Answers the explanation box with a button (by name); keeps what it said.
    std::unique_ptr<CModalDriver> Answer(const char* button)
    {
        // The driver returns false until the explanation label and the wanted button both exist.
        // It then records the title, the text and whether a demo button is visible, and clicks the
        // button.
        return std::make_unique<CModalDriver>([this, button](QWidget* modal) {
            auto* text = modal->findChild<QLabel*>("labelExplanation");
            auto* choice = modal->findChild<QPushButton*>(button);
            if (!text || !choice)
                return false;
            m_title = modal->windowTitle();
            m_said = text->text();
            auto* demo = modal->findChild<QPushButton*>("buttonDemo");
            m_demoOffered = demo && demo->isVisible();
            QTest::mouseClick(choice, Qt::LeftButton);
            return true;
        });
    }
    // Returns full paths of everything under the folder. An empty string proves the folder is
    // empty.
    std::string Listing(const std::string& folder) const
    {
        std::string names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            names += entry.path().string() + "\n";
        return names;
    }

    JexInstallPlaces m_places;
    QString m_title;
    QString m_said;
    bool m_demoOffered = false;
};

TEST_F(FirstStartTest, QuitEndsTheLauncherAndNothingIsWritten)
{
    auto answer = Answer("buttonQuit");
    CJexApla apla;
    apla.SetInstallPlaces(m_places);
    EXPECT_EQ(apla.exec(), QDialog::Rejected);
    EXPECT_TRUE(answer->Done());
    EXPECT_FALSE(apla.isVisible());
    EXPECT_EQ(m_title, "Orlak");
    // What is missing and where it was looked for, and where each choice goes.
    EXPECT_TRUE(m_said.startsWith("No installation was found.")) << m_said.toStdString();
    // The explanation names every place that was searched or would be written.
    for (const std::string& place : {m_places.currentFolder, m_places.programFolder, m_places.userFolder,
                                     m_places.demoCopy})
        EXPECT_TRUE(m_said.contains(QString::fromStdString(place))) << place;
    EXPECT_TRUE(m_demoOffered);
    EXPECT_EQ(Listing(Path("bin")), "");
    EXPECT_EQ(Listing(Path("elsewhere")), "");
    // Quitting creates neither the user folder nor the demo copy.
    EXPECT_FALSE(std::filesystem::exists(Path("share")));
}

// "Create Installation": an installation of the suite's models, without branches, in the user's
// data folder; the launcher opens on it, and at the next start opens it without asking.
TEST_F(FirstStartTest, CreateMakesTheOperatorsOwnInstallationAndTheNextStartOpensIt)
{
    {
        auto answer = Answer("buttonCreate");
        CJexApla apla;
        apla.SetInstallPlaces(m_places);
        apla.show();
        EXPECT_TRUE(answer->Done());
        ASSERT_TRUE(apla.isVisible());
        // Creating the installation moves the working folder into it.
        EXPECT_EQ(std::filesystem::current_path().string(), m_places.userFolder);
        EXPECT_TRUE(Branches(apla).isEmpty());
        // With no branches, kJexAplaDefaultMask is shown rather than the 0x401 fallback.
        EXPECT_EQ(ShownMask(apla), kJexAplaDefaultMask) << "branch management is at hand";
        apla.reject();
    }
    const std::string base = TestDir::Read(m_places.userFolder + "/Base.ini");
    EXPECT_TRUE(base.starts_with("; Base definition of this installation")) << base;
    EXPECT_NE(base.find("ECR_MODEL_LIST=MZ4150,MZ3900\r\n"), std::string::npos);
    EXPECT_NE(base.find("ROOT_PATH=.\\Data\r\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(m_places.userFolder + "/Data/Orlak.ini"));
    CStringList models;
    // Read back through CDefBaseInfo while the working folder is still the user folder, the list
    // gives the two models written to Base.ini.
    CDefBaseInfo().GetSlctECRList({}, models);
    EXPECT_EQ(models.size(), 2u);
    EXPECT_EQ(Listing(Path("bin")), "");
    EXPECT_EQ(Listing(Path("elsewhere")), "");

    std::filesystem::current_path(Path("elsewhere"));
    // A driver that would accept any window. A count of zero seen windows proves the second start
    // asks nothing.
    CModalDriver none([](QWidget*) { return true; }, 300);
    CJexApla apla;
    apla.SetInstallPlaces(m_places);
    apla.show();
    EXPECT_TRUE(apla.isVisible());
    EXPECT_EQ(none.Seen(), 0) << "nothing is asked";
    EXPECT_EQ(std::filesystem::current_path().string(), m_places.userFolder);
}

TEST_F(FirstStartTest, OpenDemoCopiesTheDemoInstallationOnceAndOpensIt)
{
    // The demo is opened twice from the empty working folder. The first start copies the demo, and
    // the second must reuse that copy.
    for (int start = 0; start < 2; ++start) {
        std::filesystem::current_path(Path("elsewhere"));
        auto answer = Answer("buttonDemo");
        CJexApla apla;
        apla.SetInstallPlaces(m_places);
        apla.show();
        EXPECT_TRUE(answer->Done()) << start;
        ASSERT_TRUE(apla.isVisible()) << start;
        EXPECT_EQ(std::filesystem::current_path().string(), m_places.demoCopy);
        if (start == 0) {
            EXPECT_EQ(Branches(apla), (QStringList{"Eastgate", "Millbrook"}));
            // The operator's changes stay in the copy: the second start does not copy again.
            TestDir::Write(m_places.demoCopy + "/Data/DefList.ini",
                           "[BRANCH_LIST]\r\nEastgate=MZ4150\r\n[Eastgate]\r\nSTRING_DATETIME=2026,3,14,9,30,0\r\n");
        } else {
            EXPECT_EQ(Branches(apla), QStringList{"Eastgate"});
        }
        apla.reject();
    }
    // The demo source's CMakeLists.txt is not copied. No ".partial" folder is left behind after
    // copying.
    EXPECT_FALSE(std::filesystem::exists(m_places.demoCopy + "/CMakeLists.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_places.demoCopy + ".partial"));
    EXPECT_EQ(Listing(Path("bin")), "");
}

TEST_F(FirstStartTest, WithoutTheDemoOnlyCreateIsOffered)
{
    // With no demo source, the demo button is hidden and the explanation does not mention a demo.
    m_places.demoSource.clear();
    auto answer = Answer("buttonQuit");
    CJexApla apla;
    apla.SetInstallPlaces(m_places);
    EXPECT_EQ(apla.exec(), QDialog::Rejected);
    EXPECT_FALSE(m_demoOffered);
    EXPECT_FALSE(m_said.contains("demo"));
}

TEST_F(FirstStartTest, AnInstallationThatCannotBeMadeIsSaid)
{
    // A file where the user's data folder would be.
    Write("share", "");
    CJexMsgBoxRecorder boxes;
    auto answer = Answer("buttonCreate");
    CJexApla apla;
    apla.SetInstallPlaces(m_places);
    // A failed creation is reported with the target folder, and the launcher ends as Rejected.
    EXPECT_EQ(apla.exec(), QDialog::Rejected);
    EXPECT_EQ(boxes.Texts(),
              QStringList{"The installation could not be made in " + QString::fromStdString(m_places.userFolder) + "."});
    EXPECT_EQ(Listing(Path("bin")), "");
}

} // namespace
