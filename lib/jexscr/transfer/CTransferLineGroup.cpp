/*
 * Builds the "Communication Line:" group as a grid with one row per line: the network rows hold an
 * ECR label, its list and an IP label, and the FTP login label sits on a fourth row under the FTP
 * IP. The group keeps no state beyond its widgets. The dialogs connect to the widgets returned by
 * the accessors, fill the lists with FillEcrLists and read back the line with CheckedLine and the
 * ECR with EcrPosition. The detail labels switch between their fixed texts and the chosen record's
 * values.
 */
#include "CTransferLineGroup.h"

#include "EcrTransferPlan.h"
#include "JexDisplayText.h"
#include "TransferDialogParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

// These texts are both the labels' first text and what ResetDetails restores; the FTP texts end in
// a space, the Inline one does not.
constexpr const char* kInlineIpText = "IP Address:";
constexpr const char* kFtpIpText = "IP Address: ";
constexpr const char* kFtpLoginText = "Login Name: ";

} // namespace

CTransferLineGroup::CTransferLineGroup(QWidget* parent) : QGroupBox("Communication Line:", parent)
{
    setObjectName("groupLine");
    m_radioOnline = TransferRadio("Online(&O)", "radioOnline", this);
    m_radioInline = TransferRadio("Inline(&I):", "radioInline", this);
    auto* labelInlEcr = TransferLabel("ECR(&J)", "labelInlEcr", this);
    m_comboInlEcr = new QComboBox(this);
    m_comboInlEcr->setObjectName("comboInlEcr");
    // The buddy lets the label's "&J" mnemonic move focus to the list; "&G" does the same for FTP.
    labelInlEcr->setBuddy(m_comboInlEcr);
    m_labelInlIp = TransferLabel(kInlineIpText, "labelInlIp", this);
    m_radioFtp = TransferRadio("FTP(&F):", "radioFtp", this);
    auto* labelFtpEcr = TransferLabel("ECR(&G)", "labelFtpEcr", this);
    m_comboFtpEcr = new QComboBox(this);
    m_comboFtpEcr->setObjectName("comboFtpEcr");
    labelFtpEcr->setBuddy(m_comboFtpEcr);
    m_labelFtpIp = TransferLabel(kFtpIpText, "labelFtpIp", this);
    m_labelFtpLogin = TransferLabel(kFtpLoginText, "labelFtpLogin", this);
    // Each list widens to its longest ECR name but keeps room for at least 12 characters, so an
    // empty list does not collapse.
    for (QComboBox* combo : {m_comboInlEcr, m_comboFtpEcr}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->setMinimumContentsLength(12);
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_radioOnline, 0, 0);
    grid->addWidget(m_radioInline, 1, 0);
    grid->addWidget(labelInlEcr, 1, 1);
    grid->addWidget(m_comboInlEcr, 1, 2);
    grid->addWidget(m_labelInlIp, 1, 3);
    grid->addWidget(m_radioFtp, 2, 0);
    grid->addWidget(labelFtpEcr, 2, 1);
    grid->addWidget(m_comboFtpEcr, 2, 2);
    grid->addWidget(m_labelFtpIp, 2, 3);
    grid->addWidget(m_labelFtpLogin, 3, 3);
    // Only the details column takes spare width, so the buttons and lists stay at their own size.
    grid->setColumnStretch(3, 1);

    // No line is offered until the dialog has read what its caller allows.
    EnableLines(false, false, false);
}

// Each entry's position is kept as item data because a list index need not equal the record's
// position: entries with positions 4 and 7 sit at indexes 0 and 1, and selecting index 1 gives
// EcrPosition 7.
void CTransferLineGroup::FillEcrLists(const std::vector<TransferEcrEntry>& entries, bool selectFirst)
{
    for (QComboBox* combo : {m_comboInlEcr, m_comboFtpEcr}) {
        combo->clear();
        for (const TransferEcrEntry& entry : entries)
            combo->addItem(JexToDisplay(entry.text), entry.position);
        // An empty list gets index -1 whether or not `selectFirst` is set.
        combo->setCurrentIndex(selectFirst && combo->count() > 0 ? 0 : -1);
        combo->setEnabled(false);
    }
}

// Returns -1 both when nothing is selected and when the item data does not convert to an int.
int CTransferLineGroup::EcrPosition(const QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int position = combo->currentData().toInt(&ok);
    return ok ? position : -1;
}

void CTransferLineGroup::ResetDetails()
{
    m_labelInlIp->setText(kInlineIpText);
    m_labelFtpIp->setText(kFtpIpText);
    m_labelFtpLogin->setText(kFtpLoginText);
}

// Only the IP label changes on the Inline row; it has no login.
void CTransferLineGroup::ShowInlineDetails(const _BaseDefinition_ConnectECRInformation& record)
{
    m_labelInlIp->setText(JexToDisplay(TransferIpAddressText(record)));
}

void CTransferLineGroup::ShowFtpDetails(const _BaseDefinition_ConnectECRInformation& record)
{
    m_labelFtpIp->setText(JexToDisplay(TransferIpAddressText(record)));
    m_labelFtpLogin->setText(JexToDisplay(TransferLoginNameText(record)));
}

void CTransferLineGroup::EnableLines(bool online, bool inlineLine, bool ftp)
{
    m_radioOnline->setEnabled(online);
    m_radioInline->setEnabled(inlineLine);
    m_radioFtp->setEnabled(ftp);
}

void CTransferLineGroup::CheckLine(std::int32_t line)
{
    switch (line) {
    case kTransferLineOnline:
        m_radioOnline->setChecked(true);
        break;
    case kTransferLineInline:
        m_radioInline->setChecked(true);
        break;
    case kTransferLineFtp:
        m_radioFtp->setChecked(true);
        break;
    default:
        break;
    }
}

void CTransferLineGroup::UncheckLines()
{
    // All three buttons are cleared, so CheckedLine returns 0 until one is checked again.
    for (QRadioButton* radio : {m_radioOnline, m_radioInline, m_radioFtp})
        TransferUncheck(radio);
}

std::int32_t CTransferLineGroup::CheckedLine() const
{
    // Tested in the order Online, Inline, FTP; the first checked button decides.
    if (m_radioOnline->isChecked())
        return kTransferLineOnline;
    if (m_radioInline->isChecked())
        return kTransferLineInline;
    if (m_radioFtp->isChecked())
        return kTransferLineFtp;
    return 0;
}
