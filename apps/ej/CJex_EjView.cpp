/*
 * Icon view of the journal tool over the document's icon list. Enter and a double-click on the
 * selected icon lead to OpenSelected. It sends "New data" (command id 0) to the receive callback
 * and runs journal icons through the document's Execute.
 */
#include "CJex_EjView.h"

#include "CJex_EjDoc.h"
#include "EjRules.h"

CJex_EjView::CJex_EjView(CJex_EjDoc* doc, QWidget* parent)
    : CIconView(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("ejView"));
    SetList(&doc->Icons());
}

int CJex_EjView::Execute(CIcon& icon) { return m_doc->Execute(icon); }

void CJex_EjView::OpenSelected()
{
    if (!selected)
        return;
    if (selected->commandId == 0) {
        if (m_receive)
            m_receive();
        return;
    }
    // The journal's extension belongs to the machine whose journals are listed.
    CIcon* icon = selected;
    // The machine's extension is added only for this call and then removed again, so the icon's
    // arguments do not grow with every open.
    const std::string arguments = icon->arguments;
    icon->arguments += EjExtension(m_doc->Machine());
    ExecuteCommand(icon->commandId, *List());
    icon->arguments = arguments;
}

void CJex_EjView::OnDoubleClickAt(QPoint point)
{
    // Only a double-click on the icon that is already selected opens it.
    if (selected && IconAt(point) == selected)
        OpenSelected();
}
