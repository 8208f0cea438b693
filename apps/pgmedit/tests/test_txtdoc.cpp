// The program document: loading by the profile's fields, writing fields in place, and saving
// so that nothing but the edited bytes changes, atomically, without overwriting a file that
// another program changed.

#include "CTxtDoc.h"
#include "PgmTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class TxtDocTest : public ::testing::Test {
protected:
    // Every test starts from the test profile and a three-record FILE004P.TXT in its own folder.
    void SetUp() override
    {
        TestDir::Write(m_dir / "MZ4150.ini", kPgmTestProfile);
        TestDir::Write(Path(), PgmTestFile());
    }
    std::string Path(const char* name = "FILE004P.TXT") const { return m_dir / name; }
    // The comment and machine name default to the values that match the test file. Passing another
    // comment marks the document changed, as the comment test shows.
    CTxtDoc::LoadResult Open(CTxtDoc& doc, const std::string& path, const char* comment = "n:P0004:",
                             const char* ecr = "MZ4150")
    {
        return doc.OnOpenDocument(path, comment, ecr);
    }
    CCutilProfile Profile() const { return CCutilProfile(m_dir / "MZ4150.ini"); }

    TestDir m_dir;
};

// Widths, types, title, editability and mask all follow the profile's definition for this file.
TEST_F(TxtDocTest, OpensFileWithTheProfilesFields)
{
    CTxtDoc doc(Profile());
    ASSERT_EQ(Open(doc, Path()), CTxtDoc::LoadResult::Ok);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetRecordCount(), 3u);
    ASSERT_EQ(doc.GetFieldCount(), 5);
    const std::vector<int> widths = {4, 6, 6, 2, 4};
    const std::vector<int> types = {FIELD_CLASS_PLUCODE, FIELD_CLASS_CHAR, FIELD_CLASS_PRICE, FIELD_CLASS_BIT,
                                    FIELD_CLASS_QTY};
    for (int f = 0; f < 5; ++f) {
        EXPECT_EQ(doc.GetFieldWidth(f), widths[f]) << f;
        EXPECT_EQ(doc.GetFieldType(f), types[f]) << f;
    }
    EXPECT_EQ(doc.GetFieldTitle(1), "Description");
    // Index 3 is the profile's field number 6. BitFields below is addressed by that number, not by
    // the index.
    EXPECT_EQ(doc.GetFieldNumber(3), 6);
    EXPECT_FALSE(doc.IsFieldEditable(4));
    std::string mask;
    EXPECT_TRUE(doc.GetFieldMask(3, mask));
    EXPECT_EQ(mask, "F0");
    EXPECT_EQ(doc.GetField(2, 1), "MILK,1");  // a comma inside a character field
    EXPECT_EQ(doc.GetField(0, 3), "a5");
    EXPECT_EQ(doc.GetField(7, 0), "    ");    // past the last record
    EXPECT_FALSE(doc.IsSpecialBitFile());
    std::vector<std::int32_t> digits;
    EXPECT_TRUE(doc.BitFields().GetDigitsArray(6, 0, digits));
}

TEST_F(TxtDocTest, AllFieldsModeMakesReadOnlyFieldsEditable)
{
    CCutilProfile profile = Profile();
    // All-fields mode is set on the profile before the document is built from it.
    profile.SetAllFields(true);
    CTxtDoc doc(profile);
    ASSERT_EQ(Open(doc, Path()), CTxtDoc::LoadResult::Ok);
    EXPECT_TRUE(doc.IsFieldEditable(4));
    EXPECT_TRUE(doc.AllFieldsEditable());
}

TEST_F(TxtDocTest, LoadFailuresGiveTheirMessages)
{
    // All three files hold the same bytes, so the load error each gives depends on its name as the
    // profile knows it.
    TestDir::Write(Path("FILE009P.TXT"), PgmTestFile());
    TestDir::Write(Path("NOTES.TXT"), PgmTestFile());
    TestDir::Write(Path("FILE022P.TXT"), PgmTestFile());  // three records where five are required
    struct Case {
        const char* name;
        CTxtDoc::LoadResult result;
        const char* message;
    } cases[] = {
        {"MISSING.TXT", CTxtDoc::LoadResult::CannotOpen, ""},
        {"NOTES.TXT", CTxtDoc::LoadResult::NoFileInfo, "File information cannot be found."},
        {"FILE009P.TXT", CTxtDoc::LoadResult::NoPgmFields, "PGM field definition cannot be found."},
        {"FILE022P.TXT", CTxtDoc::LoadResult::NoBitFields, "BIT field definition cannot be found"},
    };
    for (const Case& c : cases) {
        CTxtDoc doc(Profile());
        EXPECT_EQ(Open(doc, Path(c.name)), c.result) << c.name;
        // The message depends on the result alone, and for CannotOpen it is empty.
        EXPECT_STREQ(CTxtDoc::LoadMessage(c.result), c.message);
    }
}

