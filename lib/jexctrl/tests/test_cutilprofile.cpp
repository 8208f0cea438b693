// The model profile: fields of a programming file, titles and number lists, file names and
// their sections, tax tables and break points, the profile's location and the branch copy made
// from the installation's base profile.

#include "CCutilProfile.h"
#include "DefTestFixture.h"
#include "JexPath.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A profile as a model delivers it, with one file of every kind the operations look at.
constexpr std::string_view kProfile =
    "[SYSTEM]\r\n"
    "LOG=old.log\r\n"
    "[FILE_INF]\r\n"
    "DATAFILES=101,102\r\n"
    "MEMORY=5,7\r\n"
    "PGMICONS=1,2,3\r\n"
    "[PGMFILES]\r\n"
    "001=PLU\r\n"
    "002=Department\r\n"
    "101=Logo\r\n"
    "[PGMICONTITLE]\r\n"
    "001=Send\r\n"
    "[XZFILES]\r\n"
    "012=Daily report\r\n"
    "[FIELD_INF]\r\n"
    "QTYFIELDS=3,20\r\n"
    "CHARFIELDS=2,20\r\n"
    "PRICEFIELDS=4,20\r\n"
    "PLUCODEFIELDS=5,20\r\n"
    "BITFIELDS=6,20\r\n"
    "[FIELD_TITLES]\r\n"
    "01=Number\r\n"
    "02=Name\r\n"
    "06=Status\r\n"
    "[FILE0001]\r\n"
    "F01N=01,S,P\r\n"
    "F01L=3\r\n"
    "F01M=99\r\n"
    "F02N=02,P\r\n"
    "F02L=16\r\n"
    "F02D=off\r\n"
    "F03N=06,X,P1\r\n"
    "F03L=2\r\n"
    "F03E=OFF\r\n"
    "F03M=1234567\r\n"
    "F04N=7,S\r\n"
    "F04L=1\r\n"
    "F05N=20,P\r\n"
    "F05L=2\r\n"
    "F07N=9,P\r\n"
    "F07L=1\r\n"
    "[FILE0101]\r\n"
    "SCREEN_TYPE=bitmap\r\n"
    "DOTS=576,200\r\n"
    "[FILE0050]\r\n"
    "SCREEN_TYPE=Tax\r\n"
    "RATEFORM=1,3\r\n"
    "TAXRATE=0,3,Tax Rate\r\n"
    "ROUNDING=Round\r\n"
    "CALTYPE=8,Calc\r\n"
    "BP=13,1,60,Step\r\n"
    "BPS=4,12\r\n";

// Every test starts from kProfile written into a fresh folder. Text and WriteProfile let a test
// check or replace the whole file.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { TestDir::Write(m_path, kProfile); }

    std::string Text() const { return TestDir::Read(m_path); }
    void WriteProfile(std::string_view bytes) const { TestDir::Write(m_path, bytes); }

    TestDir m_dir;
    std::string m_path = m_dir / "MZ4150.ini";
    // This is built before SetUp writes the file, which works because calls read the file when
    // they run. It must stay declared after m_path.
    CCutilProfile m_profile{m_path};
};

// Reduces a field list to its field numbers so that whole lists compare in one line.
std::vector<int> Numbers(const CFieldList& fields)
{
    std::vector<int> numbers;
    for (const auto& f : fields)
        numbers.push_back(f->fieldNo);
    return numbers;
}

// ---- fields ---------------------------------------------------------------------------------

TEST_F(ProfileTest, ProgramFieldsWithClassLengthTitleAndMask)
{
    CFieldList fields;
    // FILE001P.TXT names section FILE0001. Fields F01, F02, and so on are read in order until one
    // is missing.
    m_profile.GetPGMField("FILE001P.TXT", fields);
    // Field 2 is hidden, field 4 is not in the program view, field 6 is missing: the list
    // ends there although F07N exists.
    ASSERT_EQ(Numbers(fields), (std::vector<int>{1, 3, 5}));
    // The CField arguments checked here are field number, id, length, class, title, shown,
    // editable and mask. F01N=01 gives id 1, F01L=3 gives length 6 because non-character fields
    // take two characters per unit, and F01M=99 is padded on the left with F to six characters.
    EXPECT_EQ(*fields[0], CField(1, 1, 6, FIELD_CLASS_NUMERIC, "Number", 1, 1, "FFFF99", 0));
    // Id 6 is in BITFIELDS and titled Status. F03L=2 gives length 4, F03E=OFF makes the field not
    // editable, and mask 1234567 keeps its first four characters.
    EXPECT_EQ(*fields[1], CField(3, 6, 4, FIELD_CLASS_BIT, "Status", 1, 0, "1234", 0));
    // Listed in every class: the bit field class wins.
    EXPECT_EQ(*fields[2], CField(5, 20, 4, FIELD_CLASS_BIT, "", 1, 1, "FFFF", 0));
    // The ids come from BITFIELDS in the order listed.
    EXPECT_EQ(m_profile.GetBitFieldIds(), (std::vector<std::int32_t>{6, 20}));
}

TEST_F(ProfileTest, AllFieldsSwitchShowsHiddenFieldsAndMakesEveryFieldEditable)
{
    // The switch overrides F02D=off and F03E=OFF, but field 4, which has no P, still stays out.
    m_profile.SetAllFields(true);
    CFieldList fields;
    m_profile.GetPGMField(1, fields);
    ASSERT_EQ(Numbers(fields), (std::vector<int>{1, 2, 3, 5}));
    // A character field keeps F02L=16 as its length, and with no F02M its mask is one F per
    // character.
    EXPECT_EQ(*fields[1], CField(2, 2, 16, FIELD_CLASS_CHAR, "Name", 1, 1, std::string(16, 'F'), 0));
    EXPECT_EQ(fields[2]->editable, 1);
}

TEST_F(ProfileTest, SecondFieldReaderGivesShownAndEditableFlagsAndCollectsNothing)
{
    m_profile.SetAllFields(true);
    CFieldList fields;
    m_profile.GetPGMField2("FILE001P.TXT", fields);
    ASSERT_EQ(Numbers(fields), (std::vector<int>{1, 2, 3, 5}));
    // Field 2 is listed here with shown 0 rather than being left out.
    EXPECT_EQ(fields[1]->shown, 0);
    EXPECT_EQ(fields[2]->editable, 0);  // the switch is not looked at here
    EXPECT_TRUE(m_profile.GetBitFieldIds().empty());
}

