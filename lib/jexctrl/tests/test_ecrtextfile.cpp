// ECR program text files: finding header and records, the comment rules, fields read and written
// in place, and the header block the writers produce.

#include "EcrTextFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace {

using namespace EcrText;

// Each header line ends in CR LF. kC is 16 bytes, so a comment that is k characters longer moves
// every later offset by k, as the deltas in the replacement cases show.
const std::string kC = "\"C\",\"n:P0002:\"\r\n";
// kH is byte for byte the H line that MakeHeaderBlock writes for code 32 and kJan2005, so files
// built from kHeader match what the writers produce.
const std::string kH = "\"H\",\"32\",\"01\",\"0000\",\"050101\",\"0907\",\"0001\",\"00\",\"02\"\r\n";
const std::string kF = "\"F\",\"FILE002\",\"P\",\"P\",\"0001\"\r\n";
const std::string kHeader = kC + kH + kF;

// For n below 10 this gives a 26-byte five-digit record: the number, then three quoted fields. The
// second field holds a comma that must not split it. Rec6 gives 15 bytes and Rec4 13, since each
// carries one field.
std::string Rec5(int n) { return "0000" + std::to_string(n) + ",\"1234\",\"ab,c\",\"xy\"\r\n"; }
std::string Rec6(int n) { return "00000" + std::to_string(n) + ",\"1234\"\r\n"; }
std::string Rec4(int n) { return "000" + std::to_string(n) + ",\"1234\"\r\n"; }

// Each test gets its own empty folder under the system temp directory, and the folder is removed
// afterwards with all its contents.
class ScratchDir : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ecrtext.XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so the string's own buffer must be passed. A null
        // result means no folder was made, and the test stops there.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_dir + "/" + name;
        // Binary mode writes CR LF and NUL bytes exactly as given, which the layout and comment
        // tests depend on.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    }
    std::string m_dir;
};

// ---------------------------------------------------------------------------------------------
// Finding header and records

struct LayoutCase {
    const char* what;
    std::string bytes;
    // Decides which record shapes count. The cases show Editor taking four-, five- and six-digit
    // records, while TaxTable takes four digits but not six.
    ScanForm form;
    // Expected bytes before the first record line. When no record is recognised, the header spans
    // the whole input.
    std::size_t headerLength;
    std::size_t recordLength;
    // In every case below, this equals the bytes after the header divided by the first record's
    // length, rounded down.
    std::size_t recordCount;
    // Expected text of the C line, including its CR LF when it has one. Empty means no C line was
    // taken.
    std::string cLine;
};
// Lets gtest name a failing case by its description instead of dumping the bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.what; }

class EcrTextFindLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(EcrTextFindLayout, FindsHeaderAndRecords)
{
    const LayoutCase& c = GetParam();
    const Layout layout = FindLayout(c.bytes, c.form);
    EXPECT_EQ(layout.headerLength, c.headerLength) << c.what;
    EXPECT_EQ(layout.recordLength, c.recordLength) << c.what;
    EXPECT_EQ(layout.recordCount, c.recordCount) << c.what;
    EXPECT_EQ(layout.cLine, c.cLine) << c.what;
    // HasCLine must agree with cLine being non-empty, so an empty expected line also checks that
    // no C line is reported.
    EXPECT_EQ(layout.HasCLine(), !c.cLine.empty()) << c.what;
}

const std::string kFive = kHeader + Rec5(1) + Rec5(2) + Rec5(3);
const std::string kSix = kHeader + Rec6(1) + Rec6(2);
// Lines end in LF alone, and FindLayout splits only at CR LF, so this is one line. CommentFromText
// and ReadComment still read its comment.
const std::string kLfOnly = "\"C\",\"lf\"\n\"H\",\"32\"\n00001,\"ab\"\n00002,\"cd\"\n";

