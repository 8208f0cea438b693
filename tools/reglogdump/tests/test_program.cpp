// The program's messages and exit codes, and where its reports go on disk.
#include "CDiskStore.h"
#include "CMemoryStore.h"
#include "CRegLogDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Ends each line with CR LF, as the inputs and reports use.
std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

const std::string kC = "\"C\",\"n:P0148:\"";
const std::string kH36 = "\"h\",\"36\",\"01\",\"0000\",\"240101\",\"1230\",\"0001\",\"01\",\"02\",\"9999\"";
const std::string kF148 = "\"f\",\"FILE148\",\"P\",\"P\",\"0001\"";
const std::string kRecord = "000001,\"0001010112300200050000\"";
// A whole operation log with one record. kNormalRow and kRawRow are the row the program writes for
// it in each mode.
const std::string kOperationLog = Join({kC, kH36, kF148, kRecord});
const std::string kNormalRow =
    "000001,0001,01/01,12:30,  2 Get index/ file transfer DATA,0005, 0 INIT,\r\n";
const std::string kRawRow = "000001,'0001,'0101,'1230,'02,'0005,'0000,\r\n";

// The outcome of one run: the exit code, the text on standard output (console) and on standard
// error (reasons). reasons defaults to empty so RunBinary can return just two values.
struct SRun {
    int exitCode;
    std::string console;
    std::string reasons = {};
};

// Runs the program object on a file store and collects what it prints in string streams.
SRun RunProgram(CFileStore& files, const std::vector<std::string>& args)
{
    std::ostringstream console;
    std::ostringstream reasons;
    const int exitCode = CRegLogDump(files, console, reasons).Run(args);
    return {exitCode, console.str(), reasons.str()};
}

TEST(RegLogDumpProgram, MessagesAndExitCodes)
{
    struct SCase {
        const char* name;
        std::string input; // the bytes of "LOG.TXT"
        std::vector<std::string> args;
        const char* console;
        const char* reasons = "";   // standard error
    };
    const std::string h38 = "\"h\",\"38\"";
    const SCase cases[] = {
        {"no file name", kOperationLog, {}, "USG>RegLogDump [FILE NAME]\n"},
        {"no such file", kOperationLog, {"NONE.TXT"}, "No input file [NONE.TXT]\n"},
        {"the file name comes first", kOperationLog, {"-v", "LOG.TXT"}, "No input file [-v]\n"},
        {"unknown option", kOperationLog, {"LOG.TXT", "-x"}, "USG>RegLogDump [FILE NAME] [-v] [-o FOLDER]\n",
         "Unknown argument [-x]\n"},
        {"an option in capitals", kOperationLog, {"LOG.TXT", "-V"}, "USG>RegLogDump [FILE NAME] [-v] [-o FOLDER]\n",
         "Unknown argument [-V]\n"},
        // The fixed words scripts read, with what is wrong with the file on standard error.
        {"empty file", "", {"LOG.TXT"}, "File read error\n", "Empty input file [LOG.TXT]\n"},
        {"C line only", Join({kC}), {"LOG.TXT"}, "File read error\n", "Header incomplete: 1 of 3 lines [LOG.TXT]\n"},
        {"C and H lines only", Join({kC, kH36}), {"LOG.TXT"}, "File read error\n",
         "Header incomplete: 2 of 3 lines [LOG.TXT]\n"},
        {"header without a line end", kC + "\r\n" + kH36, {"LOG.TXT"}, "File read error\n",
         "Header incomplete: 2 of 3 lines [LOG.TXT]\n"},
        {"CR-only line ends", kC + "\r" + kH36 + "\r" + kF148 + "\r" + kRecord + "\r", {"LOG.TXT"},
         "File read error\n", "Line ends are CR only, LF or CR LF expected [LOG.TXT]\n"},
        {"-o without a folder", kOperationLog, {"LOG.TXT", "-o"}, "No output folder after -o\n"},
        {"no C line", Join({kH36, kC, kF148}), {"LOG.TXT"}, "No C header\n"},
        {"C line without quotes", Join({"C,n:P0148:", kH36, kF148}), {"LOG.TXT"}, "No C header\n"},
        {"a lone bad first line", "garbage", {"LOG.TXT"}, "No C header\n"},
        {"no H line", Join({kC, kF148, kH36}), {"LOG.TXT"}, "No H/h header\n"},
        {"no F line", Join({kC, kH36, kRecord}), {"LOG.TXT"}, "No F/f header\n"},
        {"code 36 with file 48", Join({kC, kH36, "\"f\",\"FILE048\""}), {"LOG.TXT"},
         "No analize target file 48\n"},
        {"code 37", Join({kC, "\"h\",\"37\"", kF148}), {"LOG.TXT"}, "No analize target file 148\n"},
        {"dump mark with code 38", Join({"\"C\",\"n:P0090:\"", h38, kF148}), {"LOG.TXT"},
         "No analize target file 90\n"},
        {"no number in the F line", Join({kC, kH36, "\"f\""}), {"LOG.TXT"},
         "No analize target file 0\n"},
    };
    // Each case must exit with 1, print exactly its two texts, and leave LOG.TXT as the store's
    // only file, byte for byte as given.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryStore store;
        store.files["LOG.TXT"] = c.input;
        const SRun run = RunProgram(store, c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.console, c.console);
        EXPECT_EQ(run.reasons, c.reasons);
        // Nothing is written, and the input is as it was.
        EXPECT_EQ(store.files.size(), 1u);
        EXPECT_EQ(store.files["LOG.TXT"], c.input);
    }
}

