// The facade: well-known folders of the installation, of a branch and of the current ECR model,
// the functions enabled for a branch, and the programming files and print-logo kinds of a
// branch's ECR model.

#include "CJexCtrlApi.h"
#include "DefTestFixture.h"
#include "JexPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Two models: MZ4150 enables branch management, auto program and graphic logo; MZ3900 nothing.
constexpr std::string_view kApiBaseIni =
    "[INST_ENV]\r\n"
    "ECR_MODEL_LIST=MZ4150,MZ3900\r\n"
    "[EXEC_ENV]\r\n"
    "ROOT_PATH=.\\Data\r\n"
    "[MENU_ENTRY]\r\n"
    "BRANCH_MANAGE=ON\r\n"
    "AUTO_PGM=ON\r\n"
    "SOUND=on\r\n"
    "CHK_WINDOW=ON\r\n"
    "[MZ4150]\r\n"
    "BRANCH_MANAGE=ON\r\n"
    "AUTO_PGM=on\r\n"
    "G_LOGO=ON\r\n"
    "SOUND=OFF\r\n"
    "[PRTLOGO_MZ4150]\r\n"
    "HEADER=1,Header logo,1\r\n"
    "FOOTER=2,Footer logo,2\r\n"
    "COUPON=3,Coupon,7\r\n"
    "[MZ3900]\r\n"
    "FUNC_COM_CF=ON\r\n";

constexpr std::string_view kDefList =
    "[BRANCH_LIST]\r\n"
    "Shop1=MZ4150\r\n"
    "Shop2=MZ3900\r\n"
    "[Shop1]\r\n"
    "STRING_DATETIME=2008,5,17,9,3,0\r\n"
    "[Shop2]\r\n"
    "STRING_DATETIME=2008,5,17,9,3,0\r\n";

class ApiTest : public DefTest {
protected:
    void SetUp() override
    {
        DefTest::SetUp();
        WriteBase(kApiBaseIni);
        Write("Data/DefList.ini", kDefList);
        SetCurrent("Shop1", "MZ4150");
    }
    void SetCurrent(std::string_view branch, std::string_view model) const
    {
        Write("Data/Orlak.ini", "[COMMON_INFO]\r\nACTIVE_BRANCH=" + std::string(branch) +
                                    "\r\nACTIVE_ECR=" + std::string(model) + "\r\n");
    }
    std::string Root() const { return Path("Data"); }

    static std::pair<bool, std::string> Act(int kind)
    {
        std::string path = "stale";
        const bool ok = CJexCtrlApi().GetActFolPath(static_cast<DEFBS_TYPE_ENVSTR>(kind), path);
        return {ok, path};
    }
    static std::pair<bool, std::string> Brn(std::string_view branch, int kind)
    {
        std::string path = "stale";
        const bool ok = CJexCtrlApi().GetBrnFolPath(branch, static_cast<DEFBS_TYPE_ENVSTR>(kind), path);
        return {ok, path};
    }
    static std::pair<bool, std::string> InData(int kind)
    {
        std::string path = "stale";
        const bool ok = CJexCtrlApi().GetInDataFolPath(static_cast<DEFBS_TYPE_ENVSTR>(kind), path);
        return {ok, path};
    }
    static std::uint32_t Menu(std::string_view branch)
    {
        std::uint32_t mask = 0xDEAD;
        CJexCtrlApi().GetEnableMenu(branch, mask);
        return mask;
    }
};

std::pair<bool, std::string> Found(std::string path) { return {true, std::move(path)}; }
const std::pair<bool, std::string> kNone{false, ""};

// ---- well-known paths ------------------------------------------------------------------------

