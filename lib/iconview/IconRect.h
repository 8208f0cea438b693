#pragma once
// A rectangle as the icon grid keeps it: left, top, right, bottom in document pixels, with the
// right and bottom edges just outside the area (a 32 x 32 picture at 0,0 is 0,0,32,32).

#include <QRect>

#include <algorithm>
#include <cstdint>

struct IconRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    IconRect United(const IconRect& other) const
    {
        if (IsEmpty())
            return other;
        if (other.IsEmpty())
            return *this;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    bool Intersects(const IconRect& other) const
    {
        return !IsEmpty() && !other.IsEmpty() && left < other.right && other.left < right && top < other.bottom &&
               other.top < bottom;
    }
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    static IconRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

    bool operator==(const IconRect&) const = default;
};
