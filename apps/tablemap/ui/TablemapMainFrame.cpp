/*
 * Builds the main window around the view. The menus create one action per command id, kept in a
 * map that Command looks up, and the toolbar, short texts, shortcuts and connections all reuse
 * those same actions. Menu commands go straight to the view's handlers, and the four drawing
 * switches pass their index to OnDrawSwitch. SyncSwitches sets the checkable actions back from the
 * editor and preview state whenever the view signals a change. CTablemapPrompt shows the session's
 * messages and questions in boxes owned by the window given to SetOwner. The first close hands the
 * frame geometry to the session's Exit.
 */
#include "TablemapMainFrame.h"

#include "CJexMsgBox.h"
#include "CTablemapDoc.h"
#include "CTablemapView.h"
#include "JexDisplayText.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScrollArea>
#include <QToolBar>

namespace Tablemap {

void CTablemapPrompt::Message(ChkWnd::MsgKind kind, const std::string& text, const std::string& caption)
{
    // Text and caption both go through JexToDisplay; until SetOwner is called, m_owner is null and
    // the boxes have no owner window.
    const QString message = JexToDisplay(text);
    const QString title = JexToDisplay(caption);
    switch (kind) {
    case ChkWnd::MsgKind::Error: CJexMsgBox::Error(m_owner, message, title); break;
    case ChkWnd::MsgKind::Warning: CJexMsgBox::Warning(m_owner, message, title); break;
    case ChkWnd::MsgKind::Information: CJexMsgBox::Information(m_owner, message, title); break;
    }
}

bool CTablemapPrompt::Ask(const std::string& text)
{
    // Only Yes counts as consent; every other answer returns false.
    return CJexMsgBox::Question(m_owner, JexToDisplay(text)) == QMessageBox::Yes;
}

CMainFrame::CMainFrame(CTablemapDoc& session, QWidget* parent) : QMainWindow(parent), m_session(session)
{
    setObjectName("tablemapFrame");
    // The view must exist before the menus, because the connections below target it.
    m_view = new CTablemapView(session, this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_view);
    setCentralWidget(scroll);

    QMenu* file = menuBar()->addMenu("&File");
    // AddCommand stores each action under its id in m_commands; a repeated id would replace the
    // earlier entry in the map.
    AddCommand(file, ID_FILE_NEW, "&New");
    AddCommand(file, ID_FILE_OPEN, "&Open...");
    AddCommand(file, ID_FILE_SAVE, "&Save");
    file->addSeparator();
    AddCommand(file, ID_CHANGE_TO_NEW, "Chage to new");
    file->addSeparator();
    AddCommand(file, ID_APP_EXIT, "E&xit");
    QMenu* edit = menuBar()->addMenu("&Edit");
    AddCommand(edit, ID_EDIT_CUT, "Cu&t");
    AddCommand(edit, ID_EDIT_COPY, "&Copy");
    AddCommand(edit, ID_EDIT_PASTE, "&Paste");
    edit->addSeparator();
    AddCommand(edit, ID_EDIT_DELETE, "&Delete");
    AddCommand(edit, ID_CLEAR_SCREEN, "C&lear screen");
    QMenu* objects = menuBar()->addMenu("&Objects");
    AddCommand(objects, ID_SELECTION_MODE, "&Selection mode");
    AddCommand(objects, ID_NEXT_OBJECT, "&Next object");
    AddCommand(objects, ID_PLACE_RECT, "Place &rectangular table/key");
    AddCommand(objects, ID_PLACE_ROUND, "Place r&ound table/key");
    objects->addSeparator();
    AddCommand(objects, ID_SYSTEM_FUNCTIONS, "S&ystem functions");
    AddCommand(objects, ID_EXISTING_FUNCTIONS, "&Existing functions");
    AddCommand(objects, ID_PLACE_BITMAPS, "Place &bitmaps");
    AddCommand(objects, ID_SELECT_BACKGROUND, "Select bac&kground");
    AddCommand(objects, ID_BACKGROUND, "Next back&ground");
    QMenu* view = menuBar()->addMenu("&View");
    // Checkable actions report their new checked state through triggered, which the switch lambdas
    // pass on as on.
    AddCommand(view, ID_DRAW_BACKGROUND, "Draw &background", true);
    AddCommand(view, ID_DRAW_TABLES, "Draw &tables", true);
    AddCommand(view, ID_DRAW_KEYS, "Draw &keys", true);
    AddCommand(view, ID_DRAW_ICONS, "Draw &icons", true);
    view->addSeparator();
    AddCommand(view, ID_DISPLAY_ECR_IMAGE, "Display &ECR bitmap image", true);
    QMenu* tools = menuBar()->addMenu("&Tools");
    AddCommand(tools, ID_CONVERT, "&Convert to ECR file");
    QMenu* help = menuBar()->addMenu("&Help");
    AddCommand(help, ID_APP_ABOUT, "&About Jex_Tablemap...");

    QToolBar* bar = addToolBar("Commands");
    bar->setObjectName("toolBar");
    // The commands used all the time; the rest are in the menus.
    for (int id : std::initializer_list<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_EDIT_DELETE, 0, ID_SELECTION_MODE, ID_PLACE_RECT,
                   ID_PLACE_ROUND, 0, ID_DRAW_BACKGROUND, ID_DRAW_TABLES, ID_DRAW_KEYS, ID_DRAW_ICONS, 0, ID_CONVERT,
                   ID_DISPLAY_ECR_IMAGE}) {
        // A 0 in the list marks a separator; no command id is 0.
        if (id == 0)
            bar->addSeparator();
        else
            bar->addAction(Command(id));
    }
    // Short labels for the toolbar buttons; each tooltip is the full menu text with the mnemonic
    // '&' removed, so "Draw &tables" becomes "Draw tables".
    const struct {
        int id;
        const char* text;
    } shortTexts[] = {{ID_PLACE_RECT, "Rectangle"}, {ID_PLACE_ROUND, "Round"}, {ID_SELECTION_MODE, "Select"},
                      {ID_DRAW_BACKGROUND, "Background"}, {ID_DRAW_TABLES, "Tables"}, {ID_DRAW_KEYS, "Keys"},
                      {ID_DRAW_ICONS, "Icons"}, {ID_CONVERT, "Convert"}, {ID_DISPLAY_ECR_IMAGE, "ECR image"}};
    for (const auto& entry : shortTexts) {
        Command(entry.id)->setIconText(entry.text);
        Command(entry.id)->setToolTip(Command(entry.id)->text().remove('&'));
    }
    Command(ID_EDIT_DELETE)->setShortcut(QKeySequence::Delete);
    Command(ID_EDIT_DELETE)->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Command(ID_FILE_NEW)->setShortcut(QKeySequence::New);
    Command(ID_FILE_OPEN)->setShortcut(QKeySequence::Open);
    Command(ID_FILE_SAVE)->setShortcut(QKeySequence::Save);