TEST_F(ApiTest, EveryKindHasItsPathWithTheBuiltInNames)
{
    const std::string root = Root();
    const std::string shop = root + "/ECR_Def/Shop1";
    const std::string program = JexProgramFolder();
    ASSERT_FALSE(program.empty());
    const std::pair<bool, std::string> expected[] = {
        Found(root),
        Found(root + "/Orlak.ini"),
        Found(root + "/DefList.ini"),
        Found(root + "/ECR.LOG"),
        Found(root + "/ECR_Def"),
        Found(shop + "/PrtLogo"),
        Found(shop + "/TchKey"),
        Found(shop + "/FullScr"),
        Found(shop + "/ChkIcon"),
        Found(shop + "/ECRSound"),
        Found(shop + "/PROGRAM"),
        Found(shop + "/EJ"),
        Found(shop + "/temp"),
        Found(root + "/IN_Data"),
        Found(program),
        Found(program + "/../Env"),
    };
    for (int kind = 0; kind < DEFBS_ENV_COUNT; ++kind)
        EXPECT_EQ(Act(kind), expected[kind]) << "kind " << kind;
    for (const int kind : {-1, 16, 1000})
        EXPECT_EQ(Act(kind), kNone) << "kind " << kind;
    // Nothing is made on the way.
    EXPECT_FALSE(Exists("Data/ECR_Def"));
}

TEST_F(ApiTest, NamesOfTheBaseDefinitionReplaceTheBuiltInOnes)
{
    WriteBase("[INST_ENV]\r\nFOLDER_BIN=/somewhere/else\r\nFOLDER_ENV=Profiles\\Models\r\n"
              "[EXEC_ENV]\r\nROOT_PATH=.\\Data\r\nFILE_LOG=Shop.log\r\nFOLDER_BRANCHROOT=Branches\r\n"
              "FOLDER_PROGRAM=Pgm\\Files\r\nFOLDER_EJ=\r\nFOLDER_ALLENVROOT=Input\r\n");
    const std::string root = Root();
    EXPECT_EQ(Act(DEFBS_ENV_FILE_LOG), Found(root + "/Shop.log"));
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_BRANCHROOT), Found(root + "/Branches"));
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_PROGRAM), Found(root + "/Branches/Shop1/Pgm/Files"));
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_EJ), Found(root + "/Branches/Shop1/EJ"));
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_ALLENVROOT), Found(root + "/Input"));
    // The stored program folder is never used: the installation may have been moved.
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_BIN), Found(JexProgramFolder()));
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_ENV), Found(JexProgramFolder() + "/../Profiles/Models"));
}

TEST_F(ApiTest, WithoutRootOnlyTheProgramAndEnvironmentFoldersAreFound)
{
    WriteBase("[EXEC_ENV]\r\nFOLDER_PROGRAM=Pgm\r\n");
    for (int kind = 0; kind < DEFBS_ENV_FOLDER_BIN; ++kind)
        EXPECT_EQ(Act(kind), kNone) << "kind " << kind;
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_BIN), Found(JexProgramFolder()));
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_ENV), Found(JexProgramFolder() + "/../Env"));
    EXPECT_EQ(Brn("Shop1", DEFBS_ENV_FOLDER_PROGRAM), kNone);
    EXPECT_EQ(InData(DEFBS_ENV_FOLDER_PRTLOGO), kNone);

    // No base definition at all behaves the same.
    std::filesystem::remove(Path("Base.ini"));
    EXPECT_EQ(Act(DEFBS_ENV_ROOT_PATH), kNone);
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_PROGRAM), kNone);
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_BIN), Found(JexProgramFolder()));
}

TEST_F(ApiTest, AnAbsoluteRootIsUsedAsItStands)
{
    std::filesystem::rename(Path("Data"), Path("Elsewhere"));
    const std::string root = Path("Elsewhere");
    WriteBase("[EXEC_ENV]\r\nROOT_PATH=" + root + "\r\n");
    EXPECT_EQ(Act(DEFBS_ENV_ROOT_PATH), Found(root));
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_TEMP), Found(root + "/ECR_Def/Shop1/temp"));
}

// ---- branch folders --------------------------------------------------------------------------

TEST_F(ApiTest, BranchFoldersOfANamedOrTheCurrentBranch)
{
    const std::string root = Root();
    EXPECT_EQ(Brn("Shop2", DEFBS_ENV_FOLDER_EJ), Found(root + "/ECR_Def/Shop2/EJ"));
    EXPECT_EQ(Brn("", DEFBS_ENV_FOLDER_EJ), Found(root + "/ECR_Def/Shop1/EJ"));
    // The branch need not be in the list: the path is only built.
    EXPECT_EQ(Brn("NewShop", DEFBS_ENV_FOLDER_TEMP), Found(root + "/ECR_Def/NewShop/temp"));

    for (const int kind : {-1, 0, 3, 4, 13, 14, 15, 16})
        EXPECT_EQ(Brn("Shop1", kind), kNone) << "kind " << kind;

    SetCurrent("", "");
    EXPECT_EQ(Brn("", DEFBS_ENV_FOLDER_EJ), kNone);
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_PROGRAM), kNone);
}

