// The journal tool's rules without a window: the name a journal is stored under, its companion
// and extension, the journals of a machine, what a received data file is, and the viewer's
// command line.

#include "EjReceiveFolder.h"
#include "EjRules.h"
#include "EjStore.h"
#include "JournalData.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(EjRules, JournalNameFromDateAndMachine)
{
    struct Case {
        JrnStamp stamp;
        const char* format;
        const char* name;
    };
    const Case cases[] = {
        {{12, 2008, 3, 15}, "%y%m%d", "080315.12t"},
        {{12, 2008, 3, 15}, "", "080315.12t"},
        {{1, 2026, 3, 14}, "%Y-%m-%d", "2026-03-14.01t"},
        {{5, 2008, 13, 1}, "%y%m%d", "20081301.05t"},   // no calendar date: the digits as they came
        {{0, 2000, 0, 0}, "%y%m%d", "20000000.00t"},
        {{3, 2008, 3, 15}, "%y/%m/%d", "080315.03t"},   // a format that would lead into a folder
    };
    for (const Case& c : cases)
        EXPECT_EQ(EjJournalName("/ej", c.stamp, c.format), std::string("/ej/") + c.name) << c.name;
    EXPECT_EQ(EjJournalName("", {1, 2008, 3, 15}, "%y%m%d"), "");
    EXPECT_EQ(EjCompanionName("/ej/080315.12t"), "/ej/080315.12b");
    EXPECT_EQ(EjNameExtension("/ej/080315.12t"), ".12t");
    EXPECT_EQ(EjNameExtension("/e.j/080315"), ".01t");
    EXPECT_EQ(EjWithExtension("/ej/other.12T", ".12t"), "/ej/other.12T");
    EXPECT_EQ(EjWithExtension("/ej/other", ".12t"), "/ej/other.12t");
    EXPECT_EQ(EjWithExtension("/ej/other.txt", ".12t"), "/ej/other.txt.12t");
    EXPECT_EQ(EjExtension(0), ".00t");
    EXPECT_EQ(EjNumberedName("/ej/080315.12t", 1), "/ej/080315.12t");
    EXPECT_EQ(EjNumberedName("/ej/080315.12t", 2), "/ej/080315_2.12t");
    EXPECT_EQ(EjNumberedName("/e.j/FILE0058P", 3), "/e.j/FILE0058P_3");
}

TEST(EjRules, JournalsOfAMachineInNameOrder)
{
    TestDir dir;
    for (const char* name : {"260314.01t", "260313.01t", "260313.01b", "260314.02t", "FILE0058P.DAT", ".01t"})
        TestDir::Write(dir / name, "x");
    std::filesystem::create_directory(dir / "folder.01t");
    EXPECT_EQ(EjJournalNames(dir.path(), 1), (std::vector<std::string>{"260313.01t", "260314.01t"}));
    EXPECT_EQ(EjJournalNames(dir.path(), 2), (std::vector<std::string>{"260314.02t"}));
    EXPECT_TRUE(EjJournalNames(dir.path(), 0).empty());
    EXPECT_TRUE(EjJournalNames(dir / "missing", 1).empty());
    const EjJournalIcon icon = EjIconOf("260314.02t", "/shop/EJ", "/opt/jex/bin");
    EXPECT_EQ(icon.label, "260314");
    EXPECT_EQ(icon.target, "/opt/jex/bin/Jex_EJ_VIEWER");
    EXPECT_EQ(icon.arguments, "/shop/EJ/260314");
}

TEST(EjRules, ReceivedDataReadsAsJournalOrSaysWhyNot)
{
    const std::string binary = JrnMakeBinary(12, 2008, 3, 15, 9, 0, {{"TEA 1.80"}});
    EjReceived received = EjReadReceived(binary, false);
    EXPECT_EQ(received.stamp, (JrnStamp{12, 2008, 3, 15}));
    EXPECT_TRUE(received.problem.empty());
    EXPECT_TRUE(received.headerBlock.empty());

    const std::string text = "\"C\",\"n:Z0058:\"\r\n\"H\",\"32\",\"05\",\"0000\",\"080315\",\"1405\",\"0001\"\r\n";
    received = EjReadReceived(text, true);
    EXPECT_EQ(received.stamp, (JrnStamp{5, 2008, 3, 15}));
    ASSERT_EQ(received.headerBlock.size(), 260u);
    EXPECT_EQ(received.headerBlock[130], 5);

    struct Case {
        std::string bytes;
        bool text;
        const char* problem;
    };
    const Case cases[] = {
        {binary.substr(0, 120), false, "The journal data ends before its machine number and date."},
        {std::string(200, '\xAA'), false, "The journal data carries no readable machine number and date."},
        {text, false, "The journal data ends before its machine number and date."},
        {binary, true, "The journal data does not begin with the journal's header lines."},
        {"\"C\",\"n:Z0058:\"\r\n", true, "The journal data does not begin with the journal's header lines."},
    };
    for (const Case& c : cases) {
        received = EjReadReceived(c.bytes, c.text);
        EXPECT_FALSE(received.stamp);
        EXPECT_EQ(received.problem, c.problem);
    }
}

