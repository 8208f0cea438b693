// The record grid's geometry, hit testing, scrolling and key moves, without a window.

#include "CPgmGridState.h"
#include "CTxtDoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Twenty records of two fields, widths 4 and 6; record 3's second field holds a two-byte pair.
class GridStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string bytes = "\"C\",\"x\"\r\n\"H\"\r\n\"F\"\r\n";
        for (int r = 1; r <= 20; ++r) {
            char line[64];
            // Each record line holds a five-digit number, a quoted four-digit value and a quoted
            // six-byte text; record index 2 carries the pair at positions 1 and 2.
            std::snprintf(line, sizeof line, "%05d,\"%04d\",\"%s\"\r\n", r, r, r == 3 ? "A\x82\xA0" "BCD" : "ABCDEF");
            bytes += line;
        }
        ASSERT_EQ(m_doc.LoadBytes(bytes, "x", "MZ4150"), CTxtDoc::LoadResult::Ok);
        CFieldList fields;
        fields.push_back(std::make_unique<CField>(1, 1, 4, FIELD_CLASS_QTY, "Qty", 1, 1, "FFFF"));
        fields.push_back(std::make_unique<CField>(2, 2, 6, FIELD_CLASS_CHAR, "Text", 1, 1, "FFFFFF"));
        m_doc.SetFieldDefinitions(std::move(fields));
        m_grid.SetDocument(&m_doc);
        CLeadBytes leads;  // Shift-JIS style
        for (int b = 0x81; b <= 0x9F; ++b)
            leads.SetLead(static_cast<unsigned char>(b), true);
        m_grid.SetLeads(leads);
        // The rectangles below bear out 10 pixels per character and 20 per row.
        m_grid.SetMetrics(10, 20);
        m_grid.SetClientSize(200, 210);  // 10.5 rows
    }
    CTxtDoc m_doc;
    CPgmGridState m_grid;
};

TEST_F(GridStateTest, CellsAndCaretLieOnTheCharacterGrid)
{
    // The first column starts 3 pixels short of one character and is five characters wide, the
    // field width 4 plus one.
    EXPECT_EQ(m_grid.CellRect(0, 0), (GridRect{7, 0, 57, 20}));
    EXPECT_EQ(m_grid.CellRect(2, 1), (GridRect{57, 40, 127, 60}));  // 6 cw - 3, 7 cw wide
    // The caret sits 3 pixels right of and 2 below the cell's corner, so x is 57 + 3 and y is 40 +
    // 2.
    EXPECT_EQ(m_grid.CaretPoint(2, 1, 0), (GridPoint{60, 42}));
    // Position 99 is clamped to the field width 6: 60 + 6 * 10 = 120.
    EXPECT_EQ(m_grid.CaretPoint(2, 1, 99), (GridPoint{120, 42}));   // at most the width
    m_grid.SetClientSize(60, 210);
    m_grid.SetV(2);
    m_grid.SetH(3);
    // With row 2 at the top and three characters scrolled off, the cell moves to y 0 and x 57 - 30
    // = 27.
    EXPECT_EQ(m_grid.CellRect(2, 1), (GridRect{27, 0, 97, 20}));
}

TEST_F(GridStateTest, HitTest)
{
    // Positions are counted from the caret line at x 10, so 39 falls in [30, 40) and is position
    // 2. 59 is position 4, the column's extra character, and 60 already starts field 1.
    EXPECT_EQ(m_grid.HitTest(10, 5), (GridHit{0, 0, 0}));
    EXPECT_EQ(m_grid.HitTest(39, 45), (GridHit{2, 0, 2}));
    EXPECT_EQ(m_grid.HitTest(49, 45), (GridHit{2, 0, 3}));
    EXPECT_EQ(m_grid.HitTest(59, 45), (GridHit{2, 0, 4}));  // the column's extra character
    EXPECT_EQ(m_grid.HitTest(60, 45), (GridHit{2, 1, 0}));
    EXPECT_FALSE(m_grid.HitTest(5, 5));     // margin left of the first column
    EXPECT_FALSE(m_grid.HitTest(130, 5));   // right of the last column
    m_grid.SetV(15);
    // 20 records less 10 whole page rows clamps v to 10; y 205 is row 10, which would be record 20
    // and does not exist.
    EXPECT_EQ(m_grid.HitTest(10, 5)->record, 10u);  // v stops where the last page is full
    EXPECT_FALSE(m_grid.HitTest(10, 205));  // below the last record
}

