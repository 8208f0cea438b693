#pragma once
// The auto program tool's two panes. The command view shows "Receive", "Editor", "Send" and
// "CF Data" and takes file icons dropped on them; the file view shows the programming files of
// the program folder, from which a file is dragged onto a command or opened in the editor.

#include "CIconView.h"

class CAutopgmDoc;
class QMimeData;

class CAutopgmView : public CIconView {
    Q_OBJECT

public:
    CAutopgmView(CAutopgmDoc* doc, QWidget* parent = nullptr);

    int Execute(CIcon& icon) override;

protected:
    void OnEnter() override;
    void OnDoubleClickAt(QPoint point) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CAutopgmDoc* m_doc;
};

class CFileView : public CIconView {
    Q_OBJECT

public:
    CFileView(CAutopgmDoc* doc, QWidget* parent = nullptr);

    int Execute(CIcon& icon) override;
    // The drag data of the selected file (none without a selection).
    QMimeData* DragData() const;

protected:
    void OnEnter() override;
    void OnDoubleClickAt(QPoint point) override;
    void OnClicked(QPoint point, CIcon* hit) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Opens the selected file in the editor; a failure names `messageLabel`.
    void EditSelected(const std::string& messageLabel);

    CAutopgmDoc* m_doc;
    QPoint m_pressAt;
    bool m_dragArmed = false;
};
