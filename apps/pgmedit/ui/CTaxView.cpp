/*
 * Edits a document of tax tables one table (record) at a time. CTaxView builds one labelled
 * control per item of the current record, fills them through TaxRules::Show in ShowItems, and in
 * TakeItems reads them back through Form and TaxRules::TakeBack into the document's items.
 * CTaxRecordDlg asks for a table number counted from 1. CTaxFrame owns the document and the view,
 * and wires the File and Record menus. Before it switches tables or saves, it has the view take
 * the form and the document store the current record, and it stays put when either step fails.
 */
#include "CTaxView.h"

#include "CJexMsgBox.h"
#include "JexDisplayText.h"
#include "PgmFrameParts.h"
#include "PgmStartup.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

CTaxView::CTaxView(CTaxDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    setObjectName("taxView");
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    m_record = new QLabel(this);
    m_record->setObjectName("recordNumber");
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Tax table"), this));
    top->addWidget(m_record);
    top->addStretch();

    // Builds a combo box whose entry positions match the list indexes that ShowItems sets and Form
    // reads back.
    const auto list = [this](const std::vector<std::string>& names) {
        auto* box = new QComboBox(this);
        for (const std::string& name : names)
            box->addItem(QString::fromStdString(name));
        return box;
    };
    const std::vector<CTaxTable>& items = doc.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int index = static_cast<int>(i);
        auto* label = new QLabel(JexToDisplay(items[i].name), this);
        QWidget* control = nullptr;
        // Only the rounding, kind and special items are chosen from lists; every other item gets a
        // numeric edit.
        if (index == kTaxRounding)
            control = list(TaxRules::RoundingNames());
        else if (index == kTaxKind)
            control = list(TaxRules::KindNames());
        else if (index == kTaxSpecial)
            control = list(TaxRules::SpecialNames());
        else {
            // Only the rate item keeps its decimals, so every other numeric item takes whole
            // numbers only.
            const int decimals = index == kTaxRate ? items[i].decimals : 0;
            control = new CPgmNumEdit(0, items[i].Max(), items[i].width, decimals, this);
            // Room for every digit, the point and the spin button.
            const int chars = items[i].width + (decimals > 0 ? 1 : 0) + 1;
            // The width is that many zero characters plus a scroll-bar extent plus 16 pixels. For
            // example, width 2 with 4 decimals gives 2 + 1 + 1 = 4 zeros.
            control->setMinimumWidth(fontMetrics().horizontalAdvance(QString(chars, '0')) +
                                     style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16);
        }
        control->setObjectName(QString("item%1").arg(index));
        label->setBuddy(control);
        // Two columns of items: the fixed ones on the left, the break points beside them.
        const int column = index < kTaxFirstBP ? 0 : 2 + 2 * ((index - kTaxFirstBP) / 20);
        const int row = index < kTaxFirstBP ? index : (index - kTaxFirstBP) % 20;
        grid->addWidget(label, row, column);
        grid->addWidget(control, row, column + 1);
        m_labels.push_back(label);
        m_controls.push_back(control);
    }
    // Stretching an empty column past the last one keeps the controls packed to the left.
    grid->setColumnStretch(grid->columnCount(), 1);
    // Row 20 lies just below a full column of break points; stretching it keeps the filled rows at
    // the top.
    grid->setRowStretch(20, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid, 1);
    ShowItems();
}

void CTaxView::ShowItems()
{
    // Records count from 0 internally but are shown from 1 with three digits: record 0 reads
    // "001".
    m_record->setText(QString::asprintf("%03zu", m_doc.CurrentRecord() + 1));
    const std::vector<TaxRules::FormEntry> form = TaxRules::Show(m_doc.Items());
    // Bounded by both sizes, so a form shorter or longer than the controls fills only the controls
    // that exist on both sides.
    for (std::size_t i = 0; i < form.size() && i < m_controls.size(); ++i) {
        // The control's type decides what it takes: combo boxes get the entry's list index,
        // numeric edits get its text.
        if (auto* box = qobject_cast<QComboBox*>(m_controls[i]))
            box->setCurrentIndex(form[i].list);
        else if (auto* edit = qobject_cast<CPgmNumEdit*>(m_controls[i]))
            edit->SetText(JexToDisplay(form[i].text));
    }
    // The special rounding belongs to the first tax table only.
    if (m_controls.size() > kTaxSpecial) {
        // Checked on every call, so the item is re-enabled or disabled each time the shown table
        // changes.
        m_controls[kTaxSpecial]->setEnabled(m_doc.CurrentRecord() == 0);
        m_labels[kTaxSpecial]->setEnabled(m_doc.CurrentRecord() == 0);
    }
}

