#pragma once
// The rules of the record view's edit dialogs, without a window: which bits of a bit field the
// check list shows and how its boxes and the field's digits follow each other, how an entered
// value is stored into one record or into every record, and the walks that show one dialog per
// field of a record or per record of a field, with the values they put back on Cancel.

#include "CBitField.h"
#include "PgmFieldRules.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CTxtDoc;

namespace PgmEdits {

// One entry of a bit field's check list: the labelled bit `slot` (value 2^slot) of the digit
// numbered `digit` from the right end of the field (0 = the rightmost character).
struct BitEntry {
    int digit = 0;
    int slot = 0;
    std::string label;
    bool operator==(const BitEntry&) const = default;
};

// The check list of a bit field: digit by digit from the leftmost character to the rightmost,
// only the digits the layout marks as bit digits, and within a digit each labelled bit in the
// order of the values 1, 2, 4, 8. Empty when the layout of the identifier and record is missing.
std::vector<BitEntry> BitEntries(const CBitField& bits, std::int32_t id, int record, int width);

// The check boxes a value gives: the value is read from its right end (its last character is
// digit 0), each character a hexadecimal digit (anything else counts as 0).
std::vector<bool> ChecksFromValue(const std::vector<BitEntry>& entries, std::string_view value);

// The value the check boxes give: every digit that has labelled bits is rebuilt from its boxes
// (a bit without a label becomes 0) and written as an upper-case hexadecimal digit; all other
// characters stay as they are.
std::string ValueFromChecks(const std::vector<BitEntry>& entries, const std::vector<bool>& checks,
                            std::string value);

// "Record #00012" for record index 11.
std::string RecordInfo(std::size_t record);
// The caption of both edit dialogs: "Enter  " + title + "  ".
std::string DialogCaption(std::string_view title);

// Which of the wizard buttons a dialog shows.
enum class DlgMode {
    Single,  // "OK" alone
    First,   // "<< Prev" shown but disabled, "Next >>"
    Middle,  // "<< Prev", "Next >>"
    Last,    // "<< Prev", "Finish"
    Only,    // "<< Prev" disabled, "Finish": a walk of one dialog
};
DlgMode ModeAt(std::size_t index, std::size_t count);

// How a dialog was closed.
enum class DlgResult { Cancel, OK, Prev, Next, Finish };

// The value a bit-field dialog stores (its text, cut to the field width) into one record, or
// into every record when record is nothing.
void StoreBitValue(CTxtDoc& doc, std::optional<std::size_t> record, int field, std::string_view text);

// The value a value-entry dialog stores: a too long text cut (price fields keep their last
// characters, others their first; a two-byte character cut at the end becomes a blank), the
// field's mask merged against each record's own stored value, then Set field. For one record or,
// when record is nothing, for every record.
void StoreEnteredValue(CTxtDoc& doc, std::optional<std::size_t> record, int field, std::string_view text,
                       const CLeadBytes& leads);

// The text a value-entry dialog starts with: the field's value, price fields without their
// leading zeros.
std::string EntryText(const CTxtDoc& doc, std::size_t record, int field);

// A walk of dialogs over the fields of one record (a row-header click) or over the records of
// one field (a column-header click on a special bit file). It keeps the values as they were
// when it began, for Cancel.
class CWalk {
public:
    static CWalk Row(const CTxtDoc& doc, std::size_t record);
    static CWalk Column(const CTxtDoc& doc, int field);

    struct Cell {
        std::size_t record = 0;
        int field = 0;
    };
    std::size_t Count() const { return m_cells.size(); }
    Cell At(std::size_t index) const { return m_cells[index]; }
    DlgMode Mode(std::size_t index) const { return ModeAt(index, m_cells.size()); }

    // Where a dialog's result leads: the next index, or nothing when the walk ends. Cancel
    // ends it too (the caller then calls Restore).
    std::optional<std::size_t> After(std::size_t index, DlgResult result) const;
    // Puts every value back as it was when the walk began.
    void Restore(CTxtDoc& doc) const;

private:
    std::vector<Cell> m_cells;
    std::vector<std::string> m_saved;
};

}  // namespace PgmEdits
