#pragma once
// The record view's commands without a window: beginning an edit, Copy, Cut and Paste of fields
// and records, and Find. Each works on the document and the grid state and says what the
// operator is to be told; the view does the clipboard, the dialogs and the message boxes.

#include "CPgmGridState.h"
#include "CTxtDoc.h"
#include "PgmFieldRules.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The operator's words for a refused command.
inline constexpr const char* kPgmMsgNotEditable = "Field is unable to edit.";
inline constexpr const char* kPgmMsgFieldType = "Field type is different.";
inline constexpr const char* kPgmMsgSpecialPaste = "Record Paste not allowed in Special BitFiles";
inline constexpr const char* kPgmMsgBadPaste = "Paste Failed Invalid Data";

class CPgmCommands {
public:
    CPgmCommands(CTxtDoc& doc, CPgmGridState& grid) : m_doc(doc), m_grid(grid) {}

    // The message for an edit of the current field, or nothing when it may be edited.
    std::optional<std::string> CheckEditable() const;

    // What Copy puts on the clipboard while no edit box is open: the selected characters of
    // the current field, or the whole field when none are selected.
    PgmRules::ClipBlock CopyField() const;
    // Copy Record: the whole row is highlighted; the block holds every value.
    PgmRules::ClipBlock CopyRecord();
    // Cut while no edit box is open: the block of Copy; the selected characters leave the
    // field. Nothing is cut without a selection. The message when the field may not change.
    std::optional<std::string> Cut(PgmRules::ClipBlock& block);

    // Paste of a field's text into the current field.
    std::optional<std::string> CheckFieldPaste(const PgmRules::ClipBlock& block) const;
    void PasteField(const PgmRules::ClipBlock& block, std::size_t record);
    // Paste of a record: the checks, and the values it gives each field.
    std::optional<std::string> CheckRecordPaste(const PgmRules::ClipBlock& block,
                                                std::vector<std::string>& values) const;
    // Puts the values into every record from first to last (1-based, in either order).
    void PasteRecords(const std::vector<std::string>& values, std::size_t first, std::size_t last);
    // The field's text into the current field of every record of the range.
    void PasteFieldRange(const PgmRules::ClipBlock& block, std::size_t first, std::size_t last);

    // The text a search starts with: the selected characters, else the last search text.
    std::string SearchText() const;
    // Searches the current field from the current record; true when found (the current cell
    // moved to the match), false (nothing moved) otherwise. The text is remembered.
    bool Find(const std::string& text, bool up);
    const std::string& LastSearch() const { return m_lastSearch; }

private:
    CTxtDoc& m_doc;
    CPgmGridState& m_grid;
    std::string m_lastSearch;
};
