/*
 * Edits the objects placed in a CChkWndModel on a fixed-size canvas. A mouse press picks an object
 * through PanDesign::HitTest and reports its type and entry with objectPicked. A drag then moves
 * or resizes the selection by the grabbed handle, or spans a new frame on empty space, and the
 * release writes the result to the model or creates a touch area or bitmap. The optional m_frame
 * is shared by all of this: it holds the selection outline while idle and the live rubber band
 * while dragging, and painting, cursor shapes and the commands read it. Busy is true during a drag
 * or an open properties dialog, and the keyboard and clipboard commands are refused while it is.
 */
#include "CJexPanDesignDlg.h"

#include "JexDisplayText.h"
#include "PanObjRules.h"

#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

using namespace ChkWnd;
using PanDesign::Hit;

namespace {

QColor ToQColor(Rgb c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
// QRect built from two corner points treats right and bottom as inclusive, so a Rect from (0,0) to
// (9,9) covers 10 by 10 pixels.
QRect ToQRect(const Rect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)); }

// Returns -1 when there is no mime data, the format is absent or the payload is not an integer;
// callers accept only values above 0, so entry 0 is refused too.
int EntryOfMime(const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(CJexPanDesignDlg::kEntryMime))
        return -1;
    bool ok = false;
    const int entry = mime->data(CJexPanDesignDlg::kEntryMime).toInt(&ok);
    return ok ? entry : -1;
}

} // namespace

CJexPanDesignDlg::CJexPanDesignDlg(CChkWndModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName("panDesign");
    setFixedSize(kDesignWidth + 1, kDesignHeight + 1);
    // Tracking sends mouseMoveEvent without a button held, which lets UpdateCursor change the
    // cursor while hovering.
    setMouseTracking(true);
    // Strong focus, together with setFocus on each press, lets the arrow keys and Delete reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    m_menu = new QMenu(this);
    m_menu->setObjectName("menuEditContext");
    // The menu commands check Busy themselves, so a menu choice during a drag does nothing.
    connect(m_menu->addAction(tr("Cut(&X)")), &QAction::triggered, this, &CJexPanDesignDlg::Cut);
    connect(m_menu->addAction(tr("Copy(&C)")), &QAction::triggered, this, &CJexPanDesignDlg::Copy);
    connect(m_menu->addAction(tr("Paste(&P)")), &QAction::triggered, this, &CJexPanDesignDlg::Paste);
}

// A selection whose index is now past the end of its list is dropped, because SelectedRect and
// SetSelectedRect index the list without checking; for example, Function 4 with three functions
// left is cleared.
void CJexPanDesignDlg::ModelChanged()
{
    if (m_selection.kind == Hit::Function && m_selection.index >= static_cast<int>(m_model.Functions().size()))
        ClearSelection();
    if (m_selection.kind == Hit::Bitmap && m_selection.index >= static_cast<int>(m_model.Bitmaps().size()))
        ClearSelection();
    update();
}

// Returns the design rect of the selected object, or a default Rect when nothing is selected; the
// index must still be valid.
Rect CJexPanDesignDlg::SelectedRect() const
{
    if (m_selection.kind == Hit::Function)
        return m_model.Functions()[m_selection.index].rect.Design();
    if (m_selection.kind == Hit::Bitmap)
        return m_model.Bitmaps()[m_selection.index].rect.Design();
    return {};
}

void CJexPanDesignDlg::SetSelectedRect(const Rect& rect)
{
    if (m_selection.kind == Hit::Function)
        m_model.Functions()[m_selection.index].SetDesign(rect);
    else if (m_selection.kind == Hit::Bitmap)
        m_model.Bitmaps()[m_selection.index].rect.SetDesign(rect);
}

// Resets m_frame together with the selection, so the outline and handles always follow the
// selected object or vanish with it.
void CJexPanDesignDlg::Select(Hit hit)
{
    m_selection = hit;
    if (hit.kind == Hit::None)
        m_frame.reset();
    else
        m_frame = SelectedRect();
    update();
}

