// Bit fields: the in-memory model of a file's switch digits, and its reading from the model
// profile for ordinary and special bit files.

#include "CBitField.h"
#include "CCutilProfile.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Marks = std::vector<std::int32_t>;

// ---- the model on its own -------------------------------------------------------------------

TEST(NibAttribTest, LabelsMarkSlotsAndOnlyValuesAreStoredBack)
{
    // SetString(label, slot) accepts slots 0 to 3 only, and it marks the slot in exists only for a
    // nonempty label.
    CNibAttrib nibble;
    EXPECT_TRUE(nibble.SetString("Print", 0));
    EXPECT_TRUE(nibble.SetString("", 2));
    EXPECT_FALSE(nibble.SetString("x", 4));
    EXPECT_FALSE(nibble.SetString("x", -1));
    EXPECT_EQ(nibble.exists, (std::array<std::int32_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(nibble.labels[0], "Print");

    CNibAttrib copy;
    nibble.values = {1, 0, 1, 0};
    // FillNibbleObject copies the whole nibble, with its labels, marks and values, into its
    // argument.
    nibble.FillNibbleObject(copy);
    EXPECT_EQ(copy, nibble);

    CNibAttrib edited;
    edited.SetString("other", 1);
    edited.values = {0, 1, 1, 1};
    // SetNibbleObject takes only the values back: the edited label of slot 1 is not copied, so it
    // stays empty.
    nibble.SetNibbleObject(edited);
    EXPECT_EQ(nibble.values, edited.values);
    EXPECT_EQ(nibble.labels[1], "");
}

TEST(BitInfoTest, OneNibblePerDigitAndNothingOutsideThem)
{
    // There is one nibble per digit mark, whatever the marks' values, so three marks give three
    // nibbles.
    CBitInfo info(Marks{0, 1, 1}, "Title");
    EXPECT_EQ(info.GetNibbleCount(), 3u);
    // Label Allow goes to digit 1, slot 3; digits are counted from 0.
    EXPECT_TRUE(info.SetNibAttribute("Allow", 1, 3));
    CNibAttrib nibble;
    ASSERT_TRUE(info.GetNibAttribute(1, nibble));
    EXPECT_EQ(nibble.labels[3], "Allow");
    nibble.values[3] = 1;
    EXPECT_TRUE(info.SetNibAttribute(1, nibble));

    CNibAttrib untouched;
    untouched.labels[0] = "mine";
    // Indexes below 0, equal to the count or far past it fail in every accessor, and a failed get
    // leaves its output as it was.
    for (const int digit : {-1, 3, 1000}) {
        EXPECT_FALSE(info.SetNibAttribute("x", digit, 0));
        EXPECT_FALSE(info.GetNibAttribute(digit, untouched));
        EXPECT_FALSE(info.SetNibAttribute(digit, nibble));
    }
    EXPECT_EQ(untouched.labels[0], "mine");
    Marks digits;
    info.GetDigitsArray(digits);
    EXPECT_EQ(digits, (Marks{0, 1, 1}));
    std::string title;
    info.GetStaticTextTitle(title);
    EXPECT_EQ(title, "Title");
    // AllocNibAttribObject appends a further set of nibbles, one per mark, so the count goes from
    // 3 to 6.
    info.AllocNibAttribObject();
    EXPECT_EQ(info.GetNibbleCount(), 6u);
    // RemoveObjects drops the nibbles, so even digit 0 is then not found.
    info.RemoveObjects();
    EXPECT_FALSE(info.GetNibAttribute(0, nibble));
}

// LayoutIndex finds where the layout of a field and record is stored. With recCount -1 the file is
// ordinary: the record is ignored, the index is the last position of the identifier in ids, and an
// unknown identifier gives 0. Otherwise layouts are grouped by field, with index = position ×
// recCount + record, so field 15 (position 1), record 1, three records gives 1 × 3 + 1 = 4. A
// record outside 0 to recCount−1, or an index not below the stored layout count, gives -1.
TEST(BitFieldTest, LayoutOfAnIdentifierAndRecord)
{
    struct Case {
        std::int32_t recCount;
        std::vector<std::int32_t> ids;
        std::size_t layouts;
        std::int32_t id;
        int record;
        long long index;
    } const cases[] = {
        {-1, {12, 15}, 2, 12, 0, 0},
        {-1, {12, 15}, 2, 15, 9, 1},   // every record of an ordinary file shares the layout
        {-1, {12, 15}, 2, 99, 0, 0},   // an unknown identifier selects the first field
        {-1, {12, 15, 12}, 3, 12, 0, 2},  // the last place of a doubled identifier
        {-1, {12, 15}, 1, 15, 0, -1},  // a layout that was never stored
        {3, {12, 15}, 6, 15, 1, 4},
        {3, {12, 15}, 6, 12, 2, 2},
        {3, {12, 15}, 6, 15, 3, -1},   // past the file's records
        {3, {12, 15}, 6, 15, -1, -1},
        {3, {12, 15}, 4, 15, 2, -1},
        {0, {12}, 0, 12, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recCount << " " << c.id << " " << c.record);
        CBitField model;
        model.SetBitField(c.recCount, c.ids);
        for (std::size_t i = 0; i < c.layouts; ++i)
            model.SetBitInfo(Marks{int(i)}, "L" + std::to_string(i));
        EXPECT_EQ(model.LayoutIndex(c.id, c.record), c.index);
        // Any record count other than -1, zero included, makes the file special.
        EXPECT_EQ(model.IsSpecialBITFile(), c.recCount != -1);
        Marks digits{7};
        // On failure the digits keep their earlier content, 7 here.
        EXPECT_EQ(model.GetDigitsArray(c.id, c.record, digits), c.index >= 0);
        EXPECT_EQ(digits, c.index >= 0 ? Marks{int(c.index)} : Marks{7});
        CNibAttrib nibble;
        EXPECT_EQ(model.GetNibAttribute(c.id, c.record, 0, nibble), c.index >= 0);
        EXPECT_EQ(model.SetNibAttribute(c.id, c.record, 0, nibble), c.index >= 0);
        std::string title;
        model.GetStaticTextTitle(c.id, c.record, title);
        // Without a stored layout the title is Record # followed by the 1-based record number
        // padded to five digits, so record 9 gives Record #00010. The expected text is built for
        // numbers below 100, which covers every case here.
        EXPECT_EQ(title, c.index >= 0 ? "L" + std::to_string(c.index)
                                      : "Record #" + std::string(c.record + 1 < 10 ? "0000" : "000") +
                                            std::to_string(c.record + 1));
    }
}

TEST(BitFieldTest, UntitledLayoutsAreNamedAfterTheRecord)
{
    CBitField model;
    model.SetBitField(-1, Marks{12});
    // SetDigitsArray stores one untitled layout with two digits, so the title falls back to the
    // record number, 9 + 1 = 10.
    model.SetDigitsArray(Marks{1, 0});
    std::string title;
    model.GetStaticTextTitle(12, 9, title);
    EXPECT_EQ(title, "Record #00010");
    EXPECT_TRUE(model.SetNibbleValue("On", 0, 0, 0));
    // Of these calls only the first is accepted; changing any one index to 1, -1 or 2 makes
    // SetNibbleValue fail.
    EXPECT_FALSE(model.SetNibbleValue("On", 0, 1, 0));
    EXPECT_FALSE(model.SetNibbleValue("On", 0, -1, 0));
    EXPECT_FALSE(model.SetNibbleValue("On", 2, 0, 0));
    // RemoveObjects clears every layout, so lookups fail even for the known identifier.
    model.RemoveObjects();
    EXPECT_EQ(model.GetLayoutCount(), 0u);
    Marks digits;
    EXPECT_FALSE(model.GetDigitsArray(12, 0, digits));
}

// FillDigitsArray sets digits[n − 1] to 1 for each comma-separated item D<n> with n from 1 to
// count. Items without a leading D, with a number that is not positive or cannot be read, or one
// too large to parse, are skipped.
TEST(BitFieldTest, DigitMarksAndIdentifierLists)
{
    struct Case {
        const char* marks;
        int count;
        Marks expected;
    } const cases[] = {
        {"D2,D4", 4, {0, 1, 0, 1}},
        {"D2,D9", 4, {0, 1, 0, 0}},
        {"D1,D0,D-1,Dx,,D,2,X3", 4, {1, 0, 1, 0}},
        {"D99999999999", 4, {0, 0, 0, 0}},
        {"", 4, {0, 0, 0, 0}},
        {"D1,D4", 2, {1, 0, 0, 0}},  // the count bounds the marks
        {"D1", 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marks);
        Marks digits(4, 0);
        CCutilProfile::FillDigitsArray(c.marks, digits, c.count);
        EXPECT_EQ(digits, c.expected);
    }
    // A count larger than the array never writes past it.
    Marks small(2, 0);
    // Only D1 and D2 fall inside the two entries.
    CCutilProfile::FillDigitsArray("D1,D2,D3,D8", small, 8);
    EXPECT_EQ(small, (Marks{1, 1}));

    Marks ids{5};
    // FillFieldArray replaces the list with the comma-separated numbers and returns how many it
    // stored. Blanks are allowed and an unreadable item becomes 0; an empty text clears the list.
    EXPECT_EQ(CCutilProfile::FillFieldArray("12, 15,x", ids), 3);
    EXPECT_EQ(ids, (Marks{12, 15, 0}));
    EXPECT_EQ(CCutilProfile::FillFieldArray("", ids), 0);
    EXPECT_TRUE(ids.empty());
}

// ---- reading the model from a profile -------------------------------------------------------

// File 796 has bit fields 12 (one byte, two digits) and 15 (two bytes, four digits); file 95 is
// a special file with three records.
constexpr std::string_view kProfile =
    "[FILE_INF]\r\n"
    "SPECIALFILES=95,07, 17,7\r\n"
    "[FIELD_INF]\r\n"
    "BITFIELDS=12,15\r\n"
    "[FILE0796]\r\n"
    "F01N=01,P\r\nF01L=2\r\n"
    "F02N=12,P\r\nF02L=1\r\n"
    "F03N=15,P\r\nF03L=2\r\n"
    "[FILE0796_BITINFO]\r\n"
    "BITFIELDS=12,15\r\n"
    "[FILE0796_BITFIELD12]\r\n"
    "BITS_DIGITS=D1\r\n"
    "D1.1=Print\r\nD1.2=\r\nD1.8=Skip\r\n"
    "[FILE0796_BITFIELD15]\r\n"
    "BITS_DIGITS=D2,D4,D9\r\n"
    "D2.4=\r\nD2.2=Allow\r\nD4.1=Ask\r\n"
    "[FILE0095]\r\n"
    "F01N=12,P\r\nF01L=1\r\n"
    "F02N=15,P\r\nF02L=1\r\n"
    "[FILE0095_BITINFO]\r\n"
    "BITFIELDS=12,15\r\n"
    "NUM_RECORDS=3\r\n"
    "[FILE0095_BITFIELD15_REC00002]\r\n"
    "BITS_DIGITS=D1\r\n"
    "TITLE=Second record\r\n"
    "D1.4=Cash\r\n";

// SetUp writes the sample profile into the test folder before each test reads it.
class BitProfileTest : public ::testing::Test {
protected:
    void SetUp() override { TestDir::Write(m_path, kProfile); }

    // The editor's order of calls when it opens a file.
    bool Open(std::string_view file, int records, CBitField& model)
    {
        // GetPGMField fills the field list of the file, which the later calls compare against.
        m_profile.GetPGMField(file, m_fields);
        if (!m_profile.IsBitInfoExists(file, m_fields))
            return false;
        // The record count is checked only for special files. It must be accepted before reading,
        // since GetBITField numbers a special file's layouts by it.
        if (m_profile.IsSpecialBITFile(file) && !m_profile.CheckRecCount(records, file))
            return false;
        return m_profile.GetBITField(file, model, m_fields);
    }

    // Members initialise in this order: the folder first, then the path inside it, then the
    // profile on that path.
    TestDir m_dir;
    std::string m_path = m_dir / "MZ4150.ini";
    CCutilProfile m_profile{m_path};
    CFieldList m_fields;
};

TEST_F(BitProfileTest, OrdinaryFileLayoutsWithMarksAndLabels)
{
    CBitField model;
    // An ordinary file ignores the record number, so 10 records pass without any count check.
    ASSERT_TRUE(Open("FILE796P.TXT", 10, model));
    EXPECT_FALSE(model.IsSpecialBITFile());
    EXPECT_EQ(model.GetIds(), (Marks{12, 15}));
    ASSERT_EQ(model.GetLayoutCount(), 2u);

    Marks digits;
    // Record 5 shares the layout of record 0, since an ordinary file has one layout per field.
    ASSERT_TRUE(model.GetDigitsArray(12, 5, digits));
    EXPECT_EQ(digits, (Marks{1, 0}));
    ASSERT_TRUE(model.GetDigitsArray(15, 0, digits));
    EXPECT_EQ(digits, (Marks{0, 1, 0, 1}));  // D9 lies outside four digits

    CNibAttrib nibble;
    ASSERT_TRUE(model.GetNibAttribute(12, 0, 0, nibble));
    // Label keys are D<digit>.<weight>, and weights 1, 2, 4 and 8 map to slots 0 to 3. So D1.8
    // lands in slot 3, and the empty D1.2 marks nothing.
    EXPECT_EQ(nibble.exists, (std::array<std::int32_t, 4>{1, 0, 0, 1}));
    EXPECT_EQ(nibble.labels[3], "Skip");
    // D2.2 is digit index 1, slot 1; D4.1 below is digit index 3, slot 0.
    ASSERT_TRUE(model.GetNibAttribute(15, 0, 1, nibble));
    EXPECT_EQ(nibble.exists, (std::array<std::int32_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(nibble.labels[1], "Allow");
    ASSERT_TRUE(model.GetNibAttribute(15, 0, 3, nibble));
    EXPECT_EQ(nibble.labels[0], "Ask");
    // Field 15 is two bytes long, so only digits 0 to 3 exist.
    EXPECT_FALSE(model.GetNibAttribute(15, 0, 4, nibble));
}

TEST_F(BitProfileTest, SpecialFileHasALayoutPerFieldAndRecord)
{
    CBitField model;
    ASSERT_TRUE(Open("FILE095P.TXT", 3, model));
    // The profile remembers the special flag and the accepted record count from the calls in Open.
    EXPECT_TRUE(m_profile.GetSpecialFlag());
    EXPECT_EQ(m_profile.GetRecCount(), 3);
    EXPECT_TRUE(model.IsSpecialBITFile());
    // Two fields times three records give six layouts.
    ASSERT_EQ(model.GetLayoutCount(), 6u);
    EXPECT_EQ(model.LayoutIndex(15, 1), 4);

    std::string title;
    model.GetStaticTextTitle(15, 1, title);
    // The section suffix REC00002 names record index 1; record 2 has no section and gets the
    // numbered title.
    EXPECT_EQ(title, "Second record");
    model.GetStaticTextTitle(15, 2, title);
    EXPECT_EQ(title, "Record #00003");
    Marks digits;
    ASSERT_TRUE(model.GetDigitsArray(15, 1, digits));
    // Field 15 of file 95 is one byte, which gives two digits, and D1 marks the first. Field 12
    // has no section for this record and gets no marks.
    EXPECT_EQ(digits, (Marks{1, 0}));
    ASSERT_TRUE(model.GetDigitsArray(12, 1, digits));
    EXPECT_EQ(digits, (Marks{0, 0}));
    CNibAttrib nibble;
    ASSERT_TRUE(model.GetNibAttribute(15, 1, 0, nibble));
    EXPECT_EQ(nibble.labels[2], "Cash");
}

TEST_F(BitProfileTest, SpecialFilesAndRecordCounts)
{
    struct Case {
        const char* file;
        bool special;
    } const cases[] = {
        {"FILE795P.TXT", true},  {"FILE095P.TXT", true},  {"FILE007P.TXT", true}, {"FILE796P.TXT", false},
        {"FILE017P.TXT", false}, {"FILE700P.TXT", false}, {"FILE", false},        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each IsSpecialBITFile call sets the flag from the SPECIALFILES list and resets the
        // record count to -1.
        EXPECT_EQ(m_profile.IsSpecialBITFile(c.file), c.special);
        EXPECT_EQ(m_profile.GetSpecialFlag(), c.special);
        EXPECT_EQ(m_profile.GetRecCount(), -1);
    }
    // A count that differs from NUM_RECORDS is refused, as is a file without NUM_RECORDS or a
    // count of -1, and each refusal leaves the count at -1. The file name is matched without
    // regard to case, and only an accepted count is stored.
    EXPECT_FALSE(m_profile.CheckRecCount(2, "FILE095P.TXT"));
    EXPECT_EQ(m_profile.GetRecCount(), -1);
    EXPECT_FALSE(m_profile.CheckRecCount(0, "FILE796P.TXT"));  // no NUM_RECORDS at all
    EXPECT_FALSE(m_profile.CheckRecCount(-1, "FILE095P.TXT"));
    EXPECT_TRUE(m_profile.CheckRecCount(3, "file095p.txt"));
    EXPECT_EQ(m_profile.GetRecCount(), 3);
}

TEST_F(BitProfileTest, WithoutDescriptionBitFieldsBecomeNumbers)
{
    // There is no FILE0001_BITINFO section here; field 12 is listed as a bit field and field 3 is
    // not.
    TestDir::Write(m_path, "[FIELD_INF]\r\nBITFIELDS=12\r\n[FILE0001]\r\nF01N=12,P\r\nF01L=1\r\nF02N=3,P\r\n");
    m_profile.GetPGMField("FILE001P.TXT", m_fields);
    ASSERT_EQ(m_fields.size(), 2u);
    EXPECT_EQ(m_fields[0]->fieldClass, FIELD_CLASS_BIT);
    // Without a description, IsBitInfoExists turns the bit field into a numeric one, and reading
    // then stores no layout.
    EXPECT_FALSE(m_profile.IsBitInfoExists("FILE001P.TXT", m_fields));
    EXPECT_EQ(m_fields[0]->fieldClass, FIELD_CLASS_NUMERIC);
    CBitField model;
    EXPECT_FALSE(m_profile.GetBITField("FILE001P.TXT", model, m_fields));
    EXPECT_EQ(model.GetLayoutCount(), 0u);
}

// The identifiers after BITFIELDS in the description must equal the file's bit fields in order and
// number. In the last case the list is right, but the first section named FILE0796_BITFIELD15 is
// the empty one. Field 15 therefore fails after field 12's layout was already stored.
TEST_F(BitProfileTest, DescriptionsThatDoNotMatchTheFieldsFail)
{
    struct Case {
        const char* change;  // replaces the BITFIELDS line of FILE0796_BITINFO
        std::size_t layouts;
    } const cases[] = {
        {"BITFIELDS=15,12", 0},  // order differs from the fields
        {"BITFIELDS=12", 0},
        {"BITFIELDS=12,15,15", 0},
        {"BITFIELDS=12,,15", 0},
        {"BITFIELDS=x", 0},
        // An empty BITS_DIGITS section placed before the real one, which is then never read.
        {"BITFIELDS=12,15\r\n[FILE0796_BITFIELD15]\r\nBITS_DIGITS=", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        std::string text(kProfile);
        const std::string line = "[FILE0796_BITINFO]\r\nBITFIELDS=12,15";
        // This swaps the header and its BITFIELDS line for the case's text and keeps the rest of
        // the profile.
        text.replace(text.find(line), line.size(), std::string("[FILE0796_BITINFO]\r\n") + c.change);
        TestDir::Write(m_path, text);
        // A fresh profile object is used so that no state carries over between cases.
        CCutilProfile profile(m_path);
        CFieldList fields;
        profile.GetPGMField("FILE796P.TXT", fields);
        CBitField model;
        EXPECT_FALSE(profile.GetBITField("FILE796P.TXT", model, fields));
        EXPECT_EQ(model.GetLayoutCount(), c.layouts);
    }
}

TEST_F(BitProfileTest, ReadingNeedsTheFieldsOfTheSameProfileObject)
{
    CBitField model;
    EXPECT_FALSE(m_profile.GetBITField("FILE796P.TXT", model, m_fields));  // no GetPGMField yet
    m_profile.GetPGMField("FILE796P.TXT", m_fields);
    m_profile.GetPGMField("FILE796P.TXT", m_fields);  // the identifiers are collected twice
    // The doubled identifier list no longer matches BITFIELDS=12,15, so reading fails.
    EXPECT_FALSE(m_profile.GetBITField("FILE796P.TXT", model, m_fields));

    // A special file whose record count was not accepted has nothing to number its layouts by.
    CCutilProfile special(m_path);
    CFieldList fields;
    special.GetPGMField("FILE095P.TXT", fields);
    ASSERT_TRUE(special.IsSpecialBITFile("FILE095P.TXT"));
    EXPECT_FALSE(special.GetBITField("FILE095P.TXT", model, fields));
}

TEST_F(BitProfileTest, FieldsWithoutListedWidthGetNoDigits)
{
    // Field 15 is not in the list the caller passes: its layout has no digits.
    CBitField model;
    m_profile.GetPGMField("FILE796P.TXT", m_fields);
    // Entry 2 is field 15, the third F entry of FILE0796, so the list keeps fields 01 and 12.
    m_fields.erase(m_fields.begin() + 2);
    ASSERT_TRUE(m_profile.GetBITField("FILE796P.TXT", model, m_fields));
    Marks digits{1};
    // The layout of field 15 still exists, but with no width given it has no digits and no nibble
    // 0.
    ASSERT_TRUE(model.GetDigitsArray(15, 0, digits));
    EXPECT_TRUE(digits.empty());
    CNibAttrib nibble;
    EXPECT_FALSE(model.GetNibAttribute(15, 0, 0, nibble));
}

TEST_F(BitProfileTest, LabelsOfOneDigitIntoAGivenLayout)
{
    CBitField model;
    model.SetBitField(-1, Marks{12});
    model.SetDigitsArray(Marks{1, 0});
    // This reads the labels of one digit from the named section into layout 0 of a model built by
    // hand.
    m_profile.GetNibbleAttributes(0, 0, model, "FILE0796_BITFIELD12");
    CNibAttrib nibble;
    ASSERT_TRUE(model.GetNibAttribute(12, 0, 0, nibble));
    EXPECT_EQ(nibble.labels[0], "Print");
    // Outside the stored layouts nothing is read into anything.
    m_profile.GetNibbleAttributes(0, 5, model, "FILE0796_BITFIELD12");
    m_profile.GetNibbleAttributes(7, 0, model, "FILE0796_BITFIELD12");
    EXPECT_EQ(model.GetLayoutCount(), 1u);
}

} // namespace
