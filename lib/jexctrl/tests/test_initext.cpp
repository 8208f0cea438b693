// The INI engine on bytes: how lines are understood, and that a change touches only its line.

#include "detail/IniText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the read table: the file bytes, the section and key asked for, whether a hit is
// expected and the value expected afterwards.
struct ReadCase {
    const char* what;
    std::string bytes;
    const char* section;
    const char* key;
    bool found;
    std::string value;
};

// Each ReadCase row runs against IniText::GetValue here and against CIniFileImage further down, so
// both readers are held to one table.
class IniRead : public testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, ReadsValueAsThePlatformDid)
{
    const ReadCase& c = GetParam();
    // The output starts as "stale", and every row that expects no hit expects "". A miss therefore
    // has to clear the output, not leave it as it was.
    std::string value = "stale";
    EXPECT_EQ(IniText::GetValue(c.bytes, c.section, c.key, value), c.found) << c.what;
    EXPECT_EQ(value, c.value) << c.what;
}

// 3000 bytes is longer than the 2047 the limit row expects, so that row checks the cut: 3000 'x'
// in, the first 2047 out.
const std::string kLong(3000, 'x');

// The row names hold spaces, so the name function makes "case0", "case1" and so on from the index.
// Among the rows, an empty value or an empty quote pair reads as not found. L, which only the
// second [A] holds, is not found, so lookup stops at the first matching section. The NUL row
// builds its string with an explicit length of 14 so that the NUL and "cd" stay in the bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    testing::Values(
        ReadCase{"plain", "[A]\r\nK=v\r\n", "A", "K", true, "v"},
        ReadCase{"names ignore case", "[Exec_Env]\r\nroot_path=x\r\n", "EXEC_ENV", "ROOT_PATH", true, "x"},
        ReadCase{"blanks around = and section", " [ A ] \r\n  K  =  v w  \r\n", "A", "K", true, "v w"},
        ReadCase{"blanks in the asked names", "[A]\r\nK=v\r\n", " A ", " K ", true, "v"},
        ReadCase{"double quotes stripped", "[A]\r\nK=\"  v  \"\r\n", "A", "K", true, "  v  "},
        ReadCase{"single quotes stripped", "[A]\r\nK='v'\r\n", "A", "K", true, "v"},
        ReadCase{"unmatched quotes kept", "[A]\r\nK=\"v'\r\n", "A", "K", true, "\"v'"},
        ReadCase{"lone quote kept", "[A]\r\nK=\"\r\n", "A", "K", true, "\""},
        ReadCase{"empty quotes read as empty", "[A]\r\nK=\"\"\r\n", "A", "K", false, ""},
        ReadCase{"empty value is not found", "[A]\r\nK=\r\n", "A", "K", false, ""},
        ReadCase{"missing key", "[A]\r\nK=v\r\n", "A", "L", false, ""},
        ReadCase{"missing section", "[A]\r\nK=v\r\n", "B", "K", false, ""},
        ReadCase{"key of another section", "[A]\r\nK=v\r\n[B]\r\nL=w\r\n", "A", "L", false, ""},
        ReadCase{"first duplicate key wins", "[A]\r\nK=1\r\nK=2\r\n", "A", "K", true, "1"},
        ReadCase{"first duplicate section wins", "[A]\r\nK=1\r\n[B]\r\n[A]\r\nK=2\r\nL=3\r\n", "A", "L", false, ""},
        ReadCase{"comment line is no key", "[A]\r\n;K=v\r\n", "A", ";K", false, ""},
        ReadCase{"line without = is a key without value", "[A]\r\nK\r\nK=v\r\n", "A", "K", false, ""},
        ReadCase{"second = belongs to the value", "[A]\r\nK=a=b\r\n", "A", "K", true, "a=b"},
        ReadCase{"prefix of a key does not match", "[A]\r\nKEY=v\r\n", "A", "K", false, ""},
        ReadCase{"LF line ends", "[A]\nK=v\n", "A", "K", true, "v"},
        ReadCase{"CR-only line ends", "[A]\rK=v\rL=w", "A", "L", true, "w"},
        ReadCase{"no final line end", "[A]\r\nK=v", "A", "K", true, "v"},
        ReadCase{"byte-order mark", "\xEF\xBB\xBF[A]\r\nK=v\r\n", "A", "K", true, "v"},
        ReadCase{"value cut at NUL", std::string("[A]\r\nK=ab\0cd\r\n", 14), "A", "K", true, "ab"},
        ReadCase{"value limited to 2047", "[A]\r\nK=" + kLong + "\r\n", "A", "K", true, kLong.substr(0, 2047)},
        ReadCase{"bracket inside a value is no header", "[A]\r\nX=[B]\r\nK=v\r\n", "A", "K", true, "v"},
        ReadCase{"header without ] is a key line", "[A]\r\n[B\r\nK=v\r\n", "A", "K", true, "v"},
        ReadCase{"keys before any section belong to none", "K=v\r\n[A]\r\n", "A", "K", false, ""},
        ReadCase{"8-bit bytes kept", "[A]\r\nK=\xE9\xFF\r\n", "A", "K", true, "\xE9\xFF"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return "case" + std::to_string(info.index); });

