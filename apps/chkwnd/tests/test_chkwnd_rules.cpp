// The designer's rules without a window: hit tests and dragging in the design area, the
// properties dialog's corrections, Browse's copying, the stored window and the command line.

#include "ChkTestFolders.h"
#include "FullChkWndMain.h"
#include "FullChkWndRules.h"
#include "PanDesignRules.h"
#include "PanObjRules.h"

#include <gtest/gtest.h>

using namespace ChkWnd;

// A point 2 or 3 pixels outside an edge or corner still grabs that handle, as (97,97), (202,130)
// and (150,162) show, but 6 pixels out, as at (94,100), grabs nothing.
TEST(PanDesignRules, HandlesAndInsideOfAFrame)
{
    const Rect frame{100, 100, 200, 160};
    struct Case { int x; int y; int handle; };
    const Case cases[] = {
        {100, 100, PanDesign::kTopLeft}, {97, 97, PanDesign::kTopLeft}, {150, 100, PanDesign::kTop},
        {200, 100, PanDesign::kTopRight}, {202, 130, PanDesign::kRight}, {200, 160, PanDesign::kBottomRight},
        {150, 162, PanDesign::kBottom}, {100, 160, PanDesign::kBottomLeft}, {98, 130, PanDesign::kLeft},
        {150, 130, PanDesign::kInside}, {300, 300, PanDesign::kNoHandle}, {94, 100, PanDesign::kNoHandle},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanDesign::HandleAt(frame, c.x, c.y), c.handle) << c.x << "," << c.y;
    EXPECT_FALSE(PanDesign::Hits({10, 10, 15, 40}, 12, 20));   // narrower than 6: never hit
}

// The design area runs from 0,0 to 799,599. A move keeps the frame's size and stops it at those
// edges; a handle moves only its own edges.
TEST(PanDesignRules, DraggingMovesOrResizesInsideTheArea)
{
    const Rect start{100, 100, 200, 160};
    EXPECT_EQ(PanDesign::Dragged(start, PanDesign::kInside, 10, -5), (Rect{110, 95, 210, 155}));
    // Moving by 700,700 would put the right edge at 900. It stops at 799, so the left edge is 799
    // - 100 = 699, and the top is 599 - 60 = 539.
    EXPECT_EQ(PanDesign::Dragged(start, PanDesign::kInside, 700, 700), (Rect{699, 539, 799, 599}));   // size kept
    EXPECT_EQ(PanDesign::Dragged(start, PanDesign::kBottomRight, 20, 30), (Rect{100, 100, 220, 190}));
    // Dragging the left edge by 150 puts it at 250, past the right edge at 200. The two are
    // swapped, so the result is 200..250 rather than an inverted frame.
    EXPECT_EQ(PanDesign::Dragged(start, PanDesign::kLeft, 150, 0), (Rect{200, 100, 250, 160}));   // crossed over
    EXPECT_EQ(PanDesign::Dragged(start, PanDesign::kTop, 0, -500), (Rect{100, 0, 200, 160}));
    // A rubber band from 700,500 to 900,650 has its second corner clamped to 799,599.
    EXPECT_EQ(PanDesign::Spanned(700, 500, 900, 650), (Rect{700, 500, 799, 599}));
}

// Touch areas are tested in reverse order of adding, and all of them before any bitmap. The
// default Hit{} means nothing was hit.
TEST(PanDesignRules, TouchAreasAreHitBeforeBitmapsAndTheLastFirst)
{
    RecordingPrompt prompt;
    CChkWndModel model(prompt);
    BitmapObject bitmap;
    bitmap.rect.SetDesign({0, 0, 300, 300});
    model.Bitmaps().push_back(bitmap);
    ASSERT_TRUE(model.AddFunctionObject(kTypeTableRect, {50, 50, 150, 150}, {}));
    ASSERT_TRUE(model.AddFunctionObject(kTypeTableRect, {100, 100, 200, 200}, {}));
    // 120,120 lies in both tables, and the later one, index 1, wins.
    EXPECT_EQ(PanDesign::HitTest(model, 120, 120), (PanDesign::Hit{PanDesign::Hit::Function, 1}));
    EXPECT_EQ(PanDesign::HitTest(model, 60, 60), (PanDesign::Hit{PanDesign::Hit::Function, 0}));
    EXPECT_EQ(PanDesign::HitTest(model, 250, 250), (PanDesign::Hit{PanDesign::Hit::Bitmap, 0}));
    EXPECT_EQ(PanDesign::HitTest(model, 400, 400), PanDesign::Hit{});
}

