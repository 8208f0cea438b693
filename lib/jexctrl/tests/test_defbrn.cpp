// The branch list: paths, reading with its update time, adding, changing, deleting, snapshots,
// and the names that may not be used for a branch.

#include "CCutilProfile.h"
#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"
#include "DefTestFixture.h"
#include "ReplaceCounter.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace {

using Brn = _BranchDefinition_ManagementInformation;

class BrnInfoTest : public DefTest {
protected:
    // DefTest::SetUp runs first, then WriteBase writes its default base definition. The Data
    // folder is created last because the branch list does not create it: AFailedWriteIsReported
    // removes it and expects JEXCTRL_ERR_WRITE.
    void SetUp() override
    {
        DefTest::SetUp();
        WriteBase();
        std::filesystem::create_directories(Path("Data"));
    }
    // The update time is left default-constructed, so tests can check whether AddBrnInfo filled
    // it. Customer and comment default to empty strings.
    static Brn Make(std::string name, std::string model, std::string customer = "", std::string comment = "")
    {
        return Brn{std::move(name), std::move(model), std::move(customer), std::move(comment), {}};
    }
    // Returns the raw bytes of the branch list, so tests can compare exact text and check that a
    // refused call left the file byte for byte as it was.
    std::string List() const { return Read("Data/DefList.ini"); }
};

// Closes a snapshot handle on scope exit, including after a failed ASSERT returns early. The owner
// must outlive it, which holds because each test declares the CDefBrnInfo before the BrnHdl. A
// null handle is accepted, as AnyUnreadableBranchFailsTheSnapshot shows.
struct BrnHdl {
    CDefBrnInfo& owner;
    HBRNINFO handle;
    ~BrnHdl() { owner.CloseBrnInfoHdl(handle); }
};

// With a null handle the names come from the file; with a handle they come from that handle's
// snapshot. Either way they keep the stored order and are not sorted.
CStringList Names(CDefBrnInfo& brn, HBRNINFO handle = nullptr)
{
    CStringList names;
    brn.GetBrnList(handle, names);
    return names;
}

// ---- update time ----------------------------------------------------------------------------

TEST(JexDateTimeTest, OnlyExistingDatesAndTimesAreValid)
{
    // y is 64-bit so the last row can pass a year beyond the 32-bit unsigned range. The rows fix
    // the rules: years 100 to 9999, real month lengths, February 29 only in leap years (2000 is
    // one, 1900 is not), and hours, minutes and seconds in range.
    struct Case {
        std::int64_t y, mo, d, h, mi, s;
        bool valid;
    } const cases[] = {
        {2008, 5, 17, 9, 3, 0, true},     {2008, 2, 29, 0, 0, 0, true},   {2000, 2, 29, 23, 59, 59, true},
        {1900, 2, 29, 0, 0, 0, false},    {2008, 2, 30, 10, 0, 0, false}, {2008, 4, 31, 0, 0, 0, false},
        {2008, 12, 31, 0, 0, 0, true},    {2008, 13, 1, 0, 0, 0, false},  {2008, 0, 1, 0, 0, 0, false},
        {2008, 1, 0, 0, 0, 0, false},     {100, 1, 1, 0, 0, 0, true},     {99, 12, 31, 0, 0, 0, false},
        {9999, 12, 31, 23, 59, 59, true}, {10000, 1, 1, 0, 0, 0, false},  {2008, 1, 1, 24, 0, 0, false},
        {2008, 1, 1, 0, 60, 0, false},    {2008, 1, 1, 0, 0, 60, false},  {2008, 1, 1, -1, 0, 0, false},
        {4294967295LL + 2008, 1, 1, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s);
        // All six parts go to the constructor at once; validity is judged on the whole date and
        // time, not part by part.
        const CJexDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.IsValid(), c.valid);
        if (c.valid) {
            EXPECT_EQ(t.GetYear(), c.y);
            EXPECT_EQ(t.GetSecond(), c.s);
        } else {
            // An invalid value reports -1 from every getter, never a mix of the given parts and
            // -1.
            for (const int part : {t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(), t.GetSecond()})
                EXPECT_EQ(part, -1);
        }
    }
}

TEST(JexDateTimeTest, NowIsTheLocalTime)
{
    // The clock is read before Now. Only year and month are compared, so the test can disagree
    // only if a month boundary passes between the two calls.
    const std::time_t before = std::time(nullptr);
    const CJexDateTime now = CJexDateTime::Now();
    ASSERT_TRUE(now.IsValid());
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(now.GetYear(), local.tm_year + 1900);
    EXPECT_EQ(now.GetMonth(), local.tm_mon + 1);
}

// ---- names -----------------------------------------------------------------------------------