std::vector<TaxRules::FormEntry> CTaxView::Form() const
{
    std::vector<TaxRules::FormEntry> form;
    for (QWidget* control : m_controls) {
        // Entries follow control order, so entry i belongs to item i: combo boxes give an empty
        // text and their index, edits give their text and -1.
        if (auto* box = qobject_cast<QComboBox*>(control))
            form.push_back({{}, box->currentIndex()});
        else if (auto* edit = qobject_cast<CPgmNumEdit*>(control))
            form.push_back({JexFromDisplay(edit->Text()), -1});
    }
    return form;
}

bool CTaxView::TakeItems()
{
    // TakeBack writes into the document's items and returns a negative number when all entries
    // pass, or else the index of the first failing item.
    const int failed = TaxRules::TakeBack(m_doc.Items(), Form());
    if (failed < 0)
        return true;
    // The failing index is looked up with at(), so it must name an existing control.
    QWidget* control = Control(failed);
    control->setFocus();
    if (auto* edit = qobject_cast<CPgmNumEdit*>(control))
        edit->SelectAll();
    return false;
}

// ---------------------------------------------------------------------------------------------

CTaxRecordDlg::CTaxRecordDlg(std::size_t current, std::size_t count, QWidget* parent)
    : QDialog(parent), m_count(count)
{
    setObjectName("CTaxRecordDlg");
    setWindowTitle(tr("Tax table Record"));
    // The upper bound is the table count, capped at 999999.
    m_edit = new CPgmNumEdit(1, static_cast<std::uint32_t>(std::min<std::size_t>(count, 999999)), 1, 0, this);
    m_edit->setObjectName("editRecord");
    m_edit->SetText(QString::number(current));
    m_edit->SelectAll();
    auto* label = new QLabel(tr("Rec No."), this);
    label->setBuddy(m_edit);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("buttonOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("buttonCancel");
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_edit, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CTaxRecordDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CTaxRecordDlg::OnOK()
{
    // The value is rejected when it does not parse or lies outside 1 to the table count. With 3
    // tables, typing 4 beeps and keeps the dialog open with the text selected.
    const auto number = TaxRules::ParseNumber(JexFromDisplay(m_edit->Text()), UINT32_MAX);
    if (!number || *number < 1 || *number > m_count) {
        CJexMsgBox::Beep();
        m_edit->setFocus();
        m_edit->SelectAll();
        return;
    }
    // Kept from 1. The caller subtracts 1 to get the record index.
    m_record = *number;
    accept();
}

// ---------------------------------------------------------------------------------------------

CTaxFrame::CTaxFrame(std::unique_ptr<CTaxDoc> doc, QWidget* parent) : QMainWindow(parent), m_doc(std::move(doc))
{
    setObjectName("CTaxFrame");
    setWindowTitle(PgmDocKindTitle(PgmDocKind::TaxTable));
    // The view sits in a resizable scroll area, so a window smaller than the form can still scroll
    // through all its items.
    m_view = new CTaxView(*m_doc, this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_view);
    scroll->setWidgetResizable(true);
    setCentralWidget(scroll);

    QMenu* file = menuBar()->addMenu(tr("File(&F)"));
    // Close and Exit both close this window, so both go through closeEvent and its save prompt.
    connect(PgmAddAction(this, file, "actionClose", tr("Close(&O)"), QKeySequence("Ctrl+C")), &QAction::triggered,
            this, &QWidget::close);
    connect(PgmAddAction(this, file, "actionSave", tr("Save(&S)"), QKeySequence("Ctrl+S")), &QAction::triggered,
            this, &CTaxFrame::OnFileSave);
    file->addSeparator();
    connect(PgmAddAction(this, file, "actionExit", tr("Exit(&X)"), QKeySequence("Ctrl+X")), &QAction::triggered,
            this, &QWidget::close);
    QMenu* record = menuBar()->addMenu(tr("Record(&R)"));
    connect(PgmAddAction(this, record, "actionRecord", tr("Record(&R)..."), QKeySequence("Ctrl+R")),
            &QAction::triggered, this, &CTaxFrame::OnRecordRecord);
    PgmAddCommonActions(this);
    PgmAddInformationBar(this, m_doc->GetFileName());
}

CTaxFrame::~CTaxFrame() = default;

QAction* CTaxFrame::Action(const char* name) const { return findChild<QAction*>(name); }

void CTaxFrame::ShowPlaced()
{
    PgmShowPlaced(this);
    // Runs after the window is shown, so the warning has a visible parent.
    TellBadDigits();
}

void CTaxFrame::TellBadDigits()
{
    // Only one warning is shown, however many items are flagged. It names the current table from 1
    // with three digits.
    for (const CTaxTable& item : m_doc->Items())
        if (item.bad) {
            CJexMsgBox::Beep();
            CJexMsgBox::Warning(this, tr("Tax table %1 holds characters that are not digits.\n"
                                         "They are kept as they are unless you change them.")
                                          .arg(m_doc->CurrentRecord() + 1, 3, 10, QChar('0')));
            return;
        }
}

bool CTaxFrame::SwitchTo(std::size_t record)
{
    // Asking for the current table or a number past the last one does nothing and still counts as
    // success.
    if (record == m_doc->CurrentRecord() || record >= m_doc->GetRecordCount())
        return true;
    // The form is taken into the items and the record stored before another one is loaded. On
    // failure, the current table stays shown with its edits.
    if (!m_view->TakeItems() || !m_doc->StoreRecord(m_doc->CurrentRecord())) {
        CJexMsgBox::Beep();
        CJexMsgBox::Warning(this, tr("Record cannot be changed for illegal data."));
        return false;
    }
    // The new record is loaded before ShowItems so the form shows it, and TellBadDigits then
    // checks the new items.
    m_doc->LoadRecord(record);
    m_view->ShowItems();
    TellBadDigits();
    return true;
}

void CTaxFrame::OnRecordRecord()
{
    CTaxRecordDlg dialog(m_doc->CurrentRecord() + 1, m_doc->GetRecordCount(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog only accepts numbers from 1, so subtracting 1 cannot wrap.
    SwitchTo(dialog.Record() - 1);
}

bool CTaxFrame::OnFileSave()
{
    // The same take-and-store step as SwitchTo, so the file holds the current table as edited.
    if (!m_view->TakeItems() || !m_doc->StoreRecord(m_doc->CurrentRecord())) {
        CJexMsgBox::Beep();
        CJexMsgBox::Warning(this, tr("Illegal data is set."));
        return false;
    }
    // What was taken is shown as it is now stored (a rate 8 reads 08.0000).
    m_view->ShowItems();
    // A file changed on disk since it was read is replaced only after the user agrees. The second
    // Save(true) then goes ahead despite the change.
    CTaxDoc::SaveResult result = m_doc->Save();
    if (result == CTaxDoc::SaveResult::ChangedOnDisk) {
        if (!PgmAskReplaceChangedFile(this, m_doc->GetFileName()))
            return false;
        result = m_doc->Save(true);
    }
    if (result != CTaxDoc::SaveResult::Saved) {
        CJexMsgBox::Beep();
        CJexMsgBox::Error(this, tr("File cannot be written."));
        return false;
    }
    // Sets the title again once the save succeeds.
    setWindowTitle(PgmDocKindTitle(PgmDocKind::TaxTable));
    return true;
}

void CTaxFrame::closeEvent(QCloseEvent* event)
{
    if (m_doc->IsModified()) {
        // Unsaved changes prompt a save through OnFileSave. When the prompt returns false
        // (cancelled or save failed), the close is refused.
        if (!PgmAskSaveChanges(this, m_doc->GetFileName(), [this] { return OnFileSave(); })) {
            event->ignore();
            return;
        }
    }
    // The flag makes the placement stored at most once, even if closeEvent runs more than once.
    if (!m_placementStored) {
        m_placementStored = true;
        PgmStorePlacement(this);
    }
    event->accept();
}