TEST(EjRules, ViewerCommandLineIsCutAt256Characters)
{
    EjViewerStart start = EjViewerCommand("/opt/jex/bin/Jex_EJ_VIEWER", "/shop data/EJ/260314.01t");
    EXPECT_EQ(start.commandLine, "\"/opt/jex/bin/Jex_EJ_VIEWER\" /shop data/EJ/260314.01t");
    EXPECT_TRUE(start.startable);
    EXPECT_EQ(start.program, "/opt/jex/bin/Jex_EJ_VIEWER");
    EXPECT_EQ(start.argument, std::optional<std::string>("/shop data/EJ/260314.01t"));

    const std::string longPath = "/" + std::string(300, 'x') + "/260314.01t";
    start = EjViewerCommand("/bin/Jex_EJ_VIEWER", longPath);
    EXPECT_EQ(start.commandLine.size(), 256u);
    EXPECT_EQ(start.argument->size(), 256u - std::string("\"/bin/Jex_EJ_VIEWER\" ").size());

    start = EjViewerCommand("/" + std::string(300, 'b'), "/ej/260314.01t");
    EXPECT_FALSE(start.startable) << "the cut left no whole program path";
}

// A received data file is looked at before it is read: what is no file, or is larger than a
// journal can be, is refused at once with the reason (a FIFO would block a plain read for ever).
TEST(EjStore, ReceivedDataIsCheckedBeforeItIsRead)
{
    TestDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir / "huge";
    TestDir::Write(huge, "n:Z0058:");
    ASSERT_EQ(::truncate(huge.c_str(), off_t(kJrnMaxDataBytes) + 1), 0);   // sparse: no disk used
    TestDir::Write(dir / "small", "n:Z0058:");
    struct Case {
        std::string path;
        const char* problem;   // empty: read
    };
    const Case cases[] = {
        {fifo, "The journal data is no file that can be read."},
        {dir.path(), "The journal data is no file that can be read."},
        {huge, "The journal data is too large (268435457 bytes; a journal has at most 256 MiB)."},
        {dir / "missing", "The journal data cannot be read.\nthe folder does not exist"},
        {dir / "small", ""},
    };
    for (const Case& c : cases) {
        std::string problem;
        const std::optional<std::string> bytes = EjReadDataFile(c.path, problem);
        EXPECT_EQ(problem, c.problem) << c.path;
        EXPECT_EQ(bytes.has_value(), *c.problem == '\0') << c.path;
    }
}

// A collection's own receive folder goes when the collection ends; one left by a collection that
// was killed goes when the journal folder is next used, one of a collection still running stays.
TEST(EjReceiveFolder, PrivateAndSweptAfterADeadCollection)
{
    TestDir dir;
    const std::string dead = dir / ".receive.999999999.abcdef";   // no process has this id
    const std::string alive = dir / (".receive." + std::to_string(::getppid()) + ".abcdef");
    for (const std::string& folder : {dead, alive}) {
        std::filesystem::create_directories(folder);
        TestDir::Write(folder + "/.FILE0058P.DAT.part1_0", "half");
    }
    std::string made;
    {
        EjReceiveFolder receive(dir.path());
        ASSERT_TRUE(receive.Made());
        made = receive.Path();
        struct stat st {};
        ASSERT_EQ(::stat(made.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(receive.DataFile(), made + "/FILE0058P.DAT");
        TestDir::Write(receive.DataFile(), "data");
        EXPECT_FALSE(std::filesystem::exists(dead));
        EXPECT_TRUE(std::filesystem::exists(alive));
    }
    EXPECT_FALSE(std::filesystem::exists(made));
}

} // namespace