TEST(BrnNameTest, NamesThatCannotBeKeySectionAndFolderAreRefused)
{
    // Accepted names may hold inner spaces, inner or trailing dots, and '#' or ';' when not at the
    // start.
    for (const char* good : {"Shop 1", "Norrhagen Centre", "Shop.1", "Caf\xe9", "a", "Shop-#1", "Shop;1", "Co."})
        EXPECT_TRUE(CDefBrnInfo::IsValidBrnName(good)) << good;
    // Refused names cover the empty name, the list section name in any case, INI syntax ('=', a
    // leading '[', ';' or '#', a trailing ']'), path separators, dot-only names, leading or
    // trailing blanks, control characters, the characters Windows forbids in file names, and 256
    // characters. The NUL case is built with an explicit length of 3 so the NUL is kept.
    for (const std::string& bad :
         {std::string(), std::string("BRANCH_LIST"), std::string("branch_list"), std::string("a=b"),
          std::string("[a"), std::string("a]"), std::string(";a"), std::string("#a"), std::string("a/b"),
          std::string("a\\b"), std::string("."), std::string(".."), std::string("..."), std::string(" a"),
          std::string("a "), std::string("a\tb"), std::string("a\nb"), std::string("a\0b", 3),
          std::string("a:b"), std::string("a*"), std::string("a?"), std::string("a\"b"), std::string("a|b"),
          std::string("a<b"), std::string(256, 'x')})
        EXPECT_FALSE(CDefBrnInfo::IsValidBrnName(bad)) << bad;
    // 255 characters is the longest name accepted.
    EXPECT_TRUE(CDefBrnInfo::IsValidBrnName(std::string(255, 'x')));
    // Model names are checked too: a '/' is refused.
    EXPECT_TRUE(CDefBrnInfo::IsValidEcrName("MZ4150"));
    EXPECT_FALSE(CDefBrnInfo::IsValidEcrName("MZ/4150"));
}

// ---- paths -----------------------------------------------------------------------------------

TEST_F(BrnInfoTest, PathsUseTheDataFolderAndTheNamesOfTheBaseDefinition)
{
    // With the default base, the list file and the branch root both sit in the Data folder. A root
    // passed to MakeBrnRootPath replaces the data folder, and its trailing '/' is not doubled.
    CDefBrnInfo brn;
    EXPECT_EQ(brn.GetBrnDefPath(), Path("Data/DefList.ini"));
    std::string path;
    EXPECT_EQ(brn.MakeBrnRootPath("", path), JEXCTRL_OK);
    EXPECT_EQ(path, Path("Data/ECR_Def"));
    EXPECT_EQ(brn.MakeBrnRootPath("/other/", path), JEXCTRL_OK);
    EXPECT_EQ(path, "/other/ECR_Def");

    // FILE_DEFLIST and FOLDER_BRANCHROOT replace the default names, and the backslash in the
    // folder value comes out as '/'.
    WriteBase("[EXEC_ENV]\r\nROOT_PATH=/r\r\nFILE_DEFLIST=Branches.ini\r\nFOLDER_BRANCHROOT=Shops\\All\r\n");
    CDefBrnInfo custom;
    EXPECT_EQ(custom.GetBrnDefPath(), "/r/Branches.ini");
    EXPECT_EQ(custom.MakeBrnRootPath("", path), JEXCTRL_OK);
    EXPECT_EQ(path, "/r/Shops/All");
}

TEST_F(BrnInfoTest, WithoutADataFolderEveryOperationFails)
{
    // Two ways to lack a data folder: a base definition without ROOT_PATH, or no base definition
    // at all.
    for (const char* base : {"[EXEC_ENV]\r\nFILE_LOG=x\r\n", ""}) {
        SCOPED_TRACE(base);
        if (*base)
            WriteBase(base);
        else
            std::filesystem::remove(Path("Base.ini"));  // neither here nor beside the program
        CDefBrnInfo brn;
        EXPECT_EQ(brn.GetBrnDefPath(), "");
        // "stale" is preset to prove the out-parameter is cleared on failure, not left as it was.
        std::string path = "stale";
        EXPECT_EQ(brn.MakeBrnRootPath("", path), JEXCTRL_ERR_NO_ROOTPATH);
        EXPECT_EQ(path, "");
        EXPECT_EQ(brn.MakeBrnInfoFullPath("", path), JEXCTRL_ERR_NO_ROOTPATH);

        Brn info = Make("Shop", "MZ4150");
        // Every bool-returning operation must fail and leave JEXCTRL_ERR_NO_ROOTPATH as the branch
        // list's last error.
        const auto expectNoRoot = [&](bool result) {
            EXPECT_FALSE(result);
            EXPECT_EQ(brn.GetLastError(), JEXCTRL_ERR_NO_ROOTPATH);
        };
        expectNoRoot(brn.AddBrnInfo(nullptr, info));
        expectNoRoot(brn.SetBrnInfo(nullptr, "Shop", info));
        expectNoRoot(brn.DeleteBrnInfo(nullptr, "Shop"));
        expectNoRoot(brn.GetBrnInfo(nullptr, "Shop", info));
        expectNoRoot(brn.SearchBrnInfo(nullptr, "Shop", info));
        expectNoRoot(brn.CreateBrnInfoHdl() != nullptr);
        // The list passed in is emptied even though the call fails.
        CStringList names{"stale"};
        brn.GetBrnList(nullptr, names);
        EXPECT_TRUE(names.empty());
        EXPECT_EQ(brn.GetLastError(), JEXCTRL_ERR_NO_ROOTPATH);
    }
}