TEST(RegLogDumpProgram, EachLogGoesToItsReport)
{
    const std::string h38 = "\"h\",\"38\",\"01\",\"0000\",\"240101\",\"1230\",\"0001\",\"01\",\"02\",\"9999\"";
    struct SCase {
        std::string header;
        std::string f;
        const char* heading;
    };
    // The H code and the F file number choose the report, seen by its heading: code 36 with files
    // 148, 248 and 348, code 38 with 048, 148 and 448. "H" and "F" in capitals work too.
    const SCase cases[] = {
        {kH36, "\"f\",\"FILE148\"", " ,ID,DATE,TIME,OPE,ERR,FUNC"},
        {"\"H\",\"36\"", "\"F\",\"FILE248\"", " ,DATE,TIME,HC,FUNC,REC,DATA"},
        {kH36, "\"f\",\"FILE348\"", " ,LINE,USE,DATE,TIME,ERR,ID,LEN,PACKET"},
        {h38, "\"f\",\"FILE048\"", " ,LINE,USE,DATE,TIME,ERR,ID,LEN,PACKET"},
        {h38, "\"f\",\"FILE148\"", " ,ID,DATE,TIME,EVENT,ERR"},
        {h38, "\"f\",\"FILE448\"", " ,DATE,TIME,EVENT,REC,DATA,ASCII"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.f);
        CMemoryStore store;
        store.files["LOG.TXT"] = Join({kC, c.header, c.f});
        const SRun run = RunProgram(store, {"LOG.TXT"});
        EXPECT_EQ(run.exitCode, 0);
        // The report is named LOG.csv, the input's name with .csv in place of .TXT.
        EXPECT_EQ(run.console, "Report written to [LOG.csv]\n");
        EXPECT_EQ(store.files["LOG.csv"], Join({kC, c.header, c.f, c.heading}));
    }
}

TEST(RegLogDumpProgram, AnyArgumentBeginningWithDashVSelectsRawMode)
{
    // "-v" and "-verbose" both begin with "-v" and give raw rows. "v" without the dash gives
    // normal rows and, unlike "-x", still exits 0.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"LOG.TXT"}, kNormalRow},
        {{"LOG.TXT", "-v"}, kRawRow},
        {{"LOG.TXT", "-verbose"}, kRawRow},
        {{"LOG.TXT", "v"}, kNormalRow},
    };
    for (const auto& [args, row] : cases) {
        CMemoryStore store;
        store.files["LOG.TXT"] = kOperationLog;
        EXPECT_EQ(RunProgram(store, args).exitCode, 0);
        const std::string& csv = store.files["LOG.csv"];
        // Only the end of the report is compared: the row of its one record.
        EXPECT_EQ(csv.substr(csv.size() - row.size()), row) << args.back();
    }
}

