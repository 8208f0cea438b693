/*
 * A dialog that moves CF data between card files and the current branch through CEcrTransfer. The
 * widgets are built in the constructor, but setVisible defers filling them to the first show, when
 * OnInitDialog reads the start direction and row from command. Rows live in m_rows, and ShowRows
 * mirrors them into the tree after every change; a change of direction empties them. OK turns the
 * rows into transfer files, runs Receive for the to-branch direction or Send for the from-branch
 * direction, and closes the dialog only on success.
 */
#include "CJexPgcf.h"

#include "CCutilProfile.h"
#include "CDefScrInfo.h"
#include "CEcrTransfer.h"
#include "CJexCtrlApi.h"
#include "CJexMsgBox.h"
#include "CJexPgcoef.h"
#include "JexDisplayText.h"
#include "TransferDialogParts.h"

#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Display(std::string_view bytes) { return JexToDisplay(bytes); }

} // namespace

// Only widgets and connections are made here; branch, direction and rows are filled at the first
// show.
CJexPgcf::CJexPgcf(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("CF Data");

    auto* labelBranch = new QLabel("Branch:", this);
    m_editBranch = new QLineEdit(this);
    m_editBranch->setObjectName("editBranch");
    m_editBranch->setReadOnly(true);
    labelBranch->setBuddy(m_editBranch);

    auto* groupDirection = new QGroupBox("CF Data Direction:", this);
    groupDirection->setObjectName("groupPgcfDirection");
    m_radioPgcfTo = TransferRadio("CF Data to Branch(&T)", "radioPgcfTo", groupDirection);
    m_radioPgcfFr = TransferRadio("CF Data from Branch(&F)", "radioPgcfFr", groupDirection);
    auto* directionLayout = new QVBoxLayout(groupDirection);
    directionLayout->addWidget(m_radioPgcfTo);
    directionLayout->addWidget(m_radioPgcfFr);

    auto* groupFiles = new QGroupBox("CF Data Files(&L):", this);
    groupFiles->setObjectName("groupPgcfFiles");
    m_listPgcf = new QTreeWidget(groupFiles);
    m_listPgcf->setObjectName("listPgcf");
    m_listPgcf->setRootIsDecorated(false);
    m_listPgcf->setItemsExpandable(false);
    m_listPgcf->setUniformRowHeights(true);
    m_listPgcf->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Delete acts on one row, so only one row can be selected.
    m_listPgcf->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sorting stays off so that a tree row's index equals its index in m_rows, which Delete relies
    // on.
    m_listPgcf->setSortingEnabled(false);
    m_listPgcf->setHeaderLabels({"No.", "File Title", "CF Data Path"});
    m_listPgcf->header()->setStretchLastSection(false);
    m_listPgcf->setColumnWidth(0, kColumnNoWidth);
    m_listPgcf->setColumnWidth(1, kColumnTitleWidth);
    m_listPgcf->setColumnWidth(2, kColumnPathWidth);
    m_buttonPgcfAd = TransferPushButton("Add(&A)", "buttonPgcfAd", groupFiles);
    m_buttonPgcfDe = TransferPushButton("Delete(&D)", "buttonPgcfDe", groupFiles);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addStretch(1);
    fileButtons->addWidget(m_buttonPgcfAd);
    fileButtons->addWidget(m_buttonPgcfDe);
    auto* filesLayout = new QVBoxLayout(groupFiles);
    filesLayout->addWidget(m_listPgcf, 1);
    filesLayout->addLayout(fileButtons);

    m_buttonOk = TransferPushButton("OK", "buttonOk", this);
    m_buttonCancel = TransferPushButton("Cancel", "buttonCancel", this);

    auto* branchRow = new QHBoxLayout;
    branchRow->addWidget(labelBranch);
    branchRow->addWidget(m_editBranch, 1);
    auto* endRow = new QHBoxLayout;
    endRow->addStretch(1);
    endRow->addWidget(m_buttonOk);
    endRow->addWidget(m_buttonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(branchRow);
    layout->addWidget(groupDirection);
    layout->addWidget(groupFiles, 1);
    layout->addLayout(endRow);
    resize(380, 360);

    connect(m_radioPgcfTo, &QRadioButton::clicked, this, &CJexPgcf::OnBnClickedRadioPgcfTo);
    connect(m_radioPgcfFr, &QRadioButton::clicked, this, &CJexPgcf::OnBnClickedRadioPgcfFr);
    connect(m_buttonPgcfAd, &QPushButton::clicked, this, &CJexPgcf::OnBnClickedButtonPgcfAd);
    connect(m_buttonPgcfDe, &QPushButton::clicked, this, &CJexPgcf::OnBnClickedButtonPgcfDe);
    connect(m_buttonOk, &QPushButton::clicked, this, &CJexPgcf::OnBnClickedOk);
    // Cancel closes the dialog without any transfer.
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CJexPgcf::~CJexPgcf() = default;

// Forwards to the free function of the same name, which is not shown here.
bool CJexPgcf::GetLogicalFile(std::string* number, std::string* title, std::string* cfName, const std::string* command)
{
    return ::GetLogicalFile(number, title, cfName, command);
}

std::int16_t CJexPgcf::GetFileNoFromCHeader(const std::string& path)
{
    return ::GetFileNoFromCHeader(path);
}

void CJexPgcf::setVisible(bool visible)
{
    // m_initDone makes OnInitDialog run once, on the first show, so values set after construction,
    // such as command, are read. Later hides and shows keep the rows.
    if (visible && !m_initDone) {
        m_initDone = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CJexPgcf::OnInitDialog()
{
    const PgcfStart start = PgcfStartFromCommand(CCutilProfile(), command);

    _ScreenDefinition_CurrentInformation current;
    CDefScrInfo().GetScrCurrInfo(nullptr, current);
    m_editBranch->setText(Display(current.branchName));

    m_direction = start.direction;
    DoDataExchange(false);
    // At most one starting row comes from the command; any earlier rows are dropped.
    m_rows.Clear();
    if (start.row)
        m_rows.Add(*start.row);
    ShowRows();
    // A named file that is missing or names no programming file: the dialog still opens, on
    // the card side with nothing listed, and says why the file is not there.
    if (start.unresolved)
        CJexMsgBox::Warning(this, Display(kPgcfMsgWrongFile));
}

void CJexPgcf::DoDataExchange(bool save)
{
    if (save) {
        m_direction = m_radioPgcfFr->isChecked() ? kPgcfFromBranch : kPgcfToBranch;
    } else {
        // With save false, m_direction is pushed into the radios; with save true, the radios are
        // read back into it.
        m_radioPgcfTo->setChecked(m_direction == kPgcfToBranch);
        m_radioPgcfFr->setChecked(m_direction == kPgcfFromBranch);
    }
}

void CJexPgcf::ShowRows()
{
    // The tree is rebuilt from m_rows each time rather than updated row by row.
    m_listPgcf->clear();
    for (const PgcfRow& row : m_rows.Rows()) {
        auto* item = new QTreeWidgetItem(m_listPgcf);
        item->setText(0, Display(row.number));
        item->setText(1, Display(row.title));
        item->setText(2, Display(row.cfName));
    }
}

// ---- direction -----------------------------------------------------------------------------------

void CJexPgcf::OnBnClickedRadioPgcfTo() { ChangeDirection(kPgcfToBranch); }

void CJexPgcf::OnBnClickedRadioPgcfFr() { ChangeDirection(kPgcfFromBranch); }

void CJexPgcf::ChangeDirection(std::uint32_t direction)
{
    // Clicking the radio already chosen keeps the rows.
    if (direction == m_direction)
        return;
    // Rows of the other direction name files on the other side: they cannot stay.
    m_rows.Clear();
    ShowRows();
    // The rows are emptied before the new direction is stored and shown in the radios.
    m_direction = direction;
    DoDataExchange(false);
}

// ---- rows ---------------------------------------------------------------------------------------

void CJexPgcf::OnBnClickedButtonPgcfAd()
{
    _ScreenDefinition_CurrentInformation current;
    // Without current screen information the click does nothing.
    if (!CDefScrInfo().GetScrCurrInfo(nullptr, current))
        return;
    // From-branch rows are picked among the branch's files; to-branch rows are picked among files
    // on the card.
    if (m_direction == kPgcfFromBranch)
        AddFromBranch(current.branchName);
    else
        AddToBranch(current.branchName);
}

void CJexPgcf::AddFromBranch(const std::string& branch)
{
    std::vector<_ECRFile_Information> chosen;
    CJexPgcoef select(this);
    select.filter = kPgcfSendFilter;
    select.branchName = branch;
    // The selection dialog fills chosen through this pointer; rows are added only when it is
    // accepted.
    select.selection = &chosen;
    select.cfCard = true;
    if (select.DoModal() != QDialog::Accepted)
        return;
    for (const _ECRFile_Information& file : chosen)
        m_rows.Add(PgcfRowFromSelection(file));
    ShowRows();
}

void CJexPgcf::AddToBranch(const std::string& branch)
{
    _CommunicationSettings_CFCardInformation cf;
    // The branch's CF settings give the folder the file chooser starts in; an empty folder leaves
    // the chooser's own default.
    CCutilProfile().GetBrnCOMSetCF(branch, cf);

    QFileDialog chooser(this);
    chooser.setObjectName("dialogPgcfOpen");
    chooser.setWindowTitle("Open");
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setOption(QFileDialog::ReadOnly);
    chooser.setFileMode(QFileDialog::ExistingFiles);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setNameFilter("All Files (*)");
    const std::string folder = PgcfCardFolder(cf.autoPgmFolder);
    if (!folder.empty())
        chooser.setDirectory(QFile::decodeName(folder.c_str()));
    if (chooser.exec() != QDialog::Accepted)
        return;

    std::vector<std::string> paths;
    for (const QString& path : chooser.selectedFiles())
        paths.push_back(QFile::encodeName(path).toStdString());
    std::vector<_ECRFile_Information> receivable;
    // The branch's receivable files let AcceptCardFiles check the chosen card files.
    CJexCtrlApi().GetECRFileList(ECRFILE_FILTER_RECEIVE, branch, receivable);

    const PgcfCardChoice choice = AcceptCardFiles(paths, receivable, folder);
    // The accepted rows are added even when other files were refused; each refusal is then warned
    // about on its own.
    for (const PgcfRow& row : choice.rows)
        m_rows.Add(row);
    ShowRows();
    for (std::string_view message : choice.Messages())
        CJexMsgBox::Warning(this, Display(message));
}

void CJexPgcf::OnBnClickedButtonPgcfDe()
{
    const QList<QTreeWidgetItem*> selected = m_listPgcf->selectedItems();
    if (selected.isEmpty())
        return;
    // Because sorting is off, the tree index maps straight onto m_rows; a failed Remove leaves the
    // tree as it is.
    const int row = m_listPgcf->indexOfTopLevelItem(selected.front());
    if (row >= 0 && m_rows.Remove(std::size_t(row)))
        ShowRows();
}

// ---- OK -----------------------------------------------------------------------------------------

void CJexPgcf::OnBnClickedOk()
{
    // The radios are read back first, so the call below follows the direction the operator sees.
    DoDataExchange(true);
    if (m_rows.Empty()) {
        CJexMsgBox::Warning(this, Display(kPgcfMsgNoFiles));
        return;
    }
    std::string message;
    const std::optional<std::vector<TransferFile>> files = PgcfTransferFiles(m_rows.Rows(), message);
    // A row list that cannot be converted shows an error and keeps the dialog open with its rows.
    if (!files) {
        CJexMsgBox::Error(this, Display(message));
        return;
    }
    const TransferTarget target = PgcfTarget();
    CEcrTransfer transfer(this);
    const TransferOutcome transferred =
        m_direction == kPgcfToBranch ? transfer.Receive(target, *files) : transfer.Send(target, *files);
    // The transfer's messages are shown whatever the outcome.
    ShowTransferMessages(this, transferred);
    if (transferred.code == TransferCode::Cancelled)
        return;  // stopped by the operator: the rows stay for another attempt
    // On failure the library's reason is shown as the detail, and the dialog stays open with its
    // rows.
    if (!transferred.Succeeded()) {
        CJexMsgBox::ErrorWithDetail(this, Display(kPgcfMsgCommError), JexToDisplay(transferred.reason));
        return;
    }
    accept();
}
