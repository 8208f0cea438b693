// The edit dialogs' rules without a window: the bit list of a bit field and the digits it gives,
// values stored into one record or every record through the mask, and the walks of dialogs with
// the values Cancel puts back.

#include "CTxtDoc.h"
#include "PgmFieldEdits.h"
#include "PgmTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace PgmEdits;

// One ordinary bit field of width 4 whose digits 0, 1 and 3 (from the right) are bit digits.
class BitModel {
public:
    BitModel()
    {
        const std::int32_t ids[] = {6};
        bits.SetBitField(-1, ids);
        const std::int32_t marks[] = {1, 1, 0, 1};
        bits.SetDigitsArray(marks);
        // Digit 0: all four bits named; digit 1: only 1 and 2; digit 3: only 8.
        for (int slot = 0; slot < 4; ++slot)
            bits.SetNibbleValue("low " + std::to_string(1 << slot), 0, 0, slot);
        bits.SetNibbleValue("mid 1", 1, 0, 0);
        bits.SetNibbleValue("mid 2", 1, 0, 1);
        bits.SetNibbleValue("high 8", 3, 0, 3);
        // Digit 2 has a label but is not a bit digit: it never shows.
        bits.SetNibbleValue("hidden", 2, 0, 0);
    }
    CBitField bits;
};

TEST(BitEntriesTest, ListRunsFromTheLeftmostDigitAndByBitValue)
{
    BitModel model;
    const std::vector<BitEntry> entries = BitEntries(model.bits, 6, 0, 4);
    std::vector<std::string> labels;
    for (const BitEntry& e : entries)
        labels.push_back(e.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"high 8", "mid 1", "mid 2", "low 1", "low 2", "low 4", "low 8"}));
    EXPECT_EQ(entries[0], (BitEntry{3, 3, "high 8"}));
    EXPECT_TRUE(BitEntries(model.bits, 6, 0, 0).empty());
    // An identifier the file does not have selects the first layout; a file without any has none.
    CBitField none;
    EXPECT_TRUE(BitEntries(none, 6, 0, 4).empty());
}

TEST(BitEntriesTest, DigitsAndBoxesFollowEachOther)
{
    BitModel model;
    const std::vector<BitEntry> entries = BitEntries(model.bits, 6, 0, 4);
    struct Case {
        const char* value;
        std::vector<bool> checks;  // high 8, mid 1, mid 2, low 1, low 2, low 4, low 8
    };
    const Case cases[] = {
        {"000A", {false, false, false, false, true, false, true}},  // A: bits 2 and 8
        {"8030", {true, true, true, false, false, false, false}},
        {"7f1f", {false, true, false, true, true, true, true}},     // lower case reads too
        {"zz9z", {false, true, false, false, false, false, false}},  // not a digit counts as 0
        {"A", {false, false, false, false, true, false, true}},     // a short text counts from its right end
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChecksFromValue(entries, c.value), c.checks) << c.value;

    // Boxes to digits: only the bit digits with names change; unnamed bits are cleared and the
    // digit is written in upper case. Digit 2 ("5") is never touched.
    std::vector<bool> checks = ChecksFromValue(entries, "F5FF");
    EXPECT_EQ(ValueFromChecks(entries, checks, "F5FF"), "853F");
    checks[0] = false;  // high 8 off
    checks[2] = false;  // mid 2 off
    EXPECT_EQ(ValueFromChecks(entries, checks, "F5FF"), "051F");
    // Every box as it was gives back the same digits where all bits are named.
    EXPECT_EQ(ValueFromChecks(entries, ChecksFromValue(entries, "8x3c"), "8x3c"), "8x3C");
}

TEST(BitEntriesTest, OnlyTheBitDigitIsTiedToTheList)
{
    CBitField bits;
    const std::int32_t ids[] = {6};
    bits.SetBitField(-1, ids);
    const std::int32_t marks[] = {1, 0, 0, 0};
    bits.SetDigitsArray(marks);
    bits.SetNibbleValue("one", 0, 0, 0);
    bits.SetNibbleValue("two", 0, 0, 1);
    const std::vector<BitEntry> entries = BitEntries(bits, 6, 0, 4);
    ASSERT_EQ(entries.size(), 2u);
    // A digit F whose only named bits are 1 and 2 becomes 3 at the first click.
    EXPECT_EQ(ValueFromChecks(entries, ChecksFromValue(entries, "9abF"), "9abF"), "9ab3");
    EXPECT_EQ(ValueFromChecks(entries, {false, false}, "9abF"), "9ab0");
}

TEST(FieldEditTextTest, CaptionRecordLineAndButtons)
{
    EXPECT_EQ(DialogCaption("Status"), "Enter  Status  ");
    EXPECT_EQ(RecordInfo(11), "Record #00012");
    struct Case {
        std::size_t index, count;
        DlgMode mode;
    };
    for (const Case& c : {Case{0, 1, DlgMode::Only}, Case{0, 3, DlgMode::First}, Case{1, 3, DlgMode::Middle},
                          Case{2, 3, DlgMode::Last}, Case{1, 2, DlgMode::Last}})
        EXPECT_EQ(ModeAt(c.index, c.count), c.mode) << c.index << "/" << c.count;
}

class FieldEditDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestDir::Write(m_dir / "MZ4150.ini", kPgmTestProfile);
        TestDir::Write(m_dir / "FILE004P.TXT", PgmTestFile());
        ASSERT_EQ(m_doc.OnOpenDocument(m_dir / "FILE004P.TXT", "n:P0004:", "MZ4150"), CTxtDoc::LoadResult::Ok);
    }
    TestDir m_dir;
    CTxtDoc m_doc{CCutilProfile(m_dir / "MZ4150.ini")};
    CLeadBytes m_leads;
};

TEST_F(FieldEditDocTest, EnteredValuesGoThroughTheFieldsRules)
{
    // Price: digits right-aligned; a longer text keeps its last characters.
    StoreEnteredValue(m_doc, 0, 2, "12", m_leads);
    EXPECT_EQ(m_doc.GetField(0, 2), "000012");
    StoreEnteredValue(m_doc, 0, 2, "1234567", m_leads);
    EXPECT_EQ(m_doc.GetField(0, 2), "234567");
    EXPECT_EQ(EntryText(m_doc, 0, 2), "234567");
    EXPECT_EQ(EntryText(m_doc, 1, 2), "1484");
    // Character field: cut to the width, padded with blanks.
    StoreEnteredValue(m_doc, 1, 1, "BAGUETTES", m_leads);
    EXPECT_EQ(m_doc.GetField(1, 1), "BAGUET");
    // PLU code: upper case.
    StoreEnteredValue(m_doc, 2, 0, "0c1", m_leads);
    EXPECT_EQ(m_doc.GetField(2, 0), "00C1");
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(FieldEditDocTest, ValueForEveryRecordMergesEachRecordsOwnDigits)
{
    // The status field's mask F0 lets only its first character change, record by record.
    const std::vector<std::string> before = {m_doc.GetField(0, 3), m_doc.GetField(1, 3), m_doc.GetField(2, 3)};
    StoreEnteredValue(m_doc, std::nullopt, 3, "77", m_leads);
    for (std::size_t r = 0; r < 3; ++r)
        EXPECT_EQ(m_doc.GetField(r, 3), std::string("7") + before[r][1]) << r;
    // Every other byte of the file is as it was.
    std::string expected = PgmTestFile();
    for (std::size_t r = 0; r < 3; ++r) {
        const auto span = m_doc.FieldSpan(r, 3);
        ASSERT_TRUE(span);
        expected[span->begin] = '7';
    }
    EXPECT_EQ(m_doc.Bytes(), expected);
}

TEST_F(FieldEditDocTest, BitValueForOneOrEveryRecordIsStoredAsItStands)
{
    StoreBitValue(m_doc, 1, 3, "C5");
    EXPECT_EQ(m_doc.GetField(1, 3), "C5");
    StoreBitValue(m_doc, std::nullopt, 3, "8F12");  // cut to the width
    for (std::size_t r = 0; r < 3; ++r)
        EXPECT_EQ(m_doc.GetField(r, 3), "8F");
    StoreBitValue(m_doc, 7, 3, "11");  // no such record: nothing
    EXPECT_EQ(m_doc.Bytes().size(), PgmTestFile().size());
}

TEST_F(FieldEditDocTest, CancelledWalkPutsEveryValueBackByteForByte)
{
    const CWalk row = CWalk::Row(m_doc, 1);
    ASSERT_EQ(row.Count(), 5u);
    EXPECT_EQ(row.At(3).field, 3);
    StoreEnteredValue(m_doc, 1, 0, "FFFF", m_leads);
    StoreEnteredValue(m_doc, 1, 1, "X", m_leads);
    StoreBitValue(m_doc, 1, 3, "99");
    row.Restore(m_doc);
    EXPECT_EQ(m_doc.Bytes(), PgmTestFile());

    const CWalk column = CWalk::Column(m_doc, 3);
    ASSERT_EQ(column.Count(), 3u);
    StoreBitValue(m_doc, std::nullopt, 3, "00");
    column.Restore(m_doc);
    EXPECT_EQ(m_doc.Bytes(), PgmTestFile());
}

TEST_F(FieldEditDocTest, WalkMovesByTheDialogsResult)
{
    const CWalk row = CWalk::Row(m_doc, 0);
    EXPECT_EQ(row.After(0, DlgResult::Next), 1u);
    EXPECT_EQ(row.After(0, DlgResult::OK), 1u);
    EXPECT_EQ(row.After(2, DlgResult::Prev), 1u);
    EXPECT_EQ(row.After(0, DlgResult::Prev), 0u);
    EXPECT_EQ(row.After(4, DlgResult::Next), std::nullopt);  // past the last field
    EXPECT_EQ(row.After(1, DlgResult::Finish), std::nullopt);
    EXPECT_EQ(row.After(1, DlgResult::Cancel), std::nullopt);
    EXPECT_EQ(row.Mode(0), DlgMode::First);
    EXPECT_EQ(row.Mode(4), DlgMode::Last);
}

}  // namespace
