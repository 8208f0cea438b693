/*
 * Holds one folder path for the branch's CF card data. ScrDataSet reads the branch's CF record
 * into m_loaded and shows its folder; GetNowInfo builds a record from the edit, and unsaved
 * changes are the difference between these two records. CheckPageData refuses text that cannot be
 * converted back, otherwise it applies CComSetRules::CheckCF; UpdatePageData writes only when
 * something changed, and m_loaded follows a successful write, so a second call writes nothing.
 */
#include "CPgComCF.h"

#include "CFolderSelect.h"
#include "JexDisplayText.h"
#include "JexPath.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CPgComCF::CPgComCF(CFolderSelect& folderSelect, QWidget* parent) : CPgCom(parent), m_folderSelect(folderSelect)
{
    setObjectName("pgComCF");
    m_labelCFPath = new QLabel("CF File Path (&F) : ", this);
    m_labelCFPath->setObjectName("labelCFPath");
    m_editCFPath = new QLineEdit(this);
    m_editCFPath->setObjectName("editCFPath");
    m_btnBrowse = new QPushButton("Browse (&B)", this);
    m_btnBrowse->setObjectName("btnBrowse");
    m_labelCFPath->setBuddy(m_editCFPath);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_labelCFPath, 0, 0);
    grid->addWidget(m_editCFPath, 0, 1);
    grid->addWidget(m_btnBrowse, 0, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    connect(m_btnBrowse, &QPushButton::clicked, this, &CPgComCF::OnBnClickedBtnBrowse);
}

CPgComCF::~CPgComCF() = default;

void CPgComCF::ScrDataSet()
{
    m_loaded = m_store.ReadCF(m_branch);
    m_editCFPath->setText(JexToDisplay(m_loaded.autoPgmFolder));
}

_CommunicationSettings_CFCardInformation CPgComCF::GetNowInfo(bool* textOk) const
{
    _CommunicationSettings_CFCardInformation now;
    now.autoPgmFolder = JexFromDisplay(m_editCFPath->text(), textOk);
    return now;
}

bool CPgComCF::CheckPageUpdate() const
{
    // A page never shown never reports changes, so the dialog does not write it.
    return IsCreated() && CComSetRules::CFChanged(m_loaded, GetNowInfo());
}

bool CPgComCF::CheckPageData()
{
    m_error = {};
    // The error is cleared first, so a page not yet shown passes with no error left from an
    // earlier check.
    if (!IsCreated())
        return true;
    bool textOk = true;
    const _CommunicationSettings_CFCardInformation now = GetNowInfo(&textOk);
    if (!textOk)
        m_error = {ComField::CFPath, std::string(CComSetRules::kMsgNotStorable), -1};
    else
        m_error = CComSetRules::CheckCF(now);
    return !m_error.IsError();
}

bool CPgComCF::UpdatePageData()
{
    if (!CheckPageUpdate())
        return true;
    const _CommunicationSettings_CFCardInformation now = GetNowInfo();
    // After a failed write m_loaded keeps the old record, so the page still reports its changes.
    if (!m_store.WriteCF(m_branch, now))
        return false;
    m_loaded = now;
    return true;
}

QWidget* CPgComCF::ErrorControl(ComField field) const
{
    return field == ComField::CFPath ? m_editCFPath : nullptr;
}

void CPgComCF::OnBnClickedBtnBrowse()
{
    // A folder written on Windows (".\CF_Card") is looked for with native separators.
    const std::string initial = JexNativePath(JexFromDisplay(m_editCFPath->text()));
    // The chooser opens modally over the dialog's window; if it is cancelled the edit keeps its
    // text.
    if (!m_folderSelect.DoModal(window(), CFolderSelect::kFlagFileSystemFolder, initial))
        return;
    std::string chosen;
    m_folderSelect.GetSelectStr(chosen);
    // An empty selection leaves the typed path as it is.
    if (!chosen.empty())
        m_editCFPath->setText(JexToDisplay(chosen));
}
