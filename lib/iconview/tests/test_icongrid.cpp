// The icon grid's rules: rows and columns for a client width, centred captions, what cannot be
// placed, arrow-key targets, scrolling into view, and hit-testing at the rectangles' edges.

#include "IconGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr IconMetrics kMetrics{32, 32, 16};

// Every caption needs 7 pixels a character on one line, at most the width given.
struct FixedMeasure {
    int calls = 0;
    int failFrom = -1;  // the call (counted from 0) from which measuring fails
    std::optional<QSize> operator()(const std::string& label, int width)
    {
        if (failFrom >= 0 && calls >= failFrom)
            return std::nullopt;
        ++calls;
        return QSize(std::min(width, int(label.size()) * 7), 16);
    }
};

CIconList Icons(int count, const std::string& label = "A caption of some length")
{
    CIconList list;
    for (int i = 0; i < count; ++i)
        list.push_back(std::make_unique<CIcon>(label, "", "", QPixmap(), i + 1));
    return list;
}

int Arrange(CIconList& list, int width, int height, FixedMeasure& measure)
{
    return IconArrange(list, width, height, kMetrics,
                       [&measure](const std::string& label, int w) { return measure(label, w); });
}

std::vector<std::pair<int, int>> Corners(const CIconList& list)
{
    std::vector<std::pair<int, int>> corners;
    for (const auto& icon : list)
        corners.emplace_back(icon->iconRect.left, icon->iconRect.top);
    return corners;
}

TEST(IconArrange, IconsPerRowFollowTheClientWidth)
{
    struct Case {
        int width;
        int count;
        std::vector<std::pair<int, int>> corners;
    };
    const Case cases[] = {
        {216, 2, {{38, 5}, {38, 85}}},                                   // the second would need more than 216
        {217, 2, {{38, 5}, {146, 5}}},                                   // at 217 two fit
        {500, 5, {{38, 5}, {146, 5}, {254, 5}, {362, 5}, {38, 85}}},     // the fifth would need more than 540
        {10, 2, {{38, 5}, {38, 85}}},                                    // a row always takes one icon
    };
    for (const Case& c : cases) {
        CIconList list = Icons(c.count);
        FixedMeasure measure;
        Arrange(list, c.width, 300, measure);
        EXPECT_EQ(Corners(list), c.corners) << "width " << c.width;
    }
}

TEST(IconArrange, CaptionIsCentredUnderItsPictureAndGivesTheScrollHeight)
{
    CIconList list = Icons(1, "Send");
    list.push_back(std::make_unique<CIcon>(std::string(40, 'x'), "", "", QPixmap(), 2));
    FixedMeasure measure;
    const int height = Arrange(list, 500, 300, measure);
    // "Send" needs 28 pixels of the 108 offered (32 + 2 * 38): moved right by (108 - 28) / 2.
    EXPECT_EQ(list[0]->iconRect, (IconRect{38, 5, 70, 37}));
    EXPECT_EQ(list[0]->labelRect, (IconRect{0 + 40, 38, 28 + 40, 54}));
    // A caption that takes the whole width stays where it starts.
    EXPECT_EQ(list[1]->labelRect, (IconRect{146 - 38, 38, 146 - 38 + 108, 54}));
    EXPECT_EQ(height, 54);
}

TEST(IconArrange, EmptyClientAreaChangesNothing)
{
    CIconList list = Icons(3);
    FixedMeasure measure;
    Arrange(list, 500, 300, measure);
    const auto before = Corners(list);
    EXPECT_EQ(Arrange(list, 0, 300, measure), 0);
    EXPECT_EQ(Arrange(list, 500, 0, measure), 0);
    EXPECT_EQ(Corners(list), before);
    CIconList empty;
    EXPECT_EQ(Arrange(empty, 500, 300, measure), 0);
}

TEST(IconArrange, CaptionsAreMeasuredOnceAtAWidth)
{
    CIconList list = Icons(50);
    FixedMeasure measure;
    Arrange(list, 500, 300, measure);
    EXPECT_EQ(measure.calls, 50);
    Arrange(list, 900, 300, measure);
    EXPECT_EQ(measure.calls, 50) << "a new client width needs no new measuring";
    list[7]->measuredAt = -1;  // what a change of font does
    Arrange(list, 900, 300, measure);
    EXPECT_EQ(measure.calls, 51);
}

TEST(IconArrange, IconsThatCannotBePlacedAreRemoved)
{
    CIconList list = Icons(6);
    CIcon* third = list[2].get();
    FixedMeasure measure;
    measure.failFrom = 3;
    Arrange(list, 500, 300, measure);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.back().get(), third);
}

TEST(IconMoveTarget, ArrowKeysStayInTheirRowOrColumn)
{
    // Rows of four: 0-3, 4-7, 8-9.
    CIconList list = Icons(10);
    FixedMeasure measure;
    Arrange(list, 500, 300, measure);
    struct Case {
        int from;
        IconMove move;
        int to;
    };
    const Case cases[] = {
        {5, IconMove::Up, 1},    {1, IconMove::Up, -1},   {1, IconMove::Down, 5},  {5, IconMove::Down, 9},
        {7, IconMove::Down, -1}, {9, IconMove::Down, -1}, {4, IconMove::Left, -1}, {5, IconMove::Left, 4},
        {3, IconMove::Right, -1}, {8, IconMove::Right, 9}, {9, IconMove::Right, -1}, {0, IconMove::Left, -1},
        {-1, IconMove::Down, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IconMoveTarget(list, c.from, c.move), c.to) << "from " << c.from << " move " << int(c.move);
}

TEST(IconScrollToShow, ScrollsOnlyWhenTheIconIsOutOfSight)
{
    struct Case {
        IconRect bounds;
        int scrollY;
        std::optional<int> to;
    };
    // Client area 400 x 200.
    const Case cases[] = {
        {{38, 5, 146, 54}, 0, std::nullopt},        // in sight
        {{38, 245, 146, 294}, 0, 294 - 200},        // below: its bottom meets the window's bottom
        {{38, 85, 146, 134}, 160, 85},              // above: its top meets the window's top
        {{38, 165, 146, 214}, 0, 214 - 200},        // partly below
        {{38, 5, 146, 405}, 100, 405 - 200},        // taller than the window
        {{38, 5, 146, 54}, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IconScrollToShow(c.bounds, c.scrollY, 400, 200), c.to) << c.bounds.top;
}

TEST(CIcon, HitTestCountsPictureEdgesInAndCaptionEdgesOut)
{
    CIcon icon("Send", "", "", QPixmap(), 1, {38, 5, 70, 37}, {40, 38, 68, 54});
    struct Case {
        int x, y, hit;
    };
    const Case cases[] = {
        {38, 5, 1},  {70, 37, 1}, {71, 37, 0}, {37, 5, 0},   // picture: right and bottom edges inside
        {40, 38, 1}, {67, 53, 1}, {68, 45, 0}, {50, 54, 0},  // caption: right and bottom edges outside
        {39, 56, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(icon.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

} // namespace
