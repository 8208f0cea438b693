/*
 * Shows the document's records as rows and its fields as columns in a scrolling grid with an
 * in-place editor. All scroll position, current cell, caret, selection and metrics live in
 * m_state, which painting, hit testing and key moves read and change. The view's work is to keep
 * the scroll bars and the two header strips, which are drawn in the viewport margins, in step with
 * that state and to repaint. Editing runs BeginEdit, then typing in a CPgmEditBox, then EndEdit,
 * which writes the text back into the document. Clicks, header presses and key moves end any open
 * edit first. Copy, find, bit-field and header clicks are passed to the owner as signals.
 */
#include "CTxtView.h"

#include "CJexMsgBox.h"
#include "CTxtDoc.h"
#include "JexDisplayText.h"
#include "PgmFieldTyping.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>

namespace {

// The shown length of the first bytes of a value: where a byte position lies in the edit box.
int DisplayIndex(std::string_view bytes, std::size_t bytePos)
{
    // The prefix is cut at the byte position, clamped to the value's length, and converted for
    // display. Its QString length is the cursor index in the edit box.
    return static_cast<int>(JexToDisplay(bytes.substr(0, std::min(bytePos, bytes.size()))).size());
}

void Refuse(QWidget* owner, const std::string& text)
{
    CJexMsgBox::Beep();
    CJexMsgBox::Warning(owner, QString::fromStdString(text));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Header strips: buttons drawn for the visible columns and rows only.

class CPgmGridHeader : public QWidget {
public:
    CPgmGridHeader(CTxtView* grid, Qt::Orientation orientation)
        : QWidget(grid), m_grid(grid), m_orientation(orientation)
    {
        // The grid places both strips over its viewport margins in Relayout.
        setObjectName(orientation == Qt::Horizontal ? "columnHeader" : "rowHeader");
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(m_grid->EditorFont());
        const CPgmGridState& s = m_grid->State();
        const int cw = s.CharWidth();
        if (m_orientation == Qt::Horizontal) {
            const int offset = m_grid->RowHeaderWidth();
            for (int f = 0; f < s.FieldCount(); ++f) {
                // Buttons start 3 pixels left of the field's text and span its width plus one
                // character. For example, with a 60-pixel row header, a 10-pixel character,
                // ColumnStart 5, H 2 and width 4, the button runs from 87 to 137.
                int left = offset + (s.ColumnStart(f) - s.H()) * cw - 3;
                const int right = left + (s.FieldWidth(f) + 1) * cw;
                // The first button is stretched left to the row-header edge, less the scroll
                // offset, so no gap is left before the first field.
                if (f == 0)
                    left = offset - s.H() * cw;
                // Buttons entirely outside the strip are skipped.
                if (right < offset || left > width())
                    continue;
                const std::string title = PgmRules::HeaderTitle(m_grid->Document().GetFieldTitle(f),
                                                                std::size_t(s.FieldWidth(f)), s.Leads());
                // Clipping at the row-header width keeps buttons scrolled to the left from drawing
                // over the corner above the row numbers.
                DrawButton(painter, QRect(left, 0, right - left, height()), JexToDisplay(title), offset);
            }
        } else {
            const std::size_t count = s.RecordCount();
            // One button per visible row, numbered from 1 with five digits: V 10 and i 0 give
            // "00011".
            for (std::size_t i = 0; i < s.VisibleRows() && s.V() + i < count; ++i) {
                const QRect rect(0, int(i) * s.RowHeight(), width(), s.RowHeight());
                DrawButton(painter, rect, QString::asprintf("%05zu", s.V() + i + 1), 0);
            }
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const CPgmGridState& s = m_grid->State();
        if (event->button() != Qt::LeftButton)
            return;
        // An open edit is stored before the owner reacts to the header click.
        m_grid->EndEdit();
        if (m_orientation == Qt::Horizontal) {
            // Converts the click to content pixels by removing the row-header width and adding
            // back the scrolled-off characters.
            const int x = event->position().toPoint().x() - m_grid->RowHeaderWidth() + s.H() * s.CharWidth();
            for (int f = 0; f < s.FieldCount(); ++f) {
                // The first field whose button's right edge lies past x takes the click, so a
                // click left of the first column still picks field 0. A click past the last field
                // picks none.
                if (x < (s.ColumnStart(f) + s.FieldWidth(f) + 1) * s.CharWidth() - 3) {
                    emit m_grid->ColumnHeaderClicked(f);
                    return;
                }
            }
        } else {
            // The row is the clicked y divided by the row height, offset by the first shown
            // record. Rows below the last record emit nothing.
            const std::size_t record = s.V() + std::size_t(event->position().toPoint().y() / s.RowHeight());
            if (record < s.RecordCount())
                emit m_grid->RowHeaderClicked(record);
        }
    }

private:
    void DrawButton(QPainter& painter, QRect rect, const QString& text, int clipLeft)
    {
        painter.save();
        // The save and restore around the clip keep it from reaching later buttons.
        painter.setClipRect(QRect(clipLeft, 0, width() - clipLeft, height()));
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = rect;
        option.text = text;
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        painter.restore();
    }

    CTxtView* m_grid;
    Qt::Orientation m_orientation;
};

// ---------------------------------------------------------------------------------------------

CPgmEditBox::CPgmEditBox(CTxtView* grid, int type, int width)
    : QLineEdit(grid->viewport()), m_grid(grid), m_type(type), m_width(width)
{
    setObjectName("editBox");
    setAlignment(Qt::AlignRight);
    setFrame(true);
    setFont(grid->EditorFont());
    setContextMenuPolicy(Qt::NoContextMenu);
}

void CPgmEditBox::TypeText(const QString& text)
{
    for (const QChar ch : text)
        TypeChar(ch);
}

bool CPgmEditBox::TypeChar(QChar ch)
{
    // Each character goes through the same typing rules as key presses: the field type and width,
    // the display lead bytes and the overwrite mode.
    return PgmTypeChar(*this, ch, {m_type, m_width, m_grid->State().Leads(), m_grid->State().Overwrite()});
}

void CPgmEditBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // These keys end the edit in the grid, which then moves. EditBoxKey ends with EndEdit,
        // which deletes this box only later, so returning afterwards is allowed.
        m_grid->EditBoxKey(event->key());
        return;
    case Qt::Key_Insert:
        // Insert flips overwrite mode for every later edit, not just this one, and tells the
        // owner.
        m_grid->State().ToggleOverwrite();
        emit m_grid->OverwriteChanged(m_grid->State().Overwrite());
        return;
    case Qt::Key_Escape:
        return;  // no key discards an edit
    default:
        break;
    }
    // The typing rules either handle the key and stop here, or leave it to QLineEdit's own
    // handling.
    if (PgmTypeKey(*this, event, {m_type, m_width, m_grid->State().Leads(), m_grid->State().Overwrite()}))
        return;
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------

CTxtView::CTxtView(CTxtDoc& doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_commands(doc, m_state)
{
    setObjectName("recordGrid");
    // Lead bytes are set before the document, since the state's measuring of values can depend on
    // them.
    m_state.SetLeads(PgmDisplayLeadBytes());
    m_state.SetDocument(&doc);
    m_columnHeader = new CPgmGridHeader(this, Qt::Horizontal);
    m_rowHeader = new CPgmGridHeader(this, Qt::Vertical);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::IBeamCursor);
    // The horizontal bar counts characters, not pixels, so one step scrolls one column of
    // characters.
    horizontalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setPageStep(1);
    verticalScrollBar()->setSingleStep(1);
    // A fixed-pitch font is needed because every position is computed as characters times the
    // width of "0".
    QFont font("Courier");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(12);
    SetEditorFont(font);
}

void CTxtView::SetEditorFont(const QFont& font)
{
    // An open edit is ended first, since the box's font and geometry come from the old metrics.
    EndEdit();
    m_font = font;
    const QFontMetrics metrics(m_font);
    m_ascent = metrics.ascent();
    // The row height adds 4 pixels to the line height, leaving 2 above the text (see DrawRow's top
    // + 2) and 2 below.
    m_state.SetMetrics(metrics.horizontalAdvance(QLatin1Char('0')), metrics.height() + metrics.leading() + 4);
    Relayout();
}

int CTxtView::HeaderHeight() const
{
    const QFontMetrics metrics(m_font);
    return metrics.height() + metrics.leading() + 2;
}

int CTxtView::RowHeaderWidth() const
{
    const QFontMetrics metrics(m_font);
    // Wide enough for at least five digits, or more for larger record counts: 123456 records give
    // six digits, plus 16 pixels of padding.
    const int digits = std::max(5, int(std::to_string(m_state.RecordCount()).size()));
    return metrics.horizontalAdvance(QString(digits, '0')) + 16;
}

void CTxtView::Relayout()
{
    // The margins are set first, so the viewport geometry read next already excludes them. The
    // headers are then placed in the margins around it.
    setViewportMargins(RowHeaderWidth(), HeaderHeight(), 0, 0);
    const QRect area = viewport()->geometry();
    m_columnHeader->setGeometry(area.left() - RowHeaderWidth(), area.top() - HeaderHeight(),
                                area.width() + RowHeaderWidth(), HeaderHeight());
    m_rowHeader->setGeometry(area.left() - RowHeaderWidth(), area.top(), RowHeaderWidth(), area.height());
    // The state gets the viewport size so that paging, maximum scroll and visible rows follow the
    // window.
    m_state.SetClientSize(viewport()->width(), viewport()->height());
    SyncScrollBars();
    UpdateHeaders();
    viewport()->update();
}

void CTxtView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

void CTxtView::SyncScrollBars()
{
    // Setting the bars' values makes scrollContentsBy run. The flag stops that from writing the
    // same values back into the state.
    m_syncing = true;
    QScrollBar* v = verticalScrollBar();
    // The record range is clamped to what an int scroll bar can hold.
    v->setRange(0, static_cast<int>(std::min<std::size_t>(m_state.MaxV(), INT32_MAX)));
    v->setPageStep(static_cast<int>(m_state.PageRows()));
    v->setValue(static_cast<int>(m_state.V()));
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, m_state.MaxH());
    h->setValue(m_state.H());
    m_syncing = false;
}

void CTxtView::scrollContentsBy(int, int)
{
    if (m_syncing)
        return;
    // Pixel deltas are ignored; the state takes the scroll bars' values as first record and first
    // character.
    m_state.SetV(static_cast<std::size_t>(std::max(0, verticalScrollBar()->value())));
    m_state.SetH(horizontalScrollBar()->value());
    if (m_edit) {
        // An open edit box is moved along with its cell.
        const QRect cell = CellRect(m_state.Record(), m_state.Field());
        m_edit->move(cell.left() - 1, cell.top());
    }
    UpdateHeaders();
    viewport()->update();
}

void CTxtView::UpdateHeaders()
{
    m_columnHeader->update();
    m_rowHeader->update();
}

QRect CTxtView::CellRect(std::size_t record, int field) const
{
    const GridRect r = m_state.CellRect(record, field);
    // The grid rectangle's right and bottom are exclusive, while QRect's corner points are
    // inclusive, hence the minus one.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

QPoint CTxtView::CaretPoint() const
{
    const GridPoint p = m_state.CaretPoint(m_state.Record(), m_state.Field(), m_state.Position());
    return QPoint(p.x, p.y);
}

void CTxtView::Refresh()
{
    // The document is handed to the state again, which picks up changed record or field counts.
    m_state.SetDocument(&m_doc);
    Relayout();
}

void CTxtView::SetCurrentCell(std::size_t record, int field, int position)
{
    // Setting the current cell clears row highlighting, scrolls the caret into view, updates the
    // bars and headers, and announces the change.
    m_state.SetCurrent(record, field, position);
    m_state.SetRowHighlight(false);
    m_state.MakeCaretVisible();
    SyncScrollBars();
    UpdateHeaders();
    viewport()->update();
    emit CurrentChanged();
}

void CTxtView::MoveBy(GridKey key)
{
    // Moves the same way as SetCurrentCell, but the state works out the new cell from the key.
    m_state.Move(key);
    m_state.MakeCaretVisible();
    SyncScrollBars();
    UpdateHeaders();
    viewport()->update();
    emit CurrentChanged();
}

bool CTxtView::BeginEdit(const QString& typed)
{
    // Calling while an edit is already open leaves it and reports success.
    if (m_edit)
        return true;
    if (m_state.RecordCount() == 0 || m_state.FieldCount() == 0)
        return false;
    // CheckEditable gives a message when the cell may not be edited; the message is shown and no
    // box opens.
    if (const auto refused = m_commands.CheckEditable()) {
        Refuse(this, *refused);
        return false;
    }
    const int field = m_state.Field();
    const int type = m_doc.GetFieldType(field);
    std::string value = m_doc.GetField(m_state.Record(), field);
    int position = m_state.Position();
    // Price fields are edited without their leading zeros, and the caret moves left by as many,
    // not below 0. "000120" with position 4 becomes "120" with position 1.
    if (type == FIELD_CLASS_PRICE) {
        const std::size_t zeros = PgmRules::LeadingZeros(value);
        value.erase(0, zeros);
        position = std::max(0, position - static_cast<int>(zeros));
    }
    m_state.ClearSelection();
    m_state.SetRowHighlight(false);
    m_edit = new CPgmEditBox(this, type, m_doc.GetFieldWidth(field));
    const QRect cell = CellRect(m_state.Record(), field);
    // Price boxes are widened 2 pixels on each side, other boxes 1.
    const int grow = type == FIELD_CLASS_PRICE ? 2 : 1;
    m_edit->setGeometry(cell.adjusted(-grow, 0, grow, 0));
    m_edit->setText(JexToDisplay(value));
    m_edit->setCursorPosition(DisplayIndex(value, static_cast<std::size_t>(position)));
    // The document is marked modified as soon as an edit opens, even if nothing is changed.
    m_doc.SetModifiedFlag(true);
    m_edit->show();
    m_edit->setFocus();
    viewport()->update();
    // A key that started the edit is typed into the box under the normal typing rules.
    if (!typed.isEmpty())
        m_edit->TypeText(typed);
    emit CurrentChanged();
    return true;
}

void CTxtView::EndEdit(bool setOnly)
{
    if (!m_edit)
        return;
    const std::string text = JexFromDisplay(m_edit->text());
    const std::size_t record = m_state.Record();
    const int field = m_state.Field();
    // With setOnly the box text is stored as it stands. Otherwise StoreText builds the stored
    // value from the text, the old value, the field's width, type and mask, and the lead bytes.
    if (setOnly) {
        m_doc.SetField(record, field, text);
    } else {
        std::string mask;
        m_doc.GetFieldMask(field, mask);
        const std::string stored = m_doc.GetField(record, field);
        m_doc.SetField(record, field,
                       PgmRules::StoreText(text, stored, std::size_t(m_doc.GetFieldWidth(field)),
                                           m_doc.GetFieldType(field), mask, m_state.Leads()));
    }
    // m_edit is cleared before the box is hidden, so focus events set off by hiding it find no
    // open edit. deleteLater is used because EndEdit can run from inside the box's own key
    // handler.
    CPgmEditBox* edit = m_edit;
    m_edit = nullptr;
    const bool hadFocus = edit->hasFocus();
    edit->hide();
    edit->deleteLater();
    // Focus returns to the grid only if the box had it, so ending an edit after a click elsewhere
    // does not take focus back.
    if (hadFocus)
        setFocus();
    viewport()->update();
    emit CurrentChanged();
}

void CTxtView::EditBoxKey(int key)
{
    EndEdit();
    if (key == Qt::Key_Up) {
        MoveBy(GridKey::Up);
    } else if (key == Qt::Key_Down) {
        MoveBy(GridKey::Down);
    } else if (m_state.Record() + 1 < m_state.RecordCount()) {
        SetCurrentCell(m_state.Record() + 1, m_state.Field(), 0);
    }
}

bool CTxtView::focusNextPrevChild(bool)
{
    // Tab and Shift+Tab move between fields, not out of the grid.
    return false;
}

void CTxtView::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return or Enter starts editing the current cell.
        BeginEdit();
        return;
    case Qt::Key_Tab:
        MoveBy(shift ? GridKey::BackTab : GridKey::Tab);
        return;
    case Qt::Key_Backtab:
        MoveBy(GridKey::BackTab);
        return;
    case Qt::Key_PageUp:
        MoveBy(GridKey::PageUp);
        return;
    case Qt::Key_PageDown:
        MoveBy(GridKey::PageDown);
        return;
    case Qt::Key_Home:
        MoveBy(GridKey::Home);
        return;
    case Qt::Key_End:
        MoveBy(GridKey::End);
        return;
    case Qt::Key_Up:
        MoveBy(GridKey::Up);
        return;
    case Qt::Key_Down:
        MoveBy(GridKey::Down);
        return;
    case Qt::Key_Left:
        MoveBy(shift ? GridKey::ShiftLeft : GridKey::Left);
        return;
    case Qt::Key_Right:
        MoveBy(shift ? GridKey::ShiftRight : GridKey::Right);
        return;
    default:
        break;
    }
    const QString text = event->text();
    // A printable key without Ctrl starts an edit with that character already typed.
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        BeginEdit(text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CTxtView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const auto hit = m_state.HitTest(pos.x(), pos.y());
    if (event->button() == Qt::LeftButton) {
        // Left clicks outside any cell are ignored without ending an open edit.
        if (!hit)
            return;
        EndEdit();
        m_state.SetRowHighlight(false);
        // A click inside the current selection keeps it and anchors a drag there. Any other click
        // moves the caret and anchors the drag at the new position.
        const bool inSelection = hit->record == m_state.Record() && hit->field == m_state.Field() &&
                                 m_state.InSelection(hit->position);
        if (inSelection) {
            m_dragAnchor = hit->position;
        } else {
            SetCurrentCell(hit->record, hit->field, hit->position);
            m_dragAnchor = m_state.Position();
        }
        m_dragging = true;
        viewport()->update();
        return;
    }
    if (event->button() == Qt::RightButton) {
        EndEdit();
        m_state.SetRowHighlight(false);
        // A right click moves to the clicked cell, if any, before the menu opens. exec waits for
        // the user's choice.
        if (hit)
            SetCurrentCell(hit->record, hit->field, hit->position);
        viewport()->update();
        QMenu menu(this);
        menu.setObjectName("Context");
        QAction* copyField = menu.addAction(tr("Copy Field"));
        QAction* copyRecord = menu.addAction(tr("Copy Record"));
        const QAction* chosen = menu.exec(viewport()->mapToGlobal(pos));
        if (chosen == copyField)
            emit CopyFieldRequested();
        else if (chosen == copyRecord)
            emit CopyRecordRequested();
    }
}

void CTxtView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPoint pos = event->position().toPoint();
    const auto hit = m_state.HitTest(pos.x(), pos.y());
    // Dragging only extends the selection within the cell where it started.
    if (!hit || hit->record != m_state.Record() || hit->field != m_state.Field())
        return;
    // A position on the second byte of a pair keeps the previous end.
    if (m_state.Leads().Any() &&
        m_state.Leads().IsTrail(m_doc.GetField(hit->record, hit->field), std::size_t(hit->position)))
        return;
    // The selection always runs between the anchor and the latest position inside the cell.
    m_state.SetSelection(m_dragAnchor, hit->position);
    viewport()->update();
}

