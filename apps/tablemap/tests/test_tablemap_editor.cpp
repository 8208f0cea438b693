// The canvas rules of the classic editor without a window: placing keys and tables, the limits,
// hit tests through stacked objects, Cut, Copy and Paste, the drops from the side lists, the
// object type combo and the properties dialog's rules.

#include "CTablemapEditor.h"
#include "TablemapProperties.h"

#include <gtest/gtest.h>

using namespace Tablemap;

namespace {

class EditorTest : public ::testing::Test {
protected:
    // Places a key or table from a to b; the result of the placement.
    EditResult PlaceAt(Point a, Point b, bool table = false, bool round = false)
    {
        m_editor.SetTableType(table);
        if (!m_editor.IsPlacing() || m_editor.PlacingRound() != round)
            m_editor.TogglePlacing(round);
        m_editor.Select(-1);
        if (!m_editor.PressForPlacing(a))
            return EditResult::Nothing;
        return m_editor.Place(a, b);
    }
    const TmObject& Last() const { return m_editor.Objects().back(); }

    CTablemapEditor m_editor;
};

} // namespace

TEST_F(EditorTest, PlacedObjectsAreAtLeastThirtyAndKeptAsDrawn)
{
    ASSERT_EQ(PlaceAt({100, 100}, {110, 105}), EditResult::Done);
    EXPECT_EQ(Last().Normalised(), (ChkWnd::Rect{100, 100, 130, 130}));
    EXPECT_TRUE(Last().IsKey());
    EXPECT_EQ(Last().back, ChkWnd::kWhite);
    EXPECT_EQ(Last().description, std::string(21, ' '));

    ASSERT_EQ(PlaceAt({400, 300}, {300, 200}, true, true), EditResult::Done);
    EXPECT_EQ(Last().type, kKindTableRound);
    EXPECT_EQ(Last().x1, 400);   // as drawn
    EXPECT_EQ(Last().x2, 300);
    EXPECT_EQ(Last().function, kTableFunction);
    EXPECT_EQ(Last().back, ChkWnd::kTableBackground);
}

TEST_F(EditorTest, PlacingIsRefusedOutsideOnOtherObjectsAndAtTheLimit)
{
    ASSERT_EQ(PlaceAt({100, 100}, {200, 200}), EditResult::Done);
    EXPECT_EQ(PlaceAt({4, 100}, {50, 150}), EditResult::Outside);
    EXPECT_EQ(PlaceAt({900, 700}, {1000, 794}), EditResult::Outside);        // y 794 is below the canvas
    EXPECT_EQ(PlaceAt({1000, 700}, {1010, 780}), EditResult::Outside);       // made 30 wide: x 1030
    EXPECT_EQ(PlaceAt({998, 700}, {1028, 793}), EditResult::Done);           // the last pixel row and column
    EXPECT_EQ(PlaceAt({150, 50}, {250, 150}), EditResult::Overlap);          // its bottom left corner on the first
    // A press on an object ends placing instead of starting a rectangle.
    m_editor.TogglePlacing(false);
    EXPECT_FALSE(m_editor.PressForPlacing({150, 150}));
    EXPECT_FALSE(m_editor.IsPlacing());
    // The same command again turns placing off; the other one switches the shape.
    m_editor.TogglePlacing(false);
    m_editor.TogglePlacing(true);
    EXPECT_TRUE(m_editor.IsPlacing());
    m_editor.TogglePlacing(true);
    EXPECT_FALSE(m_editor.IsPlacing());

    // 80 keys and tables: the 81st is too many.
    m_editor.Clear();
    for (int i = 0; i < 80; ++i)
        ASSERT_EQ(PlaceAt({5 + (i % 20) * 40, 26 + (i / 20) * 40}, {5 + (i % 20) * 40 + 30, 26 + (i / 20) * 40 + 30}),
                  EditResult::Done) << i;
    EXPECT_EQ(PlaceAt({600, 600}, {700, 700}), EditResult::TooMany);
    EXPECT_EQ(m_editor.FunctionCount(), 80);
    // A table file of 90 records allows 30.
    m_editor.SetTableRecordCount(90);
    EXPECT_EQ(m_editor.Limit(), 30);
    m_editor.SetTableRecordCount(100);
    EXPECT_EQ(m_editor.Limit(), 80);
}

