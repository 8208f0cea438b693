// Branch management: the rules on their own (rows, sort keys, columns, what each change does to
// the branch list, the branch folders and the current branch), then the window and the
// property dialog as an operator uses them, on a copy of the demo installation.

#include "BranchManageRules.h"
#include "BranchTestInstall.h"
#include "CCtrlCmn.h"
#include "CJexBred.h"
#include "CJexBrmn.h"
#include "CSortList.h"
#include "JexScrTest.h"

#include <algorithm>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

// Fixed UUID-form name that FixedUuid hands to the rules, so a deleted branch's folder ends up at
// a path the tests can predict: the folder name, an underscore, then this text.
constexpr char kUuid[] = "0f8fad5b-d9cb-469f-a165-70867728950e";

// The rules take a callable that makes the UUID for each delete. A copy of the given text is
// captured, so every delete made through these rules uses the same name, and a test can pass odd
// values to see them refused.
CBranchManageRules FixedUuid(std::string uuid = kUuid)
{
    return CBranchManageRules([uuid] { return uuid; });
}

// Argument order is name, model, customer, comment. Defaults give a valid record, so each check
// case changes only the field it is about.
BranchFields Fields(std::string name, std::string model = "MZ3900", std::string customer = "Orlak Foods",
                    std::string comment = "")
{
    return {std::move(name), std::move(model), std::move(customer), std::move(comment)};
}

CJexDateTime Time(int y, int mo, int d, int h, int mi, int s) { return CJexDateTime(y, mo, d, h, mi, s); }

// Reads one column of the list's top-level rows from top to bottom, which is the order as shown
// after a sort.
QStringList ColumnTextsOf(QTreeWidget* list, int column = 0)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

} // namespace

// ---- rules without an installation --------------------------------------------------------------

TEST(BrmnRules, SortKeyCountsSecondsFrom2000AndKeepsFarTimesAtTheEnds)
{
    // Keys are seconds counted from 2000-01-01 00:00:00. For example, 2026-03-14 09:30:00 is 9569
    // days, or 826761600 s, plus 34200 s, giving 826795800. INT32_MAX seconds is reached at
    // 2068-01-19 03:14:07, and later times are clamped to it.
    const struct {
        CJexDateTime time;
        std::int32_t key;
    } cases[] = {
        {Time(2000, 1, 1, 0, 0, 0), 0},
        {Time(2000, 1, 1, 0, 0, 1), 1},
        {Time(1999, 12, 31, 23, 59, 59), -1},
        {Time(2026, 3, 14, 9, 30, 0), 826795800},
        {Time(2068, 1, 19, 3, 14, 7), INT32_MAX},
        {Time(2068, 1, 19, 3, 14, 8), INT32_MAX},
        {Time(9999, 12, 31, 23, 59, 59), INT32_MAX},
        {Time(100, 1, 1, 0, 0, 0), INT32_MIN + 1},
        {CJexDateTime(), CBranchManageRules::kDamagedSortKey},
    };
    // The year is streamed into the failure message so that a failing case can be told apart from
    // the others.
    for (const auto& c : cases)
        EXPECT_EQ(CBranchManageRules::SortKey(c.time), c.key) << c.time.GetYear();
    // A damaged time sorts before every real one.
    EXPECT_LT(CBranchManageRules::kDamagedSortKey, CBranchManageRules::SortKey(Time(100, 1, 1, 0, 0, 0)));
}

// FormatTime works like strftime on the record's time. An invalid time, or an empty format, gives
// an empty text instead of a guess.
TEST(BrmnRules, UpdateTimeIsShownInTheFormatAndNotAtAllWhenDamaged)
{
    const CJexDateTime t = Time(2026, 3, 14, 9, 30, 0);
    // Makes 1000 "%Y" codes, 2000 bytes of format. Each code expands to 4 digits, so the result
    // must reach 4000 bytes without being cut at some fixed buffer size.
    std::string many;
    for (int i = 0; i < 1000; ++i)
        many += "%Y";
    // The expected text of the long case is never compared. The loop checks that case only by its
    // length and its first eight bytes.
    const struct {
        CJexDateTime time;
        std::string format;
        std::string shown;
    } cases[] = {
        {t, std::string(CBranchManageRules::kDefaultDateFormat), "14/03/2026 09:30:00"},
        {t, "%Y-%m-%d %H:%M", "2026-03-14 09:30"},
        {t, "%a %j", "Sat 073"},  // weekday and day of the year come from the date itself
        {t, "", ""},
        {CJexDateTime(), "%Y", ""},
        {t, many, std::string(4000, ' ')},
    };
    for (const auto& c : cases) {
        std::string shown = CBranchManageRules::FormatTime(c.time, c.format);
        if (c.format == many) {
            EXPECT_EQ(shown.size(), 4000u);
            EXPECT_EQ(shown.substr(0, 8), "20262026");
        } else {
            EXPECT_EQ(shown, c.shown) << c.format;
        }
    }
}

