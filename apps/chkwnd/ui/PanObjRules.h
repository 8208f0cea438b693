#pragma once
// What the object properties dialog decides without a window: how typed positions and table
// numbers are put right, which caption colour a swatch gets, and how the dialog's values become
// the touch area's record on OK.

#include "CChkWndModel.h"

#include <optional>
#include <string>

namespace PanObj {

// Low and high edge along one axis of a screen of the given size: the low edge at least 0 and
// leaving room for the smallest object, the high edge at least 30 past it and inside the screen.
struct Edges {
    int low = 0;
    int high = 0;
    bool operator==(const Edges&) const = default;
};
Edges FixEdges(long long low, long long high, int limit);

// A table number forced into 1 to 999999.
std::uint32_t FixTableNumber(long long number);

// True when a swatch of this colour is captioned in white.
bool WhiteCaption(ChkWnd::Rgb colour);

// The position in a key list of a touch area's own entry: for a free function key the entry with
// its record number, for a system key the entry with its function code; -1 when none.
int EntryOf(const ChkWnd::CChkObjRecord& record, int objectType, const ChkWnd::KeyList& list);

struct Values {
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    int objectType = ChkWnd::kTypeTableRect;
    long long tableNumber = 1;
    std::string description;
    std::string secondLine;
    ChkWnd::Rgb back = ChkWnd::kWhite;
    ChkWnd::Rgb text = ChkWnd::kBlack;
    int entry = -1;   // chosen entry of the Function combo (position in the key list), -1 none
};

inline constexpr char kNullFunction[] = "Null function";

// The dialog's values as they open for a touch area.
Values Opening(const ChkWnd::FunctionObject& object, const ChkWnd::KeyList& list);
// Applies OK; an error text (and the object untouched) when no function is chosen for a key.
std::optional<std::string> Apply(const Values& values, const ChkWnd::KeyList& list, ChkWnd::FunctionObject& object);

} // namespace PanObj
