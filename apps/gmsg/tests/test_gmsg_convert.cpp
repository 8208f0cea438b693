// Conversion and packing over a program folder of its own, with a test conversion library in
// the place of the real one: what the library is handed, which box each failure gives, and
// that a package is only ever made from what the library wrote for this bitmap.

#include "GmsgConvert.h"
#include "GmsgTestFolder.h"

#include <gtest/gtest.h>

namespace {

using Folder = CGmsgTestFolder;
using Messages = std::vector<GmsgMsg>;

GmsgConversion Convert(const Folder& folder, const std::filesystem::path& bitmap)
{
    return GmsgConvertAndPack(folder.Folder(), bitmap, bitmap.stem().string());
}

} // namespace

TEST(GmsgConvert, ABitmapBecomesAPackageNamedAfterIt)
{
    Folder folder;
    const auto bitmap = folder.Bitmap("Logo.bmp", 300);
    const GmsgConversion result = Convert(folder, bitmap);
    EXPECT_EQ(result.messages, Messages{});
    ASSERT_TRUE(result.racPath);
    EXPECT_EQ(*result.racPath, folder.Path("Logo.RAC"));
    EXPECT_EQ(Folder::Read(folder.Path("Logo.RAC")), Folder::ExpectedPackage(300));
    // Bitmap, data file, definition, 0, width 384, height 392, type 0.
    EXPECT_EQ(folder.Calls(), std::vector<std::string>{bitmap.string() + "|" + folder.Path("FILE969.TMP").string() +
                                                       "|" + folder.Path("FILE969.HAD").string() + "|0|384|392|0"});
}

TEST(GmsgConvert, ADataFileWithoutPictureGivesTheHeaderAlone)
{
    Folder folder;
    qputenv("JEX_FAKE_BMPMONO_DATA", "0");
    const GmsgConversion result = Convert(folder, folder.Bitmap("EMPTY.BMP", 10));
    EXPECT_EQ(result.messages, Messages{});
    ASSERT_TRUE(result.racPath);
    EXPECT_EQ(Folder::Read(*result.racPath), Folder::ExpectedPackage(10, 0));
    EXPECT_EQ(Folder::Read(*result.racPath).size(), 1024u);
}

// Without a definition of exactly 168 bytes nothing is converted and no package written.
TEST(GmsgConvert, TheDefinitionMustBe168Bytes)
{
    for (const std::size_t size : {0, 167, 169}) {
        SCOPED_TRACE(size);
        Folder folder;
        if (size == 0)
            std::filesystem::remove(folder.Path(kGmsgDefinitionFile));
        else
            Folder::Write(folder.Path(kGmsgDefinitionFile), Folder::Bytes(size, 0));
        const GmsgConversion result = Convert(folder, folder.Bitmap("LOGO.BMP", 50));
        EXPECT_EQ(result.messages, Messages{GmsgMsg::NoDefinition});
        EXPECT_FALSE(result.racPath);
        EXPECT_FALSE(std::filesystem::exists(folder.Path("LOGO.RAC")));
        EXPECT_TRUE(folder.Calls().empty());
    }
}

TEST(GmsgConvert, NoProgramFolderOrNoBitmap)
{
    Folder folder;
    EXPECT_EQ(GmsgConvertAndPack({}, folder.Bitmap("LOGO.BMP", 50), "LOGO").messages,
              Messages{GmsgMsg::NoModulePath});
    EXPECT_EQ(GmsgConvertAndPack(folder.Folder(), {}, "").messages, Messages{GmsgMsg::NoBitmap});
    EXPECT_TRUE(folder.Calls().empty());
}

// A data file left by an earlier conversion is never packed as the new picture: whatever went
// wrong with the library, the conversion ends after its box and the package of that name (here
// one made earlier from the same bitmap) stays as it was.
TEST(GmsgConvert, AFailedLibraryNeverPacksAnOldDataFile)
{
    struct Case {
        const char* what;
        Folder::Library library;
        const char* result;
        const char* dataBytes;
        GmsgMsg message;
    };
    const Case cases[] = {
        {"library missing", Folder::Library::None, "0", "18816", GmsgMsg::LibraryNotLoaded},
        {"entry missing", Folder::Library::WithoutEntry, "0", "18816", GmsgMsg::EntryNotFound},
        {"negative result, data file written", Folder::Library::Converting, "-1", "18816", GmsgMsg::LibraryFailed},
        {"negative result, nothing written", Folder::Library::Converting, "-3", "-1", GmsgMsg::LibraryFailed},
        {"success claimed, nothing written", Folder::Library::Converting, "0", "-1", GmsgMsg::TmpOpenError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder(c.library);
        const Folder::Bytes stale(168 + 18816, 0x5A);
        Folder::Write(folder.Path(kGmsgTemporaryFile), stale);
        const Folder::Bytes earlier{'o', 'l', 'd'};
        Folder::Write(folder.Path("LOGO.RAC"), earlier);
        qputenv("JEX_FAKE_BMPMONO_RESULT", c.result);
        qputenv("JEX_FAKE_BMPMONO_DATA", c.dataBytes);

        const GmsgConversion result = Convert(folder, folder.Bitmap("LOGO.BMP", 77));
        EXPECT_EQ(result.messages, Messages{c.message});
        EXPECT_FALSE(result.racPath);
        EXPECT_EQ(Folder::Read(folder.Path("LOGO.RAC")), earlier);
    }
}

// The next conversion after a failed one works on fresh output only.
TEST(GmsgConvert, EachConversionPacksItsOwnOutput)
{
    Folder folder;
    ASSERT_TRUE(Convert(folder, folder.Bitmap("A.BMP", 10)).racPath);
    qputenv("JEX_FAKE_BMPMONO_RESULT", "-1");
    qputenv("JEX_FAKE_BMPMONO_DATA", "-1");
    EXPECT_EQ(Convert(folder, folder.Bitmap("B.BMP", 20)).messages, Messages{GmsgMsg::LibraryFailed});
    EXPECT_FALSE(std::filesystem::exists(folder.Path("B.RAC")));
    qunsetenv("JEX_FAKE_BMPMONO_RESULT");
    qunsetenv("JEX_FAKE_BMPMONO_DATA");
    ASSERT_TRUE(Convert(folder, folder.Bitmap("B.BMP", 20)).racPath);
    EXPECT_EQ(Folder::Read(folder.Path("A.RAC")), Folder::ExpectedPackage(10));
    EXPECT_EQ(Folder::Read(folder.Path("B.RAC")), Folder::ExpectedPackage(20));
}
