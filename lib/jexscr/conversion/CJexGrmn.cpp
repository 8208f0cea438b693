/*
 * A dialog that gathers bitmap files into a list of slots, shows the chosen slot's picture scaled
 * to fit, and offers delete, reorder, editing in an external image editor and a file-kind choice.
 * Slot contents, cursor, folders and report texts live in m_rules; each handler changes m_rules
 * first, then RefreshSlots rewrites the list from it, ShowPreview reloads the picture from the
 * work copy, and the message box is emptied or gets the report. Folder setup runs once, on the
 * first show, through setVisible. Files from the file dialog and from drag and drop both go
 * through AddFiles.
 */
#include "CJexGrmn.h"

#include "BmpImage.h"
#include "CCtrlCmn.h"
#include "CJexBrop.h"
#include "CJexMsgBox.h"
#include "CToolRunner.h"
#include "CUTCldl.h"
#include "CUTDodl.h"
#include "ConvFileIo.h"
#include "FindBmpEditor.h"
#include "JexAccessible.h"
#include "JexDisplayText.h"
#include "OptionRules.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontDatabase>
#include <QSignalBlocker>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString Shown(const std::string& text)
{
    return JexToDisplay(text);
}

// Paths in the file system's own byte encoding, so that m_rules opens the same files the dialog or
// the drop named.
std::string Bytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// An unreadable or undecodable file gives a null image, which leaves the view blank. Rows are
// copied one by one at three bytes a pixel, because QImage scan lines are padded to a multiple of
// four bytes.
QImage PreviewImage(const std::string& path)
{
    std::string bytes;
    RgbImage picture;
    if (!ConvReadFile(path, bytes) || DecodeBmp(bytes, picture) != BmpError::None)
        return {};
    QImage image(picture.width, picture.height, QImage::Format_RGB888);
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.Pixel(0, y), static_cast<std::size_t>(picture.width) * 3, image.scanLine(y));
    return image;
}

} // namespace

CGrmnView::CGrmnView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("viewPreview");
    setMinimumSize(200, 200);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void CGrmnView::SetImage(const QImage& image)
{
    m_image = image;
    update();
}

// Shrinks a picture to fit the area keeping its shape, never enlarges it, and centres it. A
// 400x100 picture in a 200x200 area gives percent 50, so 200x50 at offset (0, 75). Whole percents
// round down, and max(…, 1) keeps at least one pixel where a huge picture rounds to 0 percent.
QRect CGrmnView::PictureRect(QSize picture, QRect area)
{
    int w = picture.width();
    int h = picture.height();
    if (w <= 0 || h <= 0 || area.width() <= 0 || area.height() <= 0)
        return {};
    if (w > area.width()) {
        const int percent = area.width() * 100 / w;
        w = w * percent / 100;
        h = h * percent / 100;
    }
    if (h > area.height()) {
        const int percent = area.height() * 100 / h;
        w = w * percent / 100;
        h = h * percent / 100;
    }
    return {area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2, std::max(w, 1), std::max(h, 1)};
}

void CGrmnView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_image.isNull())
        return;
    // A two-pixel margin keeps the picture off the frame drawn above.
    const QRect area = rect().adjusted(2, 2, -2, -2);
    painter.drawImage(PictureRect(m_image.size(), area), m_image);
}

