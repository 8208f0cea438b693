/*
 * One class serves both list pages: m_mode picks the object name, the screen whose stored columns
 * are used, the row texts and the checks. The page owns no records: SetPageData hands it the
 * dialog's reference and working lists, every edit (the property dialog, the space key) goes into
 * the working list, and CheckPageUpdate treats a true result of CompareCnctInfo between the two
 * lists as unsaved changes. Because both pages share the working list, a page rebuilds its rows
 * each time it becomes visible again. Columns are built once per creation from the stored screen
 * definition, and StoreColumns writes the current widths back on closing.
 */
#include "CPgComIPPort.h"

#include "CDlgIPPort.h"
#include "CJexMsgBox.h"
#include "JexDisplayText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The index of a row's record in the working list.
constexpr int kRecordRole = Qt::UserRole + 1;

// Alignment codes of the columns: 1 centres, 2 aligns right, any other value aligns left; all are
// centred vertically.
Qt::Alignment AlignmentOf(int alignment)
{
    switch (alignment) {
    case 1:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case 2:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Connection on: a filled green lamp; off: an empty grey ring.
QIcon Lamp(bool on)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (on) {
        painter.setPen(QPen(QColor(0x10, 0x60, 0x10), 1));
        painter.setBrush(QColor(0x30, 0xb0, 0x30));
    } else {
        painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.5));
        painter.setBrush(Qt::NoBrush);
    }
    // The circle is inset so the pen stays inside the 16-pixel image: 2.5 + 11 = 13.5, plus half
    // of a 1.5 pen gives 14.25.
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(image);
}

} // namespace

CPgComIPPort::CPgComIPPort(int mode, QWidget* parent) : CPgCom(parent), m_mode(mode)
{
    // Any mode other than FTP is named as the Inline page.
    setObjectName(mode == kCnctModeFtp ? "pgComFtp" : "pgComInline");
    m_lstInlineecr = new QTreeWidget(this);
    m_lstInlineecr->setObjectName("lstInlineecr");
    m_lstInlineecr->setRootIsDecorated(false);
    m_lstInlineecr->setUniformRowHeights(true);
    m_lstInlineecr->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstInlineecr->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstInlineecr->setAllColumnsShowFocus(true);
    // Sorting and header clicks stay off so row i always shows working-list record i;
    // SelectedRow's row number is used directly as the record index.
    m_lstInlineecr->setSortingEnabled(false);
    m_lstInlineecr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lstInlineecr->header()->setSectionsClickable(false);
    m_lstInlineecr->header()->setSortIndicatorShown(false);
    m_lstInlineecr->header()->setStretchLastSection(false);
    // The filter lets Enter, Return and space reach OnLvnKeydownLstInlineecr before the tree
    // handles them itself.
    m_lstInlineecr->installEventFilter(this);
    m_btnProp = new QPushButton("Property (&P)", this);
    m_btnProp->setObjectName("btnProp");
    // Property stays disabled until UpdateScrInfo sees a non-empty working list.
    m_btnProp->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnProp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lstInlineecr, 1);
    layout->addLayout(buttons);

    connect(m_btnProp, &QPushButton::clicked, this, &CPgComIPPort::OnBnClickedBtnProp);
    connect(m_lstInlineecr, &QTreeWidget::itemDoubleClicked, this, &CPgComIPPort::OnNMDblclkLstInlineecr);
}

CPgComIPPort::~CPgComIPPort() = default;

void CPgComIPPort::SetPageData(std::string_view branch, bool refresh, int mode, CnctList* reference,
                               CnctList* working)
{
    // The pointers are stored before SetBranch, because with refresh it runs ScrDataSet, which
    // reads the working list.
    m_mode = mode;
    m_reference = reference;
    m_working = working;
    SetBranch(branch, refresh);
}

void CPgComIPPort::OnCreate()
{
    // OnCreate runs before the first ScrDataSet, so m_columns and m_images exist before any row
    // uses them.
    SetListColumn();
    MakeImageList();
}