TEST_F(ProfileTest, ListsAreAppendedToAndBitFieldIdsCollectedOnEveryCall)
{
    CFieldList fields;
    fields.push_back(std::make_unique<CField>());
    // Results are appended: one existing entry plus three fields twice gives 7. A folder path and
    // a lower-case name find the same section.
    m_profile.GetPGMField("FILE001P.TXT", fields);
    m_profile.GetPGMField("C:\\ECR\\file001p.txt", fields);
    EXPECT_EQ(fields.size(), 7u);
    // Each GetPGMField call adds the ids again rather than replacing them.
    EXPECT_EQ(m_profile.GetBitFieldIds(), (std::vector<std::int32_t>{6, 20, 6, 20}));
}

TEST_F(ProfileTest, FieldValuesOfEveryShape)
{
    struct Case {
        std::string keys;  // F01 keys of the section
        const char* fieldInf;
        std::int32_t length;
        std::int32_t fieldClass;
        std::string mask;
    } const cases[] = {
        {"F01N=12,S,P\r\nF01L=3\r\n", "", 6, FIELD_CLASS_NUMERIC, "FFFFFF"},
        {"F01N=12,S,P\r\nF01L=3\r\n", "CHARFIELDS=12\r\n", 3, FIELD_CLASS_CHAR, "FFF"},
        {"F01N=12,P\r\nF01L=3\r\nF01M=99\r\n", "", 6, FIELD_CLASS_NUMERIC, "FFFF99"},
        {"F01N=12,P\r\nF01L=3\r\nF01M=1234567\r\n", "", 6, FIELD_CLASS_NUMERIC, "123456"},
        {"F01N=12,P\r\nF01L=3\r\nF01M=123456\r\n", "QTYFIELDS=12\r\n", 6, FIELD_CLASS_QTY, "123456"},
        {"F01N=12,P\r\nF01L=1\r\n", "PRICEFIELDS=12\r\nCHARFIELDS=12\r\n", 2, FIELD_CLASS_PRICE, "FF"},
        {"F01N=12,P\r\nF01L=1\r\n", "PLUCODEFIELDS=12\r\nPRICEFIELDS=12\r\n", 2, FIELD_CLASS_PLUCODE, "FF"},
        // Bad input: no length, a word, a negative or an absurd length.
        {"F01N=12,P\r\n", "", 0, FIELD_CLASS_NUMERIC, ""},
        {"F01N=12,P\r\nF01L=abc\r\nF01M=9\r\n", "", 0, FIELD_CLASS_NUMERIC, ""},
        {"F01N=12,P\r\nF01L=-4\r\nF01M=9\r\n", "", 0, FIELD_CLASS_NUMERIC, ""},
        {"F01N=12,P\r\nF01L=2147483647\r\n", "", 4096, FIELD_CLASS_NUMERIC, std::string(4096, 'F')},
        {"F01N=x,P\r\nF01L=1\r\n", "", 2, FIELD_CLASS_NUMERIC, "FF"},
        // A field wider than 127 characters keeps the end of its largest value.
        {"F01N=12,P\r\nF01L=100\r\nF01M=1" + std::string(198, '0') + "9\r\n", "", 200, FIELD_CLASS_NUMERIC,
         "1" + std::string(198, '0') + "9"},
    };
    // Each case writes a profile holding only FIELD_INF and FILE0795 and reads its one field. With
    // no class list the field is numeric, CHARFIELDS keeps the length undoubled, price outranks
    // character, PLU code outranks price, and mask 1234567 on a six-wide field becomes 123456.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys + c.fieldInf);
        WriteProfile(std::string("[FIELD_INF]\r\n") + c.fieldInf + "[FILE0795]\r\n" + c.keys);
        CFieldList fields;
        m_profile.GetPGMField("FILE795P.TXT", fields);
        ASSERT_EQ(fields.size(), 1u);
        // A length of 2147483647 is capped at 4096, while abc or -4 read as 0 and the mask shrinks
        // to nothing.
        EXPECT_EQ(fields[0]->length, c.length);
        EXPECT_EQ(fields[0]->fieldClass, c.fieldClass);
        EXPECT_EQ(fields[0]->mask, c.mask);
        // Every shape yields a mask exactly as long as the field.
        EXPECT_EQ(fields[0]->mask.size(), std::size_t(c.length));
    }
}

TEST_F(ProfileTest, ProfilesWithoutFieldsGiveNoFields)
{
    // None of these gives a field through either reader. The last one is built with length 23 so
    // the embedded NUL is kept: 2 bytes, 9 for the header without its ']', 2 for CR LF, 8 for
    // F01N=1,P and 2 more.
    const std::string_view profiles[] = {
        "",
        "[FILE0001]\r\n",
        "[FILE0001]\r\nF01N=\r\nF02N=2,P\r\n",   // an empty first field ends the list
        "[FILE0001]\r\nF02N=2,P\r\nF02L=1\r\n",  // numbering starts at 1
        "[FILE0001]\r\nF01L=1\r\nF01N\r\n",
        std::string_view("\0\xff[FILE0001\r\nF01N=1,P\r\n", 23),
    };
    for (const std::string_view profile : profiles) {
        SCOPED_TRACE(profile);
        WriteProfile(profile);
        CFieldList fields;
        m_profile.GetPGMField("FILE001P.TXT", fields);
        m_profile.GetPGMField2("FILE001P.TXT", fields);
        EXPECT_TRUE(fields.empty());
    }
    CFieldList fields;
    // A profile file that does not exist, and file numbers -1 and 1000, add nothing.
    CCutilProfile missing(m_dir / "none.ini");
    missing.GetPGMField(1, fields);
    m_profile.GetPGMField(-1, fields);
    m_profile.GetPGMField(1000, fields);
    EXPECT_TRUE(fields.empty());
}

