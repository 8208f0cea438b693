#pragma once
// Keeps a report-style list in the order of the column the operator clicked last: a second
// click on the same header turns the order round, and the header of the sort column carries a
// small mark of the direction at the right of its text. Each column sorts either by its text
// without regard to letter case or, for date columns, by the number each row carries.

#include <QPixmap>
#include <Qt>

#include <array>

class QTreeWidget;

class CSortList {
public:
    enum SortKind : int { kSortText = 0, kSortDate = 1 };

    // Where a column's sort kind is kept: the header item's own value (source 0) and the list
    // column's value (source 1). Both live on the header item of the list, under these roles.
    static constexpr int kHeaderKindRole = Qt::UserRole + 40;
    static constexpr int kColumnKindRole = Qt::UserRole + 41;
    // The row's number for date columns (a 32-bit value), kept on the row's first column.
    static constexpr int kSortKeyRole = Qt::UserRole + 42;
    // The mark a header shows: 0 ascending, 1 descending, nothing for no mark.
    static constexpr int kSortMarkRole = Qt::UserRole + 43;

    static constexpr int kMarkSize = 16;

    CSortList();
    ~CSortList();
    CSortList(const CSortList&) = delete;
    CSortList& operator=(const CSortList&) = delete;

    // Binds the list. With marks, its header shows the direction mark of the sort column
    // (image 0 ascending, image 1 descending); the columns keep their widths.
    void PrepareSort(QTreeWidget* list, int marks);
    // A column of 0 or more: the same column again turns the direction, another one sorts
    // ascending. A negative column sorts again as before (column 0 ascending when none was
    // chosen yet). Source 0 takes the column's kind from the header item's value, 1 from the
    // list column's value. The selected rows and the focused row stay selected and focused.
    void SortListView(int column, unsigned source);
    // Shows the mark of the current direction on the sort column's header, and no other.
    void SetSortMark();

    // Stores the kind of a column under both roles.
    static void SetColumnKind(QTreeWidget* list, int column, SortKind kind);

    int SortColumn() const { return m_column; }
    bool Ascending() const { return m_ascending; }
    SortKind Kind() const { return m_kind; }
    QTreeWidget* List() const { return m_list; }
    // The two mark pictures; null until PrepareSort was asked for marks.
    const QPixmap& MarkImage(int index) const { return m_marks[index == 0 ? 0 : 1]; }

private:
    QTreeWidget* m_list = nullptr;
    SortKind m_kind = kSortText;
    int m_column = -1;
    bool m_ascending = true;
    std::array<QPixmap, 2> m_marks;
};