// FitColumnWidths takes room back, first from the comment column (index 3) and then from the
// customer column (index 2), but never below the floor of 80. No other column gives any room.
TEST(BrmnRules, ColumnsThatDoNotFitGiveRoomFromTheCommentThenTheCustomer)
{
    struct Case {
        std::vector<int> wanted;
        int available;
        std::vector<int> widths;
    };
    // Worked example for the third case: the wanted widths add up to 880 against 600 available, so
    // 280 must go. The comment gives 220 (300 down to 80), and the customer gives the last 60 (300
    // down to 240). In the fourth case 40 is still missing after both reach 80, and the widths
    // stay wider than the room.
    const Case cases[] = {
        {{100, 50, 100, 100, 130}, 600, {100, 50, 100, 100, 130}},  // fits: as wanted
        {{100, 50, 120, 300, 130}, 600, {100, 50, 120, 200, 130}},  // the comment gives the room
        {{100, 50, 300, 300, 130}, 600, {100, 50, 240, 80, 130}},   // then the customer
        {{300, 50, 300, 300, 130}, 600, {300, 50, 80, 80, 130}},    // both at the floor: no further
        {{100, 50, 60, 70, 130}, 200, {100, 50, 60, 70, 130}},      // narrower than the floor: kept
        {{100, 50}, 100, {100, 50}},                                // fewer columns: nothing to give
        {{}, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBranchManageRules::FitColumnWidths(c.wanted, c.available, 80), c.widths) << c.available;
}

// Rects are left, top, right, bottom. The least size is 360×200. A stored rect is taken as it is
// only when it lies wholly inside one of the screens.
TEST(BrmnRules, TheWindowOpensWhereAndAsLargeAsItClosedWhenAScreenHoldsIt)
{
    const std::vector<_ScreenDefinition_Rect> screens{{0, 0, 1280, 1024}, {1280, 0, 2560, 800}};
    struct Case {
        _ScreenDefinition_Rect stored;
        bool taken;
    };
    // Why each refused case fails: 260 wide is below 360; 150 high is below 200; a bottom of 900
    // goes past the second screen's bottom of 800; a left of 3000 is beyond both screens; a zero
    // size fails; right and bottom lying before left and top fail.
    const Case cases[] = {
        {{40, 50, 640, 430}, true},
        {{40, 50, 1040, 750}, true},       // another size than the default
        {{1300, 10, 2500, 790}, true},     // on the second screen
        {{40, 50, 300, 430}, false},       // narrower than the least width
        {{40, 50, 640, 200}, false},       // lower than the least height
        {{1300, 10, 2500, 900}, false},    // taller than the screen it lies on
        {{3000, 50, 3600, 430}, false},    // on a screen that is gone
        {{0, 0, 0, 0}, false},
        {{640, 430, 40, 50}, false},
    };
    for (const Case& c : cases) {
        const auto rect = CBranchManageRules::WindowRect(c.stored, 360, 200, screens);
        EXPECT_EQ(rect.has_value(), c.taken) << c.stored.left << "," << c.stored.top;
        // For a taken rect the test also requires the very rect that was stored, so no clamping or
        // moving is expected.
        if (rect && c.taken)
            EXPECT_EQ(*rect, c.stored);
    }
}

// A null stored list means no screen definition. Only then are the five default columns returned,
// with the date flag set on the last one alone.
TEST(BrmnRules, StoredColumnsOverrideTheDefaultsInOrder)
{
    const std::vector<BranchListColumn> defaults = CBranchManageRules::Columns(nullptr);
    const std::vector<BranchListColumn> expected{{"Branch", 100, 0, false},  {"ECR", 50, 0, false},
                                                 {"Customer", 100, 0, false}, {"Comment", 100, 0, false},
                                                 {"Update", 80, 0, true}};
    EXPECT_EQ(defaults, expected);

    // Each stored entry has three parts: title, width, and a third number. The expected result
    // shows how they are mended. Width -5 falls back to that position's default of 100, 99999 is
    // clamped to 4096, a third part of 5 becomes 0, and entries past five are dropped. The fifth
    // column keeps the date flag whatever its title says.
    const ScreenColumnList stored{{"Brabch", 120, 1}, {"Model", 60, 2}, {"Client", -5, 5},
                                  {"Note", 99999, 0}, {"Changed", 90, 2}, {"Extra", 70, 1}};
    const std::vector<BranchListColumn> shown = CBranchManageRules::Columns(&stored);
    const std::vector<BranchListColumn> want{{"Branch", 120, 1, false}, {"Model", 60, 2, false},
                                             {"Client", 100, 0, false}, {"Note", 4096, 0, false},
                                             {"Changed", 90, 2, true}};
    EXPECT_EQ(shown, want);
    // Only the first column's old misspelling is mended.
    const ScreenColumnList second{{"Branch", 100, 0}, {"Brabch", 50, 0}};
    // When "Brabch" sits in the second position it is kept as written. The mending is tied to
    // position 0, not to the title alone.
    EXPECT_EQ(CBranchManageRules::Columns(&second)[1].title, "Brabch");
}

TEST(BrmnRules, ClosingWritesThePositionAndOnlyStoredColumns)
{
    const _ScreenDefinition_Rect rect{10, 20, 610, 400};
    // Without stored columns, only the position bit is set and no column list is written. This
    // keeps the defaults in charge the next time the window opens.
    const _ScreenDefinition_InterfaceTable bare = CBranchManageRules::ClosingTable(rect, std::nullopt, {1, 2, 3, 4, 5});
    EXPECT_EQ(bare.mask, std::uint32_t(DEFSCR_MASK_POSITION));
    EXPECT_EQ(bare.rect, rect);
    EXPECT_TRUE(bare.columns.empty());

    // Seven stored columns but only five shown widths: the first five take the new widths, and "d"
    // and "e" keep their stored ones.
    const ScreenColumnList kept{{"Brabch", 100, 1}, {"ECR", 50, 2}, {"a", 1, 0}, {"b", 2, 0},
                                {"c", 3, 0},       {"d", 4, 0},     {"e", 5, 0}};
    const _ScreenDefinition_InterfaceTable table =
        CBranchManageRules::ClosingTable(rect, kept, {150, 60, 70, 80, 90});
    EXPECT_EQ(table.mask, std::uint32_t(DEFSCR_MASK_POSITION | DEFSCR_MASK_COLUMNS));
    // Titles and the third parts go back exactly as stored, the "Brabch" spelling included. Only
    // widths change.
    const ScreenColumnList want{{"Brabch", 150, 1}, {"ECR", 60, 2}, {"a", 70, 0}, {"b", 80, 0},
                                {"c", 90, 0},      {"d", 4, 0},     {"e", 5, 0}};
    EXPECT_EQ(table.columns, want);
}

TEST(BrmnRules, FieldsAreCheckedBeforeAnythingIsWritten)
{
    // The length rule counts bytes. 128 x's pass and 129 fail, and an empty name fails with the
    // same text.
    const std::string length = "Please input branch name from 1 to 128 bytes.";
    const std::string chars(CBranchManageRules::kMsgNameChars);
    const std::string text(CBranchManageRules::kMsgTextTooLong);
    // Names that are refused include ones with path separators, the branch list's own section
    // name, leading or trailing blanks, brackets, '=', a leading ';', a tab, and dots alone. An
    // accented Latin-1 name passes. Customer and comment texts may not hold CR or LF, and they are
    // allowed up to 2047 bytes.
    const struct {
        BranchFields fields;
        std::string message;
    } cases[] = {
        {Fields(""), length},
        {Fields(std::string(128, 'x')), ""},
        {Fields(std::string(129, 'x')), length},
        {Fields("North/gate"), chars},
        {Fields("..\\up"), chars},
        {Fields("branch_list"), chars},
        {Fields(" Northgate"), chars},
        {Fields("Northgate "), chars},
        {Fields("[Northgate]"), chars},
        {Fields("North=gate"), chars},
        {Fields(";gate"), chars},
        {Fields("North\tgate"), chars},
        {Fields("..."), chars},
        {Fields("Café 7"), ""},
        {Fields("Northgate", "MZ3900", "two\nlines"), text},
        {Fields("Northgate", "MZ3900", "", "cr\r"), text},
        {Fields("Northgate", "MZ3900", std::string(2047, 'c')), ""},
        {Fields("Northgate", "MZ3900", std::string(2048, 'c')), text},
    };
    // The name is cut to 20 characters in the failure message so that the 128 and 129 byte cases
    // stay readable.
    for (const auto& c : cases)
        EXPECT_EQ(CBranchManageRules::CheckFields(c.fields), c.message) << c.fields.name.substr(0, 20);
}

TEST(SortList, MarksAreTwoPicturesAndTheHeaderKeepsItsWidths)
{
    QTreeWidget list;
    list.setColumnCount(3);
    list.setColumnWidth(0, 77);
    list.setColumnWidth(1, 55);
    // PrepareSort's second argument chooses whether sort-mark pictures are made. With 0 there is
    // no picture for column 0.
    CSortList plain;
    plain.PrepareSort(&list, 0);
    EXPECT_TRUE(plain.MarkImage(0).isNull());
    QHeaderView* before = list.header();

    CSortList sorter;
    // Preparing for marks puts a new header view on the list. The width checks after it show that
    // the columns set before are carried over.
    sorter.PrepareSort(&list, 1);
    for (int i : {0, 1}) {
        EXPECT_EQ(sorter.MarkImage(i).size(), QSize(16, 16));
        // Sampling the middle pixel's alpha tells a drawn mark from a transparent 16×16 image.
        EXPECT_GT(sorter.MarkImage(i).toImage().pixelColor(8, 8).alpha(), 0);  // a picture, not a blank
    }
    EXPECT_NE(sorter.MarkImage(0).toImage(), sorter.MarkImage(1).toImage());
    EXPECT_NE(list.header(), before);
    EXPECT_EQ(list.columnWidth(0), 77);
    EXPECT_EQ(list.columnWidth(1), 55);

    // Rows of equal text keep their order; descending turns the whole order round.
    for (const char* text : {"b", "A", "a", "C"})
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
    // The first call on a column sorts ascending without regard to case. The result below shows
    // that "A" and "a" keep their insertion order.
    sorter.SortListView(0, 1);
    EXPECT_EQ(ColumnTextsOf(&list), (QStringList{"A", "a", "b", "C"}));
    // A second call on the same column switches to descending. The equal "A" and "a" still keep
    // their insertion order, so the result is C, b, A, a and not the exact reverse.
    sorter.SortListView(0, 1);
    EXPECT_EQ(ColumnTextsOf(&list), (QStringList{"C", "b", "A", "a"}));
    EXPECT_FALSE(sorter.Ascending());
    // A column past the last one changes nothing.
    sorter.SortListView(7, 1);
    // The out-of-range column 7 leaves both the sort column and the direction as they were.
    EXPECT_EQ(sorter.SortColumn(), 0);
    EXPECT_FALSE(sorter.Ascending());
}

// ---- rules on an installation ------------------------------------------------------------------

class BrmnRulesTest : public BranchTestInstall {
protected:
    // Clears the current branch, so that the next Add can show the rule that the first branch
    // added becomes current.
    void ClearCurrent() { ASSERT_TRUE(CDefScrInfo().SetScrCurrInfo(nullptr, {})); }
    // Writes a raw update-time text into the branch's own section of the branch list. Tests use an
    // impossible date, or an empty one, to make the record unreadable.
    void Damage(std::string_view branch, std::string_view dateTime)
    {
        ASSERT_TRUE(CCtrlCmn().SetIniFileString(Path("Data/DefList.ini"), branch, "STRING_DATETIME", dateTime));
    }
    // The folder's listing without its profile copy, whose log path follows the folder.
    std::string ListingBesideProfile(std::string_view folder) const
    {
        std::string listing = Listing(folder);
        // The listing has one line per entry, and the profile copy's line starts with its file
        // name and a space. That whole line, including its newline, is cut out, because the copy's
        // log path (and so its size) follows the folder's name.
        const std::size_t profile = listing.find("MZ4150.ini ");
        if (profile != std::string::npos)
            listing.erase(profile, listing.find('\n', profile) + 1 - profile);
        return listing;
    }
    // The transfer log named by a branch's profile copy, with '/' as the separator.
    std::string BranchLog(std::string_view branch) const
    {
        std::string log;
        // The profile keeps the log path in key LOG of section SYSTEM. Backslashes are turned into
        // '/' so that ends_with checks work whichever separator was written.
        CCtrlCmn().GetIniFileString(Path(Folder(branch) + "/MZ4150.ini"), "SYSTEM", "LOG", log);
        std::replace(log.begin(), log.end(), '\\', '/');
        return log;
    }
};

// The fixture's installation has two branches, Eastgate (current) and Millbrook, and profiles for
// two ECR models.
TEST_F(BrmnRulesTest, AddMakesTheFolderWithAProfileCopyAndTheFirstBranchBecomesCurrent)
{
    ClearCurrent();
    CBranchManageRules rules;
    BranchResult result = rules.Add(Fields("Northgate", "MZ3900", "Orlak Foods", "new shop"));
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(result.name, "Northgate");
    EXPECT_TRUE(Exists(Folder("Northgate") + "/MZ3900.ini"));
    // The copy is the model's profile, with the branch's own log file added.
    EXPECT_NE(Read(Folder("Northgate") + "/MZ3900.ini").find("[SYSTEM]"), std::string::npos);
    const auto record = Record("Northgate");
    EXPECT_EQ(record.ecrModel, "MZ3900");
    EXPECT_EQ(record.customer, "Orlak Foods");
    EXPECT_EQ(record.comment, "new shop");
    EXPECT_TRUE(record.updateTime.IsValid());
    EXPECT_EQ(Current(), (_ScreenDefinition_CurrentInformation{"Northgate", "MZ3900"}));

    // A second Add while a current branch exists leaves the current branch alone. New names are
    // added at the end of the branch list, not sorted into it.
    result = rules.Add(Fields("Southgate", "MZ4150"));
    EXPECT_TRUE(result.done);
    EXPECT_EQ(Current(), (_ScreenDefinition_CurrentInformation{"Northgate", "MZ3900"}));
    EXPECT_EQ(Branches(), (CStringList{"Eastgate", "Millbrook", "Northgate", "Southgate"}));
}

TEST_F(BrmnRulesTest, AddRefusesAnExistingNameAlsoWhenItsRecordIsDamaged)
{
    // February 30 does not exist, so this record's time cannot be read. The duplicate check still
    // has to find the branch by its list entry.
    Damage("Millbrook", "2008,2,30,10,0,0");
    const std::string list = Read("Data/DefList.ini");
    const std::string profile = Read(Folder("Millbrook") + "/MZ3900.ini");
    CBranchManageRules rules;
    // Upper case and lower case spellings of existing names are both refused, so names are
    // compared without regard to case.
    for (const char* name : {"EASTGATE", "millbrook"}) {
        const BranchResult result = rules.Add(Fields(name, "MZ3900"));
        EXPECT_FALSE(result.done) << name;
        EXPECT_EQ(result.message, "The branch is already exist.") << name;
    }
    EXPECT_EQ(Read("Data/DefList.ini"), list);
    EXPECT_EQ(Read(Folder("Millbrook") + "/MZ3900.ini"), profile);
}

TEST_F(BrmnRulesTest, AddThatCannotMakeTheFolderOrProfileStoresNothing)
{
    const std::string list = Read("Data/DefList.ini");
    CBranchManageRules rules;
    // A plain file where the branch folder must go.
    Write(Folder("Plainfile"), "not a folder");
    // A plain file in the folder's place makes creating the folder fail. The file must be left as
    // it was.
    BranchResult result = rules.Add(Fields("Plainfile", "MZ3900"));
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message, "Branch Plainfile\n\nThe branch folder could not be created.");
    EXPECT_EQ(Read(Folder("Plainfile")), "not a folder");

    // No base profile of the model: the folder made for it goes again.
    std::filesystem::remove(Path("Env/MZ3900.ini"));
    // With the model's base profile removed, the folder can be made but the profile copy cannot.
    // The same message is reported, and the half-made folder is removed.
    result = rules.Add(Fields("Northgate", "MZ3900"));
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message, "Branch Northgate\n\nThe branch folder could not be created.");
    EXPECT_FALSE(Exists(Folder("Northgate")));

    // An empty model is refused with its own message, before any folder work is done.
    result = rules.Add(Fields("Northgate", ""));
    EXPECT_EQ(result.message, "Please select an ECR model.");
    EXPECT_EQ(Read("Data/DefList.ini"), list);
}

