/*
 * Shows one branch's communication settings as up to four tab pages and saves them on OK. Loading
 * waits until the dialog is first shown; then the branch list is filled from the store and the
 * pages get the current branch's data. The branch's communication mask decides which pages stay in
 * the tab set. The inline and FTP pages share one reference list and one working list that the
 * dialog holds. Changing branch or cancelling asks before pending changes are dropped; OK checks
 * every page, brings the first bad one forward, and only then updates all pages.
 */
#include "CDlgComSet.h"

#include "CJexMsgBox.h"
#include "CPgComCF.h"
#include "CPgComOn.h"
#include "JexDisplayText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The branch name of a list entry, as the branch list holds it.
constexpr int kNameRole = Qt::UserRole + 1;

// Ignores case for ASCII letters only; every other byte must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

std::string NameOf(const QComboBox* combo, int index)
{
    // Returns the stored name, not the display text, so comparisons see the name as the store
    // holds it.
    return combo->itemData(index, kNameRole).toByteArray().toStdString();
}

} // namespace

CDlgComSet::CDlgComSet(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Communication");
    m_labelBranch = new QLabel("Branch (&B) : ", this);
    m_labelBranch->setObjectName("labelBranch");
    m_cmbBranch = new QComboBox(this);
    m_cmbBranch->setObjectName("cmbBranch");
    m_cmbBranch->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cmbBranch->setMinimumContentsLength(16);
    m_labelBranch->setBuddy(m_cmbBranch);
    m_buttonOk = new QPushButton("OK", this);
    m_buttonOk->setObjectName("buttonOk");
    m_buttonOk->setDefault(true);
    m_buttonCancel = new QPushButton("Cancel", this);
    m_buttonCancel->setObjectName("buttonCancel");

    m_tabComSet = new QTabWidget(this);
    m_tabComSet->setObjectName("tabComSet");
    m_pgComOn = new CPgComOn(m_tabComSet);
    m_pgComInline = new CPgComIPPort(kCnctModeInline, m_tabComSet);
    m_pgComFtp = new CPgComIPPort(kCnctModeFtp, m_tabComSet);
    m_pgComCF = new CPgComCF(m_folderSelect, m_tabComSet);
    // Every page is in the tabbed set until the first branch says which ones its model has.
    for (ComPage page : kComPageOrder)
        m_tabComSet->addTab(Page(page), JexToDisplay(CComSetRules::PageCaption(page)));
    // Starting with every page means the first SetAllPageData removes the pages the branch's model
    // lacks.
    m_mask = CComSetRules::kAllPages;

    auto* row = new QHBoxLayout;
    row->addWidget(m_labelBranch);
    row->addWidget(m_cmbBranch);
    row->addStretch(1);
    row->addWidget(m_buttonOk);
    row->addWidget(m_buttonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_tabComSet, 1);
    resize(520, 340);

    // activated fires only on a user's choice, not on setCurrentIndex, so SelectBranchInList never
    // re-enters the branch handler.
    connect(m_cmbBranch, &QComboBox::activated, this, &CDlgComSet::OnCbnSelchangeCmbBranch);
    connect(m_buttonOk, &QPushButton::clicked, this, &CDlgComSet::OnBnClickedOk);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CDlgComSet::OnBnClickedCancel);
    connect(m_tabComSet, &QTabWidget::currentChanged, this, &CDlgComSet::OnTcnSelchangeTabComset);
}

CDlgComSet::~CDlgComSet() = default;

CPgCom* CDlgComSet::Page(ComPage page) const
{
    switch (page) {
    case ComPage::Online:
        return m_pgComOn;
    case ComPage::Inline:
        return m_pgComInline;
    case ComPage::Ftp:
        return m_pgComFtp;
    case ComPage::CF:
        return m_pgComCF;
    }
    return nullptr;
}

// ---- opening and closing ----------------------------------------------------------------------