TEST(PanObjRules, PositionsAndTableNumbersArePutRight)
{
    struct Case { long long low; long long high; int limit; PanObj::Edges edges; };
    const Case cases[] = {
        {1000, 1010, 1024, {993, 1023}},   // X1 1000: room for 30 left; X2 at least 1023
        {10, 2000, 1024, {10, 1023}},
        {-5, 10, 768, {0, 30}},            // Y1 -5 becomes 0; Y2 at least 30 past it
        {750, 760, 768, {737, 767}},
        {100, 200, 768, {100, 200}},
    };
    // Both edges end up inside 0..limit-1 and at least 30 apart. When 30 past the low edge would
    // overrun, the high edge stays at limit-1 and the low edge is pulled back, as in 767 - 30 =
    // 737.
    for (const Case& c : cases)
        EXPECT_EQ(PanObj::FixEdges(c.low, c.high, c.limit), c.edges) << c.low << "," << c.high;
    // Table numbers are clamped to 1..999999: 0 becomes 1, and 1234567 becomes 999999.
    EXPECT_EQ(PanObj::FixTableNumber(0), 1u);
    EXPECT_EQ(PanObj::FixTableNumber(1234567), 999999u);
    EXPECT_EQ(PanObj::FixTableNumber(42), 42u);
    // A dark background, 100 on each channel, takes a white caption; a light one, 200 on each
    // channel, does not.
    EXPECT_TRUE(PanObj::WhiteCaption(MakeRgb(100, 100, 100)));
    EXPECT_FALSE(PanObj::WhiteCaption(MakeRgb(200, 200, 200)));
}

// The texts open without their padding, so that a new table's name has room to be typed, and OK
// without an edit gives the record back byte for byte.
TEST(PanObjRules, TextsAreEditedWithoutTheirPadding)
{
    const KeyList keys = {{"Rec", "Character", "FC  "}};
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"", ""}, {"TABLE 1", "TABLE 1"}, {"  TABLE 12", "  TABLE 12"}, {"TWENTY CHARACTERS!!!", "TWENTY CHARACTERS!!!"}};
    // Each case also covers leading spaces and a text that fills all 20 characters. OK with
    // untouched values must give back an equal record.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        FunctionObject object;
        object.record.SetShape(kShapeRectangle);
        object.record.SetFunction(kTableFunction);
        object.record.SetNumber(7);
        object.record.SetDescription(c.stored);
        object.record.SetSecondLine(c.stored);
        object.SetEcr({10, 10, 100, 100});
        // A copy is taken before Opening, so the record after Apply can be compared with it whole.
        const CChkObjRecord before = object.record;
        const PanObj::Values values = PanObj::Opening(object, keys);
        EXPECT_EQ(values.description, c.shown);
        EXPECT_EQ(values.secondLine, c.shown);
        ASSERT_EQ(PanObj::Apply(values, keys, object), std::nullopt);
        EXPECT_EQ(object.record, before);
    }
}

// An entry of -1 for a free function key makes Apply fail with a message and leave the record
// alone. With a valid entry, the record takes its number and function from that key-list row.
TEST(PanObjRules, OkWritesTheRecordOrAsksForAFunction)
{
    const KeyList keys = {{"Rec", "Character", "FC  "}, {"001", "SUBTOTAL", "040"}, {"012", "CASH", "041"}};
    FunctionObject object;
    object.record.SetShape(kShapeRectangle);
    object.SetEcr({10, 10, 100, 100});
    PanObj::Values values = PanObj::Opening(object, keys);
    values.objectType = kTypeFreeFunctionRound;
    values.entry = -1;
    EXPECT_EQ(PanObj::Apply(values, keys, object), std::optional<std::string>("Null function"));
    EXPECT_EQ(object.record.GetShape(), kShapeRectangle);   // untouched

    // Entry 2 is {"012","CASH","041"}. Its first column gives number 12 and its third gives
    // function 41, as the checks below show.
    values.entry = 2;
    values.back = MakeRgb(1, 2, 3);
    values.description = "CASH";
    ASSERT_EQ(PanObj::Apply(values, keys, object), std::nullopt);
    EXPECT_EQ(object.record.GetShape(), kShapeRound);
    EXPECT_EQ(object.record.GetFunction(), 41);
    EXPECT_EQ(object.record.GetNumber(), 12u);
    EXPECT_EQ(object.record.GetBackColour(), MakeRgb(1, 2, 3));
    EXPECT_EQ(object.record.GetObjectType(), kTypeFreeFunctionRound);
    // EntryOf finds the row again from the written record, so the dialog reopens on the same
    // entry.
    EXPECT_EQ(PanObj::EntryOf(object.record, kTypeFreeFunctionRound, keys), 2);

    // Turning the object into a table sets kTableFunction, fixes table number 0 to 1 and clears
    // the colours.
    values.objectType = kTypeTableRect;
    values.tableNumber = 0;
    ASSERT_EQ(PanObj::Apply(values, keys, object), std::nullopt);
    EXPECT_EQ(object.record.GetFunction(), kTableFunction);
    EXPECT_EQ(object.record.GetNumber(), 1u);
    EXPECT_EQ(object.record.GetBackColour(), 0u);   // a table carries no colours
}

