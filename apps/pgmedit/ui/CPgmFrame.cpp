/*
 * The main window puts the record view in its centre and wires it to the menus, the edit toolbar
 * and the status bar, and it drives saving and closing. The constructor makes the view, gives it
 * its font from the stored screen definition, then builds the menus before the bars, because
 * BuildBars and UpdateCommands look actions up by the names given to PgmAddAction in BuildMenus.
 * The view's signals keep Save enabled only while the document is modified and light the overwrite
 * indicator. Saving first ends any open cell edit, and closing offers to save a modified document
 * and stores the placement once.
 */
#include "CPgmFrame.h"

#include "PgmFrameParts.h"

#include "CDefScrInfo.h"
#include "CJexMsgBox.h"
#include "CPgmView.h"
#include "JexDisplayText.h"
#include "PgmStartup.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

CPgmFrame::CPgmFrame(std::unique_ptr<CTxtDoc> doc, QWidget* parent) : QMainWindow(parent), m_doc(std::move(doc))
{
    setObjectName("CPgmFrame");
    setWindowTitle(PgmDocKindTitle(PgmDocKind::Program));
    // Closing only hides the window; the frame and the document it owns live on until whoever
    // created the frame deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_view = new CPgmView(*m_doc, this);
    setCentralWidget(m_view);

    _ScreenDefinition_InterfaceTable table;
    // The stored zoom choice counts only when the definition was read and its mask marks the zoom
    // as stored; otherwise PgmStartFontSize gets 0.
    const bool stored = CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_EDITPGM, table);
    m_view->SetFontFace(QString::fromStdString(PgmEditorFontFace()));
    m_view->SetFontSize(PgmStartFontSize(stored && (table.mask & DEFSCR_MASK_ZOOM) ? table.zoomSelect : 0));

    BuildMenus();
    BuildBars();
    connect(m_view, &CPgmView::ModifiedChanged, this, &CPgmFrame::UpdateCommands);
    // m_overwrite is set in BuildBars, which has already run by the time the view can emit this.
    connect(m_view, &CPgmView::OverwriteChanged, this, [this](bool on) { m_overwrite->setEnabled(on); });
    // Sets Save for the freshly loaded document before any change arrives.
    UpdateCommands();
    m_view->setFocus();
}

CPgmFrame::~CPgmFrame() = default;

QAction* CPgmFrame::Action(const char* name) const { return findChild<QAction*>(name); }

void CPgmFrame::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("File(&F)"));
    // Close and Exit both call OnFileClose, so both go through closeEvent and its save question.
    connect(PgmAddAction(this, file, "actionClose", tr("Close(&C)"), QKeySequence("Ctrl+C")), &QAction::triggered,
            this, &CPgmFrame::OnFileClose);
    connect(PgmAddAction(this, file, "actionSave", tr("Save(&S)"), QKeySequence("Ctrl+S")), &QAction::triggered, this,
            &CPgmFrame::OnFileSave);
    file->addSeparator();
    connect(PgmAddAction(this, file, "actionExit", tr("Exit(&X)"), QKeySequence("Ctrl+X")), &QAction::triggered, this,
            &CPgmFrame::OnFileClose);

    QMenu* edit = menuBar()->addMenu(tr("Edit(&E)"));
    connect(PgmAddAction(this, edit, "actionCut", tr("Cut(&U)"), QKeySequence("Ctrl+U")), &QAction::triggered, m_view,
            &CPgmView::OnEditCut);
    connect(PgmAddAction(this, edit, "actionCopy", tr("Copy(&O)"), QKeySequence("Ctrl+O")), &QAction::triggered,
            m_view, &CPgmView::OnEditCopy);
    connect(PgmAddAction(this, edit, "actionPaste", tr("Paste(&P)"), QKeySequence("Ctrl+P")), &QAction::triggered,
            m_view, &CPgmView::OnEditPaste);
    connect(PgmAddAction(this, edit, "actionRangePaste", tr("Range Paste(&R)..."), QKeySequence("Ctrl+R")),
            &QAction::triggered, m_view, &CPgmView::OnEditRangePaste);
    edit->addSeparator();
    connect(PgmAddAction(this, edit, "actionFind", tr("Find(&F)..."), QKeySequence("Ctrl+F")), &QAction::triggered,
            m_view, &CPgmView::OnEditFind);
    connect(PgmAddAction(this, edit, "actionZoom", tr("Zoom"), QKeySequence()), &QAction::triggered, m_view,
            &CPgmView::OnEditZoom);

    // About is given no menu, so only its key reaches it.
    connect(PgmAddAction(this, nullptr, "actionAbout", tr("About"), QKeySequence("Ctrl+A")), &QAction::triggered, this,
            &CPgmFrame::OnAppAbout);
    // Bound so that the key does nothing in the editor rather than reach a cell.
    PgmAddAction(this, nullptr, "actionNothing", QString(), QKeySequence("Ctrl+H"));
}

