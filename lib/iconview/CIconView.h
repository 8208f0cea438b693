#pragma once
// The scrolling icon grid of the tool programs: large pictures with captions laid out in rows
// like a desktop, one selected icon drawn highlighted while the view has the focus, arrow keys
// and clicks that move the selection, and commands run through `Execute`, which each program
// defines (a result of 32 or more is success).
//
// The list belongs to the program's document; the view keeps a pointer to it and removes icons
// only when the layout cannot place them. After rebuilding the list the program calls
// ArrangeIcons and SelectFirst.

#include "CIcon.h"
#include "IconGrid.h"

#include <QAbstractScrollArea>

#include <cstdint>
#include <string>
#include <unordered_map>

// While it lives, a modal dialog that an icon opens shows the normal pointer instead of the
// wait cursor its caller set.
class CIconCursorPause {
public:
    CIconCursorPause();
    ~CIconCursorPause();
    CIconCursorPause(const CIconCursorPause&) = delete;
    CIconCursorPause& operator=(const CIconCursorPause&) = delete;

private:
    int m_paused = 0;
};

class CIconView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit CIconView(QWidget* parent = nullptr);
    ~CIconView() override;

    void SetList(CIconList* list) { m_list = list; }
    CIconList* List() const { return m_list; }
    // An icon that keeps its cell but is neither drawn nor hit by clicks; none by default.
    void SetHiddenIcon(const CIcon* icon);
    const CIcon* HiddenIcon() const { return m_hidden; }
    bool IsHidden(const CIcon* icon) const { return icon && icon == m_hidden; }

    // The selected icon of the list shown; null when the list is empty.
    CIcon* selected = nullptr;

    virtual int GetSelectIndex(const CIconList& list) const;
    virtual void AddScrollPos(QPoint& point) const;
    virtual void ArrangeIcons(CIconList& list);
    virtual void MoveUp(CIconList& list);
    virtual void MoveDown(CIconList& list);
    virtual void MoveLeft(CIconList& list);
    virtual void MoveRight(CIconList& list);
    virtual void EnsureVisible();
    // Runs the first icon with that command id: 1, or 0 after the failure message.
    virtual int ExecuteCommand(std::int32_t commandId, CIconList& list);
    // What running an icon means to the program: 36 a program started, 33 a dialog ran, below
    // 32 failure.
    virtual int Execute(CIcon& icon);
    virtual void DrawIcons(QPainter& painter, const QRect& updateBox, const CIconList& list);
    virtual void SelectAt(Qt::KeyboardModifiers flags, QPoint point, CIconList& list);
    virtual void OnArrowKey(int key, int repeat, Qt::KeyboardModifiers flags, CIconList& list);

    // The first icon of the list becomes selected (none for an empty list).
    void SelectFirst();
    // Makes `icon` the selected one, redrawing the old and the new one, and brings it into view.
    void Select(CIcon* icon);
    // The first icon (not hidden) under a client point; null when none.
    CIcon* IconAt(QPoint point) const;

    int DocumentHeight() const { return m_documentHeight; }
    int ScrollY() const;
    IconMetrics Metrics() const;
    static int LargeIconSize();

    QSize sizeHint() const override;

protected:
    // Asks for `icon` to be drawn again (with DrawSelected or DrawNormal as its state says).
    virtual void RedrawIcon(const CIcon* icon);
    // Enter (a typed carriage return) and a double-click; the programs decide what they do.
    virtual void OnEnter() {}
    virtual void OnDoubleClickAt(QPoint /*point*/) {}
    // A click after SelectAt; the file view starts a drag from here.
    virtual void OnClicked(QPoint /*point*/, CIcon* /*hit*/) {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void MoveTo(CIconList& list, IconMove move);
    void UpdateScrollRange();

    CIconList* m_list = nullptr;
    // Caption sizes by caption, at the layout's width and the view's font: a rebuilt list of
    // the same files measures nothing again.
    std::unordered_map<std::string, QSize> m_captions;
    const CIcon* m_hidden = nullptr;
    int m_documentHeight = 0;
    bool m_shown = false;
};