TEST_F(ProfileTest, WritingFieldsStoresEditableAndFittedMask)
{
    CFieldList fields;
    m_profile.SetAllFields(true);
    m_profile.GetPGMField("FILE001P.TXT", fields);
    ASSERT_EQ(fields.size(), 4u);
    fields[0]->editable = 0;
    fields[0]->mask = "12";          // shorter: F on the left
    fields[2]->mask = "ABCDEFGH";    // longer: cut to the length
    fields[2]->editable = 1;
    // SetPGMField fits each mask to the field length and writes the result back into the list.
    // "12" is padded to FFFF12 for length 6, and "ABCDEFGH" is cut to ABCD for length 4.
    ASSERT_TRUE(m_profile.SetPGMField("FILE001P.TXT", fields));
    EXPECT_EQ(fields[0]->mask, "FFFF12");
    EXPECT_EQ(fields[2]->mask, "ABCD");

    CFieldList again;
    m_profile.GetPGMField2("FILE001P.TXT", again);
    EXPECT_EQ(again[0]->editable, 0);
    EXPECT_EQ(again[0]->mask, "FFFF12");
    EXPECT_EQ(again[2]->editable, 1);
    EXPECT_EQ(again[2]->mask, "ABCD");
    EXPECT_EQ(again[1]->shown, 0);  // SetPGMField leaves the shown flag alone
    // A field that is not editable is stored as F01E=OFF. Field 3, set editable, reads back as 1
    // although the file had OFF for it.
    EXPECT_NE(Text().find("F01E=OFF\r\n"), std::string::npos) << Text();
    EXPECT_NE(Text().find("F01M=FFFF12\r\n"), std::string::npos) << Text();

    fields[1]->shown = 1;
    fields[0]->shown = 0;
    // SetPGMField2 is the writer that stores shown flags, and file number 1 names the same section
    // as FILE001P.TXT.
    ASSERT_TRUE(m_profile.SetPGMField2(1, fields));
    again.clear();
    m_profile.GetPGMField2(1, again);
    EXPECT_EQ(again[0]->shown, 0);
    EXPECT_EQ(again[1]->shown, 1);
}

TEST_F(ProfileTest, RefusedFieldListsChangeNothing)
{
    CFieldList fields;
    m_profile.GetPGMField2("FILE001P.TXT", fields);
    const std::string before = Text();

    // A line break in any mask refuses the whole list.
    fields[1]->mask = "12\r\n[X]";
    EXPECT_FALSE(m_profile.SetPGMField("FILE001P.TXT", fields));
    // The fields before a refused one keep their masks too.
    EXPECT_EQ(fields[0]->mask, "FFFF99");
    fields[1]->mask = "12";
    // A null entry refuses the list as well.
    fields.push_back(nullptr);
    EXPECT_FALSE(m_profile.SetPGMField2("FILE001P.TXT", fields));
    fields.pop_back();
    // A name that is no programming file, and a data file named as a text file.
    EXPECT_FALSE(m_profile.SetPGMField("PROFILE.INI", fields));
    EXPECT_FALSE(m_profile.SetPGMField("FILE101P.TXT", fields));
    // File number 1001 is refused too, and after all the refusals the file is byte for byte as
    // before.
    EXPECT_FALSE(m_profile.SetPGMField(1001, fields));
    EXPECT_EQ(Text(), before);
}

// ---- file names -----------------------------------------------------------------------------

TEST(ProfileNameTest, SectionAndNumberOfAFileName)
{
    struct Case {
        const char* file;
        const char* section;
        const char* number;
    } const cases[] = {
        {"FILE795P.TXT", "FILE0795", "795"},
        {"C:\\ECR\\PROGRAM\\FILE002P.DAT", "FILE0002", "002"},
        {"/data/PROGRAM/file010p.txt", "file0010", "010"},
        {"a\\b/FILE1", "FILE01", "1"},
        {"FIL", "FIL0", ""},
        {"", "0", ""},
        {"dir/", "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The section keeps the first four characters of the name without its folder, adds '0',
        // then the next three: FILE795P.TXT gives FILE + 0 + 795. Case is kept, and an empty name
        // gives "0".
        const std::string section = CCutilProfile::GetFileName(c.file);
        EXPECT_EQ(section, c.section);
        std::string number = "x";
        // GetFileNum returns what follows the first five characters, so FILE0795 gives 795 and
        // FIL0 gives "". number starts as "x" so that an empty result shows it was overwritten.
        CCutilProfile::GetFileNum(section, number);
        EXPECT_EQ(number, c.number);
    }
}

TEST_F(ProfileTest, KindOfAFileName)
{
    struct Case {
        const char* file;
        bool ok;
        std::int32_t fileNo, kind, subNo;
    } const cases[] = {
        {"C:\\x\\FILE001P.TXT", true, 1, FILEINF_KIND_PGMTEXT, 0},
        {"file002p.txt", true, 2, FILEINF_KIND_PGMTEXT, 0},
        {"C:\\x\\FILE101P.TXT", false, 0, FILEINF_KIND_NONE, 0},  // a data file must end in .DAT
        {"FILE101P.DAT", true, 101, FILEINF_KIND_PGMDATA, 0},
        {"FILE003P.DAT", false, 0, FILEINF_KIND_NONE, 0},
        {"FILE01P.TXT", false, 0, FILEINF_KIND_NONE, 0},
        {"FILE0001P.TXT", false, 0, FILEINF_KIND_NONE, 0},
        {"FILE001X.TXT", false, 0, FILEINF_KIND_NONE, 0},
        {"FILE0112.TXT", true, 2, FILEINF_KIND_XZTEXT, 0},
        {"file??22.txt", true, 12, FILEINF_KIND_XZTEXT, 0},
        {"FILE0112.TTL", true, 2, FILEINF_KIND_XZTITLE, 0},
        {"FILE0112.???", true, 2, FILEINF_KIND_XZTITLE, 0},
        {"FILE0110.TXT", false, 0, FILEINF_KIND_NONE, 0},  // number 0
        {"FILE01??.TXT", false, 0, FILEINF_KIND_NONE, 0},
        {"FILE0112.DAT", false, 0, FILEINF_KIND_NONE, 0},
        {"FILE0A12.TXT", false, 0, FILEINF_KIND_NONE, 0},
        {"FL03AB15.001", true, 5, FILEINF_KIND_FL, 3},
        {"fl??AB15.???", true, 5, FILEINF_KIND_FL, 0},
        {"FL03AB15.01", false, 0, FILEINF_KIND_NONE, 0},
        {"FL03AB10.001", false, 0, FILEINF_KIND_NONE, 0},
        {"FL0AAB15.001", false, 0, FILEINF_KIND_NONE, 0},
        {"FL03AB15", false, 0, FILEINF_KIND_NONE, 0},
        {"FL", false, 0, FILEINF_KIND_NONE, 0},
        {"", false, 0, FILEINF_KIND_NONE, 0},
        {"MZ4150.ini", false, 0, FILEINF_KIND_NONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CFileInf inf;
        // fileNo starts at 77 so that each failure must reset it to 0.
        inf.fileNo = 77;
        EXPECT_EQ(m_profile.GetFileInf(c.file, inf), c.ok);
        EXPECT_EQ(inf.fileNo, c.fileNo);
        EXPECT_EQ(inf.kind, c.kind);
        EXPECT_EQ(inf.subNo, c.subNo);
        // The section is filled in even when the name is refused.
        EXPECT_EQ(inf.section, CCutilProfile::GetFileName(c.file));
    }
}

// ---- titles and number lists ----------------------------------------------------------------

TEST_F(ProfileTest, TitlesOfFilesIconsAndReports)
{
    CTitleList titles;
    titles.push_back(std::make_unique<CTitle>(9, "kept"));
    // Titles are appended after the kept entry, one per PGMFILES key with its number: 001 becomes
    // 1 and 101 stays 101.
    m_profile.GetPGMFileTitles(titles);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(*titles[1], CTitle(1, "PLU"));
    EXPECT_EQ(*titles[3], CTitle(101, "Logo"));

    std::string title;
    // A folder in the name is ignored. A number with no title gives false and an empty string.
    EXPECT_TRUE(m_profile.GetPGMFileTitle("C:\\x\\FILE002P.TXT", title));
    EXPECT_EQ(title, "Department");
    EXPECT_FALSE(m_profile.GetPGMFileTitle("FILE003P.TXT", title));
    EXPECT_EQ(title, "");
    EXPECT_TRUE(m_profile.GetPGMIconTitle("FILE001P.TXT", title));
    EXPECT_EQ(title, "Send");
    EXPECT_TRUE(m_profile.GetXZFileTitle("FILE0112.TXT", title));
    EXPECT_EQ(title, "Daily report");
    // A program file name has no XZ title, and the output is cleared.
    EXPECT_FALSE(m_profile.GetXZFileTitle("FILE002P.TXT", title));
    EXPECT_EQ(title, "");
    EXPECT_FALSE(m_profile.GetPGMFileTitle("", title));

    titles.clear();
    // Field titles come from FIELD_TITLES, and the third one is 06=Status.
    m_profile.GetFieldTitle(titles);
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(*titles[2], CTitle(6, "Status"));

    WriteProfile("[PGMFILES]\r\n005=" + std::string(200, 'z') + "\r\n");
    EXPECT_TRUE(m_profile.GetPGMFileTitle("FILE005P.TXT", title));
    // A 200-character title reads back as its first 127 characters through both the single reader
    // and the list reader.
    EXPECT_EQ(title, std::string(127, 'z'));
    titles.clear();
    m_profile.GetPGMFileTitles(titles);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0]->text, std::string(127, 'z'));
}