TEST_F(BrmnRulesTest, EditRenamesTheFolderAndTheRecordAndTheCurrentBranchFollows)
{
    CBranchManageRules rules;
    // Taken before the rename, so the renamed folder can be compared with it and shown to hold the
    // same files.
    const std::string before = ListingBesideProfile(Folder("Eastgate"));
    ASSERT_TRUE(BranchLog("Eastgate").ends_with("/Eastgate/ECR.LOG")) << BranchLog("Eastgate");
    // Edit takes name, customer and comment from the fields, but it ignores the model given: the
    // record keeps the one it had.
    BranchResult result = rules.Edit("Eastgate", Fields("Northgate", "ignored", "New owner", "moved"));
    ASSERT_TRUE(result.done) << result.message;
    EXPECT_EQ(result.name, "Northgate");
    EXPECT_FALSE(Exists(Folder("Eastgate")));
    EXPECT_EQ(ListingBesideProfile(Folder("Northgate")), before);
    // The transfer log lies in the branch's folder and moves with it.
    EXPECT_TRUE(BranchLog("Northgate").ends_with("/Northgate/ECR.LOG")) << BranchLog("Northgate");
    EXPECT_EQ(Branches(), (CStringList{"Millbrook", "Northgate"}));
    const auto record = Record("Northgate");
    EXPECT_EQ(record.ecrModel, "MZ4150");  // the model never changes
    EXPECT_EQ(record.customer, "New owner");
    EXPECT_EQ(Current(), (_ScreenDefinition_CurrentInformation{"Northgate", "MZ4150"}));

    // Only the letter case: no duplicate, but folder and record take the new spelling.
    result = rules.Edit("Millbrook", Fields("MILLBROOK", "MZ3900", "Orlak Foods Ltd."));
    ASSERT_TRUE(result.done) << result.message;
    EXPECT_TRUE(Exists(Folder("MILLBROOK") + "/MZ3900.ini"));
    EXPECT_FALSE(Exists(Folder("Millbrook")));
    // Edit takes the old entry out of the branch list and adds the new name at the end. This is
    // why the renamed branch now comes after Northgate.
    EXPECT_EQ(Branches(), (CStringList{"Northgate", "MILLBROOK"}));
    EXPECT_EQ(Current().branchName, "Northgate");
}

TEST_F(BrmnRulesTest, EditOntoAFolderWithoutABranchTakesAFreeVariantOfTheName)
{
    // Folders with these names exist, but no branch records them. Their contents must survive, and
    // the rename must take the next free suffix, (3).
    Write(Folder("Westgate") + "/keep.txt", "someone's files");
    Write(Folder("Westgate (2)") + "/keep.txt", "more files");
    CBranchManageRules rules;
    const BranchResult result = rules.Edit("Millbrook", Fields("Westgate", "MZ3900"));
    ASSERT_TRUE(result.done) << result.message;
    EXPECT_EQ(result.name, "Westgate (3)");
    EXPECT_TRUE(Exists(Folder("Westgate (3)") + "/MZ3900.ini"));
    EXPECT_EQ(Read(Folder("Westgate") + "/keep.txt"), "someone's files");
    EXPECT_EQ(Read(Folder("Westgate (2)") + "/keep.txt"), "more files");
    EXPECT_EQ(Branches(), (CStringList{"Eastgate", "Westgate (3)"}));
}

TEST_F(BrmnRulesTest, EditThatCannotChangeTheBranchLeavesItAsItWas)
{
    CBranchManageRules rules;
    const std::string list = Read("Data/DefList.ini");
    // Another branch's name in another letter case is refused as a duplicate.
    BranchResult result = rules.Edit("Millbrook", Fields("eastgate", "MZ3900"));
    EXPECT_EQ(result.message, "The branch is already exist.");

    // Its folder is gone: nothing to rename, nothing changes.
    std::filesystem::remove_all(Path(Folder("Millbrook")));
    // With the folder gone, the rename step fails first, and the branch list is never touched.
    result = rules.Edit("Millbrook", Fields("Northgate", "MZ3900"));
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message, "Branch Millbrook\n\nThe branch folder could not be renamed.");
    EXPECT_EQ(Read("Data/DefList.ini"), list);

    // A model name the branch list refuses to write: the folder is renamed back.
    ASSERT_TRUE(CCtrlCmn().SetIniFileString(Path("Data/DefList.ini"), "BRANCH_LIST", "Eastgate", "MZ:4150"));
    // Kept as it is with the odd model, because the failed edit below must leave this exact text.
    const std::string odd = Read("Data/DefList.ini");
    // Edit writes back the stored model, so the list again gets the text with the colon and
    // refuses it. By then the folder has been renamed, so it must be renamed back, and the current
    // branch must stay Eastgate.
    result = rules.Edit("Eastgate", Fields("Northgate", "MZ4150"));
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message, "Branch Eastgate\n\nThe branch list could not be written.");
    EXPECT_TRUE(Exists(Folder("Eastgate") + "/MZ4150.ini"));
    EXPECT_FALSE(Exists(Folder("Northgate")));
    EXPECT_EQ(Read("Data/DefList.ini"), odd);
    EXPECT_EQ(Current().branchName, "Eastgate");
}

TEST_F(BrmnRulesTest, ADamagedRecordIsListedAndCanStillBeChangedAndDeleted)
{
    Damage("Millbrook", "2008,2,30,10,0,0");
    // FixedUuid is used only so the rules can be built the same way as in the delete tests.
    // ReadRows does not use the UUID.
    CBranchManageRules rules = FixedUuid();
    // Rows come in list order with a readable update text. The damaged row gets an empty text and
    // the damaged sort key, and only the current branch is marked.
    const std::vector<BranchListRow> rows = rules.ReadRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, "Millbrook");
    EXPECT_EQ(rows[1].ecrModel, "MZ3900");
    EXPECT_EQ(rows[1].customer, "Orlak Foods Ltd.");
    EXPECT_EQ(rows[1].updateText, "");
    EXPECT_EQ(rows[1].sortKey, CBranchManageRules::kDamagedSortKey);
    EXPECT_EQ(rows[0].updateText, "14/03/2026 09:30:00");
    EXPECT_TRUE(rows[0].current);
    EXPECT_FALSE(rows[1].current);

    // Writing the record again gives it a fresh valid time, which mends the damage.
    BranchResult result = rules.Edit("Millbrook", Fields("Millbrook", "MZ3900", "Village Ltd."));
    ASSERT_TRUE(result.done) << result.message;
    EXPECT_TRUE(Record("Millbrook").updateTime.IsValid());
    EXPECT_EQ(Record("Millbrook").customer, "Village Ltd.");

    // An empty update time is damage too, and it must not stop the delete.
    Damage("Millbrook", "");
    result = rules.Delete("Millbrook");
    ASSERT_TRUE(result.done) << result.message;
    EXPECT_EQ(Branches(), CStringList{"Eastgate"});
}

