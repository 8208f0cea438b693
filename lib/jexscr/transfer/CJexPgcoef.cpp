/*
 * A "Select Files" picker. On first showing it asks CJexCtrlApi for the branch's files under
 * filter, keeps the offered ones, and ticks those already in the caller's selection. On "OK" it
 * writes the ticked files back through the selection pointer. filter, branchName, cfCard and
 * selection are read in OnInitDialog, so they must be set before DoModal. The "Checking all files"
 * box and the line ticks follow each other: the box sets every line, and each mouse or space
 * release recomputes the box from all the ticks.
 */
#include "CJexPgcoef.h"

#include "CJexCtrlApi.h"
#include "JexDisplayText.h"
#include "TransferDialogParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include "JexAccessible.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

// The list tells after the toolkit has ticked or unticked a line: a left button or space key
// release reaches the callback once the line's new state is in place.
class PgcoefFileList : public QListWidget {
public:
    PgcoefFileList(std::function<void()> onInput, QWidget* parent)
        : QListWidget(parent), m_onInput(std::move(onInput))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base handler runs first, so the line's new check state is in place before the
        // callback reads it.
        QListWidget::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton)
            m_onInput();
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        QListWidget::keyReleaseEvent(event);
        // Auto-repeats are ignored, so holding space calls back once.
        if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
            m_onInput();
    }

private:
    std::function<void()> m_onInput;
};

} // namespace

CJexPgcoef::CJexPgcoef(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Select Files");
    auto* labelFiles = new QLabel("File List(&F)", this);
    m_listFiles = new PgcoefFileList([this] { OnListInput(); }, this);
    m_listFiles->setObjectName("listFiles");
    JexLabelFor(labelFiles, m_listFiles);
    m_checkAllFiles = new QCheckBox("Checking all files(&C)", this);
    m_checkAllFiles->setObjectName("checkAllFiles");
    // Enter must not close the dialog by itself.
    m_buttonOk = TransferPushButton("OK", "buttonOk", this);
    m_buttonCancel = TransferPushButton("Cancel", "buttonCancel", this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_checkAllFiles);
    buttons->addStretch(1);
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelFiles);
    layout->addWidget(m_listFiles, 1);
    layout->addLayout(buttons);
    resize(340, 360);

    connect(m_checkAllFiles, &QCheckBox::clicked, this, &CJexPgcoef::OnBnClickedCheckAllFiles);
    connect(m_buttonOk, &QPushButton::clicked, this, &CJexPgcoef::OnOK);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CJexPgcoef::reject);
}

CJexPgcoef::~CJexPgcoef() = default;

int CJexPgcoef::DoModal() { return exec(); }

void CJexPgcoef::setVisible(bool visible)
{
    if (visible && !m_initDone) {
        m_initDone = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CJexPgcoef::OnInitDialog()
{
    PgcoFileList list;
    CJexCtrlApi().GetECRFileList(filter, branchName, list);
    m_offered = PgcoefOffered(list, filter, cfCard);
    // A null selection counts as empty, so no line starts ticked.
    const std::vector<bool> checks = PgcoefInitialChecks(m_offered, selection ? *selection : PgcoFileList{});
    m_listFiles->clear();
    for (std::size_t i = 0; i < m_offered.size(); ++i) {
        auto* item = new QListWidgetItem(JexToDisplay(PgcoefLineText(m_offered[i])), m_listFiles);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(checks[i] ? Qt::Checked : Qt::Unchecked);
    }
    // An empty list leaves the box unticked, whatever PgcoefAllChecked returns for no checks.
    m_checkAllFiles->setChecked(!m_offered.empty() && PgcoefAllChecked(checks));
}

std::vector<bool> CJexPgcoef::Checks() const
{
    std::vector<bool> checks;
    for (int row = 0; row < m_listFiles->count(); ++row)
        checks.push_back(m_listFiles->item(row)->checkState() == Qt::Checked);
    return checks;
}

// Wired to clicked rather than toggled, so the setChecked calls in OnInitDialog and OnListInput
// never retick every line.
void CJexPgcoef::OnBnClickedCheckAllFiles(bool checked)
{
    for (int row = 0; row < m_listFiles->count(); ++row)
        m_listFiles->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CJexPgcoef::OnListInput() { m_checkAllFiles->setChecked(PgcoefAllChecked(Checks())); }

void CJexPgcoef::OnOK()
{
    // With a null selection nothing is written back, but the dialog is still accepted.
    if (selection)
        *selection = PgcoefChosen(m_offered, Checks(), cfCard);
    accept();
}

void CJexPgcoef::keyPressEvent(QKeyEvent* event)
{
    if (!TransferSwallowEnter(event))
        QDialog::keyPressEvent(event);
}