// ---- reading ---------------------------------------------------------------------------------

TEST_F(BrnInfoTest, StoredUpdateTimesAreReadAsSixNumbers)
{
    // code is what GetOneBrnInfo returns. The six numbers are the expected getters, all -1 when
    // the time is refused.
    struct Case {
        const char* stored;  // nullptr: no STRING_DATETIME
        JEXCTRL_ERRNO code;
        int y, mo, d, h, mi, s;
    } const cases[] = {
        {"2008,5,17,9,3,0", JEXCTRL_OK, 2008, 5, 17, 9, 3, 0},
        {"2008,05,017,09,03,00", JEXCTRL_OK, 2008, 5, 17, 9, 3, 0},
        {"2008,5,17", JEXCTRL_OK, 2008, 5, 17, 0, 0, 0},             // missing numbers count as 0
        {"2008,5,17,9,3,0,45,30", JEXCTRL_OK, 2008, 5, 17, 9, 3, 30},  // later numbers replace the second
        {"2008,2,30,10,0,0", JEXCTRL_ERR_DATETIME, -1, -1, -1, -1, -1, -1},
        {"", JEXCTRL_ERR_DATETIME, -1, -1, -1, -1, -1, -1},
        {nullptr, JEXCTRL_ERR_DATETIME, -1, -1, -1, -1, -1, -1},
        {"4294967295,1,1,0,0,0", JEXCTRL_ERR_DATETIME, -1, -1, -1, -1, -1, -1},
        {"-2008,1,1,0,0,0", JEXCTRL_ERR_DATETIME, -1, -1, -1, -1, -1, -1},
        {"garbage", JEXCTRL_ERR_DATETIME, -1, -1, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // Customer and comment are always present, so every case also checks that they are read.
        std::string ini = "[BRANCH_LIST]\r\nShop=MZ4150\r\n[Shop]\r\nSTRING_CUSTOMER=Cust\r\nSTRING_COMMENT=Note\r\n";
        if (c.stored)
            ini += std::string("STRING_DATETIME=") + c.stored + "\r\n";
        Write("Data/DefList.ini", ini);
        CDefBrnInfo brn;
        Brn info;
        // The lookup name "shop" differs in case from the stored "Shop": the match ignores case,
        // and info.name keeps the name as it was asked for.
        EXPECT_EQ(brn.GetOneBrnInfo(brn.GetBrnDefPath(), "shop", info), c.code);
        // The rest of the record is read even when the time is not valid.
        EXPECT_EQ(info.name, "shop");
        EXPECT_EQ(info.ecrModel, "MZ4150");
        EXPECT_EQ(info.customer, "Cust");
        EXPECT_EQ(info.comment, "Note");
        const CJexDateTime& t = info.updateTime;
        EXPECT_EQ(t.GetYear(), c.y);
        EXPECT_EQ(t.GetMonth(), c.mo);
        EXPECT_EQ(t.GetDay(), c.d);
        EXPECT_EQ(t.GetHour(), c.h);
        EXPECT_EQ(t.GetMinute(), c.mi);
        EXPECT_EQ(t.GetSecond(), c.s);
    }
}

TEST_F(BrnInfoTest, ReadingNamesTheFailingStep)
{
    // Four situations: NoModel has an empty model, Bad has February 30, Good is sound, and Missing
    // is not listed at all.
    Write("Data/DefList.ini", "[BRANCH_LIST]\r\nNoModel=\r\nBad=MZ4150\r\nGood=MZ4150\r\n"
                              "[Bad]\r\nSTRING_DATETIME=2008,2,30,0,0,0\r\n[Good]\r\nSTRING_DATETIME=2020,1,2,3,4,5\r\n");
    CDefBrnInfo brn;
    Brn info;
    // An empty name and the list section's own name both fail as NO_BRNNAME before the file is
    // searched.
    EXPECT_EQ(brn.GetOneBrnInfo(brn.GetBrnDefPath(), "", info), JEXCTRL_ERR_NO_BRNNAME);
    EXPECT_EQ(brn.GetOneBrnInfo(brn.GetBrnDefPath(), "branch_list", info), JEXCTRL_ERR_NO_BRNNAME);
    // An empty model and an absent branch both give JEXCTRL_ERR_NO_ECRNAME, so this call does not
    // tell the two apart.
    EXPECT_EQ(brn.GetOneBrnInfo(brn.GetBrnDefPath(), "NoModel", info), JEXCTRL_ERR_NO_ECRNAME);
    // The name is stored into the record even when reading fails.
    EXPECT_EQ(info.name, "NoModel");
    EXPECT_EQ(brn.GetOneBrnInfo(brn.GetBrnDefPath(), "Missing", info), JEXCTRL_ERR_NO_ECRNAME);
    // An empty list path gives NO_ROOTPATH whatever the name.
    EXPECT_EQ(brn.GetOneBrnInfo("", "Good", info), JEXCTRL_ERR_NO_ROOTPATH);

    // GetBrnInfo reports every failure of a named branch as "not found".
    struct Case {
        const char* name;
        bool found;
        JEXCTRL_ERRNO error;
    } const cases[] = {
        {"Good", true, JEXCTRL_OK},
        {"GOOD", true, JEXCTRL_OK},
        {"", false, JEXCTRL_ERR_NO_BRNNAME},
        {"a/b", false, JEXCTRL_ERR_NO_BRNNAME},
        {"Bad", false, JEXCTRL_ERR_BRN_NOTFOUND},
        {"NoModel", false, JEXCTRL_ERR_BRN_NOTFOUND},
        {"Missing", false, JEXCTRL_ERR_BRN_NOTFOUND},
    };
    // Names that break the naming rules still report NO_BRNNAME; only failures on a valid name
    // become BRN_NOTFOUND.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(brn.GetBrnInfo(nullptr, c.name, info), c.found);
        EXPECT_EQ(brn.GetLastError(), c.error);
    }
    // Unlike GetBrnInfo, SearchBrnInfo passes through the underlying error, here the refused date.
    EXPECT_FALSE(brn.SearchBrnInfo(nullptr, "Bad", info));
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_ERR_DATETIME);

    // A damaged branch is still listed, but no snapshot can be made of the list.
    EXPECT_EQ(Names(brn), (CStringList{"NoModel", "Bad", "Good"}));
    // A snapshot reads every listed branch, so one damaged entry makes it fail. The error reported
    // is NoModel's, which is listed before Bad.
    EXPECT_EQ(brn.CreateBrnInfoHdl(), nullptr);
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_ERR_NO_ECRNAME);
}

