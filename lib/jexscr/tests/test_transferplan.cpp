// The bytes the transfer engine hands to the communication library: list file lines, command
// texts, the split into the text and data passes, and the temporary list file.

#include "../transfer/EcrTransferPlan.h"
#include "CNetCommand.h"
#include "CNetListFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Wraps TransferListLine for the tests that expect a line. When it refuses, the refusal message is
// reported as a test failure and an empty string comes back, so the caller's own comparison fails
// as well instead of reading an empty optional.
std::string Line(TransferDirection direction, std::int32_t line, TransferMode mode, TransferFile file,
                 const fs::path& folder) {
    std::string message;
    const auto text = TransferListLine(direction, line, mode, file, folder, message);
    EXPECT_TRUE(text.has_value()) << message;
    return text.value_or("");
}

// Reads the file in binary mode, so the "\n" ends are compared byte for byte. A file that cannot
// be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each list-file test a folder of its own under the temporary folder. The process id and the
// test name in the folder name keep parallel runs and separate tests apart.
class TransferListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() /
                ("jex_transferplan_" + std::to_string(::getpid()) + "_" + info->name());
        // Clears anything left by an earlier run with the same name first, so the emptiness check
        // at the end of the first list-file test sees only this run's files.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

}  // namespace

// Traced: 1 is not among the data numbers {20, 30}, so it goes to the text pass. 20 is, so it goes
// to the data pass. 0 ends the list. Each pass then gets its own list line and command.
TEST(TransferPlan, ReceivingATextAndADataFileMakesTwoPassesWithTheirOwnListsAndCommands) {
    const fs::path folder = "/data/Eastgate/PGM";
    const auto passes = SplitTransfer({{1, {}}, {20, {}}, {0, {}}}, {20, 30});
    ASSERT_EQ(passes.text.size(), 1u);
    ASSERT_EQ(passes.data.size(), 1u);
    EXPECT_TRUE(passes.textPassCalls);
    // A receive line is "R", the file number padded to four digits, and the quoted local path.
    // That path is FILE, the number padded to three digits, P, and .TXT or .DAT from the mode.
    EXPECT_EQ(Line(TransferDirection::Receive, kTransferLineOnline, TransferMode::Text, passes.text[0], folder),
              "R,0001,\"/data/Eastgate/PGM/FILE001P.TXT\"\n");
    EXPECT_EQ(Line(TransferDirection::Receive, kTransferLineOnline, TransferMode::Data, passes.data[0], folder),
              "R,0020,\"/data/Eastgate/PGM/FILE020P.DAT\"\n");

    TransferTarget target;
    target.line = kTransferLineOnline;
    // The two commands differ only in -T, which a receive in text mode adds. The Online line
    // carries no -t number.
    EXPECT_EQ(TransferCommand("/tmp/_$C1_a", target, 1, "/data/Eastgate/MZ4150.ini", TransferDirection::Receive,
                              TransferMode::Text),
              "\"/tmp/_$C1_a\" -lo -d\"/data/Eastgate/MZ4150.ini\" -i -T");
    EXPECT_EQ(TransferCommand("/tmp/_$C1_b", target, 1, "/data/Eastgate/MZ4150.ini", TransferDirection::Receive,
                              TransferMode::Data),
              "\"/tmp/_$C1_b\" -lo -d\"/data/Eastgate/MZ4150.ini\" -i");
}

// Traced over {20, 5, 20, 30 "X", 0, 7} with data numbers {30, 20}: the first 20 is claimed by the
// data pass and 5 goes to text. The second 20 is already claimed, so it goes to text. 30 goes to
// data with its name "X". 0 stops the walk, so 7 is dropped. The data pass follows list order, 20
// then 30, not the order of the set.
TEST(TransferPlan, SplitKeepsListOrderStopsAtZeroAndClaimsEachDataFileOnce) {
    // The second 20 stays in the text pass; 7 after the end marker is not part of the list.
    const auto passes = SplitTransfer({{20, {}}, {5, {}}, {20, {}}, {30, std::string("X")}, {0, {}}, {7, {}}},
                                      {30, 20});
    ASSERT_EQ(passes.text.size(), 2u);
    EXPECT_EQ(passes.text[0].fileNo, 5);
    EXPECT_EQ(passes.text[1].fileNo, 20);
    ASSERT_EQ(passes.data.size(), 2u);
    EXPECT_EQ(passes.data[0].fileNo, 20);
    EXPECT_EQ(passes.data[1].fileNo, 30);
    EXPECT_EQ(passes.data[1].name, std::optional<std::string>("X"));

    // Only data files: the text pass calls nothing; an empty list calls nothing either.
    const auto onlyData = SplitTransfer({{30, {}}, {20, {}}}, {20, 30});
    EXPECT_FALSE(onlyData.textPassCalls);
    EXPECT_EQ(onlyData.data.size(), 2u);
    // The list ends at its first entry here, so neither pass gets a file.
    EXPECT_FALSE(SplitTransfer({{0, {}}, {1, {}}}, {}).textPassCalls);
}

