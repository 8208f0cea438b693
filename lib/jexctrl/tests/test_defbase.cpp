// The base definition: where it is found, the data folder, environment strings, switches,
// module settings, print-logo kinds, default connected ECRs, snapshots and the root writer.

#include "CDefBaseInfo.h"
#include "DefTestFixture.h"
#include "JexPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using BaseInfoTest = DefTest;

// Closes a snapshot at the end of a test, also when an assertion returns early.
struct BaseHdl {
    // A reference, so a BaseHdl must not outlive its CDefBaseInfo; each test declares it after the
    // object, so the handle is closed before the object is destroyed.
    CDefBaseInfo& owner;
    HBSINFO handle;
    ~BaseHdl() { owner.CloseBaseInfoHdl(handle); }
};

TEST_F(BaseInfoTest, TheBaseDefinitionOfTheCurrentDirectoryIsUsedElseTheProgramFolders)
{
    // WriteBase() with no argument writes the fixture's default Base.ini; the module-settings test
    // relies on it holding MODULE_EXEC formats, baud rates and COM ports.
    WriteBase();
    EXPECT_EQ(CDefBaseInfo().GetBaseDefPath(), Path("Base.ini"));

    std::filesystem::remove(Path("Base.ini"));
    // Once the local file is gone, a new object falls back to Base.ini in JexProgramFolder(), so
    // each lookup happens at construction.
    EXPECT_EQ(CDefBaseInfo().GetBaseDefPath(), JexJoinPath(JexProgramFolder(), "Base.ini"));
}

TEST_F(BaseInfoTest, RootPathIsResolvedAgainstTheFolderOfTheBaseDefinition)
{
    // Needed for the "..\\Data" case, which climbs one folder above the one holding Base.ini.
    const std::string parent = std::filesystem::path(m_dir.path()).parent_path().string();
    struct Case {
        const char* stored;
        // stored is the raw ROOT_PATH text; expected is the resolved result, e.g.
        // ".\\a\\..\\b\\.\\c" drops "a" against "..", drops ".", and becomes b/c under the test
        // folder.
        std::string expected;
    } const cases[] = {
        {".\\Data", Path("Data")},
        {"./Data/", Path("Data")},
        {"..\\Data", JexJoinPath(parent, "Data")},
        {".\\a\\..\\b\\.\\c", Path("b/c")},
        {"/srv/jex/data", "/srv/jex/data"},
        {"Data", "Data"},  // only a value beginning with "." is taken relative to Base.ini
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case writes a fresh file and builds a new object after it, so no case sees the
        // previous ROOT_PATH.
        WriteBase(std::string("[EXEC_ENV]\r\nROOT_PATH=") + c.stored + "\r\n");
        CDefBaseInfo base;
        // Preset to "stale" to show the output is replaced, not appended to.
        std::string root = "stale";
        // A null handle reads the file itself rather than a snapshot.
        base.GetEnvStrInfo(nullptr, DEFBS_ENV_ROOT_PATH, root);
        EXPECT_EQ(root, c.expected);
        EXPECT_EQ(base.GetLastError(), JEXCTRL_OK);

        // A snapshot taken from the same file must resolve ROOT_PATH exactly as the direct read
        // did.
        BaseHdl hdl{base, base.CreateBaseInfoHdl()};
        ASSERT_NE(hdl.handle, nullptr);
        base.GetEnvStrInfo(hdl.handle, DEFBS_ENV_ROOT_PATH, root);
        EXPECT_EQ(root, c.expected);

        // The raw reader gives the value as stored.
        std::string raw;
        // An empty path means the object's own Base.ini; this reader does no resolving, so
        // backslashes and leading dots survive.
        base.GetOneBsEnvFromType("", DEFBS_ENV_ROOT_PATH, raw);
        EXPECT_EQ(raw, c.stored);
    }
}

TEST_F(BaseInfoTest, RootIsResolvedAgainstAGivenBaseDefinitionsFolderNotTheCurrentDirectory)
{
    // Base.ini two folders deep: "..\\Data" climbs from Suite/Bin to Suite, giving Suite/Data and
    // not a path relative to the test folder.
    Write("Suite/Bin/Base.ini", "[EXEC_ENV]\r\nROOT_PATH=..\\Data\r\n");
    CDefBaseInfo base(Path("Suite/Bin/Base.ini"));
    std::string root;
    base.GetEnvStrInfo(nullptr, DEFBS_ENV_ROOT_PATH, root);
    EXPECT_EQ(root, Path("Suite/Data"));
}

