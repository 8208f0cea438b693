#pragma once
// The "Inline" and "FTP" pages of the communication settings: the branch's network-connected
// ECRs, one row each, with a picture for connection on or off. Both pages edit the same
// working list, which the dialog holds beside the list as read; an ECR is edited in the "ECR
// Communication" dialog, and the space key turns its connection on or off. The set of ECRs
// comes from the branch's model: rows are never added or removed here.

#include "CPgCom.h"

#include <QIcon>

#include <array>
#include <vector>

class QPushButton;
class QTreeWidget;

class CPgComIPPort : public CPgCom {
    Q_OBJECT

public:
    using CnctList = std::vector<_BaseDefinition_ConnectECRInformation>;

    // mode: kCnctModeInline or kCnctModeFtp.
    explicit CPgComIPPort(int mode, QWidget* parent = nullptr);
    ~CPgComIPPort() override;

    // The lists belong to the dialog and outlive the page.
    void SetPageData(std::string_view branch, bool refresh, int mode, CnctList* reference, CnctList* working);
    void ScrDataSet() override;
    bool CheckPageUpdate() const override;
    bool CheckPageData() override;
    void ShowError() override;
    [[nodiscard]] bool UpdatePageData() override;

    int Mode() const { return m_mode; }
    void SetListColumn();
    // Rebuilds the rows from the working list, keeping the selected and focused rows and the
    // scrolled position.
    void SetListData();
    void SelectOneLine(int row);
    static bool CompareCnctInfo(const CnctList& reference, const CnctList& working, int mode)
    {
        return CComSetRules::CompareCnctInfo(reference, working, mode);
    }
    void ChgCnctOnOff();
    void UpdateScrInfo();
    // Stores the columns (widths, titles, alignments) of a page that was shown.
    void StoreColumns();

protected:
    void OnCreate() override;
    void OnReactivate() override;
    QWidget* ErrorControl(ComField field) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeImageList();
    int SelectedRow() const;

    void OnBnClickedBtnProp();
    void OnNMDblclkLstInlineecr();
    // True when the key was the list's own command (Enter, Return or space).
    bool OnLvnKeydownLstInlineecr(int key);

    int m_mode;
    CnctList* m_reference = nullptr;
    CnctList* m_working = nullptr;
    std::vector<CnctColumn> m_columns;
    std::array<QIcon, 2> m_images;  // connection off, on

    QTreeWidget* m_lstInlineecr = nullptr;
    QPushButton* m_btnProp = nullptr;
};