TEST_F(BrmnRulesTest, CopyDuplicatesTheFolderUnderAFreeNameAndAddsTheBranch)
{
    CBranchManageRules rules;
    // The copy gets "Copy of" plus the name, the same files, and its own log path. The original's
    // log path stays as it was, and the current branch is not moved to the copy.
    BranchResult result = rules.Copy("Eastgate");
    ASSERT_TRUE(result.done) << result.message;
    EXPECT_EQ(result.name, "Copy of Eastgate");
    EXPECT_EQ(ListingBesideProfile(Folder("Copy of Eastgate")), ListingBesideProfile(Folder("Eastgate")));
    EXPECT_TRUE(BranchLog("Copy of Eastgate").ends_with("/Copy of Eastgate/ECR.LOG")) << BranchLog("Copy of Eastgate");
    EXPECT_TRUE(BranchLog("Eastgate").ends_with("/Eastgate/ECR.LOG")) << BranchLog("Eastgate");
    const auto original = Record("Eastgate");
    const auto copy = Record("Copy of Eastgate");
    EXPECT_EQ(copy.ecrModel, original.ecrModel);
    EXPECT_EQ(copy.customer, original.customer);
    EXPECT_EQ(copy.comment, original.comment);
    EXPECT_TRUE(copy.updateTime.IsValid());

    // When "Copy of Eastgate" is taken, the next free name puts the number after "Copy", not at
    // the end of the name.
    result = rules.Copy("Eastgate");
    ASSERT_TRUE(result.done);
    EXPECT_EQ(result.name, "Copy (2) of Eastgate");
    EXPECT_EQ(Current().branchName, "Eastgate");
    EXPECT_EQ(Branches(), (CStringList{"Eastgate", "Millbrook", "Copy of Eastgate", "Copy (2) of Eastgate"}));

    // Nothing happens for a branch that is not there.
    result = rules.Copy("Nowhere");
    // An unknown branch gives no message at all, so the window has nothing to show.
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message, "");
}

TEST_F(BrmnRulesTest, ACopyThatFailsPartWayLeavesNothingBehind)
{
    // A named pipe cannot be copied as a file: the copy stops in the middle.
    ASSERT_EQ(::mkfifo(Path(Folder("Millbrook") + "/zz_pipe").c_str(), 0600), 0);
    const std::string list = Read("Data/DefList.ini");
    // Whatever was copied before the pipe is removed again, and the branch list is not changed.
    const BranchResult result = CBranchManageRules().Copy("Millbrook");
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message, "Branch Millbrook\n\nThe branch could not be copied.");
    EXPECT_FALSE(Exists(Folder("Copy of Millbrook")));
    EXPECT_EQ(Read("Data/DefList.ini"), list);
}

TEST_F(BrmnRulesTest, DeleteKeepsTheFolderUnderAUuidNameAndAddingTheNameAgainMakesAFreshOne)
{
    CBranchManageRules rules = FixedUuid();
    const std::string before = Listing(Folder("Millbrook"));
    // CheckDelete only decides whether to ask, and with which text. It removes nothing. Delete
    // itself is a separate call.
    EXPECT_EQ(rules.CheckDelete("Millbrook").message, "Branch Millbrook\n\nAre you sure to delete?");
    EXPECT_TRUE(rules.CheckDelete("Millbrook").ask);
    const BranchResult result = rules.Delete("Millbrook");
    ASSERT_TRUE(result.done) << result.message;
    // A deleted branch's folder is renamed, not removed. Its contents stay as they were under the
    // folder name, an underscore and the UUID.
    const std::string kept = Folder("Millbrook") + "_" + kUuid;
    EXPECT_EQ(Listing(kept), before);
    EXPECT_FALSE(Exists(Folder("Millbrook")));
    EXPECT_EQ(Branches(), CStringList{"Eastgate"});

    // Adding the old name again makes a new folder from the model profile. The kept folder from
    // the delete is left as it was.
    ASSERT_TRUE(rules.Add(Fields("Millbrook", "MZ3900")).done);
    EXPECT_TRUE(Exists(Folder("Millbrook") + "/MZ3900.ini"));
    EXPECT_EQ(Listing(kept), before);
}

TEST_F(BrmnRulesTest, TheCurrentBranchIsNotDeletedInAnyLetterCase)
{
    CBranchManageRules rules = FixedUuid();
    // The current-branch check ignores letter case, so the upper-case spelling is refused as well.
    for (const char* name : {"Eastgate", "EASTGATE"}) {
        const BranchDeleteCheck check = rules.CheckDelete(name);
        EXPECT_FALSE(check.ask);
        EXPECT_EQ(check.message, "Current branch can not be deleted.");
    }
}

TEST_F(BrmnRulesTest, DeleteThatFailsLeavesFolderAndRecord)
{
    const std::string list = Read("Data/DefList.ini");
    const std::string before = Listing(Folder("Millbrook"));
    const std::string failure = "Branch Millbrook\n\nDeletion failure.";
    // The UUID name is taken already.
    Write(Folder("Millbrook") + "_" + kUuid + "/other.txt", "x");
    // The folder name built from the fixed UUID is already taken, so putting the folder aside
    // fails.
    BranchResult result = FixedUuid().Delete("Millbrook");
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message, failure);
    // No UUID, or something that is none.
    for (const std::string uuid : {"", "../../escape-0000-0000-0000-000000000000", "0f8fad5b-d9cb-469f-a165"}) {
        // An empty text, one with path parts, and a UUID that is cut short are all refused before
        // any rename is made.
        result = FixedUuid(uuid).Delete("Millbrook");
        EXPECT_FALSE(result.done) << uuid;
        EXPECT_EQ(result.message, failure) << uuid;
    }
    EXPECT_EQ(Read("Data/DefList.ini"), list);
    EXPECT_EQ(Listing(Folder("Millbrook")), before);

    // Another program damages the record while the folder is being put aside: the branch list
    // no longer removes it, and the folder comes back.
    const std::string listPath = Path("Data/DefList.ini");
    // The generator runs during Delete, after the checks and before the folder is renamed. Writing
    // an impossible date here makes the branch list's removal fail. The folder must then come back
    // under its own name, and the branch must stay in the list.
    result = CBranchManageRules([listPath] {
                 CCtrlCmn().SetIniFileString(listPath, "Millbrook", "STRING_DATETIME", "2008,2,30,0,0,0");
                 return std::string("11111111-2222-3333-4444-555555555555");
             }).Delete("Millbrook");
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message, failure);
    EXPECT_EQ(Listing(Folder("Millbrook")), before);
    EXPECT_FALSE(Exists(Folder("Millbrook") + "_11111111-2222-3333-4444-555555555555"));
    EXPECT_EQ(Branches(), (CStringList{"Eastgate", "Millbrook"}));
}

TEST_F(BrmnRulesTest, ABranchWhoseFolderIsGoneCanStillBeDeleted)
{
    // With no folder to put aside, Delete still removes the record from the branch list.
    std::filesystem::remove_all(Path(Folder("Millbrook")));
    const BranchResult result = FixedUuid().Delete("Millbrook");
    EXPECT_TRUE(result.done) << result.message;
    EXPECT_EQ(Branches(), CStringList{"Eastgate"});
}

TEST_F(BrmnRulesTest, MakeCurrentWritesNameAndModel)
{
    CBranchManageRules rules;
    EXPECT_TRUE(rules.MakeCurrent("Millbrook").done);
    EXPECT_EQ(Current(), (_ScreenDefinition_CurrentInformation{"Millbrook", "MZ3900"}));
    // An unknown branch does not change the current branch.
    EXPECT_FALSE(rules.MakeCurrent("Nowhere").done);
    EXPECT_EQ(Current(), (_ScreenDefinition_CurrentInformation{"Millbrook", "MZ3900"}));
    EXPECT_TRUE(rules.CurrentBranchExists());
    // Points the current branch at a name that is not in the branch list. CurrentBranchExists must
    // check the list, not only that some name is set.
    ASSERT_TRUE(CDefScrInfo().SetScrCurrInfo(nullptr, {"Gone", "MZ3900"}));
    EXPECT_FALSE(rules.CurrentBranchExists());
}

// ---- the window and the property dialog ---------------------------------------------------------

