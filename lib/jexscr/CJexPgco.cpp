/*
 * Provides a modal Qt dialog that receives or sends program files over an online, inline or FTP
 * line, with an ECR chosen from a list for the last two. The constructor builds the widgets and
 * wires each radio button to OnCommand with its Button id. setVisible runs OnInitDialog once, on
 * the first show; it loads m_rules and sets the widgets from the fields command, direction,
 * functions and line. What to enable, which files go and what a result means are all asked of
 * m_rules or the Pgco functions, and the dialog only applies the answers. m_selection holds the
 * chosen files and the list is rebuilt from it; OK turns it into a request, runs CEcrTransfer when
 * told to, writes line and terminal back and closes when the outcome says so.
 */
#include "CJexPgco.h"

#include "CEcrTransfer.h"
#include "CJexMsgBox.h"
#include "CJexPgcoef.h"
#include "JexDisplayText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The file number a row of the file list stands for.
constexpr int kFileNoRole = Qt::UserRole + 1;
// The position of an ECR list entry's record in the connection list.
constexpr int kPositionRole = Qt::UserRole + 1;

// The '&' in a text marks its Alt shortcut letter.
QRadioButton* Radio(const char* text, const char* name, QWidget* parent)
{
    auto* radio = new QRadioButton(QString::fromLatin1(text), parent);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

QPushButton* PushButton(const char* text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter must never start or end anything here.
    button->setAutoDefault(false);
    return button;
}

QLabel* Label(const char* text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

// The three line buttons start disabled; OnInitDialog enables whichever ones StartLines allows.
CJexPgco::CJexPgco(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Recieve/Send");
    m_labelBranch = Label("Branch: ", "labelBranch", this);

    m_groupDirection = new QGroupBox("COM Direction:", this);
    m_radioRecieve = Radio("Recieve(&R)", "radioRecieve", m_groupDirection);
    m_radioSend = Radio("Send(&S)", "radioSend", m_groupDirection);
    auto* directionLayout = new QHBoxLayout(m_groupDirection);
    directionLayout->addWidget(m_radioRecieve);
    directionLayout->addWidget(m_radioSend);
    directionLayout->addStretch(1);

    m_groupLine = new QGroupBox("Communication Line:", this);
    m_radioOnline = Radio("Online(&O)", "radioOnline", m_groupLine);
    m_radioInline = Radio("Inline(&I):", "radioInline", m_groupLine);
    auto* labelInlEcr = Label("ECR(&J)", "labelInlEcr", m_groupLine);
    m_comboInlEcr = new QComboBox(m_groupLine);
    m_comboInlEcr->setObjectName("comboInlEcr");
    // The buddy lets the label's Alt+J shortcut move focus to the combo.
    labelInlEcr->setBuddy(m_comboInlEcr);
    m_labelInlIp = Label("IP Address:", "labelInlIp", m_groupLine);
    m_radioFtp = Radio("FTP(&F):", "radioFtp", m_groupLine);
    auto* labelFtpEcr = Label("ECR(&G)", "labelFtpEcr", m_groupLine);
    m_comboFtpEcr = new QComboBox(m_groupLine);
    m_comboFtpEcr->setObjectName("comboFtpEcr");
    labelFtpEcr->setBuddy(m_comboFtpEcr);
    m_labelFtpIp = Label("IP Address: ", "labelFtpIp", m_groupLine);
    m_labelFtpLogin = Label("Login Name: ", "labelFtpLogin", m_groupLine);
    for (QComboBox* combo : {m_comboInlEcr, m_comboFtpEcr}) {
        // Both combos widen to their entries but never show fewer than 12 characters.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->setMinimumContentsLength(12);
    }
    auto* lineLayout = new QGridLayout(m_groupLine);
    lineLayout->addWidget(m_radioOnline, 0, 0);
    lineLayout->addWidget(m_radioInline, 1, 0);
    lineLayout->addWidget(labelInlEcr, 1, 1);
    lineLayout->addWidget(m_comboInlEcr, 1, 2);
    lineLayout->addWidget(m_labelInlIp, 1, 3);
    lineLayout->addWidget(m_radioFtp, 2, 0);
    lineLayout->addWidget(labelFtpEcr, 2, 1);
    lineLayout->addWidget(m_comboFtpEcr, 2, 2);
    lineLayout->addWidget(m_labelFtpIp, 2, 3);
    lineLayout->addWidget(m_labelFtpLogin, 3, 3);
    // Column 3 takes the spare width, so IP addresses and login names have room.
    lineLayout->setColumnStretch(3, 1);

    m_groupFile = new QGroupBox("PGM File:", this);
    m_radioAllData = Radio("Select \"All Data\"(&T)", "radioAllData", m_groupFile);
    m_radioAllFiles = Radio("Select all files(&L)", "radioAllFiles", m_groupFile);
    m_radioIndividually = Radio("Individually select(&E)", "radioIndividually", m_groupFile);
    m_groupSelected = new QGroupBox("Selected Files:", m_groupFile);
    m_listFiles = new QTreeWidget(m_groupSelected);
    m_listFiles->setObjectName("listFiles");
    // The list is flat, whole rows are selected, and extended selection lets one Delete remove
    // several files.
    m_listFiles->setRootIsDecorated(false);
    m_listFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listFiles->setHeaderLabels({"No.", "File Title"});
    m_listFiles->setColumnWidth(0, 38);
    m_listFiles->setColumnWidth(1, 120);
    m_buttonDelFil = PushButton("Delete(&D)", "buttonDelFil", m_groupSelected);
    m_buttonAddFil = PushButton("Add(&A)", "buttonAddFil", m_groupSelected);
    auto* selectedButtons = new QVBoxLayout;
    selectedButtons->addWidget(m_buttonDelFil);
    selectedButtons->addWidget(m_buttonAddFil);
    selectedButtons->addStretch(1);
    auto* selectedLayout = new QHBoxLayout(m_groupSelected);
    selectedLayout->addWidget(m_listFiles, 1);
    selectedLayout->addLayout(selectedButtons);
    auto* fileLayout = new QVBoxLayout(m_groupFile);
    fileLayout->addWidget(m_radioAllData);
    fileLayout->addWidget(m_radioAllFiles);
    fileLayout->addWidget(m_radioIndividually);
    fileLayout->addWidget(m_groupSelected, 1);

    m_buttonExe = PushButton("OK", "buttonExe", this);
    m_buttonCancel = PushButton("Cancel", "buttonCancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_buttonExe);
    buttons->addWidget(m_buttonCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_labelBranch);
    layout->addWidget(m_groupDirection);
    layout->addWidget(m_groupLine);
    layout->addWidget(m_groupFile, 1);
    layout->addLayout(buttons);
    resize(460, 520);

    m_radioOnline->setEnabled(false);
    m_radioInline->setEnabled(false);
    m_radioFtp->setEnabled(false);

    const std::pair<QRadioButton*, Button> radios[] = {
        {m_radioRecieve, Button::Recieve}, {m_radioSend, Button::Send},     {m_radioOnline, Button::Online},
        {m_radioInline, Button::Inline},   {m_radioFtp, Button::Ftp},       {m_radioAllData, Button::AllData},
        {m_radioAllFiles, Button::AllFiles}, {m_radioIndividually, Button::Individually},
    };
    for (const auto& [radio, id] : radios)
        connect(radio, &QRadioButton::clicked, this, [this, id = id] { OnCommand(id); });
    connect(m_buttonExe, &QPushButton::clicked, this, &CJexPgco::OnBnClickedButtonExe);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CJexPgco::OnBnClickedCancel);
    connect(m_buttonAddFil, &QPushButton::clicked, this, &CJexPgco::OnBnClickedButtonAddFil);
    connect(m_buttonDelFil, &QPushButton::clicked, this, &CJexPgco::OnBnClickedButtonDelFil);
    // activated fires only when the user picks an entry, not on setCurrentIndex from code, so
    // OnInitDialog calls the Show functions itself.
    connect(m_comboInlEcr, &QComboBox::activated, this, &CJexPgco::OnCbnSelchangeComboInlEcr);
    connect(m_comboFtpEcr, &QComboBox::activated, this, &CJexPgco::OnCbnSelchangeComboFtpEcr);
    connect(m_listFiles, &QTreeWidget::itemSelectionChanged, this, &CJexPgco::OnLvnItemchangedListFiles);
    // Both signals lead to the same handler, so Delete's state is checked whether the selection or
    // only the current row changed.
    connect(m_listFiles, &QTreeWidget::currentItemChanged, this, &CJexPgco::OnLvnItemchangedListFiles);
}

CJexPgco::~CJexPgco() = default;

int CJexPgco::DoModal() { return exec(); }

void CJexPgco::setVisible(bool visible)
{
    // Both exec and show pass through here, so initialization runs on the first show whichever
    // call starts it. m_initDone is set first so that a show during OnInitDialog does not run it
    // again.
    const bool starting = visible && !m_initDone;
    if (starting) {
        m_initDone = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
    // The file the caller named goes at once, but with the dialog on screen: a failure's
    // boxes then belong to it, and it stays open for another attempt.
    if (starting && !m_selection.empty())
        QMetaObject::invokeMethod(
            this, [this] {
                // The queued call runs only after the event loop has shown the dialog; if the
                // dialog was closed before that, nothing happens.
                if (isVisible())
                    OnBnClickedButtonExe();
            },
            Qt::QueuedConnection);
}

void CJexPgco::keyPressEvent(QKeyEvent* event)
{
    // Enter does nothing here: a transfer starts from "OK" only, and the dialog ends from
    // "Cancel", Escape or a transfer that went through.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- start ------------------------------------------------------------------------------------

void CJexPgco::OnInitDialog()
{
    // m_rules must be loaded before anything below asks it for the branch, files or lines.
    m_rules.Load();
    m_labelBranch->setText("Branch: " + JexToDisplay(m_rules.BranchName()));
    // Delete stays off until a row is selected.
    m_buttonDelFil->setEnabled(false);

    // The starting files, list state and mode come from the fields command and direction.
    const PgcoSelection start = m_rules.Start(command, direction);
    m_selection = start.files;
    m_listFiles->setEnabled(start.listEnabled);
    m_buttonAddFil->setEnabled(start.addEnabled);
    ShowSelection();
    (direction == kPgcoSend ? m_radioSend : m_radioRecieve)->setChecked(true);
    // setChecked does not emit clicked, so OnCommand is not called here.
    CheckMode(start.mode);

    m_comboInlEcr->clear();
    m_comboFtpEcr->clear();
    // Both combos get the same entries. Each item's data is the record position that EcrPosition
    // later reads back.
    for (const TransferEcrEntry& entry : m_rules.EcrEntries())
        for (QComboBox* combo : {m_comboInlEcr, m_comboFtpEcr})
            combo->addItem(JexToDisplay(entry.text), entry.position);
    // The first entry is chosen, but the combo stays disabled unless StartLines enables it below.
    for (QComboBox* combo : {m_comboInlEcr, m_comboFtpEcr}) {
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
        combo->setEnabled(false);
    }

    const PgcoLineState lines = m_rules.StartLines(functions, line);
    m_radioFtp->setEnabled(lines.ftpEnabled);
    m_radioInline->setEnabled(lines.inlineEnabled);
    m_radioOnline->setEnabled(lines.onlineEnabled);
    // Any other value leaves all three line buttons unchecked, and CheckedLine then gives 0.
    if (lines.checked == kTransferLineFtp)
        m_radioFtp->setChecked(true);
    else if (lines.checked == kTransferLineInline)
        m_radioInline->setChecked(true);
    else if (lines.checked == kTransferLineOnline)
        m_radioOnline->setChecked(true);
    m_radioAllFiles->setEnabled(lines.allFilesEnabled);
    if (lines.ftpListEnabled) {
        m_comboFtpEcr->setEnabled(true);
        ShowFtpDetails();
    }
    if (lines.inlineListEnabled) {
        m_comboInlEcr->setEnabled(true);
        ShowInlineDetails();
    }
}

// ---- radio buttons ----------------------------------------------------------------------------

void CJexPgco::OnCommand(Button button)
{
    // The direction buttons redisplay the files in the current mode. The mode buttons enable OK
    // and redisplay in their own mode.
    switch (button) {
    case Button::Recieve:
    case Button::Send:
        _ReDispFileList(CheckedMode());
        break;
    case Button::Online:
        LineClicked(kTransferLineOnline);
        break;
    case Button::Inline:
        LineClicked(kTransferLineInline);
        break;
    case Button::Ftp:
        LineClicked(kTransferLineFtp);
        break;
    case Button::AllData:
        m_buttonExe->setEnabled(true);
        _ReDispFileList(PgcoMode::AllData);
        break;
    case Button::AllFiles:
        m_buttonExe->setEnabled(true);
        _ReDispFileList(PgcoMode::AllFiles);
        break;
    case Button::Individually:
        m_buttonExe->setEnabled(true);
        _ReDispFileList(PgcoMode::Individually);
        break;
    }
}

void CJexPgco::LineClicked(std::int32_t lineClicked)
{
    // The rules get the line clicked, whether "all files" is checked and whether each combo has
    // entries.
    const PgcoLineClick click = m_rules.LineClicked(lineClicked, m_radioAllFiles->isChecked(),
                                                    m_comboInlEcr->count() > 0, m_comboFtpEcr->count() > 0);
    // Each field is applied only when the rules set it; an unset field leaves its widget as it
    // was.
    if (click.inlineList)
        m_comboInlEcr->setEnabled(*click.inlineList);
    if (click.ftpList)
        m_comboFtpEcr->setEnabled(*click.ftpList);
    if (click.ok)
        m_buttonExe->setEnabled(*click.ok);
    if (click.allFiles)
        m_radioAllFiles->setEnabled(*click.allFiles);
    if (click.showInlineDetails)
        ShowInlineDetails();
    if (click.showFtpDetails)
        ShowFtpDetails();
}

void CJexPgco::CheckMode(PgcoMode mode)
{
    switch (mode) {
    case PgcoMode::AllData:
        m_radioAllData->setChecked(true);
        break;
    case PgcoMode::AllFiles:
        m_radioAllFiles->setChecked(true);
        break;
    case PgcoMode::Individually:
        m_radioIndividually->setChecked(true);
        break;
    }
}

// After this no file-mode button may be checked, and CheckedMode then reports Individually.
void CJexPgco::UncheckAllFiles()
{
    // The checked button of a group of radio buttons cannot be unchecked on its own.
    m_radioAllFiles->setAutoExclusive(false);
    // Turning exclusivity off for the moment lets the checked button be cleared.
    m_radioAllFiles->setChecked(false);
    m_radioAllFiles->setAutoExclusive(true);
}

PgcoMode CJexPgco::CheckedMode() const
{
    // Individually is also the answer when none of the three is checked.
    if (m_radioAllData->isChecked())
        return PgcoMode::AllData;
    if (m_radioAllFiles->isChecked())
        return PgcoMode::AllFiles;
    return PgcoMode::Individually;
}

std::int32_t CJexPgco::CheckedLine() const
{
    if (m_radioOnline->isChecked())
        return kTransferLineOnline;
    if (m_radioInline->isChecked())
        return kTransferLineInline;
    if (m_radioFtp->isChecked())
        return kTransferLineFtp;
    return 0;
}

std::int32_t CJexPgco::CheckedDirection() const
{
    if (m_radioRecieve->isChecked())
        return kPgcoReceive;
    if (m_radioSend->isChecked())
        return kPgcoSend;
    return 0;
}

// ---- file list --------------------------------------------------------------------------------

void CJexPgco::_ReDispFileList(PgcoMode mode)
{
    // In the other modes "all files" is cleared, including when a direction change keeps AllData
    // or Individually.
    if (mode != PgcoMode::AllFiles)
        UncheckAllFiles();
    // The rules rebuild the selection from the mode and direction and it replaces m_selection, so
    // files added by hand before are dropped.
    const PgcoSelection selection = m_rules.Redisplay(mode, m_radioSend->isChecked());
    m_selection = selection.files;
    m_listFiles->setEnabled(selection.listEnabled);
    m_buttonAddFil->setEnabled(selection.addEnabled);
    ShowSelection();
}

void CJexPgco::ShowSelection()
{
    m_listFiles->clear();
    // Row i shows m_selection[i], in the same order.
    for (std::size_t i = 0; i < m_selection.size(); ++i)
        _InsertFileList(m_selection[i], static_cast<int>(i));
}

void CJexPgco::_InsertFileList(const _ECRFile_Information& entry, int position)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(PgcoFileNoText(entry.fileNo)));
    item->setText(1, JexToDisplay(entry.title));
    // Delete reads the file number from this role rather than parsing the shown text.
    item->setData(0, kFileNoRole, entry.fileNo);
    m_listFiles->insertTopLevelItem(position, item);
}

void CJexPgco::OnLvnItemchangedListFiles()
{
    if (m_radioAllFiles->isChecked()) {
        // Every file goes in this mode: no row is there to pick or delete.
        const QSignalBlocker blocker(m_listFiles);
        m_listFiles->clearSelection();
        m_listFiles->setCurrentItem(nullptr);
        m_buttonDelFil->setEnabled(false);
        return;
    }
    m_buttonDelFil->setEnabled(!m_listFiles->selectedItems().isEmpty());
}

void CJexPgco::OnBnClickedButtonAddFil()
{
    CJexPgcoef picker(this);
    picker.filter = m_radioSend->isChecked() ? kPgcoSendFilter : kPgcoReceiveFilter;
    picker.branchName = m_rules.BranchName();
    // The picker edits m_selection through this pointer. The list is rebuilt only when the picker
    // is accepted.
    picker.selection = &m_selection;
    if (picker.DoModal() == QDialog::Accepted)
        ShowSelection();
}

void CJexPgco::OnBnClickedButtonDelFil()
{
    if (m_listFiles->topLevelItemCount() == 0) {
        CJexMsgBox::Warning(this, QString::fromLatin1(CPgcoRules::kMsgNoFile.data(), CPgcoRules::kMsgNoFile.size()));
        return;
    }
    std::vector<std::uint16_t> numbers;
    // Going from the last row up means taking a row out never shifts a row still to be visited.
    for (int row = m_listFiles->topLevelItemCount() - 1; row >= 0; --row) {
        QTreeWidgetItem* item = m_listFiles->topLevelItem(row);
        if (!item->isSelected())
            continue;
        numbers.push_back(static_cast<std::uint16_t>(item->data(0, kFileNoRole).toUInt()));
        delete m_listFiles->takeTopLevelItem(row);
    }
    // The collected numbers are then removed from m_selection so that it matches the list.
    PgcoDeleteFiles(m_selection, numbers);
    m_buttonDelFil->setEnabled(false);
}

// ---- ECR lists --------------------------------------------------------------------------------

int CJexPgco::EcrPosition(const QComboBox* combo)
{
    // Gives -1 when nothing is chosen or the item's data is not a number.
    if (combo->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int position = combo->currentData().toInt(&ok);
    return ok ? position : -1;
}

void CJexPgco::ShowInlineDetails()
{
    // A position the rules do not hold gives null, and the label keeps its old text.
    if (const _BaseDefinition_ConnectECRInformation* record = m_rules.Record(EcrPosition(m_comboInlEcr)))
        m_labelInlIp->setText(JexToDisplay(TransferIpAddressText(*record)));
}

void CJexPgco::ShowFtpDetails()
{
    if (const _BaseDefinition_ConnectECRInformation* record = m_rules.Record(EcrPosition(m_comboFtpEcr))) {
        m_labelFtpIp->setText(JexToDisplay(TransferIpAddressText(*record)));
        m_labelFtpLogin->setText(JexToDisplay(TransferLoginNameText(*record)));
    }
}

void CJexPgco::OnCbnSelchangeComboInlEcr() { ShowInlineDetails(); }

void CJexPgco::OnCbnSelchangeComboFtpEcr() { ShowFtpDetails(); }

// ---- OK and Cancel ----------------------------------------------------------------------------

void CJexPgco::OnBnClickedButtonExe()
{
    // With no files a warning is shown and the dialog stays open.
    if (m_selection.empty()) {
        CJexMsgBox::Warning(this, QString::fromLatin1(CPgcoRules::kMsgSelectFiles.data(),
                                                      CPgcoRules::kMsgSelectFiles.size()));
        return;
    }
    const std::int32_t checkedLine = CheckedLine();
    // FTP reads the FTP combo; every other line, none included, reads the inline combo.
    const QComboBox* combo = checkedLine == kTransferLineFtp ? m_comboFtpEcr : m_comboInlEcr;
    const PgcoTransferRequest request =
        m_rules.Request(checkedLine, CheckedDirection(), EcrPosition(combo), m_selection);
    // line and terminal are written back only when the request supplies them.
    if (request.line)
        line = *request.line;
    if (request.terminal)
        terminal = *request.terminal;
    // The request's own result stands whenever no transfer is run.
    int result = request.result;
    if (request.run) {
        CEcrTransfer transfer(this);
        result = request.direction == TransferDirection::Receive ? transfer.Receive(request.target, request.files)
                                                                  : transfer.Send(request.target, request.files);
    }
    // Warnings are shown before errors. Without endDialog the dialog stays open for another
    // attempt.
    const PgcoOutcome outcome = PgcoResultOutcome(result);
    for (const std::string& text : outcome.warnings)
        CJexMsgBox::Warning(this, JexToDisplay(text));
    for (const std::string& text : outcome.errors)
        CJexMsgBox::Error(this, JexToDisplay(text));
    if (outcome.endDialog)
        done(0);
}

// Cancel ends with the same code, 0, as a transfer that went through.
void CJexPgco::OnBnClickedCancel() { done(0); }