TEST(TransferPlan, ListLinesForSendReceiveAndCF) {
    const fs::path folder = "/data/East gate/PGM dir";
    struct Case {
        TransferDirection direction;
        std::int32_t line;
        TransferMode mode;
        TransferFile file;
        const char* expected;
    };
    const Case cases[] = {
        {TransferDirection::Send, kTransferLineOnline, TransferMode::Text, {3, {}},
         "S,0000,\"/data/East gate/PGM dir/FILE003P.TXT\"\n"},
        {TransferDirection::Send, kTransferLineInline, TransferMode::Data, {90, {}},
         "S0,0000,\"/data/East gate/PGM dir/FILE090P.DAT\"\n"},
        {TransferDirection::Receive, kTransferLineFtp, TransferMode::Text, {90, {}},
         "R,0090,\"/data/East gate/PGM dir/FILE090P.TXT\"\n"},
        // The entry's own name never changes the local path, and off the CF line not the number.
        {TransferDirection::Receive, kTransferLineOnline, TransferMode::Text, {12, std::string("OTHER.TXT")},
         "R,0012,\"/data/East gate/PGM dir/FILE012P.TXT\"\n"},
        {TransferDirection::Send, kTransferLineCF, TransferMode::Text, {7, {}},
         "S,FILE007P.007,\"/data/East gate/PGM dir/FILE007P.TXT\"\n"},
        {TransferDirection::Send, kTransferLineCF, TransferMode::Data, {90, std::string("IGNORED.DAT")},
         "S0,FILE090P.090,\"/data/East gate/PGM dir/FILE090P.DAT\"\n"},
        {TransferDirection::Receive, kTransferLineCF, TransferMode::Data, {116, {}},
         "R,FILE116P.116,\"/data/East gate/PGM dir/FILE116P.DAT\"\n"},
        {TransferDirection::Receive, kTransferLineCF, TransferMode::Text, {4, std::string("FILE004P.104")},
         "R,FILE004P.104,\"/data/East gate/PGM dir/FILE004P.TXT\"\n"},
        {TransferDirection::Receive, kTransferLineCF, TransferMode::Text, {4, std::string()},
         "R,FILE004P.004,\"/data/East gate/PGM dir/FILE004P.TXT\"\n"},
        {TransferDirection::Receive, 9, TransferMode::Text, {1234, {}},
         "R,1234,\"/data/East gate/PGM dir/FILE1234P.TXT\"\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Line(c.direction, c.line, c.mode, c.file, folder), c.expected) << c.expected;
}

// Each refused case yields no line and a message. The first two messages carry the offending
// value: the number -3 and a folder holding a quote.
TEST(TransferPlan, ListLinesThatWouldBreakTheFileAreRefused) {
    std::string message;
    EXPECT_FALSE(TransferListLine(TransferDirection::Send, 1, TransferMode::Text, {-3, {}}, "/p", message));
    EXPECT_NE(message.find("-3"), std::string::npos);
    message.clear();
    EXPECT_FALSE(TransferListLine(TransferDirection::Send, 1, TransferMode::Text, {3, {}}, "/p/a\"b", message));
    EXPECT_NE(message.find("/p/a\"b"), std::string::npos);
    message.clear();
    EXPECT_FALSE(TransferListLine(TransferDirection::Receive, 1, TransferMode::Text, {3, {}}, "/p/a\nb", message));
    EXPECT_FALSE(message.empty());
    // A CF key with a comma, quote, line feed or carriage return is refused, because the key goes
    // into the list line unquoted.
    for (const char* name : {"A,B", "A\"B", "A\nB", "A\rB"}) {
        message.clear();
        EXPECT_FALSE(TransferListLine(TransferDirection::Receive, kTransferLineCF, TransferMode::Text,
                                      {3, std::string(name)}, "/p", message))
            << name;
        EXPECT_FALSE(message.empty());
    }
    message.clear();
    EXPECT_FALSE(JournalListLine(58, "/ej/a\nb", message));
    EXPECT_FALSE(message.empty());
    // A journal file number of 0 is refused.
    EXPECT_FALSE(JournalListLine(0, "/ej", message));
}

// Journal lines start with "Z", pad the number to four digits and keep any wider number whole, as
// 12345 shows. The path is written unquoted, blanks and all.
TEST(TransferPlan, JournalLinesAreUnquoted) {
    std::string message;
    EXPECT_EQ(JournalListLine(58, "/data/East gate/EJ", message).value_or(""), "Z,0058,/data/East gate/EJ/FILE0058P.DAT\n");
    EXPECT_EQ(JournalListLine(12345, "/ej", message).value_or(""), "Z,12345,/ej/FILE12345P.DAT\n");
}

TEST(TransferPlan, ProgramCommandPerLine) {
    struct Case {
        std::int32_t line;
        std::int32_t ecr;
        TransferDirection direction;
        TransferMode mode;
        const char* expected;
    };
    const Case cases[] = {
        {kTransferLineOnline, 1, TransferDirection::Send, TransferMode::Text,
         R"("/tmp/my dir/_$C1_x" -lo -d"/d/East gate/MZ4150.ini" -i)"},
        {kTransferLineInline, 12, TransferDirection::Receive, TransferMode::Text,
         R"("/tmp/my dir/_$C1_x" -li -d"/d/East gate/MZ4150.ini" -t12 -i -T)"},
        {kTransferLineFtp, 33, TransferDirection::Receive, TransferMode::Data,
         R"("/tmp/my dir/_$C1_x" -lf -d"/d/East gate/MZ4150.ini" -t33 -nkiosk -pse cret -i)"},
        {kTransferLineCF, 1, TransferDirection::Send, TransferMode::Data,
         R"("/tmp/my dir/_$C1_x" -lc -d"/d/East gate/MZ4150.ini")"},
        {kTransferLineCF, 1, TransferDirection::Receive, TransferMode::Text,
         R"("/tmp/my dir/_$C1_x" -lc -d"/d/East gate/MZ4150.ini" -T)"},
        {3, 1, TransferDirection::Send, TransferMode::Text,
         R"("/tmp/my dir/_$C1_x" -ls -d"/d/East gate/MZ4150.ini" -i)"},
    };
    for (const Case& c : cases) {
        TransferTarget target;
        target.line = c.line;
        // Set to show that -t takes the ecr argument (1, 12 and 33 here), never the target's
        // terminal.
        target.terminal = 99;  // the command carries the number it is given, not the target's
        target.loginName = "kiosk";
        target.password = "se cret";
        EXPECT_EQ(TransferCommand("/tmp/my dir/_$C1_x", target, c.ecr, "/d/East gate/MZ4150.ini", c.direction,
                                  c.mode),
                  c.expected);
    }

    // FTP with an empty password: the trailing blank goes, and -i still follows.
    TransferTarget ftp;
    ftp.line = kTransferLineFtp;
    EXPECT_EQ(TransferCommand("/l", ftp, 2, "/p.ini", TransferDirection::Send, TransferMode::Data),
              R"("/l" -lf -d"/p.ini" -t2 -n -p -i)");
}

// Inline and FTP take the terminal only within 1 to 33, so 33 and 17 are kept. 40, 34, 0 and -5
// become 1. Every other line gets 1 whatever the terminal.
TEST(TransferPlan, EcrNumberIsTheTargetsOnlyOnNetworkLinesAndOnlyWithin1To33) {
    struct Case {
        std::int32_t line;
        std::int32_t terminal;
        std::int32_t expected;
    };
    const Case cases[] = {
        {kTransferLineInline, 40, 1}, {kTransferLineInline, 33, 33}, {kTransferLineInline, 0, 1},
        {kTransferLineInline, -5, 1}, {kTransferLineFtp, 1, 1},       {kTransferLineFtp, 17, 17},
        {kTransferLineFtp, 34, 1},    {kTransferLineOnline, 12, 1},   {kTransferLineCF, 12, 1},
        {7, 12, 1},
    };
    for (const Case& c : cases) {
        TransferTarget target;
        target.line = c.line;
        target.terminal = c.terminal;
        EXPECT_EQ(TransferEcrNumber(target), c.expected) << c.line << " " << c.terminal;
    }
    EXPECT_EQ(TransferLineLetter(1), 'o');
    EXPECT_EQ(TransferLineLetter(0), 's');
    EXPECT_EQ(TransferLineLetter(-1), 's');
}

TEST(TransferPlan, JournalCommandPerLine) {
    TransferTarget target;
    target.terminal = 40;  // the journal takes the number as it is
    target.loginName = "kiosk";
    target.password = "k10";
    const fs::path list = "/tmp/_$C6_j";
    const fs::path profile = "/data/ECR Def/Millbrook/MZ3900.ini";
    target.line = kTransferLineInline;
    EXPECT_EQ(JournalCommand(list, target, profile), "/tmp/_$C6_j -li -d/data/ECR Def/Millbrook/MZ3900.ini -t40 -i");
    target.line = kTransferLineFtp;
    EXPECT_EQ(JournalCommand(list, target, profile),
              "/tmp/_$C6_j -lf -d/data/ECR Def/Millbrook/MZ3900.ini -t40 -nkiosk -pk10");
    for (std::int32_t line : {std::int32_t{kTransferLineOnline}, std::int32_t{kTransferLineCF}, std::int32_t{0}}) {
        target.line = line;
        EXPECT_EQ(JournalCommand(list, target, profile), "/tmp/_$C6_j -lo -d/data/ECR Def/Millbrook/MZ3900.ini -i");
    }
}

// What is written here is read by the communication library: both sides must agree on every
// value, paths with blanks included.
TEST(TransferPlan, TheLibraryReadsBackWhatWasWritten) {
    struct Case {
        std::int32_t line;
        TransferDirection direction;
        TransferMode mode;
        NetLineKind kind;
    };
    const Case cases[] = {
        {kTransferLineOnline, TransferDirection::Send, TransferMode::Text, NetLineKind::Online},
        {kTransferLineInline, TransferDirection::Receive, TransferMode::Text, NetLineKind::Inline},
        {kTransferLineFtp, TransferDirection::Receive, TransferMode::Data, NetLineKind::Ftp},
        {kTransferLineCF, TransferDirection::Send, TransferMode::Data, NetLineKind::CfCard},
    };
    for (const Case& c : cases) {
        TransferTarget target;
        target.line = c.line;
        target.terminal = 40;
        target.loginName = "kiosk";
        target.password = "k10";
        // Terminal 40 is out of range, so the network lines carry ECR 1; the parse below expects 1
        // on Inline and FTP and no number elsewhere.
        const std::int32_t ecr = TransferEcrNumber(target);
        const std::string text =
            TransferCommand("/tmp/my dir/_$C1_a", target, ecr, "/d/ECR Def/East gate/MZ4150.ini", c.direction, c.mode);
        CNetCommand command;
        std::string message;
        // The parse has to split the quoted list and profile paths at the right blanks; the
        // equality checks below confirm it did.
        ASSERT_TRUE(CNetCommand::Parse(text, command, message)) << text << ": " << message;
        EXPECT_EQ(command.listPath, "/tmp/my dir/_$C1_a");
        EXPECT_EQ(command.profilePath, "/d/ECR Def/East gate/MZ4150.ini");
        EXPECT_EQ(command.line, c.kind);
        const bool network = c.line == kTransferLineInline || c.line == kTransferLineFtp;
        EXPECT_EQ(command.ecrNo, network ? std::optional<std::uint16_t>(1) : std::nullopt) << text;
        EXPECT_EQ(command.loginName.has_value(), c.line == kTransferLineFtp) << text;
        EXPECT_EQ(command.initialize, c.line != kTransferLineCF) << text;
        // Text files are expected only for a receive in text mode, matching the -T rule checked
        // above.
        EXPECT_EQ(command.textFiles, c.direction == TransferDirection::Receive && c.mode == TransferMode::Text);

        std::string lines;
        for (std::int16_t n : {std::int16_t{1}, std::int16_t{90}})
            lines += Line(c.direction, c.line, c.mode, {n, {}}, "/d/East gate/PGM");
        CNetListFile list;
        ASSERT_TRUE(CNetListFile::Parse(lines, list, message)) << lines << ": " << message;
        ASSERT_EQ(list.entries.size(), 2u);
        const char* ext = c.mode == TransferMode::Data ? ".DAT" : ".TXT";
        EXPECT_EQ(list.entries[0].localPath, std::string("/d/East gate/PGM/FILE001P") + ext);
        EXPECT_EQ(list.entries[1].localPath, std::string("/d/East gate/PGM/FILE090P") + ext);
        // The parsed all-data flag is expected only for sends, whatever the mode.
        EXPECT_EQ(list.entries[1].allData, c.direction == TransferDirection::Send);
        if (c.line == kTransferLineCF) {
            EXPECT_EQ(list.entries[0].key, "FILE001P.001");
        }
    }

    // The journal command writes its paths with blanks and no quotes, yet must still parse.
    // Terminal 12 lies within range and comes back as ECR 12.
    TransferTarget journal;
    journal.line = kTransferLineFtp;
    journal.terminal = 12;
    journal.loginName = "kiosk";
    journal.password = "k10";
    CNetCommand command;
    std::string message;
    ASSERT_TRUE(CNetCommand::Parse(JournalCommand("/tmp/my dir/_$C6_j", journal, "/d/ECR Def/MZ.ini"), command,
                                   message))
        << message;
    EXPECT_EQ(command.listPath, "/tmp/my dir/_$C6_j");
    EXPECT_EQ(command.profilePath, "/d/ECR Def/MZ.ini");
    EXPECT_EQ(command.ecrNo, std::optional<std::uint16_t>(12));
    EXPECT_EQ(command.password, std::optional<std::string>("k10"));
    CNetListFile list;
    ASSERT_TRUE(CNetListFile::Parse(JournalListLine(58, "/d/East gate/EJ", message).value_or(""), list, message))
        << message;
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].localPath, "/d/East gate/EJ/FILE0058P.DAT");
    // The journal entry's key is its four-digit number, as written in the Z line.
    EXPECT_EQ(list.entries[0].key, "0058");
}

