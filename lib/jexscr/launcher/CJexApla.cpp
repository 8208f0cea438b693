/*
 * Builds the launcher's menu bar, branch bar and picture-button grid from the function table.
 * Start-up is deferred to the first exec or show: it finds or makes an installation, asks for a
 * data folder if there is none, records the installation, places the window and fills the branch
 * bar. Every button and its menu item lead to Perform, which runs the function and then rebuilds
 * the branch bar. The current branch's mask, ANDed with the built mask, shows or hides the buttons
 * and enables or greys the menu items. The window's corner and size are stored when a shown
 * launcher ends, and are used again at the next start.
 */
#include "CJexApla.h"

#include "CJexGrmnk.h"
#include "CJexGrmnl.h"
#include "CJexSdmn.h"

#include "CDlgComSet.h"
#include "CJexCtrlApi.h"
#include "CJexBrmn.h"
#include "CJexBrop.h"
#include "CJexFirstStartDlg.h"
#include "CJexMsgBox.h"
#include "CJexVrmn.h"
#include "CToolRunner.h"
#include "JexAccessible.h"
#include "JexDisplayText.h"
#include "JexInstallation.h"
#include "JexPath.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

constexpr int kPictureSize = 80;
// The button is 8 px larger than its 80 px picture (88 x 88), which leaves 4 px on each side.
constexpr int kButtonSize = kPictureSize + 8;

// "Branch Management(&B)..." -> "Branch Management": what a button's tip and accessible name say.
QString PlainName(std::string_view menuText)
{
    return JexPlainText(QString::fromLatin1(menuText.data(), qsizetype(menuText.size())));
}

std::size_t Index(JexAplaFunc func)
{
    // The enumerators are used directly as array indices, so they must run from 0 to 7 to fit
    // m_buttons and m_menuItems.
    return static_cast<std::size_t>(func);
}

} // namespace

CJexApla::CJexApla(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("CJexApla");
    setWindowTitle("Orlak");
    setWindowIcon(QIcon(kJexAplaSuiteIcon));
    // CreateMenu must run first, because it makes the m_menuBar that setMenuBar takes.
    CreateMenu();
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(CreateBranchBar());
    layout->addWidget(CreateButtonGrid());
    // The size never changes, whatever the branch offers: a stored position is only used for
    // a window of the same size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Comes last because it reads the buttons and menu items that the two Create calls have just
    // stored.
    ConnectControls();
}

CJexApla::~CJexApla() = default;

void CJexApla::CreateMenu()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName("menuBar");
    // The menu is drawn inside the window even where the platform has a global menu bar, so it
    // stays part of the fixed-size layout.
    m_menuBar->setNativeMenuBar(false);
    QMenu* function = m_menuBar->addMenu(tr("Function(&F)"));
    function->setObjectName("menuFunction");
    QMenu* help = m_menuBar->addMenu(tr("Help(&H)"));
    help->setObjectName("menuHelp");
    // Each table entry goes to the Help or the Function menu, named by its prefix plus the table
    // name; for example, a Help entry named X becomes "helpX".
    for (const JexAplaFuncInfo& info : JexAplaFunctions()) {
        QMenu* menu = info.menu == JexAplaMenu::Help ? help : function;
        QAction* item = menu->addAction(QString::fromLatin1(info.menuText.data(), qsizetype(info.menuText.size())));
        const QString prefix = info.menu == JexAplaMenu::Help ? "help" : "function";
        item->setObjectName(prefix + QString::fromLatin1(info.name.data(), qsizetype(info.name.size())));
        m_menuItems[Index(info.func)] = item;
    }
    m_functionGmsg = function->addAction("Graphic Message(&M)...");
    m_functionGmsg->setObjectName("functionGmsg");
    // Hidden when the graphic message tool is absent; SetBuiltFunctions can change this later.
    m_functionGmsg->setVisible(JexAplaHasGraphicMessageTool());
    function->addSeparator();
    m_functionExitorlak = function->addAction("Orlak Exit(&X)");
    m_functionExitorlak->setObjectName("functionExitorlak");
}