TEST_F(ProfileTest, TitlesAreWrittenUnderTheirNumberAndReadUpTo127Characters)
{
    CTitleList titles;
    titles.push_back(std::make_unique<CTitle>(1, "Articles"));
    titles.push_back(std::make_unique<CTitle>(7, std::string(127, 'x')));
    // File titles are stored under three-digit keys, field titles under two digits and icon titles
    // under three, as the searches below show.
    ASSERT_TRUE(m_profile.SetPGMFileTitles(titles));
    titles.clear();
    titles.push_back(std::make_unique<CTitle>(3, "Price"));
    ASSERT_TRUE(m_profile.SetFieldTitle(titles));
    ASSERT_TRUE(m_profile.SetPGMIconTitles(titles));
    EXPECT_NE(Text().find("001=Articles\r\n"), std::string::npos);
    EXPECT_NE(Text().find("03=Price\r\n"), std::string::npos);
    EXPECT_NE(Text().find("003=Price\r\n"), std::string::npos);

    std::string title;
    EXPECT_TRUE(m_profile.GetPGMFileTitle("FILE007P.TXT", title));
    // A title of exactly 127 characters round-trips whole.
    EXPECT_EQ(title, std::string(127, 'x'));

    const std::string before = Text();
    const std::string tooLong(128, 'y');
    // Any bad title refuses the whole list, so title 3 "Fine" is not written either. 128
    // characters is one past the 127 that can be read back.
    for (const char* bad : {"two\r\nlines", tooLong.c_str()}) {
        SCOPED_TRACE(bad);
        CTitleList refused;
        refused.push_back(std::make_unique<CTitle>(3, "Fine"));
        refused.push_back(std::make_unique<CTitle>(4, bad));
        EXPECT_FALSE(m_profile.SetFieldTitle(refused));
        EXPECT_EQ(Text(), before);
    }
    // Blanks around a title and quotes around it are kept: they are stored quoted.
    for (const char* kept : {" padded", "padded ", "\"quoted\""}) {
        CTitleList titles;
        titles.push_back(std::make_unique<CTitle>(4, kept));
        ASSERT_TRUE(m_profile.SetFieldTitle(titles)) << kept;
        CTitleList back;
        m_profile.GetFieldTitle(back);
        ASSERT_FALSE(back.empty());
        EXPECT_EQ(back.back()->text, kept);
    }
}