// Worked numbers: in the unequal-lengths case the first record is 11 bytes and 11 + 26 + 26 = 63
// bytes follow the header, so the count is 63 / 11 = 5. A 9-byte partial after two 26-byte records
// gives 61 / 26 = 2. With two C lines, both stay in the header and the later one is taken. A lone
// CR does not end the C line, so the header is 11 bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, EcrTextFindLayout,
    testing::Values(
        LayoutCase{"five digits", kFive, ScanForm::Editor, kHeader.size(), Rec5(1).size(), 3, kC},
        LayoutCase{"six digits, editor", kSix, ScanForm::Editor, kHeader.size(), Rec6(1).size(), 2,
                   kC},
        LayoutCase{"six digits, tax table form sees only header", kSix, ScanForm::TaxTable,
                   kSix.size(), 0, 0, kC},
        LayoutCase{"four digits, tax table form", kHeader + Rec4(1) + Rec4(2), ScanForm::TaxTable,
                   kHeader.size(), Rec4(1).size(), 2, kC},
        LayoutCase{"only the header", kHeader, ScanForm::Editor, kHeader.size(), 0, 0, kC},
        LayoutCase{"trailing partial record not counted", kHeader + Rec5(1) + Rec5(2) + "00003,\"12",
                   ScanForm::Editor, kHeader.size(), Rec5(1).size(), 2, kC},
        LayoutCase{"no header lines", Rec5(1) + Rec5(2), ScanForm::Editor, 0, Rec5(1).size(), 2, ""},
        LayoutCase{"empty file", "", ScanForm::Editor, 0, 0, 0, ""},
        LayoutCase{"later C line wins", kC + "\"C\",\"two\"\r\n" + kH + Rec5(1), ScanForm::Editor,
                   kC.size() + 11 + kH.size(), Rec5(1).size(), 1, "\"C\",\"two\"\r\n"},
        LayoutCase{"header in another order", kH + kF + kC + Rec5(1), ScanForm::Editor,
                   kHeader.size(), Rec5(1).size(), 1, kC},
        LayoutCase{"bare line feeds: one long line, no C line taken", kLfOnly, ScanForm::Editor,
                   kLfOnly.size(), 0, 0, ""},
        LayoutCase{"unterminated C line alone", "\"C\",\"x\"", ScanForm::Editor, 7, 0, 0,
                   "\"C\",\"x\""},
        LayoutCase{"last record without CR LF is the only record",
                   kHeader + "00001,\"ab\"", ScanForm::Editor, kHeader.size(), 10, 1, kC},
        LayoutCase{"unequal record lengths use the first one", kHeader + "00001,\"a\"\r\n" +
                   Rec5(2) + Rec5(3), ScanForm::Editor, kHeader.size(), 11,
                   (Rec5(2).size() * 2 + 11) / 11, kC},
        LayoutCase{"lone CR is no line end", "\"C\",\"a\rb\"\r\n0001,\"x\"\r\n", ScanForm::Editor,
                   11, 10, 1, "\"C\",\"a\rb\"\r\n"}));

// ---------------------------------------------------------------------------------------------
// The comment as the file lists read it

struct CommentCase {
    const char* what;
    std::string text;
    std::string comment;
};
void PrintTo(const CommentCase& c, std::ostream* out) { *out << c.what; }

class EcrTextComment : public testing::TestWithParam<CommentCase> {};

TEST_P(EcrTextComment, ReadsComment)
{
    EXPECT_EQ(CommentFromText(GetParam().text), GetParam().comment) << GetParam().what;
}

// A 300-character line uses up two of the three line reads CommentFromText makes, and a
// 600-character line uses all three, so the C line behind it is not reached.
const std::string kLong300(300, 'x');
const std::string kLong600(600, 'x');

// The cases show these rules. Only the first three reads are looked at. The first line holding the
// C tag decides, even when its comment is empty. The tag need not start the line. The comment ends
// at the closing quote, the line end or a NUL, whichever comes first, and commas stay in it.
INSTANTIATE_TEST_SUITE_P(
    Texts, EcrTextComment,
    testing::Values(
        CommentCase{"CR LF line", kHeader, "n:P0002:"},
        CommentCase{"LF line gives the same", "\"C\",\"n:P0002:\"\n\"H\"\n", "n:P0002:"},
        CommentCase{"third line", kH + kF + kC, "n:P0002:"},
        CommentCase{"fourth line is too late", kH + kF + kF + kC, ""},
        CommentCase{"a long first line takes two of the three reads",
                    kLong300 + "\r\n" + kC, "n:P0002:"},
        CommentCase{"a very long first line takes all three", kLong600 + "\r\n" + kC, ""},
        CommentCase{"C tag not at line start", "xy\"C\",\"abc\"\r\n", "abc"},
        CommentCase{"first line with the tag decides", "\"C\",\"\"\r\n\"C\",\"late\"\r\n", ""},
        CommentCase{"tag alone", "\"C\"\r\n", ""},
        CommentCase{"tag and comma", "\"C\",\r\n", ""},
        CommentCase{"opening quote only", "\"C\",\"\r\n", ""},
        CommentCase{"one character", "\"C\",\"a\"\r\n", "a"},
        CommentCase{"no line end after the last line", "\"C\",\"n:P0795:\"", "n:P0795:"},
        CommentCase{"closing quote missing", "\"C\",\"abc\r\n", "abc"},
        CommentCase{"NUL ends the line", std::string("\"C\",\"ab\0cd\"\r\n", 13), "ab"},
        CommentCase{"comma inside the comment", "\"C\",\"a,b\"\r\n", "a,b"},
        CommentCase{"empty text", "", ""},
        CommentCase{"no C line", kH + kF + Rec5(1), ""}));

