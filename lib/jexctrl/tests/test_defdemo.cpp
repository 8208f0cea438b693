// The demo installation shipped with the sources, read through the definition classes from a
// copy of it: what an operator starting the suite in the demo folder would see.

#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"
#include "CCtrlCmn.h"
#include "DefTestFixture.h"
#include "JexPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The demo tree is copied into the fixture's folder before DefTest::SetUp runs, so that setup
// finds the demo's files already in place. overwrite_existing replaces any files already there.
class DemoTest : public DefTest {
protected:
    void SetUp() override
    {
        fs::copy(JEX_DEMO_DIR, m_dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        DefTest::SetUp();
    }
};

TEST(DemoFilesTest, EveryDefinitionFileHasWindowsLineEnds)
{
    int files = 0;
    // Reads the demo source tree itself, not a copy, and checks only files ending in .ini.
    for (const auto& entry : fs::recursive_directory_iterator(JEX_DEMO_DIR)) {
        if (entry.path().extension() != ".ini")
            continue;
        ++files;
        const std::string bytes = TestDir::Read(entry.path().string());
        SCOPED_TRACE(entry.path().string());
        ASSERT_FALSE(bytes.empty());
        // Every LF must follow a CR and every CR must precede an LF, so a lone CR or a lone LF
        // anywhere fails the file.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
            }
            if (bytes[i] == '\r') {
                ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at " << i;
            }
        }
        // The file must also end with a CRLF.
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    }
    EXPECT_EQ(files, 7);   // definition files, two model profiles, two branch copies
}

TEST_F(DemoTest, TheBaseDefinitionDescribesTwoModels)
{
    CDefBaseInfo base;
    // The base definition and its ROOT_PATH point into the copied folder, not into the source
    // tree.
    EXPECT_EQ(base.GetBaseDefPath(), Path("Base.ini"));
    std::string root;
    base.GetEnvStrInfo(nullptr, DEFBS_ENV_ROOT_PATH, root);
    EXPECT_EQ(root, Path("Data"));

    CStringList models;
    base.GetSlctECRList("", models);
    EXPECT_EQ(models, (CStringList{"MZ4150", "MZ3900"}));

    _BaseDefinition_ExecuteModuleInformation exec;
    ASSERT_TRUE(base.GetExecMdlInfo(nullptr, exec));
    EXPECT_EQ(exec.fmtManage, "%d/%m/%Y %H:%M:%S");
    EXPECT_EQ(exec.fmtEjIcon, "%y%m%d");
    EXPECT_EQ(exec.baudRates, (CDWordArray{9600, 19200, 38400, 57600, 115200}));
    EXPECT_EQ(exec.comPorts, (CStringList{"1", "2", "3", "4"}));

    std::vector<_BaseDefinition_VersionModuleInformation> versions;
    ASSERT_TRUE(base.GetVerMdlInfo(nullptr, versions));
    // At least seven modules are listed; only the first two names are fixed, and every name must
    // be non-empty.
    ASSERT_GE(versions.size(), 7u);
    EXPECT_EQ(versions[0].fileName, "libJexCtrl.so");
    EXPECT_EQ(versions[1].fileName, "libJexScr.so");
    for (const auto& module : versions)
        EXPECT_FALSE(module.fileName.empty());

    std::uint32_t menu = 0;
    base.GetMenuInfo("MENU_ENTRY", menu);
    EXPECT_EQ(menu, 0x577u);

    struct Model {
        const char* name;
        std::uint32_t func, menu;
        std::size_t ecrs, logoKinds;
    } const expected[] = {{"MZ4150", 0x10007, 0x577, 4, 3}, {"MZ3900", 0x0B, 0x427, 2, 2}};
    for (const Model& m : expected) {
        SCOPED_TRACE(m.name);
        std::uint32_t mask = 0;
        base.GetECROrlakFunc(m.name, mask);
        EXPECT_EQ(mask, m.func);
        base.GetECROrlakMenu(m.name, mask);
        EXPECT_EQ(mask, m.menu);
        std::vector<_BaseDefinition_ConnectECRInformation> ecrs;
        base.GetCnctInfo(m.name, ecrs);
        EXPECT_EQ(ecrs.size(), m.ecrs);
        CStringList kinds;
        base.GetPLKindList(m.name, kinds);
        ASSERT_EQ(kinds.size(), m.logoKinds);
        // Each logo kind's value is three CSV items: a positive number, a non-empty text, and 1 or
        // 2.
        for (const std::string& kind : kinds) {
            std::string value;
            base.GetPLOneInfo(m.name, kind, value);
            CStringList items;
            CCtrlCmn().DivCSVString(value, items);
            ASSERT_EQ(items.size(), 3u) << kind;
            EXPECT_GT(JexAtoi(items[0]), 0);
            EXPECT_FALSE(items[1].empty());
            EXPECT_TRUE(items[2] == "1" || items[2] == "2");
        }
    }
}

