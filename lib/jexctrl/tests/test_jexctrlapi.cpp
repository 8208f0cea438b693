// The facade: well-known folders of the installation, of a branch and of the current ECR model,
// the functions enabled for a branch, and the programming files and print-logo kinds of a
// branch's ECR model.

#include "CCtrlCmn.h"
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

class ApiTest : public DefTest {
protected:
    void SetUp() override
    {
        DefTest::SetUp();
        WriteBase(kApiBaseIni);
        Write("Data/DefList.ini", kTestTwoShopDefList);
        SetCurrent("Shop1", "MZ4150");
    }
    // Rewrites Orlak.ini with only COMMON_INFO, so any other section written earlier is dropped.
    // Empty names are used to give no current branch or model.
    void SetCurrent(std::string_view branch, std::string_view model) const
    {
        Write("Data/Orlak.ini", "[COMMON_INFO]\r\nACTIVE_BRANCH=" + std::string(branch) +
                                    "\r\nACTIVE_ECR=" + std::string(model) + "\r\n");
    }
    std::string Root() const { return Path("Data"); }

    // The path starts as "stale", so kNone, which is false with "", also proves that a failing
    // call clears the path. Each call uses a new CJexCtrlApi.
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
        // Starts at 0xDEAD, so the expected 0 for unknown branches shows the mask is always
        // written.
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
    // One entry per kind, in kind order. The first five lie under the root, the next eight under
    // the branch folder, then IN_Data, and last the program folder and Env beside it. ".\Data"
    // becomes root + "/Data" with forward slashes.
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
    // Any kind outside the table fails.
    for (const int kind : {-1, 16, 1000})
        EXPECT_EQ(Act(kind), kNone) << "kind " << kind;
    // Nothing is made on the way.
    EXPECT_FALSE(Exists("Data/ECR_Def"));
}

TEST_F(ApiTest, NamesOfTheBaseDefinitionReplaceTheBuiltInOnes)
{
    // FOLDER_EJ is empty, so the built-in EJ stays. Backslashes in the names become "/", as in
    // Pgm/Files.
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
    // A folder given in full is not put beside the program folder.
    WriteBase("[INST_ENV]\r\nFOLDER_ENV=/opt/jex/Env\r\n");
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_ENV), Found("/opt/jex/Env"));
}

TEST_F(ApiTest, WithoutRootOnlyTheProgramAndEnvironmentFoldersAreFound)
{
    // With no ROOT_PATH, every kind below FOLDER_BIN fails, even though FOLDER_PROGRAM is set.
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
    // The Data folder is renamed, so only the absolute ROOT_PATH can lead to the new place.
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

    // These kinds all map outside a branch folder in the table above, so asking for them under a
    // branch fails.
    for (const int kind : {-1, 0, 3, 4, 13, 14, 15, 16})
        EXPECT_EQ(Brn("Shop1", kind), kNone) << "kind " << kind;

    // With no current branch, both the empty name and the current-branch kinds fail.
    SetCurrent("", "");
    EXPECT_EQ(Brn("", DEFBS_ENV_FOLDER_EJ), kNone);
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_PROGRAM), kNone);
}

TEST_F(ApiTest, ANameThatCouldLeaveTheBranchRootGivesNoFolder)
{
    // Names that could climb out of or into another folder, and "BRANCH_LIST", give no path. A
    // current branch read from Orlak.ini is checked the same way.
    for (const char* name : {"..", "../Shop2", "a/b", "a\\b", ".", "BRANCH_LIST"})
        EXPECT_EQ(Brn(name, DEFBS_ENV_FOLDER_PROGRAM), kNone) << name;
    SetCurrent("../../etc", "MZ4150");
    EXPECT_EQ(Act(DEFBS_ENV_FOLDER_PROGRAM), kNone);
}

TEST_F(ApiTest, TheCurrentBranchIsReadAtEveryCall)
{
    // One object is used across a change to Orlak.ini, so branch and model are not cached between
    // calls.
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
    // The five input-data kinds lie under IN_Data/<current model>, in the same kind order as the
    // names.
    const std::string in = Root() + "/IN_Data/MZ4150";
    const char* const names[] = {"PrtLogo", "TchKey", "FullScr", "ChkIcon", "ECRSound"};
    for (int kind = DEFBS_ENV_FOLDER_PRTLOGO; kind <= DEFBS_ENV_FOLDER_ECRSOUND; ++kind)
        EXPECT_EQ(InData(kind), Found(in + "/" + names[kind - DEFBS_ENV_FOLDER_PRTLOGO]));
    for (const int kind : {-1, 0, 4, 10, 12, 13, 15})
        EXPECT_EQ(InData(kind), kNone) << "kind " << kind;

    SetCurrent("Shop1", "");
    EXPECT_EQ(InData(DEFBS_ENV_FOLDER_PRTLOGO), kNone);
    // A model name that could climb out of IN_Data gives no path.
    SetCurrent("Shop1", "../MZ4150");
    EXPECT_EQ(InData(DEFBS_ENV_FOLDER_PRTLOGO), kNone);
}

