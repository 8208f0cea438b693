#pragma once
// The branch property dialog: adds a branch ("Add Branch") or changes one ("Property"). The
// branch is written only when the operator confirms with OK and every check passed; the
// dialog then hands back the branch's name, which a rename collision may have changed.

#include "BranchDefinitionRecords.h"

#include <QDialog>

#include <optional>
#include <string>

class CBranchManageRules;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CJexBred : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kMsgNotStorable =
        "The text holds characters that cannot be stored in the branch list.";

    // The rules do the work on OK; the date format shows the update time.
    CJexBred(CBranchManageRules& rules, std::string dateFormat, QWidget* parent = nullptr);
    ~CJexBred() override;

    // No record: add mode. A record: edit mode on a copy of it, showing its folder.
    void Setup(const _BranchDefinition_ManagementInformation* record);

    bool IsEditMode() const { return m_record.has_value(); }
    // The branch's name after OK.
    const std::string& BranchName() const { return m_branchName; }

private:
    void OnInitDialog();
    void OnOK();

    CBranchManageRules& m_rules;
    std::string m_dateFormat;
    std::optional<_BranchDefinition_ManagementInformation> m_record;
    std::string m_folderPath;
    std::string m_branchName;

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelEcr = nullptr;
    QComboBox* m_comboEcr = nullptr;
    QLabel* m_labelCustomer = nullptr;
    QLineEdit* m_editCustomer = nullptr;
    QLabel* m_labelComment = nullptr;
    QLineEdit* m_editComment = nullptr;
    QLabel* m_labelUpdate = nullptr;
    QLineEdit* m_editUpdate = nullptr;
    QLabel* m_labelPath = nullptr;
    QLineEdit* m_editPath = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};
