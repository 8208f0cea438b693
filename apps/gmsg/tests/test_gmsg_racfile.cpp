// The RAC package, byte for byte: the header and directory against bytes written out by hand,
// and the packing of the library's data file (its 168-byte header dropped, the rest copied).

#include "RacFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <streambuf>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The first 128 bytes of every package, worked out by hand from the layout: the rest of the
// 1024 bytes is 0xFF.
const Bytes kExpectedHead = {
    // 0: "VELMO000PAK"
    0x56, 0x45, 0x4C, 0x4D, 0x4F, 0x30, 0x30, 0x30, 0x50, 0x41, 0x4B,
    0x40, 0x00,  // 11: 64
    0x02, 0x00,  // 13: 2
    0x01, 0x00,  // 15: 1
    0x02, 0x00,  // 17: 2
    0x50,        // 19: "P"
    0x03, 0x00,  // 20: 3
    0x36, 0x00,  // 22: 54
    0x51,        // 24: "Q"
    0x39, 0x00,  // 25: 57
    0x08, 0x00,  // 27: 8
    0x53,        // 29: "S"
    // 30-63: 34 bytes 0xFF
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0x1D, 0x00,  // 64: 29 directory entries
    // 66-95: 30 bytes 0xFF
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    // 96: directory entry 1
    0x01,
    0x46, 0x49, 0x4C, 0x45, 0x30, 0x39, 0x36, 0x39, 0x20, 0x20, 0x20,  // "FILE0969   "
    0x50,                    // "P"
    0x00, 0x04, 0x00, 0x00,  // data offset 1024
    0x30, 0x00,              // 48 bytes per row
    0x88, 0x01, 0x00, 0x00,  // 392 rows
    0x80, 0x49, 0x00, 0x00,  // 18816 bytes
    0x50,                    // "P"
    0x00, 0x00, 0x00, 0x00,
};

Bytes ExpectedHeader()
{
    Bytes bytes = kExpectedHead;
    bytes.resize(1024, 0xFF);
    return bytes;
}

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string DataFile(std::size_t size)
{
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes.push_back(char(i < 168 ? 0xA5 : (i * 13 + 1) & 0xFF));
    return bytes;
}

Bytes ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Gives its bytes, then fails as a disk does: neither an end of file nor more data.
class CFailingReadBuf : public std::streambuf {
public:
    explicit CFailingReadBuf(std::string bytes) : m_bytes(std::move(bytes))
    {
        setg(m_bytes.data(), m_bytes.data(), m_bytes.data() + m_bytes.size());
    }

protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string m_bytes;
};

// Takes a number of bytes, then refuses every further byte.
class CFullDiskBuf : public std::streambuf {
public:
    explicit CFullDiskBuf(std::size_t room) : m_room(room) {}
    std::size_t Taken() const { return m_taken; }

protected:
    int_type overflow(int_type c) override
    {
        if (m_taken == m_room)
            return traits_type::eof();
        ++m_taken;
        return traits_type::not_eof(c);
    }

private:
    std::size_t m_room;
    std::size_t m_taken = 0;
};

} // namespace

TEST(RacFile, HeaderAndDirectoryAreTheHandWorkedBytes)
{
    const auto header = RacHeader();
    EXPECT_EQ(Bytes(header.begin(), header.end()), ExpectedHeader());
}

// The package is the header followed by the data file's bytes after its own 168-byte header,
// whatever the data file's length: the pieces of 100 bytes must neither lose nor repeat a byte
// at a piece's edge nor at the end.
TEST(RacFile, PackingCopiesTheDataFileAfterItsHeader)
{
    struct Case {
        std::size_t dataFileSize;
        std::size_t packageSize;
    };
    const Case cases[] = {
        {0, 1024},                   // nothing at all: the header alone
        {100, 1024},                 // ends inside its own header
        {168, 1024},                 // a header and no picture
        {169, 1025},
        {268, 1124},                 // exactly one piece
        {269, 1125},                 // one piece and one byte
        {368, 1224},                 // two whole pieces
        {168 + 18816, 1024 + 18816}, // the picture the library writes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataFileSize);
        const std::string data = DataFile(c.dataFileSize);
        std::istringstream in(data);
        std::ostringstream out;
        ASSERT_EQ(RacPackStreams(in, out), RacPackResult::Ok);
        Bytes expected = ExpectedHeader();
        if (data.size() > 168)
            expected.insert(expected.end(), data.begin() + 168, data.end());
        EXPECT_EQ(expected.size(), c.packageSize);
        EXPECT_EQ(ToBytes(out.str()), expected);
    }
}

TEST(RacFile, ReadAndWriteErrorsAreReported)
{
    {
        SCOPED_TRACE("data file fails after 250 bytes");
        CFailingReadBuf failing(DataFile(250));
        std::istream in(&failing);
        std::ostringstream out;
        EXPECT_EQ(RacPackStreams(in, out), RacPackResult::TmpReadError);
    }
    struct Case {
        std::size_t room;
        const char* what;
    };
    for (const Case& c : {Case{0, "nothing can be written"}, Case{1023, "the header does not fit"},
                          Case{1024 + 150, "the disk fills up in the second piece"}}) {
        SCOPED_TRACE(c.what);
        std::istringstream in(DataFile(168 + 400));
        CFullDiskBuf disk(c.room);
        std::ostream out(&disk);
        EXPECT_EQ(RacPackStreams(in, out), RacPackResult::RacWriteError);
    }
}

class RacPackFileTest : public ::testing::Test {
protected:
    std::filesystem::path Path(const char* name) const { return std::filesystem::path(m_dir.path().toStdString()) / name; }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path().toStdString()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    QTemporaryDir m_dir;
};

TEST_F(RacPackFileTest, WritesThePackageUnderItsName)
{
    const std::string data = DataFile(168 + 18816);
    WriteAll(Path("FILE969.TMP"), data);
    WriteAll(Path("LOGO.RAC"), "an older package");
    ASSERT_EQ(RacPackFile(Path("FILE969.TMP"), Path("LOGO.RAC")), RacPackResult::Ok);
    Bytes expected = ExpectedHeader();
    expected.insert(expected.end(), data.begin() + 168, data.end());
    EXPECT_EQ(ReadAll(Path("LOGO.RAC")), expected);
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE969.TMP", "LOGO.RAC"}));
}

// A packing that fails leaves the package of that name as it was and nothing half-made beside it.
TEST_F(RacPackFileTest, AFailureKeepsTheOldPackage)
{
    WriteAll(Path("LOGO.RAC"), "an older package");
    EXPECT_EQ(RacPackFile(Path("FILE969.TMP"), Path("LOGO.RAC")), RacPackResult::TmpOpenError);
    // A folder opens like a file but cannot be read.
    std::filesystem::create_directory(Path("FOLDER.TMP"));
    EXPECT_EQ(RacPackFile(Path("FOLDER.TMP"), Path("LOGO.RAC")), RacPackResult::TmpReadError);
    EXPECT_EQ(ReadAll(Path("LOGO.RAC")), ToBytes("an older package"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"FOLDER.TMP", "LOGO.RAC"}));

    WriteAll(Path("FILE969.TMP"), DataFile(300));
    EXPECT_EQ(RacPackFile(Path("FILE969.TMP"), Path("NOFOLDER") / "LOGO.RAC"), RacPackResult::RacWriteError);
}