TEST(RegLogDumpProgram, ANameLongerThan259CharactersIsNotOpened)
{
    CMemoryStore store;
    // 255 + 4 = 259 characters is opened. One more, 260, is refused with the whole name in the
    // message, although a file of its first 259 characters exists.
    const std::string name259 = std::string(255, 'a') + ".TXT";
    const std::string name260 = std::string(256, 'a') + ".TXT";
    store.files[name259] = kOperationLog;
    store.files[name260] = kOperationLog;
    store.files[name260.substr(0, 259)] = kOperationLog; // what a cut name would open
    EXPECT_EQ(RunProgram(store, {name259}).exitCode, 0);
    const SRun run = RunProgram(store, {name260});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.console, "No input file [" + name260 + "]\n");
}

// Disk cases, each in a folder of its own.
class RegLogDumpOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the six X's and makes the folder, so each test gets a new, empty one.
        // If it fails, ASSERT_NE ends SetUp.
        std::string pattern = (fs::temp_directory_path() / "reglogdump_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        // Parent folders are made first so that names like "in/LOG.TXT" can be written.
        fs::create_directories((m_dir / name).parent_path());
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream file(m_dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // Every file and folder under the test's folder, relative and sorted, so a test can check that
    // nothing more than it expects exists.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_dir))
            names.push_back(fs::relative(entry.path(), m_dir).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    SRun Run(const std::vector<std::string>& args)
    {
        CDiskStore files;
        return RunProgram(files, args);
    }

    fs::path m_dir;
};

TEST_F(RegLogDumpOnDisk, TheReportTakesTheNameWithoutItsExtension)
{
    struct SCase {
        const char* input;
        const char* report;
    };
    // Only the part after the last dot of the last name goes: "a.b.c" gives "a.b.csv". A name with
    // no dot there, or only a leading one like ".hidden", gets ".csv" added.
    const SCase cases[] = {
        {"OPLOG.TXT", "OPLOG.csv"},
        {"LOG", "LOG.csv"},                    // no extension: the report is added, not swapped
        {"old.logs/LOG", "old.logs/LOG.csv"},  // a dot in a folder name begins no extension
        {".hidden", ".hidden.csv"},
        {"a.b.c", "a.b.csv"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.input);
        Write(c.input, kOperationLog);
        const SRun run = Run({Path(c.input)});
        EXPECT_EQ(run.exitCode, 0) << run.console;
        EXPECT_EQ(Read(c.report), Join({kC, kH36, kF148, " ,ID,DATE,TIME,OPE,ERR,FUNC"}) + kNormalRow);
        EXPECT_EQ(Read(c.input), kOperationLog);
    }
    // The inputs are untouched and each has exactly one report beside it.
    EXPECT_EQ(Names(), (std::vector<std::string>{".hidden", ".hidden.csv", "LOG", "LOG.csv", "OPLOG.TXT",
                                                 "OPLOG.csv", "a.b.c", "a.b.csv", "old.logs",
                                                 "old.logs/LOG", "old.logs/LOG.csv"}));
}

TEST_F(RegLogDumpOnDisk, AReportNeverReplacesItsOwnInput)
{
    // The report for LOG.csv would be LOG.csv itself, so the run is refused and the file keeps its
    // bytes.
    Write("LOG.csv", kOperationLog);
    SRun run = Run({Path("LOG.csv")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.console, "Output file is the input file [" + Path("LOG.csv") + "]\n");
    EXPECT_EQ(Read("LOG.csv"), kOperationLog);

    // The same file under another name.
    Write("B.TXT", kOperationLog);
    // B.csv is a hard link to B.TXT, so the report path reaches the input under another name, and
    // the run is refused.
    fs::create_hard_link(m_dir / "B.TXT", m_dir / "B.csv");
    run = Run({Path("B.TXT")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Read("B.TXT"), kOperationLog);
    // No other file was created.
    EXPECT_EQ(Names(), (std::vector<std::string>{"B.TXT", "B.csv", "LOG.csv"}));
}

TEST_F(RegLogDumpOnDisk, AnOldReportIsReplacedAndNothingElseIsLeftBehind)
{
    Write("LOG.TXT", kOperationLog);
    // The old report is longer than the new one, so any of its bytes left at the end would show in
    // the comparison below.
    Write("LOG.csv", "an old report that is much longer than the new one will be ..........");
    EXPECT_EQ(Run({Path("LOG.TXT")}).exitCode, 0);
    EXPECT_EQ(Read("LOG.csv"), Join({kC, kH36, kF148, " ,ID,DATE,TIME,OPE,ERR,FUNC"}) + kNormalRow);
    // Only the input and the new report remain, with no partly written or other file beside them.
    EXPECT_EQ(Names(), (std::vector<std::string>{"LOG.TXT", "LOG.csv"}));
}

TEST_F(RegLogDumpOnDisk, AFolderIsNeitherReadNorReplaced)
{
    fs::create_directories(m_dir / "DIR");
    // A folder given as input is refused like a missing file.
    SRun run = Run({Path("DIR")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.console, "No input file [" + Path("DIR") + "]\n");

    Write("LOG.TXT", kOperationLog);
    // A folder with the report's name blocks the report; the run fails and the folder stays.
    fs::create_directories(m_dir / "LOG.csv");
    run = Run({Path("LOG.TXT")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.console, "Cannot create output file [" + Path("LOG.csv") + "]\n");
    EXPECT_TRUE(fs::is_directory(m_dir / "LOG.csv"));
}

TEST_F(RegLogDumpOnDisk, ASettingsDumpLeavesItsThreeReportsOnly)
{
    // The C line's n:P0090 and FILE090 make this a settings dump. The run gives three reports
    // named after the input, DUMP_F999.csv for the FILE999 block, DUMP_NETWORK.txt and
    // DUMP_PGM5.txt, and nothing else.
    const std::string dump = Join({"\"C\",\"n:P0090:\"", kH36, "\"f\",\"FILE090\",\"P\",\"P\",\"0001\"",
                                   "000001,\"x\"", kC, kH36, "\"f\",\"FILE999\",\"P\",\"P\",\"0001\"",
                                   "000001,\"0001\",\"0101\",\"1230\",\"02\",\"0005\",\"0000\""});
    Write("DUMP.TXT", dump);
    const SRun run = Run({Path("DUMP.TXT")});
    EXPECT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(Names(), (std::vector<std::string>{"DUMP.TXT", "DUMP_F999.csv", "DUMP_NETWORK.txt",
                                                 "DUMP_PGM5.txt"}));
    // In the F999 report the header lines keep only their first field, and the record, with each
    // field quoted, gives the same row as kRecord.
    EXPECT_EQ(Read("DUMP_F999.csv"),
              Join({"\"C\"", "\"h\"", "\"f\"", " ,ID,DATE,TIME,OPE,ERR,FUNC"}) + kNormalRow);
    EXPECT_EQ(Read("DUMP.TXT"), dump);
}

// The program itself: what it prints and the exit code it ends with.
SRun RunBinary(const std::string& args)
{
    // REGLOGDUMP_PROGRAM is the path of the built program. args goes to the shell as it stands, so
    // a test can add quotes and redirections like 2>&1.
    const std::string command = std::string(REGLOGDUMP_PROGRAM) + " " + args;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {-1, ""};
    std::string out;
    char buffer[256];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) != 0)
        out.append(buffer, n);
    const int status = ::pclose(pipe);
    // -1 marks a run that did not end normally, or one popen could not start.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST_F(RegLogDumpOnDisk, TheProgramPrintsToStandardOutputAndEndsWithItsExitCode)
{
    SRun run = RunBinary("");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.console, "USG>RegLogDump [FILE NAME]\n");

    Write("LOG.TXT", kOperationLog);
    // 2>&1 joins standard error to the output, so the exact text also shows that a successful run
    // writes nothing to standard error.
    run = RunBinary("'" + Path("LOG.TXT") + "' -v 2>&1");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, "Report written to [" + Path("LOG.csv") + "]\n");
    EXPECT_EQ(Read("LOG.csv"), Join({kC, kH36, kF148, " ,ID,DATE,TIME,OPE,ERR,FUNC"}) + kRawRow);

    Write("BAD.TXT", Join({kC, kH36}));
    // With standard error discarded, only the fixed "File read error" remains. With "2>&1
    // >/dev/null", standard error goes to the pipe and standard output is discarded, leaving only
    // the reason.
    run = RunBinary("'" + Path("BAD.TXT") + "' 2>/dev/null");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.console, "File read error\n");
    run = RunBinary("'" + Path("BAD.TXT") + "' 2>&1 >/dev/null");
    EXPECT_EQ(run.console, "Header incomplete: 2 of 3 lines [" + Path("BAD.TXT") + "]\n");

    // --help exits 0, and rfind at position 0 checks that its output starts with the usage line.
    run = RunBinary("--help 2>&1");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console.rfind("USG>RegLogDump [FILE NAME] [-v] [-o FOLDER]\n", 0), 0u) << run.console;
}

// What is no regular file is never read: a FIFO without a writer would block the program, a
// device like /dev/zero would keep it busy for ever. Each run is stopped by its id if it hangs.
TEST_F(RegLogDumpOnDisk, NoRegularFileIsRefusedAtOnce)
{
    const std::string fifo = Path("FIFO.TXT");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& input : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(input);
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        // The child sends its standard output into the pipe and runs the program with the test
        // folder as output. _exit(127) ends it if execl fails.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::execl(REGLOGDUMP_PROGRAM, REGLOGDUMP_PROGRAM, input.c_str(), "-o", m_dir.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        int status = 0;
        bool ended = false;
        // Up to 250 polls 20 ms apart, about five seconds, wait for the child to end.
        for (int i = 0; i < 250 && !ended; ++i) {
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            if (!ended)
                ::usleep(20000);
        }
        // A hanging child is killed and reaped, so no process outlives the test when
        // ASSERT_TRUE(ended) below fails it.
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        // At most 256 bytes of the child's output are read; a failed read or an empty pipe gives
        // an empty string.
        std::string console(256, '\0');
        const ssize_t got = ::read(out[0], console.data(), console.size());
        console.resize(got > 0 ? std::size_t(got) : 0);
        ::close(out[0]);
        ASSERT_TRUE(ended);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(console, "No input file [" + input + "]\n");
    }
    // Neither run left a report in the output folder.
    EXPECT_EQ(Names(), std::vector<std::string>{"FIFO.TXT"});
}