TEST(EcrTextCommentPiece, ReadsCommentUpToTheLimitOfOnePiece)
{
    const std::string comment(247, 'c');   // C line of 254 characters with its line feed
    // A C line at the size of one read comes back whole, with no character lost at the piece
    // boundary.
    EXPECT_EQ(CommentFromText("\"C\",\"" + comment + "\"\r\n"), comment);
}

using EcrTextReadComment = ScratchDir;

// A missing path, a folder and an empty file all give an empty comment rather than an error.
TEST_F(EcrTextReadComment, ReadsFromFileAndGivesEmptyWhenUnreadable)
{
    EXPECT_EQ(ReadComment(Write("FILE002P.TXT", kFive)), "n:P0002:");
    EXPECT_EQ(ReadComment(Write("lf.txt", kLfOnly)), "lf");
    EXPECT_EQ(ReadComment(m_dir + "/missing.TXT"), "");
    EXPECT_EQ(ReadComment(m_dir), "");
    EXPECT_EQ(ReadComment(Write("empty.TXT", "")), "");
}

// ---------------------------------------------------------------------------------------------
// Replacing the comment of a loaded file

struct ReplaceCase {
    const char* what;
    std::string before;
    std::string comment;
    std::string after;
    // Change in file length the replacement must report, new length minus old.
    std::ptrdiff_t delta;
    // Expected modified flag. It stays false when the new comment differs from the old one only in
    // letter case, even though the bytes are still rewritten.
    bool modified;
};
void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.what; }

class EcrTextReplaceComment : public testing::TestWithParam<ReplaceCase> {};

TEST_P(EcrTextReplaceComment, ReplacesCommentAndKeepsLayout)
{
    const ReplaceCase& c = GetParam();
    std::string bytes = c.before;
    Layout layout = FindLayout(bytes);
    // ReplaceComment takes the layout by reference and adjusts it, so the record count saved here
    // must come out unchanged.
    const std::size_t records = layout.recordCount;
    const CommentChange change = ReplaceComment(bytes, layout, c.comment);
    EXPECT_EQ(change.error, Error::None) << c.what;
    EXPECT_EQ(bytes, c.after) << c.what;
    EXPECT_EQ(change.delta, c.delta) << c.what;
    EXPECT_EQ(change.modified, c.modified) << c.what;
    // The updated layout is what a fresh scan of the new bytes finds.
    EXPECT_EQ(layout, FindLayout(bytes)) << c.what;
    EXPECT_EQ(layout.recordCount, records) << c.what;
}

const std::string kBody = kH + kF + Rec5(1) + Rec5(2);