void CPgmFrame::BuildBars()
{
    PgmAddInformationBar(this, m_doc->GetFileName());
    // The break puts the edit toolbar on its own row below the information bar.
    addToolBarBreak();

    QToolBar* tools = addToolBar(tr("Edit"));
    tools->setObjectName("editToolBar");
    tools->setMovable(false);
    tools->addAction(Action("actionCut"));
    tools->addAction(Action("actionCopy"));
    tools->addAction(Action("actionPaste"));
    tools->addAction(Action("actionRangePaste"));
    tools->addSeparator();
    // The toolbar's Find repeats the last search without its dialog.
    auto* findNext = new QAction(tr("Find"), this);
    findNext->setObjectName("actionFindNext");
    connect(findNext, &QAction::triggered, m_view, &CPgmView::OnEditFindNext);
    tools->addAction(findNext);
    tools->addSeparator();
    tools->addAction(Action("actionZoom"));

    for (const char* indicator : {"OVR", "CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(indicator, this);
        label->setObjectName(QString("indicator") + indicator);
        label->setEnabled(false);
        statusBar()->addPermanentWidget(label);
        // The first label, "OVR", is the one kept as m_overwrite.
        if (m_overwrite == nullptr)
            m_overwrite = label;
    }
    statusBar()->showMessage(tr("Ready"));
}

void CPgmFrame::UpdateCommands()
{
    Action("actionSave")->setEnabled(m_doc->IsModified());
}

void CPgmFrame::ShowPlaced()
{
    PgmShowPlaced(this);
}

void CPgmFrame::StorePlacement()
{
    // The placement is written only once per frame, even if the window is shown and closed again.
    if (m_placementStored)
        return;
    m_placementStored = true;
    PgmStorePlacement(this, PgmStoredFontValue(m_view->FontSize()));
}

bool CPgmFrame::OnFileSave()
{
    // An open edit box goes into its cell as it stands.
    m_view->Grid()->EndEdit(true);
    CTxtDoc::SaveResult result = m_doc->Save();
    // ChangedOnDisk means nothing was written yet; only after the operator agrees is the save
    // forced with Save(true), whose result is then checked like the first.
    if (result == CTxtDoc::SaveResult::ChangedOnDisk) {
        if (!PgmAskReplaceChangedFile(this, m_doc->GetFileName()))
            return false;
        result = m_doc->Save(true);
    }
    // Every result other than WriteFailed counts as saved: the title is reset and Save is disabled
    // again.
    if (result == CTxtDoc::SaveResult::WriteFailed) {
        CJexMsgBox::Beep();
        CJexMsgBox::Error(this, tr("File cannot be written."));
        return false;
    }
    setWindowTitle(PgmDocKindTitle(PgmDocKind::Program));
    UpdateCommands();
    return true;
}

void CPgmFrame::OnFileClose() { close(); }

void CPgmFrame::OnAppAbout()
{
    CJexMsgBox::Information(this, tr("Jex Program Editor\nVersion %1").arg(QStringLiteral(JEX_PGMEDIT_VERSION)),
                            tr("About Jex_Pgmedit"));
}

void CPgmFrame::closeEvent(QCloseEvent* event)
{
    // An open edit box is ended before the modified check, so its text can still count as a
    // change.
    m_view->Grid()->EndEdit();
    if (m_doc->IsModified()) {
        // PgmAskSaveChanges gets OnFileSave as its way to save; when it returns false the close is
        // ignored and nothing is stored.
        if (!PgmAskSaveChanges(this, m_doc->GetFileName(), [this] { return OnFileSave(); })) {
            event->ignore();
            return;
        }
    }
    StorePlacement();
    event->accept();
}