    CTablemapView* v = m_view;
    connect(Command(ID_FILE_NEW), &QAction::triggered, v, &CTablemapView::OnFileNew);
    connect(Command(ID_FILE_OPEN), &QAction::triggered, v, &CTablemapView::OnFileOpen);
    connect(Command(ID_FILE_SAVE), &QAction::triggered, v, &CTablemapView::OnFileSave);
    connect(Command(ID_APP_EXIT), &QAction::triggered, this, &QWidget::close);
    connect(Command(ID_APP_ABOUT), &QAction::triggered, this, &CMainFrame::OnAppAbout);
    connect(Command(ID_CHANGE_TO_NEW), &QAction::triggered, this, &CMainFrame::OnChangeToNew);
    connect(Command(ID_EDIT_DELETE), &QAction::triggered, v, &CTablemapView::OnEditDelete);
    connect(Command(ID_CLEAR_SCREEN), &QAction::triggered, v, &CTablemapView::OnClearScreen);
    connect(Command(ID_BACKGROUND), &QAction::triggered, v, &CTablemapView::OnBackground);
    const int switches[] = {ID_DRAW_BACKGROUND, ID_DRAW_TABLES, ID_DRAW_KEYS, ID_DRAW_ICONS};
    for (int i = 0; i < 4; ++i)
        connect(Command(switches[i]), &QAction::triggered, v, [v, i](bool on) { v->OnDrawSwitch(i, on); });
    connect(Command(ID_CONVERT), &QAction::triggered, v, &CTablemapView::OnConvert);
    connect(Command(ID_PLACE_RECT), &QAction::triggered, v, &CTablemapView::OnPlaceRect);
    connect(Command(ID_PLACE_ROUND), &QAction::triggered, v, &CTablemapView::OnPlaceRound);
    connect(Command(ID_SYSTEM_FUNCTIONS), &QAction::triggered, v, &CTablemapView::OnSystemFunctions);
    connect(Command(ID_EXISTING_FUNCTIONS), &QAction::triggered, v, &CTablemapView::OnExistingFunctions);
    connect(Command(ID_PLACE_BITMAPS), &QAction::triggered, v, &CTablemapView::OnPlaceBitmaps);
    connect(Command(ID_SELECT_BACKGROUND), &QAction::triggered, v, &CTablemapView::OnSelectBackground);
    connect(Command(ID_NEXT_OBJECT), &QAction::triggered, v, &CTablemapView::OnNextObject);
    connect(Command(ID_SELECTION_MODE), &QAction::triggered, v, &CTablemapView::OnSelectionMode);
    connect(Command(ID_DISPLAY_ECR_IMAGE), &QAction::triggered, v, &CTablemapView::OnDisplayEcrImage);
    connect(Command(ID_EDIT_CUT), &QAction::triggered, v, &CTablemapView::OnEditCut);
    connect(Command(ID_EDIT_COPY), &QAction::triggered, v, &CTablemapView::OnEditCopy);
    connect(Command(ID_EDIT_PASTE), &QAction::triggered, v, &CTablemapView::OnEditPaste);
    // The view signals switch changes, and the toolbar and menu checks follow through
    // SyncSwitches.
    connect(v, &CTablemapView::SwitchesChanged, this, &CMainFrame::SyncSwitches);

