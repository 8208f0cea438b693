// The graphic logo document: the ".DAT" logo and the monochrome bitmap read and written, byte
// for byte where nothing changed, the same dots in both forms, the frame that says what a save
// keeps, and bitmaps and logos that cannot be read.

#include "CBmpDoc.h"
#include "PgmStartup.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The demo folder path is joined at compile time, so JEX_DEMO_DIR must expand to a string literal.
const std::string kDemoFolder = JEX_DEMO_DIR "/Data/ECR_Def/Eastgate";

// Writes value as four little-endian bytes at offset at, overwriting what is there; the caller
// must see that at + 4 is within bytes, since indexing is unchecked.
void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A picture with a diagonal and a border, so that a cut or a flip shows.
CMonoPicture Pattern(int width, int height)
{
    CMonoPicture picture;
    picture.width = width;
    picture.height = height;
    // Every row starts with all bits set, so only the dots the condition below picks are turned
    // black by SetWhite(false).
    picture.rows.assign(picture.Stride() * static_cast<std::size_t>(height), 0xFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x == 0 || y == 0 || x == y || (x * 7 + y * 3) % 11 == 0)
                picture.SetWhite(x, y, false);
    return picture;
}

// Each test gets a fresh TestDir holding only the demo profile; logos are written into it and read
// back from it.
class BmpDocTest : public ::testing::Test {
protected:
    // The profile must be copied before any CBmpDoc is built, because the document takes its logo
    // size for a file from this profile.
    void SetUp() override { fs::copy(kDemoFolder + "/MZ4150.ini", m_dir / "MZ4150.ini"); }
    CCutilProfile Profile() const { return CCutilProfile(m_dir / "MZ4150.ini"); }
    // The demo logo file's name, for the profile's logo size of 256 x 64.
    std::string Path(const char* suffix) const { return m_dir / (std::string("FILE096P") + suffix); }
    TestDir m_dir;
};

TEST_F(BmpDocTest, DatLogoSavedAsDatIsByteIdentical)
{
    const std::string demo = TestDir::Read(kDemoFolder + "/PROGRAM/FILE096P.DAT");
    TestDir::Write(Path(".DAT"), demo);
    CBmpDoc doc(Profile());
    // Opening a ".DAT" needs the profile's size for FILE096P, here 256 x 64; the header, comment
    // and dots then come from the file.
    ASSERT_EQ(doc.OnOpenDocument(Path(".DAT")), CBmpDoc::Result::Ok);
    EXPECT_EQ(doc.Comment(), "Orlak stamp Eastgate");
    EXPECT_EQ(doc.Picture().width, 256);
    EXPECT_EQ(doc.Picture().height, 64);
    EXPECT_FALSE(doc.IsModified());
    // SaveBytes gives what a save would write without touching disk; an unchanged logo must give
    // back the demo bytes exactly, before Save writes them.
    EXPECT_EQ(doc.SaveBytes(Path(".DAT")), demo);
    ASSERT_EQ(doc.Save(), CBmpDoc::Result::Ok);
    EXPECT_EQ(TestDir::Read(Path(".DAT")), demo);
}

TEST_F(BmpDocTest, BothFormsShowTheSameDots)
{
    const CMonoPicture picture = Pattern(256, 64);
    // Round trip DAT to bitmap and back: both forms carry the same dots and comment, and writing
    // each again reproduces the first bytes.
    const std::string dat = BmpLogo::WriteDat(picture, "Logo");
    const BmpLogo::ReadResult fromDat = BmpLogo::ReadDat(dat, 256, 64);
    ASSERT_EQ(fromDat.error, BmpLogo::ReadError::None);
    const std::string bmp = BmpLogo::WriteBitmap(fromDat.picture, fromDat.comment);
    const BmpLogo::ReadResult fromBmp = BmpLogo::ReadBitmap(bmp);
    ASSERT_EQ(fromBmp.error, BmpLogo::ReadError::None);
    EXPECT_EQ(fromBmp.picture, picture);
    EXPECT_EQ(fromBmp.comment, "Logo");
    EXPECT_EQ(BmpLogo::WriteDat(fromBmp.picture, fromBmp.comment), dat);

    // Through the document: bitmap in, ".DAT" and bitmap out.
    TestDir::Write(Path(".BMP"), bmp);
    CBmpDoc doc(Profile());
    ASSERT_EQ(doc.OnOpenDocument(Path(".BMP")), CBmpDoc::Result::Ok);
    // The suffix is matched without regard to case, so ".dat" writes the ".DAT" form.
    ASSERT_EQ(doc.SaveAs(Path(".dat")), CBmpDoc::Result::Ok);  // lower case is the same form
    EXPECT_EQ(TestDir::Read(Path(".dat")), dat);
    ASSERT_EQ(doc.SaveAs(m_dir / "copy.bmp"), CBmpDoc::Result::Ok);
    EXPECT_EQ(TestDir::Read(m_dir / "copy.bmp"), bmp);
}

