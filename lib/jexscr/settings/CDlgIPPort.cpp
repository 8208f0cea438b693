/*
 * Builds the "ECR Communication" dialog's controls, fills them once from the record handed to
 * SetData when the dialog is first shown, and on OK turns the entries back into that record.
 * SetData must come before the first show, because OnInitDialog reads m_ftpMode and m_record only
 * then; calling it later changes nothing on screen. The FTP group is hidden unless ftpMode is
 * non-zero, and the port controls are enabled only while the port checkbox is ticked. OnOK either
 * refuses the whole entry and keeps the dialog open, or replaces m_record and accepts; Cancel
 * leaves m_record exactly as it was given.
 */
#include "CDlgIPPort.h"

#include "CJexMsgBox.h"
#include "CParsedEdit.h"
#include "ComSetRules.h"
#include "JexDisplayText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sets the object name and hands back the same pointer, so each widget is created and named in one
// expression.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

// A small arrow button for stepping the port; auto-repeat turns a held press into repeated clicks,
// and NoFocus keeps the focus in the port edit while it is clicked.
QToolButton* Arrow(QWidget* parent, const char* name, Qt::ArrowType type)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setArrowType(type);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(16, 11);
    return button;
}

} // namespace

// Every widget is parented to the dialog or to its FTP group, so Qt deletes them with the dialog;
// this is why the destructor can be defaulted.
CDlgIPPort::CDlgIPPort(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("ECR Communication");
    m_chkConnect = Named(new QCheckBox("Connection (&C)", this), "chkConnect");
    m_labelEcrName = Named(new QLabel("ECR Name (&E) : ", this), "labelEcrName");
    m_editEcrName = Named(new QLineEdit(this), "editEcrName");
    m_labelIPAddress = Named(new QLabel("IP Address (&I) : ", this), "labelIPAddress");
    m_editIPAddress = Named(new QLineEdit(this), "editIPAddress");
    m_labelEcrName->setBuddy(m_editEcrName);
    m_labelIPAddress->setBuddy(m_editIPAddress);

    m_groupFtp = Named(new QGroupBox("FTP", this), "groupFtp");
    m_chkPortNo = Named(new QCheckBox("FTP Port (&F)", m_groupFtp), "chkPortNo");
    m_labelPortNo = Named(new QLabel("FTP Port No. (&N) : ", m_groupFtp), "labelPortNo");
    m_editPortNo = Named(new CParsedEdit(m_groupFtp), "editPortNo");
    // The port edit accepts digits only, within 0 to kPortFieldMaximum.
    m_editPortNo->m_style = PES_NUMBERS;
    m_editPortNo->m_minimum = 0;
    m_editPortNo->m_maximum = CComSetRules::kPortFieldMaximum;
    m_editPortNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_spinPortUp = Arrow(m_groupFtp, "spinPortUp", Qt::UpArrow);
    m_spinPortDown = Arrow(m_groupFtp, "spinPortDown", Qt::DownArrow);
    m_labelLoginName = Named(new QLabel("Login Name (&L) : ", m_groupFtp), "labelLoginName");
    m_editLoginName = Named(new QLineEdit(m_groupFtp), "editLoginName");
    m_labelPassword = Named(new QLabel("Password (&P) : ", m_groupFtp), "labelPassword");
    m_editPassword = Named(new QLineEdit(m_groupFtp), "editPassword");
    m_labelPortNo->setBuddy(m_editPortNo);
    m_labelLoginName->setBuddy(m_editLoginName);
    m_labelPassword->setBuddy(m_editPassword);

    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(m_spinPortUp);
    arrows->addWidget(m_spinPortDown);
    auto* port = new QHBoxLayout;
    port->setSpacing(1);
    port->addWidget(m_editPortNo, 1);
    port->addLayout(arrows);
    auto* ftp = new QGridLayout(m_groupFtp);
    ftp->addWidget(m_chkPortNo, 0, 0, 1, 2);
    ftp->addWidget(m_labelPortNo, 1, 0);
    ftp->addLayout(port, 1, 1);
    ftp->addWidget(m_labelLoginName, 2, 0);
    ftp->addWidget(m_editLoginName, 2, 1);
    ftp->addWidget(m_labelPassword, 3, 0);
    ftp->addWidget(m_editPassword, 3, 1);
    ftp->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_buttonOk = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "buttonOk");
    m_buttonOk->setDefault(true);
    m_buttonCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "buttonCancel");

    auto* fields = new QGridLayout;
    fields->addWidget(m_chkConnect, 0, 0, 1, 2);
    fields->addWidget(m_labelEcrName, 1, 0);
    fields->addWidget(m_editEcrName, 1, 1);
    fields->addWidget(m_labelIPAddress, 2, 0);
    fields->addWidget(m_editIPAddress, 2, 1);
    fields->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_groupFtp);
    layout->addWidget(buttons);
    // The dialog takes the size of its layout and cannot be resized, so hiding the FTP group in
    // OnInitDialog shrinks it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(320);

    connect(m_chkPortNo, &QCheckBox::clicked, this, &CDlgIPPort::OnBnClickedChkPortno);
    connect(m_spinPortUp, &QToolButton::clicked, this, &CDlgIPPort::OnPortUp);
    connect(m_spinPortDown, &QToolButton::clicked, this, &CDlgIPPort::OnPortDown);
    // Only the OK button's click leads to OnOK; the button box's accepted signal is not connected,
    // so the dialog is never accepted without passing the checks in OnOK.
    connect(m_buttonOk, &QPushButton::clicked, this, &CDlgIPPort::OnOK);
    // Cancel goes straight to reject, so m_record, and with it GetData, stays as SetData left it.
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgIPPort::~CDlgIPPort() = default;

