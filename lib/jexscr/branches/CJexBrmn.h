#pragma once
// The branch management window: every branch of the installation with its ECR model, customer,
// comment and last update, sorted by the column the operator chose; branches are added,
// copied, changed, deleted and made current from its menus, its bar and its context menus.
// It remembers where it was, its size and how wide its columns were in the screen definition.
// A double click on a branch, or Enter, opens its properties.

#include "BranchManageRules.h"
#include "CSortList.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class CJexBrmn : public QDialog {
    Q_OBJECT

public:
    explicit CJexBrmn(QWidget* parent = nullptr);
    // With rules of the caller's (a test's UUIDs for deleted folders, say).
    explicit CJexBrmn(CBranchManageRules rules, QWidget* parent = nullptr);
    ~CJexBrmn() override;

    // Opens the communication settings of the current branch, modally, owned by the given
    // window: the communication settings dialog unless the caller sets another (or none).
    // "Communication(&C)..." is offered only while one is set and the current branch is a
    // branch of the list.
    std::function<void(QWidget* owner)> m_openCommunication;

    void setVisible(bool visible) override;
    void done(int result) override;

    // Default size of the window, and the least it can be made. It opens as large as it was
    // when it closed (within a screen).
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 380;
    static constexpr int kMinWidth = 360;
    static constexpr int kMinHeight = 200;

protected:
    // Runs on the first showing: position, columns, rows, selection of the current branch.
    virtual void OnInitDialog();
    // Writes the window's position and column widths.
    virtual void OnDestroy();
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenus();
    void CreateBar();
    void SetupColumns();
    void PlaceWindow(const _ScreenDefinition_Rect& stored);

    void FillList();
    void FitColumns();
    void RefillList();
    void SelectByName(const std::string& name, int column);
    std::optional<std::string> SelectedName() const;
    void UpdateCommands();
    void Show(const std::string& message);

    void OnBranchAdd();
    void OnBranchCopy();
    void OnBranchCurrent();
    void OnBranchProperty();
    void OnBranchDelete();
    void OnViewToolBar(bool on);
    void OnToolCommunication();
    void OnToolOption();
    void OnNMRClickListBranch(const QPoint& pos);
    void OnHdnItemclickListBranch(int column);

    CBranchManageRules m_rules;
    CSortList m_sort;
    std::optional<ScreenColumnList> m_keptColumns;
    std::string m_dateFormat = std::string(CBranchManageRules::kDefaultDateFormat);
    std::vector<BranchListColumn> m_columns;
    bool m_initDone = false;
    bool m_shown = false;

    QMenuBar* m_menuBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QTreeWidget* m_listBranch = nullptr;
    QMenu* m_menuRow = nullptr;
    QMenu* m_menuEmpty = nullptr;

    QAction* m_actionAdd = nullptr;
    QAction* m_actionCopy = nullptr;
    QAction* m_actionCurrent = nullptr;
    QAction* m_actionProperty = nullptr;
    QAction* m_actionDelete = nullptr;
    QAction* m_actionExit = nullptr;
    QAction* m_actionToolBar = nullptr;
    QAction* m_actionCommunication = nullptr;
    QAction* m_actionOption = nullptr;
    QAction* m_barAdd = nullptr;
    QAction* m_barProperty = nullptr;
    QAction* m_barDelete = nullptr;
};