CJexGrmn::CJexGrmn(int mode, QWidget* parent)
    : QDialog(parent), m_mode(mode)
{
    setAcceptDrops(true);
    auto* labelFiles = new QLabel("Select files(&F) :", this);
    m_listSlots = new QListWidget(this);
    m_listSlots->setObjectName("listSlots");
    m_listSlots->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listSlots->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_listSlots->setMinimumWidth(260);
    // JexLabelFor also names the list "Select files" for a screen reader and sends Alt+F to it.
    JexLabelFor(labelFiles, m_listSlots);

    // Buttons are not auto-default, so Enter always reaches Convert, the only default button,
    // whatever button has focus.
    const auto button = [this](const char* text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    m_buttonSelect = button("Select(&S)", "buttonSelect");
    m_buttonDelete = button("Delete(&D)", "buttonDelete");
    m_buttonUp = button("Up(&U)", "buttonUp");
    m_buttonDown = button("Down(&W)", "buttonDown");
    m_buttonEditor = button("Editor(&E)", "buttonEditor");
    auto* labelView = new QLabel("View", this);
    m_view = new CGrmnView(this);
    m_editMessage = new QPlainTextEdit(this);
    m_editMessage->setObjectName("editMessage");
    m_editMessage->setAccessibleName(tr("Messages"));
    m_editMessage->setReadOnly(true);
    m_editMessage->setMaximumHeight(90);
    m_buttonReverse = button("Reverse(&R)", "buttonReverse");
    m_buttonConvert = button("Convert(&C)", "buttonConvert");
    m_buttonConvert->setDefault(true);
    m_buttonExit = button("Exit", "buttonExit");
    auto* labelFile = new QLabel("FILE(&L):", this);
    m_comboFile = new QComboBox(this);
    m_comboFile->setObjectName("comboFile");
    m_comboFile->setMinimumWidth(140);
    labelFile->setBuddy(m_comboFile);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {m_buttonSelect, m_buttonDelete, m_buttonUp, m_buttonDown})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_buttonEditor);
    auto* viewColumn = new QVBoxLayout;
    viewColumn->addWidget(labelView);
    viewColumn->addWidget(m_view, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(labelFile);
    bottom->addWidget(m_comboFile);
    bottom->addStretch(1);
    bottom->addWidget(m_buttonReverse);
    bottom->addWidget(m_buttonConvert);
    bottom->addWidget(m_buttonExit);

    auto* layout = new QGridLayout(this);
    layout->addWidget(labelFiles, 0, 0);
    layout->addWidget(m_listSlots, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addLayout(viewColumn, 0, 2, 2, 1);
    layout->addWidget(m_editMessage, 2, 0, 1, 3);
    layout->addLayout(bottom, 3, 0, 1, 3);
    layout->setColumnStretch(2, 1);
    // The file kind is read first on its row, before the buttons to its right.
    setTabOrder(m_editMessage, m_comboFile);

    connect(m_buttonSelect, &QPushButton::clicked, this, &CJexGrmn::OnBnClickedButtonSelect);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CJexGrmn::OnBnClickedButtonDelete);
    connect(m_buttonUp, &QPushButton::clicked, this, &CJexGrmn::OnBnClickedButtonUp);
    connect(m_buttonDown, &QPushButton::clicked, this, &CJexGrmn::OnBnClickedButtonDown);
    connect(m_buttonEditor, &QPushButton::clicked, this, &CJexGrmn::OnBnClickedButtonEditor);
    connect(m_buttonReverse, &QPushButton::clicked, this, &CJexGrmn::OnBnClickedButtonReverse);
    connect(m_buttonConvert, &QPushButton::clicked, this, &CJexGrmn::OnBnClickedButtonConvert);
    connect(m_buttonExit, &QPushButton::clicked, this, &CJexGrmn::OnBnClickedButtonExit);
    // RefreshSlots blocks this signal while it rebuilds the list, so only the operator's moves
    // reach SetCursor.
    connect(m_listSlots, &QListWidget::currentRowChanged, this, &CJexGrmn::OnLbnSelchangeListSlots);
    // activated fires only on the operator's choice, not on the setCurrentIndex that puts back a
    // cancelled choice.
    connect(m_comboFile, &QComboBox::activated, this, &CJexGrmn::OnCbnSelchangeComboFile);
}

CJexGrmn::~CJexGrmn() = default;