// A C line is 8 bytes plus its comment, so kC is 16. The comment x therefore gives 9 - 16 = -7,
// inserting new adds 11, and ending the 7-byte unterminated line adds the 2 bytes of CR LF.
// Removing a comment drops only the C line the layout took, which is the later one. The LF-only
// file gains a new C line in front, because its own C line is never taken.
INSTANTIATE_TEST_SUITE_P(
    Comments, EcrTextReplaceComment,
    testing::Values(
        ReplaceCase{"longer comment grows the file", kC + kBody, "n:P0002:longer",
                    "\"C\",\"n:P0002:longer\"\r\n" + kBody, 6, true},
        ReplaceCase{"shorter comment shrinks it", kC + kBody, "abc", "\"C\",\"abc\"\r\n" + kBody,
                    -5, true},
        ReplaceCase{"same length, only letter case differs", kC + kBody, "N:p0002:",
                    "\"C\",\"N:p0002:\"\r\n" + kBody, 0, false},
        ReplaceCase{"same length, other text", kC + kBody, "n:P0003:",
                    "\"C\",\"n:P0003:\"\r\n" + kBody, 0, true},
        ReplaceCase{"same text", kC + kBody, "n:P0002:", kC + kBody, 0, false},
        ReplaceCase{"empty comment removes the C line", kC + kBody, "", kBody,
                    -static_cast<std::ptrdiff_t>(kC.size()), true},
        ReplaceCase{"missing C line is inserted in front", kBody, "new",
                    "\"C\",\"new\"\r\n" + kBody, 11, true},
        ReplaceCase{"empty comment and no C line change nothing", kBody, "", kBody, 0, false},
        ReplaceCase{"C line after the H line is replaced where it is", kH + kC + kF + Rec5(1),
                    "x", kH + "\"C\",\"x\"\r\n" + kF + Rec5(1), -7, true},
        ReplaceCase{"removing the later of two C lines leaves the earlier one",
                    kC + "\"C\",\"two\"\r\n" + kBody, "", kC + kBody, -11, true},
        ReplaceCase{"only a header", kC + kH + kF, "a", "\"C\",\"a\"\r\n" + kH + kF, -7, true},
        ReplaceCase{"unterminated C line gets its line end", "\"C\",\"x\"", "x",
                    "\"C\",\"x\"\r\n", 2, true},
        ReplaceCase{"bare line feed file keeps every line", kLfOnly, "n",
                    "\"C\",\"n\"\r\n" + kLfOnly, 9, true}));

TEST(EcrTextReplaceRefused, RefusesBadCommentOrStaleLayoutAndChangesNothing)
{
    const std::string original = kC + kBody;
    // Quotes, line ends of either kind and NUL bytes would break the C line. Each is refused with
    // BadComment, and neither the bytes nor the layout move.
    for (const std::string_view bad :
         {std::string_view("a\"b"), std::string_view("a\r\nb"), std::string_view("a\nb"),
          std::string_view("a\0b", 3)}) {
        std::string bytes = original;
        Layout layout = FindLayout(bytes);
        const Layout before = layout;
        const CommentChange change = ReplaceComment(bytes, layout, bad);
        EXPECT_EQ(change.error, Error::BadComment);
        EXPECT_FALSE(change.modified);
        EXPECT_EQ(bytes, original);
        EXPECT_EQ(layout, before);
    }

    std::string bytes = original;
    Layout stale = FindLayout(bytes);
    // Erasing three bytes leaves the saved layout no longer describing the text. ReplaceComment
    // detects this and refuses without writing.
    bytes.erase(0, 3);
    const std::string shifted = bytes;
    EXPECT_EQ(ReplaceComment(bytes, stale, "z").error, Error::BadLayout);
    EXPECT_EQ(bytes, shifted);
    Layout tooLong = FindLayout(original);
    // A layout longer than the text it is used with is refused the same way.
    std::string shortBytes = original.substr(0, 10);
    EXPECT_EQ(ReplaceComment(shortBytes, tooLong, "z").error, Error::BadLayout);
}

// ---------------------------------------------------------------------------------------------
// Fields

struct FieldCase {
    const char* what;
    std::size_t record;
    // Field number within the record: 0 is the record number, and 1 is the first quoted field.
    std::size_t position;
    // Exact size of the result: short values are padded with spaces, and long ones are cut.
    std::size_t width;
    std::string value;
};
void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.what; }

class EcrTextReadField : public testing::TestWithParam<FieldCase> {};

// Three records of one length; the last one's second quote is never closed.
const std::string kFieldFile = kHeader + "00001,\"1234\",\"ab,c\",\"xy\"\r\n" +
                               "00002,\"5678\",\"\",\",,,,,,\"\r\n" +
                               "00003,\"9\",\"open         \r\n";

TEST_P(EcrTextReadField, ReadsExactlyWidthCharacters)
{
    const FieldCase& c = GetParam();
    // Every record line in kFieldFile is 26 bytes, so each record slot lines up with its line.
    const Layout layout = FindLayout(kFieldFile);
    ASSERT_EQ(layout.recordCount, 3u);
    const std::string value = ReadField(kFieldFile, layout, c.record, c.position, c.width);
    EXPECT_EQ(value, c.value) << c.what;
    EXPECT_EQ(value.size(), c.width) << c.what;
}