TEST_F(EditorTest, ClicksStepThroughStackedObjects)
{
    m_editor.Objects().push_back(NewFunctionObject(kKindKeyRect, {100, 100, 200, 200}));
    m_editor.Objects().push_back(NewFunctionObject(kKindTableRect, {150, 150, 250, 250}));
    m_editor.Objects().push_back(NewFunctionObject(kKindKeyRound, {600, 600, 700, 700}));
    EXPECT_EQ(m_editor.ClickAt({170, 170}, false), 0);
    EXPECT_EQ(m_editor.ClickAt({170, 170}, true), 1);   // with Ctrl: the next one there
    EXPECT_EQ(m_editor.ClickAt({170, 170}, true), 0);   // and round again
    EXPECT_EQ(m_editor.ClickAt({203, 120}, false), 0);  // three pixels beside it still hit
    EXPECT_EQ(m_editor.ClickAt({204, 120}, false), -1);
    EXPECT_EQ(m_editor.Selected(), -1);
    m_editor.ClickAt({170, 170}, false);
    m_editor.NextObject();                              // "Next object": one step without Ctrl
    EXPECT_EQ(m_editor.ClickAt({170, 170}, false), 1);
    EXPECT_EQ(m_editor.ClickAt({170, 170}, false), 0);
}

TEST_F(EditorTest, ObjectTypeComboConvertsTheSelection)
{
    m_editor.Objects().push_back(NewFunctionObject(kKindTableRound, {100, 100, 200, 200}));
    m_editor.Objects()[0].description = "PATIO";
    m_editor.Select(0);
    m_editor.SetTableType(false);
    EXPECT_EQ(m_editor.Objects()[0].type, kKindKeyRound);
    EXPECT_EQ(m_editor.Objects()[0].back, ChkWnd::kWhite);
    EXPECT_EQ(m_editor.Objects()[0].description, " ");
    m_editor.Objects()[0].function = 5;
    m_editor.SetTableType(true);
    EXPECT_EQ(m_editor.Objects()[0].type, kKindTableRound);
    EXPECT_EQ(m_editor.Objects()[0].function, kTableFunction);
    EXPECT_EQ(m_editor.Objects()[0].back, ChkWnd::kTableBackground);
}

TEST_F(EditorTest, CutCopyAndPaste)
{
    TmObject key = NewFunctionObject(kKindKeyRect, {100, 100, 160, 140});
    key.function = 5;
    key.number = 12;
    key.path = "NEW CHECK";
    m_editor.Objects().push_back(key);
    EXPECT_EQ(m_editor.Paste({300, 300}), EditResult::Nothing);   // nothing copied yet

    m_editor.Select(0);
    m_editor.Cut();
    EXPECT_TRUE(m_editor.Objects().empty());
    ASSERT_EQ(m_editor.Paste({50, 50}), EditResult::Done);        // a cut object comes back whole
    EXPECT_EQ(m_editor.Objects()[0].Normalised(), (ChkWnd::Rect{50, 50, 110, 90}));
    EXPECT_EQ(m_editor.Objects()[0].function, 5);
    EXPECT_EQ(m_editor.Objects()[0].number, 12u);
    EXPECT_EQ(m_editor.Paste({50, 50}), EditResult::Overlap);     // the object lies at (50, 50)
    ASSERT_EQ(m_editor.Paste({300, 300}), EditResult::Done);      // the second paste is a copy
    EXPECT_EQ(Last().function, 0);
    EXPECT_EQ(Last().number, 0u);
    EXPECT_EQ(Last().path, "");
    EXPECT_EQ(m_editor.Paste({1000, 780}), EditResult::Outside);
    m_editor.SetTableRecordCount(90);
    for (int i = 0; i < 28; ++i)
        m_editor.Objects().push_back(NewFunctionObject(kKindKeyRect, {600, 26 + i, 630, 56 + i}));
    EXPECT_EQ(m_editor.Paste({400, 400}), EditResult::TooMany);
}

