/*
 * Keeps the grid's geometry, scroll offsets, current cell and selection as plain numbers over a
 * document it does not own. SetDocument caches each field's width and starting character column,
 * and every geometry call reads from that cache. SetMetrics and SetClientSize re-clamp the scroll
 * offsets because the scroll limits depend on them. Pixel positions are character columns times
 * the character width and records times the row height, both offset by the scroll position. Caret
 * movement steps over two-byte characters with the lead-byte set, and reads field values only when
 * m_leads.Any() holds.
 */
#include "CPgmGridState.h"

#include "CTxtDoc.h"

#include <algorithm>

void CPgmGridState::SetDocument(const CTxtDoc* doc)
{
    m_doc = doc;
    m_widths.clear();
    m_starts.clear();
    if (doc == nullptr)
        return;
    // Columns start one character from the edge, and each is one character wider than its field.
    // Widths 3 and 5 give starts 1 and 5 and a TotalChars of 11.
    int start = 1;
    for (int f = 0; f < doc->GetFieldCount(); ++f) {
        m_widths.push_back(doc->GetFieldWidth(f));
        m_starts.push_back(start);
        start += m_widths.back() + 1;
    }
    // The current cell is pulled back inside the new document; with no records or no fields it
    // falls to 0.
    m_record = std::min(m_record, RecordCount() ? RecordCount() - 1 : 0);
    m_field = std::clamp(m_field, 0, std::max(0, FieldCount() - 1));
}

void CPgmGridState::SetMetrics(int charWidth, int rowHeight)
{
    // Values below one become one, so the divisions by m_cw and m_rh elsewhere never divide by
    // zero.
    m_cw = std::max(1, charWidth);
    m_rh = std::max(1, rowHeight);
    // Re-applied because MaxV and MaxH depend on the metrics.
    SetV(m_v);
    SetH(m_h);
}

void CPgmGridState::SetClientSize(int width, int height)
{
    m_clientW = std::max(0, width);
    m_clientH = std::max(0, height);
    SetV(m_v);
    SetH(m_h);
}

std::size_t CPgmGridState::RecordCount() const { return m_doc ? m_doc->GetRecordCount() : 0; }

int CPgmGridState::FieldWidth(int field) const
{
    return field >= 0 && field < FieldCount() ? m_widths[static_cast<std::size_t>(field)] : 0;
}

int CPgmGridState::ColumnStart(int field) const
{
    // A field before the first, or a grid with no fields, maps to column 1; a field past the last
    // maps to the end of all columns.
    if (field < 0 || FieldCount() == 0)
        return 1;
    if (field >= FieldCount())
        return TotalChars();
    return m_starts[static_cast<std::size_t>(field)];
}

int CPgmGridState::TotalChars() const
{
    return FieldCount() == 0 ? 1 : m_starts.back() + m_widths.back() + 1;
}

GridRect CPgmGridState::CellRect(std::size_t record, int field) const
{
    GridRect rect;
    // Example: character width 8, h 0, column start 5 and field width 5 give left 37 and right 85.
    // The cell begins 3 pixels left of its first character.
    rect.left = (ColumnStart(field) - m_h) * m_cw - 3;
    rect.right = rect.left + (FieldWidth(field) + 1) * m_cw;
    // Rows above the first visible record get negative tops; the subtraction is done signed so it
    // cannot wrap.
    rect.top = static_cast<int>(static_cast<long long>(record) - static_cast<long long>(m_v)) * m_rh;
    rect.bottom = rect.top + m_rh;
    return rect;
}

GridPoint CPgmGridState::CaretPoint(std::size_t record, int field, int position) const
{
    const int c = std::clamp(position, 0, FieldWidth(field));
    // The caret sits 2 pixels below the row's top.
    return GridPoint{(ColumnStart(field) - m_h + c) * m_cw,
                     static_cast<int>(static_cast<long long>(record) - static_cast<long long>(m_v)) * m_rh + 2};
}

