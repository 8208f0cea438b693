#pragma once
// The bar along the top of the tool programs: the branch list (choosing an entry makes that
// branch the current one of the whole suite) and, right of it, the always disabled ECR model
// list with the current branch's model. The journal tool adds its "Machine-ID" list.

#include "ToolRules.h"

#include <QToolBar>

class QComboBox;
class QLabel;

class CBranchBar : public QToolBar {
    Q_OBJECT

public:
    explicit CBranchBar(QWidget* parent = nullptr);

    // Fills both lists from the definition files; the function mask of the current model.
    std::uint32_t Fill();
    // Shows `model` as the only entry of the model list.
    void ShowModel(const std::string& model);
    // The "Machine-ID" label and list ("STD", "1" ... "32"), selected at `machine` (none when it
    // lies outside 0 to 32).
    void AddMachineList(int machine);
    // The machine list's selection, -1 when none (or no machine list).
    int Machine() const;

    // The names of the last fill, as the list holds them.
    const CStringList& Names() const { return m_names; }

    QComboBox* BranchList() const { return m_comboBranch; }
    QComboBox* ModelList() const { return m_comboModel; }
    QComboBox* MachineList() const { return m_comboMachine; }

signals:
    // The operator chose another branch (its name as the branch list holds it).
    void BranchChosen(const std::string& name);
    void MachineChosen(int machine);

private:
    CStringList m_names;
    QComboBox* m_comboBranch = nullptr;
    QComboBox* m_comboModel = nullptr;
    QLabel* m_labelMachine = nullptr;
    QComboBox* m_comboMachine = nullptr;
    bool m_filling = false;
};