TEST_F(BmpDocTest, BitmapWithoutCommentKeepsNone)
{
    const std::string bmp = BmpLogo::WriteBitmap(Pattern(256, 64), "");
    // 14-byte file header, 40-byte info header and a two-entry colour table of 4 bytes each make
    // 62; 256 dots pack into 32 bytes a row, with no padding, times 64 rows.
    EXPECT_EQ(bmp.size(), 62u + 32u * 64u);
    TestDir::Write(Path(".BMP"), bmp);
    CBmpDoc doc(Profile());
    ASSERT_EQ(doc.OnOpenDocument(Path(".BMP")), CBmpDoc::Result::Ok);
    EXPECT_EQ(doc.Comment(), "");
    ASSERT_EQ(doc.Save(), CBmpDoc::Result::Ok);
    EXPECT_EQ(TestDir::Read(Path(".BMP")), bmp);
}

TEST_F(BmpDocTest, ColourTableNamingWhiteFirstKeepsTheLook)
{
    std::string bmp = BmpLogo::WriteBitmap(Pattern(256, 64), "");
    // White first, black second, and every dot's bit turned round: the same picture.
    PutLe32(bmp, 54, 0x00FFFFFF);
    PutLe32(bmp, 58, 0);
    // Flipping every byte from offset 62, the dots, undoes the swapped table; rows of 256 dots
    // have no padding bytes that would also flip.
    for (std::size_t i = 62; i < bmp.size(); ++i)
        bmp[i] = static_cast<char>(~bmp[i]);
    const BmpLogo::ReadResult read = BmpLogo::ReadBitmap(bmp);
    ASSERT_EQ(read.error, BmpLogo::ReadError::None);
    EXPECT_EQ(read.picture, Pattern(256, 64));
}

TEST_F(BmpDocTest, FrameSaysWhatASaveKeeps)
{
    // 300 x 100 is wider and taller than the 256 x 64 logo, so the frame can move 44 dots across
    // and 36 down.
    const CMonoPicture big = Pattern(300, 100);
    TestDir::Write(Path(".BMP"), BmpLogo::WriteBitmap(big, "Wide"));
    CBmpDoc doc(Profile());
    ASSERT_EQ(doc.OnOpenDocument(Path(".BMP")), CBmpDoc::Result::Ok);
    EXPECT_EQ(doc.LogoWidth(), 256);
    EXPECT_EQ(doc.LogoHeight(), 64);
    // Past the right and bottom edges the frame stays flush with them; before the left, at 0.
    doc.MoveFrame(1000, 1000);
    // 1000 is clamped to 300 - 256 = 44, and 1000 to 100 - 64 = 36.
    EXPECT_EQ(doc.FrameX(), 44);
    EXPECT_EQ(doc.FrameY(), 36);
    EXPECT_TRUE(doc.IsModified());
    // A negative x is clamped to 0, while 20 fits within the 36 allowed and stays.
    doc.MoveFrame(-5, 20);
    EXPECT_EQ(doc.FrameX(), 0);
    EXPECT_EQ(doc.FrameY(), 20);
    doc.MoveFrame(10, 5);
    // Saving cuts the picture to the framed 256 x 64 area at (10, 5); the document then holds that
    // cut with the frame back at 0.
    ASSERT_EQ(doc.SaveAs(Path(".DAT")), CBmpDoc::Result::Ok);
    const BmpLogo::ReadResult saved = BmpLogo::ReadDat(TestDir::Read(Path(".DAT")), 256, 64);
    ASSERT_EQ(saved.error, BmpLogo::ReadError::None);
    EXPECT_EQ(saved.picture, big.Cut(10, 5, 256, 64));
    EXPECT_EQ(saved.comment, "Wide");
    // The framed area is now the picture.
    EXPECT_EQ(doc.Picture(), saved.picture);
    EXPECT_EQ(doc.FrameX(), 0);
    EXPECT_FALSE(doc.IsModified());
    // SaveAs renames the document to the new path's file name.
    EXPECT_EQ(doc.GetFileName(), "FILE096P.DAT");
}