TEST_F(ProfileTest, NumberListsAreAppended)
{
    CWordArray files{9};
    // Numbers from the PGMFILES keys are appended after the 9 already there.
    m_profile.GetPGMFile(files);
    EXPECT_EQ(files, (CWordArray{9, 1, 2, 101}));
    files.clear();
    m_profile.GetDataFiles(files);
    // DATAFILES and MEMORY items are appended in call order.
    m_profile.GetMemoryFile(files);
    EXPECT_EQ(files, (CWordArray{101, 102, 5, 7}));
    CWordArray ids;
    m_profile.GetFieldInf("CHARFIELDS", ids);
    EXPECT_EQ(ids, (CWordArray{2, 20}));
    // A key that is not in FIELD_INF adds nothing.
    m_profile.GetFieldInf("NOSUCHKEY", ids);
    EXPECT_EQ(ids.size(), 2u);

    CWordArray icons;
    m_profile.GetPGMIcon(icons);
    EXPECT_EQ(icons, (CWordArray{1, 2, 3}));
    ASSERT_TRUE(m_profile.SetPGMIcon(CWordArray{4, 12}));
    EXPECT_NE(Text().find("PGMICONS=4,12\r\n"), std::string::npos);
    ASSERT_TRUE(m_profile.SetPGMIcon(CWordArray{}));
    // An empty list is stored as an empty value, which reads back as no items rather than a single
    // 0.
    EXPECT_NE(Text().find("PGMICONS=\r\n"), std::string::npos);
    icons.clear();
    m_profile.GetPGMIcon(icons);
    EXPECT_TRUE(icons.empty());
}

TEST_F(ProfileTest, AProfileChangedByAnotherProgramIsSeenAtTheNextCall)
{
    CFieldList fields;
    m_profile.GetPGMField("FILE001P.TXT", fields);
    EXPECT_EQ(fields.size(), 3u);
    WriteProfile("[FILE0001]\r\nF01N=1,P\r\nF01L=8\r\n[PGMFILES]\r\n042=New\r\n");
    fields.clear();
    m_profile.GetPGMField("FILE001P.TXT", fields);
    ASSERT_EQ(fields.size(), 1u);
    // F01L=8 reads as 16 for this numeric field, which shows the new file was used.
    EXPECT_EQ(fields[0]->length, 16);
    CWordArray files;
    m_profile.GetPGMFile(files);
    EXPECT_EQ(files, CWordArray{42});
}

// Opening a file asks many questions at once: while a CReadOnce lives they are all answered from
// the reading it made, the same answers the file gives; afterwards, and in a copy of the profile
// made meanwhile, each call reads the file again.
TEST_F(ProfileTest, ReadOnceAnswersFromOneReadingUntilItEnds)
{
    CFieldList before;
    m_profile.GetPGMField("FILE001P.TXT", before);
    {
        // While once lives, every call on m_profile answers from the reading taken here, even
        // after the file is rewritten on the next line.
        const CCutilProfile::CReadOnce once(m_profile);
        WriteProfile("[FILE0001]\r\nF01N=1,P\r\nF01L=8\r\n[PGMFILES]\r\n042=New\r\n");
        CFieldList fields;
        m_profile.GetPGMField("FILE001P.TXT", fields);
        // The field list is still 1, 3 and 5 from the old file.
        EXPECT_EQ(Numbers(fields), Numbers(before));
        CFileInf inf;
        EXPECT_TRUE(m_profile.GetFileInf("FILE101P.DAT", inf));
        std::string title;
        EXPECT_TRUE(m_profile.GetPGMFileTitle("FILE002P.TXT", title));
        EXPECT_EQ(title, "Department");
        int width = 0, height = 0;
        EXPECT_TRUE(m_profile.GetBmpSize("FILE101P.DAT", width, height));
        EXPECT_EQ(width, 576);

        // A copy of the profile does not share the held reading. It reads the new file, where
        // PGMFILES has only 042 and FILE0001 has only field 1.
        const CCutilProfile copy(m_profile);
        CWordArray files;
        copy.GetPGMFile(files);
        EXPECT_EQ(files, CWordArray{42});
        fields.clear();
        copy.GetPGMField2("FILE001P.TXT", fields);
        EXPECT_EQ(Numbers(fields), std::vector<int>{1});
    }
    // After once is destroyed the new file is read: one field, and no title for 002.
    CFieldList after;
    m_profile.GetPGMField("FILE001P.TXT", after);
    EXPECT_EQ(Numbers(after), std::vector<int>{1});
    std::string title;
    EXPECT_FALSE(m_profile.GetPGMFileTitle("FILE002P.TXT", title));
}

// A change made while a reading is held starts from what the file holds then, not from the
// held reading.
TEST_F(ProfileTest, ChangesDuringAReadOnceStartFromTheFile)
{
    const CCutilProfile::CReadOnce once(m_profile);
    WriteProfile("[FILE0050]\r\nSCREEN_TYPE=Tax\r\nBPS=9,1\r\nBP=13,1,60,Step\r\n");
    // BPS=9,1 on disk becomes 9,5, so the change is applied to the file's current text and its
    // other lines stay as they are.
    ASSERT_TRUE(m_profile.SetBPSCount("FILE050P.TXT", 5));
    EXPECT_EQ(Text(), "[FILE0050]\r\nSCREEN_TYPE=Tax\r\nBPS=9,5\r\nBP=13,1,60,Step\r\n");
    EXPECT_EQ(m_profile.GetBPSNum("FILE050P.TXT"), 4);  // the held reading
}

// ---- screen types, tax tables, break points -------------------------------------------------

TEST_F(ProfileTest, ScreenTypeBitmapSizeAndRateForm)
{
    // Tax gives 1, bitmap gives 2 and a section without SCREEN_TYPE gives 0.
    EXPECT_EQ(m_profile.GetScreenType("FILE050P.TXT"), 1);
    EXPECT_EQ(m_profile.GetScreenType("FILE101P.DAT"), 2);
    EXPECT_EQ(m_profile.GetScreenType("FILE001P.TXT"), 0);
    int width = -1, height = -1;
    // A non-bitmap screen returns false and leaves both outputs at -1.
    EXPECT_FALSE(m_profile.GetBmpSize("FILE050P.TXT", width, height));
    EXPECT_EQ(width, -1);
    EXPECT_TRUE(m_profile.GetBmpSize("FILE101P.DAT", width, height));
    EXPECT_EQ(width, 576);
    EXPECT_EQ(height, 200);
    // The last item is used in both cases here: 3 from RATEFORM=1,3 and 7 from a lone RATEFORM=7.
    // A file with no key gives 0.
    EXPECT_EQ(m_profile.GetRateForm("FILE050P.TXT"), 3);
    EXPECT_EQ(m_profile.GetRateForm("FILE001P.TXT"), 0);

    WriteProfile("[FILE0001]\r\nSCREEN_TYPE=DAT\r\nRATEFORM=7\r\n[FILE0002]\r\nSCREEN_TYPE=BITMAP\r\nDOTS=320\r\n");
    // DAT gives 3, and the type matches regardless of case, as BITMAP below shows.
    EXPECT_EQ(m_profile.GetScreenType("FILE001P.TXT"), 3);
    EXPECT_EQ(m_profile.GetRateForm("FILE001P.TXT"), 7);
    EXPECT_TRUE(m_profile.GetBmpSize("FILE002P.TXT", width, height));
    EXPECT_EQ(width, 320);
    // DOTS without a second item gives height 0.
    EXPECT_EQ(height, 0);
}

