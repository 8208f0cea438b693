/*
 * Main window of the journal tool, which builds the menu, the branch bar and the view. A change of
 * branch or machine updates the document and calls Refresh, which rebuilds the icons and selects
 * the first. Closing stores the window's frame and the chosen machine. EjCanStart refuses the
 * start when the current branch has no profile.
 */
#include "CMainFrame.h"

#include "CBranchBar.h"
#include "CDefScrInfo.h"
#include "CJexMsgBox.h"
#include "CJex_EjDoc.h"
#include "CJex_EjView.h"
#include "EjRules.h"
#include "JexBroadcast.h"
#include "JexInstallMessages.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>

namespace {

constexpr const char* kBranchProfileMissing = QT_TR_NOOP("Branch initial file cannot be found.");

} // namespace

bool EjCanStart(const JexInstallLookup& installation)
{
    if (CCutilProfile().ProfileExist())
        return true;
    CJexMsgBox::ErrorWithDetail(nullptr, QObject::tr(kBranchProfileMissing), JexProfileMissingDetail(installation));
    return false;
}

namespace ej {

CMainFrame::CMainFrame(CJex_EjDoc* doc, QWidget* parent)
    : QMainWindow(parent), m_doc(doc)
{
    setWindowTitle(QStringLiteral("Electronic Journal"));
    QMenu* menu = menuBar()->addMenu(QStringLiteral("Function(&F)"));
    m_actionNewData = menu->addAction(QStringLiteral("New data(&N)"));
    menu->addSeparator();
    QAction* exit = menu->addAction(QStringLiteral("Electronic Journal Exit(&X)"));
    connect(m_actionNewData, &QAction::triggered, this, &CMainFrame::OnNewData);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    m_bar = new CBranchBar(this);
    addToolBar(Qt::TopToolBarArea, m_bar);
    // Fill returns the branch's function bits, which ReceiveNewData needs.
    m_functions = m_bar->Fill();
    m_bar->AddMachineList(doc->Machine());
    connect(m_bar, &CBranchBar::BranchChosen, this, &CMainFrame::OnBranchChosen);
    connect(m_bar, &CBranchBar::MachineChosen, this, &CMainFrame::OnMachineChosen);

    m_view = new CJex_EjView(doc, this);
    m_view->SetReceive([this] { OnNewData(); });
    setCentralWidget(m_view);
    m_view->setFocus();

    m_listener = new CJexBroadcastListener(this);
    // Refresh with its default sends "JEXW COMICON" in turn.
    connect(m_listener, &CJexBroadcastListener::Received, this, [this](const QString& name) {
        if (name == QLatin1String("JEXW PGMICON"))
            Refresh();
    });
}

void CMainFrame::ShowPlaced()
{
    _ScreenDefinition_InterfaceTable table;
    // Without a stored rectangle, or with an empty one, the window is 610 x 400 at the top left.
    _ScreenDefinition_Rect rect{0, 0, 610, 400};
    if (CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_EJ, table) && !table.rect.IsEmpty())
        rect = table.rect;
    resize(rect.right - rect.left, rect.bottom - rect.top);
    move(rect.left, rect.top);
    show();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    _ScreenDefinition_InterfaceTable table;
    const QRect frame = frameGeometry();
    table.mask = DEFSCR_MASK_POSITION;
    // Stored as left, top, right and bottom of the frame, title bar included.
    table.rect = {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
    (void)CDefScrInfo().SetScrIFTab(nullptr, DEFSCR_SCREEN_EJ, table);
    const int machine = m_bar->Machine();
    // A negative value means no machine is chosen, and nothing is stored then.
    if (machine >= 0)
        (void)EjStoreMachine(m_doc->Profile().GetProfilePath(), machine);
    event->accept();
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_view)
        m_view->viewport()->update();
}

void CMainFrame::Refresh(bool broadcast)
{
    if (broadcast)
        (void)JexBroadcastMessage(QStringLiteral("JEXW COMICON"));
    // The selection is cleared before BuildIcons frees the old icons, so it never points at a
    // freed icon.
    m_view->selected = nullptr;
    m_doc->BuildIcons();
    m_view->ArrangeIcons(m_doc->Icons());
    m_view->SelectFirst();
    m_view->viewport()->update();
}

void CMainFrame::OnNewData()
{
    m_doc->ReceiveNewData(m_functions, this);
    // No broadcast after a receive of this window's own.
    Refresh(false);
}

void CMainFrame::OnBranchChosen(const std::string& name)
{
    const ToolBranchChoice choice = ToolChangeBranch(name);
    // With no record the model is not shown. Other results show the model first, and only Stored
    // goes on to replace the profile.
    if (choice.result == ToolBranchChange::NoRecord) {
        CJexMsgBox::Error(this, QString::fromLatin1(ToolBranchMessage(choice.result)));
        return;
    }
    m_bar->ShowModel(choice.ecrModel);
    if (choice.result != ToolBranchChange::Stored) {
        CJexMsgBox::Error(this, QString::fromLatin1(ToolBranchMessage(choice.result)));
        return;
    }
    if (!m_doc->ReplaceProfile())
        CJexMsgBox::Error(this, QString::fromLatin1(kBranchProfileMissing));
    m_functions = choice.functions;
    // The machine number stays the list's selection; it is not read from the new profile.
    m_doc->SetMachine(m_bar->Machine());
    Refresh();
}

void CMainFrame::OnMachineChosen(int machine)
{
    m_doc->SetMachine(machine);
    Refresh();
}

} // namespace ej