// Section "a" finds [A]. The comment line, the blank line, "bare" (no "=") and "=3" (empty name)
// give no key, and C belongs to [B].
TEST(IniKeys, ListsKeysInFileOrderSkippingCommentsAndBlanks)
{
    CStringList keys;
    IniText::ListKeys("[A]\r\nB=1\r\n; note\r\n\r\nA=2\r\nbare\r\n=3\r\n[B]\r\nC=4\r\n", "a", keys);
    EXPECT_EQ(keys, (CStringList{"B", "A"}));
    // Only lines with "=" hold keys, as the platform the files come from lists them.
    IniText::ListKeys("[S]\r\nname2=\r\nname3\r\n  name5  \nname4=v\r\nlast", "S", keys);
    EXPECT_EQ(keys, (CStringList{"name2", "name4"}));
    IniText::ListKeys("[A]\r\n", "missing", keys);
    EXPECT_TRUE(keys.empty());
}

// A file before and after SetValue(bytes, "A", "K", "new").
struct EditCase {
    const char* what;
    std::string before;
    std::string after;
};

TEST(IniEdit, SetChangesOnlyItsLine)
{
    // A replaced line keeps its leading blanks and the key's spelling, but the blanks around "="
    // and the value go. A new key goes after the section's last non-blank line and takes the
    // file's line end (CRLF, LF or CR). A file without line ends gets CRLF. A byte-order mark
    // stays in front.
    const EditCase cases[] = {
        {"replace keeps indentation and spelling", "; top\r\n[A]\r\n  k = old \r\nX=1\n", "; top\r\n[A]\r\n  k=new\r\nX=1\n"},
        {"new key after the section's last line", "[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n", "[A]\r\nX=1\r\nK=new\r\n\r\n[B]\r\nY=2\r\n"},
        {"new key keeps LF style", "[A]\nX=1\n", "[A]\nX=1\nK=new\n"},
        {"new key in an empty section", "[A]\r\n[B]\r\n", "[A]\r\nK=new\r\n[B]\r\n"},
        {"last line without line end", "[A]\r\nX=1", "[A]\r\nX=1\r\nK=new\r\n"},
        {"new section at the end", "[B]\r\nY=2", "[B]\r\nY=2\r\n[A]\r\nK=new\r\n"},
        {"new file", "", "[A]\r\nK=new\r\n"},
        {"only a byte-order mark", "\xEF\xBB\xBF", "\xEF\xBB\xBF[A]\r\nK=new\r\n"},
        {"first duplicate changed", "[A]\r\nK=1\r\n[A]\r\nK=2\r\n", "[A]\r\nK=new\r\n[A]\r\nK=2\r\n"},
        {"CR-only file", "[A]\rX=1\r", "[A]\rX=1\rK=new\r"},
    };
    // Each result is read back through GetValue, so whatever SetValue writes must be a line the
    // reader accepts.
    for (const EditCase& c : cases) {
        std::string bytes = c.before;
        EXPECT_TRUE(IniText::SetValue(bytes, "A", "K", "new")) << c.what;
        EXPECT_EQ(bytes, c.after) << c.what;
        std::string value;
        EXPECT_TRUE(IniText::GetValue(bytes, "A", "K", value)) << c.what;
        EXPECT_EQ(value, "new") << c.what;
    }
}