// ---- enabled functions -----------------------------------------------------------------------

TEST_F(ApiTest, EnabledFunctionsAreTheModelsAndTheLaunchersTogether)
{
    // Model MZ4150: 0x001 | 0x002 | 0x020. Launcher without its own section: MENU_ENTRY,
    // 0x001 | 0x002 | 0x010 | 0x100.
    EXPECT_EQ(Menu("Shop1"), 0x003u);
    // Branch names match without regard to case.
    EXPECT_EQ(Menu("shop1"), 0x003u);
    // The launcher's own switches replace those of MENU_ENTRY key by key; seen at the next call.
    Write("Data/Orlak.ini", "[COMMON_INFO]\r\nACTIVE_BRANCH=Shop1\r\n"
                            "[SCREEN_ORLAK]\r\nAUTO_PGM=OFF\r\nG_LOGO=ON\r\n");
    // The launcher is now 0x001 from MENU_ENTRY, plus 0x010, 0x020 and 0x100, which gives 0x131,
    // and 0x131 & 0x023 = 0x021.
    EXPECT_EQ(Menu("Shop1"), 0x021u);
    // A model without menu switches enables nothing.
    EXPECT_EQ(Menu("Shop2"), 0u);
}

TEST_F(ApiTest, NoFunctionsForABranchThatIsNotInTheList)
{
    // Every switch is on for the launcher here, so a 0 can only come from the branch.
    Write("Data/Orlak.ini", "[SCREEN_ORLAK]\r\nBRANCH_MANAGE=ON\r\nAUTO_PGM=ON\r\nG_LOGO=ON\r\n");
    for (const char* name : {"Shop9", "", "BRANCH_LIST", "../Shop1"})
        EXPECT_EQ(Menu(name), 0u) << name;
    // Without the branch list, even a known name gives 0.
    std::filesystem::remove(Path("Data/DefList.ini"));
    EXPECT_EQ(Menu("Shop1"), 0u);
}

TEST_F(ApiTest, ABranchWithADamagedUpdateTimeKeepsItsFunctions)
{
    // February 30 is no valid time, yet the branch keeps its model and its functions.
    Write("Data/DefList.ini", "[BRANCH_LIST]\r\nShop1=MZ4150\r\n[Shop1]\r\nSTRING_DATETIME=2008,2,30,0,0,0\r\n");
    EXPECT_EQ(Menu("Shop1"), 0x003u);
}

// ---- programming files -----------------------------------------------------------------------

constexpr std::string_view kShop1Profile = "Data/ECR_Def/Shop1/MZ4150.ini";

// DATAFILES marks 101 as a data file. Each deny list sets one flag on the listed files: receive
// 0x01, send 0x02, view 0x10, edit 0x20. File 2 is listed under receive and view, so it carries
// 0x11.
constexpr std::string_view kProfile =
    "[FILE_INF]\r\n"
    "DATAFILES=101\r\n"
    "PGM_DENYRECEIVE=2\r\n"
    "PGM_DENYSEND=3\r\n"
    "PGM_DENYVIEW=4,2\r\n"
    "PGM_DENYEDIT=5\r\n"
    "[PGMFILES]\r\n"
    "001=PLU\r\n"
    "002=Department\r\n"
    "003=Tax\r\n"
    "004=Clerk\r\n"
    "005=Message\r\n"
    "101=Logo data\r\n"
    "[G_LOGO]\r\n"
    "HEADER=384,120\r\n"
    "FOOTER=200\r\n";