QWidget* CJexApla::CreateBranchBar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName("barBranch");
    bar->setFrameShape(QFrame::StyledPanel);
    m_comboBrn = new QComboBox(bar);
    m_comboBrn->setObjectName("comboBrn");
    // Sized for names of ordinary length, never for the longest branch: the launcher keeps one size.
    m_comboBrn->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_comboBrn->setMinimumContentsLength(14);
    m_comboBrn->setAccessibleName("Branch");
    auto* labelEcr = new QLabel("ECR:", bar);
    labelEcr->setObjectName("labelEcr");
    m_editEcr = new QLineEdit(bar);
    m_editEcr->setObjectName("editEcr");
    m_editEcr->setReadOnly(true);
    // The field only shows the model, so Tab never stops on it.
    m_editEcr->setFocusPolicy(Qt::NoFocus);
    // Ten 'M' advances are divided by ten before the multiply, then scaled to nine characters,
    // plus 12 px. For example, an advance of 105 px gives 105/10 = 10, then 10*9 + 12 = 102 px.
    m_editEcr->setFixedWidth(m_editEcr->fontMetrics().horizontalAdvance(QString(10, u'M')) / 10 * 9 + 12);
    labelEcr->setBuddy(m_editEcr);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 4, 6, 4);
    // Stretch 1 gives all spare width to the combo box; the ECR field keeps its fixed width.
    layout->addWidget(m_comboBrn, 1);
    layout->addSpacing(6);
    layout->addWidget(labelEcr);
    layout->addWidget(m_editEcr);
    return bar;
}

QWidget* CJexApla::CreateButtonGrid()
{
    auto* grid = new QWidget(this);
    grid->setObjectName("gridFunctions");
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const auto makeButton = [&](const QString& name) {
        auto* button = new QToolButton(grid);
        button->setObjectName(name);
        button->setFixedSize(kButtonSize, kButtonSize);
        button->setIconSize(QSize(kPictureSize, kPictureSize));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // A hidden button keeps its cell, so that the grid never moves.
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
        return button;
    };
    for (const JexAplaFuncInfo& info : JexAplaFunctions()) {
        QToolButton* button = makeButton("button" + QString::fromLatin1(info.name.data(), qsizetype(info.name.size())));
        button->setIcon(QIcon(JexAplaPicture(info.func)));
        button->setToolTip(PlainName(info.menuText));
        button->setAccessibleName(PlainName(info.menuText));
        // The row and column come from the table; the button is stored by its enum index, not by
        // its place in the grid.
        layout->addWidget(button, info.row, info.column);
        m_buttons[Index(info.func)] = button;
    }
    // Fills the one cell that no function takes. It is disabled and hidden, but it keeps its size,
    // so the grid stays the same.
    m_buttonUnused = makeButton("buttonUnused");
    m_buttonUnused->setEnabled(false);
    m_buttonUnused->hide();
    layout->addWidget(m_buttonUnused, kJexAplaUnusedRow, kJexAplaUnusedColumn);
    return grid;
}

void CJexApla::ConnectControls()
{
    // Uses activated rather than currentIndexChanged, so the handler fires only on the operator's
    // choice. The clear, addItem and setCurrentIndex calls in ResetDlgBar do not re-enter it.
    connect(m_comboBrn, &QComboBox::activated, this, &CJexApla::OnCbnSelchangeComboBrn);
    const auto button = [this](JexAplaFunc func) { return m_buttons[Index(func)]; };
    const auto item = [this](JexAplaFunc func) { return m_menuItems[Index(func)]; };
    connect(button(JexAplaFunc::Brmn), &QToolButton::clicked, this, &CJexApla::OnBnClickedButtonBrmn);
    connect(button(JexAplaFunc::Pgmn), &QToolButton::clicked, this, &CJexApla::OnBnClickedButtonPgmn);
    connect(button(JexAplaFunc::Ejmn), &QToolButton::clicked, this, &CJexApla::OnBnClickedButtonEjmn);
    connect(button(JexAplaFunc::Sdmn), &QToolButton::clicked, this, &CJexApla::OnBnClickedButtonSdmn);
    connect(button(JexAplaFunc::Grmnl), &QToolButton::clicked, this, &CJexApla::OnBnClickedButtonGrmnl);
    connect(button(JexAplaFunc::Grmnk), &QToolButton::clicked, this, &CJexApla::OnBnClickedButtonGrmnk);
    connect(button(JexAplaFunc::Pemn), &QToolButton::clicked, this, &CJexApla::OnBnClickedButtonPemn);
    connect(button(JexAplaFunc::Vrmn), &QToolButton::clicked, this, &CJexApla::OnBnClickedButtonVrmn);
    connect(item(JexAplaFunc::Brmn), &QAction::triggered, this, &CJexApla::OnFunctionBrmn);
    connect(item(JexAplaFunc::Pgmn), &QAction::triggered, this, &CJexApla::OnFunctionPgmn);
    connect(item(JexAplaFunc::Ejmn), &QAction::triggered, this, &CJexApla::OnFunctionEjmn);
    connect(item(JexAplaFunc::Sdmn), &QAction::triggered, this, &CJexApla::OnFunctionSdmn);
    connect(item(JexAplaFunc::Grmnl), &QAction::triggered, this, &CJexApla::OnFunctionGrmnl);
    connect(item(JexAplaFunc::Grmnk), &QAction::triggered, this, &CJexApla::OnFunctionGrmnk);
    connect(item(JexAplaFunc::Pemn), &QAction::triggered, this, &CJexApla::OnFunctionPemn);
    // The version entry sits in the Help menu, but like every other entry it reaches Perform.
    connect(item(JexAplaFunc::Vrmn), &QAction::triggered, this, &CJexApla::OnHelpVrmn);
    connect(m_functionGmsg, &QAction::triggered, this, &CJexApla::OnFunctionGmsg);
    connect(m_functionExitorlak, &QAction::triggered, this, &CJexApla::OnFunctionExitorlak);
}

