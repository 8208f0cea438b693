/*
 * Top-of-window toolbar with a branch combo box, a permanently disabled model combo box and, on
 * request, a machine-ID combo box. Fill reloads the branches from ToolReadBar while m_filling
 * suppresses the branch signal, then shows the model. Operator changes to the combo boxes are
 * turned into BranchChosen with the stored raw name, or MachineChosen with the index.
 */
#include "CBranchBar.h"

#include "JexDisplayText.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

CBranchBar::CBranchBar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("branchBar"));
    setMovable(false);
    setFloatable(false);
    m_comboBranch = new QComboBox(this);
    m_comboBranch->setObjectName(QStringLiteral("comboBrn"));
    m_comboBranch->setMinimumContentsLength(16);
    m_comboBranch->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_comboModel = new QComboBox(this);
    m_comboModel->setObjectName(QStringLiteral("comboEcr"));
    m_comboModel->setMinimumContentsLength(10);
    m_comboModel->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_comboModel->setEnabled(false);
    addWidget(m_comboBranch);
    addSeparator();
    addWidget(m_comboModel);
    // Fill's own clear, addItem and setCurrentIndex calls raise this signal while m_filling is
    // set. Index -1 comes from clearing the list, so neither case is an operator choice.
    connect(m_comboBranch, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        // The item data holds the undecoded name, so listeners get the name as stored rather than
        // the displayed text.
        emit BranchChosen(m_comboBranch->itemData(index).toByteArray().toStdString());
    });
}

std::uint32_t CBranchBar::Fill()
{
    const ToolBar bar = ToolReadBar();
    m_filling = true;
    m_names = bar.branches;
    m_comboBranch->clear();
    for (const std::string& name : bar.branches)
        m_comboBranch->addItem(JexToDisplay(name), QByteArray::fromStdString(name));
    m_comboBranch->setCurrentIndex(bar.selected);
    m_comboBranch->setEnabled(bar.branchListEnabled);
    m_filling = false;
    // The model box has no connection, so it is filled after m_filling is cleared.
    ShowModel(bar.ecrModel);
    return bar.functions;
}

void CBranchBar::ShowModel(const std::string& model)
{
    m_comboModel->clear();
    m_comboModel->addItem(JexToDisplay(model));
    m_comboModel->setCurrentIndex(0);
    m_comboModel->setEnabled(false);
}

void CBranchBar::AddMachineList(int machine)
{
    // The label and list are built only on the first call; later calls only change the selection.
    if (!m_comboMachine) {
        addSeparator();
        m_labelMachine = new QLabel(QStringLiteral("Machine-ID"), this);
        m_labelMachine->setContentsMargins(4, 0, 4, 0);
        m_comboMachine = new QComboBox(this);
        m_comboMachine->setObjectName(QStringLiteral("comboMachine"));
        m_comboMachine->addItem(QStringLiteral("STD"));
        for (int i = 1; i <= 32; ++i)
            m_comboMachine->addItem(QString::number(i));
        addWidget(m_labelMachine);
        addWidget(m_comboMachine);
        connect(m_comboMachine, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (!m_filling && index >= 0)
                emit MachineChosen(index);
        });
    }
    // The blocker keeps this programmatic selection from emitting MachineChosen.
    const QSignalBlocker block(m_comboMachine);
    // Index 0 is "STD" and indices 1 to 32 match their numbers, so machine maps straight to the
    // index. For example, 5 selects "5", while 33 or -1 clears the selection.
    m_comboMachine->setCurrentIndex(machine >= 0 && machine <= 32 ? machine : -1);
}

int CBranchBar::Machine() const { return m_comboMachine ? m_comboMachine->currentIndex() : -1; }
