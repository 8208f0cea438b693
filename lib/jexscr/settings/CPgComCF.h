#pragma once
// The "CF" page of the communication settings: the folder through which the branch's CF card
// data is exchanged, typed or chosen with the dialog's folder chooser.

#include "CPgCom.h"

class CFolderSelect;
class QLabel;
class QLineEdit;
class QPushButton;

class CPgComCF : public CPgCom {
    Q_OBJECT

public:
    // The chooser belongs to the dialog and outlives the page.
    explicit CPgComCF(CFolderSelect& folderSelect, QWidget* parent = nullptr);
    ~CPgComCF() override;

    void SetPageData(std::string_view branch, bool refresh) { SetBranch(branch, refresh); }
    void ScrDataSet() override;
    bool CheckPageUpdate() const override;
    bool CheckPageData() override;
    [[nodiscard]] bool UpdatePageData() override;
    _CommunicationSettings_CFCardInformation GetNowInfo(bool* textOk = nullptr) const;

protected:
    QWidget* ErrorControl(ComField field) const override;

private:
    void OnBnClickedBtnBrowse();

    CFolderSelect& m_folderSelect;
    _CommunicationSettings_CFCardInformation m_loaded;

    QLabel* m_labelCFPath = nullptr;
    QLineEdit* m_editCFPath = nullptr;
    QPushButton* m_btnBrowse = nullptr;
};