TEST_F(DemoTest, BothBranchesReadWithTheirFolders)
{
    CDefBrnInfo brn;
    // A snapshot of the demo list must succeed. On failure the error code is printed in hex.
    const HBRNINFO hdl = brn.CreateBrnInfoHdl();
    ASSERT_NE(hdl, nullptr) << std::hex << brn.GetLastError();
    CStringList names;
    brn.GetBrnList(hdl, names);
    EXPECT_EQ(names, (CStringList{"Eastgate", "Millbrook"}));

    std::string branchRoot;
    ASSERT_EQ(brn.MakeBrnRootPath("", branchRoot), JEXCTRL_OK);
    EXPECT_EQ(branchRoot, Path("Data/ECR_Def"));
    CStringList models;
    // Each branch's model must be one of the models the base definition offers.
    brn.GetSlctECRList("", models);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        _BranchDefinition_ManagementInformation info;
        ASSERT_TRUE(brn.GetBrnInfo(nullptr, name, info));
        EXPECT_TRUE(info.updateTime.IsValid());
        EXPECT_FALSE(info.customer.empty());
        EXPECT_NE(std::find(models.begin(), models.end(), info.ecrModel), models.end());
        // Walks every environment folder kind from FOLDER_PRTLOGO to FOLDER_TEMP, treating the
        // constants as a contiguous range. Each folder must exist below the branch root, inside
        // that branch's folder.
        for (int kind = DEFBS_ENV_FOLDER_PRTLOGO; kind <= DEFBS_ENV_FOLDER_TEMP; ++kind) {
            std::string folder;
            brn.GetEnvStrInfo(nullptr, DEFBS_TYPE_ENVSTR(kind), folder);
            EXPECT_TRUE(fs::is_directory(JexJoinPath(JexJoinPath(branchRoot, name), folder))) << folder;
        }
    }
    brn.CloseBrnInfoHdl(hdl);
}

TEST_F(DemoTest, TheScreenDefinitionSelectsTheFirstBranchAndHoldsTheDefaultScreens)
{
    CDefScrInfo scr;
    _ScreenDefinition_CurrentInformation curr;
    ASSERT_TRUE(scr.GetScrCurrInfo(nullptr, curr));
    // The demo's current branch must exist in the branch list with the same model.
    EXPECT_EQ(curr, (_ScreenDefinition_CurrentInformation{"Eastgate", "MZ4150"}));
    CDefBrnInfo brn;
    _BranchDefinition_ManagementInformation info;
    ASSERT_TRUE(brn.GetBrnInfo(nullptr, curr.branchName, info));
    EXPECT_EQ(info.ecrModel, curr.ecrModel);

    _ScreenDefinition_FormatInformation fmt;
    ASSERT_TRUE(scr.GetScrFmtInfo(nullptr, fmt));
    EXPECT_EQ(fmt, (_ScreenDefinition_FormatInformation{"%d/%m/%Y %H:%M:%S", "%y%m%d"}));
    EXPECT_TRUE(scr.IsMenuShowOn(nullptr, DEFBS_MENU_MODULE_VERSION));

    // The screens are exactly those a new installation gets.
    const HSCRINFO shipped = scr.CreateScrInfoHdl();
    ASSERT_NE(shipped, nullptr);
    ASSERT_TRUE(scr.RemoveScrInfo());
    ASSERT_TRUE(scr.CreateDefault());
    for (int scrNo = 0; scrNo < DEFSCR_SCREEN_COUNT; ++scrNo) {
        SCOPED_TRACE(scrNo);
        _ScreenDefinition_InterfaceTable fromDemo, fromDefault;
        ASSERT_TRUE(scr.GetScrIFTab(shipped, DEFSCR_TYPE_SCRNO(scrNo), fromDemo));
        ASSERT_TRUE(scr.GetScrIFTab(nullptr, DEFSCR_TYPE_SCRNO(scrNo), fromDefault));
        EXPECT_EQ(fromDemo, fromDefault);
    }
    scr.CloseScrInfoHdl(shipped);
}

}  // namespace
