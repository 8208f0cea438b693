/*
 * Lists the installation's branches in a single-selection tree widget and runs every branch
 * command through CBranchManageRules, refilling the list after each change the rules report as
 * done. Menus, tool bar, context menus, double click and Enter lead to the same command slots.
 * Setup waits for the first setVisible(true), which reads the stored window place and column set
 * from the screen definition, builds columns and rows and selects the current branch; done()
 * writes place and widths back only if the window was shown. Sorting and column kinds are handled
 * by CSortList, not by the tree widget itself.
 */
#include "CJexBrmn.h"

#include "CDefScrInfo.h"
#include "CDlgComSet.h"
#include "CJexBred.h"
#include "CJexBrop.h"
#include "CJexMsgBox.h"
#include "JexDisplayText.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The list name of a row, as the branch list holds it.
constexpr int kNameRole = Qt::UserRole + 1;

// Draws the 16x16 green disc that marks the current branch's row in column 0.
QIcon CurrentMark()
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x10, 0x60, 0x10), 1));
    painter.setBrush(QColor(0x30, 0xb0, 0x30));
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(image);
}

// Maps a column's alignment code to Qt flags: 1 centers, 2 right-aligns and any other value
// left-aligns, always centered vertically.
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

QAction* NewAction(QObject* parent, const char* name, const QString& text)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(name);
    return action;
}

} // namespace

// Delegates with a default-constructed rules object.
CJexBrmn::CJexBrmn(QWidget* parent) : CJexBrmn(CBranchManageRules(), parent) {}

CJexBrmn::CJexBrmn(CBranchManageRules rules, QWidget* parent) : QDialog(parent), m_rules(std::move(rules))
{
    setWindowTitle("Branch Management");
    // Default opener; because the member is public a caller may replace it or clear it, and a
    // cleared opener keeps the Communication command disabled in UpdateCommands.
    m_openCommunication = [](QWidget* owner) {
        CDlgComSet communication(owner);
        communication.DoModal();
    };
    m_listBranch = new QTreeWidget(this);
    m_listBranch->setObjectName("listBranch");
    m_listBranch->setRootIsDecorated(false);
    m_listBranch->setUniformRowHeights(true);
    m_listBranch->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listBranch->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listBranch->setAllColumnsShowFocus(true);
    // Qt's own sorting stays off; rows are ordered by m_sort, which also handles header clicks.
    m_listBranch->setSortingEnabled(false);
    // Right clicks arrive as customContextMenuRequested and go to OnNMRClickListBranch.
    m_listBranch->setContextMenuPolicy(Qt::CustomContextMenu);
    m_listBranch->setAccessibleName(tr("Branches"));

    CreateMenus();
    CreateBar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_listBranch);
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kWidth, kHeight);

    connect(m_actionAdd, &QAction::triggered, this, &CJexBrmn::OnBranchAdd);
    connect(m_actionCopy, &QAction::triggered, this, &CJexBrmn::OnBranchCopy);
    connect(m_actionCurrent, &QAction::triggered, this, &CJexBrmn::OnBranchCurrent);
    connect(m_actionProperty, &QAction::triggered, this, &CJexBrmn::OnBranchProperty);
    connect(m_actionDelete, &QAction::triggered, this, &CJexBrmn::OnBranchDelete);
    connect(m_actionExit, &QAction::triggered, this, &QDialog::reject);
    connect(m_actionToolBar, &QAction::toggled, this, &CJexBrmn::OnViewToolBar);
    connect(m_actionCommunication, &QAction::triggered, this, &CJexBrmn::OnToolCommunication);
    connect(m_actionOption, &QAction::triggered, this, &CJexBrmn::OnToolOption);
    connect(m_barAdd, &QAction::triggered, this, &CJexBrmn::OnBranchAdd);
    connect(m_barProperty, &QAction::triggered, this, &CJexBrmn::OnBranchProperty);
    connect(m_barDelete, &QAction::triggered, this, &CJexBrmn::OnBranchDelete);
    connect(m_listBranch, &QTreeWidget::customContextMenuRequested, this, &CJexBrmn::OnNMRClickListBranch);
    // A double click on a branch, or Enter on the list, opens the branch's properties.
    connect(m_listBranch, &QTreeWidget::itemDoubleClicked, this, [this] { OnBranchProperty(); });
    // The filter lets Enter on the list open the selected branch's properties before the dialog
    // handles the key.
    m_listBranch->installEventFilter(this);
}

