/*
 * Helpers for entering field values into a CTxtDoc: hex digits shown as labelled bit checks and
 * back, entered text stored into one record or into every record, and walks over cells by row or
 * by column. The digit indexes in BitEntries, ChecksFromValue and ValueFromChecks count from the
 * value's right end, so digit 0 is its last character. A CWalk saves each cell's text when it is
 * built, so Restore can write those exact characters back through RestoreField.
 */
#include "PgmFieldEdits.h"

#include "CTxtDoc.h"

#include <cstdio>

namespace PgmEdits {

std::vector<BitEntry> BitEntries(const CBitField& bits, std::int32_t id, int record, int width)
{
    std::vector<BitEntry> entries;
    std::vector<std::int32_t> marks;
    if (width <= 0 || !bits.GetDigitsArray(id, record, marks))
        return entries;
    // Walks from the highest digit down, so entries come most significant digit first. Digits
    // without a mark, or without a nibble attribute, add nothing.
    for (int digit = width - 1; digit >= 0; --digit) {
        if (static_cast<std::size_t>(digit) >= marks.size() || marks[static_cast<std::size_t>(digit)] == 0)
            continue;
        CNibAttrib nibble;
        if (!bits.GetNibAttribute(id, record, digit, nibble))
            continue;
        for (int slot = 0; slot < CNibAttrib::kSlots; ++slot)
            if (nibble.exists[static_cast<std::size_t>(slot)] != 0)
                entries.push_back(BitEntry{digit, slot, nibble.labels[static_cast<std::size_t>(slot)]});
    }
    return entries;
}

std::vector<bool> ChecksFromValue(const std::vector<BitEntry>& entries, std::string_view value)
{
    std::vector<bool> checks(entries.size(), false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t digit = static_cast<std::size_t>(entries[i].digit);
        if (digit >= value.size())
            continue;
        // For value "0A3" and an entry of digit 0, slot 1, the character is '3', nibble 3, bit 1
        // set, so it is checked. A digit beyond the value's length stays unchecked.
        const int nibble = PgmRules::HexValue(value[value.size() - 1 - digit]);
        checks[i] = ((nibble >> entries[i].slot) & 1) != 0;
    }
    return checks;
}

std::string ValueFromChecks(const std::vector<BitEntry>& entries, const std::vector<bool>& checks, std::string value)
{
    // A digit with labelled bits starts from 0: its unlabelled bits are cleared.
    std::vector<int> nibbles(value.size(), -1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t digit = static_cast<std::size_t>(entries[i].digit);
        if (digit >= value.size())
            continue;
        // For value "F7" with entries digit 0 slot 0 checked and slot 2 unchecked, the '7' becomes
        // 1, giving "F1". Digits with no entry keep their characters, here the 'F'.
        int& nibble = nibbles[value.size() - 1 - digit];
        if (nibble < 0)
            nibble = 0;
        if (i < checks.size() && checks[i])
            nibble |= 1 << entries[i].slot;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t at = 0; at < value.size(); ++at)
        if (nibbles[at] >= 0)
            value[at] = kHex[nibbles[at]];
    return value;
}

std::string RecordInfo(std::size_t record)
{
    char text[32];
    // One-based and zero-padded to five: record 0 shows as "Record #00001".
    std::snprintf(text, sizeof text, "Record #%05zu", record + 1);
    return text;
}

std::string DialogCaption(std::string_view title) { return "Enter  " + std::string(title) + "  "; }

DlgMode ModeAt(std::size_t index, std::size_t count)
{
    // A count of 0 or 1 gives Only, and an index at or past the end gives Last.
    if (count <= 1)
        return DlgMode::Only;
    if (index == 0)
        return DlgMode::First;
    if (index + 1 >= count)
        return DlgMode::Last;
    return DlgMode::Middle;
}

namespace {

template <typename Each>
void ForRecords(const CTxtDoc& doc, std::optional<std::size_t> record, Each each)
{
    // A given record outside the document changes nothing; no record means every record.
    if (record) {
        if (*record < doc.GetRecordCount())
            each(*record);
        return;
    }
    for (std::size_t r = 0; r < doc.GetRecordCount(); ++r)
        each(r);
}

}  // namespace

void StoreBitValue(CTxtDoc& doc, std::optional<std::size_t> record, int field, std::string_view text)
{
    const std::size_t width = static_cast<std::size_t>(doc.GetFieldWidth(field));
    // Text is cut to the field's width before SetField pads it. Records where SetField fails stay
    // as they were.
    const std::string_view value = text.substr(0, width);
    ForRecords(doc, record, [&](std::size_t r) { doc.SetField(r, field, value); });
}

void StoreEnteredValue(CTxtDoc& doc, std::optional<std::size_t> record, int field, std::string_view text,
                       const CLeadBytes& leads)
{
    const std::size_t width = static_cast<std::size_t>(doc.GetFieldWidth(field));
    const int type = doc.GetFieldType(field);
    std::string mask;
    doc.GetFieldMask(field, mask);
    ForRecords(doc, record, [&](std::size_t r) {
        // Each record's own stored text goes into StoreText, so the same entry can store
        // differently per record. The type and mask are read once for all records.
        const std::string stored = doc.GetField(r, field);
        doc.SetField(r, field, PgmRules::StoreText(std::string(text), stored, width, type, mask, leads));
    });
}

std::string EntryText(const CTxtDoc& doc, std::size_t record, int field)
{
    std::string value = doc.GetField(record, field);
    // A price field is shown without its leading zeros.
    if (doc.GetFieldType(field) == FIELD_CLASS_PRICE)
        value.erase(0, PgmRules::LeadingZeros(value));
    return value;
}

CWalk CWalk::Row(const CTxtDoc& doc, std::size_t record)
{
    CWalk walk;
    for (int f = 0; f < doc.GetFieldCount(); ++f) {
        walk.m_cells.push_back(Cell{record, f});
        walk.m_saved.push_back(doc.GetField(record, f));
    }
    return walk;
}

CWalk CWalk::Column(const CTxtDoc& doc, int field)
{
    CWalk walk;
    for (std::size_t r = 0; r < doc.GetRecordCount(); ++r) {
        walk.m_cells.push_back(Cell{r, field});
        walk.m_saved.push_back(doc.GetField(r, field));
    }
    return walk;
}

std::optional<std::size_t> CWalk::After(std::size_t index, DlgResult result) const
{
    switch (result) {
    case DlgResult::OK:
    case DlgResult::Next:
        // OK and Next move on and end after the last cell; Prev stops at the first cell; Cancel
        // and Finish end the walk.
        if (index + 1 < m_cells.size())
            return index + 1;
        return std::nullopt;
    case DlgResult::Prev:
        return index == 0 ? 0 : index - 1;
    case DlgResult::Cancel:
    case DlgResult::Finish:
        break;
    }
    return std::nullopt;
}

void CWalk::Restore(CTxtDoc& doc) const
{
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        doc.RestoreField(m_cells[i].record, m_cells[i].field, m_saved[i]);
}

}  // namespace PgmEdits