class BrowseTest : public ChkFolderTest {};

// a.bmp and b.bmp already exist in the folder. The overwrite question is asked once for both, and
// the return value counts the files actually copied.
TEST_F(BrowseTest, CopiesBitmapsIntoTheBranchAskingOnceAboutExistingOnes)
{
    const std::string outside = m_root + "/outside";
    std::filesystem::create_directories(outside);
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "Aempty.bmp"})
        Write(outside + "/" + name, std::string("new ") + name);
    Write(m_folders.chkIcon + "/a.bmp", "old a");
    Write(m_folders.chkIcon + "/b.bmp", "old b");
    int asked = 0;
    const auto files = std::vector<std::string>{outside + "/a.bmp", outside + "/b.bmp", outside + "/c.bmp", outside + "/Aempty.bmp"};
    // With the answer No, only c.bmp is copied, giving 1. Aempty.bmp is never copied in either
    // run.
    EXPECT_EQ(FullChkWnd::CopyBitmaps(files, m_folders.chkIcon, [&] { ++asked; return false; }), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Read(m_folders.chkIcon + "/a.bmp"), "old a");
    EXPECT_EQ(Read(m_folders.chkIcon + "/c.bmp"), "new c.bmp");
    EXPECT_FALSE(FileExists(m_folders.chkIcon + "/Aempty.bmp"));
    // With the answer Yes, a.bmp, b.bmp and c.bmp are copied, giving 3.
    EXPECT_EQ(FullChkWnd::CopyBitmaps(files, m_folders.chkIcon, [] { return true; }), 3);
    EXPECT_EQ(Read(m_folders.chkIcon + "/a.bmp"), "new a.bmp");

    // Files chosen in the folder itself: nothing is copied.
    EXPECT_EQ(FullChkWnd::CopyBitmaps({m_folders.chkIcon + "/a.bmp", outside + "/b.bmp"}, m_folders.chkIcon,
                                      [] { return true; }), 0);
}

TEST(FullChkWndRules, StoredWindowAndSwitch)
{
    // The stored size is always 600 x 400. A negative left edge sends the window to 0,0, and a
    // valid position is kept, so 10,20 gives a right of 610 and a bottom of 420.
    EXPECT_EQ(FullChkWnd::StoredRect({-10, 20, 590, 420}), (_ScreenDefinition_Rect{0, 0, 600, 400}));
    EXPECT_EQ(FullChkWnd::StoredRect({10, 20, 100, 100}), (_ScreenDefinition_Rect{10, 20, 610, 420}));
    // The switch is wanted when the text ends in V0101. A trailing space or an empty text means
    // no.
    EXPECT_TRUE(FullChkWnd::OldEditorWanted("V0101"));
    EXPECT_TRUE(FullChkWnd::OldEditorWanted("xxV0101"));
    EXPECT_FALSE(FullChkWnd::OldEditorWanted("V0101 "));
    EXPECT_FALSE(FullChkWnd::OldEditorWanted(""));
}

TEST(FullChkWndRules, ConvertCommandLine)
{
    FullChkWnd::ConvertOptions options;
    std::string error;
    // Arguments may come in any order after --convert. The image type is parsed into an int.
    ASSERT_TRUE(FullChkWnd::ParseConvertArgs({"--convert", "a.pan", "--type", "798", "--branch", "Eastgate"}, options, error));
    EXPECT_EQ(options.layout, "a.pan");
    EXPECT_EQ(options.imageType, 798);
    EXPECT_EQ(options.branch, "Eastgate");
    struct Case { std::vector<std::string> args; std::string error; };
    // "--convert" without a file is reported as an unknown argument. Without --convert, the error
    // is "no layout file given". "0797" is refused even though its number is 797, so the type text
    // must match exactly.
    const Case cases[] = {
        {{"--convert"}, "unknown argument: --convert"},
        {{"--type", "797"}, "no layout file given"},
        {{"--convert", "a.pan", "--type", "795"}, "unknown image type: 795"},
        {{"--convert", "a.pan", "--type", "0797"}, "unknown image type: 0797"},
        {{"--convert", "a.pan", "-x"}, "unknown argument: -x"},
    };
    for (const Case& c : cases) {
        FullChkWnd::ConvertOptions ignored;
        EXPECT_FALSE(FullChkWnd::ParseConvertArgs(c.args, ignored, error));
        EXPECT_EQ(error, c.error);
    }
}
