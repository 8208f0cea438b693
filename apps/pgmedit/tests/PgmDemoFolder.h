#pragma once
// The demo installation copied into a temporary folder that is the current folder while the test
// runs (the editor finds Base.ini there); the folder before it is given back at the end, before
// the copy is removed.

#include "TestDir.h"

#include <filesystem>
#include <string>

class CPgmDemoFolder {
public:
    CPgmDemoFolder() : m_oldCwd(std::filesystem::current_path())
    {
        namespace fs = std::filesystem;
        fs::copy(JEX_DEMO_DIR "/Base.ini", dir / "Base.ini");
        fs::copy(JEX_DEMO_DIR "/Data", dir / "Data", fs::copy_options::recursive);
        fs::current_path(dir.path());
    }
    ~CPgmDemoFolder() { std::filesystem::current_path(m_oldCwd); }
    CPgmDemoFolder(const CPgmDemoFolder&) = delete;
    CPgmDemoFolder& operator=(const CPgmDemoFolder&) = delete;

    // A file of the demo branch's program folder.
    std::string Program(const std::string& name) const { return dir / ("Data/ECR_Def/Eastgate/PROGRAM/" + name); }

    TestDir dir;

private:
    std::filesystem::path m_oldCwd;
};