void CTxtView::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

void CTxtView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const auto hit = m_state.HitTest(pos.x(), pos.y());
    if (event->button() != Qt::LeftButton || !hit)
        return;
    const int type = m_doc.GetFieldType(hit->field);
    // A double click on a bit field goes to the owner only when something is connected to the
    // signal; otherwise it is handled like any other field.
    if (type == FIELD_CLASS_BIT && isSignalConnected(QMetaMethod::fromSignal(&CTxtView::BitFieldDoubleClicked))) {
        emit BitFieldDoubleClicked(hit->record, hit->field);
        return;
    }
    // A double click inside the current cell's selection asks for a search instead of starting an
    // edit.
    if (m_state.InSelection(hit->position) && hit->record == m_state.Record() && hit->field == m_state.Field()) {
        emit FindInSelection();
        return;
    }
    if (!m_edit)
        BeginEdit();
}

void CTxtView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Focus given to the grid is passed on to an open edit box, so typing goes on there.
    if (m_edit)
        m_edit->setFocus();
    viewport()->update();
}

void CTxtView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void CTxtView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, palette().color(QPalette::Base));
    painter.setFont(m_font);
    const int rh = m_state.RowHeight();
    // Only rows under the dirty area are drawn. With row height 20, V 100 and an area from y 45 to
    // y 130, that is records 102 to 106.
    const std::size_t first = m_state.V() + static_cast<std::size_t>(std::max(0, area.top()) / rh);
    const std::size_t last = m_state.V() + static_cast<std::size_t>(std::max(0, area.bottom()) / rh);
    for (std::size_t r = first; r <= last && r < m_state.RecordCount(); ++r)
        DrawRow(painter, r);
    if (m_state.RecordCount() > 0 && m_state.FieldCount() > 0) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // The current cell's frame is always drawn; the caret bar is drawn only with focus and no
        // open edit box.
        painter.drawRect(CellRect(m_state.Record(), m_state.Field()).adjusted(0, 0, -1, -1));
        if (hasFocus() && !m_edit) {
            const QPoint caret = CaretPoint();
            painter.fillRect(QRect(caret.x(), caret.y(), 2, rh - 4), palette().color(QPalette::Text));
        }
    }
}

