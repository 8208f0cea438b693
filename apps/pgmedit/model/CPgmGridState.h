#pragma once
// The record grid without its window: where each cell and the caret lie for the current font
// metrics and scroll positions, which record, field and character a point hits, how the keys
// move the current cell, and the character selection inside one field. The grid widget draws
// and scrolls by these answers; tests ask them directly.

#include "PgmFieldRules.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class CTxtDoc;

struct GridRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const GridRect&) const = default;
};
struct GridPoint {
    int x = 0, y = 0;
    bool operator==(const GridPoint&) const = default;
};
struct GridHit {
    std::size_t record = 0;
    int field = 0;
    int position = 0;
    bool operator==(const GridHit&) const = default;
};

enum class GridKey { Tab, BackTab, PageUp, PageDown, Home, End, Up, Down, Left, Right, ShiftLeft, ShiftRight };

class CPgmGridState {
public:
    // The document gives the field widths and, for two-byte characters, the values.
    void SetDocument(const CTxtDoc* doc);
    void SetLeads(const CLeadBytes& leads) { m_leads = leads; }
    const CLeadBytes& Leads() const { return m_leads; }
    void SetMetrics(int charWidth, int rowHeight);
    void SetClientSize(int width, int height);

    int CharWidth() const { return m_cw; }
    int RowHeight() const { return m_rh; }
    int ClientWidth() const { return m_clientW; }
    int ClientHeight() const { return m_clientH; }
    std::size_t RecordCount() const;
    int FieldCount() const { return static_cast<int>(m_widths.size()); }
    int FieldWidth(int field) const;

    // --- Geometry, in the cell area's coordinates ---
    // Characters from the left edge of the data (before scrolling) to the first character of
    // a field: every column is one character wider than its field, the first one starts one
    // character from the edge.
    int ColumnStart(int field) const;
    int TotalChars() const;
    GridRect CellRect(std::size_t record, int field) const;
    GridPoint CaretPoint(std::size_t record, int field, int position) const;
    std::optional<GridHit> HitTest(int x, int y) const;
    // Whole rows that fit in the cell area (at least one).
    std::size_t PageRows() const;
    // Rows that are drawn: whole and partial.
    std::size_t VisibleRows() const;

    // --- Scrolling: v is the first visible record, h the first visible character ---
    std::size_t V() const { return m_v; }
    int H() const { return m_h; }
    std::size_t MaxV() const;
    int MaxH() const;
    void SetV(std::size_t v);
    void SetH(int h);
    void ScrollBy(long long records, int chars);
    // Scrolls by whole rows and characters until the caret of the current cell is inside.
    void MakeCaretVisible();

    // --- The current cell and the selection ---
    std::size_t Record() const { return m_record; }
    int Field() const { return m_field; }
    int Position() const { return m_pos; }
    // Makes a cell current; the position is kept inside the field and moved off the second
    // byte of a two-byte character. Any selection is cleared.
    void SetCurrent(std::size_t record, int field, int position);
    // Moves the current cell for a key; false when nothing moved.
    bool Move(GridKey key);

    bool HasSelection() const { return m_selStart >= 0 && m_selEnd >= 0 && m_selStart != m_selEnd; }
    int SelectionFrom() const;
    int SelectionTo() const;
    void SetSelection(int anchor, int end);
    void ClearSelection() { m_selStart = m_selEnd = -1; }
    bool InSelection(int position) const;
    bool RowHighlight() const { return m_rowHighlight; }
    void SetRowHighlight(bool on) { m_rowHighlight = on; }
    bool Overwrite() const { return m_overwrite; }
    void ToggleOverwrite() { m_overwrite = !m_overwrite; }

private:
    std::string Value(std::size_t record, int field) const;
    int FixPosition(std::size_t record, int field, int position) const;

    const CTxtDoc* m_doc = nullptr;
    CLeadBytes m_leads;
    std::vector<int> m_widths;
    std::vector<int> m_starts;
    int m_cw = 8;
    int m_rh = 16;
    int m_clientW = 0;
    int m_clientH = 0;
    std::size_t m_v = 0;
    int m_h = 0;
    std::size_t m_record = 0;
    int m_field = 0;
    int m_pos = 0;
    int m_selStart = -1;
    int m_selEnd = -1;
    bool m_rowHighlight = false;
    bool m_overwrite = false;
};
