/*
 * Adds or edits one branch record in a modal form. Setup copies the given record (or none, for add
 * mode) and refills every field through OnInitDialog. OnOK converts the typed text back, hands it
 * to CBranchManageRules::Add or Edit, and accepts only when the rules report the change done. The
 * constructor calls Setup(nullptr), so a dialog opened without Setup starts in add mode with empty
 * fields. The update time and folder path are read-only, and the ECR model, chosen from the rules'
 * model list, is locked in edit mode.
 */
#include "CJexBred.h"

#include "BranchManageRules.h"
#include "CJexMsgBox.h"
#include "JexDisplayText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Creates a label owned by parent with the field as its buddy, so the label's &-mnemonic (Alt+B
// for "Branch(&B):") moves focus to the field; the label pointer is returned for the caller to
// keep.
QLabel* AddRow(QFormLayout* form, const char* name, const QString& text, QWidget* field, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(field);
    form->addRow(label, field);
    return label;
}

} // namespace

CJexBred::CJexBred(CBranchManageRules& rules, std::string dateFormat, QWidget* parent)
    : QDialog(parent), m_rules(rules), m_dateFormat(std::move(dateFormat))
{
    m_editBranch = new QLineEdit(this);
    m_editBranch->setObjectName("editBranch");
    m_comboEcr = new QComboBox(this);
    m_comboEcr->setObjectName("comboEcr");
    m_editCustomer = new QLineEdit(this);
    m_editCustomer->setObjectName("editCustomer");
    m_editComment = new QLineEdit(this);
    m_editComment->setObjectName("editComment");
    m_editUpdate = new QLineEdit(this);
    m_editUpdate->setObjectName("editUpdate");
    m_editUpdate->setReadOnly(true);
    m_editPath = new QLineEdit(this);
    m_editPath->setObjectName("editPath");
    m_editPath->setReadOnly(true);

    auto* form = new QFormLayout;
    m_labelBranch = AddRow(form, "labelBranch", "Branch(&B):", m_editBranch, this);
    m_labelEcr = AddRow(form, "labelEcr", "ECR(&E):", m_comboEcr, this);
    m_labelCustomer = AddRow(form, "labelCustomer", "Customer(&C):", m_editCustomer, this);
    m_labelComment = AddRow(form, "labelComment", "Comment(&M):", m_editComment, this);
    m_labelUpdate = AddRow(form, "labelUpdate", "Update:", m_editUpdate, this);
    m_labelPath = AddRow(form, "labelPath", "Path:", m_editPath, this);

    auto* buttons = new QDialogButtonBox(this);
    m_buttonOk = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    m_buttonOk->setObjectName("buttonOk");
    m_buttonOk->setDefault(true);
    m_buttonCancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    m_buttonCancel->setObjectName("buttonCancel");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(420);

    connect(m_buttonOk, &QPushButton::clicked, this, &CJexBred::OnOK);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Fills the fields right away, so the dialog is complete in add mode even if the caller never
    // calls Setup.
    Setup(nullptr);
}

CJexBred::~CJexBred() = default;

void CJexBred::Setup(const _BranchDefinition_ManagementInformation* record)
{
    // Both are cleared first, so a Setup(nullptr) after an edit-mode Setup leaves no old record or
    // folder path behind.
    m_record.reset();
    m_folderPath.clear();
    if (record) {
        m_record = *record;
        m_folderPath = m_rules.FolderPath(record->name);
    }
    // The fields are refilled on every Setup, not on showing, so Setup must come before exec to
    // take effect.
    OnInitDialog();
}

void CJexBred::OnInitDialog()
{
    setWindowTitle(IsEditMode() ? "Property" : "Add Branch");
    // In add mode a default record supplies the texts, so one path fills the fields for both
    // modes.
    const _BranchDefinition_ManagementInformation shown = m_record.value_or(_BranchDefinition_ManagementInformation{});
    m_editBranch->setText(JexToDisplay(shown.name));
    m_editCustomer->setText(JexToDisplay(shown.customer));
    m_editComment->setText(JexToDisplay(shown.comment));
    m_editPath->setText(JexToDisplay(m_folderPath));
    m_editUpdate->setText(JexToDisplay(CBranchManageRules::FormatTime(shown.updateTime, m_dateFormat)));

    m_comboEcr->clear();
    for (const std::string& model : m_rules.EcrModels())
        m_comboEcr->addItem(JexToDisplay(model));
    // Example: with models {A, B}, a new branch gets index 0 (A); an edited branch of model C
    // finds -1 and gets C appended as index 2 and selected.
    int index = shown.ecrModel.empty() ? 0 : m_comboEcr->findText(JexToDisplay(shown.ecrModel), Qt::MatchExactly);
    if (index < 0 && IsEditMode()) {
        // A model no longer offered for new branches is still this branch's model.
        m_comboEcr->addItem(JexToDisplay(shown.ecrModel));
        index = m_comboEcr->count() - 1;
    }
    // With no models at all the combo gets -1, no selection, and OnOK then reads an empty
    // currentText as the model.
    m_comboEcr->setCurrentIndex(m_comboEcr->count() > 0 ? std::max(index, 0) : -1);
    m_comboEcr->setEnabled(!IsEditMode());
}

void CJexBred::OnOK()
{
    BranchFields fields;
    bool ok = true;
    bool each = true;
    fields.name = JexFromDisplay(m_editBranch->text(), &each);
    ok = ok && each;
    fields.ecrModel = JexFromDisplay(m_comboEcr->currentText(), &each);
    ok = ok && each;
    fields.customer = JexFromDisplay(m_editCustomer->text(), &each);
    ok = ok && each;
    fields.comment = JexFromDisplay(m_editComment->text(), &each);
    ok = ok && each;
    if (!ok) {
        // A character turned into '?' would be stored in place of what the operator typed.
        CJexMsgBox::Warning(this, kMsgNotStorable);
        return;
    }
    // Edit receives the record's stored name, not the typed one, so a changed name reaches the
    // rules together with the old name; m_record is dereferenced only in edit mode.
    const BranchResult result = IsEditMode() ? m_rules.Edit(m_record->name, fields) : m_rules.Add(fields);
    if (!result.message.empty())
        CJexMsgBox::Warning(this, JexToDisplay(result.message));
    // A message can come with a done result too; it is shown first and the dialog then closes.
    if (!result.done)
        return;
    m_branchName = result.name;
    accept();
}
