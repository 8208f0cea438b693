#pragma once
// The journal tool's icon view: "New data" and the stored journals of the chosen machine. Enter
// or a double-click on the selected icon receives new data or opens the journal in the viewer.

#include "CIconView.h"

#include <functional>

class CJex_EjDoc;

class CJex_EjView : public CIconView {
    Q_OBJECT

public:
    CJex_EjView(CJex_EjDoc* doc, QWidget* parent = nullptr);

    int Execute(CIcon& icon) override;
    // Opens the selected icon, as Enter does.
    void OpenSelected();
    // Called for the "New data" icon.
    void SetReceive(std::function<void()> receive) { m_receive = std::move(receive); }

protected:
    void OnEnter() override { OpenSelected(); }
    void OnDoubleClickAt(QPoint point) override;

private:
    CJex_EjDoc* m_doc;
    std::function<void()> m_receive;
};