void CJexGrmn::setVisible(bool visible)
{
    // m_initDone limits OnInitDialog to the first show; hiding and showing again does not repeat
    // it.
    if (visible && !m_initDone) {
        m_initDone = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

bool CJexGrmn::OnInitDialog()
{
    m_rules.InitSlots();
    m_rules.ClearSettings();
    m_rules.SetHoldsFiles(false);
    ReleasePreview();
    ConvFolders& folders = m_rules.Folders();
    // Mode 2 reads the folders of kind DEFBS_ENV_FOLDER_PRTLOGO, every other mode those of
    // DEFBS_ENV_FOLDER_TCHKEY.
    const DEFBS_TYPE_ENVSTR kind = m_mode == 2 ? DEFBS_ENV_FOLDER_PRTLOGO : DEFBS_ENV_FOLDER_TCHKEY;
    if (!ReadConvFolders(kind, folders))
        return false;
    if (!CCtrlCmn().CreateOneDir(folders.programDir))
        return false;
    // The work folder is emptied before the run folder is made inside it.
    UTBmjex::ClearWorkFol(folders.workDir);
    // The working copies of this run go into a folder of its own inside the work folder.
    m_runFolder = std::make_unique<CConvRunFolder>(folders.workDir);
    if (m_runFolder->Path().empty())
        return false;
    // From here on, every WorkFile path points into the run folder, which m_runFolder keeps for
    // the dialog's lifetime.
    folders.workDir = m_runFolder->Path();
    return true;
}

void CJexGrmn::InitSlotList()
{
    m_rules.InitSlots();
    RefreshSlots();
}

// Brings the item count to ListMax by dropping items from the end or adding blank ones (5 items
// with a maximum of 3 lose the last two), rewrites each line from m_rules and puts the selection
// back on m_rules' cursor.
void CJexGrmn::RefreshSlots()
{
    const QSignalBlocker block(m_listSlots);
    const int max = m_rules.ListMax();
    while (m_listSlots->count() > max)
        delete m_listSlots->takeItem(m_listSlots->count() - 1);
    while (m_listSlots->count() < max)
        m_listSlots->addItem(QString());
    for (int slot = 0; slot < max; ++slot)
        RefreshLine(slot);
    if (max > 0)
        m_listSlots->setCurrentRow(m_rules.Cursor());
}

void CJexGrmn::RefreshLine(int slot)
{
    // A slot beyond the list's items is ignored.
    if (QListWidgetItem* item = m_listSlots->item(slot))
        item->setText(Shown(m_rules.Line(slot)));
}

QString CJexGrmn::MessageText() const
{
    return m_editMessage->toPlainText();
}

void CJexGrmn::SetMessage(const std::string& text)
{
    // The report's lines end in CR LF; the box shows plain line breaks.
    QString shown = Shown(text);
    shown.remove(QLatin1Char('\r'));
    m_editMessage->setPlainText(shown);
}

// m_rules copies the files and returns the report; the preview is loaded only when files are held,
// and the report replaces whatever the box showed.
bool CJexGrmn::AddFiles(const QStringList& paths)
{
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(paths.size()));
    for (const QString& path : paths)
        list.push_back(Bytes(path));
    const std::string report = m_rules.AddFiles(list);
    RefreshSlots();
    if (m_rules.HoldsFiles())
        ShowPreview();
    SetMessage(report);
    return true;
}

void CJexGrmn::ShowPreview()
{
    // The picture comes from the work copy, not the original file, so edits made in the editor
    // show here; an empty slot clears the view.
    const int slot = m_rules.Cursor();
    if (m_rules.Used(slot))
        m_view->SetImage(PreviewImage(m_rules.Folders().WorkFile(m_rules.Name(slot))));
    else
        m_view->SetImage({});
}

void CJexGrmn::ReleasePreview()
{
    m_view->SetImage({});
}

void CJexGrmn::Convert()
{
    if (!m_rules.HoldsFiles())
        SetMessage(CGrmnRules::kMsgNoConversionFile);
}

// After this, reject and the next kind change ask no confirmation, since both test HoldsFiles.
void CJexGrmn::ChangeFile()
{
    ReleasePreview();
    m_rules.SetHoldsFiles(false);
}

void CJexGrmn::Reverse() {}

void CJexGrmn::ShowGuide() {}

// Turns the folder's file-system bytes back into a path the file dialog can open.
QString CJexGrmn::KindFolder() const
{
    return QFile::decodeName(QByteArray::fromStdString(m_rules.Folders().kindDir));
}

void CJexGrmn::SelectFiles()
{
    QFileDialog dialog(this, QString(), KindFolder(), "bitmap file(*.bmp *.BMP)");
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::ReadOnly, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // More files than slots go to AddFiles too, which counts them in its report.
    AddFiles(dialog.selectedFiles());
}

// accept() closes without the confirmation that reject asks for when files are held.
void CJexGrmn::EndNormally(const QString& written)
{
    ReleasePreview();
    CUTDodl done(this, written);
    done.exec();
    accept();
}

// Escape, the window's close button and Exit all come here; with files held, the dialog stays open
// unless the confirmation is accepted.
void CJexGrmn::reject()
{
    if (m_rules.HoldsFiles()) {
        CUTCldl confirm(this);
        if (confirm.exec() != QDialog::Accepted)
            return;
    }
    ReleasePreview();
    QDialog::reject();
}

void CJexGrmn::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Only local files are kept; other dropped URLs are passed over without a word.
void CJexGrmn::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    AddFiles(paths);
}