TEST_F(BrnInfoTest, AListWithoutBranchesIsEmpty)
{
    CDefBrnInfo brn;
    CStringList names{"stale"};
    // An absent file is not an error: the list comes back empty and the last error is OK.
    brn.GetBrnList(nullptr, names);  // no file at all
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_OK);

    // A file with no BRANCH_LIST section counts as an empty list, and a snapshot of it succeeds
    // and holds no names.
    Write("Data/DefList.ini", "[OTHER]\r\nA=B\r\n");
    brn.GetBrnList(nullptr, names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_OK);
    BrnHdl hdl{brn, brn.CreateBrnInfoHdl()};
    ASSERT_NE(hdl.handle, nullptr);
    EXPECT_TRUE(Names(brn, hdl.handle).empty());
}

// ---- adding ----------------------------------------------------------------------------------

TEST_F(BrnInfoTest, AddingWritesTheBranchWithTheCurrentTime)
{
    CDefBrnInfo brn;
    Brn info = Make("Norrhagen", "MZ4150", "Orlak Foods", "Opened in spring");
    // The clock readings bracket the add, so the stored time can be checked against real time.
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(brn.AddBrnInfo(nullptr, info));
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_OK);
    ASSERT_TRUE(info.updateTime.IsValid());

    // The stored time is the record's time, as plain numbers without leading zeros.
    const CJexDateTime& t = info.updateTime;
    // std::to_string writes no leading zeros, so comparing the whole file text checks that the
    // stored time has none either.
    const std::string stamp = std::to_string(t.GetYear()) + "," + std::to_string(t.GetMonth()) + "," +
                              std::to_string(t.GetDay()) + "," + std::to_string(t.GetHour()) + "," +
                              std::to_string(t.GetMinute()) + "," + std::to_string(t.GetSecond());
    // The file layout: the list key name=model, then one section per branch holding customer,
    // comment and time in that order, each line ending in CRLF.
    EXPECT_EQ(List(), "[BRANCH_LIST]\r\nNorrhagen=MZ4150\r\n[Norrhagen]\r\nSTRING_CUSTOMER=Orlak Foods\r\n"
                      "STRING_COMMENT=Opened in spring\r\nSTRING_DATETIME=" + stamp + "\r\n");
    // The stored local time is turned back into a time_t. tm_isdst = -1 lets mktime decide
    // daylight saving, and the one-second margin on each side allows for whole-second truncation.
    std::tm tm{};
    tm.tm_year = t.GetYear() - 1900;
    tm.tm_mon = t.GetMonth() - 1;
    tm.tm_mday = t.GetDay();
    tm.tm_hour = t.GetHour();
    tm.tm_min = t.GetMinute();
    tm.tm_sec = t.GetSecond();
    tm.tm_isdst = -1;
    const std::time_t written = std::mktime(&tm);
    EXPECT_LE(before - 1, written);
    EXPECT_LE(written, after + 1);

    Brn read;
    // Read back under a lower-case name, the record carries that name and the exact time that
    // AddBrnInfo put into info.
    ASSERT_TRUE(brn.GetBrnInfo(nullptr, "norrhagen", read));
    EXPECT_EQ(read, (Brn{"norrhagen", "MZ4150", "Orlak Foods", "Opened in spring", t}));
}

