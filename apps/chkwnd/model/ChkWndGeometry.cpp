/*
 * Converts coordinates between the 1024 x 768 ECR space and the 800 x 600 design space through
 * Scale. ObjectRect keeps an object's two rectangles in step: each setter clamps the rectangle it
 * is given, stores it, and derives the other rectangle corner by corner.
 */
#include "ChkWndGeometry.h"

namespace ChkWnd {
namespace {

// (value * to) / from, plus one when the remainder reaches half of from.
int Scale(int value, int to, int from)
{
    // Negative input is treated as 0.
    if (value < 0)
        value = 0;
    // The product is formed in long long so that value * to cannot overflow int.
    const long long product = static_cast<long long>(value) * to;
    int result = static_cast<int>(product / from);
    // Rounds half up. For EcrToDesignX(2), 1600 / 1024 is 1 remainder 576, and 576 >= 512 gives 2.
    if (product % from >= from / 2)
        ++result;
    return result;
}

} // namespace

int EcrToDesignX(int x) { return Scale(x, kDesignWidth, kEcrWidth); }
int EcrToDesignY(int y) { return Scale(y, kDesignHeight, kEcrHeight); }
int DesignToEcrX(int x) { return Scale(x, kEcrWidth, kDesignWidth); }
int DesignToEcrY(int y) { return Scale(y, kEcrHeight, kDesignHeight); }

void ObjectRect::SetEcr(Rect ecr)
{
    if (ecr.left < 0)
        ecr.left = 0;
    if (ecr.top < 0)
        ecr.top = 0;
    if (ecr.right >= kEcrWidth)
        ecr.right = kEcrWidth - 1;
    if (ecr.bottom >= kEcrHeight)
        ecr.bottom = kEcrHeight - 1;
    m_ecr = ecr;
    m_design = {EcrToDesignX(ecr.left), EcrToDesignY(ecr.top), EcrToDesignX(ecr.right),
                EcrToDesignY(ecr.bottom)};
}

void ObjectRect::SetDesign(Rect design)
{
    if (design.left < 0)
        design.left = 0;
    if (design.top < 0)
        design.top = 0;
    if (design.right >= kDesignWidth)
        design.right = kDesignWidth - 1;
    if (design.bottom >= kDesignHeight)
        design.bottom = kDesignHeight - 1;
    m_design = design;
    m_ecr = {DesignToEcrX(design.left), DesignToEcrY(design.top), DesignToEcrX(design.right),
             DesignToEcrY(design.bottom)};
}

} // namespace ChkWnd
