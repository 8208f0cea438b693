#pragma once
// The "Receive" dialog of the electronic journal: the operator picks the line (Online, Inline or
// FTP) and, on the network lines, the ECR of the current branch; "OK" receives the journal files
// the caller added into the branch's journal folder. A failed receive leaves the dialog open for
// another attempt; a successful one ends it with QDialog::Accepted. Afterwards the caller reads
// the line and ECR of the last attempt (`line`, `terminal`, GetTerm) to offer them next time.

#include "RcvSelRules.h"

#include <QDialog>

#include <cstdint>
#include <string>

class CTransferLineGroup;
class QKeyEvent;
class QPushButton;

class CJex_DlgRcvSel : public QDialog {
    Q_OBJECT

public:
    explicit CJex_DlgRcvSel(QWidget* parent = nullptr);
    ~CJex_DlgRcvSel() override;

    // Carried in the transfer target; the receive itself always works on the current branch.
    std::string branchName;
    // Lines offered: 0x1 Online, 0x2 Inline, 0x4 FTP.
    std::int32_t functions = 0;
    // Preferred line on entry (1, 2 or 4), the line of the last attempt afterwards.
    std::int32_t line = 0;
    // ECR to choose at start when SetTerm was not called; the ECR of the last Inline or FTP
    // attempt afterwards.
    std::int16_t terminal = -1;
    // The folder the journal files are received into instead of the branch's journal folder
    // (a folder of the caller's run of its own); empty: the journal folder.
    std::string receiveFolder;

    // A journal file to receive, "FILE%04dP.DAT" of the number.
    void AddFile(std::int16_t fileNo) { m_rules.AddFile(fileNo); }
    void SetTerm(const _BaseDefinition_ConnectECRInformation& term) { m_rules.SetTerm(term); }
    void GetTerm(_BaseDefinition_ConnectECRInformation& term) const { m_rules.GetTerm(term); }

    // QDialog::Accepted after a successful receive, QDialog::Rejected after "Cancel".
    int DoModal();

    void setVisible(bool visible) override;

protected:
    virtual void OnInitDialog();
    // Enter does nothing here: a receive starts only from "OK" itself.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnCommandOnline();
    void OnCommandInline();
    void OnCommandFtp();
    void OnBnClickedRcvselOk();
    void OnBnClickedCancel();
    void OnCbnSelchangeComboInlEcr();
    void OnCbnSelchangeComboFtpEcr();

    void InlineChoiceStep();
    void FtpChoiceStep();
    RcvSelLine CheckedLine() const;

    CRcvSelRules m_rules;
    bool m_initDone = false;

    CTransferLineGroup* m_lines = nullptr;
    QPushButton* m_buttonRcvselOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};
