#pragma once
// The two coordinate spaces of a check window: the ECR's customer screen (1024 x 768, the space
// every file stores) and the designer's drawing of it (800 x 600). Every object keeps its
// rectangle in both; setting one clamps it to its screen and computes the other, with the
// rounding the ECR files were always made with.

#include <cstddef>

namespace ChkWnd {

inline constexpr int kEcrWidth = 1024;
inline constexpr int kEcrHeight = 768;
inline constexpr int kDesignWidth = 800;
inline constexpr int kDesignHeight = 600;
inline constexpr std::size_t kRecordSize = 62;
// The smallest touch area, in ECR units, in width and in height.
inline constexpr int kMinObjectSize = 30;

// Image types: the four ECR files that hold a full-screen image.
inline constexpr int kScreenLogo = 796;
inline constexpr int kFirstImageType = 796;
inline constexpr int kLastImageType = 799;
inline constexpr int kTableFileNo = 795;
constexpr bool IsCheckWindow(int imageType) { return imageType >= 797 && imageType <= 799; }

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// One coordinate from one space to the other, rounded half up.
int EcrToDesignX(int x);
int EcrToDesignY(int y);
int DesignToEcrX(int x);
int DesignToEcrY(int y);

// An object's place in both spaces; each setter clamps its own rectangle and recomputes the other.
class ObjectRect {
public:
    void SetEcr(Rect ecr);
    void SetDesign(Rect design);
    const Rect& Ecr() const { return m_ecr; }
    const Rect& Design() const { return m_design; }
    bool operator==(const ObjectRect&) const = default;

private:
    Rect m_ecr;
    Rect m_design;
};

} // namespace ChkWnd