void CJexPanDesignDlg::ClearSelection() { Select({}); }

// Selects what lies under a point and tells the main window its type and entry.
void CJexPanDesignDlg::PickAt(QPoint point)
{
    const Hit hit = PanDesign::HitTest(m_model, point.x(), point.y());
    Select(hit);
    if (hit.kind == Hit::Function) {
        const FunctionObject& object = m_model.Functions()[hit.index];
        const int type = object.record.GetObjectType();
        // Table types always report entry 1; other types report the key list line that matches the
        // object's record.
        emit objectPicked(type, IsTableType(type) ? 1 : PanObj::EntryOf(object.record, type, m_model.GetKeyList(type)));
    } else if (hit.kind == Hit::Bitmap) {
        // A bitmap is reported as kTypePlaceBitmap with the entry found from its file name; an
        // empty hit clears the selection and emits nothing.
        emit objectPicked(kTypePlaceBitmap, m_model.PlaceBitmapEntry(m_model.Bitmaps()[hit.index].fileName));
    }
}

bool CJexPanDesignDlg::CanDraw() const
{
    if (m_objectType == kTypeBackground)
        return false;
    return IsTableType(m_objectType) || m_model.GetKeyList(m_objectType).size() > 1;
}

void CJexPanDesignDlg::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    setFocus();
    if (event->button() == Qt::RightButton) {
        // A right press in the middle of a left drag is ignored, so the drag is not disturbed.
        if (m_state != DragState::Idle)
            return;
        PickAt(point);
        // The press point is where Paste puts the top-left corner of the copy.
        m_pastePoint = point;
        m_menu->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    PickAt(point);
    m_state = DragState::Editing;
    m_pressPoint = point;
    // On an object, a press away from every handle grabs the whole object (kInside) so the drag
    // moves it.
    if (m_selection.kind != Hit::None) {
        m_startRect = SelectedRect();
        m_grab = PanDesign::HandleAt(m_startRect, point.x(), point.y());
        if (m_grab == PanDesign::kNoHandle)
            m_grab = PanDesign::kInside;
    } else {
        m_grab = PanDesign::kNoHandle;
        // On empty space the drag starts from a zero-size rect at the press point, and the frame
        // stays empty until the mouse moves.
        m_startRect = PanDesign::Spanned(point.x(), point.y(), point.x(), point.y());
        m_frame.reset();
    }
}

void CJexPanDesignDlg::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_state != DragState::Editing) {
        UpdateCursor(point);
        return;
    }
    // A new frame cannot be spanned when CanDraw is false, and with the background type not even a
    // selected object can be moved.
    if (!CanDraw() && m_selection.kind == Hit::None)
        return;
    if (m_objectType == kTypeBackground)
        return;
    // The delta is always taken from the press point and applied to m_startRect, not added step by
    // step; pressing at (100,50) and moving to (110,45) gives (10,-5) on the starting rect.
    const QPoint delta = point - m_pressPoint;
    if (m_selection.kind != Hit::None)
        m_frame = PanDesign::Dragged(m_startRect, m_grab, delta.x(), delta.y());
    else
        m_frame = PanDesign::Spanned(m_pressPoint.x(), m_pressPoint.y(), point.x(), point.y());
    update();
}

void CJexPanDesignDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_state != DragState::Editing)
        return;
    m_state = DragState::Idle;
    if (m_selection.kind != Hit::None) {
        // The model is written only when the dragged frame differs from the stored rect, so a
        // plain click emits no modified.
        if (m_frame && *m_frame != SelectedRect()) {
            SetSelectedRect(*m_frame);
            // Reloads the frame from the model so the outline shows what was stored.
            m_frame = SelectedRect();
            emit modified();
        }
    } else {
        FinishNewFrame();
    }
    update();
}

