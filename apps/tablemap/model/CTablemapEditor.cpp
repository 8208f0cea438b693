/*
 * Implements the canvas editor's decisions on one object vector, with m_selected and m_lastFound
 * as indices into it. Hit testing can start just after the last object found, so repeated clicks
 * on stacked objects reach each one in turn. Placing takes two calls: PressForPlacing at the
 * press, then Place at the release, which appends and selects the new key or table. Cut, Copy and
 * Paste share one optional clipboard object. Deleting or clearing resets both indices, because
 * erasing shifts the entries after the removed one.
 */
#include "CTablemapEditor.h"

#include <algorithm>
#include <cstdlib>

namespace Tablemap {

int CTablemapEditor::Limit() const
{
    // Only the three table sizes cut the limit, for example 150 records allow at most 50
    // functions; any other count, including 0 before a table file was read, gives the full
    // kMaxFunctionObjects.
    if (m_recordCount == 90 || m_recordCount == 150 || m_recordCount == 240)
        return std::min(kMaxFunctionObjects, m_recordCount / 3);
    return kMaxFunctionObjects;
}

int CTablemapEditor::FunctionCount() const
{
    return static_cast<int>(std::count_if(m_objects.begin(), m_objects.end(), [](const TmObject& o) { return o.IsFunction(); }));
}

const TmObject* CTablemapEditor::SelectedObject() const
{
    return m_selected >= 0 && m_selected < static_cast<int>(m_objects.size()) ? &m_objects[m_selected] : nullptr;
}

int CTablemapEditor::HitTest(Point p, bool stepOn)
{
    const int count = static_cast<int>(m_objects.size());
    // Stepping starts one past the last hit and the modulo wraps: with 3 objects and m_lastFound
    // 2, the indices tried are 0, 1, 2. An empty list skips the loop, so the modulo never divides
    // by zero.
    const int start = (stepOn || m_stepNext) && m_lastFound >= 0 ? m_lastFound + 1 : 0;
    // The "Next object" request is used up by this one test, whether or not anything is hit.
    m_stepNext = false;
    for (int i = 0; i < count; ++i) {
        const int index = (start + i) % count;
        if (m_objects[index].Contains(p, 3)) {
            m_lastFound = index;
            return index;
        }
    }
    return -1;
}

int CTablemapEditor::ClickAt(Point p, bool stepOn)
{
    m_clicked = true;
    m_selected = HitTest(p, stepOn);
    return m_selected;
}

void CTablemapEditor::TogglePlacing(bool round)
{
    // Choosing the other shape while placing keeps placing on and switches the shape.
    if (m_placing && m_placeRound == round) {
        m_placing = false;
        return;
    }
    m_placing = true;
    m_placeRound = round;
}

void CTablemapEditor::SetTableType(bool table)
{
    m_tableType = table;
    if (TmObject* object = m_selected >= 0 && m_selected < static_cast<int>(m_objects.size()) ? &m_objects[m_selected] : nullptr)
        ConvertObject(*object, table);
}

bool CTablemapEditor::PressForPlacing(Point p)
{
    m_clicked = true;
    // A press on any object, widened by 3, cancels placing. This test also moves m_lastFound to
    // the object hit.
    if (HitTest(p, false) >= 0) {
        m_placing = false;
        return false;
    }
    return true;
}

ChkWnd::Rect CTablemapEditor::PlacedRect(Point a, Point b)
{
    ChkWnd::Rect r{a.x, a.y, b.x, b.y};
    // Only the size is enforced. A short drag in either direction becomes 30 to the right or down:
    // press x 100, release x 80 gives right 130. Longer reversed drags keep their reversed
    // corners, which InCanvas normalises.
    if (std::abs(r.right - r.left) < kMinSize)
        r.right = r.left + kMinSize;
    if (std::abs(r.bottom - r.top) < kMinSize)
        r.bottom = r.top + kMinSize;
    return r;
}

bool CTablemapEditor::InCanvas(const ChkWnd::Rect& r) const
{
    const int left = std::min(r.left, r.right);
    const int right = std::max(r.left, r.right);
    const int top = std::min(r.top, r.bottom);
    const int bottom = std::max(r.top, r.bottom);
    // Right and bottom are exclusive: with width 1024, right may be at most 1028.
    return left >= kOriginX && top >= kOriginY && right < m_width + kOriginX && bottom < m_height + kOriginY;
}

bool CTablemapEditor::CornerOnObject(const ChkWnd::Rect& r) const
{
    // Only the four corners are tested, so an existing object lying wholly inside r is not found
    // here.
    const Point corners[] = {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
    for (const TmObject& object : m_objects)
        for (const Point& corner : corners)
            if (object.Contains(corner))
                return true;
    return false;
}

EditResult CTablemapEditor::Place(Point a, Point b)
{
    if (!m_placing)
        return EditResult::Nothing;
    const ChkWnd::Rect r = PlacedRect(a, b);
    // The order of the checks decides which message the view shows: the limit comes first, even
    // for a rectangle outside the canvas.
    if (AtLimit())
        return EditResult::TooMany;
    if (!InCanvas(r))
        return EditResult::Outside;
    if (CornerOnObject(r))
        return EditResult::Overlap;
    const int kind = m_tableType ? (m_placeRound ? kKindTableRound : kKindTableRect)
                                 : (m_placeRound ? kKindKeyRound : kKindKeyRect);
    m_objects.push_back(NewFunctionObject(kind, r));
    m_selected = static_cast<int>(m_objects.size()) - 1;
    return EditResult::Done;
}

bool CTablemapEditor::MoveSelected(Point topLeft)
{
    if (m_selected < 0)
        return false;
    // A copy is moved so that a refused move leaves the stored object untouched.
    TmObject moved = m_objects[m_selected];
    moved.MoveTo(topLeft);
    if (!InCanvas(moved.Normalised()))
        return false;
    m_objects[m_selected] = moved;
    return true;
}

bool CTablemapEditor::ResizeSelected(const ChkWnd::Rect& rect)
{
    // Unlike Place, a reversed rectangle is refused, because right must exceed left and bottom
    // must exceed top by kMinSize.
    if (m_selected < 0 || rect.right - rect.left < kMinSize || rect.bottom - rect.top < kMinSize || !InCanvas(rect))
        return false;
    TmObject& object = m_objects[m_selected];
    object.x1 = rect.left;
    object.x2 = rect.right;
    object.y1 = rect.top;
    object.y2 = rect.bottom;
    return true;
}

bool CTablemapEditor::DeleteSelected()
{
    m_placing = false;
    if (m_selected < 0 || m_selected >= static_cast<int>(m_objects.size()))
        return false;
    m_objects.erase(m_objects.begin() + m_selected);
    m_selected = -1;
    m_lastFound = -1;
    return true;
}

void CTablemapEditor::Clear()
{
    m_objects.clear();
    m_selected = -1;
    m_lastFound = -1;
    // The clipboard and the display switches are kept.
    m_background = 0;
}

void CTablemapEditor::Copy()
{
    if (const TmObject* object = SelectedObject()) {
        m_clipboard = *object;
        m_clipboardCut = false;
    }
}

void CTablemapEditor::Cut()
{
    if (!SelectedObject())
        return;
    // Copy clears m_clipboardCut, so the flag is set only after the copy and the delete.
    Copy();
    DeleteSelected();
    m_clipboardCut = true;
}

EditResult CTablemapEditor::Paste(Point p)
{
    if (!m_clipboard)
        return EditResult::Nothing;
    if (m_clipboard->IsFunction() && AtLimit())
        return EditResult::TooMany;
    // Only the click point is tested against objects, not the rectangle the pasted object will
    // cover.
    for (const TmObject& object : m_objects)
        if (object.Contains(p))
            return EditResult::Overlap;
    TmObject pasted = *m_clipboard;
    pasted.MoveTo(p);
    if (!InCanvas(pasted.Normalised()))
        return EditResult::Outside;
    if (m_clipboardCut) {
        // A cut object keeps its assignment once. The flag is then cleared, so pasting the same
        // clipboard again counts as a copy.
        m_clipboardCut = false;
    } else {
        // A copy carries no assignment: it must be given its number and function again.
        pasted.number = 0;
        pasted.path.clear();
        // Tables keep their function; only keys lose it.
        if (pasted.IsKey())
            pasted.function = 0;
    }
    m_objects.push_back(pasted);
    m_selected = static_cast<int>(m_objects.size()) - 1;
    return EditResult::Done;
}

bool CTablemapEditor::DropBitmap(Point p, int imageIndex, int width, int height, const std::string& path)
{
    // Bitmaps are shown at double size: a 40 x 20 bitmap dropped at (100,100) ends at (180,140).
    // The check below takes right and bottom edges as inside and allows 4 more pixels at the
    // bottom, unlike InCanvas.
    const Point end{p.x + 2 * width, p.y + 2 * height};
    auto inside = [this](Point q) {
        return q.x >= kOriginX && q.x <= m_width + kOriginX && q.y >= kOriginY && q.y <= m_height + kOriginY + 4;
    };
    if (width <= 0 || height <= 0 || !inside(p) || !inside(end))
        return false;
    TmObject object;
    object.x1 = p.x;
    object.y1 = p.y;
    object.x2 = end.x;
    object.y2 = end.y;
    object.type = kKindBitmap;
    object.image = imageIndex;
    object.path = path;
    m_objects.push_back(object);
    m_selected = static_cast<int>(m_objects.size()) - 1;
    // A drop switches bitmaps to be drawn over keys and tables.
    m_bitmapsOnTop = true;
    return true;
}

bool CTablemapEditor::DropKey(Point p, int function, std::uint32_t number, const std::string& text)
{
    // The first key in list order under p takes the row; tables are skipped. The text also becomes
    // the object's path.
    for (TmObject& object : m_objects) {
        if (object.IsKey() && object.Contains(p)) {
            object.function = function;
            object.number = number;
            object.description = text;
            object.path = text;
            return true;
        }
    }
    return false;
}

} // namespace Tablemap
