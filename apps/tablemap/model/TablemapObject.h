#pragma once
// One object of the classic editor's canvas: a placed bitmap, a key or a table, with its
// rectangle in the canvas window's client coordinates as it was drawn (not normalised), and the
// record the ECR gets for it.

#include "CChkObjRecord.h"

#include <cstdint>
#include <string>

namespace Tablemap {

using ChkWnd::Rgb;

// The canvas begins at this point of the window; the ECR's (0, 0) lies there.
inline constexpr int kOriginX = 5;
inline constexpr int kOriginY = 26;
// Keys and tables together, whatever the table file allows.
inline constexpr int kMaxFunctionObjects = 80;
inline constexpr int kMinSize = 30;
inline constexpr int kTableFunction = 93;

enum ObjectKind : int { kKindBitmap = 1, kKindKeyRound = 2, kKindKeyRect = 3, kKindTableRound = 4, kKindTableRect = 5 };

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct TmObject {
    int x1 = 0;
    int x2 = 0;
    int y1 = 0;
    int y2 = 0;
    int image = 0;            // bitmaps: position in the bitmap list
    int type = 0;             // ObjectKind
    Rgb back = ChkWnd::kWhite;
    Rgb text = ChkWnd::kBlack;
    int function = 0;
    std::uint32_t number = 0;  // the six BCD digits read as a decimal number
    std::string description;
    std::string secondLine;
    std::string path;          // bitmaps: the file; keys: the register description

    bool IsBitmap() const { return type == kKindBitmap; }
    bool IsKey() const { return type == kKindKeyRound || type == kKindKeyRect; }
    bool IsTable() const { return type == kKindTableRound || type == kKindTableRect; }
    bool IsFunction() const { return IsKey() || IsTable(); }
    bool IsRound() const { return type == kKindKeyRound || type == kKindTableRound; }
    // The rectangle with left <= right and top <= bottom.
    ChkWnd::Rect Normalised() const;
    // True when the point lies in the rectangle widened by margin on each side.
    bool Contains(Point p, int margin = 0) const;
    void MoveTo(Point topLeft);
    bool operator==(const TmObject&) const = default;
};

// A new key (white on black, no function) or table (grey, function 93), blank texts.
TmObject NewFunctionObject(int kind, const ChkWnd::Rect& rect);
// Turns a table into a key of the same shape or a key into a table; other objects stay.
void ConvertObject(TmObject& object, bool toTable);
// The kind of "Bitmap", "Function Key" or "Table" as the view names it.
const char* KindName(const TmObject& object);

// The ECR's record of a key or table: ECR coordinates (X and Y put in order), shape, colours,
// number in BCD, both lines of 20 characters.
ChkWnd::CChkObjRecord MakeRecord(const TmObject& object);

} // namespace Tablemap