// Only stores the values; the controls are filled from them on the first show.
void CDlgIPPort::SetData(int ftpMode, const _BaseDefinition_ConnectECRInformation& record)
{
    m_ftpMode = ftpMode;
    m_record = record;
}

// Before an accepted OK this returns the record given to SetData.
void CDlgIPPort::GetData(_BaseDefinition_ConnectECRInformation& record) const
{
    record = m_record;
}

void CDlgIPPort::setVisible(bool visible)
{
    // OnInitDialog runs once, on the first show, and before the base call, so the controls already
    // hold the record when the dialog appears.
    if (visible && !m_initDone) {
        m_initDone = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CDlgIPPort::OnInitDialog()
{
    const bool ftp = m_ftpMode != 0;
    m_groupFtp->setVisible(ftp);
    // The values shown are derived from the record by CComSetRules, not read from its members
    // here.
    const IPPortFields shown = CComSetRules::IPPortShown(m_record);
    m_chkConnect->setChecked(shown.connection);
    m_editEcrName->setText(JexToDisplay(shown.ecrName));
    m_editIPAddress->setText(JexToDisplay(shown.ipAddress));
    m_chkPortNo->setChecked(shown.portOn);
    m_editPortNo->setText(JexToDisplay(shown.portText));
    m_editLoginName->setText(JexToDisplay(shown.loginName));
    m_editPassword->setText(JexToDisplay(shown.password));
    // Brings the port controls' enabled state in line with the initial checkbox state, which the
    // checkbox signal alone would not do.
    EnableCtrlForChkPortNo(shown.portOn);
}

void CDlgIPPort::EnableCtrlForChkPortNo(bool enable)
{
    m_labelPortNo->setEnabled(enable);
    m_editPortNo->setEnabled(enable);
    m_spinPortUp->setEnabled(enable);
    m_spinPortDown->setEnabled(enable);
}

void CDlgIPPort::OnBnClickedChkPortno()
{
    EnableCtrlForChkPortNo(m_chkPortNo->isChecked());
}

void CDlgIPPort::OnPortUp()
{
    // The arrows step the port through the edit's own line-up and line-down handling, the same
    // path as a scroll.
    m_editPortNo->OnVScroll(CParsedEdit::SB_LINEUP);
}

void CDlgIPPort::OnPortDown()
{
    m_editPortNo->OnVScroll(CParsedEdit::SB_LINEDOWN);
}

void CDlgIPPort::OnOK()
{
    // A character the code page has no bytes for would be stored as '?': the entry is refused
    // rather than changed behind the operator's back.
    IPPortFields fields;
    QLineEdit* refused = nullptr;
    // Converts one edit's text and remembers the first edit whose text could not be converted, but
    // only if it is visible in the dialog; the FTP fields in the hidden group never block OK
    // outside FTP mode.
    const auto take = [&refused](QLineEdit* edit, std::string& text) {
        bool ok = true;
        text = JexFromDisplay(edit->text(), &ok);
        if (!ok && !refused && edit->isVisibleTo(edit->window()))
            refused = edit;
    };
    // All five edits are converted even after one fails; their order decides which refused edit
    // receives the focus.
    take(m_editEcrName, fields.ecrName);
    take(m_editIPAddress, fields.ipAddress);
    take(m_editPortNo, fields.portText);
    take(m_editLoginName, fields.loginName);
    take(m_editPassword, fields.password);
    if (refused) {
        CJexMsgBox::Warning(this, JexToDisplay(CComSetRules::kMsgNotStorable));
        refused->setFocus(Qt::OtherFocusReason);
        // Returning here keeps the dialog open and leaves m_record untouched.
        return;
    }
    fields.connection = m_chkConnect->isChecked();
    fields.portOn = m_chkPortNo->isChecked();
    // The new record is built from the old one plus the entered fields, in FTP or Inline mode;
    // accept then closes the dialog as Accepted.
    m_record = CComSetRules::IPPortResult(m_record, fields, m_ftpMode != 0 ? kCnctModeFtp : kCnctModeInline);
    accept();
}
