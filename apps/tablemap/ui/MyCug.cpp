/*
 * Fills one QTableWidget with whichever list the editor shows beside the canvas, and turns a press
 * on a row into a background choice or a drag. Each Show call goes through Reset, which sets the
 * kind, empties the cells and kept keys and sizes the grid, so EntryAt always maps cells by the
 * latest list. A press records the point and the entry under it. A left-button move past the
 * start-drag distance then starts a drag carrying the list kind and that entry. Background rows
 * never drag, because the press alone already emits BackgroundChosen.
 */
#include "MyCug.h"

#include "CTablemapDoc.h"
#include "JexDisplayText.h"

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>

MyCug::MyCug(QWidget* parent) : QTableWidget(parent)
{
    setObjectName("sideList");
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);   // drags are started here, with the row's entry
    verticalHeader()->setVisible(false);
}

void MyCug::Reset(Kind kind, int columns, int rows)
{
    m_kind = kind;
    clear();
    setColumnCount(columns);
    setRowCount(rows);
    m_keys.clear();
    // With the count at 0, EntryAt returns -1 for every cell until the Show call sets the real
    // count.
    m_entries = 0;
}

void MyCug::ShowBitmaps(const std::vector<Tablemap::BitmapEntry>& bitmaps)
{
    // Only the first kShownBitmaps are listed, two per row, so the row count rounds up: 5 bitmaps
    // give (5 + 1) / 2 = 3 rows, and the last row has one empty cell.
    const int shown = std::min<int>(static_cast<int>(bitmaps.size()), Tablemap::kShownBitmaps);
    Reset(Kind::Bitmaps, 2, (shown + 1) / 2);
    m_entries = shown;
    horizontalHeader()->setVisible(false);
    setIconSize(QSize(72, 72));
    for (int c = 0; c < 2; ++c)
        setColumnWidth(c, 80);
    for (int i = 0; i < shown; ++i) {
        auto* item = new QTableWidgetItem(QFile::decodeName(bitmaps[i].name.c_str()));
        item->setToolTip(item->text());
        if (!bitmaps[i].image.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(bitmaps[i].image.scaled(72, 72, Qt::KeepAspectRatio))));
        // Entry i goes to row i / 2, column i % 2, the inverse of EntryAt's 2 * row + column: i =
        // 3 lands at (1, 1), which maps back to 3.
        setItem(i / 2, i % 2, item);
        setRowHeight(i / 2, 80);
    }
}

void MyCug::ShowBackgrounds(const std::vector<Tablemap::BitmapEntry>& backgrounds, int current)
{
    Reset(Kind::Backgrounds, 1, static_cast<int>(backgrounds.size()));
    m_entries = static_cast<int>(backgrounds.size());
    horizontalHeader()->setVisible(false);
    setColumnWidth(0, 160);
    setIconSize(QSize(72, 54));
    for (int i = 0; i < m_entries; ++i) {
        auto* item = new QTableWidgetItem(QString("Background %1").arg(i));
        item->setToolTip(QFile::decodeName(backgrounds[i].name.c_str()));
        if (!backgrounds[i].image.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(backgrounds[i].image.scaled(72, 54))));
        setItem(i, 0, item);
        setRowHeight(i, 64);
    }
    // A current index outside the list leaves no cell selected.
    if (current >= 0 && current < m_entries)
        setCurrentCell(current, 0);
}

void MyCug::ShowKeys(Kind kind, const std::vector<Tablemap::KeyRow>& rows)
{
    Reset(kind, 2, static_cast<int>(rows.size()));
    m_keys = rows;
    m_entries = static_cast<int>(rows.size());
    horizontalHeader()->setVisible(true);
    const bool existing = kind == Kind::ExistingFunctions;
    setHorizontalHeaderLabels({existing ? "Existing functions" : "System functions", existing ? "Rec" : "FC"});
    setColumnWidth(0, 200);
    setColumnWidth(1, 64);
    for (int i = 0; i < m_entries; ++i) {
        setItem(i, 0, new QTableWidgetItem(JexToDisplay(rows[i].text)));
        // Existing functions show their number; system keys show the function code padded to three
        // digits, so 7 becomes "007".
        const QString second = existing ? QString::number(rows[i].number) : QString("%1").arg(rows[i].function, 3, 10, QChar('0'));
        setItem(i, 1, new QTableWidgetItem(second));
        setRowHeight(i, 18);
    }
}

int MyCug::EntryAt(int row, int column) const
{
    if (row < 0 || column < 0)
        return -1;
    // The empty last cell of an odd bitmap list maps past the end: with 5 bitmaps, row 2 column 1
    // gives 5, which is not below 5, so -1.
    const int entry = m_kind == Kind::Bitmaps ? 2 * row + column : row;
    return entry < m_entries ? entry : -1;
}

void MyCug::mousePressEvent(QMouseEvent* event)
{
    QTableWidget::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressAt = event->position().toPoint();
    // A press on no cell, or on a cell beyond the entries, gives -1, and the move handler then
    // never starts a drag.
    m_pressEntry = index.isValid() ? EntryAt(index.row(), index.column()) : -1;
    if (m_kind == Kind::Backgrounds && m_pressEntry >= 0)
        emit BackgroundChosen(m_pressEntry);
}

void MyCug::mouseMoveEvent(QMouseEvent* event)
{
    // Any of these hands the move back to the table: no left button, no entry pressed, a
    // background list, or a move shorter than the platform's drag distance.
    if (!(event->buttons() & Qt::LeftButton) || m_pressEntry < 0 || m_kind == Kind::Backgrounds ||
        (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) {
        QTableWidget::mouseMoveEvent(event);
        return;
    }
    auto* data = new QMimeData;
    // The payload is "kind:entry", with the kind as the enum's integer, so the receiver can tell
    // which list the entry index belongs to.
    data->setData(kMimeType, QByteArray::number(static_cast<int>(m_kind)) + ":" + QByteArray::number(m_pressEntry));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Cleared before the blocking exec, so one press starts at most one drag; a new press is
    // needed for the next.
    m_pressEntry = -1;
    drag->exec(Qt::CopyAction);
}
