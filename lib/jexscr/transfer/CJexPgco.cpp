/*
 * Builds and runs the "Recieve/Send" dialog. The constructor lays out the widgets, setVisible runs
 * the setup once on first showing, and after that each choice goes to CPgcoRules, whose returned
 * states the dialog copies onto its controls. All direction, line and mode radios go through
 * OnCommand. The file list is always redrawn from m_selection, which the rules, the "Add" picker
 * and "Delete" replace or change. "OK" asks the rules for a request, runs it through CEcrTransfer
 * when the request says to, shows its warnings and errors, and ends the dialog only when the
 * outcome says so; the public line and terminal fields are written back whenever the request
 * carries them.
 */
#include "CJexPgco.h"

#include "CEcrTransfer.h"
#include "CJexMsgBox.h"
#include "CJexPgcoef.h"
#include "CTransferLineGroup.h"
#include "JexDisplayText.h"
#include "TransferDialogParts.h"

#include <QComboBox>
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

} // namespace

CJexPgco::CJexPgco(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Recieve/Send");
    m_labelBranch = TransferLabel("Branch: ", "labelBranch", this);

    m_groupDirection = new QGroupBox("COM Direction:", this);
    m_radioRecieve = TransferRadio("Recieve(&R)", "radioRecieve", m_groupDirection);
    m_radioSend = TransferRadio("Send(&S)", "radioSend", m_groupDirection);
    auto* directionLayout = new QHBoxLayout(m_groupDirection);
    directionLayout->addWidget(m_radioRecieve);
    directionLayout->addWidget(m_radioSend);
    directionLayout->addStretch(1);

    m_lines = new CTransferLineGroup(this);

    m_groupFile = new QGroupBox("PGM File:", this);
    m_radioAllData = TransferRadio("Select \"All Data\"(&T)", "radioAllData", m_groupFile);
    m_radioAllFiles = TransferRadio("Select all files(&L)", "radioAllFiles", m_groupFile);
    m_radioIndividually = TransferRadio("Individually select(&E)", "radioIndividually", m_groupFile);
    m_groupSelected = new QGroupBox("Selected Files:", m_groupFile);
    m_listFiles = new QTreeWidget(m_groupSelected);
    m_listFiles->setObjectName("listFiles");
    m_listFiles->setRootIsDecorated(false);
    m_listFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listFiles->setHeaderLabels({"No.", "File Title"});
    m_listFiles->setColumnWidth(0, 38);
    m_listFiles->setColumnWidth(1, 120);
    m_buttonDelFil = TransferPushButton("Delete(&D)", "buttonDelFil", m_groupSelected);
    m_buttonAddFil = TransferPushButton("Add(&A)", "buttonAddFil", m_groupSelected);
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

    m_buttonExe = TransferPushButton("OK", "buttonExe", this);
    m_buttonCancel = TransferPushButton("Cancel", "buttonCancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_buttonExe);
    buttons->addWidget(m_buttonCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_labelBranch);
    layout->addWidget(m_groupDirection);
    layout->addWidget(m_lines);
    layout->addWidget(m_groupFile, 1);
    layout->addLayout(buttons);
    resize(460, 520);

    // Every radio, including the three line radios owned by m_lines, is sent to OnCommand with its
    // Button id, so one switch decides what a click does; each lambda captures its own id by
    // value.
    const std::pair<QRadioButton*, Button> radios[] = {
        {m_radioRecieve, Button::Recieve},
        {m_radioSend, Button::Send},
        {m_lines->RadioOnline(), Button::Online},
        {m_lines->RadioInline(), Button::Inline},
        {m_lines->RadioFtp(), Button::Ftp},
        {m_radioAllData, Button::AllData},
        {m_radioAllFiles, Button::AllFiles},
        {m_radioIndividually, Button::Individually},
    };
    for (const auto& [radio, id] : radios)
        connect(radio, &QRadioButton::clicked, this, [this, id = id] { OnCommand(id); });
    connect(m_buttonExe, &QPushButton::clicked, this, &CJexPgco::OnBnClickedButtonExe);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CJexPgco::OnBnClickedCancel);
    connect(m_buttonAddFil, &QPushButton::clicked, this, &CJexPgco::OnBnClickedButtonAddFil);
    connect(m_buttonDelFil, &QPushButton::clicked, this, &CJexPgco::OnBnClickedButtonDelFil);
    connect(m_lines->ComboInlEcr(), &QComboBox::activated, this, &CJexPgco::OnCbnSelchangeComboInlEcr);
    connect(m_lines->ComboFtpEcr(), &QComboBox::activated, this, &CJexPgco::OnCbnSelchangeComboFtpEcr);
    // Both selection changes and current-item changes go to the same handler, so the Delete button
    // and the All-files clearing follow either kind of change.
    connect(m_listFiles, &QTreeWidget::itemSelectionChanged, this, &CJexPgco::OnLvnItemchangedListFiles);
    connect(m_listFiles, &QTreeWidget::currentItemChanged, this, &CJexPgco::OnLvnItemchangedListFiles);
}