void CPgComIPPort::OnReactivate()
{
    // The other list page may have changed the working list meanwhile.
    ScrDataSet();
}

void CPgComIPPort::MakeImageList()
{
    m_images = {Lamp(false), Lamp(true)};
}

void CPgComIPPort::SetListColumn()
{
    const std::optional<ScreenColumnList> stored = m_store.StoredColumns(CComSetRules::ScreenOfMode(m_mode));
    // Without stored columns CnctColumns gets a null table.
    m_columns = CComSetRules::CnctColumns(m_mode, stored ? &*stored : nullptr);
    m_lstInlineecr->setColumnCount(int(m_columns.size()));
    QTreeWidgetItem* header = m_lstInlineecr->headerItem();
    for (int i = 0; i < int(m_columns.size()); ++i) {
        header->setText(i, JexToDisplay(m_columns[std::size_t(i)].title));
        header->setTextAlignment(i, AlignmentOf(m_columns[std::size_t(i)].alignment));
        m_lstInlineecr->setColumnWidth(i, m_columns[std::size_t(i)].width);
    }
}

void CPgComIPPort::ScrDataSet()
{
    SetListData();
}

void CPgComIPPort::SetListData()
{
    // Selection, current row and scroll position are taken before clear() drops them.
    int selected = SelectedRow();
    QTreeWidgetItem* current = m_lstInlineecr->currentItem();
    const int focused = current ? m_lstInlineecr->indexOfTopLevelItem(current) : -1;
    const int scrolled = m_lstInlineecr->verticalScrollBar()->value();

    m_lstInlineecr->clear();
    const CnctList empty;
    // Without a working list the page shows no rows.
    const CnctList& list = m_working ? *m_working : empty;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto* item = new QTreeWidgetItem;
        const CStringList texts = CComSetRules::CnctRowTexts(list[i], m_mode);
        // A row fills only as many columns as both its texts and the column table have; extra
        // texts are dropped.
        for (int column = 0; column < int(texts.size()) && column < int(m_columns.size()); ++column) {
            item->setText(column, JexToDisplay(texts[std::size_t(column)]));
            item->setTextAlignment(column, AlignmentOf(m_columns[std::size_t(column)].alignment));
        }
        // Index 1 is the "on" lamp and 0 the "off" lamp, matching the order MakeImageList builds.
        item->setIcon(0, m_images[CComSetRules::IsConnectionOn(list[i]) ? 1 : 0]);
        item->setData(0, kRecordRole, int(i));
        m_lstInlineecr->addTopLevelItem(item);
    }

    const int count = m_lstInlineecr->topLevelItemCount();
    // NoUpdate restores the focused row without changing the selection; a row past the new end is
    // not restored.
    if (focused >= 0 && focused < count)
        m_lstInlineecr->setCurrentItem(m_lstInlineecr->topLevelItem(focused), 0, QItemSelectionModel::NoUpdate);
    // For example, row 5 selected and 3 rows now: 5 >= 3, so nothing is selected.
    if (selected >= count)
        selected = -1;
    m_lstInlineecr->clearSelection();
    if (selected >= 0)
        m_lstInlineecr->topLevelItem(selected)->setSelected(true);
    // The scroll position is restored after the rows are added, so its range already fits them.
    m_lstInlineecr->verticalScrollBar()->setValue(scrolled);
    UpdateScrInfo();
}

void CPgComIPPort::UpdateScrInfo()
{
    // The button follows the list's size, not the selection; OnBnClickedBtnProp returns when no
    // row is selected.
    m_btnProp->setEnabled(m_working && !m_working->empty());
}

int CPgComIPPort::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = m_lstInlineecr->selectedItems();
    // With single selection the first selected item is the only one.
    return selected.isEmpty() ? -1 : m_lstInlineecr->indexOfTopLevelItem(selected.front());
}