TEST_F(BrnInfoTest, AFailedWriteIsReported)
{
    // Data is empty at this point, so remove deletes it.
    std::filesystem::remove(Path("Data"));  // the data folder is not made by the branch list
    CDefBrnInfo brn;
    Brn info = Make("Shop", "MZ4150");
    EXPECT_FALSE(brn.AddBrnInfo(nullptr, info));
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_ERR_WRITE);
    // The record's update time is set only when the write succeeds.
    EXPECT_FALSE(info.updateTime.IsValid());
}

TEST_F(BrnInfoTest, AddingKeepsTheOrderOfAddition)
{
    CDefBrnInfo brn;
    for (const char* name : {"Zeta", "Alpha", "Mid"}) {
        Brn info = Make(name, "MZ3900");
        ASSERT_TRUE(brn.AddBrnInfo(nullptr, info)) << name;
    }
    // Names stay in the order they were added; nothing sorts them.
    EXPECT_EQ(Names(brn), (CStringList{"Zeta", "Alpha", "Mid"}));
}

TEST_F(BrnInfoTest, RefusedAdditionsWriteNothing)
{
    CDefBrnInfo brn;
    Brn first = Make("Shop", "MZ4150", "C");
    ASSERT_TRUE(brn.AddBrnInfo(nullptr, first));
    // The file text after one good addition. Each refused case below must leave it unchanged.
    const std::string before = List();

    struct Case {
        Brn info;
        JEXCTRL_ERRNO error;
    } const cases[] = {
        {Make("", "MZ4150"), JEXCTRL_ERR_NO_BRNNAME},
        {Make("Branch_List", "MZ4150"), JEXCTRL_ERR_NO_BRNNAME},
        {Make("a=b", "MZ4150"), JEXCTRL_ERR_NO_BRNNAME},
        {Make("..", "MZ4150"), JEXCTRL_ERR_NO_BRNNAME},
        {Make("x\\..\\y", "MZ4150"), JEXCTRL_ERR_NO_BRNNAME},
        {Make("Other", ""), JEXCTRL_ERR_NO_ECRNAME},
        {Make("Other", "MZ\r\n[BRANCH_LIST]"), JEXCTRL_ERR_NO_ECRNAME},
        {Make("SHOP", "MZ3900"), JEXCTRL_ERR_BRN_EXIST},
        {Make("Other", "MZ4150", "line\r\nSTRING_DATETIME=1,1,1"), JEXCTRL_ERR_WRITE},
        {Make("Other", "MZ4150", "", std::string(2048, 'c')), JEXCTRL_ERR_WRITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info.name + "/" + c.info.ecrModel);
        // AddBrnInfo takes a modifiable record (it writes the update time), while the case table
        // is const, hence the copy.
        Brn info = c.info;
        EXPECT_FALSE(brn.AddBrnInfo(nullptr, info));
        EXPECT_EQ(brn.GetLastError(), c.error);
        EXPECT_EQ(List(), before);
    }
}

// ---- changing and deleting -------------------------------------------------------------------

TEST_F(BrnInfoTest, ChangingMayRenameAndMovesTheBranchToTheEnd)
{
    CDefBrnInfo brn;
    for (const char* name : {"A", "B", "C"}) {
        Brn info = Make(name, "MZ4150", std::string("cust ") + name);
        ASSERT_TRUE(brn.AddBrnInfo(nullptr, info));
    }
    Brn renamed = Make("B2", "MZ3900", "new customer", "moved");
    // The old name is matched without case. Renaming removes the old key and section (checked
    // below) and appends the new entry at the end.
    ASSERT_TRUE(brn.SetBrnInfo(nullptr, "b", renamed));
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_OK);
    EXPECT_EQ(Names(brn), (CStringList{"A", "C", "B2"}));
    EXPECT_EQ(List().find("[B]"), std::string::npos);
    EXPECT_EQ(List().find("cust B"), std::string::npos);
    Brn read;
    ASSERT_TRUE(brn.GetBrnInfo(nullptr, "B2", read));
    EXPECT_EQ(read, renamed);

    // Same name, other case: a change in place that still moves the branch last.
    Brn same = Make("a", "MZ4150", "cust a");
    ASSERT_TRUE(brn.SetBrnInfo(nullptr, "A", same));
    // The stored spelling becomes that of the new record, "a".
    EXPECT_EQ(Names(brn), (CStringList{"C", "B2", "a"}));
}

