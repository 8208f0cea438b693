// The logo conversion library through its one entry, loaded the way its callers load it.

#include "BmpMono.h"
#include "ConvFileIo.h"
#include "ConvTestData.h"
#include "EcrDataFile.h"
#include "LogoDatFile.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>

using namespace convtest;

namespace {

using BmpMonoFn = int (*)(const char*, const char*, const char*, int, int, int, int);

// Each test loads the built library by path with dlopen and resolves BmpMono by name, so it runs
// the exported symbol rather than linked-in code.
class BmpMonoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_library = dlopen(JEX_BMPMONO_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
        m_entry = reinterpret_cast<BmpMonoFn>(dlsym(m_library, "BmpMono"));
        ASSERT_NE(m_entry, nullptr);
        // The folder name carries the process id and test name, so concurrent runs and separate
        // tests never share files; TearDown removes it.
        m_dir = std::filesystem::temp_directory_path() /
                ("bmpmono_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        if (m_library != nullptr)
            dlclose(m_library);
        std::filesystem::remove_all(m_dir);
    }
    std::string Put(const std::string& name, const std::string& bytes)
    {
        const std::string path = (m_dir / name).string();
        EXPECT_TRUE(ConvWriteFile(path, bytes));
        return path;
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    int Call(const std::string& bmp, const std::string& out, const std::string& def, int w, int h, int type)
    {
        return m_entry(bmp.c_str(), out.c_str(), def.c_str(), 0, w, h, type);
    }

    void* m_library = nullptr;
    BmpMonoFn m_entry = nullptr;
    std::filesystem::path m_dir;
};

// Builds a record-less header with the given layout and file number, field identifier 30, and the
// remaining fields zero or default.
std::string Definition(EcrLayout layout, int fileNo)
{
    return BuildEcrDataHeader({layout, static_cast<std::uint16_t>(fileNo), 30, 0, 0, {}});
}

} // namespace

TEST_F(BmpMonoTest, LogoColumnsReadBackByTheReverseConversion)
{
    // The left 200 columns form a staircase (black where y exceeds x mod 104), and the rest is
    // sparse diagonals every 7 dots. This exercises both solid and isolated dots.
    const auto black = [](int x, int y) { return x < 200 ? (y > x % 104) : ((x + y) % 7 == 0); };
    for (const EcrLayout layout : {EcrLayout::Upper, EcrLayout::Lower}) {
        const std::string bmp = Put("logo.bmp", Bmp1(432, 104, black));
        const std::string def = Put("LG.DEF", Definition(layout, 47));
        const std::string out = Path("FILE047P.DAT");
        // 432 columns of 104 dots need 104 ÷ 8 = 13 bytes each, so the call must report 432 × 13 =
        // 5616 data bytes.
        ASSERT_EQ(Call(bmp, out, def, 432, 104, 1), 432 * 13);
        std::string file;
        ASSERT_TRUE(ConvReadFile(out, file));
        ASSERT_EQ(file.size(), EcrDataOffset(layout) + 432 * 13);
        EcrDataView view;
        ASSERT_EQ(ReadEcrDataFile(file, view), EcrReadError::None);
        EXPECT_EQ(view.header.fileNo, 47);
        EXPECT_EQ(view.header.fieldId, 30);
        EXPECT_EQ(view.header.recordSize, 13u);
        EXPECT_EQ(view.header.recordCount, 432u);
        EXPECT_EQ(view.header.layout, layout);

        std::string bitmap;
        // The reverse conversion reads 432 records of 13 bytes. Because the source is already
        // 1-bit and exactly the target size, it must come back bit for bit.
        ASSERT_EQ(DecodeLogoFile(file, layout, {13, 432, false}, bitmap), LogoReadResult::Bitmap);
        // A 1-bit 432 × 104 bitmap has 54-byte rows padded to 56. That gives 56 × 104 = 5824 pixel
        // bytes plus a 62-byte header and palette, 5886 in all.
        EXPECT_EQ(bitmap.size(), 5886u);
        EXPECT_EQ(bitmap, Bmp1(432, 104, black));
    }
}

TEST_F(BmpMonoTest, GraphicMessageRowsForTheMessageSender)
{
    // 384 x 392 dots as rows of 48 bytes after a 168-byte header, from a colour picture of
    // another size.
    const std::string bmp = Put("msg.bmp", Bmp24(500, 300, [](int x, int) {
        return x < 250 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    }));
    const std::string def = Put("FILE969.HAD", Definition(EcrLayout::Upper, 969));
    ASSERT_EQ(def.size() > 0, true);
    const std::string out = Path("FILE969.TMP");
    // Rows of 384 dots take 48 bytes, and 392 rows make 18816 data bytes.
    ASSERT_EQ(Call(bmp, out, def, 384, 392, 0), 48 * 392);
    std::string file;
    ASSERT_TRUE(ConvReadFile(out, file));
    ASSERT_EQ(file.size(), 168u + 18816u);
    // Fitted to 384 x 230, centred: the rows above and below are white, the left half black.
    const auto row = [&](int y) { return file.substr(168 + static_cast<std::size_t>(y) * 48, 48); };
    EXPECT_EQ(row(0), std::string(48, '\0'));
    EXPECT_EQ(row(391), std::string(48, '\0'));
    // Scaling by 384 ÷ 500 = 0.768 gives 300 × 0.768 ≈ 230 rows, centred from row 81, so row 196
    // is inside the picture. Its black half of 250 × 0.768 = 192 dots fills 24 bytes of set bits,
    // which shows that black is written as 1.
    EXPECT_EQ(row(196), std::string(24, '\xFF') + std::string(24, '\0'));
}

TEST_F(BmpMonoTest, FailuresAreNegativeAndLeaveTheOutputAlone)
{
    const std::string bmp = Put("logo.bmp", Bmp24Solid(432, 104, {0, 0, 0}));
    const std::string def = Put("LG.DEF", Definition(EcrLayout::Upper, 47));
    // The output starts as "old" so each failing case can prove it was left unchanged.
    const std::string out = Put("FILE047P.DAT", "old");
    std::string compressed = Bmp24Solid(8, 8, {0, 0, 0});
    // Writing 1 into the compression field at byte 30 of the bitmap header makes the decoder
    // report an unsupported bitmap rather than an unreadable one.
    Le32(compressed, 30, 1);
    const struct {
        const char* what;
        std::string bmp, def;
        int width, height, type, result;
    } cases[] = {
        {"missing bitmap", Path("none.bmp"), def, 432, 104, 1, BMPMONO_BITMAP_UNREADABLE},
        {"truncated bitmap", Put("cut.bmp", Bmp24Solid(8, 8, {0, 0, 0}).substr(0, 100)), def, 432, 104, 1, BMPMONO_BITMAP_UNREADABLE},
        {"compressed bitmap", Put("rle.bmp", compressed), def, 432, 104, 1, BMPMONO_BITMAP_UNSUPPORTED},
        {"missing definition", bmp, Path("none.DEF"), 432, 104, 1, BMPMONO_DEFINITION_BAD},
        {"definition of 167 bytes", bmp, Put("short.DEF", Definition(EcrLayout::Upper, 47).substr(0, 167)), 432, 104, 1, BMPMONO_DEFINITION_BAD},
        {"definition not a header", bmp, Put("junk.DEF", std::string(168, 'x')), 432, 104, 1, BMPMONO_DEFINITION_BAD},
        {"zero width", bmp, def, 0, 104, 1, BMPMONO_BAD_ARGUMENT},
        {"unknown type", bmp, def, 432, 104, 2, BMPMONO_BAD_ARGUMENT},
    };
    // Every case must return its own error code and leave the file's contents exactly "old".
    for (const auto& c : cases) {
        EXPECT_EQ(Call(c.bmp, out, c.def, c.width, c.height, c.type), c.result) << c.what;
        std::string file;
        ASSERT_TRUE(ConvReadFile(out, file));
        EXPECT_EQ(file, "old") << c.what;
    }
    EXPECT_EQ(m_entry(nullptr, out.c_str(), def.c_str(), 0, 432, 104, 1), BMPMONO_BAD_ARGUMENT);
    // The folder does not exist, so conversion succeeds and only the final write fails.
    EXPECT_EQ(Call(bmp, Path("no/such/folder/FILE047P.DAT"), def, 432, 104, 1), BMPMONO_WRITE_FAILED);
}