void CPgComIPPort::SelectOneLine(int row)
{
    // Out-of-range rows, including -1 for an error without a row, are ignored.
    if (row < 0 || row >= m_lstInlineecr->topLevelItemCount())
        return;
    QTreeWidgetItem* item = m_lstInlineecr->topLevelItem(row);
    m_lstInlineecr->clearSelection();
    m_lstInlineecr->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    item->setSelected(true);
    m_lstInlineecr->scrollToItem(item);
}

bool CPgComIPPort::CheckPageUpdate() const
{
    // A page never shown, or without its lists, reports no changes.
    return IsCreated() && m_reference && m_working && CompareCnctInfo(*m_reference, *m_working, m_mode);
}

bool CPgComIPPort::CheckPageData()
{
    m_error = {};
    if (!IsCreated() || !m_working)
        return true;
    m_error = CComSetRules::CheckCnctList(*m_working, m_mode);
    return !m_error.IsError();
}

void CPgComIPPort::ShowError()
{
    if (!m_error.IsError())
        return;
    // The rows are rebuilt first because the other page may have changed the working list, so the
    // error's row number points at the right row.
    SetListData();
    SelectOneLine(m_error.row);
    CPgCom::ShowError();
}

bool CPgComIPPort::UpdatePageData()
{
    if (!CheckPageUpdate())
        return true;
    // CheckPageUpdate has already ensured both pointers are set; after a failed write the
    // reference list stays, so the changes are still reported.
    if (!m_store.WriteCnct(m_branch, *m_working))
        return false;
    *m_reference = *m_working;
    return true;
}

QWidget* CPgComIPPort::ErrorControl(ComField field) const
{
    return field == ComField::EcrList ? m_lstInlineecr : nullptr;
}

void CPgComIPPort::StoreColumns()
{
    // A page never shown has no columns built, so it has nothing to store.
    if (!IsCreated())
        return;
    std::vector<int> widths;
    for (int i = 0; i < m_lstInlineecr->columnCount(); ++i)
        widths.push_back(m_lstInlineecr->columnWidth(i));
    // The dialog closes either way; a screen definition that cannot be written keeps the old widths.
    (void)m_store.StoreColumns(CComSetRules::ScreenOfMode(m_mode), CComSetRules::ClosingTable(m_columns, widths));
}

void CPgComIPPort::ChgCnctOnOff()
{
    const int row = SelectedRow();
    if (row < 0 || !m_working || row >= int(m_working->size()))
        return;
    // The change goes into the shared working list; the other page shows it when it becomes
    // visible again.
    CComSetRules::ChgCnctOnOff((*m_working)[std::size_t(row)]);
    SetListData();
}

void CPgComIPPort::OnBnClickedBtnProp()
{
    const int row = SelectedRow();
    if (row < 0 || !m_working || row >= int(m_working->size()))
        return;
    const std::uint16_t ecrNo = (*m_working)[std::size_t(row)].ecrNo;
    CDlgIPPort dialog(this);
    // SetData copies the record; the working list changes only after OK.
    dialog.SetData(m_mode == kCnctModeFtp ? 1 : 0, (*m_working)[std::size_t(row)]);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Records are matched by ECR number, never by a row that may hold another ECR by now.
    const auto record = std::find_if(m_working->begin(), m_working->end(),
                                     [ecrNo](const auto& each) { return each.ecrNo == ecrNo; });
    if (record == m_working->end())
        return;
    // The whole record is replaced by the dialog's result.
    dialog.GetData(*record);
    SetListData();
}

void CPgComIPPort::OnNMDblclkLstInlineecr()
{
    OnBnClickedBtnProp();
}

bool CPgComIPPort::OnLvnKeydownLstInlineecr(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnBnClickedBtnProp();
        return true;
    case Qt::Key_Space:
        ChgCnctOnOff();
        return true;
    default:
        return false;
    }
}

bool CPgComIPPort::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lstInlineecr && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only keys without modifiers, or from the keypad (such as keypad Enter), count as the
        // list's commands; all others go to the list.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
            if (OnLvnKeydownLstInlineecr(key->key()))
                return true;
    }
    return CPgCom::eventFilter(watched, event);
}