TEST_F(BrnInfoTest, ARefusedChangeLeavesTheOldBranchAlone)
{
    CDefBrnInfo brn;
    for (const char* name : {"A", "B"}) {
        Brn info = Make(name, "MZ4150");
        ASSERT_TRUE(brn.AddBrnInfo(nullptr, info));
    }
    // The file before any of the refused changes. Each case must leave it as it was.
    const std::string before = List();
    struct Case {
        const char* oldName;
        Brn info;
        JEXCTRL_ERRNO error;
    } const cases[] = {
        {"A", Make("b", "MZ4150"), JEXCTRL_ERR_BRN_EXIST},  // new name taken by another branch
        {"A", Make("A", ""), JEXCTRL_ERR_NO_ECRNAME},
        {"A", Make("", "MZ4150"), JEXCTRL_ERR_NO_BRNNAME},
        {"A", Make("BRANCH_LIST", "MZ4150"), JEXCTRL_ERR_NO_BRNNAME},
        {"A", Make("A", "MZ4150", "two\nlines"), JEXCTRL_ERR_WRITE},
        {"Z", Make("Z", "MZ4150"), JEXCTRL_ERR_BRN_EXIST},  // no such branch
        {"", Make("A", "MZ4150"), JEXCTRL_ERR_NO_BRNNAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.oldName) + " -> " + c.info.name);
        // SetBrnInfo takes a modifiable record and the table is const, hence the copy.
        Brn info = c.info;
        EXPECT_FALSE(brn.SetBrnInfo(nullptr, c.oldName, info));
        EXPECT_EQ(brn.GetLastError(), c.error);
        EXPECT_EQ(List(), before);
    }
}

TEST_F(BrnInfoTest, DeletingRemovesKeyAndSectionOnly)
{
    CDefBrnInfo brn;
    for (const char* name : {"A", "B"}) {
        Brn info = Make(name, "MZ4150", "c");
        ASSERT_TRUE(brn.AddBrnInfo(nullptr, info));
    }
    // A branch folder with content is made below the branch root, to show that deletion does not
    // remove it.
    std::filesystem::create_directories(Path("Data/ECR_Def/A/PROGRAM"));
    // The name is matched without case.
    ASSERT_TRUE(brn.DeleteBrnInfo(nullptr, "a"));
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_OK);
    EXPECT_EQ(Names(brn), CStringList{"B"});
    EXPECT_EQ(List().find("[A]"), std::string::npos);
    EXPECT_TRUE(Exists("Data/ECR_Def/A/PROGRAM"));  // folders belong to the profile, not the list

    // Deleting an absent branch reports JEXCTRL_ERR_BRN_EXIST.
    EXPECT_FALSE(brn.DeleteBrnInfo(nullptr, "A"));
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_ERR_BRN_EXIST);
    EXPECT_FALSE(brn.DeleteBrnInfo(nullptr, ""));
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_ERR_NO_BRNNAME);
}

TEST_F(BrnInfoTest, ABranchListedUnderANameTheRulesNowRefuseCanBeOpenedChangedAndDeleted)
{
    // Names a branch list of an older installation may hold.
    for (const std::string name : {" Lead", "Shop:1", "Shop*", "Caf\xe9 \"Nord\""}) {
        SCOPED_TRACE(name);
        // The file is written directly, so it can hold names that IsValidBrnName refuses.
        Write("Data/DefList.ini", "[BRANCH_LIST]\r\n" + name + "=MZ4150\r\n[" + name +
                                      "]\r\nSTRING_DATETIME=2008,5,17,9,3,0\r\nCUSTOMER=c\r\n");
        // Confirms each name really breaks the current rules before testing that it still works.
        ASSERT_FALSE(CDefBrnInfo::IsValidBrnName(name));
        CDefBrnInfo brn;
        Brn info;
        ASSERT_TRUE(brn.GetBrnInfo(nullptr, name, info));
        EXPECT_EQ(info.ecrModel, "MZ4150");
        std::string folder;
        // Folder paths are built for such names too, below the default branch root.
        EXPECT_TRUE(CCutilProfile(std::string()).MakeBrnFolPath(name, folder));
        EXPECT_EQ(folder, Path("Data/ECR_Def/" + name));
        // Changed under the name it has; a new name must meet the rules.
        Brn changed = Make(name, "MZ4150", "new customer");
        EXPECT_TRUE(brn.SetBrnInfo(nullptr, name, changed));
        Brn renamed = Make(name + "?", "MZ4150");
        // A rename must meet the current rules, so appending '?' gives NO_BRNNAME.
        EXPECT_FALSE(brn.SetBrnInfo(nullptr, name, renamed));
        EXPECT_EQ(brn.GetLastError(), JEXCTRL_ERR_NO_BRNNAME);
        Brn added = Make(name, "MZ4150");
        // Adding the name again fails because the name is already in use or invalid; the test does
        // not check which reason is reported.
        EXPECT_FALSE(brn.AddBrnInfo(nullptr, added));
        // The refused calls left the earlier change in place.
        ASSERT_TRUE(brn.GetBrnInfo(nullptr, name, info));
        EXPECT_EQ(info.customer, "new customer");
        EXPECT_TRUE(brn.DeleteBrnInfo(nullptr, name));
        EXPECT_EQ(Names(brn), CStringList{});
    }
    // What could never be a folder below the branch root stays refused.
    for (const char* bad : {"..", "a/b", "a\\b", ""}) {
        std::string folder;
        // These are refused both when building a folder path and when deleting, on a fresh object
        // with no list file of its own.
        EXPECT_FALSE(CCutilProfile(std::string()).MakeBrnFolPath(bad, folder)) << bad;
        EXPECT_FALSE(CDefBrnInfo().DeleteBrnInfo(nullptr, bad)) << bad;
    }
}

