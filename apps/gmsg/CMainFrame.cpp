/*
 * The main window of the graphic message sender holds the document by value. Its fixed 400 x 400
 * client area has the tool dialog above the view. Opening a bitmap goes through the document, then
 * the title and view are refreshed and the document's messages are shown as boxes. Both send
 * commands open the port chosen in the tool dialog first, then find the file. They then confirm,
 * run the progress dialog, close the port and report how the send ended.
 */
#include "CMainFrame.h"

#include "CGMSG_TOOLView.h"
#include "CGmsgAboutDlg.h"
#include "CRacSendDlg.h"
#include "CToolDlg.h"
#include "GmsgPort.h"
#include "RacSendWorker.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr int kWindowSize = 400;

QString Native(const std::filesystem::path& path)
{
    // Decodes the path's native bytes the same way QFile::encodeName encodes them elsewhere, so
    // non-ASCII names survive both directions.
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

} // namespace

CMainFrame::CMainFrame(std::filesystem::path programFolder, QWidget* parent)
    : QMainWindow(parent), m_doc(std::move(programFolder))
{
    setObjectName("CMainFrame");
    // No minimise or maximise box and no sizing border.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(GmsgProgramIcon());
    CreateMenus();

    auto* central = new QWidget(this);
    central->setObjectName("central");
    m_toolDlg = new CToolDlg(central);
    m_view = new CGMSG_TOOLView(m_doc, central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolDlg);
    layout->addWidget(m_view, 1);
    setCentralWidget(central);
    CreateStatusBar();

    // The window is centred on the primary screen's available area, and the move is skipped when
    // there is no primary screen.
    setFixedSize(kWindowSize, kWindowSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kWindowSize / 2, kWindowSize / 2));
    }
    UpdateTitle();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::CreateMenus()
{
    QMenuBar* bar = menuBar();
    // Keeps the menu bar inside the window rather than in a platform-wide bar.
    bar->setNativeMenuBar(false);
    QMenu* file = bar->addMenu(tr("&File"));
    file->setObjectName("menuFile");
    m_fileOpen = file->addAction(tr("&Open(User Graphic Message for RAC)..."));
    m_fileOpen->setObjectName("fileOpen");
    m_fileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addSeparator();
    m_appExit = file->addAction(tr("E&xit"));
    m_appExit->setObjectName("appExit");

    QMenu* send = bar->addMenu(tr("&Send to ECR"));
    send->setObjectName("menuSend");
    m_sendConverted = send->addAction(tr("Send &Converted User Graphic Message"));
    m_sendConverted->setObjectName("sendConverted");
    m_sendConverted->setStatusTip("Send POP File To ECR");
    m_sendRacFile = send->addAction(tr("Send &RAC File"));
    m_sendRacFile->setObjectName("sendRacFile");

    QMenu* help = bar->addMenu(tr("&Help"));
    help->setObjectName("menuHelp");
    m_appAbout = help->addAction(tr("&About GMSG_TOOL..."));
    m_appAbout->setObjectName("appAbout");

    connect(m_fileOpen, &QAction::triggered, this, &CMainFrame::OnFileOpen);
    connect(m_appExit, &QAction::triggered, this, &CMainFrame::OnAppExit);
    connect(m_sendConverted, &QAction::triggered, this, &CMainFrame::OnSendConvertedGraphic);
    connect(m_sendRacFile, &QAction::triggered, this, &CMainFrame::OnSendRacFile);
    connect(m_appAbout, &QAction::triggered, this, &CMainFrame::OnAppAbout);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName("statusBar");
    bar->setSizeGripEnabled(false);
    // Three sunken panes, each at least as wide as "SCRL" plus 8 px.
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(indicator, bar);
        label->setObjectName(QStringLiteral("indicator") + indicator);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("SCRL") + 8);
        bar->addPermanentWidget(label);
    }
    // The message pane says "Ready" whenever no menu prompt is shown.
    connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& message) {
        if (message.isEmpty())
            bar->showMessage("Ready");
    });
    bar->showMessage("Ready");
}

void CMainFrame::UpdateTitle()
{
    setWindowTitle(m_doc.Title() + " - " + kGmsgTitle);
}

void CMainFrame::ShowBox(const GmsgBox& box)
{
    CGmsgMsgBox::Show(this, box);
}