TEST_F(BmpDocTest, CommentGoesIntoBothForms)
{
    CBmpDoc doc(Profile());
    TestDir::Write(Path(".BMP"), BmpLogo::WriteBitmap(Pattern(256, 64), "Old"));
    ASSERT_EQ(doc.OnOpenDocument(Path(".BMP")), CBmpDoc::Result::Ok);
    // A changed comment marks the document modified, and Save writes it into the bitmap form it
    // was opened in.
    doc.SetComment("New comment");
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(doc.Save(), CBmpDoc::Result::Ok);
    EXPECT_EQ(BmpLogo::ReadBitmap(TestDir::Read(Path(".BMP"))).comment, "New comment");
    // The ".DAT" comment block holds 123 characters.
    doc.SetComment(std::string(200, 'c'));
    ASSERT_EQ(doc.SaveAs(Path(".DAT")), CBmpDoc::Result::Ok);
    const std::string dat = TestDir::Read(Path(".DAT"));
    EXPECT_EQ(BmpLogo::ReadDat(dat, 256, 64).comment, std::string(123, 'c'));
    // The five bytes after the block match the fixed sequence, so the long comment did not spill
    // past its 123 characters.
    EXPECT_EQ(dat.substr(123, 5), std::string("\0PIn\0", 5));
}

// The file dialog shows a logo's own comment, from either form, never the bitmap's header bytes;
// a bitmap the editor cannot read shows none. Files of other kinds keep the common rule.
TEST_F(BmpDocTest, FileDialogCommentOfEachForm)
{
    std::string grey = BmpLogo::WriteBitmap(Pattern(256, 64), "Grey");
    // Offset 28 is the bitmap's bits-per-dot field; 8 makes it a non-monochrome bitmap, whose
    // comment must read as empty.
    grey[28] = 8;  // eight bits per dot
    const struct {
        const char* what;
        const char* suffix;
        std::string bytes;
        int screenType;
        std::string comment;
    } cases[] = {
        {"bitmap", ".BMP", BmpLogo::WriteBitmap(Pattern(256, 64), "Easter sale"), 2, "Easter sale"},
        {"bitmap, lower-case suffix", ".bmp", BmpLogo::WriteBitmap(Pattern(256, 64), "Summer"), 2, "Summer"},
        {"bitmap without comment", ".BMP", BmpLogo::WriteBitmap(Pattern(256, 64), ""), 2, ""},
        {"bitmap that is not monochrome", ".BMP", grey, 2, ""},
        {"no bitmap at all", ".BMP", "BM garbage", 2, ""},
        {".DAT logo", ".DAT", BmpLogo::WriteDat(Pattern(256, 64), "Winter"), 2, "Winter"},
        {"record file", ".TXT", "\"C\",\"Prices\"\r\n\"H\",\"MZ4150\"\r\n", 0, "Prices"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path(c.suffix);
        TestDir::Write(path, c.bytes);
        EXPECT_EQ(PgmFileComment(path, c.screenType), c.comment);
        fs::remove(path);
    }
    // Each case's file is removed after its check, so the path no longer exists here and gives an
    // empty comment.
    EXPECT_EQ(PgmFileComment(Path(".BMP"), 2), "");
}

TEST_F(BmpDocTest, FilesThatCannotBeReadSayWhy)
{
    const std::string good = BmpLogo::WriteBitmap(Pattern(256, 64), "");
    // Each bad case is the good bitmap with one little-endian header field overwritten.
    const auto patched = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        PutLe32(bytes, at, value);
        return bytes;
    };
    std::string colour = good;
    colour[28] = 24;  // 24 bits per dot
    struct Case {
        const char* what;
        std::string bytes;
        CBmpDoc::Result result;
        const char* message;
    };
    // Offsets follow the bitmap headers: 10 the dots' offset, 18 width, 22 height, 30 compression,
    // 46 colours used. Too small a picture is its own result yet shares the "cannot be read" text.
    const Case cases[] = {
        {"not monochrome", colour, CBmpDoc::Result::NotMonochrome, "Bit map is not monochrome."},
        {"negative height", patched(22, static_cast<std::uint32_t>(-64)), CBmpDoc::Result::Unreadable,
         "DIB file cannot be read."},
        {"most negative height", patched(22, 0x80000000u), CBmpDoc::Result::Unreadable, "DIB file cannot be read."},
        {"no width", patched(18, 0), CBmpDoc::Result::Unreadable, "DIB file cannot be read."},
        {"colour table of three", patched(46, 3), CBmpDoc::Result::Unreadable, "DIB file cannot be read."},
        {"colour table past the dots", patched(10, 56), CBmpDoc::Result::Unreadable, "DIB file cannot be read."},
        {"dots cut short", good.substr(0, good.size() - 1), CBmpDoc::Result::Unreadable, "DIB file cannot be read."},
        {"dots offset past the end", patched(10, 0xFFFFFFF0u), CBmpDoc::Result::Unreadable,
         "DIB file cannot be read."},
        {"compressed", patched(30, 1), CBmpDoc::Result::Unreadable, "DIB file cannot be read."},
        {"huge", patched(18, 0x7FFFFFFF), CBmpDoc::Result::TooLarge, "DIB file is too large."},
        {"smaller than the logo", BmpLogo::WriteBitmap(Pattern(100, 64), ""), CBmpDoc::Result::TooSmall,
         "DIB file cannot be read."},
        {"not a bitmap", "GIF89a" + std::string(100, '\0'), CBmpDoc::Result::Unreadable, "DIB file cannot be read."},
        {"empty", "", CBmpDoc::Result::Unreadable, "DIB file cannot be read."},
    };
    for (const Case& c : cases) {
        TestDir::Write(Path(".BMP"), c.bytes);
        CBmpDoc doc(Profile());
        EXPECT_EQ(doc.OnOpenDocument(Path(".BMP")), c.result) << c.what;
        const std::string message = doc.Message(c.result);
        // The message's first line is the fixed text and a reason follows after a newline.
        EXPECT_EQ(message.substr(0, message.find('\n')), c.message) << c.what;
        EXPECT_NE(message.find('\n'), std::string::npos) << c.what << ": no reason given";
        // A refused open must leave the file's bytes as they were.
        EXPECT_EQ(TestDir::Read(Path(".BMP")), c.bytes) << c.what;  // nothing written
    }
}