TEST(IniEdit, SameValueChangesNothing)
{
    // SetValue returns false here and the bytes are unchanged, so its result reports whether the
    // bytes changed.
    std::string bytes = "[A]\r\nK=v\r\n";
    EXPECT_FALSE(IniText::SetValue(bytes, "A", "K", "v"));
    EXPECT_EQ(bytes, "[A]\r\nK=v\r\n");
}

TEST(IniEdit, DeletesKeyAndSection)
{
    // Names are matched without regard to case ("a", "k"), and a deleted key takes its line end
    // with it. Deleting B removes its header and everything up to the next header, including the
    // comment and the blank line. Deleting C, whose last line has no line end, keeps the line end
    // before it.
    std::string bytes = "[A]\r\nK=1\r\nL=2\r\n[B]\r\nM=3\r\n; c\r\n\r\n[C]\r\nN=4";
    EXPECT_TRUE(IniText::DeleteKey(bytes, "a", "k"));
    EXPECT_EQ(bytes, "[A]\r\nL=2\r\n[B]\r\nM=3\r\n; c\r\n\r\n[C]\r\nN=4");
    EXPECT_FALSE(IniText::DeleteKey(bytes, "A", "K"));
    EXPECT_TRUE(IniText::DeleteSection(bytes, "B"));
    EXPECT_EQ(bytes, "[A]\r\nL=2\r\n[C]\r\nN=4");
    EXPECT_TRUE(IniText::DeleteSection(bytes, "C"));
    EXPECT_EQ(bytes, "[A]\r\nL=2\r\n");
    EXPECT_FALSE(IniText::DeleteSection(bytes, "C"));
}

TEST(IniEdit, DeletingFirstDuplicateSectionRevealsTheSecond)
{
    // Only the first [A] goes, so the second becomes the one the first-section-wins reader finds.
    std::string bytes = "[A]\r\nK=1\r\n[A]\r\nK=2\r\n";
    ASSERT_TRUE(IniText::DeleteSection(bytes, "A"));
    std::string value;
    EXPECT_TRUE(IniText::GetValue(bytes, "A", "K", value));
    EXPECT_EQ(value, "2");
}

TEST(IniEdit, StorableNames)
{
    // A key must not be empty or blank, must not hold "=" or a line break, and must not start with
    // "[" or ";". A value only has to avoid line breaks and NUL. A section name must not hold "]".
    EXPECT_TRUE(IniText::IsStorableKey("F01N"));
    for (const char* bad : {"", "  ", "A=B", "[A", ";A", "A\r\nB"})
        EXPECT_FALSE(IniText::IsStorableKey(bad)) << bad;
    EXPECT_FALSE(IniText::IsStorableValue("a\nb"));
    EXPECT_FALSE(IniText::IsStorableValue(std::string("a\0b", 3)));
    EXPECT_TRUE(IniText::IsStorableValue("a=b;[c]"));
    EXPECT_FALSE(IniText::IsStorableSection("A]B"));
}

TEST(IniEdit, BadBytesSurviveAWriteUnchanged)
{
    // Binary garbage, NUL bytes and a 1 MiB line stay byte for byte when another key changes.
    std::string garbage;
    // All 256 byte values, including NUL, CR, LF, "[" and "=", surround the section that is
    // edited.
    for (int i = 0; i < 256; ++i)
        garbage += char(i);
    // The explicit length of 7 keeps both NULs of "N\0L=\0" plus CRLF in the string.
    const std::string head = "\xEF\xBB\xBF" + garbage + "\r\n[A]\r\nBIG=" + std::string(1 << 20, 'z') + "\r\n" +
                             std::string("N\0L=\0\r\n", 7) + "K=old\r\n";
    const std::string tail = "[B]\r\n" + garbage;
    std::string bytes = head + tail;
    ASSERT_TRUE(IniText::SetValue(bytes, "A", "K", "new"));
    // "K=old\r\n" is 7 bytes, so the expected bytes are head with only that line swapped for
    // "K=new\r\n".
    const std::string expected = head.substr(0, head.size() - 7) + "K=new\r\n" + tail;
    EXPECT_EQ(bytes, expected);
}

} // namespace

#include "CIniFileImage.h"