CJexBrmn::~CJexBrmn() = default;

void CJexBrmn::CreateMenus()
{
    m_actionAdd = NewAction(this, "actionAdd", "Add Branch(&A)...");
    m_actionCopy = NewAction(this, "actionCopy", "Copy Branch(&Y)");
    m_actionCurrent = NewAction(this, "actionCurrent", "Current Branch(&C)");
    m_actionProperty = NewAction(this, "actionProperty", "Property(&R)...");
    m_actionDelete = NewAction(this, "actionDelete", "Delete(&D)");
    m_actionExit = NewAction(this, "actionExit", "Exit(&X)");
    m_actionToolBar = NewAction(this, "actionToolBar", "Tool Bar(&T)");
    m_actionToolBar->setCheckable(true);
    // Starts checked to match the tool bar, which is visible from the start; toggling it calls
    // OnViewToolBar.
    m_actionToolBar->setChecked(true);
    m_actionCommunication = NewAction(this, "actionCommunication", "Communication(&C)...");
    m_actionOption = NewAction(this, "actionOption", "Option(&O)...");

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName("menuBar");
    QMenu* branch = m_menuBar->addMenu("Branch(&B)");
    branch->setObjectName("menuBranch");
    branch->addActions({m_actionAdd, m_actionCopy, m_actionCurrent, m_actionProperty, m_actionDelete});
    branch->addSeparator();
    branch->addAction(m_actionExit);
    QMenu* view = m_menuBar->addMenu("View(&V)");
    view->setObjectName("menuView");
    view->addAction(m_actionToolBar);
    QMenu* tool = m_menuBar->addMenu("Tool(&T)");
    tool->setObjectName("menuTool");
    tool->addActions({m_actionCommunication, m_actionOption});
    // The current branch may have changed in another program since the list was filled.
    connect(tool, &QMenu::aboutToShow, this, &CJexBrmn::UpdateCommands);

    // The row menu is for a right click while a branch is selected, the empty menu otherwise; both
    // reuse the menu bar's actions, so each command has one action.
    m_menuRow = new QMenu(this);
    m_menuRow->setObjectName("menuRow");
    m_menuRow->addActions({m_actionCurrent, m_actionProperty});
    m_menuRow->addSeparator();
    m_menuRow->addAction(m_actionCopy);
    m_menuRow->addSeparator();
    m_menuRow->addAction(m_actionDelete);
    m_menuEmpty = new QMenu(this);
    m_menuEmpty->setObjectName("menuEmpty");
    m_menuEmpty->addAction(m_actionAdd);
}

void CJexBrmn::CreateBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("toolBar");
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The bar has its own actions with short texts and standard icons, connected to the same slots
    // as the menu actions.
    m_barAdd = NewAction(this, "barAdd", "Add");
    m_barAdd->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_barProperty = NewAction(this, "barProperty", "Property");
    m_barProperty->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_barDelete = NewAction(this, "barDelete", "Delete");
    m_barDelete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_toolBar->addActions({m_barAdd, m_barProperty, m_barDelete});
}

// ---- start and end ----------------------------------------------------------------------------

void CJexBrmn::setVisible(bool visible)
{
    // OnInitDialog is virtual and runs on the first showing instead of in the constructor, where a
    // subclass's override would not be called; m_initDone keeps it to one run.
    if (visible && !m_initDone) {
        m_initDone = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
    if (visible)
        m_shown = true;
}

void CJexBrmn::done(int result)
{
    // m_shown keeps a window that was never shown from writing the default position and widths
    // over the stored ones.
    if (m_shown && isVisible())
        OnDestroy();
    QDialog::done(result);
}

void CJexBrmn::OnInitDialog()
{
    _ScreenDefinition_InterfaceTable stored;
    // Only the parts the mask marks are used; a missing definition or an empty column list leaves
    // the default place and columns.
    if (CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_MANAGE, stored)) {
        if (stored.mask & DEFSCR_MASK_POSITION)
            PlaceWindow(stored.rect);
        if ((stored.mask & DEFSCR_MASK_COLUMNS) && !stored.columns.empty())
            m_keptColumns = stored.columns;
    }
    // The date format is read before the rows are filled, since the rows' update texts and the
    // edit dialog depend on it.
    m_dateFormat = m_rules.DateFormat();
    SetupColumns();
    RefillList();
    _ScreenDefinition_CurrentInformation current;
    // The current branch is matched by name in column 0; a missing or empty name leaves nothing
    // selected.
    if (m_rules.ReadCurrent(current) && !current.branchName.empty())
        SelectByName(current.branchName, 0);
}