TEST_F(BrnInfoTest, EveryChangeOfTheListIsOneReplacementOfTheFile)
{
    CDefBrnInfo brn;
    Brn first = Make("A", "MZ4150", "c");
    ASSERT_TRUE(brn.AddBrnInfo(nullptr, first));
    // Watches the list file for replacements. Each Take below expects exactly one replacement for
    // the single operation before it.
    ReplaceCounter replaced(Path("Data/DefList.ini"));
    // Without a working watch the counts below would mean nothing, so the test stops here.
    ASSERT_TRUE(replaced.Watching());
    Brn info = Make("B", "MZ4150", "customer", "comment");
    ASSERT_TRUE(brn.AddBrnInfo(nullptr, info));
    EXPECT_EQ(replaced.Take(), 1);
    Brn renamed = Make("C", "MZ4150", "other");
    ASSERT_TRUE(brn.SetBrnInfo(nullptr, "B", renamed));
    EXPECT_EQ(replaced.Take(), 1);
    ASSERT_TRUE(brn.DeleteBrnInfo(nullptr, "C"));
    EXPECT_EQ(replaced.Take(), 1);
    EXPECT_EQ(Names(brn), CStringList{"A"});

    // The screen definition's entry of a window, too.
    Write("Data/Orlak.ini", "[COMMON_INFO]\r\n");
    ReplaceCounter screens(Path("Data/Orlak.ini"));
    _ScreenDefinition_InterfaceTable table;
    // All four mask flags are set, together with the fields they name, before the table is
    // written.
    table.mask = DEFSCR_MASK_MENU | DEFSCR_MASK_POSITION | DEFSCR_MASK_COLUMNS | DEFSCR_MASK_SELECT;
    table.rect = {10, 20, 110, 220};
    table.columns = {{"Name", 100, 0}, {"Model", 60, 0}};
    table.selectString = "FTP_AF";
    ASSERT_TRUE(CDefScrInfo().SetScrIFTab(nullptr, DEFSCR_SCREEN_ORLAK, table));
    // Writing one window's entry must also replace the screen file exactly once.
    EXPECT_EQ(screens.Take(), 1);
    _ScreenDefinition_InterfaceTable back;
    ASSERT_TRUE(CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_ORLAK, back));
    // Reading back confirms that the single replacement carried the selection string and both
    // columns.
    EXPECT_EQ(back.selectString, "FTP_AF");
    EXPECT_EQ(back.columns.size(), 2u);
}

TEST_F(BrnInfoTest, TheListSectionCannotBeDeletedAsABranch)
{
    // A hand-made entry named like the list section must not take every branch with it.
    Write("Data/DefList.ini", "[BRANCH_LIST]\r\nShop=MZ4150\r\nbranch_list=MZ4150\r\n"
                              "[Shop]\r\nSTRING_DATETIME=2020,1,1,0,0,0\r\n");
    // The list holds a key named like the section itself. The delete must be refused and the file
    // left byte for byte as it was.
    const std::string before = List();
    CDefBrnInfo brn;
    EXPECT_FALSE(brn.DeleteBrnInfo(nullptr, "branch_list"));
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_ERR_NO_BRNNAME);
    EXPECT_EQ(List(), before);
}

// ---- snapshots -------------------------------------------------------------------------------