// A frame drawn on an empty place becomes a touch area or a placed bitmap of the current entry.
void CJexPanDesignDlg::FinishNewFrame()
{
    // Clearing m_frame before any check means each early return leaves no rubber band on screen.
    const std::optional<Rect> frame = m_frame;
    m_frame.reset();
    // A click without a drag draws nothing.
    if (!frame || frame->Width() < 3 || frame->Height() < 3 || !CanDraw())
        return;
    if (IsFunctionType(m_objectType)) {
        const KeyList& list = m_model.GetKeyList(m_objectType);
        // m_entry is used only when it lies from 1 to size - 1; anything else gives an empty
        // KeyEntry.
        const KeyEntry entry = m_entry > 0 && m_entry < static_cast<int>(list.size()) ? list[m_entry] : KeyEntry{};
        // AddFunctionObject can refuse the new object; then nothing is selected or reported.
        if (!m_model.AddFunctionObject(m_objectType, *frame, entry))
            return;
        // The new object is the last in the list, so its index is size - 1.
        Select({Hit::Function, static_cast<int>(m_model.Functions().size()) - 1});
        emit modified();
    } else if (m_objectType == kTypePlaceBitmap) {
        BitmapObject object;
        if (!m_model.MakeBitmapObject(m_entry, object))
            return;
        // The drawn frame replaces whatever rect MakeBitmapObject gave the object.
        object.rect.SetDesign(*frame);
        m_model.Bitmaps().push_back(std::move(object));
        Select({Hit::Bitmap, static_cast<int>(m_model.Bitmaps().size()) - 1});
        emit modified();
    }
}

void CJexPanDesignDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The preceding press set Editing; going back to Idle makes the release that follows a double
    // click do nothing.
    m_state = DragState::Idle;
    PickAt(event->position().toPoint());
    // Only touch areas open the properties dialog, and only when an opener was supplied.
    if (m_selection.kind != Hit::Function || !m_openProperties)
        return;
    const Hit hit = m_selection;
    // While the opener runs, Busy is true, so keys and clipboard commands are refused.
    m_dialogOpen = true;
    const bool ok = m_openProperties(hit.index);
    m_dialogOpen = false;
    if (ok) {
        // Selecting again reloads m_frame from the rect the dialog may have changed.
        Select(hit);
        emit modified();
    }
}

void CJexPanDesignDlg::keyPressEvent(QKeyEvent* event)
{
    // With no selection or while busy, keys go to the default QWidget handling.
    if (m_selection.kind == Hit::None || Busy()) {
        QWidget::keyPressEvent(event);
        return;
    }
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    case Qt::Key_Delete:
        DeleteSelected();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Arrows move the object; with Shift they move its right or bottom edge.
    const Rect start = SelectedRect();
    const int handle = event->modifiers() & Qt::ShiftModifier ? PanDesign::kBottomRight : PanDesign::kInside;
    const Rect moved = PanDesign::Dragged(start, handle, dx, dy);
    // A step is applied only when it changes the rect and leaves both width and height at least
    // kHandleSize.
    if (moved != start && moved.Width() >= PanDesign::kHandleSize && moved.Height() >= PanDesign::kHandleSize) {
        SetSelectedRect(moved);
        m_frame = SelectedRect();
        emit modified();
        update();
    }
}

