#pragma once
// The record grid: one row per record and one column per field of a program document, in the
// editor's fixed-pitch font, with a strip of column header buttons above and of row number
// buttons beside the cells. Only the rows inside the window are ever read or drawn, so a file of
// two hundred thousand records scrolls as lightly as one of ten. Typing into a cell opens an
// edit box over it that applies the field's character rules; the box's text is stored by the
// document's rules when the operator leaves it.

#include "CPgmCommands.h"
#include "CPgmGridState.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QLineEdit>
#include <QPointer>

class CTxtDoc;
class CTxtView;

// The in-place edit box over the current cell.
class CPgmEditBox : public QLineEdit {
    Q_OBJECT
public:
    CPgmEditBox(CTxtView* grid, int type, int width);

    // Hands one typed text to the box as if it had been typed.
    void TypeText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool TypeChar(QChar ch);

    CTxtView* m_grid;
    int m_type;
    int m_width;
};

class CTxtView : public QAbstractScrollArea {
    Q_OBJECT
public:
    CTxtView(CTxtDoc& doc, QWidget* parent = nullptr);

    CPgmGridState& State() { return m_state; }
    const CPgmGridState& State() const { return m_state; }
    CPgmCommands& Commands() { return m_commands; }
    CTxtDoc& Document() { return m_doc; }

    // The editor font; the grid lays itself out again.
    void SetEditorFont(const QFont& font);
    const QFont& EditorFont() const { return m_font; }

    // Begins an edit of the current cell: false, after the message, when the field may not be
    // edited. The text is handed to the new box as typed.
    bool BeginEdit(const QString& typed = {});
    // Stores an open edit box into its cell and closes it; with setOnly the text goes in by
    // Set field alone (as a save does), without the price and mask rules.
    void EndEdit(bool setOnly = false);
    bool IsEditing() const { return m_edit != nullptr; }
    CPgmEditBox* EditBox() const { return m_edit; }

    // Makes a cell current, scrolls it into view and redraws.
    void SetCurrentCell(std::size_t record, int field, int position);
    void MoveBy(GridKey key);
    // After a change of the document made outside the grid.
    void Refresh();

    // Where a cell lies in the grid widget's viewport.
    QRect CellRect(std::size_t record, int field) const;
    QPoint CaretPoint() const;

signals:
    void CurrentChanged();
    void OverwriteChanged(bool overwrite);
    void ColumnHeaderClicked(int field);
    void RowHeaderClicked(std::size_t record);
    void BitFieldDoubleClicked(std::size_t record, int field);
    void FindInSelection();
    void CopyFieldRequested();
    void CopyRecordRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class CPgmEditBox;
    friend class CPgmGridHeader;
    void EditBoxKey(int key);
    void Relayout();
    void SyncScrollBars();
    void UpdateHeaders();
    void DrawRow(QPainter& painter, std::size_t record) const;
    int HeaderHeight() const;
    int RowHeaderWidth() const;

    CTxtDoc& m_doc;
    CPgmGridState m_state;
    CPgmCommands m_commands;
    QFont m_font;
    int m_ascent = 0;
    QPointer<CPgmEditBox> m_edit;
    QWidget* m_columnHeader = nullptr;
    QWidget* m_rowHeader = nullptr;
    bool m_dragging = false;
    int m_dragAnchor = -1;
    bool m_syncing = false;
};