namespace {

// Finds the branch list by its object name, so the screen tests depend on that name staying the
// same.
QTreeWidget* ListOf(QWidget* window) { return window->findChild<QTreeWidget*>("listBranch"); }

QStringList ColumnTexts(QTreeWidget* list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

// The list allows a single selection, so this gives at most one name.
QStringList SelectedNames(QTreeWidget* list)
{
    QStringList names;
    for (QTreeWidgetItem* item : list->selectedItems())
        names << item->text(0);
    return names;
}

QTreeWidgetItem* Row(QTreeWidget* list, const QString& name)
{
    const QList<QTreeWidgetItem*> found = list->findItems(name, Qt::MatchExactly, 0);
    // Only exact matches in the first column are found, so a renamed branch is looked up by its
    // new spelling.
    return found.isEmpty() ? nullptr : found.front();
}

void ClickRow(QTreeWidget* list, const QString& name)
{
    QTreeWidgetItem* item = Row(list, name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    // Clicks the middle of the row's rectangle in the viewport, the same way a mouse selects it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void ClickHeader(QTreeWidget* list, int column)
{
    QHeaderView* header = list->header();
    // Clicks the middle of the column's header section. Its position is in viewport coordinates,
    // so it follows any horizontal scrolling.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                             header->height() / 2));
}

QStringList ActionTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    // Separators are shown as "-", so one list of texts describes a whole menu, the layout
    // included.
    for (QAction* action : actions)
        texts << (action->isSeparator() ? QString("-") : action->text());
    return texts;
}

void Type(QLineEdit* field, const QString& text)
{
    // Clearing first replaces any text the dialog started with, as when an operator selects it all
    // and types over it.
    field->clear();
    // QTest types ASCII only; other characters arrive as an input method would put them.
    bool ascii = true;
    // The characters must all be printable ASCII, 0x20 to 0x7E, to be typed as keys. Text with any
    // other character is inserted whole.
    for (QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (ascii)
        QTest::keyClicks(field, text);
    else
        field->insert(text);
}

// What the property dialog showed when it opened, and whether it was still open after OK.
struct BredSeen {
    bool opened = false;
    QString title;
    QStringList labels;
    QString name;
    QStringList models;
    QString model;
    bool modelEnabled = true;
    QString update;
    QString path;
    // Set only when the dialog was still visible after the button click. RunBred then rejects the
    // dialog so that its exec() returns.
    bool stayedOpen = false;
};

// open() brings the dialog up; fill() types into it; then OK is clicked. A dialog that stays
// open after OK is cancelled, so that the test goes on.
BredSeen RunBred(const std::function<void()>& open, const std::function<void(CJexBred&)>& fill,
                 bool cancel = false)
{
    BredSeen seen;
    // The driver polls while open() runs the dialog's event loop. The action captures what the
    // dialog shows before fill() changes anything.
    CModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CJexBred*>(modal);
        // Any other modal window is passed over, and the driver keeps polling for the property
        // dialog until its time is up.
        if (!dialog)
            return false;
        seen.opened = true;
        seen.title = dialog->windowTitle();
        for (const char* name : {"labelBranch", "labelEcr", "labelCustomer", "labelComment", "labelUpdate", "labelPath"})
            seen.labels << dialog->findChild<QLabel*>(name)->text();
        seen.name = dialog->findChild<QLineEdit*>("editBranch")->text();
        auto* combo = dialog->findChild<QComboBox*>("comboEcr");
        for (int i = 0; i < combo->count(); ++i)
            seen.models << combo->itemText(i);
        seen.model = combo->currentText();
        seen.modelEnabled = combo->isEnabled();
        seen.update = dialog->findChild<QLineEdit*>("editUpdate")->text();
        seen.path = dialog->findChild<QLineEdit*>("editPath")->text();
        fill(*dialog);
        // The cancel argument chooses which button is pressed after fill(). The refusal tests use
        // OK and then look at whether the dialog stayed open.
        QTest::mouseClick(dialog->findChild<QPushButton*>(cancel ? "buttonCancel" : "buttonOk"), Qt::LeftButton);
        if (dialog->isVisible()) {
            seen.stayedOpen = true;
            dialog->reject();
        }
        // True ends the polling, so a message box opened later by the window is not taken for the
        // dialog.
        return true;
    });
    open();
    // Done is false when open() returned without the property dialog ever appearing. The driver's
    // deadline then adds its own failure.
    EXPECT_TRUE(driver.Done());
    return seen;
}

// Right-clicks the list at a point; picks the menu item of that text (none: the menu closes).
// Returns the items the menu offered.
QStringList RunContextMenu(QTreeWidget* list, const QPoint& at, const QString& pick)
{
    QStringList offered;
    // Guards against handling a second popup. The timer keeps running until the menu's event
    // returns.
    bool seen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || seen)
            return;
        seen = true;
        offered = ActionTexts(menu->actions());
        for (QAction* action : menu->actions()) {
            if (action->text() == pick) {
                menu->setActiveAction(action);
                // Return on the active action triggers it the way an operator's choice would, and
                // it closes the menu.
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // When no item has the given text (an empty one included), the menu is closed and nothing
        // is triggered.
        menu->close();
    });
    timer.start(10);
    // The press selects the row under the mouse; the window system then sends the context
    // menu event, which a synthetic click does not bring: it is sent here.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    // This call returns only after the menu's own event loop has ended, and the timer's ticks run
    // inside that loop. Stopping the timer just after it is therefore safe for the captured
    // locals.
    QApplication::sendEvent(list->viewport(), &event);
    timer.stop();
    EXPECT_TRUE(seen);
    return offered;
}

} // namespace

class BrmnScreenTest : public BranchTestInstall {
protected:
    std::unique_ptr<CJexBrmn> Open()
    {
        // Each window gets rules with the fixed UUID, so the delete tests can find the kept folder
        // by its name.
        auto window = std::make_unique<CJexBrmn>(FixedUuid());
        window->show();
        return window;
    }
    QAction* Action(CJexBrmn& window, const char* name) { return window.findChild<QAction*>(name); }
    void ClickBar(CJexBrmn& window, const char* name)
    {
        auto* bar = window.findChild<QToolBar*>("toolBar");
        // A tool bar action has no widget of its own until the bar makes a button for it. Clicking
        // that button goes through the same path as the operator.
        QWidget* button = bar->widgetForAction(Action(window, name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    _ScreenDefinition_InterfaceTable StoredScreen()
    {
        _ScreenDefinition_InterfaceTable table;
        EXPECT_TRUE(CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_MANAGE, table));
        return table;
    }
    // Deleting the section first means that only the keys written here are present. Otherwise old
    // column entries from the demo installation could mix with the new ones.
    void StoreScreen(std::uint32_t mask, const _ScreenDefinition_Rect& rect, const ScreenColumnList& columns)
    {
        // Start the section afresh: no keys of the demo's own column list.
        ASSERT_TRUE(CCtrlCmn().DelScrOrKeyIniFile(Path("Data/Orlak.ini"), "SCREEN_MANAGE"));
        _ScreenDefinition_InterfaceTable table;
        table.mask = mask;
        table.rect = rect;
        table.columns = columns;
        ASSERT_TRUE(CDefScrInfo().SetScrIFTab(nullptr, DEFSCR_SCREEN_MANAGE, table));
    }

    // Lives as long as the fixture. Every box in a test is recorded and given the cautious answer
    // unless one is queued, so tests that expect no box check that Texts() is empty.
    CJexMsgBoxRecorder m_boxes;
};

TEST_F(BrmnScreenTest, OpensWithEveryBranchTheCurrentOneMarkedAndSelected)
{
    auto window = Open();
    EXPECT_EQ(window->windowTitle(), "Branch Management");
    QTreeWidget* list = ListOf(window.get());
    QStringList titles;
    for (int i = 0; i < list->columnCount(); ++i)
        titles << list->headerItem()->text(i);
    EXPECT_EQ(titles, (QStringList{"Branch", "ECR", "Customer", "Comment", "Update"}));
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"Eastgate", "Millbrook"}));
    EXPECT_EQ(ColumnTexts(list, 1), (QStringList{"MZ4150", "MZ3900"}));
    EXPECT_EQ(ColumnTexts(list, 2), (QStringList{"Orlak Foods Ltd.", "Orlak Foods Ltd."}));
    EXPECT_EQ(ColumnTexts(list, 3), (QStringList{"Flagship store, 4 checkouts on the shop network",
                                                 "Village shop, programs by CF card"}));
    EXPECT_EQ(ColumnTexts(list, 4), (QStringList{"14/03/2026 09:30:00", "02/02/2026 16:05:41"}));
    // Only the current branch's row has an icon in the first column.
    EXPECT_FALSE(Row(list, "Eastgate")->icon(0).isNull());
    EXPECT_TRUE(Row(list, "Millbrook")->icon(0).isNull());
    EXPECT_EQ(SelectedNames(list), QStringList{"Eastgate"});
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);

    auto* menuBar = window->findChild<QMenuBar*>("menuBar");
    // Each menu and entry gives its mnemonic letter in parentheses after the text.
    EXPECT_EQ(ActionTexts(menuBar->actions()), (QStringList{"Branch(&B)", "View(&V)", "Tool(&T)"}));
    EXPECT_EQ(ActionTexts(window->findChild<QMenu*>("menuBranch")->actions()),
              (QStringList{"Add Branch(&A)...", "Copy Branch(&Y)", "Current Branch(&C)", "Property(&R)...",
                           "Delete(&D)", "-", "Exit(&X)"}));
    EXPECT_EQ(ActionTexts(window->findChild<QMenu*>("menuView")->actions()), QStringList{"Tool Bar(&T)"});
    EXPECT_EQ(ActionTexts(window->findChild<QMenu*>("menuTool")->actions()),
              (QStringList{"Communication(&C)...", "Option(&O)..."}));
    EXPECT_EQ(ActionTexts(window->findChild<QToolBar*>("toolBar")->actions()),
              (QStringList{"Add", "Property", "Delete"}));
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
}

TEST_F(BrmnScreenTest, ContextMenuOfARowAndOfTheEmptyArea)
{
    auto window = Open();
    QTreeWidget* list = ListOf(window.get());
    const QPoint onMillbrook = list->visualItemRect(Row(list, "Millbrook")).center();
    // A row's menu offers the actions for that branch. Choosing Current Branch makes Millbrook
    // current and moves the icon to its row.
    EXPECT_EQ(RunContextMenu(list, onMillbrook, "Current Branch(&C)"),
              (QStringList{"Current Branch(&C)", "Property(&R)...", "-", "Copy Branch(&Y)", "-", "Delete(&D)"}));
    EXPECT_EQ(Current(), (_ScreenDefinition_CurrentInformation{"Millbrook", "MZ3900"}));
    EXPECT_FALSE(Row(list, "Millbrook")->icon(0).isNull());
    EXPECT_TRUE(Row(list, "Eastgate")->icon(0).isNull());

    list->clearSelection();
    // A point 5 pixels above the bottom of the viewport, below the two rows, with no selection.
    // Only Add is offered there.
    const QPoint below(10, list->viewport()->height() - 5);
    EXPECT_EQ(RunContextMenu(list, below, {}), QStringList{"Add Branch(&A)..."});
}

