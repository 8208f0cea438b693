/*
 * Lays out the document's logos as a grid of thumbnails. Each thumbnail shows at most the top-left
 * 384 x 392 pixels of its picture, scaled to three fifths. The static helpers hold all the
 * geometry, and paintEvent combines them with the document's logos on every paint.
 */
#include "CGMSG_TOOLView.h"

#include "CGMSG_TOOLDoc.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMargin = 32;
constexpr int kStepX = 260;
constexpr int kStepY = 266;
constexpr int kCaptionY = 234;
constexpr int kMaxWidth = 384;
constexpr int kMaxHeight = 392;

} // namespace

CGMSG_TOOLView::CGMSG_TOOLView(const CGMSG_TOOLDoc& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc)
{
    setObjectName("CGMSG_TOOLView");
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
}

QList<QPoint> CGMSG_TOOLView::LogoPlaces(int count, int viewWidth)
{
    QList<QPoint> places;
    int x = kMargin;
    int y = kMargin;
    for (int i = 0; i < count; ++i) {
        // A logo wraps when the next step would reach the width. At width 400, the first logo goes
        // at x 32 and the second would need 292 + 260 = 552, so it moves to x 32 and y 298. The i
        // > 0 check keeps the first logo on row 32 in a narrow view.
        if (x + kStepX >= viewWidth) {
            x = kMargin;
            if (i > 0)
                y += kStepY;
        }
        places << QPoint(x, y);
        x += kStepX;
    }
    return places;
}

QRect CGMSG_TOOLView::ShownPart(QSize picture)
{
    return QRect(0, 0, std::min(picture.width(), kMaxWidth), std::min(picture.height(), kMaxHeight));
}

QSize CGMSG_TOOLView::ThumbnailSize(QSize picture)
{
    const QRect part = ShownPart(picture);
    // Division comes before multiplication. So 392 gives 78 * 3 = 234, exactly kCaptionY, which
    // puts the caption just below the tallest thumbnail. A width of 384 gives 228.
    return QSize(part.width() / 5 * 3, part.height() / 5 * 3);
}

void CGMSG_TOOLView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto& logos = m_doc.Logos();
    const QList<QPoint> places = LogoPlaces(int(logos.size()), width());
    for (std::size_t i = 0; i < logos.size(); ++i) {
        const CG_Logo& logo = logos[i];
        const QPoint at = places[int(i)];
        // A logo without a picture still gets its caption.
        if (!logo.picture.isNull())
            painter.drawImage(QRect(at, ThumbnailSize(logo.picture.size())), logo.picture,
                              ShownPart(logo.picture.size()));
        painter.drawText(QPoint(at.x(), at.y() + kCaptionY + painter.fontMetrics().ascent()), logo.caption);
    }
}
