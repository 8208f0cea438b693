/*
 * Carries out the record view's editing commands against a document and grid state that must both
 * outlive this object, and turns each refused action into one of the header's operator messages.
 * Field copies take the selected span of the current field, clipped to the value's length, or else
 * the whole value. Cut reuses that block before it removes characters through the field rules.
 * Paste is split into a check step, which returns a message or fills the values, and an apply
 * step, which writes one record or a clamped 1-based range of records. Find stores its text so
 * that SearchText can offer it when no characters are selected.
 */
#include "CPgmCommands.h"

#include <algorithm>

std::optional<std::string> CPgmCommands::CheckEditable() const
{
    if (!m_doc.IsFieldEditable(m_grid.Field()))
        return kPgmMsgNotEditable;
    return std::nullopt;
}

PgmRules::ClipBlock CPgmCommands::CopyField() const
{
    const std::string value = m_doc.GetField(m_grid.Record(), m_grid.Field());
    PgmRules::ClipBlock block;
    block.fieldNo = m_doc.GetFieldNumber(m_grid.Field());
    block.kind = PgmRules::kClipField;
    if (m_grid.HasSelection()) {
        const auto from = static_cast<std::size_t>(m_grid.SelectionFrom());
        // The selection end is clipped to the value's length, so a selection that reaches past the
        // stored text copies only what exists. For example, selection 3..10 over a 6-character
        // value gives start 3 and text of 3 characters.
        const auto to = std::min(static_cast<std::size_t>(m_grid.SelectionTo()), value.size());
        block.start = static_cast<std::int32_t>(from);
        block.text = from < to ? value.substr(from, to - from) : std::string();
    } else {
        block.text = value;
    }
    return block;
}

PgmRules::ClipBlock CPgmCommands::CopyRecord()
{
    std::vector<std::string> values;
    for (int f = 0; f < m_doc.GetFieldCount(); ++f)
        values.push_back(m_doc.GetField(m_grid.Record(), f));
    // Copy Record swaps the character selection for a whole-row highlight, so the view shows what
    // was taken.
    m_grid.ClearSelection();
    m_grid.SetRowHighlight(true);
    PgmRules::ClipBlock block;
    // Even a record block carries the current field's number.
    block.fieldNo = m_doc.GetFieldNumber(m_grid.Field());
    block.kind = PgmRules::kClipRecord;
    block.text = PgmRules::RecordClipText(values);
    return block;
}

std::optional<std::string> CPgmCommands::Cut(PgmRules::ClipBlock& block)
{
    // The block is filled before any check, so the caller gets Copy's block even when nothing is
    // cut or the field is refused.
    block = CopyField();
    if (!m_grid.HasSelection())
        return std::nullopt;
    if (auto refused = CheckEditable())
        return refused;
    const std::string value = m_doc.GetField(m_grid.Record(), m_grid.Field());
    // The unclipped selection bounds and the field's type go to CutChars, which builds the new
    // value.
    const std::string cut = PgmRules::CutChars(value, static_cast<std::size_t>(m_grid.SelectionFrom()),
                                               static_cast<std::size_t>(m_grid.SelectionTo()),
                                               m_doc.GetFieldType(m_grid.Field()));
    m_doc.SetField(m_grid.Record(), m_grid.Field(), cut);
    m_grid.ClearSelection();
    return std::nullopt;
}

std::optional<std::string> CPgmCommands::CheckFieldPaste(const PgmRules::ClipBlock& block) const
{
    if (auto refused = CheckEditable())
        return refused;
    // A field block goes only into a field whose number matches the one it was copied from.
    if (block.fieldNo != m_doc.GetFieldNumber(m_grid.Field()))
        return kPgmMsgFieldType;
    return std::nullopt;
}

void CPgmCommands::PasteField(const PgmRules::ClipBlock& block, std::size_t record)
{
    // The record is passed in so that PasteFieldRange can reuse this for each record, but the
    // field is always the grid's current one. The text goes in at the block's start, and the
    // grid's lead-byte set is handed to PasteChars.
    const std::string value = m_doc.GetField(record, m_grid.Field());
    const std::string pasted =
        PgmRules::PasteChars(value, static_cast<std::size_t>(block.start), block.text, m_grid.Leads());
    m_doc.SetField(record, m_grid.Field(), pasted);
}

std::optional<std::string> CPgmCommands::CheckRecordPaste(const PgmRules::ClipBlock& block,
                                                          std::vector<std::string>& values) const
{
    if (!m_doc.AllFieldsEditable())
        return kPgmMsgNotEditable;
    if (m_doc.IsSpecialBitFile())
        return kPgmMsgSpecialPaste;
    // The block text is split against the document's field count. A failed split refuses the paste
    // and leaves values untouched.
    auto pieces = PgmRules::SplitRecordText(block.text, static_cast<std::size_t>(m_doc.GetFieldCount()));
    if (!pieces)
        return kPgmMsgBadPaste;
    values = std::move(*pieces);
    return std::nullopt;
}

namespace {

// Records first to last (1-based, either order) as indices inside the document.
std::pair<std::size_t, std::size_t> Range(std::size_t first, std::size_t last, std::size_t count)
{
    // Example: first 5, last 2 with 4 records gives [1, 4), that is, indices 1 to 3. A first of 0
    // is raised to 1 so that first - 1 cannot wrap. A range lying wholly past the end gives begin
    // >= end, so no records are touched.
    if (first > last)
        std::swap(first, last);
    first = std::max<std::size_t>(first, 1);
    last = std::min(last, count);
    return {first - 1, last};
}

}  // namespace

void CPgmCommands::PasteRecords(const std::vector<std::string>& values, std::size_t first, std::size_t last)
{
    const auto [begin, end] = Range(first, last, m_doc.GetRecordCount());
    for (std::size_t r = begin; r < end; ++r)
        for (int f = 0; f < m_doc.GetFieldCount() && std::size_t(f) < values.size(); ++f)
            m_doc.SetField(r, f, values[std::size_t(f)]);
}

void CPgmCommands::PasteFieldRange(const PgmRules::ClipBlock& block, std::size_t first, std::size_t last)
{
    const auto [begin, end] = Range(first, last, m_doc.GetRecordCount());
    for (std::size_t r = begin; r < end; ++r)
        PasteField(block, r);
}

std::string CPgmCommands::SearchText() const
{
    if (!m_grid.HasSelection())
        return m_lastSearch;
    const std::string value = m_doc.GetField(m_grid.Record(), m_grid.Field());
    const auto from = static_cast<std::size_t>(m_grid.SelectionFrom());
    const auto to = std::min(static_cast<std::size_t>(m_grid.SelectionTo()), value.size());
    // A selection lying past the value's end falls back to the last search text.
    return from < to ? value.substr(from, to - from) : m_lastSearch;
}

bool CPgmCommands::Find(const std::string& text, bool up)
{
    // The text is stored before searching, so even a failed search becomes the next default.
    m_lastSearch = text;
    const auto found = m_doc.Find(m_grid.Record(), m_grid.Field(), text, up);
    if (!found)
        return false;
    // The field stays the current one and the caret goes to the match position; SetCurrent also
    // clears any selection.
    m_grid.SetCurrent(found->record, m_grid.Field(), static_cast<int>(found->position));
    m_grid.MakeCaretVisible();
    return true;
}