CJexPgco::~CJexPgco() = default;

int CJexPgco::DoModal() { return exec(); }

void CJexPgco::setVisible(bool visible)
{
    // starting is worked out before m_initDone is set, so OnInitDialog runs only on the first
    // show, and the automatic transfer below is queued only then.
    const bool starting = visible && !m_initDone;
    if (starting) {
        m_initDone = true;
        OnInitDialog();
    }
    // The base call comes after OnInitDialog, so the controls are already filled when the dialog
    // first appears.
    QDialog::setVisible(visible);
    // The file the caller named goes at once, but with the dialog on screen: a failure's
    // boxes then belong to it, and it stays open for another attempt.
    if (starting && !m_selection.empty())
        QMetaObject::invokeMethod(
            this, [this] {
                // The queued call runs once the event loop is going; if the dialog has been closed
                // before then, no transfer starts.
                if (isVisible())
                    OnBnClickedButtonExe();
            },
            Qt::QueuedConnection);
}

void CJexPgco::keyPressEvent(QKeyEvent* event)
{
    // Enter does nothing here: a transfer starts from "OK" only, and the dialog ends from
    // "Cancel", Escape or a transfer that went through.
    if (!TransferSwallowEnter(event))
        QDialog::keyPressEvent(event);
}

// ---- start ------------------------------------------------------------------------------------

void CJexPgco::OnInitDialog()
{
    // The rules are loaded before any query below reads the branch name, the start state, the ECR
    // entries or the records.
    m_rules.Load();
    m_labelBranch->setText("Branch: " + JexToDisplay(m_rules.BranchName()));
    // Delete starts disabled; only OnLvnItemchangedListFiles turns it on, once rows are selected.
    m_buttonDelFil->setEnabled(false);

    // Start turns the caller's command and direction into the first file selection, the enabled
    // states of the list and of Add, and the mode to check; m_selection is what "OK" will send.
    const PgcoSelection start = m_rules.Start(command, direction);
    m_selection = start.files;
    m_listFiles->setEnabled(start.listEnabled);
    m_buttonAddFil->setEnabled(start.addEnabled);
    ShowSelection();
    (direction == kPgcoSend ? m_radioSend : m_radioRecieve)->setChecked(true);
    // setChecked does not emit clicked, so OnCommand and _ReDispFileList do not run here and the
    // start selection stays as Start built it.
    CheckMode(start.mode);

    // The ECR combos are filled before StartLines decides which lines and lists are enabled, so
    // the details shown below come from real entries.
    m_lines->FillEcrLists(m_rules.EcrEntries(), true);
    const PgcoLineState lines = m_rules.StartLines(functions, line);
    m_lines->EnableLines(lines.onlineEnabled, lines.inlineEnabled, lines.ftpEnabled);
    m_lines->CheckLine(lines.checked);
    m_radioAllFiles->setEnabled(lines.allFilesEnabled);
    // Each combo is enabled only when the rules say so, and its details are then shown for the
    // entry it currently holds.
    if (lines.ftpListEnabled) {
        m_lines->ComboFtpEcr()->setEnabled(true);
        ShowFtpDetails();
    }
    if (lines.inlineListEnabled) {
        m_lines->ComboInlEcr()->setEnabled(true);
        ShowInlineDetails();
    }
}

