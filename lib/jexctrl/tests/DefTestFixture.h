#pragma once
// Fixture of the definition file tests: a temporary folder that is the current directory for
// the test, so that "Base.ini" is found there, with helpers to write and read its files.

#include "TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

// A base definition as an installation would have it: data folder "Data" beside it, the
// default file and folder names, two ECR models.
inline constexpr std::string_view kTestBaseIni =
    "[INST_ENV]\r\n"
    "FOLDER_ENV=Env\r\n"
    "ECR_MODEL_LIST=MZ4150,MZ3900\r\n"
    "[EXEC_ENV]\r\n"
    "ROOT_PATH=.\\Data\r\n"
    "[MENU_ENTRY]\r\n"
    "BRANCH_MANAGE=ON\r\n"
    "AUTO_PGM=ON\r\n"
    "E_JOURNAL=OFF\r\n"
    "SOUND=on\r\n"
    "CHK_WINDOW=ON\r\n"
    "[MODULE_EXEC]\r\n"
    "FMT_ODTTM_MNG=%Y-%m-%d %H:%M\r\n"
    "FMT_ODTTM_EJICON=%Y%m%d\r\n"
    "KIND_BAUDRATE=9600,19200,115200\r\n"
    "KIND_COMPORT=1,2,3\r\n"
    "[MZ4150]\r\n"
    "FUNC_COM_ONLINE=ON\r\n"
    "FUNC_COM_FTP=ON\r\n"
    "BRANCH_MANAGE=ON\r\n"
    "DEF_IPCNCTMAXCNT=2\r\n"
    "[MZ3900]\r\n"
    "FUNC_COM_CF=ON\r\n";

// A branch list of two shops, one of each model of kTestBaseIni.
inline constexpr std::string_view kTestTwoShopDefList =
    "[BRANCH_LIST]\r\n"
    "Shop1=MZ4150\r\n"
    "Shop2=MZ3900\r\n"
    "[Shop1]\r\n"
    "STRING_DATETIME=2008,5,17,9,3,0\r\n"
    "[Shop2]\r\n"
    "STRING_DATETIME=2008,5,17,9,3,0\r\n";

class DefTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path());
    }
    void TearDown() override { std::filesystem::current_path(m_oldCwd); }

    std::string Path(std::string_view relative) const { return m_dir / relative; }
    void Write(std::string_view relative, std::string_view bytes) const
    {
        const std::filesystem::path path = Path(relative);
        std::filesystem::create_directories(path.parent_path());
        TestDir::Write(path.string(), bytes);
    }
    std::string Read(std::string_view relative) const { return TestDir::Read(Path(relative)); }
    bool Exists(std::string_view relative) const { return std::filesystem::exists(Path(relative)); }
    void WriteBase(std::string_view bytes = kTestBaseIni) const { Write("Base.ini", bytes); }

    TestDir m_dir;

private:
    std::filesystem::path m_oldCwd;
};