TEST_F(BaseInfoTest, EveryKindReadsItsOwnKeyFromFileAndSnapshotAlike)
{
    std::string ini = "[EXEC_ENV]\r\n";
    for (int kind = 1; kind <= DEFBS_ENV_FOLDER_ALLENVROOT; ++kind)
        ini += std::string(CDefBaseInfo::GetEnvKey(DEFBS_TYPE_ENVSTR(kind))) + "=v" + std::to_string(kind) + "\r\n";
    // The read loop expects v14 and v15 for kinds 14 and 15, so those two kinds are found under
    // INST_ENV, not EXEC_ENV.
    ini += "ROOT_PATH=/data\r\n[INST_ENV]\r\nFOLDER_BIN=v14\r\nFOLDER_ENV=v15\r\n";
    // The same keys in the wrong section must not be taken.
    ini += "FOLDER_PROGRAM=wrong\r\n[EXEC_ENV2]\r\nFOLDER_BIN=wrong\r\n";
    WriteBase(ini);

    CDefBaseInfo base;
    BaseHdl hdl{base, base.CreateBaseInfoHdl()};
    ASSERT_NE(hdl.handle, nullptr);
    // Reads up to DEFBS_ENV_COUNT - 1, past DEFBS_ENV_FOLDER_ALLENVROOT, so the INST_ENV kinds are
    // checked too.
    for (int kind = 1; kind < DEFBS_ENV_COUNT; ++kind) {
        SCOPED_TRACE(kind);
        std::string fromFile, fromHdl;
        base.GetEnvStrInfo(nullptr, DEFBS_TYPE_ENVSTR(kind), fromFile);
        base.GetEnvStrInfo(hdl.handle, DEFBS_TYPE_ENVSTR(kind), fromHdl);
        EXPECT_EQ(fromFile, "v" + std::to_string(kind));
        EXPECT_EQ(fromHdl, fromFile);
    }
}

TEST_F(BaseInfoTest, KindsOutsideTheTableReadNothing)
{
    WriteBase();
    CDefBaseInfo base;
    BaseHdl hdl{base, base.CreateBaseInfoHdl()};
    ASSERT_NE(hdl.handle, nullptr);
    // One kind below the table and two above it; kind 16 counts as outside, like -1.
    for (const int kind : {-1, 16, 1000}) {
        SCOPED_TRACE(kind);
        for (HBSINFO h : {HBSINFO(nullptr), hdl.handle}) {
            std::string text = "stale";
            // Both the file read and the snapshot read must clear the preset text rather than
            // leave it.
            base.GetEnvStrInfo(h, DEFBS_TYPE_ENVSTR(kind), text);
            EXPECT_EQ(text, "");
        }
        std::string raw;
        base.GetOneBsEnvFromType("", DEFBS_TYPE_ENVSTR(kind), raw);
        EXPECT_EQ(raw, "");
        // GetEnvKey gives an empty key for unknown kinds, so there is nothing to look up.
        EXPECT_EQ(CDefBaseInfo::GetEnvKey(DEFBS_TYPE_ENVSTR(kind)), "");
    }
}

TEST_F(BaseInfoTest, StoredValuesComeBackWithoutDefaultsAndWithNativeSeparators)
{
    WriteBase("[EXEC_ENV]\r\nROOT_PATH=/data\r\nFOLDER_PROGRAM=pgm\\sub\r\n");
    CDefBaseInfo base;
    std::string text;
    base.GetEnvStrInfo(nullptr, DEFBS_ENV_FOLDER_PROGRAM, text);
    // GetEnvStrInfo turns the stored backslash into '/', while the raw reader below keeps
    // "pgm\\sub".
    EXPECT_EQ(text, "pgm/sub");
    base.GetOneBsEnvFromType("", DEFBS_ENV_FOLDER_PROGRAM, text);
    EXPECT_EQ(text, "pgm\\sub");
    // Missing keys: the stored value is empty; the built-in names are for the path builders.
    base.GetEnvStrInfo(nullptr, DEFBS_ENV_FOLDER_EJ, text);
    // A missing key reads as empty; GetEnvStrInfo does not substitute the built-in name.
    EXPECT_EQ(text, "");
    EXPECT_EQ(CDefBaseInfo::GetEnvDefault(DEFBS_ENV_FOLDER_EJ), "EJ");
    EXPECT_EQ(CDefBaseInfo::GetEnvDefault(DEFBS_ENV_FILE_EXECDEF), "Orlak.ini");
    EXPECT_EQ(CDefBaseInfo::GetEnvDefault(DEFBS_ENV_FOLDER_ENV), "Env");
    // ROOT_PATH has no built-in name.
    EXPECT_EQ(CDefBaseInfo::GetEnvDefault(DEFBS_ENV_ROOT_PATH), "");
}