namespace {

// The same ReadCase table, answered by a parsed image instead of the raw bytes.
TEST_P(IniRead, ParsedImageAnswersTheSame)
{
    const ReadCase& c = GetParam();
    CIniFileImage image;
    image.Parse(c.bytes);
    std::string value = "stale";
    EXPECT_EQ(image.GetIniFileString(c.section, c.key, value), c.found) << c.what;
    EXPECT_EQ(value, c.value) << c.what;
}

TEST(IniImage, LoadsOnceAndListsKeys)
{
    CIniFileImage image;
    // Loading a missing file fails and leaves the image with no sections.
    EXPECT_FALSE(image.Load("/nonexistent/x.ini"));
    EXPECT_FALSE(image.HasSection("A"));
    image.Parse("[A]\r\nB=1\r\nN=-12x\r\n[a]\r\nC=2\r\n");
    // Blanks in the asked name are trimmed and case is ignored.
    EXPECT_TRUE(image.HasSection(" a "));
    CStringList keys;
    image.GetIniFileKeyList("A", keys);
    // C is absent because it sits in the second, lower-case [a]. The two sections are not merged,
    // and only the first is used.
    EXPECT_EQ(keys, (CStringList{"B", "N"}));
    int value = 0;
    // "-12x" reads as -12, so only the leading number counts.
    EXPECT_TRUE(image.GetIniFileValue("A", "n", value));
    EXPECT_EQ(value, -12);
    EXPECT_FALSE(image.GetIniFileValue("A", "C", value));
    // On a miss the integer output is set to 0, not left at -12.
    EXPECT_EQ(value, 0);
}

// A profile-sized file and more: every key of every section is found with its own value, whatever
// the case it is asked in, and a name is never found in a section that does not hold it.
TEST(IniImage, ManySectionsWithTheSameKeyNames)
{
    // Sections FILE0 to FILE299 hold (s % 7) * 10 keys each. For example FILE13 has 6 * 10 = 60
    // keys, F0N to F59N, whose values are 13000 + k. Every section is then asked for 70 keys, so
    // the rest must miss.
    std::string bytes;
    for (int s = 0; s < 300; ++s) {
        bytes += "[FILE" + std::to_string(s) + "]\r\n";
        for (int k = 0; k < (s % 7) * 10; ++k)
            bytes += "F" + std::to_string(k) + "N=" + std::to_string(s * 1000 + k) + "\r\n";
    }
    CIniFileImage image;
    image.Parse(bytes);
    for (int s = 0; s < 300; ++s) {
        // Odd sections and most keys are asked in lower or mixed case, so matching has to ignore
        // case in both names.
        const std::string section = (s % 2 ? "file" : "FILE") + std::to_string(s);
        for (int k = 0; k < 70; ++k) {
            const std::string key = (k % 3 ? "f" : "F") + std::to_string(k) + (k % 2 ? "n" : "N");
            std::string value;
            const bool held = k < (s % 7) * 10;
            ASSERT_EQ(image.GetIniFileString(section, key, value), held) << section << " " << key;
            ASSERT_EQ(value, held ? std::to_string(s * 1000 + k) : "") << section << " " << key;
        }
    }
    EXPECT_FALSE(image.HasSection("FILE300"));
}

} // namespace

namespace {

TEST(IniEdit, ValuesTheReaderWouldTrimAreQuotedAndReadBackWhole)
{
    // These values have leading or trailing blanks or outer quotes that the reader would strip.
    // SetValue must quote them so they read back whole, and ReadsBackAsWritten must agree.
    const char* values[] = {"  lead", "trail ", "\"q\"", "'q'", "\"Best\" Foods \"North\"", " ", "\"", "a\"", "plain"};
    for (const char* v : values) {
        std::string bytes = "[A]\r\nK=old\r\n";
        IniText::SetValue(bytes, "A", "K", v);
        std::string back;
        IniText::GetValue(bytes, "A", "K", back);
        EXPECT_EQ(back, v) << v;
        EXPECT_TRUE(IniText::ReadsBackAsWritten(v)) << v;
    }
    std::string bytes;
    // In a new file, " x " is written wrapped in double quotes.
    IniText::SetValue(bytes, "A", "K", " x ");
    EXPECT_EQ(bytes, "[A]\r\nK=\" x \"\r\n");
}

} // namespace