std::optional<GridHit> CPgmGridState::HitTest(int x, int y) const
{
    if (x < 0 || y < 0)
        return std::nullopt;
    // The point becomes an unscrolled pixel column. Because the first column starts one character
    // width in, a point in that margin hits nothing. Example: cw 8, first field width 3, so that
    // field spans pixels 8..39; x 30 gives position 2.
    const long long xx = static_cast<long long>(x) + static_cast<long long>(m_h) * m_cw;
    const std::size_t record = m_v + static_cast<std::size_t>(y / m_rh);
    if (record >= RecordCount())
        return std::nullopt;
    long long edge = m_cw;
    for (int f = 0; f < FieldCount(); ++f) {
        const long long right = edge + static_cast<long long>(FieldWidth(f) + 1) * m_cw;
        if (xx >= edge && xx < right) {
            // The spacing slot after the field's last character gives the field width, which is
            // the end position.
            const int position = std::min(static_cast<int>((xx - edge) / m_cw), FieldWidth(f));
            return GridHit{record, f, position};
        }
        edge = right;
    }
    return std::nullopt;
}

std::size_t CPgmGridState::PageRows() const
{
    // Only whole rows count, and a client shorter than one row still counts as one.
    return static_cast<std::size_t>(std::max(1, m_clientH / m_rh));
}

std::size_t CPgmGridState::VisibleRows() const
{
    // Rounds up: height 40 with rows of 16 draws 3 rows, while PageRows is 2.
    return static_cast<std::size_t>((m_clientH + m_rh - 1) / m_rh);
}

std::size_t CPgmGridState::MaxV() const
{
    const std::size_t count = RecordCount();
    // Scrolling stops once the last page of whole rows is shown; 10 records with 4 page rows give
    // MaxV 6.
    return count > PageRows() ? count - PageRows() : 0;
}

int CPgmGridState::MaxH() const
{
    // Allows one character past all columns. Example: TotalChars 11 and a client 64 pixels wide
    // with 8-pixel characters (8 characters) give MaxH 4.
    return std::max(0, TotalChars() + 1 - m_clientW / m_cw);
}

void CPgmGridState::SetV(std::size_t v) { m_v = std::min(v, MaxV()); }

void CPgmGridState::SetH(int h) { m_h = std::clamp(h, 0, MaxH()); }

void CPgmGridState::ScrollBy(long long records, int chars)
{
    const long long v = static_cast<long long>(m_v) + records;
    // Negative targets become 0 before the conversion, because the scroll position is unsigned.
    SetV(v < 0 ? 0 : static_cast<std::size_t>(v));
    SetH(m_h + chars);
}

void CPgmGridState::MakeCaretVisible()
{
    if (m_record < m_v)
        SetV(m_record);
    else if (m_record >= m_v + PageRows())
        SetV(m_record + 1 - PageRows());
    const GridPoint caret = CaretPoint(m_record, m_field, m_pos);
    // Scrolls by whole characters, rounding up so the caret lands fully inside: caret x -10 with
    // cw 8 scrolls back 2. With a zero-width client, nothing scrolls right.
    if (caret.x < 0)
        SetH(m_h - (-caret.x + m_cw - 1) / m_cw);
    else if (caret.x + m_cw > m_clientW && m_clientW > 0)
        SetH(m_h + (caret.x + m_cw - m_clientW + m_cw - 1) / m_cw);
}

std::string CPgmGridState::Value(std::size_t record, int field) const
{
    // Reads the document only when m_leads.Any() holds; otherwise it returns an empty string
    // without touching the document.
    return m_doc && m_leads.Any() ? m_doc->GetField(record, field) : std::string();
}

int CPgmGridState::FixPosition(std::size_t record, int field, int position) const
{
    position = std::clamp(position, 0, FieldWidth(field));
    // A position on a trail byte moves back one, onto its lead byte, so the caret never splits a
    // two-byte character.
    if (m_leads.Any() && m_leads.IsTrail(Value(record, field), static_cast<std::size_t>(position)))
        --position;
    return position;
}

void CPgmGridState::SetCurrent(std::size_t record, int field, int position)
{
    // Clamped the same way SetDocument clamps, so any out-of-range cell is pulled inside.
    m_record = std::min(record, RecordCount() ? RecordCount() - 1 : 0);
    m_field = std::clamp(field, 0, std::max(0, FieldCount() - 1));
    m_pos = FixPosition(m_record, m_field, position);
    ClearSelection();
}