TEST_F(BrnInfoTest, ASnapshotDoesNotSeeLaterFileChanges)
{
    CDefBrnInfo brn;
    Brn a = Make("A", "MZ4150", "first");
    ASSERT_TRUE(brn.AddBrnInfo(nullptr, a));
    // The snapshot holds only A, with customer "first".
    BrnHdl hdl{brn, brn.CreateBrnInfoHdl()};
    ASSERT_NE(hdl.handle, nullptr);
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_OK);

    // A second object changes the file behind the snapshot: it adds B, then changes A, which moves
    // A last.
    CDefBrnInfo other;
    Brn b = Make("B", "MZ3900");
    ASSERT_TRUE(other.AddBrnInfo(nullptr, b));
    Brn changed = Make("A", "MZ4150", "second");
    ASSERT_TRUE(other.SetBrnInfo(nullptr, "A", changed));

    // The snapshot still lists only A, while the file now holds B then A.
    EXPECT_EQ(Names(brn, hdl.handle), CStringList{"A"});
    EXPECT_EQ(Names(brn), (CStringList{"B", "A"}));
    Brn read;
    // Through the handle the old record is read; without the handle the file's current record is
    // read.
    ASSERT_TRUE(brn.GetBrnInfo(hdl.handle, "a", read));
    EXPECT_EQ(read.customer, "first");
    ASSERT_TRUE(brn.GetBrnInfo(nullptr, "a", read));
    EXPECT_EQ(read.customer, "second");
    // A name the snapshot does not hold is looked up in the file.
    EXPECT_TRUE(brn.GetBrnInfo(hdl.handle, "B", read));
}

TEST_F(BrnInfoTest, ChangesThroughAHandleKeepItsSnapshotInStep)
{
    CDefBrnInfo brn;
    // The handle is taken on an empty list. Additions made through it are entered in its snapshot
    // as well as in the file.
    BrnHdl hdl{brn, brn.CreateBrnInfoHdl()};
    ASSERT_NE(hdl.handle, nullptr);
    for (const char* name : {"A", "B"}) {
        Brn info = Make(name, "MZ4150");
        ASSERT_TRUE(brn.AddBrnInfo(hdl.handle, info));
    }
    EXPECT_EQ(Names(brn, hdl.handle), (CStringList{"A", "B"}));

    // Adding a name the snapshot holds is refused even when the file no longer has it.
    CDefBrnInfo other;
    // B is removed from the file by another object, but the handle's snapshot still holds it.
    ASSERT_TRUE(other.DeleteBrnInfo(nullptr, "B"));
    Brn again = Make("b", "MZ4150");
    // The snapshot is checked for duplicates, so "b" collides with B, matched without case.
    EXPECT_FALSE(brn.AddBrnInfo(hdl.handle, again));
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_ERR_BRN_EXIST);

    // Changing a branch through the handle keeps one entry of it, last.
    Brn changed = Make("A", "MZ3900", "changed");
    // The change goes to both the snapshot and the file. The file holds only A, since B was
    // deleted from it.
    ASSERT_TRUE(brn.SetBrnInfo(hdl.handle, "A", changed));
    EXPECT_EQ(Names(brn, hdl.handle), (CStringList{"B", "A"}));
    Brn read;
    ASSERT_TRUE(brn.GetBrnInfo(hdl.handle, "A", read));
    EXPECT_EQ(read.ecrModel, "MZ3900");
    EXPECT_EQ(Names(brn), CStringList{"A"});

    // Deleting acts on the file only.
    ASSERT_TRUE(brn.DeleteBrnInfo(hdl.handle, "A"));
    EXPECT_TRUE(Names(brn).empty());
    // The snapshot still holds both entries after A is deleted from the file.
    EXPECT_EQ(Names(brn, hdl.handle), (CStringList{"B", "A"}));
}

TEST_F(BrnInfoTest, AnyUnreadableBranchFailsTheSnapshot)
{
    // B is listed with a model but has no section, so it has no stored time and fails as
    // JEXCTRL_ERR_DATETIME.
    Write("Data/DefList.ini", "[BRANCH_LIST]\r\nA=MZ4150\r\nB=MZ4150\r\n[A]\r\nSTRING_DATETIME=2020,1,1,0,0,0\r\n");
    CDefBrnInfo brn;
    EXPECT_EQ(brn.CreateBrnInfoHdl(), nullptr);
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_ERR_DATETIME);
    // Closing a null handle is accepted and resets the last error to OK.
    brn.CloseBrnInfoHdl(nullptr);
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_OK);
}

TEST_F(BrnInfoTest, TheBranchAndBaseLastErrorsAreKeptApart)
{
    CDefBrnInfo brn;
    Brn info = Make("", "MZ4150");
    EXPECT_FALSE(brn.AddBrnInfo(nullptr, info));
    std::string text;
    // GetEnvStrInfo is a base operation and sets the base's own last error.
    // CDefBrnInfo::GetLastError still reports the branch error, so the two are stored apart.
    brn.GetEnvStrInfo(nullptr, DEFBS_ENV_FILE_LOG, text);  // a base operation on the same object
    EXPECT_EQ(brn.GetLastError(), JEXCTRL_ERR_NO_BRNNAME);
    EXPECT_EQ(brn.CDefBaseInfo::GetLastError(), JEXCTRL_OK);
}

}  // namespace
