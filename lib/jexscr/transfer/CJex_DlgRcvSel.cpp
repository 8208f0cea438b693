/*
 * Runs the journal "Receive" dialog: the widgets only show and collect, while CRcvSelRules decides
 * which lines start enabled and checked, which ECR a list moves to and what OK does. Each time the
 * dialog is shown, OnInitDialog refills both ECR lists from the rules, clears the details and line
 * buttons, then checks the start line and steps its list. OK asks PlanOk for an action. A receive
 * goes through CEcrTransfer and records the attempt's line and ECR in the public members. Only a
 * successful receive ends the dialog; a failed one shows its messages and leaves the dialog open.
 */
#include "CJex_DlgRcvSel.h"

#include "CEcrTransfer.h"
#include "CJexMsgBox.h"
#include "CTransferLineGroup.h"
#include "JexDisplayText.h"
#include "TransferDialogParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CJex_DlgRcvSel::CJex_DlgRcvSel(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Receive");
    m_lines = new CTransferLineGroup(this);

    m_buttonRcvselOk = TransferPushButton("OK", "buttonRcvselOk", this);
    m_buttonCancel = TransferPushButton("Cancel", "buttonCancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_buttonRcvselOk);
    buttons->addWidget(m_buttonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lines);
    layout->addLayout(buttons);

    // The lists are connected through `activated`, which Qt emits only for the operator's own
    // choice, so the setCurrentIndex calls in the choice steps do not re-enter these handlers.
    connect(m_lines->RadioOnline(), &QRadioButton::clicked, this, &CJex_DlgRcvSel::OnCommandOnline);
    connect(m_lines->RadioInline(), &QRadioButton::clicked, this, &CJex_DlgRcvSel::OnCommandInline);
    connect(m_lines->RadioFtp(), &QRadioButton::clicked, this, &CJex_DlgRcvSel::OnCommandFtp);
    connect(m_lines->ComboInlEcr(), &QComboBox::activated, this, &CJex_DlgRcvSel::OnCbnSelchangeComboInlEcr);
    connect(m_lines->ComboFtpEcr(), &QComboBox::activated, this, &CJex_DlgRcvSel::OnCbnSelchangeComboFtpEcr);
    connect(m_buttonRcvselOk, &QPushButton::clicked, this, &CJex_DlgRcvSel::OnBnClickedRcvselOk);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CJex_DlgRcvSel::OnBnClickedCancel);
}

CJex_DlgRcvSel::~CJex_DlgRcvSel() = default;

int CJex_DlgRcvSel::DoModal()
{
    return exec();
}

void CJex_DlgRcvSel::setVisible(bool visible)
{
    // Each run starts from the members as the caller left them, as a newly opened dialog would.
    if (visible && !isVisible())
        OnInitDialog();
    // OnInitDialog runs before the window is first shown, so it never paints stale choices; a show
    // of an already visible dialog keeps the operator's choices.
    QDialog::setVisible(visible);
}

void CJex_DlgRcvSel::OnInitDialog()
{
    // A record handed in with SetTerm takes precedence; otherwise the rules get the record for the
    // number in `terminal`.
    if (!m_rules.HasCnctList())
        m_rules.SetTerm(CRcvSelRules::TermOfNumber(terminal));
    // The lists start with no entry selected, so the choice steps below leave the choice of entry
    // to the rules.
    m_lines->FillEcrLists(m_rules.EcrEntries(), false);
    m_lines->ResetDetails();
    m_lines->UncheckLines();

    // Start decides from the `functions` bits and the preferred `line`; FTP, then Inline, then
    // Online are checked, each network line enabling its list as told and stepping it.
    const RcvSelStart start = m_rules.Start(functions, line);
    m_lines->EnableLines(start.onlineEnabled, start.inlineEnabled, start.ftpEnabled);
    if (start.ftpChecked) {
        m_lines->ComboFtpEcr()->setEnabled(start.ftpListEnabled);
        m_lines->CheckLine(kTransferLineFtp);
        FtpChoiceStep();
    }
    if (start.inlineChecked) {
        m_lines->ComboInlEcr()->setEnabled(start.inlineListEnabled);
        m_lines->CheckLine(kTransferLineInline);
        InlineChoiceStep();
    }
    if (start.onlineChecked)
        m_lines->CheckLine(kTransferLineOnline);
}

// ChoiceStep receives the list's current index and returns the index to select, or a negative
// value to leave the list and the details as they are; when it returns one, the rules' chosen
// record, if any, fills the Inline IP label.
void CJex_DlgRcvSel::InlineChoiceStep()
{
    QComboBox* combo = m_lines->ComboInlEcr();
    const int selected = m_rules.ChoiceStep(combo->currentIndex());
    if (selected < 0)
        return;
    combo->setCurrentIndex(selected);
    if (const auto* record = m_rules.ChosenRecord())
        m_lines->ShowInlineDetails(*record);
}

