#pragma once
// The rules of the object properties dialog: the table number field takes digits only, the texts
// are kept as 20 characters, and a table number another table already has is refused.

#include "CTablemapEditor.h"

#include <string>
#include <string_view>

namespace Tablemap {

inline constexpr char kNumberUsed[] = "Table number already used";

struct ObjectProperties {
    bool table = true;
    std::string tableNumber;   // digits
    std::string description;   // the table name for a table
    std::string secondLine;
    Rgb back = ChkWnd::kWhite;
    Rgb text = ChkWnd::kBlack;
};

// The table number field after a change: the new text when it holds digits only, else the old one.
std::string FilterTableNumber(std::string_view before, std::string_view after);

// The properties an object shows; a table's number as its digits.
ObjectProperties PropertiesOf(const TmObject& object);

// Stores the properties into object index of the editor; false when another table has the
// number already (nothing is stored). Texts are trimmed at the right, cut and padded to 20.
bool ApplyProperties(CTablemapEditor& editor, int index, const ObjectProperties& properties);

} // namespace Tablemap
