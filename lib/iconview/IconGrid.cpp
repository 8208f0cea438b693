/*
 * Places icons in rows across a client width, picks the icon an arrow key moves to, and finds the
 * scroll position that brings an icon into view. IconArrange writes each icon's iconRect and
 * labelRect and caches its caption size keyed by the width offered. IconMoveTarget only compares
 * those rectangles' left and top edges, so it needs a prior arrangement. Positions are computed in
 * long long and checked against the int range before they are stored.
 */
#include "IconGrid.h"

#include <algorithm>
#include <climits>

namespace {

// A coordinate is stored only when it is a non-negative int; otherwise placement stops before it
// can overflow.
bool Fits(long long value) { return value >= 0 && value <= INT_MAX; }

} // namespace

int IconArrange(CIconList& list, int clientWidth, int clientHeight, const IconMetrics& metrics,
                const IconLabelMeasure& measure)
{
    // Returns before touching the list, so no rectangle changes and no icon is removed.
    if (clientWidth <= 0 || clientHeight <= 0)
        return 0;
    // The width a caption may use, 32 + 2 * 38 = 108 with default metrics; it is also the cache
    // key in measuredAt, so a new client width measures nothing again.
    const int startWidth = metrics.iconWidth + 2 * kIconLabelMargin;
    long long x = kIconFirstLeft;
    long long y = kIconTop;
    long long largestBottom = 0;
    bool rowStarted = false;
    std::size_t placed = 0;
    for (; placed < list.size(); ++placed) {
        CIcon& icon = *list[placed];
        // The first icon of a row is always placed; later ones wrap once the width is not above x
        // + 70. At width 216 the second icon at x 146 needs more than 216, so it goes to x 38, y
        // 85.
        if (rowStarted && !(clientWidth > x + kIconRoomRight)) {
            x = kIconFirstLeft;
            y += kIconRowStep;
        }
        const long long labelTop = y + metrics.iconHeight + 1;
        const long long labelBottom = labelTop + metrics.lineHeight;
        // A break leaves `placed` at this icon, and the loop below removes it and every icon after
        // it.
        if (!Fits(y) || !Fits(y + metrics.iconHeight) || !Fits(labelTop) || !Fits(labelBottom))
            break;
        if (icon.measuredAt != startWidth) {
            const std::optional<QSize> size = measure(icon.label, startWidth);
            // A caption that cannot be measured ends placement, as an overflow does.
            if (!size)
                break;
            icon.measuredWidth = size->width();
            icon.measuredHeight = size->height();
            icon.measuredAt = startWidth;
        }
        const long long startLeft = x - kIconLabelMargin;
        const long long startRight = x + metrics.iconWidth + kIconLabelMargin;
        long long left = startLeft;
        long long right = startLeft + icon.measuredWidth;
        const long long bottom = labelTop + icon.measuredHeight;
        if (!Fits(bottom) || !Fits(right))
            break;
        // A narrower caption moves right by half the spare width: "Send" at 28 pixels spans 0 to
        // 28 against 0 to 108, so d is 80 and it moves to 40 to 68. A caption of 108 or wider
        // keeps its start.
        const long long d = startRight - right;
        if (d > 0) {
            left += d / 2;
            right += d / 2;
        }
        icon.iconRect = {int(x), int(y), int(x + metrics.iconWidth), int(y + metrics.iconHeight)};
        icon.labelRect = {int(left), int(labelTop), int(right), int(bottom)};
        // The scroll range is the lowest caption bottom of all placed icons.
        largestBottom = std::max(largestBottom, bottom);
        rowStarted = true;
        x += kIconColumnStep;
    }
    // What could not be placed cannot be shown or reached: it goes.
    while (list.size() > placed)
        list.pop_back();
    return int(largestBottom);
}

int IconMoveTarget(const CIconList& list, int index, IconMove move)
{
    const int n = int(list.size());
    if (index < 0 || index >= n)
        return -1;
    const CIcon& from = *list[index];
    switch (move) {
    case IconMove::Up:
        // Columns share their left edge exactly, so Up takes the nearest earlier icon in the same
        // column.
        for (int i = index - 1; i >= 0; --i)
            if (list[i]->iconRect.left == from.iconRect.left)
                return i;
        return -1;
    case IconMove::Down:
        for (int i = index + 1; i < n; ++i)
            if (list[i]->iconRect.left == from.iconRect.left)
                return i;
        return -1;
    case IconMove::Left:
        // Left and Right only step to the neighbour in the list, and only when it lies in the same
        // row.
        return index > 0 && list[index - 1]->iconRect.top == from.iconRect.top ? index - 1 : -1;
    case IconMove::Right:
        return index < n - 1 && list[index + 1]->iconRect.top == from.iconRect.top ? index + 1 : -1;
    }
    return -1;
}

std::optional<int> IconScrollToShow(const IconRect& u, int scrollY, int clientWidth, int clientHeight)
{
    // The visible part of the document; its right and bottom edges lie outside.
    const IconRect v{0, scrollY, clientWidth, scrollY + clientHeight};
    const auto visible = [&v](int x, int y) { return x >= v.left && x < v.right && y >= v.top && y < v.bottom; };
    // Seen when the left edge's top and bottom corners are in sight, or the top-left and
    // bottom-right corners.
    if (visible(u.left, u.top) && visible(u.left, u.bottom))
        return std::nullopt;
    if (visible(u.left, u.top) && visible(u.right, u.bottom))
        return std::nullopt;
    // A rectangle taller than the window, or one lying lower, gets its bottom aligned with the
    // window's bottom: bottom 294 in a 200 high window gives 94. Otherwise its top goes to the
    // window's top.
    if (u.Height() >= clientHeight || u.top >= v.top)
        return u.bottom - clientHeight;
    return u.top;
}