TEST_F(BaseInfoTest, AnotherBaseDefinitionCanBeReadByPath)
{
    WriteBase();
    Write("other/Base.ini", "[EXEC_ENV]\r\nFILE_LOG=other.log\r\n[INST_ENV]\r\nECR_MODEL_LIST=X1\r\n");
    CDefBaseInfo base;
    std::string text = "kept";
    // A non-empty path reads that file instead of the object's own, which stays untouched.
    base.GetOneBsEnvFromType(Path("other/Base.ini"), DEFBS_ENV_FILE_LOG, text);
    EXPECT_EQ(text, "other.log");
    CStringList models;
    base.GetSlctECRList(Path("other/Base.ini"), models);
    EXPECT_EQ(models, CStringList{"X1"});
}

TEST_F(BaseInfoTest, NoBaseDefinitionIsReportedAndLeavesResultsAlone)
{
    // An empty path gives an object with no base definition, unlike the default constructor, which
    // searches.
    CDefBaseInfo base{std::string()};
    EXPECT_EQ(base.CreateBaseInfoHdl(), nullptr);
    EXPECT_EQ(base.GetLastError(), JEXCTRL_ERR_NO_BASEINI);

    std::string text = "kept";
    // With no file, the raw reader leaves "kept" alone, whereas GetEnvStrInfo clears its output
    // just after.
    base.GetOneBsEnvFromType("", DEFBS_ENV_FILE_LOG, text);
    EXPECT_EQ(text, "kept");
    base.GetEnvStrInfo(nullptr, DEFBS_ENV_ROOT_PATH, text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(base.GetLastError(), JEXCTRL_ERR_NO_BASEINI);

    _BaseDefinition_ExecuteModuleInformation exec;
    exec.fmtManage = "kept";
    EXPECT_FALSE(base.GetExecMdlInfo(nullptr, exec));
    EXPECT_EQ(base.GetLastError(), JEXCTRL_ERR_NO_BASEINI);
    // The exec struct is left untouched on failure, but the version list below is emptied.
    EXPECT_EQ(exec.fmtManage, "kept");

    std::vector<_BaseDefinition_VersionModuleInformation> versions(1);
    EXPECT_FALSE(base.GetVerMdlInfo(nullptr, versions));
    EXPECT_EQ(base.GetLastError(), JEXCTRL_ERR_NO_BASEINI);
    EXPECT_TRUE(versions.empty());

    // The writer fails with the same error before any write.
    EXPECT_FALSE(base.SetExecRootPath("/data"));
    EXPECT_EQ(base.GetLastError(), JEXCTRL_ERR_NO_BASEINI);
}

TEST_F(BaseInfoTest, ModuleSettingsAreSplitIntoNumbersAndNames)
{
    WriteBase();
    CDefBaseInfo base;
    _BaseDefinition_ExecuteModuleInformation exec;
    ASSERT_TRUE(base.GetExecMdlInfo(nullptr, exec));
    EXPECT_EQ(base.GetLastError(), JEXCTRL_OK);
    EXPECT_EQ(exec.fmtManage, "%Y-%m-%d %H:%M");
    EXPECT_EQ(exec.fmtEjIcon, "%Y%m%d");
    // The baud-rate value is split at commas into numbers; the COM-port value is split into
    // strings.
    EXPECT_EQ(exec.baudRates, (CDWordArray{9600, 19200, 115200}));
    EXPECT_EQ(exec.comPorts, (CStringList{"1", "2", "3"}));
}

TEST_F(BaseInfoTest, MissingModuleListsOfferNothing)
{
    WriteBase("[MODULE_EXEC]\r\nFMT_ODTTM_MNG=%d\r\n");
    CDefBaseInfo base;
    _BaseDefinition_ExecuteModuleInformation exec;
    // Stale list contents must be cleared when the keys are missing.
    exec.baudRates = {1};
    exec.comPorts = {"stale"};
    ASSERT_TRUE(base.GetExecMdlInfo(nullptr, exec));
    EXPECT_EQ(exec.fmtManage, "%d");
    // A missing format key reads as empty.
    EXPECT_EQ(exec.fmtEjIcon, "");
    EXPECT_TRUE(exec.baudRates.empty());
    EXPECT_TRUE(exec.comPorts.empty());
}

TEST_F(BaseInfoTest, VersionModulesFollowKeyOrderWithTheirTwoItems)
{
    // Keys are in the order Z, A, M, and results follow that order, not alphabetical; each value
    // splits into file name and description, a third item is dropped, and a missing description is
    // empty.
    WriteBase("[VERSION_MODULE]\r\nZ=libJexCtrl.so,Core library\r\nA=Jex_Ej\r\nM=Jex_Pgmedit,Editor,extra\r\n");
    CDefBaseInfo base;
    std::vector<_BaseDefinition_VersionModuleInformation> list(3);
    ASSERT_TRUE(base.GetVerMdlInfo(nullptr, list));
    const std::vector<_BaseDefinition_VersionModuleInformation> expected{
        {"libJexCtrl.so", "Core library"}, {"Jex_Ej", ""}, {"Jex_Pgmedit", "Editor"}};
    EXPECT_EQ(list, expected);
}

TEST_F(BaseInfoTest, ModelListSplitsAtCommas)
{
    struct Case {
        const char* ini;
        CStringList expected;
    } const cases[] = {
        {"[INST_ENV]\r\nECR_MODEL_LIST=MZ4150\r\n", {"MZ4150"}},
        {"[INST_ENV]\r\nECR_MODEL_LIST=MZ4150,MZ3900\r\n", {"MZ4150", "MZ3900"}},
        {"[INST_ENV]\r\nFOLDER_ENV=Env\r\n", {""}},  // missing key: one empty name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteBase(c.ini);
        CDefBaseInfo base;
        CStringList models{"stale"};
        base.GetSlctECRList("", models);
        EXPECT_EQ(models, c.expected);
        // Creating a snapshot must also succeed for each of these files.
        BaseHdl hdl{base, base.CreateBaseInfoHdl()};
        ASSERT_NE(hdl.handle, nullptr);
    }
}

TEST_F(BaseInfoTest, MenuMaskHasABitForEveryMenuKeyThatIsOn)
{
    // Only ON in any letter case counts, with surrounding spaces ignored: SOUND=yes, G_LOGO=1 and
    // TOUCH_KEY=OFF add nothing, " ON " counts, and FUNC_COM_CF is no menu key.
    WriteBase("[MENU_ENTRY]\r\nBRANCH_MANAGE=ON\r\nAUTO_PGM=on\r\nE_JOURNAL=On\r\nSOUND=yes\r\n"
              "G_LOGO=1\r\nTOUCH_KEY=OFF\r\nCHK_WINDOW= ON \r\nMODULE_VERSION=ON\r\nFUNC_COM_CF=ON\r\n"
              "[ALL]\r\nBRANCH_MANAGE=ON\r\nAUTO_PGM=ON\r\nE_JOURNAL=ON\r\nSOUND=ON\r\nG_LOGO=ON\r\n"
              "TOUCH_KEY=ON\r\nCHK_WINDOW=ON\r\nMODULE_VERSION=ON\r\n");
    CDefBaseInfo base;
    // Preset all ones to show the mask is replaced, not OR'd into.
    std::uint32_t mask = 0xFFFFFFFF;
    base.GetMenuInfo("MENU_ENTRY", mask);
    EXPECT_EQ(mask, 0x001u | 0x002u | 0x004u | 0x100u | 0x400u);
    // The section name is matched without regard to case.
    base.GetMenuInfo("menu_entry", mask);
    EXPECT_EQ(mask, 0x507u);
    base.GetMenuInfo("ALL", mask);
    // 0x577 is the eight keys' bits: BRANCH_MANAGE 0x001, AUTO_PGM 0x002, E_JOURNAL 0x004, SOUND,
    // G_LOGO and TOUCH_KEY in 0x070, CHK_WINDOW and MODULE_VERSION in 0x500.
    EXPECT_EQ(mask, 0x577u);  // 0x008, 0x080 and 0x200 never come from the file
    base.GetMenuInfo("NO_SUCH_SECTION", mask);
    // An unknown section gives zero.
    EXPECT_EQ(mask, 0u);
}

TEST_F(BaseInfoTest, ModelSwitchesGiveMenuAndFunctionMasks)
{
    WriteBase("[MZ1]\r\nFUNC_COM_CF=on\r\nFUNC_COM_FTP=OFF\r\nBRANCH_MANAGE=ON\r\n"
              "[MZ2]\r\nFUNC_COM_ONLINE=ON\r\nFUNC_COM_INLINE=ON\r\nFUNC_COM_FTP=ON\r\nFUNC_COM_CF=ON\r\n"
              "FUNC_RVS_PRTLOGO=ON\r\nG_LOGO=ON\r\n");
    CDefBaseInfo base;
    std::uint32_t func = 0, menu = 0;
    base.GetECROrlakFunc("MZ1", func);
    base.GetECROrlakMenu("MZ1", menu);
    // In MZ1 only FUNC_COM_CF is on, giving 0x8; FUNC_COM_FTP=OFF adds nothing, and BRANCH_MANAGE
    // goes to the menu mask as 0x1.
    EXPECT_EQ(func, 0x8u);
    EXPECT_EQ(menu, 0x1u);
    base.GetECROrlakFunc("mz2", func);
    base.GetECROrlakMenu("mz2", menu);
    // The four FUNC_COM keys fill 0xF and FUNC_RVS_PRTLOGO adds 0x10000; G_LOGO gives menu bit
    // 0x20; the model name matches "mz2" without regard to case.
    EXPECT_EQ(func, 0x1000Fu);
    EXPECT_EQ(menu, 0x20u);
    base.GetECROrlakFunc("", func);
    EXPECT_EQ(func, 0u);
}

TEST_F(BaseInfoTest, PrintLogoKindsAndTheirValues)
{
    WriteBase("[PRTLOGO_MZ4150]\r\nHEADER=1,Header logo,1\r\nFOOTER=2,Footer logo,2\r\n");
    CDefBaseInfo base;
    CStringList kinds{"stale"};
    base.GetPLKindList("MZ4150", kinds);
    // Kinds are the section's keys in file order; the stale entry is cleared.
    EXPECT_EQ(kinds, (CStringList{"HEADER", "FOOTER"}));
    std::string value;
    base.GetPLOneInfo("MZ4150", "footer", value);
    // The kind matches without regard to case, and the whole value comes back unsplit.
    EXPECT_EQ(value, "2,Footer logo,2");
    base.GetPLOneInfo("MZ4150", "", value);
    EXPECT_EQ(value, "");
    base.GetPLKindList("MZ3900", kinds);
    // A model with no PRTLOGO section gives an empty list.
    EXPECT_TRUE(kinds.empty());
}

TEST_F(BaseInfoTest, DefaultConnectedEcrsAreNumberedFromOne)
{
    WriteBase("[MZ4150]\r\nDEF_IPCNCTMAXCNT=3\r\nDEF_FTPLOGINNAME=ecr\r\nDEF_FTPPASSWORD=secret\r\n"
              "[NEG]\r\nDEF_IPCNCTMAXCNT=-4\r\n[HUGE]\r\nDEF_IPCNCTMAXCNT=2000000000\r\n");
    CDefBaseInfo base;
    std::vector<_BaseDefinition_ConnectECRInformation> list(9);
    // The nine preset entries are replaced by exactly DEF_IPCNCTMAXCNT records.
    base.GetCnctInfo("MZ4150", list);
    ASSERT_EQ(list.size(), 3u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const _BaseDefinition_ConnectECRInformation expected{
            std::uint16_t(i + 1), 1, std::to_string(i + 1), "", 0x88880000u, "ecr", "secret"};
        EXPECT_EQ(list[i], expected);
    }

    base.GetCnctInfo("MZ3900", list);  // no DEF_IPCNCTMAXCNT
    EXPECT_TRUE(list.empty());
    base.GetCnctInfo("NEG", list);
    // A negative count gives no records, like a missing one.
    EXPECT_TRUE(list.empty());
    // ECR numbers are 16-bit and records are matched by number: the list stops before they repeat.
    base.GetCnctInfo("HUGE", list);
    // 2,000,000,000 is capped at 65535 records, numbered 1 to 65535, none wrapping to 0.
    ASSERT_EQ(list.size(), 65535u);
    EXPECT_EQ(list.back().ecrNo, 65535);
    EXPECT_EQ(list.back().ecrName, "65535");
}

TEST_F(BaseInfoTest, ASnapshotKeepsWhatWasReadWhileNullHandlesSeeTheFile)
{
    WriteBase("[EXEC_ENV]\r\nROOT_PATH=/one\r\n[MENU_ENTRY]\r\nSOUND=ON\r\n"
              "[MODULE_EXEC]\r\nKIND_BAUDRATE=9600\r\n[VERSION_MODULE]\r\nA=a.so\r\n");
    CDefBaseInfo base;
    // The snapshot is taken before the file is rewritten below.
    BaseHdl hdl{base, base.CreateBaseInfoHdl()};
    ASSERT_NE(hdl.handle, nullptr);
    EXPECT_EQ(base.GetLastError(), JEXCTRL_OK);

    WriteBase("[EXEC_ENV]\r\nROOT_PATH=/two\r\n[MENU_ENTRY]\r\nG_LOGO=ON\r\n"
              "[MODULE_EXEC]\r\nKIND_BAUDRATE=19200\r\n[VERSION_MODULE]\r\nB=b.so\r\n");
    std::string root;
    base.GetEnvStrInfo(hdl.handle, DEFBS_ENV_ROOT_PATH, root);
    // The snapshot keeps "/one" while a null handle rereads the file and sees "/two"; baud rates
    // and version modules below behave the same.
    EXPECT_EQ(root, "/one");
    base.GetEnvStrInfo(nullptr, DEFBS_ENV_ROOT_PATH, root);
    EXPECT_EQ(root, "/two");

    _BaseDefinition_ExecuteModuleInformation exec;
    ASSERT_TRUE(base.GetExecMdlInfo(hdl.handle, exec));
    EXPECT_EQ(exec.baudRates, CDWordArray{9600});
    ASSERT_TRUE(base.GetExecMdlInfo(nullptr, exec));
    EXPECT_EQ(exec.baudRates, CDWordArray{19200});

    std::vector<_BaseDefinition_VersionModuleInformation> versions;
    ASSERT_TRUE(base.GetVerMdlInfo(hdl.handle, versions));
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].fileName, "a.so");
    ASSERT_TRUE(base.GetVerMdlInfo(nullptr, versions));
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].fileName, "b.so");
}

