/*
 * Tests how an installation folder is found: a folder holding a regular file Base.ini. The places
 * tried are the folder of a given file and those above it, the current folder, the program folder
 * and the folder recorded in the launcher's record. JexFindInstallation stops at the first
 * installation and lists each place it tried, which JexLookedInText turns into message lines. The
 * record lives under XDG_CONFIG_HOME in jex/Jex.ini, which the record tests point at a temporary
 * folder. JexStartInInstallation also makes the found folder the current folder.
 */
#include "JexInstallation.h"

#include "EnvGuard.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Three folders that may hold an installation, and one that never does.
class InstallationTest : public ::testing::Test {
protected:
    // Creates every place folder. The shop tree is deep so that a file can lie several levels
    // below its installation.
    void SetUp() override
    {
        for (const char* name : {"shop", "cwd", "programs", "recorded", "home/files"})
            fs::create_directories(m_dir / name);
        fs::create_directories(m_dir / "shop/Data/ECR_Def/Eastgate/PROGRAM");
    }
    // A Base.ini with an EXEC_ENV header is what makes a folder an installation in these tests.
    void MakeInstallation(const std::string& folder) { TestDir::Write(folder + "/Base.ini", "[EXEC_ENV]\r\n"); }
    // Lets the tests write *this / "cwd" for a path inside the temporary folder.
    std::string operator/(std::string_view name) const { return m_dir / name; }

    TestDir m_dir;
};

TEST_F(InstallationTest, PlacesAreTriedInOrderAndTheFirstInstallationWins)
{
    const std::string shop = *this / "shop";
    const std::string cwd = *this / "cwd";
    const std::string programs = *this / "programs";
    const std::string recorded = *this / "recorded";
    const std::string file = shop + "/Data/ECR_Def/Eastgate/PROGRAM/FILE005P.TXT";
    const std::string outside = *this / "home/files/FILE005P.TXT";
    MakeInstallation(shop);

    struct Case {
        const char* what;
        std::vector<std::string> installations;
        std::string file;
        std::string expected;
        // How many places were tried before the search stopped.
        std::size_t placesLooked;
    };
    // Each row's count follows the order of places. The file's folder is tried first when a file
    // is given, so a file outside gives 2 when the current folder wins, and a win through the
    // record gives 4.
    const Case cases[] = {
        {"a file inside an installation beats every other place", {cwd, programs, recorded}, file, shop, 1},
        {"a file outside any installation: the current folder", {cwd, programs, recorded}, outside, cwd, 2},
        {"no file: the current folder", {cwd, programs}, "", cwd, 1},
        {"then the program folder", {programs, recorded}, "", programs, 2},
        {"then the launcher's record", {recorded}, outside, recorded, 4},
        {"none: nothing found, every place named", {}, outside, "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the three candidate places before each row, so only shop and the row's own
        // folders hold an installation.
        for (const std::string& folder : {cwd, programs, recorded})
            fs::remove(folder + "/Base.ini");
        for (const std::string& folder : c.installations)
            MakeInstallation(folder);
        const JexInstallLookup lookup = JexFindInstallation({c.file, cwd, programs, recorded});
        EXPECT_EQ(lookup.folder, c.expected);
        EXPECT_EQ(lookup.looked.size(), c.placesLooked);
    }
}

TEST_F(InstallationTest, LookedInNamesEachPlaceForTheMessage)
{
    // The empty record is not tried, which leaves 3 places. The first is the file's folder, not
    // the file.
    const JexInstallLookup lookup =
        JexFindInstallation({*this / "home/files/FILE005P.TXT", *this / "cwd", *this / "programs", ""});
    EXPECT_TRUE(lookup.folder.empty());
    ASSERT_EQ(lookup.looked.size(), 3u);
    EXPECT_EQ(lookup.looked[0].kind, JexInstallPlaceKind::FileFolder);
    EXPECT_EQ(lookup.looked[0].path, *this / "home/files");
    EXPECT_EQ(JexLookedInText(lookup), "  the file's folder and those above it: " + (*this / "home/files") +
                                           "\n  current folder: " + (*this / "cwd") +
                                           "\n  program folder: " + (*this / "programs") + "\n");
}

// A folder that is merely named Base.ini does not make an installation, and neither does an empty
// path.
TEST_F(InstallationTest, AFolderNamedBaseIniIsNoInstallation)
{
    fs::create_directories(*this / "cwd/Base.ini");
    EXPECT_FALSE(JexIsInstallation(*this / "cwd"));
    EXPECT_FALSE(JexIsInstallation(""));
}

// The record lives in the user's configuration; the test gives it a configuration folder of its own.
class InstallRecordTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        // Gives the record its own configuration folder inside the test folder.
        m_env.Set("XDG_CONFIG_HOME", *this / "config");
    }
    EnvGuard m_env;
};

TEST_F(InstallRecordTest, TheLaunchersRecordIsKeptInTheUsersConfiguration)
{
    EXPECT_EQ(JexInstallRecordFile(), *this / "config/jex/Jex.ini");
    EXPECT_EQ(JexRecordedInstallation(), "");
    ASSERT_TRUE(JexRecordInstallation(*this / "shop"));
    EXPECT_EQ(JexRecordedInstallation(), *this / "shop");
    // A second record replaces the first.
    EXPECT_TRUE(JexRecordInstallation(*this / "recorded"));
    EXPECT_EQ(JexRecordedInstallation(), *this / "recorded");
    // A relative folder would mean another place in every program that reads it.
    EXPECT_FALSE(JexRecordInstallation("shop"));
    // A relative folder written into the record by hand is read as no record at all.
    TestDir::Write(*this / "config/jex/Jex.ini", "[LAUNCHER]\r\nINSTALLATION=shop\r\n");
    EXPECT_EQ(JexRecordedInstallation(), "");
}

TEST_F(InstallRecordTest, AProgramStartedElsewhereEntersTheInstallationOfItsFile)
{
    const std::string shop = *this / "shop";
    MakeInstallation(shop);
    const fs::path before = fs::current_path();
    // Starting from home, the relative file path with ".." has to resolve into shop's tree.
    fs::current_path(*this / "home");
    const JexInstallLookup lookup = JexStartInInstallation("files/../../shop/Data/ECR_Def/Eastgate/PROGRAM/FILE001P.TXT");
    const fs::path now = fs::current_path();
    // The old current folder is restored before the checks, so the process does not stay in the
    // test folder.
    fs::current_path(before);
    EXPECT_EQ(lookup.folder, shop);
    EXPECT_EQ(now, fs::path(shop));

    // Nothing found: the current folder stays as it was.
    fs::current_path(*this / "home");
    const JexInstallLookup none = JexStartInInstallation("files/FILE001P.TXT", false);
    const fs::path stayed = fs::current_path();
    fs::current_path(before);
    EXPECT_TRUE(none.folder.empty());
    EXPECT_EQ(stayed, fs::path(*this / "home"));
}

} // namespace
