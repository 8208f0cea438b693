/*
 * The tool's two icon panes and the drag between them. The file view arms a drag when a press
 * lands on an icon and starts it once the pointer has moved far enough. The drag carries the
 * selected file's deny flags and path in a block of the tool's own format. The command view
 * accepts that format only over an icon, reads the block back on drop and hands it to the
 * document's ExecuteWithFile. Enter and double-click run the selected command, or open the
 * selected file in the editor.
 */
#include "CAutopgmView.h"

#include "CAutopgmDoc.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>

namespace {

// Null mime data counts as having no block.
bool HasDragBlock(const QMimeData* data) { return data && data->hasFormat(QLatin1String(kAutopgmDragFormat)); }

} // namespace

CAutopgmView::CAutopgmView(CAutopgmDoc* doc, QWidget* parent)
    : CIconView(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("autopgmView"));
    SetList(&doc->CommandIcons());
    // Drops arrive at the viewport, so the viewport must accept them as well as the view.
    viewport()->setAcceptDrops(true);
    setAcceptDrops(true);
}

int CAutopgmView::Execute(CIcon& icon) { return m_doc->Execute(icon, window()); }

void CAutopgmView::OnEnter()
{
    if (selected)
        ExecuteCommand(selected->commandId, *List());
}

void CAutopgmView::OnDoubleClickAt(QPoint point)
{
    // A double-click runs the icon it lands on only when that icon is already the selected one.
    if (selected && IconAt(point) == selected)
        ExecuteCommand(selected->commandId, *List());
}

void CAutopgmView::dragEnterEvent(QDragEnterEvent* event)
{
    if (HasDragBlock(event->mimeData())) {
        // The block is accepted anywhere so that move events keep coming, but the copy is offered
        // only over an icon.
        event->setDropAction(IconAt(event->position().toPoint()) ? Qt::CopyAction : Qt::IgnoreAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CAutopgmView::dragMoveEvent(QDragMoveEvent* event)
{
    if (HasDragBlock(event->mimeData()) && IconAt(event->position().toPoint())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CAutopgmView::dragLeaveEvent(QDragLeaveEvent* event)
{
    viewport()->update();
    event->accept();
}

void CAutopgmView::dropEvent(QDropEvent* event)
{
    if (!HasDragBlock(event->mimeData())) {
        event->ignore();
        return;
    }
    std::uint32_t deny = 0;
    std::string path;
    const QByteArray block = event->mimeData()->data(QLatin1String(kAutopgmDragFormat));
    CIcon* command = IconAt(event->position().toPoint());
    // A malformed block, or a drop between icons, is refused and nothing runs.
    if (!AutopgmReadDragBlock(std::string_view(block.constData(), std::size_t(block.size())), deny, path) || !command) {
        event->ignore();
        return;
    }
    // The drop is accepted before the command runs. A failure of the command itself is reported by
    // the warning in ExecuteWithFile, which names the command's label.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_doc->ExecuteWithFile(*command, path, deny, command->label, window());
}

CFileView::CFileView(CAutopgmDoc* doc, QWidget* parent)
    : CIconView(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("fileView"));
    SetList(&doc->FileIcons());
}

int CFileView::Execute(CIcon& icon) { return m_doc->Execute(icon, window()); }

void CFileView::EditSelected(const std::string& messageLabel)
{
    // The Editor command icon is found by its id; without it, or without a selection, nothing
    // happens.
    CIcon* editor = m_doc->CommandIcon(ID_FUNCTION_EDIT);
    if (!selected || !editor)
        return;
    const CIcon file = *selected;  // the list may be rebuilt while the command runs
    // The file's path and deny flags come from its icon's target and deny mask. Enter passes an
    // empty label, so the warning names the Editor; a double-click names the file.
    m_doc->ExecuteWithFile(*editor, file.target, file.denyMask, messageLabel.empty() ? editor->label : messageLabel,
                           window());
}

void CFileView::OnEnter() { EditSelected({}); }

void CFileView::OnDoubleClickAt(QPoint point)
{
    // A double-click never starts a drag, even if the pointer moves afterwards.
    m_dragArmed = false;
    if (selected && IconAt(point) == selected)
        EditSelected(selected->label);
}

QMimeData* CFileView::DragData() const
{
    if (!selected)
        return nullptr;
    // The caller owns the new data; the drag in mouseMoveEvent takes it over.
    auto* data = new QMimeData;
    const std::string block = AutopgmDragBlock(selected->denyMask, selected->target);
    data->setData(QLatin1String(kAutopgmDragFormat), QByteArray(block.data(), qsizetype(block.size())));
    return data;
}

void CFileView::OnClicked(QPoint point, CIcon* hit)
{
    // The drag starts once the pointer moves with the button held, so that a plain click (and
    // the first click of a double-click) only selects.
    m_dragArmed = hit != nullptr;
    m_pressAt = point;
}

void CFileView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves go to the base view when no press is armed, when the left button is up, or when the
    // move is shorter than the platform's drag distance (measured as a Manhattan length).
    if (!m_dragArmed || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) {
        CIconView::mouseMoveEvent(event);
        return;
    }
    // Disarmed first, so one press starts at most one drag.
    m_dragArmed = false;
    QMimeData* data = DragData();
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (selected && !selected->icon.isNull())
        drag->setPixmap(selected->icon);
    // Blocks until the drop ends; when the drop lands on the command view, its command runs before
    // this returns.
    drag->exec(Qt::CopyAction);
}

void CFileView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release ends any armed press, so a later move does not start a drag.
    m_dragArmed = false;
    CIconView::mouseReleaseEvent(event);
}
