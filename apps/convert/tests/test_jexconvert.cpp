// Jex_Convert on the cases of the screens: the files it writes, its reports and exit status.

#include "ConvFileIo.h"
#include "ConvTestData.h"
#include "EcrDataFile.h"
#include "JexConvert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace convtest;

namespace {

// Each test gets its own temporary folder, named from the process id and the test name, so runs
// never share files; TearDown removes it with everything written.
class JexConvertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("jexconvert_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Every command writes into "out"; the size-limit test relies on it starting empty.
        std::filesystem::create_directories(m_dir / "out");
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Returns the full path; a failed write is reported, but the test goes on and fails later on
    // the content.
    std::string Put(const std::string& name, const std::string& bytes) const
    {
        const std::string path = (m_dir / name).string();
        EXPECT_TRUE(ConvWriteFile(path, bytes));
        return path;
    }
    // With no name this is the folder itself, as given to --out; with a name, a file in it.
    std::string Out(const std::string& name = {}) const { return (m_dir / "out" / name).string(); }
    std::string Read(const std::string& path) const
    {
        std::string bytes;
        ConvReadFile(path, bytes);
        return bytes;
    }
    // Both streams are cleared first, so each expectation on m_out or m_err sees only this run's
    // output.
    int Run(std::vector<std::string> args)
    {
        m_out.str({});
        m_err.str({});
        return JexConvertMain(args, m_out, m_err);
    }

    std::filesystem::path m_dir;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

} // namespace

// The same two bitmaps are written in two layouts: --file 910 gives 124968 bytes and the MZ4150
// model gives 124991, under the same file name. Colours do not come back exactly: 255 returns as
// 248.
TEST_F(JexConvertTest, TouchKeysInBothLayoutsAndBack)
{
    const std::string a = Put("a.bmp", Bmp24Solid(8, 4, {255, 0, 0}));
    const std::string b = Put("b.bmp", Bmp24Solid(3, 3, {0, 255, 0}));
    ASSERT_EQ(Run({"touchkeys", "--file", "910", "--out", Out(), a, b}), kConvertOk) << m_err.str();
    EXPECT_EQ(m_out.str(), "FILE910P.DAT: 2 buttons\n");
    EXPECT_EQ(Read(Out("FILE910P.DAT")).size(), 124968u);
    // The second run overwrites the first FILE910P.DAT, which the different size confirms.
    ASSERT_EQ(Run({"touchkeys", "--model", "MZ4150", "--out", Out(), a, b}), kConvertOk);
    EXPECT_EQ(Read(Out("FILE910P.DAT")).size(), 124991u);

    ASSERT_EQ(Run({"reverse", "--out", Out(), Out("FILE910P.DAT")}), kConvertOk) << m_err.str();
    // Reverse prints each bitmap it writes on a line of its own, in button order.
    EXPECT_EQ(m_out.str(), Out("910_001.BMP") + "\n" + Out("910_002.BMP") + "\n");
    EXPECT_EQ(Read(Out("910_001.BMP")), Bmp24Solid(8, 4, {248, 0, 0}));
    EXPECT_EQ(Read(Out("910_002.BMP")), Bmp24Solid(3, 3, {0, 248, 0}));
}

TEST_F(JexConvertTest, TouchKeysReportWhatWasLeftOut)
{
    // Only ok.bmp (72 x 58) is taken. big.bmp (100 x 50) counts as a file that cannot be read, and
    // the 21-letter name is over the 20-letter limit. The file then holds 168 bytes, as the logo
    // file does, plus 8400 for the one button.
    const std::string big = Put("big.bmp", Bmp24Solid(100, 50, {0, 0, 0}));
    const std::string ok = Put("ok.bmp", Bmp24Solid(72, 58, {0, 0, 0}));
    const std::string longName = Put("abcdefghijklmnopq.bmp", Bmp24Solid(10, 10, {0, 0, 0}));
    EXPECT_EQ(Run({"touchkeys", "--file", "909", "--out", Out(), big, ok, longName}), kConvertPartly);
    EXPECT_EQ(m_out.str(), "FILE909P.DAT: 1 buttons\n");
    EXPECT_EQ(m_err.str(), "There are 1 cases which can not read the file.\n"
                           "There are 1 cases that the file name is too long. \n"
                           "(File name is available till 20 letters.)\n");
    EXPECT_EQ(Read(Out("FILE909P.DAT")).size(), 168u + 8400u);

    // Nothing that can be converted: the file of buttons stays as it was, and the run fails.
    const std::string before = Read(Out("FILE909P.DAT"));
    // When no input at all can be used, the existing file is kept byte for byte and the exit
    // status is 1, not 3.
    EXPECT_EQ(Run({"touchkeys", "--file", "909", "--out", Out(), big, Put("junk.bmp", "not a bitmap")}), kConvertFailed);
    EXPECT_EQ(Read(Out("FILE909P.DAT")), before);
    EXPECT_NE(m_err.str().find("There is no conversion file. FILE909P.DAT is left as it was."), std::string::npos)
        << m_err.str();
}

TEST_F(JexConvertTest, LogoThroughTheLibraryAndBack)
{
    // The pattern gives every dot its own value, so the byte-for-byte round trip checks each one.
    // The data part is 432 x 104 / 8 = 5616 bytes, one bit per dot.
    const std::string logo = Bmp1(432, 104, [](int x, int y) { return (x ^ y) % 3 == 0; });
    ASSERT_EQ(Run({"logo", "--out", Out(), Put("logo.bmp", logo)}), kConvertOk) << m_err.str();
    EXPECT_EQ(m_out.str(), "FILE047P.DAT: logo of 432 x 104 dots\n");
    EXPECT_EQ(Read(Out("FILE047P.DAT")).size(), 168u + 432 * 13);
    ASSERT_EQ(Run({"reverse", "--out", Out(), Out("FILE047P.DAT")}), kConvertOk) << m_err.str();
    EXPECT_EQ(Read(Out("BMP001.BMP")), logo);
}

TEST_F(JexConvertTest, SoundsKeepTheirSlotsAndComeBackWithTheirPadding)
{
    // Le32 writes 5000 at offset 40, where a canonical 44-byte WAV header keeps the size of its
    // data, so the header claims more data than the file has.
    std::string broken = Wav(1000);
    Le32(broken, 40, 5000);
    EXPECT_EQ(Run({"sound", "--model", "MZ4150", "--out", Out(), Put("a.wav", Wav(1000)), "-", Put("bad.wav", broken),
                   Put("c.wav", Wav(300))}),
              kConvertPartly);
    // The "-" leaves file 702 unwritten, and the refused bad.wav writes nothing either.
    EXPECT_EQ(m_out.str(), "FILE701P.DAT: a.wav (8)\nFILE703P.DAT: c.wav (3)\n");
    EXPECT_EQ(m_err.str(), "Illegal files are 1 cases.\n(There is a case that PC can not playback WAV file.)\n");
    // The 1000 data bytes are stored in 1024; reverse returns the 24 padding bytes as zeros after
    // the original WAV.
    EXPECT_EQ(Read(Out("FILE701P.DAT")).size(), 191u + 1024u);
    EXPECT_FALSE(std::filesystem::exists(Out("FILE702P.DAT")));
    ASSERT_EQ(Run({"reverse", "--out", Out(), Out("FILE701P.DAT")}), kConvertOk);
    EXPECT_EQ(Read(Out("SOUND701.WAV")), Wav(1000) + std::string(24, '\0'));
}

TEST_F(JexConvertTest, WrongCommandLinesAndBrokenFiles)
{
    const struct {
        std::vector<std::string> args;
        int exit;
    } cases[] = {
        {{}, kConvertUsage},
        {{"paint", "--out", "x"}, kConvertUsage},
        {{"touchkeys", "a.bmp"}, kConvertUsage},
        {{"touchkeys", "--file", "911", "--out", "x"}, kConvertUsage},
        {{"touchkeys", "--out"}, kConvertUsage},
        {{"sound", "--colour", "red", "--out", "x"}, kConvertUsage},
        {{"logo", "--out", "x"}, kConvertUsage},
        {{"logo", "--size", "12", "--out", "x", "none.bmp"}, kConvertFailed},
        {{"reverse"}, kConvertUsage},
        {{"sound", "--out", "x", "none.wav"}, kConvertFailed},
    };
    // Every case, a wrong command line (status 2) included, must explain itself on err.
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), c.exit) << testing::PrintToString(c.args);
        EXPECT_FALSE(m_err.str().empty());
    }
    // A hundred zero bytes are shorter than the header. Reverse without --out is accepted, and
    // errors come as "Jex_Convert: PATH: text".
    EXPECT_EQ(Run({"reverse", Put("short.DAT", std::string(100, '\0'))}), kConvertFailed);
    EXPECT_EQ(m_err.str(), "Jex_Convert: " + (m_dir / "short.DAT").string() + ": The ECR data file is too short for its header.\n");
    // A header for file 910 followed by only 100 bytes.
    const std::string cut = BuildEcrDataHeader({EcrLayout::Upper, 910, 30, 200, 312, {}}) + std::string(100, '\0');
    EXPECT_EQ(Run({"reverse", Put("cut.DAT", cut)}), kConvertFailed);
}