TEST_F(TxtDocTest, SaveChangesOnlyTheEditedBytes)
{
    const std::string before = TestDir::Read(Path());
    CTxtDoc doc(Profile());
    ASSERT_EQ(Open(doc, Path()), CTxtDoc::LoadResult::Ok);
    ASSERT_TRUE(doc.SetField(1, 2, "12"));       // price, right-aligned
    ASSERT_TRUE(doc.SetField(2, 1, "TEA"));      // character, padded with blanks
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(doc.Save(), CTxtDoc::SaveResult::Saved);
    EXPECT_FALSE(doc.IsModified());

    std::string expected = before;
    // The edits are found by the old field contents: price 001484 becomes 000012, and MILK,1
    // becomes TEA and three blanks, each keeping its width of six.
    const std::size_t price = expected.find("001484");
    expected.replace(price, 6, "000012");
    const std::size_t text = expected.find("MILK,1");
    expected.replace(text, 6, "TEA   ");
    EXPECT_EQ(TestDir::Read(Path()), expected);
    // Nothing of the temporary file is left beside it.
    int files = 0;
    // Only the profile and the data file may remain, so no temporary file from the save may be
    // left.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
        ++files;
    EXPECT_EQ(files, 2);
}

TEST_F(TxtDocTest, ChangedCommentRewritesOnlyTheCommentLine)
{
    CTxtDoc doc(Profile());
    // A comment other than the file's own marks the document changed straight after opening, and
    // saving replaces just the first line.
    ASSERT_EQ(Open(doc, Path(), "Summer prices"), CTxtDoc::LoadResult::Ok);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(doc.Save(), CTxtDoc::SaveResult::Saved);
    std::string expected = PgmTestFile();
    expected.replace(0, expected.find("\r\n"), "\"C\",\"Summer prices\"");
    EXPECT_EQ(TestDir::Read(Path()), expected);

    CTxtDoc same(Profile());
    // Reopened with the comment now in the file, the document starts unchanged and its records
    // read as before.
    ASSERT_EQ(Open(same, Path(), "Summer prices"), CTxtDoc::LoadResult::Ok);
    EXPECT_FALSE(same.IsModified());
    EXPECT_EQ(same.GetField(2, 1), "MILK,1");
}