TEST_F(EditorTest, DropsFromTheSideLists)
{
    m_editor.Objects().push_back(NewFunctionObject(kKindKeyRect, {100, 100, 200, 200}));
    m_editor.Objects().push_back(NewFunctionObject(kKindTableRect, {300, 100, 400, 200}));
    EXPECT_TRUE(m_editor.DropKey({150, 150}, 41, 12, "CASH"));
    EXPECT_EQ(m_editor.Objects()[0].function, 41);
    EXPECT_EQ(m_editor.Objects()[0].number, 12u);
    EXPECT_EQ(m_editor.Objects()[0].description, "CASH");
    EXPECT_EQ(m_editor.Objects()[0].path, "CASH");
    EXPECT_FALSE(m_editor.DropKey({350, 150}, 41, 12, "CASH"));   // a table takes no key
    EXPECT_FALSE(m_editor.DropKey({50, 50}, 41, 12, "CASH"));

    // A 40 x 30 bitmap becomes an object twice its size.
    ASSERT_TRUE(m_editor.DropBitmap({500, 500}, 7, 40, 30, "/icons/cup.bmp"));
    EXPECT_EQ(Last().Normalised(), (ChkWnd::Rect{500, 500, 580, 560}));
    EXPECT_EQ(Last().image, 7);
    EXPECT_EQ(m_editor.Selected(), 2);
    EXPECT_TRUE(m_editor.BitmapsOnTop());
    EXPECT_FALSE(m_editor.DropBitmap({1000, 500}, 7, 40, 30, "/icons/cup.bmp"));
    EXPECT_TRUE(m_editor.DropBitmap({949, 734}, 7, 40, 30, "/icons/cup.bmp"));   // ends at (1029, 794)
}

TEST_F(EditorTest, MoveResizeDeleteAndClear)
{
    m_editor.Objects().push_back(NewFunctionObject(kKindKeyRect, {100, 100, 200, 200}));
    m_editor.Select(0);
    EXPECT_TRUE(m_editor.MoveSelected({10, 30}));
    EXPECT_EQ(m_editor.Objects()[0].Normalised(), (ChkWnd::Rect{10, 30, 110, 130}));
    EXPECT_FALSE(m_editor.MoveSelected({2, 30}));
    EXPECT_FALSE(m_editor.ResizeSelected({10, 30, 39, 130}));
    EXPECT_TRUE(m_editor.ResizeSelected({10, 30, 40, 60}));
    m_editor.SetBackground(3);
    m_editor.NextBackground(4);
    EXPECT_EQ(m_editor.Background(), 0);
    m_editor.SetBackground(2);
    m_editor.Objects().push_back(m_editor.Objects()[0]);
    EXPECT_TRUE(m_editor.DeleteSelected());
    EXPECT_EQ(m_editor.Objects().size(), 1u);
    EXPECT_FALSE(m_editor.DeleteSelected());
    m_editor.Clear();
    EXPECT_TRUE(m_editor.Objects().empty());
    EXPECT_EQ(m_editor.Background(), 0);
}

TEST_F(EditorTest, PropertiesRules)
{
    EXPECT_EQ(FilterTableNumber("12", "12a"), "12");
    EXPECT_EQ(FilterTableNumber("12", "123"), "123");
    EXPECT_EQ(FilterTableNumber("12", ""), "");

    m_editor.Objects().push_back(NewFunctionObject(kKindTableRect, {100, 100, 200, 200}));
    m_editor.Objects().push_back(NewFunctionObject(kKindTableRect, {300, 100, 400, 200}));
    ObjectProperties table = PropertiesOf(m_editor.Objects()[0]);
    table.tableNumber = "123";
    table.description = "  PATIO 7   ";
    ASSERT_TRUE(ApplyProperties(m_editor, 0, table));
    EXPECT_EQ(MakeRecord(m_editor.Objects()[0]).GetBytes()[17], 0x00);
    EXPECT_EQ(MakeRecord(m_editor.Objects()[0]).GetBytes()[18], 0x01);
    EXPECT_EQ(MakeRecord(m_editor.Objects()[0]).GetBytes()[19], 0x23);
    EXPECT_EQ(m_editor.Objects()[0].description, "  PATIO 7           ");   // trimmed at the right, padded
    // The same number on the other table is refused and nothing is stored.
    ObjectProperties other = PropertiesOf(m_editor.Objects()[1]);
    other.tableNumber = "123";
    EXPECT_FALSE(ApplyProperties(m_editor, 1, other));
    EXPECT_EQ(m_editor.Objects()[1].number, 0u);

    // Made a key: white, its own colours and lines; a long line is cut at 20.
    other.table = false;
    other.description = "A VERY LONG KEY TEXT THAT GOES ON";
    other.secondLine = "2ND";
    other.back = ChkWnd::MakeRgb(1, 2, 3);
    ASSERT_TRUE(ApplyProperties(m_editor, 1, other));
    EXPECT_EQ(m_editor.Objects()[1].type, kKindKeyRect);
    EXPECT_EQ(m_editor.Objects()[1].description, "A VERY LONG KEY TEXT");
    EXPECT_EQ(m_editor.Objects()[1].secondLine, ChkWnd::PadText("2ND"));
    EXPECT_EQ(m_editor.Objects()[1].back, ChkWnd::MakeRgb(1, 2, 3));
}