// ---- radio buttons ----------------------------------------------------------------------------

void CJexPgco::OnCommand(Button button)
{
    // A direction click keeps the current mode but rebuilds the list, because Redisplay takes the
    // send flag. Mode clicks also turn "OK" back on, which a line click may have turned off.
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
    QComboBox* comboInl = m_lines->ComboInlEcr();
    QComboBox* comboFtp = m_lines->ComboFtpEcr();
    // The rules are told whether each combo has any entries; every field of the answer is
    // optional, and only the fields that are set change their widget, so the others keep their
    // current state.
    const PgcoLineClick click =
        m_rules.LineClicked(lineClicked, m_radioAllFiles->isChecked(), comboInl->count() > 0, comboFtp->count() > 0);
    if (click.inlineList)
        comboInl->setEnabled(*click.inlineList);
    if (click.ftpList)
        comboFtp->setEnabled(*click.ftpList);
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

void CJexPgco::UncheckAllFiles()
{
    TransferUncheck(m_radioAllFiles);
}

PgcoMode CJexPgco::CheckedMode() const
{
    // Falls back to Individually whenever neither of the first two radios is checked, including
    // when no mode radio is checked at all.
    if (m_radioAllData->isChecked())
        return PgcoMode::AllData;
    if (m_radioAllFiles->isChecked())
        return PgcoMode::AllFiles;
    return PgcoMode::Individually;
}

std::int32_t CJexPgco::CheckedDirection() const
{
    if (m_radioRecieve->isChecked())
        return kPgcoReceive;
    if (m_radioSend->isChecked())
        return kPgcoSend;
    // 0 when neither direction radio is checked; that value goes to Request unchanged.
    return 0;
}

// ---- file list --------------------------------------------------------------------------------

void CJexPgco::_ReDispFileList(PgcoMode mode)
{
    if (mode != PgcoMode::AllFiles)
        UncheckAllFiles();
    // Redisplay replaces m_selection wholesale, so files added or deleted by hand are lost on
    // every direction or mode click.
    const PgcoSelection selection = m_rules.Redisplay(mode, m_radioSend->isChecked());
    m_selection = selection.files;
    m_listFiles->setEnabled(selection.listEnabled);
    m_buttonAddFil->setEnabled(selection.addEnabled);
    ShowSelection();
}

void CJexPgco::ShowSelection()
{
    // Rows are rebuilt in selection order, so row i shows m_selection[i].
    m_listFiles->clear();
    for (std::size_t i = 0; i < m_selection.size(); ++i)
        _InsertFileList(m_selection[i], static_cast<int>(i));
}

void CJexPgco::_InsertFileList(const _ECRFile_Information& entry, int position)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(PgcoFileNoText(entry.fileNo)));
    item->setText(1, JexToDisplay(entry.title));
    // The file number rides on the row itself, so Delete can name the removed files without
    // relying on row positions.
    item->setData(0, kFileNoRole, entry.fileNo);
    m_listFiles->insertTopLevelItem(position, item);
}

void CJexPgco::OnLvnItemchangedListFiles()
{
    // Signals are blocked while clearing, so the clearing does not call this handler again.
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
    // The picker edits m_selection in place through the pointer and writes it only on "OK", so a
    // cancelled picker leaves both the selection and the list unchanged.
    CJexPgcoef picker(this);
    picker.filter = m_radioSend->isChecked() ? kPgcoSendFilter : kPgcoReceiveFilter;
    picker.branchName = m_rules.BranchName();
    picker.selection = &m_selection;
    if (picker.DoModal() == QDialog::Accepted)
        ShowSelection();
}

