// CCtrlCmn: INI files on disk, key names, comma-separated values and folders.

#include "CCtrlCmn.h"
#include "JexPath.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets its own TestDir and a CCtrlCmn. Test.ini is only a path inside that folder, so a
// test starts without the file unless it writes one.
class CtrlCmnFile : public testing::Test {
protected:
    TestDir dir;
    CCtrlCmn cmn;
    // This is built from dir, so it must stay declared after dir, because members are initialised
    // in declaration order.
    std::string ini = dir / "Test.ini";
};

TEST_F(CtrlCmnFile, WriteCreatesFileSectionAndKeyThenReadsBack)
{
    ASSERT_TRUE(cmn.SetIniFileString(ini, "EXEC_ENV", "ROOT_PATH", ".\\Data"));
    ASSERT_TRUE(cmn.SetIniFileValue(ini, "EXEC_ENV", "COUNT", -42));
    // A missing file is created with the section first and the keys in the order written, every
    // line ending in CR LF.
    EXPECT_EQ(TestDir::Read(ini), "[EXEC_ENV]\r\nROOT_PATH=.\\Data\r\nCOUNT=-42\r\n");

    std::string text;
    // Section and key match without regard to case, so "exec_env" and "root_path" find the
    // upper-case entries.
    EXPECT_TRUE(cmn.GetIniFileString(ini, "exec_env", "root_path", text));
    EXPECT_EQ(text, ".\\Data");
    // It starts at 7 so that a read which left it unchanged would not pass.
    int value = 7;
    EXPECT_TRUE(cmn.GetIniFileValue(ini, "EXEC_ENV", "COUNT", value));
    EXPECT_EQ(value, -42);
}