void CJexBrmn::PlaceWindow(const _ScreenDefinition_Rect& stored)
{
    // The window opens where and as large as it was when it closed; a place on a screen that is
    // no longer there, or a size that no screen holds, would hide it.
    std::vector<_ScreenDefinition_Rect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        // Qt gives left, top, width and height; the rules take left, top, right, bottom, so a
        // 1920x1040 area at 0,0 becomes {0, 0, 1920, 1040}.
        screens.push_back({area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    }
    const auto rect = CBranchManageRules::WindowRect(stored, kMinWidth, kMinHeight, screens);
    // Without a usable rectangle the window keeps its default size and place.
    if (!rect)
        return;
    resize(rect->right - rect->left, rect->bottom - rect->top);
    move(rect->left, rect->top);
}

void CJexBrmn::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Now the list has its real width.
    if (!event->spontaneous())
        FitColumns();
}

bool CJexBrmn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_listBranch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is taken only while a branch is selected; otherwise the key goes on to the dialog.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && SelectedName()) {
            OnBranchProperty();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CJexBrmn::OnDestroy()
{
    // The rectangle is built the same way PlaceWindow reads it back: corner plus width and height.
    const QPoint corner = pos();
    std::vector<int> widths;
    for (int i = 0; i < m_listBranch->columnCount(); ++i)
        widths.push_back(m_listBranch->columnWidth(i));
    // The columns read at start go back with the current widths, so the stored column set is kept.
    const _ScreenDefinition_InterfaceTable table = CBranchManageRules::ClosingTable(
        {corner.x(), corner.y(), corner.x() + width(), corner.y() + height()}, m_keptColumns, widths);
    // The window closes either way; a screen definition that cannot be written keeps the old place.
    (void)CDefScrInfo().SetScrIFTab(nullptr, DEFSCR_SCREEN_MANAGE, table);
}

void CJexBrmn::SetupColumns()
{
    // The kept columns, or none for the defaults, decide which columns the list shows.
    m_columns = CBranchManageRules::Columns(m_keptColumns ? &*m_keptColumns : nullptr);
    m_listBranch->setColumnCount(int(m_columns.size()));
    QTreeWidgetItem* header = m_listBranch->headerItem();
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const BranchListColumn& column = m_columns[std::size_t(i)];
        header->setText(i, JexToDisplay(column.title));
        header->setTextAlignment(i, AlignmentOf(column.alignment));
        // Date columns are marked so CSortList sorts them by the rows' sort key rather than by
        // text.
        CSortList::SetColumnKind(m_listBranch, i, column.dateSort ? CSortList::kSortDate : CSortList::kSortText);
    }
    m_sort.PrepareSort(m_listBranch, 1);
    QHeaderView* headerView = m_listBranch->header();
    // Without stretching, the last column keeps the width FitColumns gives it.
    headerView->setStretchLastSection(false);
    headerView->setSectionsClickable(true);
    for (int i = 0; i < int(m_columns.size()); ++i)
        m_listBranch->setColumnWidth(i, m_columns[std::size_t(i)].width);
    // UniqueConnection keeps a second call from connecting the header twice, which would sort
    // twice per click.
    connect(headerView, &QHeaderView::sectionClicked, this, &CJexBrmn::OnHdnItemclickListBranch,
            Qt::UniqueConnection);
}

// ---- the list ---------------------------------------------------------------------------------

