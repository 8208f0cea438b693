// Which bitmaps the conversion lists take, and the working copies and work folder.

#include "ConvFileIo.h"
#include "ConvTestData.h"
#include "TestDir.h"
#include "UTBmjex.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace convtest;

namespace {

// 1-bit test bitmap with its even columns set.
std::string Mono(int w, int h)
{
    return Bmp1(w, h, [](int x, int) { return x % 2 == 0; });
}

std::string Compressed(std::string bmp)
{
    // Offset 30 is the compression field; 1 marks the bitmap compressed, which the check refuses
    // even when loose.
    Le32(bmp, 30, 1);
    return bmp;
}

} // namespace

TEST(UTBmjex, StrictAndLooseChecksOfTheBitmapSize)
{
    TestDir dir;
    std::string topDown = Bmp24Solid(104, 432, {0, 0, 0});
    Le32(topDown, 22, static_cast<std::uint32_t>(-432));
    std::string eightBit = Bmp1(104, 432, [](int, int) { return true; });
    Le16(eightBit, 28, 8);  // 8 bits per pixel with the two-colour table of a 1-bit bitmap
    const struct {
        const char* what;
        std::string bytes;
        bool loose;
        bool taken;
    } cases[] = {
        // Logo of 104 x 432 (settings 52 and 53), strict.
        {"exact size, 1 bit", Mono(104, 432), false, true},
        {"exact size, 24 bits", Bmp24Solid(104, 432, {1, 2, 3}), false, true},
        {"exact size, stored top-down", topDown, false, true},
        {"width and height exchanged as H/2 x 2W", Mono(216, 208), false, true},
        {"plain exchange", Mono(432, 104), false, false},
        {"one dot narrower", Mono(103, 432), false, false},
        {"colour table of the wrong length", eightBit, false, false},
        // Loose: smaller is fine at exactly the bits per pixel asked for (24).
        {"smaller, 24 bits, loose", Bmp24Solid(10, 10, {0, 0, 0}), true, true},
        {"smaller, 1 bit, loose", Mono(10, 10), true, false},
        {"smaller, strict", Bmp24Solid(10, 10, {0, 0, 0}), false, false},
        {"wider, loose", Bmp24Solid(105, 10, {0, 0, 0}), true, false},
        {"compressed", Compressed(Bmp24Solid(10, 10, {0, 0, 0})), true, false},
    };
    UTBmjex check;
    // Limits of 104 × 432 at 24 bits. Strict takes exactly that size at either depth shown, or the
    // exchange 432 / 2 × 104 × 2 = 216 × 208. Loose also takes smaller bitmaps, but only at 24
    // bits and never wider.
    check.SetLimits(104, 432, 24);
    for (const auto& c : cases) {
        // Each case rewrites the same file before it is checked.
        const std::string path = dir.path() + "/case.bmp";
        TestDir::Write(path, c.bytes);
        EXPECT_EQ(check.ChkBmpFile(path, c.loose), c.taken) << c.what;
    }
    // A missing file is refused even by the loose check.
    EXPECT_FALSE(check.ChkBmpFile(dir.path() + "/missing.bmp", true));
}

TEST(UTBmjex, WorkingCopiesAndTheWorkFolder)
{
    TestDir dir;
    const std::string work = dir.path() + "/temp";
    // Creates the work folder when it does not yet exist.
    UTBmjex::ClearWorkFol(work);
    ASSERT_TRUE(std::filesystem::is_directory(work));
    const std::string source = dir.path() + "/a.bmp";
    TestDir::Write(source, "picture");
    ASSERT_TRUE(UTBmjex::CopyWorkFile(source, work + "/a.bmp"));
    EXPECT_EQ(TestDir::Read(work + "/a.bmp"), "picture");
    // The same file named in another letter case is not copied onto itself.
    EXPECT_TRUE(UTBmjex::CopyWorkFile(work + "/a.bmp", work + "/A.BMP"));
    EXPECT_FALSE(std::filesystem::exists(work + "/A.BMP"));
    // A missing source fails and leaves no target behind.
    EXPECT_FALSE(UTBmjex::CopyWorkFile(dir.path() + "/missing.bmp", work + "/b.bmp"));
    EXPECT_FALSE(std::filesystem::exists(work + "/b.bmp"));

    std::filesystem::create_directories(work + "/keep");
    // Clearing deletes the files but leaves subfolders in place.
    UTBmjex::ClearWorkFol(work);
    EXPECT_FALSE(std::filesystem::exists(work + "/a.bmp"));
    EXPECT_TRUE(std::filesystem::is_directory(work + "/keep"));
}