void CJexPanDesignDlg::UpdateCursor(QPoint point)
{
    // Indexed directly by the handle value, so every handle from kTopLeft to kLeft must fall
    // within these eight slots.
    static const Qt::CursorShape kShapes[] = {
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
    };
    if (m_frame) {
        const int handle = PanDesign::HandleAt(*m_frame, point.x(), point.y());
        if (handle >= PanDesign::kTopLeft && handle <= PanDesign::kLeft) {
            setCursor(kShapes[handle]);
            return;
        }
        if (handle == PanDesign::kInside) {
            setCursor(Qt::SizeAllCursor);
            return;
        }
    }
    // Away from the selected frame, the move cursor over any object shows that a press there will
    // pick it.
    setCursor(PanDesign::HitTest(m_model, point.x(), point.y()).kind != Hit::None ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

// Clipboard ----------------------------------------------------------------------------------------

void CJexPanDesignDlg::Copy()
{
    // A frame is required, so nothing is copied without a selection; the copy replaces the
    // previous clipboard content and does not follow later edits to the model.
    if (Busy() || !m_frame)
        return;
    if (m_selection.kind == Hit::Bitmap)
        m_clipboard = m_model.Bitmaps()[m_selection.index];
    else if (m_selection.kind == Hit::Function)
        m_clipboard = m_model.Functions()[m_selection.index];
}

void CJexPanDesignDlg::Cut()
{
    if (Busy())
        return;
    // Copy and DeleteSelected check their own conditions again.
    Copy();
    DeleteSelected();
}

void CJexPanDesignDlg::DeleteSelected()
{
    if (Busy() || !m_frame || m_selection.kind == Hit::None)
        return;
    // Erasing shifts the indices of the later objects, which is why the selection is cleared right
    // after.
    if (m_selection.kind == Hit::Bitmap)
        m_model.Bitmaps().erase(m_model.Bitmaps().begin() + m_selection.index);
    else
        m_model.Functions().erase(m_model.Functions().begin() + m_selection.index);
    ClearSelection();
    emit modified();
}

void CJexPanDesignDlg::Paste()
{
    if (Busy())
        return;
    // Keeps the size of the copied rect and puts its top-left corner on m_pastePoint, set by a
    // right click or by SetPastePoint.
    const auto moved = [this](const Rect& r) {
        return Rect{m_pastePoint.x(), m_pastePoint.y(), m_pastePoint.x() + r.Width(), m_pastePoint.y() + r.Height()};
    };
    if (auto* bitmap = std::get_if<BitmapObject>(&m_clipboard)) {
        const Rect r = moved(bitmap->rect.Design());
        // A copy that would reach the right or bottom edge is refused rather than clipped; a 40 by
        // 20 copy pasted 10 pixels above the bottom edge is dropped.
        if (r.right >= kDesignWidth || r.bottom >= kDesignHeight)
            return;
        BitmapObject copy = *bitmap;
        copy.rect.SetDesign(r);
        m_model.Bitmaps().push_back(copy);
        Select({Hit::Bitmap, static_cast<int>(m_model.Bitmaps().size()) - 1});
        emit modified();
    } else if (auto* function = std::get_if<FunctionObject>(&m_clipboard)) {
        const Rect r = moved(function->rect.Design());
        // Touch areas are also limited to MaxFunctionObjects; the clipboard is kept, so one copy
        // can be pasted many times.
        if (r.right >= kDesignWidth || r.bottom >= kDesignHeight ||
            static_cast<int>(m_model.Functions().size()) >= m_model.MaxFunctionObjects())
            return;
        FunctionObject copy = *function;
        copy.SetDesign(r);
        m_model.Functions().push_back(copy);
        Select({Hit::Function, static_cast<int>(m_model.Functions().size()) - 1});
        emit modified();
    }
}

// Dropped key list lines -----------------------------------------------------------------------------

void CJexPanDesignDlg::DropEntry(int entry, QPoint point)
{
    // Drops are ignored for the background type and during a drag.
    if (m_objectType == kTypeBackground || m_state != DragState::Idle)
        return;
    if (m_objectType == kTypePlaceBitmap) {
        BitmapObject object;
        if (!m_model.MakeBitmapObject(entry, object))
            return;
        const Rect size = object.rect.Design();
        // The bitmap keeps the size MakeBitmapObject gave it, with its top-left corner at the drop
        // point.
        const Rect placed{point.x(), point.y(), point.x() + size.Width(), point.y() + size.Height()};
        if (placed.right >= kDesignWidth || placed.bottom >= kDesignHeight)
            return;
        object.rect.SetDesign(placed);
        m_model.Bitmaps().push_back(std::move(object));
        Select({Hit::Bitmap, static_cast<int>(m_model.Bitmaps().size()) - 1});
        emit modified();
        return;
    }
    const KeyList& list = m_model.GetKeyList(m_objectType);
    const Hit hit = PanDesign::HitTest(m_model, point.x(), point.y());
    // A line of another type can only be given to an existing touch area under the point; a drop
    // on empty space or a bitmap, or of entry 0 or an entry beyond the list, does nothing.
    if (hit.kind != Hit::Function || entry <= 0 || entry >= static_cast<int>(list.size()))
        return;
    CChkWndModel::TakeEntry(m_model.Functions()[hit.index], m_objectType, list[entry]);
    Select(hit);
    emit modified();
}

void CJexPanDesignDlg::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepting here makes the cursor show that a drop is possible.
    if (EntryOfMime(event->mimeData()) > 0 && m_objectType != kTypeBackground)
        event->acceptProposedAction();
}

void CJexPanDesignDlg::dragMoveEvent(QDragMoveEvent* event)
{
    if (EntryOfMime(event->mimeData()) > 0 && m_objectType != kTypeBackground)
        event->acceptProposedAction();
}

void CJexPanDesignDlg::dropEvent(QDropEvent* event)
{
    const int entry = EntryOfMime(event->mimeData());
    if (entry <= 0)
        return;
    // The drop is accepted before DropEntry runs, so a drop it refuses still counts as accepted.
    event->acceptProposedAction();
    DropEntry(entry, event->position().toPoint());
}

// Drawing ----------------------------------------------------------------------------------------------

void CJexPanDesignDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QImage& background = m_model.GetBackground();
    if (!background.isNull()) {
        // The scaled copy is rebuilt only when the cache key changes, which QImage does when its
        // data changes; the starting key of -1 forces the first scale.
        if (background.cacheKey() != m_backgroundKey) {
            m_scaledBackground = background.scaled(kDesignWidth, kDesignHeight);
            m_backgroundKey = background.cacheKey();
        }
        painter.drawImage(0, 0, m_scaledBackground);
    }
    // Objects are painted over the background and the frame over the objects.
    PaintObjects(painter);
    PaintFrame(painter);
}

