// The branch's transfer log (its lines, where it lies once a branch was renamed or copied) and
// the texts of the transfer progress window.

#include "../transfer/TransferLog.h"
#include "../transfer/TransferProgressRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class TransferLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        m_dir = fs::temp_directory_path() / ("jex_transferlog_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "ECR_Def" / "Eastgate");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(TransferLogTest, OneLinePerPassWithTabsBetweenTheFields)
{
    TransferLogEntry entry;
    entry.time = 1796000000;  // 2026-11-30 00:53:20 UTC
    entry.line = kTransferLineInline;
    entry.ecr = 3;
    entry.files = {"FILE001P.TXT", "FILE002P.TXT"};
    entry.answer = 4;
    entry.message = "cannot connect to 192.168.1.13 port 7460: Connection refused\n";
    EXPECT_EQ(TransferLogLine(entry), "2026-11-30 00:53:20\tInline\tECR 3\tsend FILE001P.TXT FILE002P.TXT\tfailed (4)\t"
                                      "cannot connect to 192.168.1.13 port 7460: Connection refused\r\n");

    // Several reasons share the line; no tab or line end of a message breaks it.
    entry.direction = TransferDirection::Receive;
    entry.journal = true;
    entry.line = 9;
    entry.files = {"FILE0058P.DAT"};
    entry.answer = 5;
    entry.message = "not received: a\tb\r\nnot received: c";
    EXPECT_EQ(TransferLogLine(entry), "2026-11-30 00:53:20\tline 9\tECR 3\treceive journal FILE0058P.DAT\tfailed (5)\t"
                                      "not received: a b / not received: c\r\n");

    const struct {
        std::int32_t line;
        int answer;
        bool cancelled;
        const char* text;
    } results[] = {
        {kTransferLineOnline, 0, false, "\tOnline\tECR 3\treceive journal\tOK\t"},
        {kTransferLineFtp, 7, true, "\tFTP\tECR 3\treceive journal\tcancelled\t"},
        {kTransferLineCF, 5, false, "\tCF card\tECR 3\treceive journal\tfailed (5)\t"},
    };
    for (const auto& r : results) {
        TransferLogEntry e = entry;
        e.line = r.line;
        e.answer = r.answer;
        e.cancelled = r.cancelled;
        e.files.clear();
        e.message.clear();
        EXPECT_EQ(TransferLogLine(e), std::string("2026-11-30 00:53:20") + r.text + "\r\n");
    }

    // A message that quotes a peer's flood is cut and marked: the log grows by a line, not a file.
    entry.message = std::string(1 << 20, 'e');
    EXPECT_EQ(TransferLogLine(entry), "2026-11-30 00:53:20\tline 9\tECR 3\treceive journal FILE0058P.DAT\tfailed (5)\t" +
                                          std::string(kPeerTextMax, 'e') + " [cut]\r\n");
}

TEST_F(TransferLogTest, TheFilesAreThoseOfTheListFile)
{
    EXPECT_EQ(TransferLogFiles("S,0000,\"/d/PROGRAM/FILE001P.TXT\"\nS0,0000,\"/d/PROGRAM/FILE090P.TXT\"\n"),
              (std::vector<std::string>{"FILE001P.TXT", "FILE090P.TXT"}));
    EXPECT_EQ(TransferLogFiles("Z,0058,/d/EJ dir/FILE0058P.DAT\n"), std::vector<std::string>{"FILE0058P.DAT"});
    EXPECT_TRUE(TransferLogFiles("").empty());
}

TEST_F(TransferLogTest, TheLogFollowsItsBranchFolder)
{
    const fs::path branch = m_dir / "ECR_Def" / "Eastgate";
    const std::string old = (m_dir / "ECR_Def" / "Westgate" / "ECR.LOG").string();
    const struct {
        std::string stored;
        fs::path expected;
    } cases[] = {
        {(branch / "ECR.LOG").string(), branch / "ECR.LOG"},
        // Written with backslashes, as a Windows-made profile has it.
        {m_dir.string() + "\\ECR_Def\\Eastgate\\ECR.LOG", branch / "ECR.LOG"},
        // Stale: the folder of the branch before it was renamed or copied.
        {old, branch / "ECR.LOG"},
        // A place of the operator's own stays as it is.
        {(m_dir / "logs" / "all.log").string(), m_dir / "logs" / "all.log"},
        // None stored: the base definition's log name in the branch folder.
        {"", branch / "ECR.LOG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TransferLogPath(c.stored, branch, "ECR.LOG"), c.expected) << c.stored;
    EXPECT_EQ(TransferLogPath("", branch, ""), fs::path());

    // A renamed branch's profile gets the new folder; a log elsewhere is left alone.
    EXPECT_EQ(RelocatedBranchLog(old, m_dir / "ECR_Def" / "Westgate", branch), (branch / "ECR.LOG").string());
    EXPECT_FALSE(RelocatedBranchLog((m_dir / "logs" / "all.log").string(), m_dir / "ECR_Def" / "Westgate", branch));
    EXPECT_FALSE(RelocatedBranchLog("", m_dir / "ECR_Def" / "Westgate", branch));
}

TEST_F(TransferLogTest, LinesAreAppended)
{
    const fs::path log = m_dir / "ECR_Def" / "Eastgate" / "ECR.LOG";
    std::string message;
    ASSERT_TRUE(AppendTransferLog(log, "one\r\n", message)) << message;
    ASSERT_TRUE(AppendTransferLog(log, "two\r\n", message)) << message;
    std::ifstream in(log, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one\r\ntwo\r\n");
    EXPECT_FALSE(AppendTransferLog(m_dir / "no folder" / "ECR.LOG", "x\r\n", message));
    EXPECT_NE(message.find("no folder"), std::string::npos) << message;
}

TEST(TransferProgressRules, TextsOfTheProgressWindow)
{
    EXPECT_EQ(TransferProgressFileText({}), "");
    EXPECT_EQ(TransferProgressFileText({1, 3, "/d/PROGRAM/FILE047P.DAT", -1, -1}), "FILE047P.DAT (2 of 3)");
    const struct {
        long long done, total;
        const char* text;
        int perMille;
    } bytes[] = {
        {-1, -1, "", -1},
        {-1, 5000, "", -1},
        {12345, -1, "12,345 bytes", -1},
        {786432, 3145728, "786,432 of 3,145,728 bytes", 250},
        {0, 0, "0 of 0 bytes", 1000},
        {999, 1000, "999 of 1,000 bytes", 999},
    };
    for (const auto& b : bytes) {
        const TransferProgressInfo info{0, 1, "x", b.done, b.total};
        EXPECT_EQ(TransferProgressBytesText(info), b.text) << b.done;
        EXPECT_EQ(TransferProgressPerMille(info), b.perMille) << b.done;
    }
    EXPECT_EQ(TransferElapsedText(0), "Elapsed: 0:00");
    EXPECT_EQ(TransferElapsedText(7999), "Elapsed: 0:07");
    EXPECT_EQ(TransferElapsedText(754000), "Elapsed: 12:34");
    EXPECT_EQ(TransferElapsedText(3723000), "Elapsed: 1:02:03");
}

}  // namespace