// ---- start and end ---------------------------------------------------------------------------

bool CJexApla::Start()
{
    // Start-up runs once; later calls return the stored result, so a show after exec does not
    // repeat it.
    if (!m_initDone) {
        m_initDone = true;
        m_initOk = OnInitDialog();
    }
    return m_initOk;
}

int CJexApla::exec()
{
    if (!Start()) {
        // A failed start is never shown. done(Rejected) ends the launcher as a cancel, and because
        // m_shown is false, no position is stored.
        QDialog::done(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void CJexApla::setVisible(bool visible)
{
    if (visible && !Start()) {
        if (!m_shown)
            QDialog::done(Rejected);
        return;
    }
    QDialog::setVisible(visible);
    // Marks that a placed window exists whose position is worth storing.
    if (visible)
        m_shown = true;
}

void CJexApla::done(int result)
{
    // The position is stored only while the launcher has been shown and is still visible.
    // QDialog::done hides the window, so a second done stores nothing.
    if (m_shown && isVisible())
        OnDestroy();
    QDialog::done(result);
}

void CJexApla::keyPressEvent(QKeyEvent* event)
{
    // Escape is swallowed here; QDialog::keyPressEvent would otherwise reject and end the suite.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CJexApla::OnInitDialog()
{
    if (!FindInstallation())
        return false;
    // Each step that fails returns false, and the launcher then ends as a cancel.
    if (!m_rules.HasDataFolder() && !RunOptionsDialog())
        return false;
    // The tool programs started from the desktop's menu or a file manager find it from here.
    (void)JexRecordInstallation(JexNormalisePath("."));
    // Placed before the first show, so the window appears at its stored position.
    PlaceWindow();
    ResetDlgBar();
    return true;
}

bool CJexApla::FindInstallation()
{
    // Places given through SetInstallPlaces replace the default ones.
    const JexInstallPlaces places = m_places ? *m_places : CJexFirstStart::Places();
    // Entered, so that the tool programs started from here work on the same installation.
    const std::string found = CJexFirstStart::FoundInstallation(places);
    if (!found.empty() && CJexFirstStart::Enter(found))
        return true;
    // Reached also when the found installation exists but cannot be entered.
    if (CJexFirstStart::IsInstallation(places.userFolder) && CJexFirstStart::Enter(places.userFolder))
        return true;
    return RunFirstStart(places);
}

bool CJexApla::RunFirstStart(const JexInstallPlaces& places)
{
    CJexFirstStartDlg box(places);
    box.exec();
    std::string message;
    switch (box.Choice()) {
    case JexFirstStartChoice::Quit:
        return false;
    case JexFirstStartChoice::Create:
        // Create and OpenDemo return an error text, which is empty on success.
        message = CJexFirstStart::CreateInstallation(places);
        break;
    case JexFirstStartChoice::OpenDemo:
        message = CJexFirstStart::OpenDemo(places);
        break;
    }
    if (message.empty())
        return true;
    CJexMsgBox::Beep();
    // There is no parent, since start-up runs before the launcher is shown.
    CJexMsgBox::Error(nullptr, JexToDisplay(message));
    return false;
}

bool CJexApla::RunOptionsDialog()
{
    CJexBrop options(this);
    return options.DoModal() == QDialog::Accepted;
}

void CJexApla::PlaceWindow()
{
    // Polishing and activating the layout first makes width() and height() the fixed size before
    // the first show, so WindowPlace compares the stored size with the real one.
    ensurePolished();
    layout()->activate();
    std::vector<_ScreenDefinition_Rect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        // Each rectangle is stored as left, top, right, bottom, with right = left + width; for
        // example, a 1920 x 1040 area at (0,0) gives {0, 0, 1920, 1040}.
        screens.push_back({area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    }
    const auto place = CJexAplaRules::WindowPlace(m_rules.StoredWindow(), width(), height(), screens);
    // With no place returned, the window stays where the window system puts it.
    if (place)
        move(place->first, place->second);
}

void CJexApla::OnDestroy()
{
    // Where the window is (its frame's corner, which move() takes back) and its own size, which
    // is known before the window is shown and so can be compared at the next start.
    const QPoint corner = pos();
    (void)m_rules.StoreWindow({corner.x(), corner.y(), corner.x() + width(), corner.y() + height()});
}

// ---- functions ------------------------------------------------------------------------------

void CJexApla::EnableBtn(std::uint32_t mask)
{
    for (const JexAplaFuncInfo& info : JexAplaFunctions())
        MenuOnOff(mask & m_builtMask, info.bit, m_menuItems[Index(info.func)], m_buttons[Index(info.func)]);
}

void CJexApla::SetBuiltFunctions(std::uint32_t mask, bool graphicMessageTool)
{
    // Nothing is reapplied here: the new mask takes effect at the next EnableBtn, through
    // ResetDlgBar.
    m_builtMask = mask;
    m_functionGmsg->setVisible(graphicMessageTool);
}

void CJexApla::MenuOnOff(std::uint32_t flags, std::uint32_t bit, QAction* menuItem, QToolButton* button)
{
    const bool on = (flags & bit) != 0;
    // A null menu item or button is skipped. A hidden button keeps its grid cell through the
    // retain-size policy.
    if (menuItem)
        menuItem->setEnabled(on);
    if (!button)
        return;
    button->setVisible(on);
}

void CJexApla::ResetBtnStatus(const std::string& branch)
{
    EnableBtn(m_rules.FunctionMask(branch));
}

void CJexApla::ResetDlgBar()
{
    const JexAplaBar bar = m_rules.ReadBar();
    m_comboBrn->clear();
    // Each item's data holds the branch's raw name bytes, while its text holds the converted
    // display form.
    for (const std::string& name : bar.branches)
        m_comboBrn->addItem(JexToDisplay(name), QByteArray::fromStdString(name));
    m_comboBrn->setCurrentIndex(bar.selected);
    m_editEcr->setText(JexToDisplay(bar.ecrModel));
    // Functions are applied for the branch the definition files name, not for the combo box's
    // text.
    ResetBtnStatus(bar.branch);
}

void CJexApla::Perform(JexAplaFunc func)
{
    switch (func) {
    case JexAplaFunc::Brmn:
        RunBranchManagement();
        break;
    case JexAplaFunc::Pgmn:
    case JexAplaFunc::Ejmn:
    case JexAplaFunc::Pemn:
        RunToolProgram(func);
        break;
    case JexAplaFunc::Sdmn:
        RunSoundScreen();
        break;
    case JexAplaFunc::Grmnl:
        RunConversionScreen(2);
        break;
    case JexAplaFunc::Grmnk:
        RunConversionScreen(1);
        break;
    case JexAplaFunc::Vrmn:
        RunVersionDialog();
        break;
    }
    // Run after every function, since the screens and programs it starts can change the branch
    // list and the current branch.
    ResetDlgBar();
}

void CJexApla::RunBranchManagement()
{
    // Has no parent; the unique_ptr destroys the window when the function returns.
    const auto window = std::make_unique<CJexBrmn>(nullptr);
    // The callback opens the communication settings modally over whatever owner the branch screen
    // passes in.
    window->m_openCommunication = [](QWidget* owner) {
        CDlgComSet communication(owner);
        communication.DoModal();
    };
    window->exec();
}

void CJexApla::RunVersionDialog()
{
    CJexVrmn dialog(nullptr);
    dialog.exec();
}

void CJexApla::RunSoundScreen()
{
    CJexSdmn screen(nullptr);
    screen.exec();
}

void CJexApla::RunConversionScreen(int mode)
{
    // Mode 2 selects the graphic logo screen; any other value selects the touch key screen. Either
    // way the mode is passed on to the screen.
    if (mode == 2) {
        CJexGrmnl screen(mode, nullptr);
        screen.exec();
    } else {
        CJexGrmnk screen(mode, nullptr);
        screen.exec();
    }
}

void CJexApla::RunToolProgram(JexAplaFunc func)
{
    RunTool(JexAplaFuncOf(func).program, m_rules.ToolPath(func, m_toolFolder));
}

void CJexApla::RunGraphicMessageTool()
{
    std::string folder = m_toolFolder;
    // With no tool folder set, the suite's bin folder is asked for. If that is empty as well, the
    // path is empty and RunTool reports the program as missing.
    if (folder.empty())
        CJexCtrlApi().GetActFolPath(DEFBS_ENV_FOLDER_BIN, folder);
    RunTool(kJexAplaGmsgProgram, folder.empty() ? std::string() : JexJoinPath(folder, kJexAplaGmsgProgram));
}

void CJexApla::RunTool(std::string_view program, const std::string& path)
{
    // An empty message means the program was found at the path.
    std::string message = CJexAplaRules::ToolMissingMessage(program, path);
    if (message.empty()) {
        CToolRunner runner(this);
        (void)runner.Run(QFile::decodeName(QByteArray::fromStdString(path)), {}, {});
        // Run's return value is ignored; only WasStarted decides whether a "not started" message
        // follows.
        if (!runner.WasStarted())
            message = CJexAplaRules::ToolNotStartedMessage(program, path);
    }
    if (message.empty())
        return;
    // Any message, whether missing or not started, beeps and is shown over the launcher.
    CJexMsgBox::Beep();
    CJexMsgBox::Error(this, JexToDisplay(message));
}

void CJexApla::OnFunctionGmsg()
{
    RunGraphicMessageTool();
    // The bar is rebuilt just as Perform does it for the table's functions.
    ResetDlgBar();
}

void CJexApla::OnCbnSelchangeComboBrn(int index)
{
    // The index is -1 when the combo box is empty.
    if (index < 0)
        return;
    // The raw name comes from the item data, so it survives any display code page.
    const std::string name = m_comboBrn->itemData(index).toByteArray().toStdString();
    const JexAplaChoice choice = m_rules.ChooseBranch(name);
    // Only Stored means the branch was taken. For any other choice an error is shown, and the
    // rebuild below puts the combo box back on the current branch.
    if (choice != JexAplaChoice::Stored) {
        CJexMsgBox::Beep();
        CJexMsgBox::Error(this, JexToDisplay(m_rules.ChoiceMessage(choice, name)));
    }
    ResetDlgBar();
}

void CJexApla::OnBnClickedButtonBrmn() { Perform(JexAplaFunc::Brmn); }
void CJexApla::OnBnClickedButtonPgmn() { Perform(JexAplaFunc::Pgmn); }
void CJexApla::OnBnClickedButtonEjmn() { Perform(JexAplaFunc::Ejmn); }
void CJexApla::OnBnClickedButtonSdmn() { Perform(JexAplaFunc::Sdmn); }
void CJexApla::OnBnClickedButtonGrmnl() { Perform(JexAplaFunc::Grmnl); }
void CJexApla::OnBnClickedButtonGrmnk() { Perform(JexAplaFunc::Grmnk); }
void CJexApla::OnBnClickedButtonPemn() { Perform(JexAplaFunc::Pemn); }
void CJexApla::OnBnClickedButtonVrmn() { Perform(JexAplaFunc::Vrmn); }
void CJexApla::OnFunctionBrmn() { Perform(JexAplaFunc::Brmn); }
void CJexApla::OnFunctionPgmn() { Perform(JexAplaFunc::Pgmn); }
void CJexApla::OnFunctionEjmn() { Perform(JexAplaFunc::Ejmn); }
void CJexApla::OnFunctionSdmn() { Perform(JexAplaFunc::Sdmn); }
void CJexApla::OnFunctionGrmnl() { Perform(JexAplaFunc::Grmnl); }
void CJexApla::OnFunctionGrmnk() { Perform(JexAplaFunc::Grmnk); }
void CJexApla::OnFunctionPemn() { Perform(JexAplaFunc::Pemn); }
void CJexApla::OnHelpVrmn() { Perform(JexAplaFunc::Vrmn); }
// Rejecting goes through done, which stores the window position first.
void CJexApla::OnFunctionExitorlak() { reject(); }
