#include "CG_Logo.h"

#include <QImageReader>

CG_Logo CG_Logo::Load(const QString& path, const QString& caption)
{
    CG_Logo logo;
    logo.caption = caption;
    logo.path = path;
    QImageReader reader(path, "bmp");
    // A picture larger than the thumbnail ever shows is not worth the memory of a huge bitmap.
    reader.setAllocationLimit(256);
    logo.picture = reader.read();
    return logo;
}