void CTxtView::DrawRow(QPainter& painter, std::size_t record) const
{
    const int cw = m_state.CharWidth();
    // Rows are placed relative to the first shown record; paintEvent only passes records from V
    // on.
    const int top = static_cast<int>(record - m_state.V()) * m_state.RowHeight();
    const int baseline = top + 2 + m_ascent;
    const QColor text = palette().color(QPalette::Text);
    const QColor highText = palette().color(QPalette::HighlightedText);
    const QColor high = palette().color(QPalette::Highlight);
    const bool rowHigh = m_state.RowHighlight() && record == m_state.Record();
    std::string value;
    for (int f = 0; f < m_state.FieldCount(); ++f) {
        const int x = (m_state.ColumnStart(f) - m_state.H()) * cw;
        const int w = m_state.FieldWidth(f);
        // The loop stops at the first field that starts past the client width, and skips fields
        // that end left of the viewport.
        if (x > m_state.ClientWidth())
            break;
        if (x + (w + 1) * cw < 0)
            continue;
        m_doc.GetField(record, f, value);
        if (rowHigh) {
            // A highlighted row gets a band per field, matching the header buttons' span from 3
            // pixels left over width plus one characters.
            painter.fillRect(QRect(x - 3, top, (w + 1) * cw, m_state.RowHeight()), high);
            painter.setPen(highText);
        } else {
            painter.setPen(text);
        }
        painter.drawText(QPoint(x, baseline), JexToDisplay(value));
        const bool current = record == m_state.Record() && f == m_state.Field();
        if (current && m_state.HasSelection() && !rowHigh) {
            // The selection is clipped to the field width and redrawn over the plain text in
            // highlight colours, using its ends as byte offsets and as character columns alike.
            const int from = m_state.SelectionFrom();
            const int to = std::min(m_state.SelectionTo(), w);
            const QRect sel(x + from * cw, top + 2, (to - from) * cw, m_state.RowHeight() - 4);
            painter.fillRect(sel, high);
            painter.setPen(highText);
            painter.drawText(QPoint(x + from * cw, baseline),
                             JexToDisplay(std::string_view(value).substr(std::size_t(from), std::size_t(to - from))));
        }
    }
}