TEST_F(BrmnScreenTest, HeaderClicksSortByTextOrDateWithTheMarkOnTheSortColumn)
{
    // The dates are chosen to show the order by date: Delta's February 29 does not exist in 2021,
    // so its key is the damaged one. The ascending update order is therefore Delta, Beta (2019),
    // alpha (2020), gamma (2021).
    Write("Data/DefList.ini",
          "[BRANCH_LIST]\r\nalpha=MZ4150\r\nBeta=MZ3900\r\ngamma=MZ4150\r\nDelta=MZ3900\r\n"
          "[alpha]\r\nSTRING_DATETIME=2020,1,1,0,0,0\r\n[Beta]\r\nSTRING_DATETIME=2019,5,5,5,5,5\r\n"
          "[gamma]\r\nSTRING_DATETIME=2021,12,31,23,59,59\r\n[Delta]\r\nSTRING_DATETIME=2021,2,29,0,0,0\r\n");
    auto window = Open();
    QTreeWidget* list = ListOf(window.get());
    // The mark role holds 0 for ascending and 1 for descending, and only on the sort column. Every
    // other column has an empty value.
    const auto marks = [list] {
        QList<QVariant> shown;
        for (int i = 0; i < list->columnCount(); ++i)
            shown << list->headerItem()->data(i, CSortList::kSortMarkRole);
        return shown;
    };
    // Column 0 ascending, without regard to case, until the operator chooses.
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"alpha", "Beta", "Delta", "gamma"}));
    EXPECT_EQ(marks(), (QList<QVariant>{0, {}, {}, {}, {}}));

    ClickHeader(list, 4);
    // The first click on a new column sorts it ascending, with the damaged date first.
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"Delta", "Beta", "alpha", "gamma"}));
    EXPECT_EQ(marks(), (QList<QVariant>{{}, {}, {}, {}, 0}));
    ClickHeader(list, 4);
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"gamma", "alpha", "Beta", "Delta"}));
    EXPECT_EQ(marks(), (QList<QVariant>{{}, {}, {}, {}, 1}));
    // Going back to column 0 starts ascending again instead of keeping column 4's descending
    // direction.
    ClickHeader(list, 0);
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"alpha", "Beta", "Delta", "gamma"}));
    EXPECT_EQ(marks(), (QList<QVariant>{0, {}, {}, {}, {}}));
    ClickHeader(list, 0);
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"gamma", "Delta", "Beta", "alpha"}));
    EXPECT_EQ(marks(), (QList<QVariant>{1, {}, {}, {}, {}}));
    // Equal models keep their earlier relative order, so only the model column is checked here.
    ClickHeader(list, 1);
    EXPECT_EQ(ColumnTexts(list, 1), (QStringList{"MZ3900", "MZ3900", "MZ4150", "MZ4150"}));

    // The sort stays through a refill.
    ClickRow(list, "alpha");
    // Saving a property refills the list. The sort column, its direction and the selected branch
    // must all survive the refill.
    ASSERT_TRUE(RunBred([&] { Action(*window, "actionProperty")->trigger(); },
                        [](CJexBred& d) { Type(d.findChild<QLineEdit*>("editComment"), "x"); })
                    .opened);
    EXPECT_EQ(ColumnTexts(list, 1), (QStringList{"MZ3900", "MZ3900", "MZ4150", "MZ4150"}));
    EXPECT_EQ(SelectedNames(list), QStringList{"alpha"});
}

TEST_F(BrmnScreenTest, AddShowsAnEmptyDialogAndTheNewBranchIsSelected)
{
    auto window = Open();
    QTreeWidget* list = ListOf(window.get());
    // In the Add dialog every field starts empty, the first model is chosen, the model can be
    // changed, and update and path are blank.
    const BredSeen seen = RunBred([&] { ClickBar(*window, "barAdd"); }, [](CJexBred& d) {
        Type(d.findChild<QLineEdit*>("editBranch"), "Northgate");
        d.findChild<QComboBox*>("comboEcr")->setCurrentText("MZ4150");
        Type(d.findChild<QLineEdit*>("editCustomer"), "Orlak Foods");
        Type(d.findChild<QLineEdit*>("editComment"), "opening soon");
    });
    EXPECT_EQ(seen.title, "Add Branch");
    EXPECT_EQ(seen.labels,
              (QStringList{"Branch(&B):", "ECR(&E):", "Customer(&C):", "Comment(&M):", "Update:", "Path:"}));
    EXPECT_EQ(seen.name, "");
    EXPECT_EQ(seen.models, (QStringList{"MZ3900", "MZ4150"}));
    EXPECT_EQ(seen.model, "MZ3900");
    EXPECT_TRUE(seen.modelEnabled);
    EXPECT_EQ(seen.update, "");
    EXPECT_EQ(seen.path, "");
    EXPECT_FALSE(seen.stayedOpen);

    // The new row is selected and shown in sort order. The current branch stays where it was.
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"Eastgate", "Millbrook", "Northgate"}));
    EXPECT_EQ(SelectedNames(list), QStringList{"Northgate"});
    EXPECT_EQ(Row(list, "Northgate")->text(2), "Orlak Foods");
    EXPECT_TRUE(Exists(Folder("Northgate") + "/MZ4150.ini"));
    EXPECT_EQ(Current().branchName, "Eastgate");
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
}

TEST_F(BrmnScreenTest, RefusedEntriesKeepTheDialogOpenAndStoreNothing)
{
    const std::string list = Read("Data/DefList.ini");
    const struct {
        QString name;
        QString message;
    } cases[] = {
        {"", "Please input branch name from 1 to 128 bytes."},
        {QString(129, 'n'), "Please input branch name from 1 to 128 bytes."},
        {"MILLBROOK", "The branch is already exist."},
        {"North/gate", QString::fromLatin1(CBranchManageRules::kMsgNameChars.data(),
                                           qsizetype(CBranchManageRules::kMsgNameChars.size()))},
        {"BRANCH_LIST", QString::fromLatin1(CBranchManageRules::kMsgNameChars.data(),
                                            qsizetype(CBranchManageRules::kMsgNameChars.size()))},
        {QString::fromUtf8("\u0141\u00f3d\u017a"), CJexBred::kMsgNotStorable},  // not in Latin-1
    };
    // One window serves all the cases, so each refusal must leave it as it was for the next case.
    auto window = Open();
    for (const auto& c : cases) {
        // This inner recorder answers boxes while it lives and gives the fixture's recorder back
        // when it goes. The box of each case is seen on its own.
        CJexMsgBoxRecorder boxes;
        const BredSeen seen = RunBred([&] { Action(*window, "actionAdd")->trigger(); },
                                      [&](CJexBred& d) { Type(d.findChild<QLineEdit*>("editBranch"), c.name); });
        // A refused entry shows exactly one box and leaves the dialog open, so the operator can
        // correct the entry.
        EXPECT_TRUE(seen.stayedOpen) << c.name.toStdString();
        EXPECT_EQ(boxes.Texts(), QStringList{c.message}) << c.name.toStdString();
    }
    // Typed, then cancelled: nothing either.
    RunBred([&] { Action(*window, "actionAdd")->trigger(); },
            [](CJexBred& d) { Type(d.findChild<QLineEdit*>("editBranch"), "Northgate"); }, true);
    // Neither the refused cases nor the cancelled one changed the branch list or made a folder.
    EXPECT_EQ(Read("Data/DefList.ini"), list);
    EXPECT_FALSE(Exists(Folder("Northgate")));
    EXPECT_EQ(ColumnTexts(ListOf(window.get()), 0), (QStringList{"Eastgate", "Millbrook"}));
}

TEST_F(BrmnScreenTest, PropertyShowsTheBranchAndARenameMovesItsFolder)
{
    auto window = Open();
    QTreeWidget* list = ListOf(window.get());
    ClickRow(list, "Eastgate");
    const BredSeen seen = RunBred([&] { ClickBar(*window, "barProperty"); }, [](CJexBred& d) {
        Type(d.findChild<QLineEdit*>("editBranch"), "Eastgate Mall");
    });
    EXPECT_EQ(seen.title, "Property");
    EXPECT_EQ(seen.name, "Eastgate");
    EXPECT_EQ(seen.model, "MZ4150");
    // In the Property dialog the model is shown but cannot be changed, which matches Edit keeping
    // the stored model.
    EXPECT_FALSE(seen.modelEnabled);
    EXPECT_EQ(seen.update, "14/03/2026 09:30:00");
    EXPECT_EQ(seen.path, QString::fromStdString(Path(Folder("Eastgate"))));
    EXPECT_FALSE(seen.stayedOpen);

    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"Eastgate Mall", "Millbrook"}));
    EXPECT_EQ(SelectedNames(list), QStringList{"Eastgate Mall"});
    EXPECT_FALSE(Row(list, "Eastgate Mall")->icon(0).isNull());
    EXPECT_TRUE(Exists(Folder("Eastgate Mall") + "/MZ4150.ini"));
    EXPECT_FALSE(Exists(Folder("Eastgate")));
    // Renaming the current branch carries the current mark to the new name, both on disk and in
    // the list icon.
    EXPECT_EQ(Current(), (_ScreenDefinition_CurrentInformation{"Eastgate Mall", "MZ4150"}));

    // Nothing selected: nothing opens.
    list->clearSelection();
    // Returns true for any modal window, so the test can count through Seen() whether one opened
    // within 300 ms. Each action below must do nothing without a selection.
    CModalDriver none([](QWidget*) { return true; }, 300);
    Action(*window, "actionProperty")->trigger();
    Action(*window, "actionCopy")->trigger();
    Action(*window, "actionDelete")->trigger();
    EXPECT_EQ(none.Seen(), 0);
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
    EXPECT_EQ(Branches(), (CStringList{"Millbrook", "Eastgate Mall"}));
}

