/*
 * The main window wires the branch bar, the two icon views and the Function menu to the shared
 * document. The branch bar's model functions go into the document and decide whether CF Data is
 * shown. Choosing a branch stores it and refreshes. A refresh rebuilds the file icons and
 * broadcasts a notice. Refreshes are triggered by a "JEXW PGMICON" broadcast, or by the
 * after-transfer hook when no broadcast can arrive. The window's place is read from, and written
 * back to, the program screen's interface table.
 */
#include "CMainFrame.h"

#include "CAutopgmDoc.h"
#include "CAutopgmView.h"
#include "CBranchBar.h"
#include "CCutilProfile.h"
#include "CDefScrInfo.h"
#include "CJexMsgBox.h"
#include "JexBroadcast.h"
#include "JexDisplayText.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QSplitter>

namespace {

// Broadcast names: the first is received and triggers a refresh, the second is sent after each
// refresh.
constexpr const char* kPgmIcon = "JEXW PGMICON";
constexpr const char* kComIcon = "JEXW COMICON";

} // namespace

bool AutopgmCanStart()
{
    // Without a model profile the tool cannot run. The error has no owner window, since none
    // exists yet.
    if (CCutilProfile().ProfileExist())
        return true;
    CJexMsgBox::Error(nullptr, QStringLiteral("INI cannot be found."));
    return false;
}

