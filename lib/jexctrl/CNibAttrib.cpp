/*
 * Sets a slot's label and copies nibble state: FillNibbleObject copies all three arrays out, while
 * SetNibbleObject takes in only the switch values.
 */
#include "CNibAttrib.h"

bool CNibAttrib::SetString(std::string_view text, int slot)
{
    if (slot < 0 || slot >= kSlots)
        return false;
    exists[slot] = text.empty() ? 0 : 1;
    labels[slot] = std::string(text);
    return true;
}

void CNibAttrib::FillNibbleObject(CNibAttrib& target) const
{
    target.exists = exists;
    target.labels = labels;
    target.values = values;
}

void CNibAttrib::SetNibbleObject(const CNibAttrib& source)
{
    values = source.values;
}