TEST_F(GridStateTest, ScrollingIsClamped)
{
    // PageRows counts only whole rows (210 / 20 = 10), while VisibleRows counts the partly shown
    // eleventh as well.
    EXPECT_EQ(m_grid.PageRows(), 10u);
    EXPECT_EQ(m_grid.VisibleRows(), 11u);
    m_grid.ScrollBy(static_cast<long long>(m_grid.PageRows()), 0);
    EXPECT_EQ(m_grid.V(), 10u);
    m_grid.ScrollBy(100, 100);
    EXPECT_EQ(m_grid.V(), 10u);
    EXPECT_EQ(m_grid.H(), 0);  // the columns fit
    m_grid.ScrollBy(-100, -100);
    EXPECT_EQ(m_grid.V(), 0u);
    m_grid.SetClientSize(60, 210);
    m_grid.SetCurrent(15, 1, 5);
    m_grid.MakeCaretVisible();
    // With record 15 current, v becomes 15 - 10 + 1 = 6, so that record is the last whole row; h
    // moves so the caret and one character fit in 60 pixels.
    EXPECT_EQ(m_grid.V(), 6u);
    const GridPoint caret = m_grid.CaretPoint(15, 1, 5);
    EXPECT_GE(caret.x, 0);
    EXPECT_LE(caret.x + 10, 60);
}

// Tab and BackTab wrap within the record, and Left from a field's start goes to the previous
// field's extra position 4. Down keeps the position unless it lands on a pair's trail byte, which
// steps back to 1, and Right from there skips the whole pair. PageDown moves 10 records and stops
// at 19, End goes to the last record's first field, and Home to the first record's.
TEST_F(GridStateTest, KeysMoveTheCurrentCell)
{
    struct Step {
        GridKey key;
        std::size_t record;
        int field;
        int position;
    } steps[] = {
        {GridKey::Right, 0, 0, 1},     {GridKey::Left, 0, 0, 0},   {GridKey::Left, 0, 0, 0},
        {GridKey::BackTab, 0, 1, 0},   {GridKey::Tab, 0, 0, 0},    {GridKey::Tab, 0, 1, 0},
        {GridKey::Left, 0, 0, 4},      {GridKey::Right, 0, 1, 0},  {GridKey::Down, 1, 1, 0},
        {GridKey::Right, 1, 1, 1},     {GridKey::Right, 1, 1, 2},  {GridKey::Down, 2, 1, 1},  // off the pair's second byte
        {GridKey::Right, 2, 1, 3},     {GridKey::Left, 2, 1, 1},   {GridKey::PageDown, 12, 1, 1},
        {GridKey::PageDown, 19, 1, 1}, {GridKey::Down, 19, 1, 1},  {GridKey::PageUp, 9, 1, 1},
        {GridKey::End, 19, 0, 0},      {GridKey::Home, 0, 0, 0},   {GridKey::Up, 0, 0, 0},
    };
    for (const Step& s : steps) {
        m_grid.Move(s.key);
        EXPECT_EQ(m_grid.Record(), s.record) << int(s.key);
        EXPECT_EQ(m_grid.Field(), s.field) << int(s.key);
        EXPECT_EQ(m_grid.Position(), s.position) << int(s.key);
    }
    m_grid.SetCurrent(19, 1, 6);
    // Position 6 is the width of the last record's last field, so Right has nowhere to go and
    // returns false.
    EXPECT_FALSE(m_grid.Move(GridKey::Right));  // the end of the last field
}

TEST_F(GridStateTest, ShiftArrowsSelectInsideOneField)
{
    m_grid.SetCurrent(0, 1, 2);
    // Three Shift+Right moves from 2 select [2, 5): position 4 is inside the selection, 5 is not.
    m_grid.Move(GridKey::ShiftRight);
    m_grid.Move(GridKey::ShiftRight);
    m_grid.Move(GridKey::ShiftRight);
    EXPECT_TRUE(m_grid.HasSelection());
    EXPECT_EQ(m_grid.SelectionFrom(), 2);
    EXPECT_EQ(m_grid.SelectionTo(), 5);
    EXPECT_TRUE(m_grid.InSelection(4));
    EXPECT_FALSE(m_grid.InSelection(5));
    for (int i = 0; i < 3; ++i)
        m_grid.Move(GridKey::ShiftLeft);
    EXPECT_FALSE(m_grid.HasSelection());  // both ends met
    // One more Shift+Left from the anchor selects leftward; a plain Down then drops the selection.
    m_grid.Move(GridKey::ShiftLeft);
    EXPECT_TRUE(m_grid.HasSelection());
    m_grid.Move(GridKey::Down);
    EXPECT_FALSE(m_grid.HasSelection());
}

}  // namespace
