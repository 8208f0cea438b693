#pragma once
// The design area: the check window drawn at 800 x 600 with its background, placed bitmaps and
// touch areas, where the operator selects, moves and resizes objects with the mouse or the
// arrow keys, draws new touch areas and bitmaps, drops key list lines, and cuts, copies and
// pastes through its context menu.

#include "CChkWndModel.h"
#include "PanDesignRules.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

class QMenu;
class QAction;

class CJexPanDesignDlg : public QWidget {
    Q_OBJECT
public:
    // The mime type of a key list line dragged onto the area; it carries the entry's position.
    static constexpr const char* kEntryMime = "application/x-jexw-chkentry";

    CJexPanDesignDlg(ChkWnd::CChkWndModel& model, QWidget* parent = nullptr);

    // What the main window has chosen: the object type and the current entry of its list.
    void SetObjectType(int objectType) { m_objectType = objectType; }
    void SetCurrentEntry(int entry) { m_entry = entry; }
    // Opens the properties dialog for a touch area; true when it was closed with OK.
    void SetPropertiesOpener(std::function<bool(int index)> opener) { m_openProperties = std::move(opener); }

    PanDesign::Hit Selection() const { return m_selection; }
    void Select(PanDesign::Hit hit);
    void ClearSelection();
    // Redraws after the model changed under the area (new background, new objects).
    void ModelChanged();

    // The commands of the context menu and the Delete button.
    void Cut();
    void Copy();
    void Paste();
    void DeleteSelected();
    void SetPastePoint(QPoint point) { m_pastePoint = point; }
    bool HasClipboard() const { return !std::holds_alternative<std::monostate>(m_clipboard); }
    QMenu* ContextMenu() const { return m_menu; }

    // A key list line released at a point of the area.
    void DropEntry(int entry, QPoint point);

signals:
    // Every change of the objects.
    void modified();
    // An object was picked: the main window shows its type and its entry.
    void objectPicked(int objectType, int entry);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class DragState { Idle, Editing };

    ChkWnd::Rect SelectedRect() const;
    void SetSelectedRect(const ChkWnd::Rect& rect);
    void PickAt(QPoint point);
    bool CanDraw() const;
    void FinishNewFrame();
    void UpdateCursor(QPoint point);
    void PaintObjects(QPainter& painter) const;
    void PaintFrame(QPainter& painter) const;
    bool Busy() const { return m_state != DragState::Idle || m_dialogOpen; }

    ChkWnd::CChkWndModel& m_model;
    int m_objectType = ChkWnd::kTypeBackground;
    int m_entry = 1;
    PanDesign::Hit m_selection;
    std::optional<ChkWnd::Rect> m_frame;   // the selection frame or a new frame being drawn
    DragState m_state = DragState::Idle;
    int m_grab = PanDesign::kNoHandle;     // handle grabbed, kInside, or kNoHandle for a new frame
    QPoint m_pressPoint;
    ChkWnd::Rect m_startRect;
    bool m_dialogOpen = false;
    QPoint m_pastePoint;
    std::variant<std::monostate, ChkWnd::BitmapObject, ChkWnd::FunctionObject> m_clipboard;
    std::function<bool(int)> m_openProperties;
    QMenu* m_menu = nullptr;
    QImage m_scaledBackground;
    qint64 m_backgroundKey = -1;
};
