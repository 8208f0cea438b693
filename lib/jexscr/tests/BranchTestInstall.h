#pragma once
// A copy of the demo installation (base definition, data folder with two shops, model
// profiles) in a temporary folder that is the current folder while a test runs. The model
// profiles are found through an absolute FOLDER_ENV, so that branch copies can be made.

#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"
#include "DefTestFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class BranchTestInstall : public DefTest {
protected:
    void SetUp() override
    {
        DefTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path demo = JEX_DEMO_DIR;
        fs::copy(demo / "Data", m_dir / "Data", fs::copy_options::recursive);
        fs::copy(demo / "Env", m_dir / "Env", fs::copy_options::recursive);
        std::string base = TestDir::Read((demo / "Base.ini").string());
        const std::string key = "FOLDER_ENV=Env";
        const std::size_t at = base.find(key);
        ASSERT_NE(at, std::string::npos);
        base.replace(at, key.size(), "FOLDER_ENV=" + (m_dir / "Env"));
        WriteBase(base);
    }

    // A branch's folder, relative to the installation.
    static std::string Folder(std::string_view name) { return "Data/ECR_Def/" + std::string(name); }

    static CStringList Branches()
    {
        CStringList names;
        CDefBrnInfo().GetBrnList(nullptr, names);
        return names;
    }
    static _ScreenDefinition_CurrentInformation Current()
    {
        _ScreenDefinition_CurrentInformation current;
        CDefScrInfo().GetScrCurrInfo(nullptr, current);
        return current;
    }
    static _BranchDefinition_ManagementInformation Record(std::string_view name)
    {
        CDefBrnInfo branches;
        _BranchDefinition_ManagementInformation info;
        branches.GetOneBrnInfo(branches.GetBrnDefPath(), name, info);
        return info;
    }
    // Everything below a folder: relative paths with their bytes, to compare two folders.
    std::string Listing(std::string_view relative) const
    {
        namespace fs = std::filesystem;
        std::string text;
        const fs::path root = Path(relative);
        std::vector<std::string> lines;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            std::string line = fs::relative(entry.path(), root).string();
            if (entry.is_regular_file())
                line += " " + std::to_string(std::hash<std::string>()(TestDir::Read(entry.path().string())));
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }
};