void CJexBrmn::FillList()
{
    // Built once, on the first fill, and shared by every current-branch row.
    static const QIcon mark = CurrentMark();
    for (const BranchListRow& row : m_rules.ReadRows()) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, JexToDisplay(row.name));
        item->setText(1, JexToDisplay(row.ecrModel));
        item->setText(2, JexToDisplay(row.customer));
        item->setText(3, JexToDisplay(row.comment));
        // Customer and comment are the columns FitColumns may narrow, so their whole text is
        // offered as a tip.
        item->setToolTip(2, item->text(2));
        item->setToolTip(3, item->text(3));
        item->setText(4, JexToDisplay(row.updateText));
        // The list name is kept as bytes, so SelectedName returns it unchanged rather than
        // converted back from display text.
        item->setData(0, kNameRole, QByteArray::fromStdString(row.name));
        item->setData(0, CSortList::kSortKeyRole, row.sortKey);
        if (row.current)
            item->setIcon(0, mark);
        for (int i = 0; i < int(m_columns.size()); ++i)
            item->setTextAlignment(i, AlignmentOf(m_columns[std::size_t(i)].alignment));
        m_listBranch->addTopLevelItem(item);
    }
    FitColumns();
}

// A stored width is kept unless the texts of the column would be cut: the widths come from
// screens with smaller fonts, and a cut model name or date is of no use to the operator. The
// update time always shows whole: when the columns do not fit the list, the comment and the
// customer (whose whole text a tip shows) give up room.
void CJexBrmn::FitColumns()
{
    std::vector<int> wanted;
    for (int i = 0; i < m_listBranch->columnCount(); ++i) {
        // Each column's width is read before resizeColumnToContents, and the larger is wanted:
        // stored 80 and contents 120 give 120; stored 150 and contents 120 give 150.
        const int stored = m_listBranch->columnWidth(i);
        m_listBranch->resizeColumnToContents(i);
        wanted.push_back(std::max(stored, m_listBranch->columnWidth(i)));
    }
    QScrollBar* scroll = m_listBranch->verticalScrollBar();
    // The viewport excludes the frame and any visible scroll bar.
    int available = m_listBranch->viewport()->width();
    // A scroll bar that is about to appear takes its room from the list.
    if (!scroll->isVisible())
        available -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    const std::vector<int> widths = CBranchManageRules::FitColumnWidths(wanted, available,
                                                                        CBranchManageRules::kShrinkFloor);
    for (int i = 0; i < int(widths.size()); ++i)
        m_listBranch->setColumnWidth(i, widths[std::size_t(i)]);
}

void CJexBrmn::RefillList()
{
    // The selection is kept by row position, not by name, and the smallest position becomes the
    // current row again.
    std::vector<int> selected;
    for (QTreeWidgetItem* item : m_listBranch->selectedItems())
        selected.push_back(m_listBranch->indexOfTopLevelItem(item));
    std::sort(selected.begin(), selected.end());
    const int focused = selected.empty() ? -1 : selected.front();
    int lastVisible = -1;
    // Only when the list is scrolled is the last visible row recorded; itemAt finds no row when
    // the view's bottom is below the last row, and the last row is taken then.
    if (m_listBranch->verticalScrollBar()->value() > 0) {
        QTreeWidgetItem* bottom = m_listBranch->itemAt(0, m_listBranch->viewport()->height() - 1);
        lastVisible = bottom ? m_listBranch->indexOfTopLevelItem(bottom) : m_listBranch->topLevelItemCount() - 1;
    }

    m_listBranch->clear();
    FillList();
    // The new rows are ordered by m_sort, given -1 rather than a clicked column.
    m_sort.SortListView(-1, 1);

    const int count = m_listBranch->topLevelItemCount();
    // Positions past the new end are dropped: with five rows and the fifth selected and deleted,
    // nothing is selected afterwards.
    for (int index : selected)
        if (index >= 0 && index < count)
            m_listBranch->topLevelItem(index)->setSelected(true);
    if (focused >= 0 && focused < count)
        m_listBranch->setCurrentItem(m_listBranch->topLevelItem(focused), 0, QItemSelectionModel::NoUpdate);
    if (lastVisible >= 0 && count > 0)
        m_listBranch->scrollToItem(m_listBranch->topLevelItem(std::min(lastVisible, count - 1)));
    UpdateCommands();
}

void CJexBrmn::SelectByName(const std::string& name, int column)
{
    QTreeWidgetItem* match = nullptr;
    for (int i = 0; i < m_listBranch->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_listBranch->topLevelItem(i);
        const QString text = item->text(column);
        // The comparison ignores case, and every row's selection is set, so rows that do not match
        // are deselected.
        const bool same = QString::compare(text, JexToDisplay(name), Qt::CaseInsensitive) == 0;
        item->setSelected(same);
        if (same) {
            // If several rows match, the last one becomes the current row.
            m_listBranch->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            match = item;
        }
    }
    // Focus goes to the list even when no row matches, so the keyboard works on it right away.
    m_listBranch->setFocus();
    if (match)
        m_listBranch->scrollToItem(match);
}