TEST_F(ProfileTest, TaxTableWithDefaultsAndBreakPoints)
{
    CFieldList fields;
    m_profile.GetTaxTable("FILE050P.TXT", fields);
    // Eight fixed rows are followed by one row per break point, and BP=13,1,60,Step gives 60 of
    // them.
    ASSERT_EQ(fields.size(), 8u + 60u);
    // From TAXRATE=0,3,Tax Rate: the first item 0, length 3 doubled to 6, and the title taken
    // after the last comma.
    EXPECT_EQ(*fields[0], CField(0, 1, 6, 0, "Tax Rate", 1, 1, "", 0));
    EXPECT_EQ(*fields[1], CField(3, 2, 4, 0, "", 1, 1, "", 0));   // missing: defaults
    EXPECT_EQ(*fields[2], CField(0, 3, 0, 0, "Round", 1, 1, "", 0));  // no comma
    EXPECT_EQ(*fields[3], CField(8, 4, 0, 0, "Calc", 1, 1, "", 0));  // one comma
    EXPECT_EQ(*fields[7], CField(11, 8, 4, 0, "", 1, 1, "", 0));
    // Break rows take BP's first item 13, row id 9, length 1 doubled to 2, and a title made of the
    // label plus a two-digit number.
    EXPECT_EQ(*fields[8], CField(13, 9, 2, 0, "Step 01", 1, 1, "", 0));
    EXPECT_EQ(*fields[67], CField(13, 9, 2, 0, "Step 60", 1, 1, "", 0));

    fields.clear();
    m_profile.GetTaxTable("FILE001P.TXT", fields);
    // Without BP or tax keys, five break rows are made and their titles start with a blank because
    // the label is empty. GetBPCount still reports 60 for this file.
    ASSERT_EQ(fields.size(), 8u + 5u);
    EXPECT_EQ(*fields[0], CField(0, 1, 6, 0, "", 1, 1, "", 0));
    EXPECT_EQ(*fields[8], CField(13, 9, 2, 0, " 01", 1, 1, "", 0));
    EXPECT_EQ(fields[12]->title, " 05");
    EXPECT_EQ(m_profile.GetBPCount("FILE001P.TXT"), 60);

    WriteProfile("[FILE0050]\r\nTAXRATE=1,99999999999,x\r\nTABLEMAX=,-3,\r\nBP=7\r\n");
    fields.clear();
    m_profile.GetTaxTable("FILE050P.TXT", fields);
    ASSERT_EQ(fields.size(), 8u + 60u);
    // 99999999999 clamps as in JexAtoi, and the length is then capped at 4096.
    EXPECT_EQ(fields[0]->length, 4096);
    // For TABLEMAX=,-3, the empty first item reads as 0 and the negative length becomes 0.
    EXPECT_EQ(*fields[1], CField(0, 2, 0, 0, "", 1, 1, "", 0));
    // A lone BP=7 gives first item 7, no length, 60 rows, and the label 7 in each title.
    EXPECT_EQ(*fields[8], CField(7, 9, 0, 0, "7 01", 1, 1, "", 0));
}

TEST_F(ProfileTest, BreakPointCountReplacesTheThirdItem)
{
    struct Case {
        const char* bp;
        bool ok;
        const char* after;
    } const cases[] = {
        {"13,1,60,Step", true, "13,1,7,Step"},
        {"13,1,Step", true, "13,1,7,Step"},
        {"13,1,60,5,Step", true, "13,1,7,Step"},
        {"13,1,", true, "13,1,7,"},
        // Fewer than two commas: no place for a count, the value stays.
        {"13,Step", false, "13,Step"},
        {"13", false, "13"},
        {nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bp ? c.bp : "(none)");
        WriteProfile(c.bp ? std::string("[FILE0050]\r\nBP=") + c.bp + "\r\n" : std::string("[FILE0050]\r\n"));
        // Each case writes one BP value, or none, and sets the count to 7. The third item is
        // replaced and any items between it and the last are dropped; "13,1,Step" gains a third
        // item, and "13,1," gets 7 in its empty third place.
        EXPECT_EQ(m_profile.SetBPCount("FILE050P.TXT", 7), c.ok);
        if (c.after)
            EXPECT_EQ(Text(), std::string("[FILE0050]\r\nBP=") + c.after + "\r\n");
        else
            EXPECT_EQ(Text(), "[FILE0050]\r\n");
    }
}

TEST_F(ProfileTest, BreakPointSetNumberAndCount)
{
    EXPECT_TRUE(m_profile.GetBPS("FILE050P.TXT"));
    // From BPS=4,12 the first item is the set number and the last is the count.
    EXPECT_EQ(m_profile.GetBPSNum("FILE050P.TXT"), 4);
    EXPECT_EQ(m_profile.GetBPSCount("FILE050P.TXT"), 12);
    // Only the count is replaced, so 4,12 becomes 4,30.
    ASSERT_TRUE(m_profile.SetBPSCount("FILE050P.TXT", 30));
    EXPECT_EQ(m_profile.GetBPSCount("FILE050P.TXT"), 30);
    EXPECT_NE(Text().find("BPS=4,30\r\n"), std::string::npos);

    EXPECT_FALSE(m_profile.GetBPS("FILE001P.TXT"));
    EXPECT_EQ(m_profile.GetBPSNum("FILE001P.TXT"), 0);
    EXPECT_EQ(m_profile.GetBPSCount("FILE001P.TXT"), 0);
    // With no BPS key the write creates BPS=9, a single item that both getters read.
    ASSERT_TRUE(m_profile.SetBPSCount("FILE001P.TXT", 9));
    EXPECT_EQ(m_profile.GetBPSNum("FILE001P.TXT"), 9);
    EXPECT_EQ(m_profile.GetBPSCount("FILE001P.TXT"), 9);  // one item is both
}

