/*
 * Draws each icon picture as vector shapes on a 32 by 32 grid, scaled to the size asked for in a
 * pixmap with the screen's pixel ratio. Paper, Lines, Arrow and Register draw shared parts, and
 * Draw composes them for each kind. Later shapes paint over earlier ones, so the order of calls
 * inside a case sets what lies on top. Each helper sets its own pen and brush, because painter
 * state carries over from the previous call.
 */
#include "IconPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// A sheet of paper with a folded corner, in a 32 x 32 grid.
void Paper(QPainter& p, const QColor& fill)
{
    // The sheet's top-right corner is cut on the diagonal, and the polyline after it draws the
    // fold.
    QPolygonF sheet({{7, 3}, {20, 3}, {26, 9}, {26, 29}, {7, 29}});
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(fill);
    p.drawPolygon(sheet);
    p.drawPolyline(QPolygonF({{20, 3}, {20, 9}, {26, 9}}));
}

void Lines(QPainter& p, int from, int to, const QColor& color)
{
    p.setPen(QPen(color, 1.5));
    // Lines are 4 units apart with both ends included: 12 to 24 draws at 12, 16, 20 and 24.
    for (int y = from; y <= to; y += 4)
        p.drawLine(QPointF(10, y), QPointF(23, y));
}

// A fat arrow pointing down (into the PC) or up (to the ECR).
void Arrow(QPainter& p, bool down, const QColor& color)
{
    // The tip is at y 30 for down and y 10 for up, with a shaft 8 units wide between x 12 and 20.
    const QPolygonF arrow = down ? QPolygonF({{16, 30}, {7, 20}, {12, 20}, {12, 10}, {20, 10}, {20, 20}, {25, 20}})
                                 : QPolygonF({{16, 10}, {7, 20}, {12, 20}, {12, 30}, {20, 30}, {20, 20}, {25, 20}});
    p.setPen(QPen(color.darker(150), 1));
    p.setBrush(color);
    p.drawPolygon(arrow);
}

// A cash register seen from the front.
void Register(QPainter& p)
{
    p.setPen(QPen(QColor(50, 50, 50), 1));
    p.setBrush(QColor(90, 110, 140));
    // The body is drawn first and the lighter display inside it after.
    p.drawRect(QRectF(4, 2, 24, 9));
    p.setBrush(QColor(170, 230, 170));
    p.drawRect(QRectF(7, 4, 18, 5));
}

void Draw(QPainter& p, IconPicture kind)
{
    switch (kind) {
    case IconPicture::Receive:
        // The arrow comes after the register, so it lies on top where the two meet.
        Register(p);
        Arrow(p, true, QColor(40, 150, 60));
        break;
    case IconPicture::Send:
        Register(p);
        Arrow(p, false, QColor(210, 110, 30));
        break;
    case IconPicture::Editor: {
        Paper(p, Qt::white);
        Lines(p, 12, 24, QColor(120, 120, 200));
        p.setPen(QPen(QColor(90, 60, 20), 1));
        p.setBrush(QColor(240, 200, 60));
        // A slanted yellow shape laid over the sheet's lower right, drawn last so it covers the
        // lines.
        p.drawPolygon(QPolygonF({{14, 27}, {27, 14}, {30, 17}, {17, 30}, {13, 31}}));
        break;
    }
    case IconPicture::CfCard: {
        p.setPen(QPen(QColor(40, 40, 40), 1.2));
        p.setBrush(QColor(70, 70, 80));
        p.drawPolygon(QPolygonF({{6, 4}, {26, 4}, {26, 28}, {10, 28}, {6, 24}}));
        p.setBrush(QColor(220, 190, 60));
        // Contact strips are 3 units apart from 9 through 24: six strips.
        for (int x = 9; x < 25; x += 3)
            p.drawRect(QRectF(x, 23, 1.6, 4));
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(9, 7, 14, 10));
        p.setPen(QPen(QColor(40, 40, 40), 1));
        // The font size is in grid units, so the painter's scale resizes the text with the
        // picture.
        p.setFont(QFont(QStringLiteral("Sans"), 5, QFont::Bold));
        p.drawText(QRectF(9, 7, 14, 10), Qt::AlignCenter, QStringLiteral("CF"));
        break;
    }
    case IconPicture::File:
        Paper(p, QColor(255, 252, 230));
        Lines(p, 12, 26, QColor(110, 110, 110));
        break;
    case IconPicture::NewData:
        Register(p);
        // The register, then the sheet over it, then the green disc with its plus on top;
        // reordering hides parts.
        Paper(p, Qt::white);
        Lines(p, 14, 26, QColor(110, 110, 110));
        // No pen, so the disc has no outline around its fill.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 150, 60));
        p.drawEllipse(QRectF(18, 18, 13, 13));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(24.5, 20.5), QPointF(24.5, 28.5));
        p.drawLine(QPointF(20.5, 24.5), QPointF(28.5, 24.5));
        break;
    case IconPicture::Journal:
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.setBrush(QColor(250, 250, 245));
        p.drawRect(QRectF(9, 2, 14, 28));
        p.setBrush(QColor(200, 200, 190));
        p.drawEllipse(QRectF(7, 0, 18, 5));
        Lines(p, 8, 26, QColor(90, 90, 160));
        break;
    }
}

} // namespace

QPixmap JexIconPicture(IconPicture kind, int size, qreal devicePixelRatio)
{
    // The backing store is in device pixels: 32 at ratio 2.0 gives 64 x 64 that paints as 32 x 32.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A transparent fill, so nothing outside the shapes covers what lies behind the icon.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit grid onto `size` logical pixels.
    p.scale(size / 32.0, size / 32.0);
    Draw(p, kind);
    return pixmap;
}