int CPgmGridState::SelectionFrom() const { return std::min(m_selStart, m_selEnd); }
int CPgmGridState::SelectionTo() const { return std::max(m_selStart, m_selEnd); }

void CPgmGridState::SetSelection(int anchor, int end)
{
    m_selStart = anchor;
    m_selEnd = end;
    // An empty range counts as no selection, so both ends go back to -1.
    if (anchor == end)
        ClearSelection();
}

bool CPgmGridState::InSelection(int position) const
{
    // The end is exclusive: selection 2..5 covers positions 2, 3 and 4.
    return HasSelection() && position >= SelectionFrom() && position < SelectionTo();
}

bool CPgmGridState::Move(GridKey key)
{
    const std::size_t count = RecordCount();
    const int fields = FieldCount();
    if (count == 0 || fields == 0)
        return false;
    const std::size_t oldRecord = m_record;
    const int oldField = m_field;
    const int oldPos = m_pos;
    const bool selecting = key == GridKey::ShiftLeft || key == GridKey::ShiftRight;
    // Shift moves extend the existing selection from its anchor, or start a new one at the caret.
    const int anchor = HasSelection() ? m_selStart : m_pos;
    // One character on or back, two over a two-byte character.
    const auto step = [&](bool forward) {
        const std::string value = Value(m_record, m_field);
        if (forward)
            return (m_pos < static_cast<int>(value.size()) && m_leads.IsLead(value[std::size_t(m_pos)]) &&
                    !m_leads.IsTrail(value, std::size_t(m_pos)))
                       ? 2
                       : 1;
        return (m_pos >= 2 && m_leads.IsTrail(value, std::size_t(m_pos - 1))) ? 2 : 1;
    };

    switch (key) {
    case GridKey::Tab:
        // Tab and BackTab wrap around the fields and reset the position to the field start.
        m_field = (m_field + 1) % fields;
        m_pos = 0;
        break;
    case GridKey::BackTab:
        m_field = (m_field + fields - 1) % fields;
        m_pos = 0;
        break;
    case GridKey::PageUp:
        // Page moves go by whole page rows and stop at the first or last record, keeping the field
        // and position.
        m_record = m_record > PageRows() ? m_record - PageRows() : 0;
        break;
    case GridKey::PageDown:
        m_record = std::min(count - 1, m_record + PageRows());
        break;
    case GridKey::Home:
        m_record = 0;
        m_field = 0;
        m_pos = 0;
        break;
    case GridKey::End:
        m_record = count - 1;
        m_field = 0;
        m_pos = 0;
        break;
    case GridKey::Up:
        if (m_record > 0)
            --m_record;
        break;
    case GridKey::Down:
        if (m_record + 1 < count)
            ++m_record;
        break;
    case GridKey::Left:
        // At a field's start, Left goes to the end of the previous field; at the first field it
        // does nothing.
        if (m_pos > 0) {
            m_pos = std::max(0, m_pos - step(false));
        } else if (m_field > 0) {
            --m_field;
            m_pos = FieldWidth(m_field);
        }
        break;
    case GridKey::Right:
        if (m_pos < FieldWidth(m_field)) {
            m_pos = std::min(FieldWidth(m_field), m_pos + step(true));
        } else if (m_field + 1 < fields) {
            ++m_field;
            m_pos = 0;
        }
        break;
    case GridKey::ShiftLeft:
        // Shift moves never leave the current field.
        if (m_pos > 0)
            m_pos = std::max(0, m_pos - step(false));
        break;
    case GridKey::ShiftRight:
        if (m_pos < FieldWidth(m_field))
            m_pos = std::min(FieldWidth(m_field), m_pos + step(true));
        break;
    }
    // Only vertical moves can land mid-character in a different value, so only they need moving
    // off a trail byte.
    if (key == GridKey::Up || key == GridKey::Down || key == GridKey::PageUp || key == GridKey::PageDown)
        m_pos = FixPosition(m_record, m_field, m_pos);
    if (selecting)
        SetSelection(anchor, m_pos);
    else
        ClearSelection();
    // Any key move ends a Copy Record highlight.
    m_rowHighlight = false;
    // A change to the selection alone does not count as a move.
    return m_record != oldRecord || m_field != oldField || m_pos != oldPos;
}
