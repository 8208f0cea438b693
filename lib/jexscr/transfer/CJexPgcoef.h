#pragma once
// "Select Files": the operator ticks, one by one, the programming files a transfer is to move.
// It offers the files of the branch's ECR model that the filter lets through (less the "All
// Data" file, or on a CF card less the files that never go on one, and less the files denied
// in the filter's direction), starts with the files of the selection ticked, and on OK
// replaces the selection with the ticked files; Cancel leaves the selection as it was.
//
// Used by the program transfer dialog and the CF card dialog:
//   CJexPgcoef dialog(parent);
//   dialog.filter = kPgcoSendFilter;       // GetECRFileList filter flags
//   dialog.branchName = branch;            // empty: the current branch
//   dialog.selection = &files;             // edited in place; must outlive the dialog
//   dialog.cfCard = true;                  // each chosen file named "FILE%03dP.%03d"
//   if (dialog.DoModal() == QDialog::Accepted) ...

#include "PgcoRules.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QKeyEvent;
class QListWidget;
class QPushButton;

class CJexPgcoef : public QDialog {
    Q_OBJECT

public:
    explicit CJexPgcoef(QWidget* parent = nullptr);
    ~CJexPgcoef() override;

    // QDialog::Accepted after OK (the selection replaced), QDialog::Rejected otherwise.
    int DoModal();

    std::uint32_t filter = kPgcoReceiveFilter;
    std::string branchName;
    std::vector<_ECRFile_Information>* selection = nullptr;
    bool cfCard = false;

    void setVisible(bool visible) override;

protected:
    virtual void OnInitDialog();
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnBnClickedCheckAllFiles(bool checked);
    // After the operator ticked or unticked a line with the mouse or the space key.
    void OnListInput();
    void OnOK();

    std::vector<bool> Checks() const;

    PgcoFileList m_offered;
    bool m_initDone = false;

    QListWidget* m_listFiles = nullptr;
    QCheckBox* m_checkAllFiles = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};
