#pragma once
// What the icon grid decides without a window: where each icon and its caption go for a client
// width, which icon an arrow key moves to, and where to scroll so that an icon can be seen.
// Captions are measured by the caller (the view's font), once per caption and width.

#include "CIcon.h"

#include <QSize>

#include <functional>
#include <optional>
#include <string>

struct IconMetrics {
    int iconWidth = 32;   // picture size of a large system icon
    int iconHeight = 32;
    int lineHeight = 16;  // character height plus external leading of the view's font
};

// Grid of the layout, in document pixels.
inline constexpr int kIconTop = 5;          // top of the first row
inline constexpr int kIconRowStep = 80;     // from one row to the next
inline constexpr int kIconFirstLeft = 38;   // picture's left edge of a row's first icon
inline constexpr int kIconColumnStep = 108; // from one icon to the next in a row
inline constexpr int kIconRoomRight = 70;   // an icon at x fits while the width is above x + 70
inline constexpr int kIconLabelMargin = 38; // the caption may reach this far beside the picture
inline constexpr int kIconScrollStep = 80;  // page and line step of the vertical scroll bar

// The size a caption needs when it is word-wrapped into `width` pixels; none when it cannot be
// measured.
using IconLabelMeasure = std::function<std::optional<QSize>(const std::string& label, int width)>;

// Lays the icons out for a client area; returns the document height (the scroll range). An
// empty client area changes no rectangle and gives 0. Icons that cannot be placed are removed
// from the list (from its end down to the first of them).
int IconArrange(CIconList& list, int clientWidth, int clientHeight, const IconMetrics& metrics,
                const IconLabelMeasure& measure);

enum class IconMove { Up, Down, Left, Right };

// The icon an arrow key moves the selection to from `index`; -1 when it stays.
int IconMoveTarget(const CIconList& list, int index, IconMove move);

// The vertical scroll position that brings `bounds` (picture and caption) into a client area
// of `clientWidth` x `clientHeight` scrolled to `scrollY`; none when it can already be seen.
std::optional<int> IconScrollToShow(const IconRect& bounds, int scrollY, int clientWidth, int clientHeight);
