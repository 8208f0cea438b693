#pragma once
// The pictures of the tool programs' icons, drawn at the size of a large system icon and sharp
// at any screen scale.

#include <QPixmap>

enum class IconPicture { Receive, Editor, Send, CfCard, File, NewData, Journal };

QPixmap JexIconPicture(IconPicture kind, int size, qreal devicePixelRatio = 1.0);
