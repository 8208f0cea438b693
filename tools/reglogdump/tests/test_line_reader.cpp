// Lines as the analyzer reads them: line ends, the limit per line, and lines that cross the
// reader's refills.
#include "CLineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads every line, at most limit characters each, and copies each view into its own string before
// the next call to Next. buffer and mode go to CLineReader, chunk to CMemorySource, and any read
// failure fails the test.
std::vector<std::string> ReadAll(std::string_view bytes, std::size_t limit, std::size_t chunk,
                                 std::size_t buffer = 0,
                                 CLineReader::EMode mode = CLineReader::EMode::Direct)
{
    CMemorySource source(bytes, chunk);
    CLineReader reader(source, buffer, mode);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line, limit))
        lines.emplace_back(line);
    EXPECT_FALSE(reader.Failed());
    return lines;
}

using Lines = std::vector<std::string>;

TEST(RegLogDumpLineReader, SplitsAtLineEndsWhateverThePiecesTheBytesArriveIn)
{
    struct SCase {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    const SCase cases[] = {
        {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"LF", "ab\ncd\n", {"ab", "cd"}},
        {"no line end at the end", "ab\r\ncd", {"ab", "cd"}},
        {"empty lines", "\r\n\nx\r\n", {"", "", "x"}},
        {"a CR inside a line stays", "a\rb\r\n", {"a\rb"}},
        {"a lone CR at the end stays", "ab\r", {"ab\r"}},
        {"nothing", "", {}},
        {"zero bytes are characters", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const SCase& c : cases) {
        // Chunks of 1 to 7 bytes split lines and CR LF pairs across the source's pieces, and the
        // lines must come out the same.
        for (std::size_t chunk : {0, 1, 2, 3, 7}) {
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            EXPECT_EQ(ReadAll(c.bytes, 127, chunk), c.lines);
        }
    }
}

TEST(RegLogDumpLineReader, ALongLineIsCutAndItsRestNeverComesBackAsALine)
{
    const std::string longLine(300, 'x');
    const std::string bytes = "first\r\n" + longLine + "\r\nlast\r\n";
    for (std::size_t chunk : {0, 1, 5, 64}) {
        SCOPED_TRACE(chunk);
        // The 300-character line gives its first 127 characters. The other 173 and its line end
        // are skipped, so "last" comes next.
        EXPECT_EQ(ReadAll(bytes, 127, chunk), (Lines{"first", std::string(127, 'x'), "last"}));
    }
    // Longer than the whole buffer, and the last line of the input.
    const std::string huge(100000, 'y');
    // A 100000-character line, far longer than the 4096-byte buffer, is cut to 2047 both as the
    // last line with no line end and before another line read in 333-byte pieces.
    EXPECT_EQ(ReadAll("a\n" + huge, 2047, 0, 4096), (Lines{"a", std::string(2047, 'y')}));
    EXPECT_EQ(ReadAll(huge + "\nb\n", 2047, 333, 4096), (Lines{std::string(2047, 'y'), "b"}));
}

TEST(RegLogDumpLineReader, ALineOfExactlyTheLimitKeepsItsLineEndOutOfTheNextLine)
{
    const std::string line(127, 'z');
    for (std::size_t chunk : {0, 1, 127, 128}) {
        SCOPED_TRACE(chunk);
        // A CR LF right after 127 characters must not yield an empty line. With 128 characters the
        // "A" is dropped. Chunks of 127 and 128 end a piece at the limit or at the CR.
        EXPECT_EQ(ReadAll(line + "\r\nnext\r\n", 127, chunk), (Lines{line, "next"}));
        EXPECT_EQ(ReadAll(line + "A\r\nnext\r\n", 127, chunk), (Lines{line, "next"}));
    }
}

TEST(RegLogDumpLineReader, ReadingAheadGivesTheSameLinesAsReadingDirectly)
{
    // Lines of every length around the limit and the buffer size, CR LF pairs split by the
    // buffer edges, long lines, empty lines, and no line end at the very end.
    std::string bytes;
    unsigned seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        // A fixed linear congruential sequence makes the input the same on every run. Every 50th
        // line may reach 8999 characters and the others 139, around the limit of 127. The low bit
        // picks CR LF or LF.
        seed = seed * 1103515245u + 12345u;
        const std::size_t length = (seed >> 8) % (i % 50 == 0 ? 9000 : 140);
        bytes += std::string(length, char('a' + i % 26));
        bytes += (seed & 1) ? "\r\n" : "\n";
    }
    bytes += "last";
    // Direct reading of the whole input at once is the reference that both modes are compared with
    // for every chunk and buffer size.
    const Lines expected = ReadAll(bytes, 127, 0, 4096);
    // 3000 ended lines plus "last" make 3001, so this checks that the unended last line is there.
    ASSERT_GT(expected.size(), 3000u);
    for (std::size_t chunk : {0, 1, 7, 4096, 5000}) {
        for (std::size_t buffer : {4096, 10000}) {
            SCOPED_TRACE(std::to_string(chunk) + " " + std::to_string(buffer));
            EXPECT_EQ(ReadAll(bytes, 127, chunk, buffer, CLineReader::EMode::ReadAhead), expected);
            EXPECT_EQ(ReadAll(bytes, 127, chunk, buffer, CLineReader::EMode::Direct), expected);
        }
    }
    // Stopping early leaves the reading thread nothing to wait for.
    CMemorySource source(bytes);
    // The reader is destroyed after 100 of over 3000 lines, and the test only finishes if that
    // destruction returns.
    CLineReader reader(source, 4096, CLineReader::EMode::ReadAhead);
    std::string_view line;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(reader.Next(line, 127));
}

// Gives "one\r\ntwo" on the first Read and -1 on every later one.
class CFailingSource final : public CByteSource {
public:
    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        if (m_done)
            return -1;
        m_done = true;
        const std::string_view bytes = "one\r\ntwo";
        const std::size_t n = std::min(size, bytes.size());
        bytes.copy(buffer, n);
        return std::ptrdiff_t(n);
    }

private:
    bool m_done = false;
};