namespace autopgm {

CMainFrame::CMainFrame(CAutopgmDoc* doc, QWidget* parent)
    : QMainWindow(parent), m_doc(doc)
{
    setWindowTitle(QStringLiteral("Auto Program"));
    CreateMenu();
    m_bar = new CBranchBar(this);
    addToolBar(Qt::TopToolBarArea, m_bar);
    // Filling the bar yields the current branch's model functions. They are applied only after the
    // views exist, because ApplyFunctions hides the CF Data icon in the command view.
    const std::uint32_t functions = m_bar->Fill();
    connect(m_bar, &CBranchBar::BranchChosen, this, &CMainFrame::OnBranchChosen);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_commandView = new CAutopgmView(doc, m_splitter);
    m_fileView = new CFileView(doc, m_splitter);
    m_splitter->addWidget(m_commandView);
    m_splitter->addWidget(m_fileView);
    // Both panes start equal in size, and only the file pane grows with the window.
    m_splitter->setSizes({100, 100});
    m_splitter->setStretchFactor(1, 1);
    setCentralWidget(m_splitter);
    ApplyFunctions(functions);
    m_commandView->setFocus();

    m_listener = new CJexBroadcastListener(this);
    // Only the program icon broadcast causes a refresh; every other name is ignored.
    connect(m_listener, &CJexBroadcastListener::Received, this, [this](const QString& name) {
        if (name == QLatin1String(kPgmIcon))
            OnPgmIcon(0);
    });
    // Without a session bus no broadcast arrives: the tool then refreshes itself after a transfer.
    m_doc->SetAfterTransfer([this] {
        if (!m_listener->IsListening())
            OnPgmIcon(0);
    });
}

// The hook captures this window and the document outlives it, so the hook is cleared before the
// window goes.
CMainFrame::~CMainFrame() { m_doc->SetAfterTransfer({}); }

void CMainFrame::CreateMenu()
{
    QMenu* menu = menuBar()->addMenu(QStringLiteral("Function(&F)"));
    m_actionSend = menu->addAction(QStringLiteral("Send(&S)"));
    m_actionSend->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_actionReceive = menu->addAction(QStringLiteral("Receive(&R)"));
    m_actionReceive->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_actionEdit = menu->addAction(QStringLiteral("Edit(&E)"));
    m_actionEdit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    menu->addSeparator();
    m_actionExit = menu->addAction(QStringLiteral("Auto Program Exit(&X)"));
    m_actionExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(m_actionSend, &QAction::triggered, this, [this] { OnFunctionCommand(ID_FUNCTION_SEND); });
    connect(m_actionReceive, &QAction::triggered, this, [this] { OnFunctionCommand(ID_FUNCTION_RECEIVE); });
    connect(m_actionEdit, &QAction::triggered, this, [this] { OnFunctionCommand(ID_FUNCTION_EDIT); });
    connect(m_actionExit, &QAction::triggered, this, &QWidget::close);
}

void CMainFrame::ApplyFunctions(std::uint32_t functions)
{
    m_doc->SetFunctions(functions);
    // Without the CF function the CF Data icon is hidden; with it, nothing is hidden.
    if (m_commandView)
        m_commandView->SetHiddenIcon((functions & kAutopgmFuncCf) ? nullptr : m_doc->CfDataIcon());
}

void CMainFrame::ShowPlaced()
{
    _ScreenDefinition_InterfaceTable table;
    if (CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_PGM, table)) {
        const _ScreenDefinition_Rect rect = AutopgmWindowRect(table.rect);
        // Width and height are at least 200 and 150; the default rectangle gives 480 by 380 at
        // (40, 20). Without a table entry, the window opens where Qt places it.
        resize(std::max(rect.right - rect.left, 200), std::max(rect.bottom - rect.top, 150));
        move(rect.left, rect.top);
    }
    showNormal();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    CDefScrInfo screens;
    _ScreenDefinition_InterfaceTable table;
    if (screens.GetScrIFTab(nullptr, DEFSCR_SCREEN_PGM, table)) {
        // A maximized or minimized window stores its normal geometry, so the next start opens at
        // the restored size.
        const QRect frame = isMaximized() || isMinimized() ? normalGeometry() : frameGeometry();
        // Stored as edges: a frame at (10, 20) of 300 by 200 becomes (10, 20, 310, 220).
        table.rect = {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
        // The position bit marks the rectangle as set. A failed store does not stop the close.
        table.mask |= DEFSCR_MASK_POSITION;
        (void)screens.SetScrIFTab(nullptr, DEFSCR_SCREEN_PGM, table);
    }
    event->accept();
}

void CMainFrame::OnBranchChosen(const std::string& name)
{
    const ToolBranchChoice choice = ToolChangeBranch(name);
    // Without a record nothing changes, not even the model shown in the bar.
    if (choice.result == ToolBranchChange::NoRecord) {
        CJexMsgBox::Error(this, QString::fromLatin1(ToolBranchMessage(choice.result)));
        return;
    }
    m_bar->ShowModel(choice.ecrModel);
    // Any result other than Stored shows the new model but keeps the old functions and file icons.
    if (choice.result != ToolBranchChange::Stored) {
        CJexMsgBox::Error(this, QString::fromLatin1(ToolBranchMessage(choice.result)));
        return;
    }
    ApplyFunctions(choice.functions);
    // The branch marker makes the refresh repaint the command view at once, since the CF Data icon
    // may have been hidden or shown.
    OnPgmIcon(kAutopgmBranchChanged);
}

void CMainFrame::OnPgmIcon(int marker)
{
    if (marker == kAutopgmBranchChanged)
        m_commandView->viewport()->repaint();
    (void)JexBroadcastMessage(QString::fromLatin1(kComIcon));
    // The selection is cleared before the rebuild destroys the icon it points to.
    m_fileView->selected = nullptr;
    m_doc->BuildFileIcons();
    m_fileView->ArrangeIcons(m_doc->FileIcons());
    m_fileView->SelectFirst();
    m_fileView->viewport()->update();
}

void CMainFrame::OnFunctionCommand(std::int32_t commandId)
{
    // With the command view focused, the command runs through that view as Enter would. Otherwise
    // the document runs it with this window as owner, and a failure is warned about here.
    if (m_commandView->hasFocus()) {
        m_commandView->ExecuteCommand(commandId, m_doc->CommandIcons());
        return;
    }
    for (const auto& icon : m_doc->CommandIcons()) {
        if (icon->commandId != commandId)
            continue;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int result = m_doc->Execute(*icon, this);
        QApplication::restoreOverrideCursor();
        // The four command ids differ, so at most one icon matches.
        if (result <= kAutopgmRunLimit) {
            CJexMsgBox::Warning(this, QStringLiteral("%1 cannot be executed.").arg(JexToDisplay(icon->label)));
            return;
        }
    }
}

} // namespace autopgm