TEST_F(BmpDocTest, ShortDatLogoAndMissingSuffix)
{
    const std::string dat = BmpLogo::WriteDat(Pattern(256, 64), "x");
    // One byte short of the 2208 a 256 x 64 logo needs gives Unreadable, and the message names
    // both counts.
    TestDir::Write(Path(".DAT"), dat.substr(0, dat.size() - 1));
    CBmpDoc doc(Profile());
    EXPECT_EQ(doc.OnOpenDocument(Path(".DAT")), CBmpDoc::Result::Unreadable);
    EXPECT_EQ(doc.Message(CBmpDoc::Result::Unreadable),
              "DIB file cannot be read.\nThe file holds 2207 bytes; a logo of 256 x 64 dots needs 2208.");
    TestDir::Write(Path(".DAT"), "");
    EXPECT_EQ(doc.OnOpenDocument(Path(".DAT")), CBmpDoc::Result::Unreadable);

    TestDir::Write(Path(".DAT"), dat);
    ASSERT_EQ(doc.OnOpenDocument(Path(".DAT")), CBmpDoc::Result::Ok);
    // A path without a suffix is refused before anything is written.
    EXPECT_EQ(doc.SaveAs(m_dir / "FILE096P"), CBmpDoc::Result::NoSuffix);
    EXPECT_EQ(doc.Message(CBmpDoc::Result::NoSuffix), "File suffix FILE096P is not correct.");
    EXPECT_FALSE(fs::exists(m_dir / "FILE096P"));
    CBmpDoc bare(Profile());
    // LoadBytes applies the same suffix rule to the name it is given.
    EXPECT_EQ(bare.LoadBytes("FILE096P", dat, 256, 64), CBmpDoc::Result::NoSuffix);
    // A file the profile gives no logo size.
    CBmpDoc plu(Profile());
    TestDir::Write(m_dir / "FILE004P.DAT", dat);
    // The profile gives FILE004P no logo size, so the ".DAT" cannot be read as a logo.
    EXPECT_EQ(plu.OnOpenDocument(m_dir / "FILE004P.DAT"), CBmpDoc::Result::NoLogoSize);
}

}  // namespace
