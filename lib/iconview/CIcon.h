#pragma once
// One icon of the tool programs' icon grids: a picture with its caption underneath. What the
// icon runs (`target`, `arguments`, `commandId`) belongs to the program that made it; the grid
// view lays it out, draws it and hit-tests it.

#include "IconRect.h"

#include <QPixmap>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPalette;

class CIcon {
public:
    CIcon(std::string label, std::string target, std::string arguments, QPixmap icon, std::int32_t commandId,
          IconRect iconRect = {}, IconRect labelRect = {}, std::uint32_t denyMask = 0);
    virtual ~CIcon();

    // The picture at the top-left of iconRect, then the caption inside labelRect.
    virtual void Draw(QPainter& painter) const;
    // 1 when x, y lies in the picture (its right and bottom edges counted in) or in the caption
    // (its right and bottom edges counted out); 0 otherwise.
    virtual int HitTest(int x, int y) const;
    // The caption on the active caption colour, in the caption text colour.
    virtual void DrawSelected(QPainter& painter, const QPalette& palette) const;
    // The caption on the window colour, in the painter's current colours.
    virtual void DrawNormal(QPainter& painter, const QPalette& palette) const;

    // The caption as shown: word-wrapped, centred, "&" shown as itself.
    void DrawLabel(QPainter& painter) const;
    IconRect Bounds() const { return iconRect.United(labelRect); }

    std::string label;
    std::string target;
    std::string arguments;
    QPixmap icon;
    std::int32_t commandId = 0;
    IconRect iconRect;
    IconRect labelRect;
    std::uint32_t denyMask = 0;
    std::uint32_t denied = 0;

    // Size the caption needs at the width it was last measured at (the layout keeps it, so that
    // a new layout of the same captions measures nothing again).
    int measuredWidth = -1;
    int measuredHeight = -1;
    int measuredAt = -1;
};

// The icons a view shows, in order; they belong to the program's document.
using CIconList = std::vector<std::unique_ptr<CIcon>>;