TEST_F(ApiTest, ANameThatCouldLeaveTheBranchRootGivesNoFolder)
{
    for (const char* name : {"..", "../Shop2", "a/b", "a\\b", ".", "BRANCH_LIST"})
        EXPECT_EQ(Brn(name, DEFBS_ENV_FOLDER_PROGRAM), kNone) << name;
    SetCurrent("../../etc", "MZ4150");
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_PROGRAM), kNone);
}

TEST_F(ApiTest, TheCurrentBranchIsReadAtEveryCall)
{
    const CJexCtrlApi api;
    std::string path;
    ASSERT_TRUE(api.GetActFolPath(DEFBS_ENV_FOLDER_PROGRAM, path));
    EXPECT_EQ(path, Root() + "/ECR_Def/Shop1/PROGRAM");
    SetCurrent("Shop2", "MZ3900");
    ASSERT_TRUE(api.GetActFolPath(DEFBS_ENV_FOLDER_PROGRAM, path));
    EXPECT_EQ(path, Root() + "/ECR_Def/Shop2/PROGRAM");
    ASSERT_TRUE(api.GetInDataFolPath(DEFBS_ENV_FOLDER_ECRSOUND, path));
    EXPECT_EQ(path, Root() + "/IN_Data/MZ3900/ECRSound");
}

// ---- input data folders ----------------------------------------------------------------------

TEST_F(ApiTest, InputFoldersOfTheCurrentModel)
{
    const std::string in = Root() + "/IN_Data/MZ4150";
    const char* const names[] = {"PrtLogo", "TchKey", "FullScr", "ChkIcon", "ECRSound"};
    for (int kind = DEFBS_ENV_FOLDER_PRTLOGO; kind <= DEFBS_ENV_FOLDER_ECRSOUND; ++kind)
        EXPECT_EQ(InData(kind), Found(in + "/" + names[kind - DEFBS_ENV_FOLDER_PRTLOGO]));
    for (const int kind : {-1, 0, 4, 10, 12, 13, 15})
        EXPECT_EQ(InData(kind), kNone) << "kind " << kind;

    SetCurrent("Shop1", "");
    EXPECT_EQ(InData(DEFBS_ENV_FOLDER_PRTLOGO), kNone);
    SetCurrent("Shop1", "../MZ4150");
    EXPECT_EQ(InData(DEFBS_ENV_FOLDER_PRTLOGO), kNone);
}

// ---- enabled functions -----------------------------------------------------------------------

TEST_F(ApiTest, EnabledFunctionsAreTheModelsAndTheLaunchersTogether)
{
    // Model MZ4150: 0x001 | 0x002 | 0x020. Launcher without its own section: MENU_ENTRY,
    // 0x001 | 0x002 | 0x010 | 0x100.
    EXPECT_EQ(Menu("Shop1"), 0x003u);
    EXPECT_EQ(Menu("shop1"), 0x003u);
    // The launcher's own switches replace those of MENU_ENTRY key by key; seen at the next call.
    Write("Data/Orlak.ini", "[COMMON_INFO]\r\nACTIVE_BRANCH=Shop1\r\n"
                            "[SCREEN_ORLAK]\r\nAUTO_PGM=OFF\r\nG_LOGO=ON\r\n");
    EXPECT_EQ(Menu("Shop1"), 0x021u);
    // A model without menu switches enables nothing.
    EXPECT_EQ(Menu("Shop2"), 0u);
}

TEST_F(ApiTest, NoFunctionsForABranchThatIsNotInTheList)
{
    Write("Data/Orlak.ini", "[SCREEN_ORLAK]\r\nBRANCH_MANAGE=ON\r\nAUTO_PGM=ON\r\nG_LOGO=ON\r\n");
    for (const char* name : {"Shop9", "", "BRANCH_LIST", "../Shop1"})
        EXPECT_EQ(Menu(name), 0u) << name;
    std::filesystem::remove(Path("Data/DefList.ini"));
    EXPECT_EQ(Menu("Shop1"), 0u);
}

}  // namespace