TEST_F(RegLogDumpOnDisk, ReportsGoIntoTheFolderGivenAndOnlyIntoANormalWritableOne)
{
    Write("in/LOG.TXT", kOperationLog);
    fs::create_directories(m_dir / "out");
    // -o puts the report into "out" whatever folder the input is in, and "-v" may follow it.
    SRun run = Run({Path("in/LOG.TXT"), "-o", Path("out"), "-v"});
    EXPECT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(run.console, "Report written to [" + Path("out") + "/LOG.csv]\n");
    EXPECT_EQ(Read("out/LOG.csv"), Join({kC, kH36, kF148, " ,ID,DATE,TIME,OPE,ERR,FUNC"}) + kRawRow);

    // Not a folder, a missing one, a system folder: nothing is written anywhere.
    Write("FILE", "x");
    // A plain file, a missing folder, /dev and /proc are all refused with the same message.
    for (const std::string& folder : {Path("FILE"), Path("missing"), std::string("/dev"), std::string("/proc")}) {
        SCOPED_TRACE(folder);
        run = Run({Path("in/LOG.TXT"), "-o", folder});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.console, "Cannot write into folder [" + folder + "]\n");
    }
    // /dev lies outside the test's folder, so Names below cannot see it, and it is checked on its
    // own.
    EXPECT_FALSE(fs::exists("/dev/LOG.csv"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE", "in", "in/LOG.TXT", "out", "out/LOG.csv"}));

    // A folder without write permission (the superuser writes anyway, so the run is skipped).
    if (::geteuid() != 0) {
        // Without write permission on "in", the input's own folder, where the report goes by
        // default, cannot be written. owner_all is restored before the checks so that TearDown can
        // still remove it.
        fs::permissions(m_dir / "in", fs::perms::owner_read | fs::perms::owner_exec);
        run = Run({Path("in/LOG.TXT")});
        fs::permissions(m_dir / "in", fs::perms::owner_all);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.console, "Cannot write into folder [" + Path("in") + "]\n");
    }
}

} // namespace