    // The initial update sets the editor's switches first, so SyncSwitches reads their starting
    // values.
    m_view->OnInitialUpdate();
    SyncSwitches();
    const TablemapSettings& s = session.Settings();
    // The title is built from message 1 of the session's messages together with the settings.
    setWindowTitle(JexToDisplay(WindowTitle(session.Messages().Text(1), s)));
    // The window takes its size and position from the stored settings.
    resize(s.width, s.height);
    move(s.left, s.top);
}

QAction* CMainFrame::AddCommand(QMenu* menu, int id, const QString& text, bool checkable)
{
    auto* action = menu->addAction(text);
    action->setData(id);
    action->setObjectName(QString("command%1").arg(id));
    action->setCheckable(checkable);
    m_commands[id] = action;
    return action;
}

QAction* CMainFrame::Command(int id) const
{
    const auto found = m_commands.find(id);
    // An unknown id gives nullptr; the constructor dereferences Command's result directly, so it
    // only uses ids that were added.
    return found == m_commands.end() ? nullptr : found->second;
}

void CMainFrame::SyncSwitches()
{
    const CTablemapEditor& editor = m_session.Editor();
    // Each drawing action shows whether the editor currently shows that layer.
    Command(ID_DRAW_BACKGROUND)->setChecked(editor.IsShown(CTablemapEditor::kBackground));
    Command(ID_DRAW_TABLES)->setChecked(editor.IsShown(CTablemapEditor::kTables));
    Command(ID_DRAW_KEYS)->setChecked(editor.IsShown(CTablemapEditor::kKeys));
    Command(ID_DRAW_ICONS)->setChecked(editor.IsShown(CTablemapEditor::kIcons));
    // The ECR image action follows the session's preview state rather than an editor switch.
    Command(ID_DISPLAY_ECR_IMAGE)->setChecked(m_session.InPreview());
}

void CMainFrame::OnChangeToNew()
{
    // The flag is set before close(), so it is already in the session's settings when closeEvent
    // calls Exit.
    m_session.Settings().backToDesigner = true;
    close();
}

void CMainFrame::OnAppAbout()
{
    CJexMsgBox::Information(this, "Jex_Tablemap Version 1.0", "About Check Window");
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // m_exited keeps a second close event from calling Exit again.
    if (!m_exited) {
        m_exited = true;
        // frameGeometry is the window including its frame.
        const QRect r = frameGeometry();
        m_session.Exit(r.left(), r.top(), r.width(), r.height());
    }
    // The close is always accepted; no question about saving is asked here.
    event->accept();
}

} // namespace Tablemap