// Any request that finds no field still returns width spaces, so callers never get a shorter
// string. That includes an out-of-range record, a huge index and position 0. The closing quote is
// never part of a value.
INSTANTIATE_TEST_SUITE_P(
    Fields, EcrTextReadField,
    testing::Values(
        FieldCase{"first field", 0, 1, 4, "1234"},
        FieldCase{"comma inside a field", 0, 2, 4, "ab,c"},
        FieldCase{"field after the comma field", 0, 3, 2, "xy"},
        FieldCase{"narrower width cuts", 0, 1, 2, "12"},
        FieldCase{"wider width pads, never the quote", 0, 3, 4, "xy  "},
        FieldCase{"only commas", 1, 3, 6, ",,,,,,"},
        FieldCase{"empty field", 1, 2, 3, "   "},
        FieldCase{"position past the fields", 0, 4, 3, "   "},
        FieldCase{"position 0 is the record number, never a field", 0, 0, 5, "     "},
        FieldCase{"record past the count", 3, 1, 4, "    "},
        FieldCase{"huge record index", static_cast<std::size_t>(-1), 1, 2, "  "},
        FieldCase{"zero width", 0, 1, 0, ""},
        FieldCase{"quote never closed reads to the line end", 2, 2, 8, "open    "}));

TEST(EcrTextUnequalRecords, UnequalRecordsNeverReachOverALineEnd)
{
    // The second slot starts in the middle of the longer record line.
    const std::string bytes = kHeader + "00001,\"a\"\r\n" + "00002,\"bcdefgh\"\r\n";
    // The first line is 11 bytes and 28 bytes follow the header, giving two 11-byte slots. Slot 1
    // holds only the first 11 bytes of the 17-byte second line.
    const Layout layout = FindLayout(bytes);
    ASSERT_EQ(layout.recordCount, 2u);
    EXPECT_EQ(ReadField(bytes, layout, 0, 1, 1), "a");
    for (std::size_t pos = 1; pos < 4; ++pos)
        EXPECT_EQ(ReadField(bytes, layout, 1, pos, 20).size(), 20u);
    std::string copy = bytes;
    // A value that would run past the slot is refused, and the text stays as it was.
    EXPECT_NE(WriteField(copy, layout, 1, 1, "zzzzzzzzzzzz"), Error::None);
    EXPECT_EQ(copy, bytes);
}

TEST(EcrTextWriteField, WritesInPlaceWithoutChangingTheLength)
{
    std::string bytes = kFieldFile;
    const Layout layout = FindLayout(bytes);
    // The value may contain a comma, because fields are found by their quotes. A field after it is
    // still read correctly below.
    ASSERT_EQ(WriteField(bytes, layout, 0, 2, "q,r "), Error::None);
    ASSERT_EQ(WriteField(bytes, layout, 1, 1, "0012"), Error::None);
    ASSERT_EQ(WriteField(bytes, layout, 0, 1, "99"), Error::None);   // narrower: first two only
    std::string expected = kFieldFile;
    expected.replace(expected.find("ab,c"), 4, "q,r ");
    expected.replace(expected.find("5678"), 4, "0012");
    // The two-character write overwrites only the first two characters of the four-wide field,
    // leaving 9934.
    expected.replace(expected.find("1234"), 2, "99");
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(ReadField(bytes, layout, 0, 2, 4), "q,r ");
    // The field after the rewritten one is still found where it was.
    EXPECT_EQ(ReadField(bytes, layout, 0, 3, 2), "xy");
}

struct RefusedWrite {
    const char* what;
    std::size_t record;
    std::size_t position;
    std::string value;
    Error error;
};

