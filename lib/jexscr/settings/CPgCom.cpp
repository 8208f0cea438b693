/*
 * Gives every page its life cycle: the first activation creates and fills the page, later
 * activations go to OnReactivate, and DestroyPage ends this so the next activation creates and
 * fills it again. SetBranch switches the branch and clears the kept error, refilling at once only
 * a page already created.
 */
#include "CPgCom.h"

#include "CJexMsgBox.h"
#include "JexDisplayText.h"

void CPgCom::OnSetActive()
{
    if (m_created) {
        OnReactivate();
        return;
    }
    m_created = true;
    OnCreate();
    ScrDataSet();
}

void CPgCom::DestroyPage()
{
    // A later OnSetActive therefore runs OnCreate and ScrDataSet again.
    m_created = false;
    m_error = {};
}

void CPgCom::SetBranch(std::string_view branch, bool refresh)
{
    m_branch = branch;
    m_error = {};
    if (refresh && m_created)
        ScrDataSet();
}

void CPgCom::ShowError()
{
    if (!m_error.IsError())
        return;
    CJexMsgBox::Warning(this, JexToDisplay(m_error.message));
    if (QWidget* control = ErrorControl(m_error.field))
        control->setFocus(Qt::OtherFocusReason);
}
