/*
 * Moves the properties dialog's fields into an object and back. PropertiesOf shows trimmed texts
 * and a table's number in decimal. ApplyProperties works on a copy: it converts the copy to the
 * chosen kind, stores trimmed and padded texts, and writes it back only once the table number
 * passes the duplicate check. FilterTableNumber guards the number field, keeping the old text
 * whenever a non-digit is typed.
 */
#include "TablemapProperties.h"

#include "JexPath.h"

namespace Tablemap {
namespace {

std::string Stored(std::string_view text)
{
    // Only trailing spaces and tabs are cut before padding; leading blanks stay.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return ChkWnd::PadText(text);
}

} // namespace

std::string FilterTableNumber(std::string_view before, std::string_view after)
{
    // An empty new text holds no non-digit, so clearing the field is accepted.
    for (char c : after)
        if (c < '0' || c > '9')
            return std::string(before);
    return std::string(after);
}

ObjectProperties PropertiesOf(const TmObject& object)
{
    ObjectProperties p;
    p.table = object.IsTable();
    // A table number of 0 is shown as an empty field.
    p.tableNumber = object.IsTable() && object.number ? std::to_string(object.number) : std::string();
    p.description = ChkWnd::TrimText(object.description);
    p.secondLine = ChkWnd::TrimText(object.secondLine);
    p.back = object.back;
    p.text = object.text;
    return p;
}

bool ApplyProperties(CTablemapEditor& editor, int index, const ObjectProperties& p)
{
    std::vector<TmObject>& objects = editor.Objects();
    if (index < 0 || index >= static_cast<int>(objects.size()) || objects[index].IsBitmap())
        return false;
    // The work is done on a copy, so a refused number leaves the stored object untouched.
    TmObject object = objects[index];
    ConvertObject(object, p.table);
    object.description = Stored(p.description);
    if (p.table) {
        // Six BCD digits: the last six digits typed.
        const std::string digits = p.tableNumber.size() > 6 ? p.tableNumber.substr(p.tableNumber.size() - 6) : p.tableNumber;
        const std::uint32_t number = static_cast<std::uint32_t>(JexAtoi(digits));
        // Number 0 never counts as a duplicate, so several tables may have no number.
        for (int i = 0; i < static_cast<int>(objects.size()); ++i)
            if (i != index && number != 0 && objects[i].IsTable() && objects[i].number == number)
                return false;
        object.number = number;
        object.function = kTableFunction;
    } else {
        object.secondLine = Stored(p.secondLine);
        object.back = p.back;
        object.text = p.text;
    }
    objects[index] = object;
    return true;
}

} // namespace Tablemap
