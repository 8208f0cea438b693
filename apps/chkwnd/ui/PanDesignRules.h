#pragma once
// What the design area decides without a window: which object a point hits, which handle of the
// selection frame it is on, and where a frame goes when it is dragged or moved by a key.

#include "CChkWndModel.h"

namespace PanDesign {

using ChkWnd::Rect;

// The eight handles of a selection frame, clockwise from the top-left corner.
enum Handle : int {
    kNoHandle = -1,
    kTopLeft = 0, kTop, kTopRight, kRight, kBottomRight, kBottom, kBottomLeft, kLeft,
    kInside = 8,
};
inline constexpr int kHandleSize = 6;

// The handle square of a frame (6 x 6, centred on a corner or the middle of a side).
Rect HandleRect(const Rect& frame, int handle);
// The handle under a point, kInside inside the frame, kNoHandle elsewhere.
int HandleAt(const Rect& frame, int x, int y);
// Inside the rectangle or on one of its handles; never for a rectangle narrower or lower than 6.
bool Hits(const Rect& rect, int x, int y);

struct Hit {
    enum Kind { None, Function, Bitmap } kind = None;
    int index = -1;
    bool operator==(const Hit&) const = default;
};
// Touch areas first, last created first; then placed bitmaps, last placed first.
Hit HitTest(const ChkWnd::CChkWndModel& model, int x, int y);

// The frame after dragging by (dx, dy): moved whole when grabbed inside, one side or corner moved
// when grabbed on a handle. The result is ordered (left <= right, top <= bottom) and lies inside
// the design area; a moved frame keeps its size.
Rect Dragged(const Rect& start, int handle, int dx, int dy);
// The frame spanned from a start point to the pointer, inside the design area.
Rect Spanned(int x0, int y0, int x1, int y1);

} // namespace PanDesign