class FileListTest : public ApiTest {
protected:
    // Gives Shop1's MZ4150 model its profile in the branch folder.
    void SetUp() override
    {
        ApiTest::SetUp();
        Write(kShop1Profile, kProfile);
    }
    static std::vector<std::uint16_t> Numbers(std::uint32_t filter, std::string_view branch = "Shop1")
    {
        // A stale entry is put in first, so every expected list also proves that the list is
        // replaced.
        std::vector<_ECRFile_Information> list{_ECRFile_Information{999, 0, 0, "stale", "stale"}};
        CJexCtrlApi().GetECRFileList(filter, branch, list);
        std::vector<std::uint16_t> numbers;
        for (const auto& file : list)
            numbers.push_back(file.fileNo);
        return numbers;
    }
    static std::vector<_ECRFile_Information> Files(std::uint32_t filter, std::string_view branch = "Shop1")
    {
        std::vector<_ECRFile_Information> list;
        CJexCtrlApi().GetECRFileList(filter, branch, list);
        return list;
    }
    static std::vector<_ECRPrintLogo_Information> Logos(std::string_view branch)
    {
        std::vector<_ECRPrintLogo_Information> list{_ECRPrintLogo_Information{9, "stale", "stale", 1, 1, 1}};
        CJexCtrlApi().GetBrnPLList(branch, list);
        return list;
    }
};

TEST_F(FileListTest, EveryFileOfTheModelWithItsDenyFlagsNameAndTitle)
{
    // Each entry is the number, the type (1 text, 0 data), the deny flags, the title, and a name
    // built from the three-digit number with .TXT or .DAT.
    const std::vector<_ECRFile_Information> expected{
        {1, 1, 0x00, "PLU", "FILE001P.TXT"},
        {2, 1, 0x11, "Department", "FILE002P.TXT"},
        {3, 1, 0x02, "Tax", "FILE003P.TXT"},
        {4, 1, 0x10, "Clerk", "FILE004P.TXT"},
        {5, 1, 0x20, "Message", "FILE005P.TXT"},
        {101, 0, 0x00, "Logo data", "FILE101P.DAT"},
    };
    EXPECT_EQ(Files(0), expected);
    EXPECT_EQ(Files(0, ""), expected);  // the current branch and model
}

TEST_F(FileListTest, FilterFlagsLeaveOutTheDeniedFiles)
{
    using Numbers_t = std::vector<std::uint16_t>;
    const struct {
        std::uint32_t filter;
        Numbers_t expected;
    } cases[] = {
        {0x000, {1, 2, 3, 4, 5, 101}},
        {0x001, {1, 3, 4, 5, 101}},
        {0x100, {1, 2, 4, 5, 101}},
        {0x200, {1, 3, 5, 101}},
        {0x400, {1, 2, 3, 4, 101}},
        {0x701, {1, 101}},
        {0x0FE, {1, 2, 3, 4, 5, 101}},  // bits without meaning leave out nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(Numbers(c.filter), c.expected) << std::hex << c.filter;
}

TEST_F(FileListTest, WithThePresenceFlagOnlyFilesInTheProgramFolderAreListed)
{
    EXPECT_EQ(Numbers(0x1000000), std::vector<std::uint16_t>{});
    Write("Data/ECR_Def/Shop1/PROGRAM/FILE001P.TXT", "x");
    Write("Data/ECR_Def/Shop1/PROGRAM/FILE002P.TXT", "x");
    Write("Data/ECR_Def/Shop1/PROGRAM/FILE101P.DAT", "x");
    Write("Data/ECR_Def/Shop1/PROGRAM/file004p.txt", "x");   // names compare without regard to case
    Write("Data/ECR_Def/Shop1/PROGRAM/FILE101P.TXT", "x");   // a data file is not a text file
    Write("Data/ECR_Def/Shop1/PROGRAM/FILE005P.TXT.bak", "x");
    std::filesystem::create_directories(Path("Data/ECR_Def/Shop1/PROGRAM/FILE003P.TXT"));
    // 003's name is a folder, 005 exists only as .bak, and 101 must be a .DAT, so 1, 2, 4 and 101
    // remain.
    EXPECT_EQ(Numbers(0x1000000), (std::vector<std::uint16_t>{1, 2, 4, 101}));
    // The presence flag combines with the deny bits: 0x001 also drops file 2.
    EXPECT_EQ(Numbers(0x1000001), (std::vector<std::uint16_t>{1, 4, 101}));
    EXPECT_EQ(Numbers(0x1000000, ""), (std::vector<std::uint16_t>{1, 2, 4, 101}));
    // Another branch's folder is its own.
    EXPECT_EQ(Numbers(0x1000000, "Shop2"), std::vector<std::uint16_t>{});
}

TEST_F(FileListTest, NoFilesWithoutProfileOrProgrammingFiles)
{
    EXPECT_EQ(Numbers(0, "Shop2"), std::vector<std::uint16_t>{});  // no profile
    EXPECT_EQ(Numbers(0, "Shop9"), std::vector<std::uint16_t>{});  // no branch
    // "[PGMFILE]" is not the section the lister reads, so there are no programming files.
    Write(kShop1Profile, "[FILE_INF]\r\nDATAFILES=1\r\n[PGMFILE]\r\n001=Typo\r\n");
    EXPECT_EQ(Numbers(0), std::vector<std::uint16_t>{});
    SetCurrent("", "");
    EXPECT_EQ(Numbers(0, ""), std::vector<std::uint16_t>{});
}

TEST_F(FileListTest, ChangesByOtherProgramsAreSeenAtTheNextCall)
{
    EXPECT_EQ(Numbers(0x001), (std::vector<std::uint16_t>{1, 3, 4, 5, 101}));
    // CCtrlCmn writes the profile between calls. Receive-denied is now 1 and 101, and 5 becomes
    // the only data file.
    CCtrlCmn().SetIniFileString(Path(kShop1Profile), "FILE_INF", "PGM_DENYRECEIVE", "1,101");
    CCtrlCmn().SetIniFileString(Path(kShop1Profile), "FILE_INF", "DATAFILES", "5");
    const auto files = Files(0x001);
    // With 0x001, files 2 to 5 remain, and file 5 is now FILE005P.DAT of type 0.
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].fileNo, 2);
    EXPECT_EQ(files[3], (_ECRFile_Information{5, 0, 0x20, "Message", "FILE005P.DAT"}));
}