TEST(RegLogDumpLineReader, AReadErrorEndsTheInputAndIsReported)
{
    CFailingSource source;
    CLineReader reader(source);
    std::string_view line;
    ASSERT_TRUE(reader.Next(line, 127));
    EXPECT_EQ(line, "one");
    // The half line before the error is not handed out as if it were the last line.
    EXPECT_FALSE(reader.Next(line, 127));
    EXPECT_TRUE(reader.Failed());
}

// Gives its bytes, then fails.
class CBreakingSource final : public CByteSource {
public:
    explicit CBreakingSource(std::string bytes) : m_bytes(std::move(bytes)) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        if (m_pos == m_bytes.size())
            return -1;
        const std::size_t n = std::min(size, m_bytes.size() - m_pos);
        m_bytes.copy(buffer, n, m_pos);
        m_pos += n;
        return std::ptrdiff_t(n);
    }

private:
    std::string m_bytes;
    std::size_t m_pos = 0;
};

TEST(RegLogDumpLineReader, AReadErrorWhileReadingAheadIsReportedToo)
{
    std::string bytes;
    for (int i = 0; i < 2000; ++i)
        bytes += "0123456789\r\n";
    // "half" has no line end and is followed by the failure, so only the 2000 whole lines may come
    // out.
    bytes += "half";
    CBreakingSource source(bytes);
    CLineReader reader(source, 4096, CLineReader::EMode::ReadAhead);
    std::string_view line;
    int lines = 0;
    while (reader.Next(line, 127)) {
        EXPECT_EQ(line, "0123456789");
        ++lines;
    }
    EXPECT_EQ(lines, 2000);
    EXPECT_TRUE(reader.Failed());
}

} // namespace