std::optional<std::string> CJexBrmn::SelectedName() const
{
    const QList<QTreeWidgetItem*> selected = m_listBranch->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    // Only the first selected row counts; its name comes from kNameRole, not from the cell text.
    return selected.front()->data(0, kNameRole).toByteArray().toStdString();
}

void CJexBrmn::UpdateCommands()
{
    // The command needs both an opener and a current branch that the rules find.
    m_actionCommunication->setEnabled(bool(m_openCommunication) && m_rules.CurrentBranchExists());
}

void CJexBrmn::Show(const std::string& message)
{
    // An empty message shows nothing, so commands can pass every result's message here.
    if (!message.empty())
        CJexMsgBox::Warning(this, JexToDisplay(message));
}

// ---- commands ---------------------------------------------------------------------------------

void CJexBrmn::OnBranchAdd()
{
    // The edit dialog works on this window's rules and date format; after OK the list is refilled
    // and the name the dialog returns, which may differ from the typed one, is selected.
    CJexBred dialog(m_rules, m_dateFormat, this);
    dialog.Setup(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    RefillList();
    SelectByName(dialog.BranchName(), 0);
}

void CJexBrmn::OnBranchProperty()
{
    const std::optional<std::string> name = SelectedName();
    _BranchDefinition_ManagementInformation record;
    // The record is read fresh; if the branch cannot be read, nothing opens.
    if (!name || !m_rules.ReadBranch(*name, record))
        return;
    CJexBred dialog(m_rules, m_dateFormat, this);
    dialog.Setup(&record);
    if (dialog.exec() != QDialog::Accepted)
        return;
    RefillList();
    SelectByName(dialog.BranchName(), 0);
}

void CJexBrmn::OnBranchCopy()
{
    const std::optional<std::string> name = SelectedName();
    if (!name)
        return;
    const BranchResult result = m_rules.Copy(*name);
    // The message is shown whether or not the copy was done; the list is refilled only when it
    // was.
    Show(result.message);
    if (result.done)
        RefillList();
}

void CJexBrmn::OnBranchCurrent()
{
    const std::optional<std::string> name = SelectedName();
    if (!name)
        return;
    const BranchResult result = m_rules.MakeCurrent(*name);
    Show(result.message);
    if (result.done)
        RefillList();
}

void CJexBrmn::OnBranchDelete()
{
    const std::optional<std::string> name = SelectedName();
    if (!name)
        return;
    const BranchDeleteCheck check = m_rules.CheckDelete(*name);
    // When the rules do not ask, deletion is refused and their message, if any, explains why.
    if (!check.ask) {
        Show(check.message);
        return;
    }
    // Cancel is the default answer, so Enter alone does not delete.
    if (CJexMsgBox::Question(this, JexToDisplay(check.message), {}, QMessageBox::Ok | QMessageBox::Cancel,
                             QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    const BranchResult result = m_rules.Delete(*name);
    Show(result.message);
    if (result.done)
        RefillList();
}

void CJexBrmn::OnViewToolBar(bool on)
{
    m_toolBar->setVisible(on);
}

void CJexBrmn::OnToolCommunication()
{
    // The current branch is checked again before opening, since the action's state may be stale.
    UpdateCommands();
    if (!m_actionCommunication->isEnabled())
        return;
    m_openCommunication(this);
    // The list is refilled after the settings dialog closes, whatever its result.
    RefillList();
}

void CJexBrmn::OnToolOption()
{
    CJexBrop dialog(this);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // Another data folder is another installation: formats and rows are read afresh.
    m_dateFormat = m_rules.DateFormat();
    RefillList();
}

void CJexBrmn::OnNMRClickListBranch(const QPoint& pos)
{
    QMenu* menu = m_listBranch->selectedItems().isEmpty() ? m_menuEmpty : m_menuRow;
    // The requested position is in viewport coordinates, so it is mapped from the viewport to the
    // screen.
    menu->exec(m_listBranch->viewport()->mapToGlobal(pos));
}

void CJexBrmn::OnHdnItemclickListBranch(int column)
{
    // A header click sorts by the clicked column through m_sort.
    m_sort.SortListView(column, 1);
}
