#pragma once
// The view: the document's pictures as thumbnails, left to right from (32, 32), each with its
// caption below it, wrapping to a new row where the window ends.

#include <QWidget>

class CGMSG_TOOLDoc;

class CGMSG_TOOLView : public QWidget {
    Q_OBJECT

public:
    explicit CGMSG_TOOLView(const CGMSG_TOOLDoc& doc, QWidget* parent = nullptr);

    // Where the n-th logo goes in a view of the given width (x, y of its top-left corner).
    static QList<QPoint> LogoPlaces(int count, int viewWidth);
    // The part of a picture shown (top-left, at most 384 x 392) and the size it is drawn at.
    static QRect ShownPart(QSize picture);
    static QSize ThumbnailSize(QSize picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CGMSG_TOOLDoc& m_doc;
};