void CJexPanDesignDlg::PaintObjects(QPainter& painter) const
{
    // Bitmaps are painted from last to first, so the first in the list ends up on top; touch areas
    // follow and cover every bitmap.
    for (auto it = m_model.Bitmaps().rbegin(); it != m_model.Bitmaps().rend(); ++it)
        painter.drawImage(ToQRect(it->rect.Design()), it->image);
    for (const FunctionObject& object : m_model.Functions()) {
        const QRect r = ToQRect(object.rect.Design());
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(ToQColor(object.ShownBack()));
        if (object.record.GetShape() == kShapeRound)
            painter.drawEllipse(r);
        else
            painter.drawRect(r);
        painter.setPen(ToQColor(object.ShownText()));
        const QPoint centre = r.center();
        const QString description = JexToDisplay(TrimText(object.record.GetDescription()));
        const QString second = JexToDisplay(TrimText(object.record.GetSecondLine()));
        const QFontMetrics metrics = painter.fontMetrics();
        const auto drawCentred = [&](const QString& text, int y) {
            const int width = metrics.horizontalAdvance(text);
            // Each text is centred horizontally on x, and adding half the ascent to y roughly
            // centres the glyphs on it; the first line sits 16 pixels above the centre.
            painter.drawText(centre.x() - width / 2, y + metrics.ascent() / 2, text);
        };
        drawCentred(description, centre.y() - 16);
        drawCentred(second, centre.y());
    }
}

void CJexPanDesignDlg::PaintFrame(QPainter& painter) const
{
    if (!m_frame)
        return;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(ToQRect(*m_frame));
    // A frame being drawn shows only the dashed outline; the handles appear only for a selection.
    if (m_selection.kind == Hit::None)
        return;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    for (int handle = PanDesign::kTopLeft; handle <= PanDesign::kLeft; ++handle)
        painter.drawRect(ToQRect(PanDesign::HandleRect(*m_frame, handle)));
}
