/*
 * The sound screen, a QDialog of its own with the same frame. A list of kWavListMax slots mirrors
 * m_rules: each button edits the rules, then RefreshSlots redraws every line and SetMessage shows
 * the report. Start-up is deferred to the first show. m_player plays the working copy under the
 * cursor, and m_playing marks a sound still open, which is closed before the list changes, on
 * conversion, on Exit and on destruction. Convert writes the sound files through the rules and
 * ends the dialog as OK; Exit asks for confirmation while files are listed.
 */
#include "CJexSdmn.h"

#include "CCtrlCmn.h"
#include "CJexMsgBox.h"
#include "CUTCldl.h"
#include "CUTDodl.h"
#include "JexAccessible.h"
#include "JexDisplayText.h"
#include "UTBmjex.h"
#include "JexReplaceFile.h"

#include <cerrno>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

// A given player is used; without one, the default player is made.
CJexSdmn::CJexSdmn(QWidget* parent, std::unique_ptr<IJexSoundPlayer> player)
    : QDialog(parent), m_player(player ? std::move(player) : JexMakeSoundPlayer())
{
    setWindowTitle("Sound");
    setAcceptDrops(true);
    auto* labelFiles = new QLabel("Select Files(&F) :", this);
    m_listSlots = new QListWidget(this);
    m_listSlots->setObjectName("listSlots");
    m_listSlots->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listSlots->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_listSlots->setMinimumWidth(320);
    JexLabelFor(labelFiles, m_listSlots);
    // autoDefault is off so that Enter reaches only Convert, the default button.
    const auto button = [this](const char* text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* buttonSelect = button("Select(&S)", "buttonSelect");
    QPushButton* buttonDelete = button("Delete(&D)", "buttonDelete");
    QPushButton* buttonUp = button("Up(&U)", "buttonUp");
    QPushButton* buttonDown = button("Down(&W)", "buttonDown");
    QPushButton* buttonPlay = button("Play(&P)", "buttonPlay");
    m_editMessage = new QPlainTextEdit(this);
    m_editMessage->setObjectName("editMessage");
    m_editMessage->setAccessibleName(tr("Messages"));
    m_editMessage->setReadOnly(true);
    m_editMessage->setMaximumHeight(90);
    QPushButton* buttonReverse = button("Reverse(&R)", "buttonReverse");
    QPushButton* buttonConvert = button("Convert(&C)", "buttonConvert");
    buttonConvert->setDefault(true);
    QPushButton* buttonExit = button("Exit", "buttonExit");

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {buttonSelect, buttonDelete, buttonUp, buttonDown, buttonPlay})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(buttonReverse);
    bottom->addWidget(buttonConvert);
    bottom->addWidget(buttonExit);
    auto* layout = new QGridLayout(this);
    layout->addWidget(labelFiles, 0, 0);
    layout->addWidget(m_listSlots, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(m_editMessage, 2, 0, 1, 2);
    layout->addLayout(bottom, 3, 0, 1, 2);

    connect(buttonSelect, &QPushButton::clicked, this, &CJexSdmn::OnBnClickedButtonSelect);
    connect(buttonDelete, &QPushButton::clicked, this, &CJexSdmn::OnBnClickedButtonDelete);
    connect(buttonUp, &QPushButton::clicked, this, &CJexSdmn::OnBnClickedButtonUp);
    connect(buttonDown, &QPushButton::clicked, this, &CJexSdmn::OnBnClickedButtonDown);
    connect(buttonPlay, &QPushButton::clicked, this, &CJexSdmn::OnBnClickedButtonPlay);
    connect(buttonReverse, &QPushButton::clicked, this, &CJexSdmn::OnBnClickedButtonReverse);
    connect(buttonConvert, &QPushButton::clicked, this, &CJexSdmn::OnBnClickedButtonConvert);
    // Exit is routed through reject, so Escape and Exit share the same confirmation.
    connect(buttonExit, &QPushButton::clicked, this, &CJexSdmn::reject);
    // Moving the selection moves the rules' cursor, which Play, Delete, Up and Down act on.
    connect(m_listSlots, &QListWidget::currentRowChanged, this, &CJexSdmn::OnLbnSelchangeListSlots);
}

CJexSdmn::~CJexSdmn()
{
    // A sound still open is closed; its error text is dropped because the window is going away.
    if (m_playing) {
        QString ignored;
        m_player->Close(ignored);
    }
}

void CJexSdmn::setVisible(bool visible)
{
    // Runs on the first show only: the slots are set up and drawn before OnInitDialog, so the list
    // has its lines even when start-up fails, and the flag keeps later hides and shows from
    // running it again.
    if (visible && !m_initDone) {
        m_initDone = true;
        m_rules.InitSlots();
        RefreshSlots();
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

bool CJexSdmn::OnInitDialog()
{
    ConvFolders& folders = m_rules.Folders();
    if (!ReadConvFolders(DEFBS_ENV_FOLDER_ECRSOUND, folders))
        return false;
    setWindowTitle(JexToDisplay("Sound - " + folders.branch + " (" + folders.model + ") "));
    const CCtrlCmn common;
    if (!common.CreateOneDir(folders.programDir) || !common.CreateOneDir(folders.kindDir)) {
        // Clearing the folders leaves programDir empty, which AddFiles and Reverse check before
        // doing any work.
        folders = {};
        return false;
    }
    // The work folder is cleared before this run's folder is made inside it.
    UTBmjex::ClearWorkFol(folders.workDir);
    // The working copies of this run go into a folder of its own inside the work folder.
    m_runFolder = std::make_unique<CConvRunFolder>(folders.workDir);
    if (m_runFolder->Path().empty())
        return false;
    // workDir now points at the run folder, so later working copies are kept apart from earlier
    // runs.
    folders.workDir = m_runFolder->Path();
    m_rules.InitSlots();
    RefreshSlots();
    SetMessage(CSdmnRules::kMsgGuide);
    return true;
}

void CJexSdmn::RefreshSlots()
{
    // Blocked signals keep setCurrentRow from reaching OnLbnSelchangeListSlots, which would clear
    // the message.
    const QSignalBlocker block(m_listSlots);
    // Items are only ever added, so the list grows to kWavListMax once and is rewritten in place
    // after that.
    while (m_listSlots->count() < kWavListMax)
        m_listSlots->addItem(QString());
    for (int slot = 0; slot < kWavListMax; ++slot)
        m_listSlots->item(slot)->setText(JexToDisplay(m_rules.Line(slot)));
    m_listSlots->setCurrentRow(m_rules.Cursor());
}

QString CJexSdmn::MessageText() const
{
    return m_editMessage->toPlainText();
}

void CJexSdmn::SetMessage(const std::string& text)
{
    QString shown = JexToDisplay(text);
    // Carriage returns are dropped, so each "\r\n" in a message becomes a single line break.
    shown.remove(QLatin1Char('\r'));
    m_editMessage->setPlainText(shown);
}

bool CJexSdmn::AddFiles(const QStringList& paths, bool keepPositions)
{
    if (m_rules.Folders().programDir.empty())
        return false;
    // Any sound that is playing is closed before the list changes.
    StopSound();
    std::vector<std::string> list;
    for (const QString& path : paths)
        list.push_back(QFile::encodeName(path).toStdString());
    // keepPositions is true only when the files come from Reverse.
    const std::string report = m_rules.AddFiles(list, keepPositions);
    RefreshSlots();
    SetMessage(report);
    return true;
}

void CJexSdmn::StopSound()
{
    if (!m_playing)
        return;
    QString error;
    if (!m_player->Close(error))
        CJexMsgBox::Error(this, error);
    // The flag is cleared even when Close fails, so the next stop does not try again.
    m_playing = false;
}

void CJexSdmn::reject()
{
    // The confirmation is asked only while files are listed; cancelling keeps the screen open and
    // any sound playing.
    if (m_rules.HoldsFiles()) {
        CUTCldl confirm(this);
        if (confirm.exec() != QDialog::Accepted)
            return;
    }
    StopSound();
    QDialog::reject();
}

void CJexSdmn::dragEnterEvent(QDragEnterEvent* event)
{
    // Any URL drag is accepted here; non-local ones are filtered out in dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CJexSdmn::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    AddFiles(paths, false);
}

void CJexSdmn::OnBnClickedButtonSelect()
{
    const QString folder = QFile::decodeName(QByteArray::fromStdString(m_rules.Folders().kindDir));
    QFileDialog dialog(this, QString(), folder, "wave file(*.wav *.WAV)");
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::ReadOnly, true);
    if (dialog.exec() == QDialog::Accepted)
        AddFiles(dialog.selectedFiles(), false);
}

void CJexSdmn::OnBnClickedButtonDelete()
{
    m_rules.Delete();
    RefreshSlots();
    SetMessage({});
}

void CJexSdmn::OnBnClickedButtonUp()
{
    m_rules.Up();
    RefreshSlots();
    SetMessage({});
}

void CJexSdmn::OnBnClickedButtonDown()
{
    m_rules.Down();
    RefreshSlots();
    SetMessage({});
}

void CJexSdmn::OnBnClickedButtonPlay()
{
    const int slot = m_rules.Cursor();
    // An empty slot plays nothing.
    if (!m_rules.Slot(slot).Used())
        return;
    StopSound();
    QString error;
    const QString path = QFile::decodeName(QByteArray::fromStdString(m_rules.WorkPath(slot)));
    // m_playing is set only after Open succeeds, so StopSound closes only an opened sound; a
    // failed Play still leaves it open and marked.
    if (!CSdmnRules::IsPlayable(m_rules.WorkPath(slot)) || !m_player->Open(path, error))
        return;
    m_playing = true;
    if (!m_player->Play(error))
        CJexMsgBox::Error(this, error);
}

void CJexSdmn::OnBnClickedButtonReverse()
{
    if (m_rules.Folders().programDir.empty())
        return;
    StopSound();
    std::vector<std::string> entries;
    if (!m_rules.ExtractSoundFiles(entries))
        return;
    // The list is reset before the extracted files are added with their positions kept.
    m_rules.InitSlots();
    QStringList paths;
    for (const std::string& entry : entries)
        paths << QFile::decodeName(QByteArray::fromStdString(entry));
    AddFiles(paths, true);
}

void CJexSdmn::OnBnClickedButtonConvert()
{
    // With nothing listed, only a message is shown and no file is written.
    if (!m_rules.HoldsFiles()) {
        SetMessage(CSdmnRules::kMsgNoConversionFile);
        return;
    }
    StopSound();
    std::vector<std::string> written;
    if (!m_rules.WriteSoundFiles(&written)) {
        // errno is read straight after the failed write, before any other call can change it.
        SetMessage(std::string(CSdmnRules::kMsgConversionError) + "\n" + JexWriteErrorText(errno));
        return;
    }
    QStringList files;
    for (const std::string& file : written)
        files << JexToDisplay(file);
    // Lists every written file, one per line, before accept ends the screen as OK.
    CUTDodl done(this, tr("Written:\n%1").arg(files.join(QLatin1Char('\n'))));
    done.exec();
    accept();
}

void CJexSdmn::OnLbnSelchangeListSlots(int row)
{
    // A row of -1, as when the list has no current item, is ignored.
    if (row < 0)
        return;
    m_rules.SetCursor(row);
    SetMessage({});
}