void CDlgComSet::setVisible(bool visible)
{
    // OnInitDialog runs once, before the window first appears. m_shown records that the dialog has
    // been on screen, so done() stores columns only after a real show.
    if (visible && !m_initDone) {
        m_initDone = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
    if (visible)
        m_shown = true;
}

void CDlgComSet::OnInitDialog()
{
    for (const std::string& name : m_store.BranchNames()) {
        m_cmbBranch->addItem(JexToDisplay(name));
        m_cmbBranch->setItemData(m_cmbBranch->count() - 1, QByteArray::fromStdString(name), kNameRole);
    }
    m_branch = m_store.CurrentBranch();
    SelectBranchInList(m_branch);
    // OK stays disabled when the current branch is not in the list (index -1); choosing a branch
    // enables it.
    m_buttonOk->setEnabled(m_cmbBranch->currentIndex() >= 0);
    // With one branch or none there is nothing to choose, so the label and the list are disabled.
    const bool choice = m_cmbBranch->count() > 1;
    m_labelBranch->setEnabled(choice);
    m_cmbBranch->setEnabled(choice);
    SetAllPageData(m_branch, false);
    ActivateCurrentPage();
}

void CDlgComSet::SelectBranchInList(std::string_view branch)
{
    int found = -1;
    for (int i = 0; i < m_cmbBranch->count() && found < 0; ++i)
        if (EqualNoCase(NameOf(m_cmbBranch, i), branch))
            found = i;
    // With no matching name the list is left with no current item (index -1).
    m_cmbBranch->setCurrentIndex(found);
}

void CDlgComSet::done(int result)
{
    // Columns are stored only while the dialog is on screen, so a dialog that was never shown
    // leaves them untouched.
    if (m_shown && isVisible())
        OnDestroy();
    QDialog::done(result);
}

void CDlgComSet::OnDestroy()
{
    m_pgComInline->StoreColumns();
    m_pgComFtp->StoreColumns();
}

// ---- pages ------------------------------------------------------------------------------------

void CDlgComSet::SetAllPageData(std::string_view branch, bool refresh)
{
    // A model without any of the four ways shows no page: the pages of the branch shown
    // before must not stay on screen (nor be stored) under this branch's name.
    const std::uint32_t mask = m_store.CommunicationMask(branch);
    // Only the inline and FTP pages use the connection lists, so the lists are read only when one
    // of those pages is in the mask. Otherwise both are cleared, so nothing from the previous
    // branch remains.
    const std::uint32_t lists = CComSetRules::PageBit(ComPage::Inline) | CComSetRules::PageBit(ComPage::Ftp);
    if (mask & lists) {
        m_reference = m_store.ReadCnct(branch);
        m_working = m_reference;
    } else {
        m_reference.clear();
        m_working.clear();
    }
    // A page whose bit is clear gets no data for this branch.
    if (mask & CComSetRules::PageBit(ComPage::Online))
        m_pgComOn->SetPageData(branch, refresh);
    if (mask & CComSetRules::PageBit(ComPage::Inline))
        m_pgComInline->SetPageData(branch, refresh, kCnctModeInline, &m_reference, &m_working);
    if (mask & CComSetRules::PageBit(ComPage::Ftp))
        m_pgComFtp->SetPageData(branch, refresh, kCnctModeFtp, &m_reference, &m_working);
    if (mask & CComSetRules::PageBit(ComPage::CF))
        m_pgComCF->SetPageData(branch, refresh);

    // The tabs are rebuilt only when the page set changes. All old pages are removed in reverse
    // order, then the new ones are added in kComPageOrder, so the tab order is always the same.
    // For example, going from Online|CF to Online|Inline removes CF and Online, then adds Online
    // and Inline. m_rebuilding keeps the tab handler from activating pages in between.
    if ((mask & CComSetRules::kAllPages) != (m_mask & CComSetRules::kAllPages)) {
        m_rebuilding = true;
        for (auto page = kComPageOrder.rbegin(); page != kComPageOrder.rend(); ++page)
            PropPgCtrl(0, CComSetRules::PageBit(*page), m_mask, Page(*page), CComSetRules::PageCaption(*page));
        for (ComPage page : kComPageOrder)
            PropPgCtrl(mask, CComSetRules::PageBit(page), 0, Page(page), CComSetRules::PageCaption(page));
        if (m_tabComSet->count() > 0)
            m_tabComSet->setCurrentIndex(0);
        m_rebuilding = false;
    }
    m_mask = mask;
}

void CDlgComSet::PropPgCtrl(std::uint32_t newMask, std::uint32_t bit, std::uint32_t oldMask, CPgCom* page,
                            std::string_view caption)
{
    // Adds the page when its bit is newly set and it is not already a tab. Removes it and calls
    // DestroyPage when its bit is newly cleared. A bit that is the same in both masks leaves the
    // page alone.
    if ((newMask & bit) && !(oldMask & bit)) {
        if (m_tabComSet->indexOf(page) < 0)
            m_tabComSet->addTab(page, JexToDisplay(caption));
    } else if (!(newMask & bit) && (oldMask & bit)) {
        const int index = m_tabComSet->indexOf(page);
        if (index >= 0)
            m_tabComSet->removeTab(index);
        page->DestroyPage();
    }
}

void CDlgComSet::ActivateCurrentPage()
{
    if (auto* page = qobject_cast<CPgCom*>(m_tabComSet->currentWidget()))
        page->OnSetActive();
}

void CDlgComSet::OnTcnSelchangeTabComset(int /*index*/)
{
    // Ignored during a rebuild or before the initial load; in both cases the caller activates the
    // current page itself afterwards.
    if (m_rebuilding || !m_initDone)
        return;
    ActivateCurrentPage();
}

bool CDlgComSet::CheckAllPageUpdate() const
{
    // All four pages are asked, whether or not they are in the tab set; the first change reported
    // is enough.
    for (ComPage page : kComPageOrder)
        if (Page(page)->CheckPageUpdate())
            return true;
    return false;
}

bool CDlgComSet::CheckAllPageData()
{
    // Stops at the first page in kComPageOrder that fails, brings it to the front and lets it show
    // its own error.
    for (ComPage page : kComPageOrder) {
        CPgCom* shown = Page(page);
        if (shown->CheckPageData())
            continue;
        m_tabComSet->setCurrentWidget(shown);
        shown->ShowError();
        return false;
    }
    return true;
}

bool CDlgComSet::UpdateAllPageData()
{
    // Both list pages edit the one working list; the FTP page compares every field of it.
    CPgComIPPort* list = m_pgComFtp->IsCreated() ? m_pgComFtp : m_pgComInline;
    // Each page is updated even after an earlier one fails, because the call comes before "&& ok"
    // and is never skipped.
    bool ok = m_pgComOn->UpdatePageData();
    ok = list->UpdatePageData() && ok;
    ok = m_pgComCF->UpdatePageData() && ok;
    return ok;
}

// ---- handlers ---------------------------------------------------------------------------------

void CDlgComSet::OnCbnSelchangeCmbBranch(int index)
{
    const std::string chosen = NameOf(m_cmbBranch, index);
    // Choosing the branch already shown, ignoring case, does nothing.
    if (index < 0 || EqualNoCase(chosen, m_branch))
        return;
    if (CheckAllPageUpdate() &&
        CJexMsgBox::Question(this, JexToDisplay(CComSetRules::kMsgClearQuestion), {},
                             QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
        // When the question is cancelled, the list returns to the branch that is still shown.
        SelectBranchInList(m_branch);
        return;
    }
    m_branch = chosen;
    SetAllPageData(m_branch, true);
    ActivateCurrentPage();
    // Enables OK, which was disabled when the current branch was missing from the list.
    m_buttonOk->setEnabled(true);
}

void CDlgComSet::OnBnClickedOk()
{
    // All pages are checked before any is updated, so a single bad field leaves every page
    // unsaved.
    if (!m_buttonOk->isEnabled() || !CheckAllPageData())
        return;
    // When an update fails, the dialog stays open and shows an error.
    if (!UpdateAllPageData()) {
        CJexMsgBox::Error(this, JexToDisplay(CComSetRules::kMsgCannotUpdate));
        return;
    }
    accept();
}

void CDlgComSet::OnBnClickedCancel()
{
    reject();
}

void CDlgComSet::reject()
{
    // With changes pending, the dialog closes only when the user answers OK; otherwise it stays
    // open.
    if (CheckAllPageUpdate() &&
        CJexMsgBox::Question(this, JexToDisplay(CComSetRules::kMsgClearQuestion), {},
                             QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    QDialog::reject();
}
