/*
 * Holds one icon's caption, picture and layout rectangles, and draws and hit-tests them with a
 * QPainter. Draw paints the picture and then the caption. DrawSelected and DrawNormal repaint only
 * the caption box over a highlight or base fill, leaving the picture alone.
 */
#include "CIcon.h"

#include "JexDisplayText.h"

#include <QPainter>
#include <QPalette>

CIcon::CIcon(std::string label_, std::string target_, std::string arguments_, QPixmap icon_, std::int32_t commandId_,
             IconRect iconRect_, IconRect labelRect_, std::uint32_t denyMask_)
    : label(std::move(label_)),
      target(std::move(target_)),
      arguments(std::move(arguments_)),
      icon(std::move(icon_)),
      commandId(commandId_),
      iconRect(iconRect_),
      labelRect(labelRect_),
      denyMask(denyMask_)
{
}

CIcon::~CIcon() = default;

void CIcon::DrawLabel(QPainter& painter) const
{
    // No Qt::TextShowMnemonic: "&" stays a character of the caption.
    painter.drawText(labelRect.ToQRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, JexToDisplay(label));
}

void CIcon::Draw(QPainter& painter) const
{
    // An icon without a pixmap still gets its caption drawn.
    if (!icon.isNull())
        painter.drawPixmap(iconRect.left, iconRect.top, icon);
    DrawLabel(painter);
}

int CIcon::HitTest(int x, int y) const
{
    // The picture rectangle includes its right and bottom edges. For example, with left 0 and
    // right 31, x = 31 hits the picture.
    if (x >= iconRect.left && x <= iconRect.right && y >= iconRect.top && y <= iconRect.bottom)
        return 1;
    // The caption rectangle excludes them, so a point on labelRect.right misses unless it also
    // lies in the picture.
    if (x >= labelRect.left && x < labelRect.right && y >= labelRect.top && y < labelRect.bottom)
        return 1;
    return 0;
}

void CIcon::DrawSelected(QPainter& painter, const QPalette& palette) const
{
    // Saving and restoring keeps the highlight pen and background mode from carrying over to the
    // icons drawn after this one.
    painter.save();
    painter.fillRect(labelRect.ToQRect(), palette.color(QPalette::Active, QPalette::Highlight));
    painter.setPen(palette.color(QPalette::Active, QPalette::HighlightedText));
    painter.setBackgroundMode(Qt::TransparentMode);
    DrawLabel(painter);
    painter.restore();
}

void CIcon::DrawNormal(QPainter& painter, const QPalette& palette) const
{
    painter.fillRect(labelRect.ToQRect(), palette.color(QPalette::Base));
    DrawLabel(painter);
}
