#pragma once
// One picture the window shows: the bitmap last opened, with its name as caption. A file that is
// not a readable bitmap gives a logo without a picture (only its caption is drawn).

#include <QImage>
#include <QRect>
#include <QString>

struct CG_Logo {
    QString caption;
    QString path;
    QString note;      // a third text, unused here
    QImage picture;    // null when the file is not a readable bitmap
    QRect frame;       // highlight rectangles, never set here, so nothing is highlighted
    QRect selection;

    static CG_Logo Load(const QString& path, const QString& caption);
};
