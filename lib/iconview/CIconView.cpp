/*
 * A vertically scrolling icon grid over the list m_list points to. ArrangeIcons lays icons out
 * through IconArrange with cached caption sizes and sets the document height. paintEvent draws the
 * icons inside the damaged area, shifted by the scroll offset. Mouse, arrow and focus events
 * change `selected` and repaint only the affected icons. Layout runs on first show, on resize and
 * on font change.
 */
#include "CIconView.h"

#include "CJexMsgBox.h"
#include "JexDisplayText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

// Pops every stacked override cursor, counting them, so no override cursor is active while this
// object lives.
CIconCursorPause::CIconCursorPause()
{
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++m_paused;
    }
}

CIconCursorPause::~CIconCursorPause()
{
    // The same number of cursors is pushed back, always as wait cursors whatever their earlier
    // shape.
    for (int i = 0; i < m_paused; ++i)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

CIconView::CIconView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(kIconScrollStep);
    verticalScrollBar()->setPageStep(kIconScrollStep);
}

CIconView::~CIconView() = default;

QSize CIconView::sizeHint() const { return {100, 100}; }

int CIconView::LargeIconSize() { return QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize); }

IconMetrics CIconView::Metrics() const
{
    const QFontMetrics fm(font());
    const int size = LargeIconSize();
    // Picture width and height both come from the style's large icon size; one caption line is the
    // font height plus leading.
    return {size, size, fm.height() + fm.leading()};
}

void CIconView::SetHiddenIcon(const CIcon* icon)
{
    // Hiding the same icon again skips a full repaint.
    if (m_hidden == icon)
        return;
    m_hidden = icon;
    viewport()->update();
}

int CIconView::GetSelectIndex(const CIconList& list) const
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == selected)
            return int(i);
    return -1;
}

int CIconView::ScrollY() const { return verticalScrollBar()->value(); }

void CIconView::AddScrollPos(QPoint& point) const { point += QPoint(0, ScrollY()); }

void CIconView::ArrangeIcons(CIconList& list)
{
    const QFontMetrics fm(font());
    // Caption sizes are cached by text alone, whatever width is asked. The cache is emptied only
    // on a font change, so a caption keeps its first measured size across resizes.
    const IconLabelMeasure measure = [this, &fm](const std::string& label, int width) -> std::optional<QSize> {
        if (label.empty())
            return QSize(0, 0);
        const auto known = m_captions.find(label);
        if (known != m_captions.end())
            return known->second;
        // The 1 << 20 pixel box height means only the width limits wrapping. Adding 1 to right and
        // bottom turns QRect's inclusive corners into a size; for example, right 79 gives width
        // 80.
        const QRect r = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                        JexToDisplay(label));
        const QSize size(r.right() + 1, r.bottom() + 1);
        m_captions.emplace(label, size);
        return size;
    };
    const QSize client = viewport()->size();
    const CIcon* keep = selected;
    // IconArrange returns the total height the layout needs, and that height drives the scroll
    // range.
    m_documentHeight = IconArrange(list, client.width(), client.height(), Metrics(), measure);
    // An icon the layout had to drop cannot stay selected.
    if (keep && GetSelectIndex(list) < 0)
        selected = list.empty() ? nullptr : list.front().get();
    UpdateScrollRange();
    viewport()->update();
}

void CIconView::UpdateScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    // The maximum is the height beyond the viewport. For example, a 900-pixel document in a
    // 400-pixel viewport gives 0 to 500, and a document shorter than the viewport gives 0 to 0.
    bar->setRange(0, std::max(0, m_documentHeight - viewport()->height()));
    bar->setPageStep(kIconScrollStep);
    bar->setSingleStep(kIconScrollStep);
}

void CIconView::Select(CIcon* icon)
{
    // A null icon or the current one changes nothing and repaints nothing.
    if (!icon || icon == selected)
        return;
    CIcon* old = selected;
    selected = icon;
    // The old icon is repainted so its highlight disappears, then the new one so it appears.
    if (old)
        RedrawIcon(old);
    RedrawIcon(icon);
    EnsureVisible();
}

void CIconView::MoveTo(CIconList& list, IconMove move)
{
    // With nothing selected, GetSelectIndex gives -1. A negative target means there is no icon in
    // that direction, so the selection stays.
    const int target = IconMoveTarget(list, GetSelectIndex(list), move);
    if (target >= 0)
        Select(list[target].get());
}

void CIconView::MoveUp(CIconList& list) { MoveTo(list, IconMove::Up); }
void CIconView::MoveDown(CIconList& list) { MoveTo(list, IconMove::Down); }
void CIconView::MoveLeft(CIconList& list) { MoveTo(list, IconMove::Left); }
void CIconView::MoveRight(CIconList& list) { MoveTo(list, IconMove::Right); }

void CIconView::EnsureVisible()
{
    if (!selected)
        return;
    const QSize client = viewport()->size();
    const std::optional<int> y = IconScrollToShow(selected->Bounds(), ScrollY(), client.width(), client.height());
    if (y)
        verticalScrollBar()->setValue(*y);
}