TEST_F(CtrlCmnFile, MissingThingsReadAsNotFoundWithEmptyResults)
{
    // Stale starting values show that a failed read still clears its outputs, text to "" and value
    // to 0.
    std::string text = "stale";
    int value = 7;
    EXPECT_FALSE(cmn.GetIniFileString(ini, "A", "K", text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(cmn.GetIniFileValue(ini, "A", "K", value));
    EXPECT_EQ(value, 0);
    TestDir::Write(ini, "[A]\r\nK=\r\nN=abc\r\n");
    // An empty value counts as not found, but "abc" is found and converts to 0. A true result
    // therefore does not mean the number was valid.
    EXPECT_FALSE(cmn.GetIniFileValue(ini, "A", "K", value));
    EXPECT_TRUE(cmn.GetIniFileValue(ini, "A", "N", value));
    EXPECT_EQ(value, 0);
    // The old entry is dropped even though the file does not exist.
    CStringList keys{"stale"};
    cmn.GetIniFileKeyList(dir / "none.ini", "A", keys);
    EXPECT_TRUE(keys.empty());
}

TEST_F(CtrlCmnFile, DeletesKeyWithNoValueAndSectionWithNoKey)
{
    TestDir::Write(ini, "[A]\r\nK=1\r\nL=2\r\n[B]\r\nM=3\r\n");
    // std::nullopt as the value deletes the key. DelScrOrKeyIniFile with only a section removes
    // that section with all its keys, which leaves L=2 as the last line.
    EXPECT_TRUE(cmn.SetIniFileString(ini, "A", "K", std::nullopt));
    EXPECT_TRUE(cmn.DelScrOrKeyIniFile(ini, "B"));
    EXPECT_EQ(TestDir::Read(ini), "[A]\r\nL=2\r\n");
    // Deleting what is not there succeeds and creates no file.
    EXPECT_TRUE(cmn.DelScrOrKeyIniFile(ini, "B", "X"));
    EXPECT_TRUE(cmn.DelScrOrKeyIniFile(dir / "none.ini", "B"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.ini"));
}

TEST_F(CtrlCmnFile, WriteFailuresReportZeroAndLeaveTheFile)
{
    TestDir::Write(ini, "[A]\r\nK=1\r\n");
    // Each call fails for a different reason: a missing parent folder, a regular file as parent, a
    // value with a line break, '=' in the key, ']' in the section, and a folder as the target.
    EXPECT_FALSE(cmn.SetIniFileString(dir / "missing/Test.ini", "A", "K", "v"));
    EXPECT_FALSE(cmn.SetIniFileString(ini + "/below-a-file.ini", "A", "K", "v"));
    EXPECT_FALSE(cmn.SetIniFileString(ini, "A", "K", "two\r\nlines"));
    EXPECT_FALSE(cmn.SetIniFileString(ini, "A", "K=J", "v"));
    EXPECT_FALSE(cmn.SetIniFileString(ini, "A]", "K", "v"));
    EXPECT_FALSE(cmn.SetIniFileString(dir.path(), "A", "K", "v"));
    // None of the refused calls touched the existing file.
    EXPECT_EQ(TestDir::Read(ini), "[A]\r\nK=1\r\n");
}

TEST_F(CtrlCmnFile, AReadOnlyFileIsRefusedAndLeftAsItWas)
{
    const std::string before = "[A]\r\nK=1\r\n[B]\r\nX=2\r\n";
    TestDir::Write(ini, before);
    // Mode 0444 leaves only read permission, so every change below must be refused, batches
    // included, and the bytes stay as written.
    ASSERT_EQ(::chmod(ini.c_str(), 0444), 0);
    EXPECT_FALSE(cmn.SetIniFileString(ini, "A", "K", "2"));
    EXPECT_FALSE(cmn.SetIniFileValue(ini, "A", "N", 5));
    EXPECT_FALSE(cmn.DelScrOrKeyIniFile(ini, "A", "K"));
    EXPECT_FALSE(cmn.DelScrOrKeyIniFile(ini, "B"));
    EXPECT_FALSE(cmn.SetIniFileStrings(ini, {{"A", "K", "3"}}));
    EXPECT_EQ(TestDir::Read(ini), before);
    ASSERT_EQ(::chmod(ini.c_str(), 0644), 0);
    // After write permission is restored the same write succeeds, so the refusals depended on the
    // mode alone.
    EXPECT_TRUE(cmn.SetIniFileString(ini, "A", "K", "2"));
}

TEST_F(CtrlCmnFile, ABatchWritesAndDeletesInOrderInOneReplacement)
{
    TestDir::Write(ini, "[A]\r\nK=1\r\nGone=x\r\n[B]\r\nX=2\r\n[C]\r\nY=3\r\n");
    // Each entry is section, key, value and a deletion flag; an empty key with the flag set
    // deletes the whole section. Entries apply in order: Gone and section B go, K becomes new, B
    // is re-created with Z=back, then deleting C's only key leaves an empty [C] header.
    EXPECT_TRUE(cmn.SetIniFileStrings(ini, {{"A", "Gone", "", true},
                                            {"B", "", "", true},
                                            {"A", "K", "new"},
                                            {"B", "Z", "back"},
                                            {"C", "Y", "", true}}));
    // B now follows C because it was deleted before being written again, so it is appended at the
    // end.
    EXPECT_EQ(TestDir::Read(ini), "[A]\r\nK=new\r\n[C]\r\n[B]\r\nZ=back\r\n");
    // Deletions alone make no file.
    EXPECT_TRUE(cmn.SetIniFileStrings(dir / "none.ini", {{"A", "K", "", true}, {"B", "", "", true}}));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.ini"));
    // A value that cannot be written stops the deletions before it too.
    EXPECT_FALSE(cmn.SetIniFileStrings(ini, {{"A", "K", "", true}, {"A", "L", "two\r\nlines"}}));
    // The file still equals the result of the previous batch, so K=new was not deleted.
    EXPECT_EQ(TestDir::Read(ini), "[A]\r\nK=new\r\n[C]\r\n[B]\r\nZ=back\r\n");
}

TEST_F(CtrlCmnFile, WriteKeepsModeFollowsSymlinkAndLeavesNoTemporaryFile)
{
    TestDir::Write(ini, "[A]\r\nK=1\r\n");
    ASSERT_EQ(::chmod(ini.c_str(), 0640), 0);
    const std::string link = dir / "Link.ini";
    ASSERT_EQ(::symlink(ini.c_str(), link.c_str()), 0);
    // Writing through the link changes the target and leaves the link in place.
    ASSERT_TRUE(cmn.SetIniFileString(link, "A", "K", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TestDir::Read(ini), "[A]\r\nK=2\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    // Permission bits 0640 survive the write.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    // Only Test.ini and Link.ini are left; a leftover temporary file would make the count three.
    EXPECT_EQ(files, 2);
}

TEST_F(CtrlCmnFile, EveryCallSeesTheFileAsItIsNow)
{
    std::string text;
    TestDir::Write(ini, "[A]\r\nK=1\r\n");
    EXPECT_TRUE(cmn.GetIniFileString(ini, "A", "K", text));
    TestDir::Write(ini, "[A]\r\nK=2\r\n");
    // The second read returns "2", so nothing from the first read is kept.
    EXPECT_TRUE(cmn.GetIniFileString(ini, "A", "K", text));
    EXPECT_EQ(text, "2");
}

TEST_F(CtrlCmnFile, KeyListGrowsToTheLimitAndDropsWhatDoesNotFit)
{
    struct Case {
        int keys;
        std::size_t expected;
    };
    // Names "K00000" take 7 bytes with their NUL: 2048 bytes hold 292 of them, 102400 hold 14628.
    for (const Case c : {Case{10, 10}, Case{292, 292}, Case{293, 293}, Case{5000, 5000}, Case{14628, 14628},
                         Case{20000, 14628}}) {
        // Each round writes section S with c.keys keys and then section T, so the list must stop
        // at the end of S.
        std::string bytes = "[S]\r\n";
        char name[16];
        for (int i = 0; i < c.keys; ++i) {
            // "K%05d=1\r\n" makes 10 characters, which fit in name's 16 bytes with the NUL.
            std::snprintf(name, sizeof name, "K%05d=1\r\n", i);
            bytes += name;
        }
        bytes += "[T]\r\nX=1\r\n";
        TestDir::Write(ini, bytes);
        CStringList keys;
        // Lower-case "s" still finds [S].
        cmn.GetIniFileKeyList(ini, "s", keys);
        // All 293 keys come back although 292 fill 2048 bytes, so the list grows past its first
        // size. 20000 keys stop at 14628, the most that 102400 bytes hold.
        ASSERT_EQ(keys.size(), c.expected) << c.keys;
        EXPECT_EQ(keys.front(), "K00000");
        std::snprintf(name, sizeof name, "K%05d", int(c.expected) - 1);
        // The kept keys are the first ones of the file, so 20000 keys end at K14627.
        EXPECT_EQ(keys.back(), name);
    }
}

// Leading blanks and tabs are skipped, one sign is read, and digits run until the first other
// character. Values past int range clamp to INT_MAX or INT_MIN. "\t12 3" stops at the blank and
// gives 12, and "-" alone gives 0.
TEST(CtrlCmnAtoi, FollowsTheCRules)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"42", 42}, {"  -7x", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"\t12 3", 12},
                 {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"-", 0}, {"2147483647", INT_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(JexAtoi(c.text), c.value) << c.text;
}

TEST(CtrlCmnKeys, BuildsTheStandardNames)
{
    CCtrlCmn cmn;
    std::string s;
    // Numbers below 100 are padded to two digits and larger ones print in full: 3 gives ECR03 and
    // 123 gives ECR123.
    cmn.MakeECRNoStr(3, s);
    EXPECT_EQ(s, "ECR03");
    cmn.MakeECRNoStr(123, s);
    EXPECT_EQ(s, "ECR123");
    cmn.MakePortNoStr(1, s);
    EXPECT_EQ(s, "FTPPORT01");
    // File numbers are padded to four digits: 795 gives FILE0795.
    cmn.MakeFileNoStr(795, s);
    EXPECT_EQ(s, "FILE0795");
    cmn.MakeFldIDKeyStr(7, s);
    EXPECT_EQ(s, "F07N");
    cmn.MakeFldLenKeyStr(7, s);
    EXPECT_EQ(s, "F07L");
    cmn.MakePrtLogoSct("MZ4150", s);
    EXPECT_EQ(s, "PRTLOGO_MZ4150");
    // Reading ignores case. It returns 0 when "ECR" has no digits after it, when the prefix
    // differs, or when the text is shorter than the prefix.
    EXPECT_EQ(cmn.GetECRNoFromStr("ecr07"), 7);
    EXPECT_EQ(cmn.GetECRNoFromStr("ECR"), 0);
    EXPECT_EQ(cmn.GetECRNoFromStr("PC01"), 0);
    EXPECT_EQ(cmn.GetECRNoFromStr("EC"), 0);
}

TEST(CtrlCmnCsv, SplitsAndJoins)
{
    CCtrlCmn cmn;
    CStringList items;
    // Empty items between commas and after a trailing comma are kept, and empty input gives one
    // empty item, so each comma adds an item. Blanks around items stay.
    cmn.DivCSVString("a,,b", items);
    EXPECT_EQ(items, (CStringList{"a", "", "b"}));
    cmn.DivCSVString("a,", items);
    EXPECT_EQ(items, (CStringList{"a", ""}));
    cmn.DivCSVString("", items);
    EXPECT_EQ(items, (CStringList{""}));
    // DivideString splits on whatever character it is given.
    cmn.DivideString("192.168.0.10", '.', items);
    EXPECT_EQ(items, (CStringList{"192", "168", "0", "10"}));
    cmn.DivCSVString(" x , y", items);
    EXPECT_EQ(items, (CStringList{" x ", " y"}));

    // Starting with {9} shows that the output is replaced, not appended to.
    CWordArray words{9};
    // Items keep their low 16 bits: 65537 is 0x10001, which becomes 1.
    cmn.DivCSVWord("65537,2", words);
    EXPECT_EQ(words, (CWordArray{1, 2}));
    CDWordArray dwords;
    // Negative text is taken as a 32-bit pattern: -2004353024 + 4294967296 = 2290614272, which is
    // 0x88880000.
    cmn.DivCSVDWord("-2004353024,7", dwords);
    EXPECT_EQ(dwords, (CDWordArray{0x88880000u, 7}));

    std::string text = "stale";
    cmn.CmbCSVWord({}, text);
    EXPECT_EQ(text, "");
    cmn.CmbCSVWord({5}, text);
    EXPECT_EQ(text, "5");
    cmn.CmbCSVWord({1, 5, 12}, text);
    EXPECT_EQ(text, "1,5,12");
    // Joining prints DWORD values as signed, so 0x88880000 comes back as -2004353024 and
    // round-trips through DivCSVDWord.
    cmn.CmbCSVDWord({0x88880000u, 1}, text);
    EXPECT_EQ(text, "-2004353024,1");
    text.clear();
    // A third argument of 1 appends a comma after the item and 0 does not, building "2008," then
    // "2008,x," then "2008,x,5".
    cmn.CmbCSVAddVal(2008, text, 1);
    cmn.CmbCSVAddStr("x", text, 1);
    cmn.CmbCSVAddVal(5, text, 0);
    EXPECT_EQ(text, "2008,x,5");

    EXPECT_TRUE(cmn.ChechValInArray(CWordArray{1, 2}, std::uint16_t(2)));
    // An empty array contains nothing.
    EXPECT_FALSE(cmn.ChechValInArray(CWordArray{}, std::uint16_t(2)));
    EXPECT_TRUE(cmn.ChechValInArray(CDWordArray{0x88880000u}, 0x88880000u));
}

TEST(CtrlCmnPaths, FolderOfAPath)
{
    CCtrlCmn cmn;
    std::string folder;
    // The folder is cut at the last '\\' or '/' and drops that separator; a bare name gives "".
    cmn.GetFolderFromFullPath("C:\\x\\y.ini", folder);
    EXPECT_EQ(folder, "C:\\x");
    cmn.GetFolderFromFullPath("/x/y.ini", folder);
    EXPECT_EQ(folder, "/x");
    cmn.GetFolderFromFullPath("y.ini", folder);
    EXPECT_EQ(folder, "");
}

TEST(CtrlCmnPaths, CheckAndCreateFolders)
{
    TestDir dir;
    CCtrlCmn cmn;
    ASSERT_TRUE(std::filesystem::create_directory(dir / "a"));
    TestDir::Write(dir / "file", "x");
    // A trailing '/' or '\\' is accepted. A regular file, a missing path and "" are not folders.
    EXPECT_TRUE(cmn.CheckExistDir(dir / "a/"));
    EXPECT_TRUE(cmn.CheckExistDir(dir / "a\\"));
    EXPECT_FALSE(cmn.CheckExistDir(dir / "file"));
    EXPECT_FALSE(cmn.CheckExistDir(dir / "none"));
    EXPECT_FALSE(cmn.CheckExistDir(""));

    // Backslashes count as separators and every missing level is made. Repeating the call on an
    // existing path succeeds, doubled and trailing separators are ignored, and a path below a
    // regular file fails.
    EXPECT_TRUE(cmn.CreateOneDir(dir / "a\\b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(cmn.CreateOneDir(dir / "a/b/c"));
    EXPECT_TRUE(cmn.CreateOneDir(dir / "d//e/"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "d/e"));
    EXPECT_FALSE(cmn.CreateOneDir(dir / "file/x"));

    // A relative path creates its first folder too.
    std::string old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EXPECT_TRUE(cmn.CreateOneDir("r/s"));
    std::filesystem::current_path(old);
    // The folder was made relative to the current folder that was set before the call.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "r/s"));
}

TEST(CtrlCmnPaths, ExistFilePathPrefersTheCurrentFolder)
{
    TestDir dir;
    CCtrlCmn cmn;
    std::string old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::string folder;
    TestDir::Write(dir / "Base.ini", "");
    // A file found in the current folder wins, and the answer is that folder in canonical form,
    // with links resolved.
    EXPECT_TRUE(cmn.GetExistFilePath("Base.ini", folder));
    EXPECT_EQ(folder, std::filesystem::canonical(dir.path()).string());
    // A name not found in the current folder falls back to the program folder, as does an empty
    // name, and the call still returns true.
    EXPECT_TRUE(cmn.GetExistFilePath("Other.ini", folder));
    EXPECT_EQ(folder, JexProgramFolder());
    EXPECT_TRUE(cmn.GetExistFilePath("", folder));
    EXPECT_EQ(folder, JexProgramFolder());
    std::filesystem::current_path(old);
    // On Linux the program folder is the folder of the running executable as /proc/self/exe
    // resolves it.
    EXPECT_EQ(std::filesystem::path(JexProgramFolder()), std::filesystem::canonical("/proc/self/exe").parent_path());
}

TEST(CtrlCmnPaths, JoinAndNormalise)
{
    // Separators at the join are merged and a backslash becomes '/'. An empty base leaves the name
    // alone, and "/" joins to "/b".
    EXPECT_EQ(JexJoinPath("/a/", "\\b"), "/a/b");
    EXPECT_EQ(JexJoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(JexJoinPath("", "b"), "b");
    EXPECT_EQ(JexJoinPath("/", "b"), "/b");
    // "." parts vanish, ".." drops the part before it, backslashes count as separators, and ".."
    // at the root stays at "/".
    EXPECT_EQ(JexNormalisePath("/suite/bin/./.\\Data"), "/suite/bin/Data");
    EXPECT_EQ(JexNormalisePath("/suite/bin/..\\Data"), "/suite/Data");
    EXPECT_EQ(JexNormalisePath("/.."), "/");
}

} // namespace