// Same as InlineChoiceStep, but the chosen record fills both the FTP IP and login labels.
void CJex_DlgRcvSel::FtpChoiceStep()
{
    QComboBox* combo = m_lines->ComboFtpEcr();
    const int selected = m_rules.ChoiceStep(combo->currentIndex());
    if (selected < 0)
        return;
    combo->setCurrentIndex(selected);
    if (const auto* record = m_rules.ChosenRecord())
        m_lines->ShowFtpDetails(*record);
}

// Online needs no ECR, so both lists are disabled; the detail labels keep whatever they last
// showed.
void CJex_DlgRcvSel::OnCommandOnline()
{
    m_lines->ComboInlEcr()->setEnabled(false);
    m_lines->ComboFtpEcr()->setEnabled(false);
}

// An empty list stays disabled and no step runs, so the details keep their reset text.
void CJex_DlgRcvSel::OnCommandInline()
{
    m_lines->ComboFtpEcr()->setEnabled(false);
    if (m_lines->ComboInlEcr()->count() > 0) {
        m_lines->ComboInlEcr()->setEnabled(true);
        InlineChoiceStep();
    }
}

void CJex_DlgRcvSel::OnCommandFtp()
{
    m_lines->ComboInlEcr()->setEnabled(false);
    if (m_lines->ComboFtpEcr()->count() > 0) {
        m_lines->ComboFtpEcr()->setEnabled(true);
        FtpChoiceStep();
    }
}

void CJex_DlgRcvSel::OnCbnSelchangeComboInlEcr()
{
    InlineChoiceStep();
}

void CJex_DlgRcvSel::OnCbnSelchangeComboFtpEcr()
{
    FtpChoiceStep();
}

// Maps the group's line constants to the rules' enum; 0 (nothing checked) and any other value
// become None.
RcvSelLine CJex_DlgRcvSel::CheckedLine() const
{
    switch (m_lines->CheckedLine()) {
    case kTransferLineOnline:
        return RcvSelLine::Online;
    case kTransferLineInline:
        return RcvSelLine::Inline;
    case kTransferLineFtp:
        return RcvSelLine::Ftp;
    default:
        return RcvSelLine::None;
    }
}

// The messages start as the kNoLineResult texts; NotSelectTerm returns and a receive either
// returns or replaces them, so only a NoLine plan shows these.
void CJex_DlgRcvSel::OnBnClickedRcvselOk()
{
    const RcvSelOk ok = m_rules.PlanOk(CheckedLine(), branchName);
    std::vector<RcvSelMessage> messages = CRcvSelRules::ResultMessages(CRcvSelRules::kNoLineResult);
    std::string reason;
    switch (ok.action) {
    case RcvSelOk::Action::NotSelectTerm:
        // No receive runs and neither `line` nor `terminal` changes.
        CJexMsgBox::Warning(this, JexToDisplay(CRcvSelRules::kMsgNotSelectTerm));
        return;
    case RcvSelOk::Action::Receive: {
        CEcrTransfer transfer(this);
        // The receive uses the plan's target and the files collected by AddFile;
        // ShowTransferMessages reports its outcome before any boxes below.
        const TransferOutcome transferred = transfer.ReceiveJournal(ok.target, m_rules.Files());
        ShowTransferMessages(this, transferred);
        reason = transferred.reason;
        // `line` is recorded even after a failure, so the caller can offer the last attempt next
        // time; `terminal` changes only when the plan says so.
        line = ok.line;
        if (ok.setsTerminal)
            terminal = ok.terminal;
        if (transferred.Succeeded()) {
            done(QDialog::Accepted);
            return;
        }
        messages = CRcvSelRules::ResultMessages(transferred);
        break;
    }
    case RcvSelOk::Action::NoLine:
        break;
    }
    // Error boxes carry the transfer's reason as detail; after a NoLine plan the reason is empty.
    for (const RcvSelMessage& message : messages) {
        if (message.error)
            CJexMsgBox::ErrorWithDetail(this, JexToDisplay(message.text), JexToDisplay(reason));
        else
            CJexMsgBox::Warning(this, JexToDisplay(message.text));
    }
}

void CJex_DlgRcvSel::OnBnClickedCancel()
{
    reject();
}

void CJex_DlgRcvSel::keyPressEvent(QKeyEvent* event)
{
    // Keys the helper does not take go on to QDialog, so Escape still rejects the dialog as Cancel
    // does.
    if (!TransferSwallowEnter(event))
        QDialog::keyPressEvent(event);
}