TEST(EcrTextWriteField, RefusesWhatWouldBreakTheFileAndChangesNothing)
{
    // Each failing write returns its reason and leaves the copy byte for byte unchanged. A value
    // longer than the field, or any value into an empty field, is too narrow. Quotes and line ends
    // are bad values.
    const RefusedWrite cases[] = {
        {"record past the count", 3, 1, "1234", Error::NoRecord},
        {"huge record index", static_cast<std::size_t>(-1), 1, "1", Error::NoRecord},
        {"position past the fields", 0, 4, "1", Error::NoField},
        {"position 0", 0, 0, "1", Error::NoField},
        {"wider than the field", 0, 3, "xyz", Error::FieldTooNarrow},
        {"empty field", 1, 2, "a", Error::FieldTooNarrow},
        {"double quote", 0, 1, "1\"34", Error::BadValue},
        {"line end", 0, 1, "1\r\n4", Error::BadValue},
    };
    const Layout layout = FindLayout(kFieldFile);
    for (const RefusedWrite& c : cases) {
        std::string bytes = kFieldFile;
        EXPECT_EQ(WriteField(bytes, layout, c.record, c.position, c.value), c.error) << c.what;
        EXPECT_EQ(bytes, kFieldFile) << c.what;
    }
    // Removing five bytes cuts the last record short of what the layout expects. Writing into it
    // gives BadLayout, and even a read of the intact first record gives only spaces.
    std::string shortened = kFieldFile.substr(0, kFieldFile.size() - 5);
    EXPECT_EQ(WriteField(shortened, layout, 2, 1, "1"), Error::BadLayout);
    EXPECT_EQ(ReadField(shortened, layout, 0, 1, 4), "    ");
}

TEST(EcrTextWriteField, FieldsAfterACommentChangeAreStillFound)
{
    std::string bytes = kFieldFile;
    Layout layout = FindLayout(bytes);
    // ReplaceComment shifts the layout by the change in length, so the later field calls land on
    // the moved records.
    ASSERT_EQ(ReplaceComment(bytes, layout, "a much longer comment than before").error,
              Error::None);
    ASSERT_EQ(WriteField(bytes, layout, 2, 1, "7"), Error::None);
    EXPECT_EQ(ReadField(bytes, layout, 2, 1, 1), "7");
    EXPECT_EQ(ReadField(bytes, layout, 0, 2, 4), "ab,c");
}

// ---------------------------------------------------------------------------------------------
// New header block and record lines

const DateTime kJan2005{2005, 1, 1, 9, 7};

TEST(EcrTextHeader, WritesBothStandardForms)
{
    // The program number is written as three digits after FILE, so 795 gives FILE795 and 2 gives
    // FILE002.
    EXPECT_EQ(MakeHeaderBlock(32, 795, "n:P0795:", kJan2005),
              "\"C\",\"n:P0795:\"\r\n"
              "\"H\",\"32\",\"01\",\"0000\",\"050101\",\"0907\",\"0001\",\"00\",\"02\"\r\n"
              "\"F\",\"FILE795\",\"P\",\"P\",\"0001\"\r\n");
    // Code 36 writes the H and F tags in lower case and adds a tenth field, and its eighth field
    // differs from code 32's.
    EXPECT_EQ(MakeHeaderBlock(36, 2, "n:P0002:", DateTime{2023, 12, 31, 23, 59}),
              "\"C\",\"n:P0002:\"\r\n"
              "\"h\",\"36\",\"01\",\"0000\",\"231231\",\"2359\",\"0001\",\"01\",\"02\",\"9999\"\r\n"
              "\"f\",\"FILE002\",\"P\",\"P\",\"0001\"\r\n");
    // The designer's table file: lower case with code 32, nine fields.
    const HeaderForm designer{HeaderCase::Lower, 32, "00", false};
    // Only the last two digits of the year are written.
    EXPECT_EQ(MakeHeaderBlock(designer, 795, "n:P0795:", DateTime{2100, 2, 28, 0, 0}),
              "\"C\",\"n:P0795:\"\r\n"
              "\"h\",\"32\",\"01\",\"0000\",\"000228\",\"0000\",\"0001\",\"00\",\"02\"\r\n"
              "\"f\",\"FILE795\",\"P\",\"P\",\"0001\"\r\n");
    // Record numbers take five digits under code 32 and six under code 36.
    EXPECT_EQ(StandardHeaderForm(32)->RecordDigits(), 5);
    EXPECT_EQ(StandardHeaderForm(36)->RecordDigits(), 6);
}