TEST(TransferPlan, CheckNameForASend) {
    EXPECT_EQ(TransferCheckName({5, {}}, kTransferLineOnline, TransferMode::Text), "FILE005P.TXT");
    EXPECT_EQ(TransferCheckName({5, std::string("MINE.BIN")}, kTransferLineInline, TransferMode::Data), "MINE.BIN");
    EXPECT_EQ(TransferCheckName({5, std::string("FILE005P.005")}, kTransferLineCF, TransferMode::Data),
              "FILE005P.DAT");
}

// The list file is created in the given folder with the given prefix, and two files in one folder
// get different paths. WriteAndClose stores exactly the given bytes. Remove deletes the file at
// once, and leaving the scope deletes the other, so the folder ends empty.
TEST_F(TransferListFileTest, CreatedWithItsPrefixHoldsExactlyTheBytesAndGoesAway) {
    fs::path path;
    {
        CTransferListFile list;
        ASSERT_TRUE(list.Create(CTransferListFile::kProgramPrefix, m_dir));
        path = list.Path();
        EXPECT_EQ(path.parent_path(), m_dir);
        EXPECT_EQ(path.filename().string().rfind("_$C1_", 0), 0u);
        const std::string bytes = "R,0001,\"/a b/FILE001P.TXT\"\nS0,0000,\"/a b/FILE090P.DAT\"\n";
        ASSERT_TRUE(list.WriteAndClose(bytes));
        EXPECT_EQ(ReadAll(path), bytes);

        CTransferListFile other;
        ASSERT_TRUE(other.Create(CTransferListFile::kJournalPrefix, m_dir));
        EXPECT_NE(other.Path(), path);
        EXPECT_EQ(other.Path().filename().string().rfind("_$C6_", 0), 0u);
        other.Remove();
        // Checks a name that cannot exist if Remove left the path empty, so an empty path never
        // reaches fs::exists.
        EXPECT_FALSE(fs::exists(other.Path().empty() ? m_dir / "none" : other.Path()));
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::is_empty(m_dir));
}