void CJexGrmn::OnBnClickedButtonSelect()
{
    SelectFiles();
}

void CJexGrmn::OnBnClickedButtonDelete()
{
    // Delete, Up and Down share one order: change m_rules, rebuild the list, reload the preview
    // for the cursor m_rules now holds, and empty the message box.
    m_rules.ClearSlot(-1, true);
    RefreshSlots();
    ShowPreview();
    SetMessage({});
}

void CJexGrmn::OnBnClickedButtonUp()
{
    m_rules.Up();
    RefreshSlots();
    ShowPreview();
    SetMessage({});
}

void CJexGrmn::OnBnClickedButtonDown()
{
    m_rules.Down();
    RefreshSlots();
    ShowPreview();
    SetMessage({});
}

void CJexGrmn::OnBnClickedButtonEditor()
{
    const int slot = m_rules.Cursor();
    if (!m_rules.Used(slot))
        return;
    const OptionStart options = COptionRules().Start();
    std::string editor;
    // An editor set in the options is taken first, else the desktop's editor for bitmaps; with
    // neither, the operator is asked.
    if (options.shown.specifyImage && !options.shown.imageEditor.empty())
        editor = options.shown.imageEditor;
    else if (!FindBmpEditor(editor)) {
        AskForImageEditor();
        return;
    }
    // The work copy is passed in quotes, so a path with spaces reaches the editor as one argument.
    const std::string command = editor + " \"" + m_rules.Folders().WorkFile(m_rules.Name(slot)) + "\"";
    CToolRunner runner(this);
    (void)runner.Run(QString(), QFile::decodeName(QByteArray::fromStdString(command)), QString());
    // A failed start beeps and shows the whole command, so the operator can see which editor was
    // tried.
    if (!runner.WasStarted()) {
        CJexMsgBox::Beep();
        CJexMsgBox::ErrorWithDetail(this, tr("The image editor could not be started."),
                                    tr("Command: %1\nAnother one is chosen under \"Image Editor\" in the Option dialog "
                                       "(Branch Management, menu Tool, Option...).")
                                        .arg(JexToDisplay(command)));
    }
    ShowPreview();
}

void CJexGrmn::AskForImageEditor()
{
    // Without a word the button would seem broken: the operator is told where one is chosen, and
    // may choose one at once.
    const QMessageBox::StandardButton answer = CJexMsgBox::Question(
        this,
        tr("No image editor is set, and the desktop names none for bitmaps.\n\n"
           "An image editor is chosen under \"Image Editor\" in the Option dialog\n"
           "(Branch Management, menu Tool, Option...).\n\nOpen the Option dialog now?"),
        QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;
    CJexBrop options(this);
    // An accepted Option dialog leads to another try, which reads the options anew and asks again
    // if still no editor is found.
    if (options.DoModal() == QDialog::Accepted)
        OnBnClickedButtonEditor();
}

void CJexGrmn::OnBnClickedButtonReverse()
{
    Reverse();
}

void CJexGrmn::OnBnClickedButtonConvert()
{
    Convert();
}

void CJexGrmn::OnBnClickedButtonExit()
{
    reject();
}

void CJexGrmn::OnLbnSelchangeListSlots(int row)
{
    // A row of -1 comes when the list has no current item and leaves the cursor as it is.
    if (row < 0)
        return;
    m_rules.SetCursor(row);
    ShowPreview();
    SetMessage({});
}

void CJexGrmn::OnCbnSelchangeComboFile(int index)
{
    // m_fileChoice holds the last accepted kind; choosing it again does nothing, and a refusal to
    // clear the held files puts the combo back on it.
    if (index == m_fileChoice)
        return;
    if (m_rules.HoldsFiles() &&
        CJexMsgBox::Question(this, "Current setting will be cleared.\n\nDo you want to continue?", QString(),
                             QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) != QMessageBox::Ok) {
        m_comboFile->setCurrentIndex(m_fileChoice);
        return;
    }
    m_fileChoice = index;
    ChangeFile();
}