TEST(EcrTextHeader, RefusesValuesThatDoNotFit)
{
    // No block is made for a code without a standard form, a program number above three digits, or
    // a comment with quotes or line ends.
    EXPECT_FALSE(MakeHeaderBlock(33, 1, "", kJan2005));
    EXPECT_FALSE(MakeHeaderBlock(32, 1000, "", kJan2005));
    EXPECT_FALSE(MakeHeaderBlock(32, 1, "a\"b", kJan2005));
    EXPECT_FALSE(MakeHeaderBlock(32, 1, "a\r\nb", kJan2005));
    // Month, day, hour and minute are each checked against their ranges, including days per month.
    // Leap years are honoured, as the accepted February 29 shows.
    for (const DateTime& bad : {DateTime{2005, 13, 1, 0, 0}, DateTime{2005, 0, 1, 0, 0},
                                DateTime{2001, 2, 29, 0, 0}, DateTime{2005, 4, 31, 0, 0},
                                DateTime{2005, 1, 0, 0, 0}, DateTime{2005, 1, 1, 24, 0},
                                DateTime{2005, 1, 1, 0, 60}})
        EXPECT_FALSE(MakeHeaderBlock(32, 1, "", bad)) << bad.month << "/" << bad.day;
    EXPECT_TRUE(MakeHeaderBlock(32, 1, "", DateTime{2000, 2, 29, 0, 0}));
    // A HeaderForm whose text field is not two characters, or whose code has three digits, is
    // refused as well.
    EXPECT_FALSE(MakeHeaderBlock(HeaderForm{HeaderCase::Upper, 32, "0", false}, 1, "", kJan2005));
    EXPECT_FALSE(MakeHeaderBlock(HeaderForm{HeaderCase::Upper, 320, "00", false}, 1, "", kJan2005));
}

TEST(EcrTextHeader, WrittenFileReadsBack)
{
    for (const int code : {32, 36}) {
        const HeaderForm form = *StandardHeaderForm(code);
        // The block is built from the current clock, so whatever the time, it must read back with
        // the right header length and comment.
        std::string file = *MakeHeaderBlock(form, 7, "n:P0007:", CurrentLocalTime());
        const std::size_t header = file.size();
        // Record lines numbered with the digits the form asks for are what FindLayout recognises
        // after that form's header.
        for (unsigned n = 1; n <= 3; ++n)
            file += *MakeRecordLine(form.RecordDigits(), n, {"0000", "a,b"});
        const Layout layout = FindLayout(file);
        EXPECT_EQ(layout.headerLength, header) << code;
        EXPECT_EQ(layout.recordCount, 3u) << code;
        EXPECT_EQ(ReadField(file, layout, 2, 2, 3), "a,b") << code;
        EXPECT_EQ(CommentFromText(file), "n:P0007:") << code;
    }
}

TEST(EcrTextHeader, NumbersAndQuotesFields)
{
    // The number is zero-padded to the given digits, each field is quoted, and the line ends in CR
    // LF.
    EXPECT_EQ(MakeRecordLine(5, 1, {"ab"}), "00001,\"ab\"\r\n");
    EXPECT_EQ(MakeRecordLine(6, 12, {"ab", ""}), "000012,\"ab\",\"\"\r\n");
    // No line is made for a number needing more digits than given, a field with a quote, or zero
    // digits.
    EXPECT_FALSE(MakeRecordLine(5, 100000, {"ab"}));
    EXPECT_FALSE(MakeRecordLine(5, 1, {"a\"b"}));
    EXPECT_FALSE(MakeRecordLine(0, 1, {"a"}));
}

// ---------------------------------------------------------------------------------------------
// Reading files

using EcrTextLoadFile = ScratchDir;

TEST_F(EcrTextLoadFile, LoadsBytesAndLayoutOrSaysWhy)
{
    // Starts non-empty to show that LoadFile replaces the buffer rather than appending to it.
    std::string bytes = "stale";
    Layout layout;
    ASSERT_EQ(LoadFile(Write("FILE002P.TXT", kFive), bytes, layout), Error::None);
    EXPECT_EQ(bytes, kFive);
    EXPECT_EQ(layout, FindLayout(kFive));

    // On failure both the bytes and the layout are cleared, so nothing from an earlier file
    // survives.
    EXPECT_EQ(LoadFile(m_dir + "/none.TXT", bytes, layout), Error::FileOpen);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(layout, Layout{});
    // A folder is reported as FileRead rather than FileOpen.
    EXPECT_EQ(LoadFile(m_dir, bytes, layout), Error::FileRead);
    EXPECT_STRNE(ErrorText(Error::FileRead), "");

    ASSERT_EQ(LoadFile(Write("empty.TXT", ""), bytes, layout), Error::None);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(layout.recordCount, 0u);
}

}  // namespace