// ---- print logos -----------------------------------------------------------------------------

TEST_F(FileListTest, PrintLogoKindsWithTheirSizes)
{
    // Number, title and type come from PRTLOGO_<model> in the base definition. Width and height
    // come from the profile's G_LOGO key of the same name.
    const std::vector<_ECRPrintLogo_Information> expected{
        {1, "HEADER", "Header logo", 384, 120, 1},
        {2, "FOOTER", "Footer logo", 0, 0, 2},  // one number is no size
        {3, "COUPON", "Coupon", 0, 0, 2},       // no size at all; any type but 1 is 2
    };
    EXPECT_EQ(Logos("Shop1"), expected);
    EXPECT_EQ(Logos(""), expected);
    // Without a profile the kinds stay, without sizes.
    std::filesystem::remove(Path(kShop1Profile));
    auto list = Logos("Shop1");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].width, 0u);
    EXPECT_EQ(list[0].height, 0u);
}

TEST_F(FileListTest, NoPrintLogosForAnUnknownBranchOrAModelWithout)
{
    // Shop9 is in no list, and Shop2's model has no PRTLOGO section. With no current branch, the
    // empty name finds nothing either.
    EXPECT_EQ(Logos("Shop9"), std::vector<_ECRPrintLogo_Information>{});
    EXPECT_EQ(Logos("Shop2"), std::vector<_ECRPrintLogo_Information>{});
    SetCurrent("", "MZ4150");
    EXPECT_EQ(Logos(""), std::vector<_ECRPrintLogo_Information>{});
}

TEST_F(FileListTest, OddPrintLogoValuesAndSizes)
{
    // SHORT has only two fields and EMPTY none, so neither appears. NONUM keeps its entry with
    // number 0, and JUNK's fourth field is ignored.
    WriteBase("[EXEC_ENV]\r\nROOT_PATH=.\\Data\r\n"
              "[PRTLOGO_MZ4150]\r\nSHORT=4,Only two\r\nEMPTY=\r\nNONUM=x,Named,1\r\nWIDE=5,Wide,1\r\n"
              "NEG=6,Neg,2\r\nJUNK=7,Junk,2,extra\r\n");
    // Sizes are trimmed (" 12 " reads as 12) and a third number is ignored. A negative or
    // non-numeric size reads as 0.
    Write(kShop1Profile, "[G_LOGO]\r\nWIDE=640,480,9\r\nNEG=-5,20\r\nJUNK=abc,def\r\nNONUM= 12 , 34 \r\n");
    const std::vector<_ECRPrintLogo_Information> expected{
        {0, "NONUM", "Named", 12, 34, 1},
        {5, "WIDE", "Wide", 640, 480, 1},
        {6, "NEG", "Neg", 0, 20, 2},
        {7, "JUNK", "Junk", 0, 0, 2},
    };
    EXPECT_EQ(Logos("Shop1"), expected);
}

}  // namespace