TEST_F(ProfileTest, TaxLabelsAreReplacedAfterTheLastComma)
{
    // The text after the last comma is replaced and "0,3," is kept. A value without a comma is
    // replaced whole, and a missing key such as CYCLICNO is created.
    ASSERT_TRUE(m_profile.SetTaxTable("FILE050P.TXT", "TAXRATE", "VAT"));
    ASSERT_TRUE(m_profile.SetTaxTable("FILE050P.TXT", "ROUNDING", "Rounding"));
    ASSERT_TRUE(m_profile.SetTaxTable("FILE050P.TXT", "CYCLICNO", "Cycle"));
    EXPECT_NE(Text().find("TAXRATE=0,3,VAT\r\n"), std::string::npos);
    EXPECT_NE(Text().find("ROUNDING=Rounding\r\n"), std::string::npos);
    EXPECT_NE(Text().find("CYCLICNO=Cycle\r\n"), std::string::npos);

    const std::string before = Text();
    // A label with a comma or a line break, 124 characters, an empty key, and 300 icons of 999
    // (joined to 1199 characters) are all refused, leaving the file byte for byte.
    EXPECT_FALSE(m_profile.SetTaxTable("FILE050P.TXT", "TAXRATE", "A,B"));
    EXPECT_FALSE(m_profile.SetTaxTable("FILE050P.TXT", "TAXRATE", "A\nB"));
    EXPECT_FALSE(m_profile.SetTaxTable("FILE050P.TXT", "TAXRATE", std::string(124, 'L')));
    EXPECT_FALSE(m_profile.SetPGMIcon(CWordArray(300, 999)));
    EXPECT_FALSE(m_profile.SetTaxTable("FILE050P.TXT", "", "A"));
    EXPECT_EQ(Text(), before);
}

// ---- file checks ----------------------------------------------------------------------------

TEST_F(ProfileTest, ExistenceAndSizeLimit)
{
    EXPECT_TRUE(m_profile.ProfileExist());
    WriteProfile(std::string(65536, ';'));
    // 65536 bytes passes and 65537 fails.
    EXPECT_TRUE(m_profile.CheckCutilFileSize());
    WriteProfile(std::string(65537, ';'));
    EXPECT_FALSE(m_profile.CheckCutilFileSize());

    std::string folder;
    m_profile.GetOrgPath(folder);
    // GetOrgPath gives the folder of the profile path.
    EXPECT_EQ(folder, m_dir.path());
    m_profile.ChangeECRInfoPath(m_dir / "none.ini");
    // After ChangeECRInfoPath points at a missing file both checks fail, and a folder path does
    // not count as a profile either.
    EXPECT_FALSE(m_profile.ProfileExist());
    EXPECT_FALSE(m_profile.CheckCutilFileSize());
    m_profile.ChangeECRInfoPath(m_dir.path());
    EXPECT_FALSE(m_profile.ProfileExist());
}

// ---- location and the branch copy -----------------------------------------------------------

// An installation: Base.ini in the current folder, the data folder "Data" beside it, the base
// profiles in "Env" at an absolute place, two branches of which "Shop1" is the current one.
class InstallTest : public DefTest {
protected:
    void SetUp() override
    {
        DefTest::SetUp();
        // FOLDER_ENV is given here as an absolute path.
        WriteInstall(Path("Env"));
        Write("Env/MZ4150.ini", "[SYSTEM]\r\nLOG=x\r\n[PGMFILES]\r\n001=PLU\r\n");
        // BRANCH_LIST maps each branch to its model. Shop2's update time is not a valid date on
        // purpose.
        Write("Data/DefList.ini",
              "[BRANCH_LIST]\r\nShop1=MZ4150\r\nShop2=MZ3900\r\n"
              "[Shop1]\r\nSTRING_DATETIME=2008,5,17,9,3,0\r\n[Shop2]\r\nSTRING_DATETIME=bad\r\n");
        Write("Data/Orlak.ini", "[COMMON_INFO]\r\nACTIVE_BRANCH=Shop1\r\nACTIVE_ECR=MZ4150\r\n");
    }
    void WriteInstall(const std::string& envFolder, std::string_view execEnv = kExecEnv) const
    {
        // Base.ini gets the environment folder and the EXEC_ENV keys, and tests pass a different
        // execEnv to drop one key.
        WriteBase("[INST_ENV]\r\nFOLDER_ENV=" + envFolder + "\r\n[EXEC_ENV]\r\n" + std::string(execEnv));
    }
    // ROOT_PATH is relative and uses a backslash. Because Base.ini is in the current folder it
    // resolves to Data there, and branches live in Data/Branches.
    static constexpr std::string_view kExecEnv = "ROOT_PATH=.\\Data\r\nFOLDER_BRANCHROOT=Branches\r\nFILE_LOG=ECR.LOG\r\n";
};

