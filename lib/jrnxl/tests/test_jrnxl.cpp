// The conversion library as the journal tool calls it: loaded from its file, entry JrnXl with
// three paths, 0 with the text journal made; any failure leaves no text journal behind and an
// older one as it was.

#include "JournalData.h"
#include "JrnXlApi.h"
#include "TestDir.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each test loads the library from JEX_JRNXL_SO and looks up JrnXl by name, as a caller would.
// RTLD_NOW makes an unresolved symbol fail here rather than mid-test, and a failed ASSERT in SetUp
// stops the test before m_entry is used.
class JrnXlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_handle = ::dlopen(JEX_JRNXL_SO, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_handle, nullptr) << ::dlerror();
        m_entry = reinterpret_cast<JrnXlEntry>(::dlsym(m_handle, "JrnXl"));
        ASSERT_NE(m_entry, nullptr);
        // JrnXl uses only the profile path's name, so MZ4150 becomes the model in the journal
        // heading; that is why expected texts are made with "MZ4150".
        m_profile = m_dir / "MZ4150.ini";
        TestDir::Write(m_profile, "[SYSTEM]\r\n");
    }
    void TearDown() override
    {
        // dlclose runs only after a successful dlopen, since SetUp may have stopped early.
        if (m_handle)
            ::dlclose(m_handle);
    }
    int Convert(const std::string& data, const std::string& journal) const
    {
        return m_entry(data.c_str(), journal.c_str(), m_profile.c_str());
    }
    // Only the files named remain in the folder: no temporary file is left behind.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir.path()))
            names.push_back(entry.path().filename().string());
        // Sorted so the comparison does not depend on directory order.
        std::sort(names.begin(), names.end());
        return names;
    }

    TestDir m_dir;
    void* m_handle = nullptr;
    JrnXlEntry m_entry = nullptr;
    std::string m_profile;
};

TEST_F(JrnXlTest, ConvertsAJournalIntoItsText)
{
    const std::string data = m_dir / "FILE0058P.DAT";
    const std::string bytes = JrnMakeBinary(12, 2008, 3, 15, 8, 0, {{"BREAD  1.20"}});
    TestDir::Write(data, bytes);
    ASSERT_EQ(Convert(data, m_dir / "080315.12t"), JRNXL_OK);
    EXPECT_EQ(TestDir::Read(m_dir / "080315.12t"), *JrnToText(bytes, "MZ4150"));
    // JrnXl only reads the data file, so it must stay byte for byte as it was.
    EXPECT_EQ(TestDir::Read(data), bytes) << "the data file is the caller's to move";
    EXPECT_EQ(Names(), (std::vector<std::string>{"080315.12t", "FILE0058P.DAT", "MZ4150.ini"}));
}

TEST_F(JrnXlTest, FailuresLeaveNoHalfJournalAndKeepAnOlderOne)
{
    const std::string data = m_dir / "FILE0058P.DAT";
    const std::string journal = m_dir / "080315.12t";
    TestDir::Write(journal, "an older journal");
    const std::string good = JrnMakeBinary(12, 2008, 3, 15, 8, 0, {{"BREAD  1.20"}});
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    };
    // Each case overwrites the same data file and expects DAMAGED with the older journal
    // untouched. The empty file still reaches JrnToText, because a zero-byte regular file reads
    // fine.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 3), JRNXL_DAMAGED},
        {"not a journal", std::string(300, 'x'), JRNXL_DAMAGED},
        {"empty", "", JRNXL_DAMAGED},
    };
    for (const Case& c : cases) {
        TestDir::Write(data, c.bytes);
        EXPECT_EQ(Convert(data, journal), c.result) << c.what;
        EXPECT_EQ(TestDir::Read(journal), "an older journal") << c.what;
    }
    EXPECT_EQ(Convert(m_dir / "missing.DAT", journal), JRNXL_NO_DATA);
    // A folder opens but fails the regular-file check, so it counts as unreadable data.
    EXPECT_EQ(Convert(m_dir.path(), journal), JRNXL_NO_DATA) << "a folder is no data file";
    // 300 bytes exceeds the 259-byte limit, which is checked before any file is touched.
    EXPECT_EQ(Convert(data, std::string(300, 'a')), JRNXL_BAD_ARGUMENT);
    EXPECT_EQ(m_entry(nullptr, journal.c_str(), m_profile.c_str()), JRNXL_BAD_ARGUMENT);
    TestDir::Write(data, good);
    // The data is good again, so only the write can fail here.
    EXPECT_EQ(Convert(data, m_dir / "no-such-folder/080315.12t"), JRNXL_NO_WRITE);
    // After all these failures, no temporary or partial file is left in the folder.
    EXPECT_EQ(Names(), (std::vector<std::string>{"080315.12t", "FILE0058P.DAT", "MZ4150.ini"}));
    EXPECT_EQ(TestDir::Read(journal), "an older journal");
}

} // namespace