void CJexPgco::OnBnClickedButtonDelFil()
{
    // With no rows there is nothing to remove; a warning is shown and m_selection is left as it
    // is.
    if (m_listFiles->topLevelItemCount() == 0) {
        CJexMsgBox::Warning(this, QString::fromLatin1(CPgcoRules::kMsgNoFile.data(), CPgcoRules::kMsgNoFile.size()));
        return;
    }
    std::vector<std::uint16_t> numbers;
    // Rows are walked from the bottom so that taking one out does not shift rows not yet visited;
    // with rows 1 and 3 of 4 selected, row 3 goes first and row 1 keeps its index.
    for (int row = m_listFiles->topLevelItemCount() - 1; row >= 0; --row) {
        QTreeWidgetItem* item = m_listFiles->topLevelItem(row);
        if (!item->isSelected())
            continue;
        numbers.push_back(static_cast<std::uint16_t>(item->data(0, kFileNoRole).toUInt()));
        delete m_listFiles->takeTopLevelItem(row);
    }
    // numbers holds the file numbers of the removed rows, bottom row first, and PgcoDeleteFiles
    // applies them to m_selection.
    PgcoDeleteFiles(m_selection, numbers);
    m_buttonDelFil->setEnabled(false);
}

// ---- ECR lists --------------------------------------------------------------------------------

void CJexPgco::ShowInlineDetails()
{
    // Record returns null when there is no record at the combo's position; the details then stay
    // as they were.
    const int position = CTransferLineGroup::EcrPosition(m_lines->ComboInlEcr());
    if (const _BaseDefinition_ConnectECRInformation* record = m_rules.Record(position))
        m_lines->ShowInlineDetails(*record);
}

void CJexPgco::ShowFtpDetails()
{
    const int position = CTransferLineGroup::EcrPosition(m_lines->ComboFtpEcr());
    if (const _BaseDefinition_ConnectECRInformation* record = m_rules.Record(position))
        m_lines->ShowFtpDetails(*record);
}

void CJexPgco::OnCbnSelchangeComboInlEcr() { ShowInlineDetails(); }

void CJexPgco::OnCbnSelchangeComboFtpEcr() { ShowFtpDetails(); }

// ---- OK and Cancel ----------------------------------------------------------------------------

void CJexPgco::OnBnClickedButtonExe()
{
    // Without files no request is built, so line and terminal keep their old values.
    if (m_selection.empty()) {
        CJexMsgBox::Warning(this, QString::fromLatin1(CPgcoRules::kMsgSelectFiles.data(),
                                                      CPgcoRules::kMsgSelectFiles.size()));
        return;
    }
    const std::int32_t checkedLine = m_lines->CheckedLine();
    // Only the FTP line reads the FTP combo; every other line, Online included, passes the Inline
    // combo's position.
    const QComboBox* combo = checkedLine == kTransferLineFtp ? m_lines->ComboFtpEcr() : m_lines->ComboInlEcr();
    const PgcoTransferRequest request =
        m_rules.Request(checkedLine, CheckedDirection(), CTransferLineGroup::EcrPosition(combo), m_selection);
    if (request.line)
        line = *request.line;
    if (request.terminal)
        terminal = *request.terminal;
    // The outcome starts from the request's own result, so its warnings and errors appear even
    // when nothing runs; a transfer that runs replaces it, and reason stays empty unless one ran.
    PgcoOutcome outcome = PgcoResultOutcome(request.result);
    std::string reason;
    if (request.run) {
        CEcrTransfer transfer(this);
        const TransferOutcome transferred = request.direction == TransferDirection::Receive
                                                ? transfer.Receive(request.target, request.files)
                                                : transfer.Send(request.target, request.files);
        ShowTransferMessages(this, transferred);
        outcome = PgcoResultOutcome(transferred);
        reason = transferred.reason;
    }
    for (const std::string& text : outcome.warnings)
        CJexMsgBox::Warning(this, JexToDisplay(text));
    for (const std::string& text : outcome.errors)
        CJexMsgBox::ErrorWithDetail(this, JexToDisplay(text), JexToDisplay(reason));
    // A false endDialog keeps the dialog open for another attempt; success and Cancel both return
    // 0 from exec.
    if (outcome.endDialog)
        done(0);
}

void CJexPgco::OnBnClickedCancel() { done(0); }