TEST_F(InstallTest, ProfilePathsOfTheCurrentAndOfNamedBranches)
{
    CCutilProfile current;
    // The path is root, then branch root, then the current branch, then its model plus .ini.
    EXPECT_EQ(current.GetProfilePath(), Path("Data/Branches/Shop1/MZ4150.ini"));

    std::string path;
    EXPECT_TRUE(current.MakeECRInfoPath("Shop2", path));  // a damaged update time does not hide it
    // A named branch takes its model from BRANCH_LIST, not from the current branch.
    EXPECT_EQ(path, Path("Data/Branches/Shop2/MZ3900.ini"));
    // A branch that is not listed gives false and an empty path, and ".." is refused as well.
    EXPECT_FALSE(current.MakeECRInfoPath("Shop3", path));
    EXPECT_EQ(path, "");
    EXPECT_FALSE(current.MakeECRInfoPath("..", path));

    std::string folder;
    // An empty name means the current branch. An unlisted name such as Shop9 is still accepted for
    // a folder.
    EXPECT_TRUE(current.MakeBrnFolPath("", folder));
    EXPECT_EQ(folder, Path("Data/Branches/Shop1"));
    EXPECT_TRUE(current.MakeBrnFolPath("Shop9", folder));
    EXPECT_EQ(folder, Path("Data/Branches/Shop9"));
    // Names with separators, "..", or BRANCH_LIST, the list's own section, are refused and clear
    // the output.
    for (const char* bad : {"../x", "a/b", "a\\b", "..", "BRANCH_LIST"}) {
        EXPECT_FALSE(current.MakeBrnFolPath(bad, folder)) << bad;
        EXPECT_EQ(folder, "");
    }

    // A change of the current branch by another program is seen by the next object.
    Write("Data/Orlak.ini", "[COMMON_INFO]\r\nACTIVE_BRANCH=Shop2\r\nACTIVE_ECR=MZ3900\r\n");
    EXPECT_EQ(CCutilProfile().GetProfilePath(), Path("Data/Branches/Shop2/MZ3900.ini"));
    Write("Data/Orlak.ini", "[COMMON_INFO]\r\nACTIVE_BRANCH=Shop2\r\n");
    // Without ACTIVE_ECR there is no model, so there is no path.
    EXPECT_EQ(CCutilProfile().GetProfilePath(), "");
    // A current branch that has left the branch list has no profile, even with its folder there.
    Write("Data/Orlak.ini", "[COMMON_INFO]\r\nACTIVE_BRANCH=Shop7\r\nACTIVE_ECR=MZ4150\r\n");
    Write("Data/Branches/Shop7/MZ4150.ini", "[SYSTEM]\r\n");
    EXPECT_EQ(CCutilProfile().GetProfilePath(), "");
    path = "stale";
    // With no listed current branch, an empty name fails and clears the stale output.
    EXPECT_FALSE(CCutilProfile().MakeECRInfoPath("", path));
    EXPECT_EQ(path, "");
}

TEST_F(InstallTest, NoPathsWithoutRoot)
{
    WriteInstall(Path("Env"), "FOLDER_BRANCHROOT=Branches\r\n");
    CCutilProfile current;
    // Without ROOT_PATH there is no profile path, no branch folder and no copy.
    EXPECT_EQ(current.GetProfilePath(), "");
    std::string folder;
    EXPECT_FALSE(current.MakeBrnFolPath("Shop1", folder));
    EXPECT_FALSE(current.CreateFromBaseInfo("Shop1", "MZ4150"));
}

TEST_F(InstallTest, EnvironmentFolderBesideTheProgramFolderUnlessAbsolute)
{
    std::string folder;
    CCutilProfile profile("x.ini");
    ASSERT_TRUE(profile.MakeInstEnvFol(folder));
    // An absolute FOLDER_ENV is used as written.
    EXPECT_EQ(folder, Path("Env"));
    WriteInstall("Models");
    ASSERT_TRUE(profile.MakeInstEnvFol(folder));
    // A relative one is taken from the parent of the program folder, not from the current folder.
    EXPECT_EQ(folder, JexJoinPath(JexProgramFolder(), "../Models"));
    std::filesystem::remove(Path("Base.ini"));
    ASSERT_TRUE(profile.MakeInstEnvFol(folder));
    // Without Base.ini the folder falls back to Env beside the program folder.
    EXPECT_EQ(folder, JexJoinPath(JexProgramFolder(), "../Env"));
}

TEST_F(InstallTest, BranchCopyOfTheBaseProfile)
{
    CCutilProfile profile("x.ini");
    ASSERT_TRUE(profile.CreateFromBaseInfo("Shop1", "MZ4150"));
    // The copy goes to root, then branch root, then branch, then model.ini.
    const std::string copy = Read("Data/Branches/Shop1/MZ4150.ini");
    EXPECT_NE(copy.find("[PGMFILES]\r\n001=PLU\r\n"), std::string::npos);
    // LOG in the copy becomes FILE_LOG inside the branch folder, while the other sections are
    // copied as they are.
    EXPECT_NE(copy.find("LOG=" + Path("Data/Branches/Shop1/ECR.LOG") + "\r\n"), std::string::npos) << copy;
    // The base profile stays unchanged.
    EXPECT_EQ(Read("Env/MZ4150.ini"), "[SYSTEM]\r\nLOG=x\r\n[PGMFILES]\r\n001=PLU\r\n");

    // A new copy replaces the branch's own changes.
    Write("Data/Branches/Shop1/MZ4150.ini", "[PGMFILES]\r\n009=Own\r\n");
    ASSERT_TRUE(profile.CreateFromBaseInfo("Shop1", "MZ4150"));
    // A second copy overwrites the branch file, so 009 is gone.
    EXPECT_EQ(Read("Data/Branches/Shop1/MZ4150.ini").find("009"), std::string::npos);
}

TEST_F(InstallTest, BranchCopyRefusals)
{
    CCutilProfile profile("x.ini");
    struct Case {
        const char* branch;
        const char* model;
    } const cases[] = {{"", "MZ4150"}, {"Shop1", ""}, {"../Shop1", "MZ4150"}, {"Shop1", "../MZ4150"},
                       {"Shop1", "MZ9999"}};
    // Each pair is refused: an empty branch or model, a path step in either, and a model with no
    // base profile.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.branch) + " " + c.model);
        EXPECT_FALSE(profile.CreateFromBaseInfo(c.branch, c.model));
    }
    // The missing base profile is found only after the folder was made: it stays.
    EXPECT_TRUE(std::filesystem::is_directory(Path("Data/Branches/Shop1")));
    EXPECT_FALSE(Exists("Data/Branches/Shop1/MZ9999.ini"));

    // No default branch root here.
    WriteInstall(Path("Env"), "ROOT_PATH=.\\Data\r\nFILE_LOG=ECR.LOG\r\n");
    // Without FOLDER_BRANCHROOT the copy is refused, and no ECR_Def folder is made under Data.
    EXPECT_FALSE(profile.CreateFromBaseInfo("Shop3", "MZ4150"));
    EXPECT_FALSE(Exists("Data/ECR_Def"));

    // No default log name either: the copy is made, the result is 0.
    WriteInstall(Path("Env"), "ROOT_PATH=.\\Data\r\nFOLDER_BRANCHROOT=Branches\r\n");
    EXPECT_FALSE(profile.CreateFromBaseInfo("Shop3", "MZ4150"));
    // Without FILE_LOG the base is copied as it stands, yet the call still reports failure.
    EXPECT_EQ(Read("Data/Branches/Shop3/MZ4150.ini"), Read("Env/MZ4150.ini"));
}

} // namespace
