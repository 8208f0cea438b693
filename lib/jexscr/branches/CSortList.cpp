/*
 * A line edit that holds the text to what its parse classes accept and steps a number with the
 * arrow keys or the mouse wheel. Keys and committed input-method text pass through OnChar, which
 * asks ParsedEditAccepts about each character and sends any refusal to OnBadInput. Up, Down and
 * whole wheel notches reach OnVScroll, which replaces the text with ParsedEditStep's next value
 * or, when there is none, reports bad input. Create builds a new field, while SubclassEdit puts
 * this one in place of an existing field.
 */
#include "CSortList.h"

#include <QHeaderView>
#include <QPainter>
#include <QPolygon>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {

// A header that draws a column's direction mark at the right of its text: Qt's own sort
// indicator would do its own sorting and sits wherever the style puts it.
class CSortHeader : public QHeaderView {
public:
    // Keeps its own copy of the two pictures, so later changes to the CSortList's marks do not
    // reach an existing header.
    CSortHeader(const std::array<QPixmap, 2>& marks, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent), m_marks(marks)
    {
    }

protected:
    // Paints the base section first so that the mark lies over it. The direction is read from
    // kSortMarkRole in the header data, which SetSortMark fills in, and an invalid value means no
    // mark.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        if (!model())
            return;
        const QVariant mark = model()->headerData(logicalIndex, orientation(), CSortList::kSortMarkRole);
        if (!mark.isValid())
            return;
        // Any value but 0 picks the descending picture.
        const QPixmap& image = m_marks[mark.toInt() == 0 ? 0 : 1];
        // The mark sits 3 pixels inside the right edge and is left out when it would reach the
        // left edge. For example, an 18-pixel section from x 100 to 117 gives 117 - 16 - 3 = 98,
        // so no mark is drawn.
        const int left = rect.right() - image.width() - 3;
        if (left <= rect.left())
            return;
        painter->save();
        // The clip keeps the picture inside this section, off its neighbours.
        painter->setClipRect(rect);
        painter->drawPixmap(left, rect.top() + (rect.height() - image.height()) / 2, image);
        painter->restore();
    }

private:
    std::array<QPixmap, 2> m_marks;
};

// Draws a kMarkSize square with a clear background and a dark triangle. In the ascending mark the
// apex is at the top (y 4), and in the descending mark it is at the bottom (y 12).
QPixmap MakeMark(bool ascending)
{
    QPixmap image(CSortList::kMarkSize, CSortList::kMarkSize);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    QPolygon triangle;
    if (ascending)
        triangle << QPoint(8, 4) << QPoint(13, 11) << QPoint(3, 11);
    else
        triangle << QPoint(3, 5) << QPoint(13, 5) << QPoint(8, 12);
    painter.drawPolygon(triangle);
    return image;
}

// Source 0 reads kHeaderKindRole and any other value reads kColumnKindRole. A column with no
// stored kind sorts as text.
int KindOf(QTreeWidget* list, int column, unsigned source)
{
    const QVariant kind = list->headerItem()->data(column, source == 0 ? CSortList::kHeaderKindRole
                                                                       : CSortList::kColumnKindRole);
    return kind.isValid() ? kind.toInt() : CSortList::kSortText;
}

} // namespace

CSortList::CSortList() = default;
CSortList::~CSortList() = default;

// The list is bound even when marks is 0, but then the header is left as it is. A header that is
// already a CSortHeader is kept, so the header is replaced at most once.
void CSortList::PrepareSort(QTreeWidget* list, int marks)
{
    m_list = list;
    if (!list || !marks)
        return;
    m_marks = {MakeMark(true), MakeMark(false)};
    if (dynamic_cast<CSortHeader*>(list->header()))
        return;
    // A new header starts with default widths; the list keeps the ones it had.
    QHeaderView* old = list->header();
    // The widths are read before setHeader, because the replacement header would lose them.
    std::vector<int> widths;
    for (int i = 0; i < old->count(); ++i)
        widths.push_back(old->sectionSize(i));
    const bool stretchLast = old->stretchLastSection();
    auto* header = new CSortHeader(m_marks, list);
    list->setHeader(header);
    header->setStretchLastSection(stretchLast);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    for (int i = 0; i < int(widths.size()); ++i)
        header->resizeSection(i, widths[std::size_t(i)]);
}

void CSortList::SetColumnKind(QTreeWidget* list, int column, SortKind kind)
{
    if (!list || column < 0 || column >= list->columnCount())
        return;
    list->headerItem()->setData(column, kHeaderKindRole, int(kind));
    list->headerItem()->setData(column, kColumnKindRole, int(kind));
}

void CSortList::SortListView(int column, unsigned source)
{
    if (!m_list || m_list->columnCount() <= 0)
        return;
    if (column >= m_list->columnCount())
        return;
    if (column >= 0) {
        // Clicks on column 2, then 2, then 1 sort it ascending, then descending, then ascending
        // again.
        m_ascending = column == m_column ? !m_ascending : true;
        m_column = column;
    } else if (m_column < 0 || m_column >= m_list->columnCount()) {
        m_column = 0;
        m_ascending = true;
    }
    m_kind = KindOf(m_list, m_column, source) == kSortDate ? kSortDate : kSortText;

    // Taking the rows out clears their selection: it is put back once they are in order.
    QTreeWidgetItem* focused = m_list->currentItem();
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(m_list->topLevelItemCount());
    // Every top-level row is taken out, sorted and put back; child rows travel with their parents.
    while (m_list->topLevelItemCount() > 0)
        rows.append(m_list->takeTopLevelItem(0));

    const int column0 = m_column;
    // Date columns compare kSortKeyRole of column 0 whatever the sort column is. Text columns
    // compare the sort column's text without regard to case.
    const auto before = [this, column0](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        if (m_kind == kSortDate)
            return a->data(0, kSortKeyRole).toInt() < b->data(0, kSortKeyRole).toInt();
        return QString::compare(a->text(column0), b->text(column0), Qt::CaseInsensitive) < 0;
    };
    // Stable sorting keeps equal rows in their previous order. Descending swaps the arguments
    // rather than negating the result, so equal rows stay stable there too.
    if (m_ascending)
        std::stable_sort(rows.begin(), rows.end(), before);
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [&before](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return before(b, a); });
    m_list->addTopLevelItems(rows);

    if (focused)
        m_list->setCurrentItem(focused, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* row : selected)
        row->setSelected(true);
    SetSortMark();
}

void CSortList::SetSortMark()
{
    if (!m_list)
        return;
    QTreeWidgetItem* header = m_list->headerItem();
    for (int i = 0; i < m_list->columnCount(); ++i) {
        if (i == m_column)
            header->setData(i, kSortMarkRole, m_ascending ? 0 : 1);
        else
            header->setData(i, kSortMarkRole, QVariant());
    }
    // The header's data changes alone do not repaint the viewport that shows the marks.
    m_list->header()->viewport()->update();
}