// Derived views run the icon here. The base value 0 falls below 32, which ExecuteCommand treats as
// failure.
int CIconView::Execute(CIcon& /*icon*/) { return 0; }

// The result is 1 when no icon has the command id or the icon ran, and 0 after the failure
// warning. Execute results of 32 and above count as success.
int CIconView::ExecuteCommand(std::int32_t commandId, CIconList& list)
{
    CIcon* icon = nullptr;
    for (const auto& each : list) {
        if (each->commandId == commandId) {
            icon = each.get();
            break;
        }
    }
    if (!icon)
        return 1;
    // The wait cursor is removed before any warning box, so the box shows the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = Execute(*icon);
    QApplication::restoreOverrideCursor();
    if (result < 32) {
        CJexMsgBox::Warning(this, QStringLiteral("%1 cannot be executed.").arg(JexToDisplay(icon->label)));
        return 0;
    }
    Select(icon);
    return 1;
}

void CIconView::DrawIcons(QPainter& painter, const QRect& updateBox, const CIconList& list)
{
    // The rectangle is already in document coordinates, because paintEvent shifts it by the scroll
    // offset.
    const IconRect box = IconRect::FromQRect(updateBox);
    const bool focused = hasFocus();
    for (const auto& icon : list) {
        if (IsHidden(icon.get()))
            continue;
        // Rows follow one another downwards: nothing after a row below the box can be in it.
        if (icon->iconRect.top >= box.bottom && !icon->iconRect.IsEmpty())
            break;
        if (!icon->Bounds().Intersects(box))
            continue;
        icon->Draw(painter);
        // The highlight is drawn only while the view has focus, which is why focus changes repaint
        // the selected icon.
        if (icon.get() == selected && focused)
            icon->DrawSelected(painter, palette());
    }
}

CIcon* CIconView::IconAt(QPoint point) const
{
    if (!m_list)
        return nullptr;
    // Viewport coordinates become document coordinates by adding the scroll offset.
    AddScrollPos(point);
    // The first icon in list order that contains the point wins.
    for (const auto& icon : *m_list)
        if (!IsHidden(icon.get()) && icon->HitTest(point.x(), point.y()))
            return icon.get();
    return nullptr;
}

void CIconView::SelectAt(Qt::KeyboardModifiers /*flags*/, QPoint point, CIconList& /*list*/)
{
    CIcon* hit = IconAt(point);
    if (hit)
        Select(hit);
}

void CIconView::OnArrowKey(int key, int /*repeat*/, Qt::KeyboardModifiers /*flags*/, CIconList& list)
{
    switch (key) {
    case Qt::Key_Left:
        MoveLeft(list);
        break;
    case Qt::Key_Up:
        MoveUp(list);
        break;
    case Qt::Key_Right:
        MoveRight(list);
        break;
    case Qt::Key_Down:
        MoveDown(list);
        break;
    default:
        break;
    }
}

void CIconView::SelectFirst()
{
    selected = m_list && !m_list->empty() ? m_list->front().get() : nullptr;
    viewport()->update();
}

void CIconView::RedrawIcon(const CIcon* icon)
{
    // Document bounds are moved back into the viewport by the scroll offset and widened by one
    // pixel on each side.
    if (icon)
        viewport()->update(icon->Bounds().ToQRect().translated(0, -ScrollY()).adjusted(-1, -1, 1, 1));
}

void CIconView::paintEvent(QPaintEvent* event)
{
    if (!m_list)
        return;
    QPainter painter(viewport());
    painter.setFont(font());
    // The painter is moved up by the scroll offset, and the damaged rectangle down by it. For
    // example, with scroll 120, a rectangle at viewport top 0 covers document rows from 120.
    painter.translate(0, -ScrollY());
    DrawIcons(painter, event->rect().translated(0, ScrollY()), *m_list);
}

void CIconView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_list)
        ArrangeIcons(*m_list);
}

void CIconView::mousePressEvent(QMouseEvent* event)
{
    if (!m_list || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    SelectAt(event->modifiers(), point, *m_list);
    // OnClicked always runs on a left click, with a null icon when the click missed every icon.
    OnClicked(point, IconAt(point));
}

void CIconView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnDoubleClickAt(event->position().toPoint());
}

void CIconView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (m_list)
            OnArrowKey(event->key(), event->isAutoRepeat() ? 2 : 1, event->modifiers(), *m_list);
        // Arrow keys are consumed even without a list, so the scroll area never scrolls on them.
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnEnter();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void CIconView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    RedrawIcon(selected);
}

void CIconView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    RedrawIcon(selected);
}

void CIconView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // Only the first show lays out and selects the first icon; later shows keep the current
    // selection.
    if (!m_shown) {
        m_shown = true;
        if (m_list)
            ArrangeIcons(*m_list);
        SelectFirst();
    }
}

void CIconView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // A new font makes every cached caption size stale, and each icon's measuredAt is reset so
    // IconArrange measures again.
    if (event->type() == QEvent::FontChange)
        m_captions.clear();
    if (event->type() == QEvent::FontChange && m_list) {
        for (const auto& icon : *m_list)
            icon->measuredAt = -1;
        ArrangeIcons(*m_list);
    }
}