TEST_F(BaseInfoTest, ClosingANullHandleIsHarmless)
{
    CDefBaseInfo base{std::string()};
    EXPECT_EQ(base.CreateBaseInfoHdl(), nullptr);
    base.CloseBaseInfoHdl(nullptr);
    // Creating had set JEXCTRL_ERR_NO_BASEINI; closing a null handle leaves the last error
    // JEXCTRL_OK.
    EXPECT_EQ(base.GetLastError(), JEXCTRL_OK);
}

TEST_F(BaseInfoTest, SetExecRootPathWritesTheRootAndRefusesWhatItCannotStore)
{
    WriteBase();
    CDefBaseInfo base;
    ASSERT_TRUE(base.SetExecRootPath("/srv/jex data"));
    EXPECT_EQ(base.GetLastError(), JEXCTRL_OK);
    std::string root;
    base.GetEnvStrInfo(nullptr, DEFBS_ENV_ROOT_PATH, root);
    // The space is stored as given, and since the value does not begin with "." it reads back
    // unresolved.
    EXPECT_EQ(root, "/srv/jex data");

    // Taken so the refused writes below can be shown to leave the file byte for byte unchanged.
    const std::string before = Read("Base.ini");
    EXPECT_FALSE(base.SetExecRootPath(""));
    EXPECT_EQ(base.GetLastError(), JEXCTRL_ERR_NO_ROOTPATH);
    // A value holding line breaks, which would add lines and a section to the file, is refused as
    // a write error.
    EXPECT_FALSE(base.SetExecRootPath("/data\r\n[EXEC_ENV]\r\nROOT_PATH=/elsewhere"));
    EXPECT_EQ(base.GetLastError(), JEXCTRL_ERR_WRITE);
    // A 2048-character value is refused with the same write error.
    EXPECT_FALSE(base.SetExecRootPath(std::string(2048, 'a')));
    EXPECT_EQ(base.GetLastError(), JEXCTRL_ERR_WRITE);
    EXPECT_EQ(Read("Base.ini"), before);
}

TEST_F(BaseInfoTest, SetExecRootPathReportsAFailedWrite)
{
    // The given Base.ini sits in a folder that does not exist, so the write fails with
    // JEXCTRL_ERR_WRITE rather than JEXCTRL_ERR_NO_BASEINI.
    CDefBaseInfo base(Path("missing-folder/Base.ini"));
    EXPECT_FALSE(base.SetExecRootPath("/data"));
    EXPECT_EQ(base.GetLastError(), JEXCTRL_ERR_WRITE);
}

}  // namespace
