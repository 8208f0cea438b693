/*
 * Handles canvas objects kept as they were drawn, so x1/x2 and y1/y2 may come in either order.
 * Geometry is read through Normalised. MoveTo shifts both corners by the same amount, which keeps
 * the drawn orientation. MakeRecord turns an object into the ECR's record by subtracting the
 * canvas origin and putting the corners in order. NewFunctionObject and ConvertObject set the
 * colours and function that belong to a key or a table. A key and a table of the same shape differ
 * by 2 in type (2↔4, 3↔5).
 */
#include "TablemapObject.h"

#include <algorithm>
#include <utility>

namespace Tablemap {

ChkWnd::Rect TmObject::Normalised() const
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

bool TmObject::Contains(Point p, int margin) const
{
    const ChkWnd::Rect r = Normalised();
    // Edges count as inside. With margin 3, a rectangle spanning 10..20 in x takes points from 7
    // to 23.
    return p.x >= r.left - margin && p.x <= r.right + margin && p.y >= r.top - margin && p.y <= r.bottom + margin;
}

void TmObject::MoveTo(Point topLeft)
{
    // The shift is measured from the normalised top-left. An object drawn from (400,300) to
    // (300,200) and moved to (310,205) gets dx 10 and dy 5, and x1 stays greater than x2.
    const ChkWnd::Rect r = Normalised();
    const int dx = topLeft.x - r.left;
    const int dy = topLeft.y - r.top;
    x1 += dx;
    x2 += dx;
    y1 += dy;
    y2 += dy;
}

TmObject NewFunctionObject(int kind, const ChkWnd::Rect& rect)
{
    TmObject object;
    object.x1 = rect.left;
    object.y1 = rect.top;
    object.x2 = rect.right;
    object.y2 = rect.bottom;
    object.type = kind;
    const bool table = kind == kKindTableRound || kind == kKindTableRect;
    object.back = table ? ChkWnd::kTableBackground : ChkWnd::kWhite;
    object.text = ChkWnd::kBlack;
    object.function = table ? kTableFunction : 0;
    // New objects start with 21-space texts, while ConvertObject below sets a single space.
    object.description = std::string(21, ' ');
    object.secondLine = std::string(21, ' ');
    return object;
}

void ConvertObject(TmObject& object, bool toTable)
{
    // Only a key becomes a table and only a table becomes a key. A bitmap, or an object already of
    // the asked kind, returns before its texts are blanked.
    if (toTable && object.IsKey()) {
        object.type += 2;
        object.back = ChkWnd::kTableBackground;
        object.function = kTableFunction;
    } else if (!toTable && object.IsTable()) {
        // Turning back into a key keeps the function (93 from the table) and the text colour; only
        // the background turns white.
        object.type -= 2;
        object.back = ChkWnd::kWhite;
    } else {
        return;
    }
    object.description = " ";
    object.secondLine = " ";
}

const char* KindName(const TmObject& object)
{
    if (object.IsBitmap())
        return "Bitmap";
    return object.IsTable() ? "Table" : "Function Key";
}

ChkWnd::CChkObjRecord MakeRecord(const TmObject& object)
{
    ChkWnd::CChkObjRecord record;
    record.SetFunction(static_cast<std::uint16_t>(object.function));
    // Example: x1 100 and x2 130 give left 95 and right 125, and y 100..130 gives 74..104. That is
    // the ECR rectangle the convert test expects.
    int left = object.x1 - kOriginX;
    int right = object.x2 - kOriginX;
    int top = object.y1 - kOriginY;
    int bottom = object.y2 - kOriginY;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    record.SetEcrRect({left, top, right, bottom});
    record.SetShape(object.IsRound() ? ChkWnd::kShapeRound : ChkWnd::kShapeRectangle);
    record.SetColours(object.back, object.text);
    record.SetNumber(object.number);
    record.SetDescription(object.description);
    record.SetSecondLine(object.secondLine);
    return record;
}

} // namespace Tablemap