TEST_F(TxtDocTest, SetFieldRefusesWhatTheFileCannotHold)
{
    CTxtDoc doc(Profile());
    ASSERT_EQ(Open(doc, Path()), CTxtDoc::LoadResult::Ok);
    const std::string before = doc.Bytes();
    // A quote or a line break inside a value, record 3 of three and field 9 of five are each
    // refused. A refusal leaves both the bytes and the changed flag alone.
    EXPECT_FALSE(doc.SetField(0, 1, "A\"B"));
    EXPECT_FALSE(doc.SetField(0, 1, "A\r\nB"));
    EXPECT_FALSE(doc.SetField(3, 1, "PAST"));
    EXPECT_FALSE(doc.SetField(0, 9, "NONE"));
    EXPECT_EQ(doc.Bytes(), before);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(TxtDocTest, FileChangedOnDiskIsNotOverwrittenUnlessAsked)
{
    CTxtDoc doc(Profile());
    ASSERT_EQ(Open(doc, Path()), CTxtDoc::LoadResult::Ok);
    ASSERT_TRUE(doc.SetField(0, 1, "CAKE"));
    // This is another program's version: the test file plus a fourth record, written after the
    // document was read.
    const std::string other = PgmTestFile() + PgmTestRecord(4, "00C1", "EGGS  ", "000120", "00", "0001");
    TestDir::Write(Path(), other);
    EXPECT_TRUE(doc.ChangedOnDisk());
    // A plain Save() refuses to overwrite it and keeps the edit pending.
    EXPECT_EQ(doc.Save(), CTxtDoc::SaveResult::ChangedOnDisk);
    EXPECT_EQ(TestDir::Read(Path()), other);
    EXPECT_TRUE(doc.IsModified());

    // Save(true) overwrites anyway, after which the file on disk matches the document again.
    ASSERT_EQ(doc.Save(true), CTxtDoc::SaveResult::Saved);
    EXPECT_NE(TestDir::Read(Path()).find("CAKE  "), std::string::npos);
    EXPECT_FALSE(doc.ChangedOnDisk());
}

TEST_F(TxtDocTest, FailedSaveKeepsTheOldFileAndTheEdits)
{
    std::filesystem::create_directory(m_dir / "sub");
    const std::string path = m_dir / "sub/FILE004P.TXT";
    TestDir::Write(path, PgmTestFile());
    CTxtDoc doc(Profile());
    ASSERT_EQ(Open(doc, path), CTxtDoc::LoadResult::Ok);
    ASSERT_TRUE(doc.SetField(0, 1, "CAKE"));
    // A folder that no longer exists: the temporary file cannot even be made.
    std::filesystem::rename(m_dir / "sub", m_dir / "gone");
    // The failed save leaves the old file, now under the new folder name, untouched, and the edit
    // stays unsaved.
    EXPECT_EQ(doc.Save(true), CTxtDoc::SaveResult::WriteFailed);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(TestDir::Read(m_dir / "gone/FILE004P.TXT"), PgmTestFile());
}

TEST_F(TxtDocTest, SaveKeepsTheFilesPermissionsAndWritesThroughALink)
{
    std::filesystem::permissions(Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    std::filesystem::create_symlink(Path(), m_dir / "LINK004P.TXT");
    CTxtDoc doc(Profile());
    // Opened by the link's own name, the file gets no file information, so the link is only read
    // back below.
    ASSERT_EQ(Open(doc, m_dir / "LINK004P.TXT"), CTxtDoc::LoadResult::NoFileInfo);
    CTxtDoc plain(Profile());
    ASSERT_EQ(Open(plain, Path()), CTxtDoc::LoadResult::Ok);
    ASSERT_TRUE(plain.SetField(0, 1, "CAKE"));
    // The save replaces the file's contents but must keep its permission bits, and the link must
    // still be a link that shows the new bytes.
    ASSERT_EQ(plain.Save(), CTxtDoc::SaveResult::Saved);
    EXPECT_EQ(std::filesystem::status(Path()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "LINK004P.TXT"));
    EXPECT_EQ(TestDir::Read(m_dir / "LINK004P.TXT"), TestDir::Read(Path()));
}

// Files that break the format's promises open without damage: every field reads as its width,
// and a save without edits gives back the very bytes that were read.
TEST_F(TxtDocTest, BadFilesOpenWithoutDamage)
{
    const std::string good = PgmTestFile();
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"records of two lengths", good + "00004,\"00C1\",\"LONGER TEXT\",\"000120\",\"00\",\"0001\"\r\n"},
        {"no record line", std::string(kPgmTestHeader)},
        {"partial last line", good + "00004,\"00C1\",\"EG"},
        {"bytes above 127", good + "00004,\"00C1\",\"\xE9\xFF\x80\xA0  \",\"000120\",\"00\",\"0001\"\r\n"},
        {"no line ends", std::string(good.size(), 'x')},
        {"empty file", std::string()},
        {"short record", std::string(kPgmTestHeader) + "00001,\"00A1\"\r\n00002,\"00A2\"\r\n"},
    };
    for (const auto& c : cases) {
        TestDir::Write(Path(), c.bytes);
        // The comment is read from the file itself, so opening marks no change and a save can give
        // back the very bytes.
        const std::string comment = EcrText::ReadComment(Path());
        CTxtDoc doc(Profile());
        ASSERT_EQ(doc.OnOpenDocument(Path(), comment, "MZ4150"), CTxtDoc::LoadResult::Ok) << c.what;
        EXPECT_FALSE(doc.IsModified()) << c.what;
        // The loop runs one record past the last, where fields must also read at their full width.
        for (std::size_t r = 0; r < doc.GetRecordCount() + 1; ++r)
            for (int f = 0; f < doc.GetFieldCount(); ++f)
                EXPECT_EQ(doc.GetField(r, f).size(), std::size_t(doc.GetFieldWidth(f))) << c.what;
        ASSERT_EQ(doc.Save(), CTxtDoc::SaveResult::Saved) << c.what;
        EXPECT_EQ(TestDir::Read(Path()), c.bytes) << c.what;
        // Eight characters go into a field six wide. Whether each call is refused or not, the file
        // must not change length.
        for (std::size_t r = 0; r < doc.GetRecordCount(); ++r)
            (void)doc.SetField(r, 1, "ABCDEFGH");
        EXPECT_EQ(doc.Bytes().size(), c.bytes.size()) << c.what;
    }
}

// Find moves down, or up when up is set, from the starting record without matching in that record
// itself. It compares only within the given field and reports the record and the offset inside
// that field.
TEST_F(TxtDocTest, FindLooksOnlyInTheField)
{
    CTxtDoc doc(Profile());
    ASSERT_EQ(Open(doc, Path()), CTxtDoc::LoadResult::Ok);
    struct Case {
        std::size_t from;
        int field;
        const char* text;
        bool up;
        long long record;  // -1: not found
        std::size_t position;
    } cases[] = {
        {0, 1, "READ", false, 1, 1},
        {0, 1, "K,1", false, 2, 3},     // a comma of the value is part of it
        {0, 0, "0008", false, -1, 0},   // only in another field
        {0, 1, "LLS", false, -1, 0},    // only in the starting record
        {2, 1, "LLS", true, 0, 2},
        {0, 1, "LLS", true, -1, 0},     // up from the first record
        {0, 2, "00009", false, 2, 0},
        {0, 1, "\"", false, -1, 0},
        {0, 1, "S \",", false, -1, 0},  // a match that runs out of the field
    };
    // The quotes around a field are not part of it, so searching for a quote, or for text running
    // past the field's end, finds nothing.
    for (const Case& c : cases) {
        const auto found = doc.Find(c.from, c.field, c.text, c.up);
        if (c.record < 0) {
            EXPECT_FALSE(found) << c.text;
            continue;
        }
        ASSERT_TRUE(found) << c.text;
        EXPECT_EQ(found->record, std::size_t(c.record)) << c.text;
        EXPECT_EQ(found->position, c.position) << c.text;
    }
}

}  // namespace
