#pragma once
// The "Communication" dialog: how the head office reaches the ECRs of a branch, on the pages
// the branch's ECR model supports ("Online", "Inline", "FTP", "CF"). It opens on the current
// branch; another branch can be chosen in it without changing the current one. Nothing is
// stored before OK, and OK stores only what changed, after every shown page passed its checks.
// On closing, the two ECR lists keep their column widths in the screen definition.

#include "CFolderSelect.h"
#include "CPgComIPPort.h"
#include "ComSetRules.h"
#include "ComSetStore.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPgCom;
class CPgComCF;
class CPgComOn;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

class CDlgComSet : public QDialog {
    Q_OBJECT

public:
    explicit CDlgComSet(QWidget* parent = nullptr);
    ~CDlgComSet() override;

    int DoModal() { return exec(); }

    // Loads a branch's settings into the pages and shows exactly the pages its model
    // supports; with refresh, pages already shown are filled at once.
    void SetAllPageData(std::string_view branch, bool refresh);
    // Adds the page when bit is in newMask and not in oldMask; takes it off when the reverse.
    void PropPgCtrl(std::uint32_t newMask, std::uint32_t bit, std::uint32_t oldMask, CPgCom* page,
                    std::string_view caption);
    bool CheckAllPageUpdate() const;
    // Checks the shown pages in their order; the first that fails becomes the visible page and
    // shows its error.
    bool CheckAllPageData();
    [[nodiscard]] bool UpdateAllPageData();

    const std::string& BranchName() const { return m_branch; }
    std::uint32_t PageMask() const { return m_mask; }

    void setVisible(bool visible) override;
    void done(int result) override;
    // Escape, the window's close button and "Cancel" alike ask before unsaved changes go.
    void reject() override;

protected:
    virtual void OnInitDialog();
    virtual void OnDestroy();

private:
    CPgCom* Page(ComPage page) const;
    void ActivateCurrentPage();
    void SelectBranchInList(std::string_view branch);

    void OnCbnSelchangeCmbBranch(int index);
    void OnBnClickedOk();
    void OnBnClickedCancel();
    void OnTcnSelchangeTabComset(int index);

    CComSetStore m_store;
    CFolderSelect m_folderSelect;
    std::string m_branch;
    std::uint32_t m_mask = CComSetRules::kAllPages;
    CPgComIPPort::CnctList m_reference;
    CPgComIPPort::CnctList m_working;
    bool m_initDone = false;
    bool m_shown = false;
    bool m_rebuilding = false;

    QLabel* m_labelBranch = nullptr;
    QComboBox* m_cmbBranch = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    QTabWidget* m_tabComSet = nullptr;
    CPgComOn* m_pgComOn = nullptr;
    CPgComIPPort* m_pgComInline = nullptr;
    CPgComIPPort* m_pgComFtp = nullptr;
    CPgComCF* m_pgComCF = nullptr;
};