// ---- File ----------------------------------------------------------------------------------

QString CMainFrame::ChooseBitmapFile()
{
    QFileDialog dialog(this, "Open");
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Bitmaps come from Windows machines as often as not: both cases of the extension.
    dialog.setNameFilter("BMP File (*.BMP *.bmp)");
    dialog.setDefaultSuffix("bmp");
    // A cancelled dialog or an empty selection gives an empty string, which callers treat as
    // nothing chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

void CMainFrame::OnFileOpen()
{
    const QString path = ChooseBitmapFile();
    if (!path.isEmpty())
        OpenDocument(path);
}

void CMainFrame::OpenDocument(const QString& path)
{
    // The boxes are shown after the title and view are updated, so they appear over the new
    // picture.
    const std::vector<GmsgMsg> messages = m_doc.OnOpenDocument(path);
    UpdateTitle();
    m_view->update();
    for (GmsgMsg message : messages)
        ShowBox(GmsgMessage(message));
}

void CMainFrame::OnAppExit()
{
    close();
}

// ---- Send to ECR ---------------------------------------------------------------------------

std::unique_ptr<CRacPort> CMainFrame::OpenChosenPort()
{
    // The device comes from the tool dialog's port choice, and timeouts are applied before Open.
    auto port = std::make_unique<CRacPort>(GmsgPortDevice(m_toolDlg->PortChoice()));
    port->SetTimeouts(m_timeouts);
    if (!port->Open()) {
        port.reset();
        ShowBox(GmsgMessage(GmsgMsg::ComOpenError));
        return nullptr;
    }
    return port;
}

void CMainFrame::SendFile(CRacPort& port, const QString& path)
{
    // Any answer other than Ok stops here, and the caller's unique_ptr then releases the port.
    if (CGmsgMsgBox::Show(this, GmsgConfirmSend(path)) != QMessageBox::Ok)
        return;
    // Stays an error unless the dialog reports another final notification.
    int final = kRacSendError;
    {
        // The scope ends the dialog before the port is closed below.
        CRacSendDlg progress(port, std::filesystem::path(QFile::encodeName(path).toStdString()), this);
        progress.exec();
        final = progress.FinalNotification();
    }
    // The worker has ended: the port is free to close before the operator reads the result.
    port.Close();
    // Done maps to a normal end and break to a break end. Any other notification is reported as an
    // error end.
    ShowBox(GmsgMessage(final == kRacSendDone    ? GmsgMsg::NormalEnd
                        : final == kRacSendBreak ? GmsgMsg::BreakEnd
                                                 : GmsgMsg::ErrorEnd));
}

void CMainFrame::OnSendConvertedGraphic()
{
    std::unique_ptr<CRacPort> port = OpenChosenPort();
    if (!port)
        return;
    // The port is opened before this check, so a missing package is reported only once the port
    // has opened. The port is released before the box.
    if (m_doc.ConvertedRacPath().empty()) {
        port.reset();
        ShowBox(GmsgMessage(GmsgMsg::NoBmpSelected));
        return;
    }
    SendFile(*port, Native(m_doc.ConvertedRacPath()));
}

QString CMainFrame::ChooseRacFile()
{
    // Starts in the program folder, where converted packages are written.
    QFileDialog dialog(this, "Open", Native(m_doc.ProgramFolder()));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The packages this program writes end in ".RAC": both cases of the extension.
    dialog.setNameFilter("RAC (*.rac *.RAC)");
    dialog.setDefaultSuffix("rac");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

void CMainFrame::OnSendRacFile()
{
    std::unique_ptr<CRacPort> port = OpenChosenPort();
    if (!port)
        return;
    const QString path = ChooseRacFile();
    // The title becomes the chosen file's base name, or empty when nothing was chosen. It stays
    // that way until UpdateTitle runs on the next open.
    setWindowTitle(path.isEmpty() ? QString() : QFileInfo(path).completeBaseName());
    if (path.isEmpty()) {
        port.reset();
        ShowBox(GmsgMessage(GmsgMsg::NoRacSelected));
        return;
    }
    SendFile(*port, path);
}

// ---- Help ----------------------------------------------------------------------------------

void CMainFrame::OnAppAbout()
{
    // Modal, and destroyed on return.
    CGmsgAboutDlg about(this);
    about.exec();
}