// A missing folder makes Create fall back to the current folder.
TEST_F(TransferListFileTest, FallsBackToTheCurrentFolderWhenTheTemporaryFolderCannotBeUsed) {
    const fs::path before = fs::current_path();
    fs::current_path(m_dir);
    CTransferListFile list;
    const bool created = list.Create(CTransferListFile::kProgramPrefix, m_dir / "missing");
    const fs::path path = list.Path();
    // The current folder is put back before any ASSERT, so a failure cannot leave later tests
    // running in a removed folder.
    fs::current_path(before);
    ASSERT_TRUE(created);
    // Both sides are made canonical, since the temporary folder may be reached through a link and
    // the current folder reported in another form.
    EXPECT_EQ(fs::canonical(path.parent_path()), fs::canonical(m_dir));
    EXPECT_TRUE(list.WriteAndClose(""));
    EXPECT_TRUE(fs::exists(path));
    list.Remove();
    EXPECT_FALSE(fs::exists(path));
}

// On a send, only files that exist go into the list; each missing one is reported as "Not Found"
// with its full local path.
TEST_F(TransferListFileTest, ASendLeavesOutMissingFilesAndSaysWhichWithTheFullPath) {
    const fs::path folder = m_dir / "PGM dir";
    fs::create_directories(folder);
    std::ofstream(folder / "FILE001P.TXT") << "x";
    std::ofstream(folder / "MINE.TXT") << "x";
    std::ofstream(folder / "FILE090P.DAT") << "x";

    // 3 is missing; 4 is looked for under its own name; the list stops at 0.
    const auto list = BuildTransferPassList(TransferDirection::Send, kTransferLineOnline, TransferMode::Text,
                                            {{1, {}}, {3, {}}, {4, std::string("MINE.TXT")}, {0, {}}, {5, {}}}, folder);
    EXPECT_FALSE(list.error);
    const std::string f = folder.string();
    // Entry 4 is found under its own name MINE.TXT, yet its line still names FILE004P.TXT, because
    // the local path in a line never comes from the entry's name.
    EXPECT_EQ(list.text, "S,0000,\"" + f + "/FILE001P.TXT\"\nS,0000,\"" + f + "/FILE004P.TXT\"\n");
    ASSERT_EQ(list.notFound.size(), 1u);
    EXPECT_EQ(list.notFound[0], "Not Found " + f + "/FILE003P.TXT");

    const auto data = BuildTransferPassList(TransferDirection::Send, kTransferLineInline, TransferMode::Data,
                                            {{90, {}}}, folder);
    EXPECT_EQ(data.text, "S0,0000,\"" + f + "/FILE090P.DAT\"\n");

    // Every file missing: an empty list, every file named.
    const auto none = BuildTransferPassList(TransferDirection::Send, kTransferLineOnline, TransferMode::Text,
                                            {{7, {}}, {8, {}}}, folder);
    EXPECT_EQ(none.text, "");
    EXPECT_EQ(none.notFound.size(), 2u);
    // Missing files are not an error; the pass simply has nothing to list.
    EXPECT_FALSE(none.error);

    // A receive lists files that are not here yet.
    const auto receive = BuildTransferPassList(TransferDirection::Receive, kTransferLineOnline, TransferMode::Text,
                                               {{7, {}}}, folder);
    // A receive does not look at the folder, so file 7 is listed though it is absent.
    EXPECT_EQ(receive.text, "R,0007,\"" + f + "/FILE007P.TXT\"\n");
    EXPECT_TRUE(receive.notFound.empty());

    // A line that cannot be written fails the pass as a whole.
    const auto bad = BuildTransferPassList(TransferDirection::Receive, kTransferLineCF, TransferMode::Text,
                                           {{7, {}}, {8, std::string("A,B")}}, folder);
    // The second entry's CF key holds a comma, so the whole pass is refused and even file 7's
    // valid line is dropped.
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.text, "");
}