TEST_F(BrmnScreenTest, CopyAddsARowForTheCopy)
{
    auto window = Open();
    QTreeWidget* list = ListOf(window.get());
    const QPoint onMillbrook = list->visualItemRect(Row(list, "Millbrook")).center();
    // The copy's name begins with "Copy", so it sorts before Eastgate in the ascending name
    // column.
    RunContextMenu(list, onMillbrook, "Copy Branch(&Y)");
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"Copy of Millbrook", "Eastgate", "Millbrook"}));
    EXPECT_EQ(Row(list, "Copy of Millbrook")->text(1), "MZ3900");
    EXPECT_TRUE(Exists(Folder("Copy of Millbrook") + "/MZ3900.ini"));
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
}

TEST_F(BrmnScreenTest, DeleteAsksAndRefusesTheCurrentBranch)
{
    auto window = Open();
    QTreeWidget* list = ListOf(window.get());
    ClickRow(list, "Eastgate");
    // The current branch gets a refusal box with no question. No confirmation is asked for.
    ClickBar(*window, "barDelete");
    EXPECT_EQ(m_boxes.Texts(), QStringList{"Current branch can not be deleted."});

    ClickRow(list, "Millbrook");
    // Cancel answers the confirmation, so the branch stays.
    m_boxes.QueueAnswer(QMessageBox::Cancel);
    ClickBar(*window, "barDelete");
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(m_boxes.Boxes()[1].text, "Branch Millbrook\n\nAre you sure to delete?");
    EXPECT_EQ(m_boxes.Boxes()[1].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(Branches(), (CStringList{"Eastgate", "Millbrook"}));

    // OK confirms the delete. The kept folder gets the fixed UUID suffix from Open().
    m_boxes.QueueAnswer(QMessageBox::Ok);
    ClickBar(*window, "barDelete");
    EXPECT_EQ(m_boxes.Boxes().size(), 3u);
    EXPECT_EQ(ColumnTexts(list, 0), QStringList{"Eastgate"});
    EXPECT_TRUE(Exists(Folder("Millbrook") + "_" + kUuid + "/MZ3900.ini"));
    EXPECT_EQ(Branches(), CStringList{"Eastgate"});
}

TEST_F(BrmnScreenTest, AFailedDeleteIsReported)
{
    // A file already at the kept folder's path makes the rename fail after confirmation, which
    // shows a second box.
    Write(Folder("Millbrook") + "_" + kUuid + "/taken.txt", "x");
    auto window = Open();
    ClickRow(ListOf(window.get()), "Millbrook");
    m_boxes.QueueAnswer(QMessageBox::Ok);
    Action(*window, "actionDelete")->trigger();
    EXPECT_EQ(m_boxes.Texts(), (QStringList{"Branch Millbrook\n\nAre you sure to delete?",
                                            "Branch Millbrook\n\nDeletion failure."}));
    EXPECT_EQ(Branches(), (CStringList{"Eastgate", "Millbrook"}));
    EXPECT_TRUE(Exists(Folder("Millbrook") + "/MZ3900.ini"));
}

TEST_F(BrmnScreenTest, ColumnsAndPlaceComeFromTheScreenDefinitionAndGoBackOnClose)
{
    // The stored rect has the default size, so only the position is checked against it.
    StoreScreen(DEFSCR_MASK_POSITION | DEFSCR_MASK_COLUMNS, {40, 50, 40 + CJexBrmn::kWidth, 50 + CJexBrmn::kHeight},
                {{"Brabch", 120, 1}, {"Model", 60, 2}, {"Client", 90, 0}});
    // The Client column may be widened for its texts, so the width it will be stored with is only
    // known after the window is shown.
    int clientWidth = 0;
    {
        auto window = Open();
        EXPECT_EQ(window->pos(), QPoint(40, 50));
        QTreeWidget* list = ListOf(window.get());
        QStringList titles;
        QList<int> widths;
        for (int i = 0; i < list->columnCount(); ++i) {
            titles << list->headerItem()->text(i);
            widths << list->columnWidth(i);
        }
        EXPECT_EQ(titles, (QStringList{"Branch", "Model", "Client", "Comment", "Update"}));
        // A stored width stays unless the column's texts need more; then the column widens (the
        // comment only as far as the update time still shows).
        const QList<int> stored{120, 60, 90, 100, 80};
        // For each column except the comment, the shown width must be the stored width or the
        // texts' width, whichever is larger. Fitting to contents shows the texts' width, and the
        // shown width is put back after each check.
        for (int i = 0; i < int(stored.size()); ++i) {
            // The comment column gives room to keep the update column in view, so only the floor
            // is checked for it.
            if (i == 3) {
                EXPECT_GE(widths[i], CBranchManageRules::kShrinkFloor);
                continue;
            }
            EXPECT_GE(widths[i], stored[i]) << i;
            list->resizeColumnToContents(i);
            EXPECT_EQ(widths[i], std::max(stored[i], list->columnWidth(i))) << i;
            list->setColumnWidth(i, widths[i]);
        }
        clientWidth = widths[2];
        EXPECT_EQ(list->headerItem()->textAlignment(0) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(list->topLevelItem(0)->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_EQ(list->topLevelItem(0)->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

        // These widths change the stored Branch column, and the Comment column, which has no
        // stored entry.
        list->setColumnWidth(0, 150);
        list->setColumnWidth(3, 130);
        window->move(70, 80);
        // Exit writes the screen definition. The Comment width change is not written, because only
        // stored columns go back.
        Action(*window, "actionExit")->trigger();
    }
    const _ScreenDefinition_InterfaceTable stored = StoredScreen();
    EXPECT_EQ(stored.rect, (_ScreenDefinition_Rect{70, 80, 70 + CJexBrmn::kWidth, 80 + CJexBrmn::kHeight}));
    // Only the stored columns go back, the stored title as it was.
    EXPECT_EQ(stored.columns, (ScreenColumnList{{"Brabch", 150, 1}, {"Model", 60, 2}, {"Client", clientWidth, 0}}));
}

TEST_F(BrmnScreenTest, WithoutStoredColumnsOnlyThePlaceAndSizeAreKept)
{
    // The stored width is one more than the default, which shows that a size other than the
    // default is restored.
    StoreScreen(DEFSCR_MASK_POSITION, {40, 50, 40 + CJexBrmn::kWidth + 1, 50 + CJexBrmn::kHeight}, {});
    {
        auto window = Open();
        EXPECT_EQ(window->pos(), QPoint(40, 50));
        EXPECT_EQ(window->size(), QSize(CJexBrmn::kWidth + 1, CJexBrmn::kHeight));
        // A width change is dropped when there are no stored columns, as the mask check below
        // shows.
        ListOf(window.get())->setColumnWidth(0, 170);
        window->close();
    }
    const _ScreenDefinition_InterfaceTable stored = StoredScreen();
    EXPECT_TRUE(stored.mask & DEFSCR_MASK_POSITION);
    EXPECT_FALSE(stored.mask & DEFSCR_MASK_COLUMNS);
    EXPECT_EQ(stored.rect.right - stored.rect.left, CJexBrmn::kWidth + 1);
}

// The operator makes the window larger; it opens so large the next time. A stored size too
// small to use is not taken.
TEST_F(BrmnScreenTest, TheWindowSizeIsRemembered)
{
    {
        auto window = Open();
        EXPECT_EQ(window->size(), QSize(CJexBrmn::kWidth, CJexBrmn::kHeight));
        // A larger size and a new position, written when the window closes through Exit.
        window->resize(700, 450);
        window->move(30, 40);
        Action(*window, "actionExit")->trigger();
    }
    {
        auto window = Open();
        EXPECT_EQ(window->size(), QSize(700, 450));
        EXPECT_EQ(window->pos(), QPoint(30, 40));
        window->close();
    }
    // 100×60 is below the least size, so the rule refuses the stored rect and the default size is
    // used.
    StoreScreen(DEFSCR_MASK_POSITION, {40, 50, 40 + 100, 50 + 60}, {});
    auto window = Open();
    EXPECT_EQ(window->size(), QSize(CJexBrmn::kWidth, CJexBrmn::kHeight));
    EXPECT_GE(window->minimumWidth(), CJexBrmn::kMinWidth);
}

// The last column, the update time, shows whole: at the default size, after a refill with a
// longer comment, and in a window made smaller. The comment's whole text is its tip.
TEST_F(BrmnScreenTest, TheUpdateColumnIsNeverCutOff)
{
    auto window = Open();
    QTreeWidget* list = ListOf(window.get());
    // Two checks: the update column must end inside the viewport, and it must be at least as wide
    // as fitting to its texts makes it. Its width is put back afterwards so the checks do not
    // change the layout.
    const auto updateShowsWhole = [list](const char* when) {
        QHeaderView* header = list->header();
        const int end = header->sectionViewportPosition(4) + header->sectionSize(4);
        EXPECT_LE(end, list->viewport()->width()) << when;
        const int shown = list->columnWidth(4);
        list->resizeColumnToContents(4);
        EXPECT_GE(shown, list->columnWidth(4)) << when << ": the update time is cut";
        list->setColumnWidth(4, shown);
    };
    updateShowsWhole("default size");
    EXPECT_EQ(Row(list, "Eastgate")->toolTip(3), "Flagship store, 4 checkouts on the shop network");

    // A much longer comment, then a refill (making a branch current refills the list).
    _BranchDefinition_ManagementInformation info = Record("Millbrook");
    // Forty 'W's plus more text, a comment far wider than its column. The update column must still
    // fit after the list is refilled.
    info.comment = std::string(40, 'W') + " village shop with a very long comment";
    ASSERT_TRUE(CDefBrnInfo().SetBrnInfo(nullptr, "Millbrook", info));
    ClickRow(list, "Millbrook");
    // Making a branch current refills the list, and the refill works out the column widths again.
    Action(*window, "actionCurrent")->trigger();
    ASSERT_EQ(Current().branchName, "Millbrook");
    updateShowsWhole("after a refill");

    // 150 pixels over the least width. Making the selected branch current again refills the list
    // at this smaller width.
    window->resize(CJexBrmn::kMinWidth + 150, CJexBrmn::kHeight);
    Action(*window, "actionCurrent")->trigger();
    updateShowsWhole("in a smaller window");
}

TEST_F(BrmnScreenTest, DoubleClickOrEnterOnABranchOpensItsProperties)
{
    auto window = Open();
    QTreeWidget* list = ListOf(window.get());
    QTreeWidgetItem* millbrook = Row(list, "Millbrook");
    ASSERT_NE(millbrook, nullptr);
    BredSeen seen = RunBred(
        [&] {
            const QPoint at = list->visualItemRect(millbrook).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            // The single click first selects the row, as an operator's first press would. The
            // double click then opens the properties.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        },
        [](CJexBred&) {}, true);
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.title, "Property");
    EXPECT_EQ(seen.name, "Millbrook");

    // Both Return keys, on the main keyboard and on the keypad, open the selected branch. Each
    // dialog is cancelled, so nothing is changed.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        ClickRow(list, "Eastgate");
        seen = RunBred([&] { QTest::keyClick(list, key); }, [](CJexBred&) {}, true);
        EXPECT_TRUE(seen.opened) << key;
        EXPECT_EQ(seen.name, "Eastgate") << key;
    }
    EXPECT_TRUE(window->isVisible()) << "Enter does not close the window";

    // Without a selected branch, Enter opens nothing.
    list->clearSelection();
    // With no branch selected, Return must not open any modal window within 300 ms.
    CModalDriver none([](QWidget*) { return true; }, 300);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(none.Seen(), 0);
}

TEST_F(BrmnScreenTest, ADamagedBranchListOrScreenDefinitionStillOpens)
{
    // The damaged entries are: an impossible date, a name with '/', an empty model, and a branch
    // that has no section of its own. Each must still give a row.
    Write("Data/DefList.ini", "[BRANCH_LIST]\r\nEastgate=MZ4150\r\nMillbrook=MZ3900\r\nBroken=MZ4150\r\n"
                              "Bad/Name=MZ4150\r\nEmpty=\r\nNo section=MZ3900\r\n"
                              "[Broken]\r\nSTRING_DATETIME=2008,2,30,10,0,0\r\n");
    // A position that is not numbers must be ignored, with the default place used.
    ASSERT_TRUE(CCtrlCmn().SetIniFileString(Path("Data/Orlak.ini"), "SCREEN_MANAGE", "SCR_POSITION", "x,y"));
    ASSERT_TRUE(CCtrlCmn().SetIniFileString(Path("Data/Orlak.ini"), "SCREEN_MANAGE", "COL_NUM_LST", "99999999"));
    // A column entry with width -5 and a third part of 7. The title is kept, the width falls back
    // to the default 100, and the huge column count does not stop the window opening.
    ASSERT_TRUE(CCtrlCmn().SetIniFileString(Path("Data/Orlak.ini"), "SCREEN_MANAGE", "COL_INFO_LST1", "Name,-5,7"));
    // A date format of a lone '%' must not stop the window from opening.
    ASSERT_TRUE(CCtrlCmn().SetIniFileString(Path("Data/Orlak.ini"), "COMMON_INFO", "FMT_ODTTM_MNG", "%"));
    auto window = Open();
    QTreeWidget* list = ListOf(window.get());
    // All six BRANCH_LIST keys give rows, the ones with damaged names or fields included.
    EXPECT_EQ(ColumnTexts(list, 0).size(), 6);
    ASSERT_NE(Row(list, "Broken"), nullptr);
    EXPECT_EQ(Row(list, "Broken")->text(1), "MZ4150");
    EXPECT_EQ(Row(list, "Broken")->text(4), "");
    EXPECT_EQ(list->headerItem()->text(0), "Name");
    EXPECT_EQ(list->columnWidth(0), 100);

    // The damaged branch can be opened and written again.
    ClickRow(list, "Broken");
    // Writing the damaged branch from the dialog gives it a valid update time, with no message
    // box.
    const BredSeen seen = RunBred([&] { Action(*window, "actionProperty")->trigger(); },
                                  [](CJexBred& d) { Type(d.findChild<QLineEdit*>("editCustomer"), "Mended"); });
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.update, "");
    EXPECT_FALSE(seen.stayedOpen);
    EXPECT_TRUE(Record("Broken").updateTime.IsValid());
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
}

TEST_F(BrmnScreenTest, TheToolBarCanBeHiddenAndTheListTakesItsPlace)
{
    auto window = Open();
    QTreeWidget* list = ListOf(window.get());
    auto* bar = window->findChild<QToolBar*>("toolBar");
    QAction* toggle = Action(*window, "actionToolBar");
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(bar->isVisible());
    // Taken while the bar is shown, to compare the list's place after hiding and showing it.
    const QRect shown = list->geometry();

    toggle->trigger();
    EXPECT_FALSE(bar->isVisible());
    // The layout may move the list only after events are handled, so the check waits until the
    // list has moved up into the bar's room. Its bottom edge stays where it was.
    QTRY_VERIFY(list->geometry().top() < shown.top());
    EXPECT_EQ(list->geometry().bottom(), shown.bottom());
    toggle->trigger();
    EXPECT_TRUE(bar->isVisible());
    QTRY_COMPARE(list->geometry(), shown);

    // Hidden when the window closes, shown again at the next opening.
    toggle->trigger();
    // The bar was hidden when the window closed, but the next window still shows it, so the bar's
    // visibility is not stored.
    window->close();
    auto again = Open();
    EXPECT_TRUE(again->findChild<QToolBar*>("toolBar")->isVisible());
}

TEST_F(BrmnScreenTest, CommunicationIsOfferedOnlyForAnExistingCurrentBranch)
{
    auto window = Open();
    QAction* communication = Action(*window, "actionCommunication");
    EXPECT_TRUE(communication->isEnabled());
    auto* tool = window->findChild<QMenu*>("menuTool");

    // By default the communication settings dialog opens, on the current branch.
    CModalDriver driver([](QWidget* modal) {
        // Matched by class name, so that only the communication settings dialog is rejected and
        // the driver's waiting ends.
        if (modal->metaObject()->className() != QByteArray("CDlgComSet"))
            return false;
        static_cast<QDialog*>(modal)->reject();
        return true;
    });
    communication->trigger();
    EXPECT_TRUE(driver.Done());

    // With no opener set, showing the Tool menu disables Communication. The enabled state is
    // worked out each time the menu is about to show.
    window->m_openCommunication = nullptr;
    emit tool->aboutToShow();
    EXPECT_FALSE(communication->isEnabled());  // nothing to open it with

    int opened = 0;
    // The opener is given the window as its owner, and it is counted to see whether triggering
    // reaches it.
    window->m_openCommunication = [&](QWidget* owner) {
        EXPECT_EQ(owner, window.get());
        ++opened;
    };
    emit tool->aboutToShow();
    EXPECT_TRUE(communication->isEnabled());
    communication->trigger();
    EXPECT_EQ(opened, 1);

    // A current branch that no longer exists disables Communication again, and triggering the
    // disabled action does not call the opener.
    ASSERT_TRUE(CDefScrInfo().SetScrCurrInfo(nullptr, {"Gone", "MZ4150"}));
    emit tool->aboutToShow();
    EXPECT_FALSE(communication->isEnabled());
    communication->trigger();
    EXPECT_EQ(opened, 1);
}

TEST_F(BrmnScreenTest, LeavingTheOptionsWithOkShowsTheNewDataFolder)
{
    auto window = Open();
    const std::string root = Path("Other");
    // Waits for the options dialog, found by its data folder field, and skips the modal window
    // named "dialogProgram". It then types a new data folder and confirms.
    CModalDriver driver([&](QWidget* modal) {
        if (modal->objectName() == "dialogProgram" || !modal->findChild<QLineEdit*>("editDataFolder"))
            return false;
        Type(modal->findChild<QLineEdit*>("editDataFolder"), QString::fromStdString(root));
        QTest::mouseClick(modal->findChild<QPushButton*>("buttonOk"), Qt::LeftButton);
        return true;
    });
    Action(*window, "actionOption")->trigger();
    EXPECT_TRUE(driver.Done());
    // Confirming the options makes the settings file in the new data folder, and the window
    // refills from there. The new folder holds no branches, so the list is empty.
    EXPECT_TRUE(Exists("Other/Orlak.ini"));
    EXPECT_EQ(ListOf(window.get())->topLevelItemCount(), 0);
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
}
