/*
 * Computes the design area's geometry in design coordinates clamped to kDesignWidth by
 * kDesignHeight. HitTest asks Hits for each object, Hits uses HandleAt, and HandleAt tests the
 * squares from HandleRect before the frame's interior. Dragged moves a whole frame within the
 * area, or moves edges and passes the result through Spanned to reorder and clamp it.
 */
#include "PanDesignRules.h"

#include <algorithm>

namespace PanDesign {
namespace {

int ClampX(int x) { return std::clamp(x, 0, ChkWnd::kDesignWidth - 1); }
int ClampY(int y) { return std::clamp(y, 0, ChkWnd::kDesignHeight - 1); }

bool Inside(const Rect& r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

} // namespace

Rect HandleRect(const Rect& f, int handle)
{
    // For frame {10, 20, 50, 60} and kRight the centre is (50, 40), giving the square {47, 37, 52,
    // 42}. A value that names no handle falls to the top-left corner.
    const int midX = (f.left + f.right) / 2;
    const int midY = (f.top + f.bottom) / 2;
    int x = f.left;
    int y = f.top;
    switch (handle) {
    case kTopLeft: x = f.left; y = f.top; break;
    case kTop: x = midX; y = f.top; break;
    case kTopRight: x = f.right; y = f.top; break;
    case kRight: x = f.right; y = midY; break;
    case kBottomRight: x = f.right; y = f.bottom; break;
    case kBottom: x = midX; y = f.bottom; break;
    case kBottomLeft: x = f.left; y = f.bottom; break;
    case kLeft: x = f.left; y = midY; break;
    default: break;
    }
    return {x - kHandleSize / 2, y - kHandleSize / 2, x + kHandleSize / 2 - 1, y + kHandleSize / 2 - 1};
}

int HandleAt(const Rect& frame, int x, int y)
{
    // Handles are tested before the interior and in enum order. On a small frame where squares
    // overlap, the lowest-numbered handle wins. Squares reach past the frame, so points just
    // outside it still hit.
    for (int handle = kTopLeft; handle <= kLeft; ++handle) {
        if (Inside(HandleRect(frame, handle), x, y))
            return handle;
    }
    return Inside(frame, x, y) ? kInside : kNoHandle;
}

bool Hits(const Rect& rect, int x, int y)
{
    // A frame narrower or lower than one handle square can never be hit, even at a point inside
    // it.
    if (rect.Width() < kHandleSize || rect.Height() < kHandleSize)
        return false;
    return HandleAt(rect, x, y) != kNoHandle;
}

Hit HitTest(const ChkWnd::CChkWndModel& model, int x, int y)
{
    const auto& functions = model.Functions();
    // Both lists are searched from their last element, and touch areas come before bitmaps.
    for (int i = static_cast<int>(functions.size()) - 1; i >= 0; --i) {
        if (Hits(functions[i].rect.Design(), x, y))
            return {Hit::Function, i};
    }
    const auto& bitmaps = model.Bitmaps();
    for (int i = static_cast<int>(bitmaps.size()) - 1; i >= 0; --i) {
        if (Hits(bitmaps[i].rect.Design(), x, y))
            return {Hit::Bitmap, i};
    }
    return {};
}

Rect Dragged(const Rect& start, int handle, int dx, int dy)
{
    if (handle == kInside) {
        const int w = start.Width();
        const int h = start.Height();
        // The max(0, …) keeps the clamp's upper bound at or above 0, which std::clamp requires,
        // even when the frame is larger than the area.
        const int left = std::clamp(start.left + dx, 0, std::max(0, ChkWnd::kDesignWidth - 1 - w));
        const int top = std::clamp(start.top + dy, 0, std::max(0, ChkWnd::kDesignHeight - 1 - h));
        return {left, top, left + w, top + h};
    }
    Rect r = start;
    if (handle == kTopLeft || handle == kLeft || handle == kBottomLeft)
        r.left += dx;
    if (handle == kTopRight || handle == kRight || handle == kBottomRight)
        r.right += dx;
    if (handle == kTopLeft || handle == kTop || handle == kTopRight)
        r.top += dy;
    if (handle == kBottomLeft || handle == kBottom || handle == kBottomRight)
        r.bottom += dy;
    // Edges may cross. Dragging the left edge of {40, 0, 50, 10} by +20 gives left 60 and right
    // 50, which Spanned reorders to {50, 0, 60, 10}.
    return Spanned(r.left, r.top, r.right, r.bottom);
}

Rect Spanned(int x0, int y0, int x1, int y1)
{
    // Each coordinate is ordered, then clamped into 0 to size - 1.
    return {ClampX(std::min(x0, x1)), ClampY(std::min(y0, y1)), ClampX(std::max(x0, x1)), ClampY(std::max(y0, y1))};
}

} // namespace PanDesign
