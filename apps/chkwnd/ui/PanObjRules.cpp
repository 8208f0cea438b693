/*
 * Carries a touch area between its record and the properties dialog's Values. Opening fills Values
 * from the record and finds the key-list entry with EntryOf. Apply repairs positions with FixEdges
 * and table numbers with FixTableNumber into a copy, and writes the copy back only when no error
 * text is returned. WhiteCaption chooses the caption colour of a swatch.
 */
#include "PanObjRules.h"

#include <algorithm>

namespace PanObj {

using namespace ChkWnd;

// With limit L and minimum m, the low edge is fixed first: a negative low becomes 0, and a low too
// close to L becomes L - m - 1. The high edge is then raised to low + m and capped at L - 1. For
// example low = L - 10 gives low = L - m - 1 and high = L - 1.
Edges FixEdges(long long low, long long high, int limit)
{
    if (low < 0)
        low = 0;
    if (low + kMinObjectSize >= limit)
        low = limit - kMinObjectSize - 1;
    if (high < low + kMinObjectSize)
        high = low + kMinObjectSize;
    if (high >= limit)
        high = limit - 1;
    return {static_cast<int>(low), static_cast<int>(high)};
}

std::uint32_t FixTableNumber(long long number)
{
    // 0 and any negative number become 1; numbers above kMaxTableNumber become kMaxTableNumber.
    return static_cast<std::uint32_t>(std::clamp<long long>(number, 1, kMaxTableNumber));
}

bool WhiteCaption(Rgb colour)
{
    // The three channels are averaged: (100, 100, 100) gives 100 and a white caption, and (200,
    // 200, 100) gives 166 and none.
    return (RedOf(colour) + GreenOf(colour) + BlueOf(colour)) / 3 < 128;
}

int EntryOf(const CChkObjRecord& record, int objectType, const KeyList& list)
{
    const bool free = objectType == kTypeFreeFunctionRect || objectType == kTypeFreeFunctionRound;
    // The search starts at 1, so entry 0 is never returned, which matches Apply's rejection of
    // entry 0. The first matching entry wins.
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (free ? EntryRecord(list[i]) == static_cast<int>(record.GetNumber())
                 : EntryFunction(list[i]) == record.GetFunction())
            return static_cast<int>(i);
    }
    return -1;
}

Values Opening(const FunctionObject& object, const KeyList& list)
{
    Values values;
    const Rect ecr = object.record.GetEcrRect();
    values.x1 = ecr.left;
    values.x2 = ecr.right;
    values.y1 = ecr.top;
    values.y2 = ecr.bottom;
    values.objectType = object.record.GetObjectType();
    const std::uint32_t number = object.record.GetNumber();
    // A stored number outside 1 to kMaxTableNumber opens as 1.
    values.tableNumber = number >= 1 && number <= kMaxTableNumber ? number : 1;
    values.description = object.record.GetDescription();
    values.secondLine = object.record.GetSecondLine();
    values.back = object.back;
    values.text = object.text;
    // Table types open on entry 1; their apply path never reads the entry.
    values.entry = IsTableType(values.objectType) ? 1 : EntryOf(object.record, values.objectType, list);
    return values;
}

std::optional<std::string> Apply(const Values& values, const KeyList& list, FunctionObject& object)
{
    // All changes go to a copy, so the error return below leaves object as it was.
    FunctionObject result = object;
    const Edges x = FixEdges(values.x1, values.x2, kEcrWidth);
    const Edges y = FixEdges(values.y1, values.y2, kEcrHeight);
    // An even object type gives a rectangle and an odd one a round shape.
    result.record.SetShape(values.objectType % 2 == 0 ? kShapeRectangle : kShapeRound);
    result.SetEcr({x.low, y.low, x.high, y.high});
    result.record.SetDescription(values.description);
    if (IsTableType(values.objectType)) {
        result.record.SetNumber(FixTableNumber(values.tableNumber));
        result.record.SetFunction(kTableFunction);
        // Table areas ignore the dialog's colours and get fixed ones.
        result.record.SetColours(kBlack, kBlack);
        result.back = kTableBackground;
        result.text = kBlack;
    } else {
        // A key needs an entry in 1 to size - 1; -1, 0 or a position past the list returns
        // kNullFunction.
        if (values.entry <= 0 || values.entry >= static_cast<int>(list.size()))
            return std::string(kNullFunction);
        result.back = values.back;
        result.text = values.text;
        result.record.SetColours(values.back, values.text);
        result.record.SetSecondLine(values.secondLine);
        const KeyEntry& entry = list[values.entry];
        // A negative function code or record number from the entry becomes 0.
        result.record.SetFunction(static_cast<std::uint16_t>(std::max(EntryFunction(entry), 0)));
        const bool free = values.objectType == kTypeFreeFunctionRect || values.objectType == kTypeFreeFunctionRound;
        // Only free function keys keep a record number; system keys store 0.
        result.record.SetNumber(free ? static_cast<std::uint32_t>(std::max(EntryRecord(entry), 0)) : 0);
    }
    object = result;
    return std::nullopt;
}

} // namespace PanObj
