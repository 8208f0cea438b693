/*
 * Shows a modal dialog that picks the line a journal is received over: online, inline or FTP, the
 * last two with an ECR chosen from a list. Each time the dialog is shown, setVisible runs
 * OnInitDialog. It refills both lists from m_rules, unchecks and disables the three radio buttons,
 * then enables and checks them as m_rules.Start reports for functions and line. A radio click or a
 * list choice passes the list index to m_rules.ChoiceStep and shows the address and login of the
 * chosen record. OK follows m_rules.PlanOk, receives through CEcrTransfer and writes line and
 * terminal back.
 */
#include "CJex_DlgRcvSel.h"

#include "CEcrTransfer.h"
#include "CJexMsgBox.h"
#include "JexDisplayText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Radio buttons of one group cannot be unchecked one by one while they exclude each other.
void Uncheck(QRadioButton* button)
{
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

QPushButton* MakeButton(const char* text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // A focused button would otherwise take Enter as its own click.
    button->setAutoDefault(false);
    // The button is also not the dialog's default, so Enter pressed anywhere else in the dialog
    // does not click it either.
    button->setDefault(false);
    return button;
}

} // namespace

CJex_DlgRcvSel::CJex_DlgRcvSel(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Receive");
    m_groupLine = new QGroupBox("Communication Line:", this);
    m_groupLine->setObjectName("groupLine");
    m_radioOnline = new QRadioButton("Online(&O)", m_groupLine);
    m_radioOnline->setObjectName("radioOnline");
    m_radioInline = new QRadioButton("Inline(&I):", m_groupLine);
    m_radioInline->setObjectName("radioInline");
    m_radioFtp = new QRadioButton("FTP(&F):", m_groupLine);
    m_radioFtp->setObjectName("radioFtp");

    m_labelInlEcr = new QLabel("ECR(&J)", m_groupLine);
    m_labelInlEcr->setObjectName("labelInlEcr");
    m_comboInlEcr = new QComboBox(m_groupLine);
    m_comboInlEcr->setObjectName("comboInlEcr");
    // The buddy makes the label's &J mnemonic move focus to the list.
    m_labelInlEcr->setBuddy(m_comboInlEcr);
    m_labelInlIp = new QLabel("IP Address:", m_groupLine);
    m_labelInlIp->setObjectName("labelInlIp");

    m_labelFtpEcr = new QLabel("ECR(&G)", m_groupLine);
    m_labelFtpEcr->setObjectName("labelFtpEcr");
    m_comboFtpEcr = new QComboBox(m_groupLine);
    m_comboFtpEcr->setObjectName("comboFtpEcr");
    m_labelFtpEcr->setBuddy(m_comboFtpEcr);
    m_labelFtpIp = new QLabel("IP Address: ", m_groupLine);
    m_labelFtpIp->setObjectName("labelFtpIp");
    m_labelFtpLogin = new QLabel("Login Name: ", m_groupLine);
    m_labelFtpLogin->setObjectName("labelFtpLogin");

    for (QComboBox* combo : {m_comboInlEcr, m_comboFtpEcr}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The minimum of 12 characters keeps an empty list from collapsing, and AdjustToContents
        // widens it for longer entries.
        combo->setMinimumContentsLength(12);
    }

    auto* grid = new QGridLayout(m_groupLine);
    grid->addWidget(m_radioOnline, 0, 0);
    grid->addWidget(m_radioInline, 1, 0);
    grid->addWidget(m_labelInlEcr, 1, 1);
    grid->addWidget(m_comboInlEcr, 1, 2);
    grid->addWidget(m_labelInlIp, 1, 3);
    grid->addWidget(m_radioFtp, 2, 0);
    grid->addWidget(m_labelFtpEcr, 2, 1);
    grid->addWidget(m_comboFtpEcr, 2, 2);
    grid->addWidget(m_labelFtpIp, 2, 3);
    grid->addWidget(m_labelFtpLogin, 3, 3);
    // Only column 3 stretches, so the address and login labels take the spare width while the
    // radios and lists keep their size.
    grid->setColumnStretch(3, 1);

    m_buttonRcvselOk = MakeButton("OK", "buttonRcvselOk", this);
    m_buttonCancel = MakeButton("Cancel", "buttonCancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_buttonRcvselOk);
    buttons->addWidget(m_buttonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_groupLine);
    layout->addLayout(buttons);

    connect(m_radioOnline, &QRadioButton::clicked, this, &CJex_DlgRcvSel::OnCommandOnline);
    connect(m_radioInline, &QRadioButton::clicked, this, &CJex_DlgRcvSel::OnCommandInline);
    connect(m_radioFtp, &QRadioButton::clicked, this, &CJex_DlgRcvSel::OnCommandFtp);
    // activated fires only on a user's choice, not on setCurrentIndex, so the index set inside
    // InlineChoiceStep and FtpChoiceStep does not call them again.
    connect(m_comboInlEcr, &QComboBox::activated, this, &CJex_DlgRcvSel::OnCbnSelchangeComboInlEcr);
    connect(m_comboFtpEcr, &QComboBox::activated, this, &CJex_DlgRcvSel::OnCbnSelchangeComboFtpEcr);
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
    QDialog::setVisible(visible);
}

void CJex_DlgRcvSel::OnInitDialog()
{
    // The term comes from terminal only while m_rules reports no connection list.
    if (!m_rules.HasCnctList())
        m_rules.SetTerm(CRcvSelRules::TermOfNumber(terminal));
    FillEcrList(m_comboInlEcr);
    FillEcrList(m_comboFtpEcr);
    m_labelInlIp->setText("IP Address:");
    m_labelFtpIp->setText("IP Address: ");
    m_labelFtpLogin->setText("Login Name: ");
    // Every run starts with all three unchecked and disabled, so a line checked in an earlier run
    // does not stay checked when Start leaves it unchecked.
    for (QRadioButton* button : {m_radioOnline, m_radioInline, m_radioFtp}) {
        Uncheck(button);
        button->setEnabled(false);
    }

    // The buttons are set in the order FTP, inline, online; under auto-exclusion a later
    // setChecked wins, so online is kept over inline and inline over FTP.
    const RcvSelStart start = m_rules.Start(functions, line);
    m_radioFtp->setEnabled(start.ftpEnabled);
    if (start.ftpChecked) {
        m_comboFtpEcr->setEnabled(start.ftpListEnabled);
        m_radioFtp->setChecked(true);
        FtpChoiceStep();
    }
    m_radioInline->setEnabled(start.inlineEnabled);
    if (start.inlineChecked) {
        m_comboInlEcr->setEnabled(start.inlineListEnabled);
        m_radioInline->setChecked(true);
        InlineChoiceStep();
    }
    m_radioOnline->setEnabled(start.onlineEnabled);
    if (start.onlineChecked)
        m_radioOnline->setChecked(true);
}

void CJex_DlgRcvSel::FillEcrList(QComboBox* combo)
{
    combo->clear();
    for (const TransferEcrEntry& entry : m_rules.EcrEntries())
        combo->addItem(JexToDisplay(entry.text), entry.position);
    // Index -1 shows no entry, so ChoiceStep receives -1 and picks the entry itself.
    combo->setCurrentIndex(-1);
    combo->setEnabled(false);
}

void CJex_DlgRcvSel::InlineChoiceStep()
{
    // A negative answer leaves the list and labels unchanged; with no chosen record, the address
    // keeps the text OnInitDialog set.
    const int selected = m_rules.ChoiceStep(m_comboInlEcr->currentIndex());
    if (selected < 0)
        return;
    m_comboInlEcr->setCurrentIndex(selected);
    if (const auto* record = m_rules.ChosenRecord())
        m_labelInlIp->setText(JexToDisplay(TransferIpAddressText(*record)));
}

void CJex_DlgRcvSel::FtpChoiceStep()
{
    const int selected = m_rules.ChoiceStep(m_comboFtpEcr->currentIndex());
    if (selected < 0)
        return;
    m_comboFtpEcr->setCurrentIndex(selected);
    if (const auto* record = m_rules.ChosenRecord()) {
        m_labelFtpIp->setText(JexToDisplay(TransferIpAddressText(*record)));
        m_labelFtpLogin->setText(JexToDisplay(TransferLoginNameText(*record)));
    }
}

void CJex_DlgRcvSel::OnCommandOnline()
{
    m_comboInlEcr->setEnabled(false);
    m_comboFtpEcr->setEnabled(false);
}

void CJex_DlgRcvSel::OnCommandInline()
{
    m_comboFtpEcr->setEnabled(false);
    // An empty list stays disabled and ChoiceStep is not run, so inline can be checked with no
    // ECR.
    if (m_comboInlEcr->count() > 0) {
        m_comboInlEcr->setEnabled(true);
        InlineChoiceStep();
    }
}

void CJex_DlgRcvSel::OnCommandFtp()
{
    m_comboInlEcr->setEnabled(false);
    if (m_comboFtpEcr->count() > 0) {
        m_comboFtpEcr->setEnabled(true);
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

// Returns None when no button is checked, as happens when Start checks none.
RcvSelLine CJex_DlgRcvSel::CheckedLine() const
{
    if (m_radioFtp->isChecked())
        return RcvSelLine::Ftp;
    if (m_radioInline->isChecked())
        return RcvSelLine::Inline;
    if (m_radioOnline->isChecked())
        return RcvSelLine::Online;
    return RcvSelLine::None;
}

void CJex_DlgRcvSel::OnBnClickedRcvselOk()
{
    const RcvSelOk ok = m_rules.PlanOk(CheckedLine(), branchName);
    // A NoLine plan keeps kNoLineResult and reaches ResultMessages with it instead of closing the
    // dialog.
    int result = CRcvSelRules::kNoLineResult;
    switch (ok.action) {
    case RcvSelOk::Action::NotSelectTerm:
        CJexMsgBox::Warning(this, JexToDisplay(CRcvSelRules::kMsgNotSelectTerm));
        return;
    case RcvSelOk::Action::Receive: {
        CEcrTransfer transfer(this);
        result = transfer.ReceiveJournal(ok.target, m_rules.Files());
        // line and terminal change only on the receive path and before the result is checked, so a
        // failed receive still changes what Start sees next time.
        line = ok.line;
        if (ok.setsTerminal)
            terminal = ok.terminal;
        break;
    }
    case RcvSelOk::Action::NoLine:
        break;
    }
    // Only zero closes the dialog as accepted. Any other result shows each of its messages as an
    // error or a warning by its flag, and the dialog stays open for another try.
    if (result == 0) {
        done(QDialog::Accepted);
        return;
    }
    for (const RcvSelMessage& message : CRcvSelRules::ResultMessages(result)) {
        if (message.error)
            CJexMsgBox::Error(this, JexToDisplay(message.text));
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
    // Return and the keypad Enter are both consumed here; every other key goes to QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