// The program under a file size limit: the file that would pass it is not written, the reason is
// said in words, and nothing half-made is left (before, the limit's signal ended the program
// without a word and left its temporary files).
TEST_F(JexConvertTest, AFileSizeLimitIsReportedInWords)
{
    const std::string a = Put("a.bmp", Bmp24Solid(8, 4, {255, 0, 0}));
    // The limit must apply to the program's own process, so the built binary (path in JEX_CONVERT)
    // runs in a shell. The limit is 8 blocks, far below the 124968 bytes of a 910 file, and 2>&1
    // brings the messages into the pipe.
    const std::string command = "ulimit -f 8; '" + std::string(JEX_CONVERT) + "' touchkeys --out '" + Out() + "' '" + a +
                                "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = ::pclose(pipe);
    // Exceeding the limit raises SIGXFSZ; the program must still exit normally, with status 1.
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), kConvertFailed) << output;
    EXPECT_NE(output.find("FILE910P.DAT cannot be written into " + Out()), std::string::npos) << output;
    EXPECT_NE(output.find("the file would be larger than this system allows"), std::string::npos) << output;
    // No temporary or partly written file may remain.
    EXPECT_TRUE(std::filesystem::is_empty(Out()));
}

// What is no regular file (a FIFO without a writer would block a plain open for ever) is refused
// at once by every command that reads one. Run in a child that an alarm ends should it hang.
TEST_F(JexConvertTest, NoRegularFileIsRefusedAtOnce)
{
    // The FIFO carries a bitmap's name, so only its kind of file can set it apart.
    const std::string fifo = (m_dir / "input.bmp").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::vector<std::string>> commands = {
        {"logo", "--out", Out(), fifo},
        {"reverse", "--out", Out(), fifo},
        {"touchkeys", "--out", Out(), fifo},
        {"sound", "--out", Out(), fifo},
    };
    for (const auto& args : commands) {
        // Each command runs in a forked child. If an open blocks, alarm(5) kills the child with
        // SIGALRM, so WIFEXITED fails instead of the test hanging. _exit skips the parent's exit
        // handlers, and the child exits 0 only when the command returned status 1.
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(5);
            std::ostringstream out, err;
            ::_exit(JexConvertMain(args, out, err) == kConvertFailed ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args[0] << " status " << status;
    }
}
