#pragma once
// The designer's own layout file (".pan"): the background's place in the Background list, then
// one group of four lines per placed bitmap and per touch area. This reads and writes the lines;
// which bitmap a group names and whether it still exists is the model's business.

#include "CChkObjRecord.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ChkWnd {

inline constexpr char kWrongPanFile[] = "Wrong PAN file.";

// What a layout may hold: far more than a check window can show (80 touch areas and the bitmaps of
// a list of 500), small enough that a wrong file (a disk image, /dev/zero) cannot take the program's
// memory. A larger file or one with more groups is refused with these texts.
inline constexpr std::size_t kMaxLayoutBytes = 1u << 20;
inline constexpr std::size_t kMaxLayoutGroups = 1000;
inline constexpr char kLayoutTooLarge[] = "The layout file is larger than a layout can be (at most 1 MiB).";
inline constexpr char kLayoutTooManyObjects[] = "The layout holds more objects than a check window can show (at most 1000).";

// Kinds of a layout group: below 2 a bitmap, from 2 up a touch area.
enum LayoutKind : int { kKindBitmap = 1, kKindKeyRound = 2, kKindKeyRect = 3, kKindTableRound = 4, kKindTableRect = 5 };

struct LayoutGroup {
    // X1, X2, Y1, Y2, list position (bitmap) or 0, kind, function, back colour, text colour, number.
    std::array<int, 10> numbers{};
    std::string line2;   // bitmap: its path; touch area: a blank
    std::string line3;   // touch area: description
    std::string line4;   // touch area: second line

    int X1() const { return numbers[0]; }
    int X2() const { return numbers[1]; }
    int Y1() const { return numbers[2]; }
    int Y2() const { return numbers[3]; }
    int Kind() const { return numbers[5]; }
    bool operator==(const LayoutGroup&) const = default;
};

struct Layout {
    int background = 0;   // position among the bitmap entries; negative: the image file
    std::vector<LayoutGroup> groups;
    bool operator==(const Layout&) const = default;
};

// The group of a placed bitmap: its ECR rectangle, its position in the Place Bitmap list, its path.
LayoutGroup BitmapGroup(const Rect& ecr, int listPosition, const std::string& path);
// The group of a touch area, from its record (kind from its type, colours and number from it).
LayoutGroup FunctionGroup(const CChkObjRecord& record, Rgb back, Rgb text);

// The text of a layout, every line ended by CR LF.
std::string MakeLayoutFile(const Layout& layout);

// Reads a layout; false when the first line does not begin with "BG". A last group cut short
// gets empty lines; numbers missing from a number line count as 0.
bool ParseLayoutFile(std::string_view text, Layout& layout);

// The last component of a path line (either separator), with ".bmp" added when missing.
std::string LayoutBitmapName(std::string_view pathLine);

} // namespace ChkWnd
