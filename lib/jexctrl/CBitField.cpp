/*
 * Keeps the bit model of one programming file. SetBitField stores the record count and the field
 * identifiers, and SetBitInfo and SetDigitsArray then append layouts in order: field by field, and
 * for a special file one layout per record within each field. Every lookup by identifier and
 * record goes through LayoutIndex and Layout. An index that selects no layout gives a null layout,
 * so the getters and setters return false and change nothing.
 */
#include "CBitField.h"

#include <cstdio>

CBitField::~CBitField() = default;

void CBitField::SetBitField(std::int32_t recCount, std::span<const std::int32_t> ids)
{
    m_recCount = recCount;
    // Identifiers are appended, so a second call adds its fields after the earlier ones rather
    // than replacing them.
    m_ids.insert(m_ids.end(), ids.begin(), ids.end());
}

void CBitField::SetBitInfo(std::span<const std::int32_t> digits, std::string title)
{
    m_layouts.push_back(std::make_unique<CBitInfo>(digits, std::move(title)));
}

void CBitField::SetDigitsArray(std::span<const std::int32_t> digits)
{
    m_layouts.push_back(std::make_unique<CBitInfo>(digits));
}

bool CBitField::SetNibbleValue(std::string_view text, int digit, int layout, int slot)
{
    // Here layout is a direct index into the stored layouts, not a field identifier; the digit and
    // slot checks are left to CBitInfo.
    if (layout < 0 || std::size_t(layout) >= m_layouts.size())
        return false;
    return m_layouts[std::size_t(layout)]->SetNibAttribute(text, digit, slot);
}

// An identifier that occurs twice selects its last place; one that does not occur selects the
// first field. A special file's record must be one of its records: any other would select a
// layout of the neighbouring field.
long long CBitField::LayoutIndex(std::int32_t id, int record) const
{
    long long field = 0;
    for (std::size_t k = 0; k < m_ids.size(); ++k)
        if (m_ids[k] == id)
            field = static_cast<long long>(k);
    long long index = field;
    if (IsSpecialBITFile()) {
        if (record < 0 || record >= m_recCount)
            return -1;
        // Example: with 3 records per field, an identifier in field 2 and record 1, the index is 1
        // + 2 × 3 = 7. An ordinary file ignores record.
        index = record + field * m_recCount;
    }
    // With more identifiers than stored layouts, the later fields select nothing.
    return index < static_cast<long long>(m_layouts.size()) ? index : -1;
}

CBitInfo* CBitField::Layout(std::int32_t id, int record) const
{
    const long long index = LayoutIndex(id, record);
    return index < 0 ? nullptr : m_layouts[std::size_t(index)].get();
}

bool CBitField::GetDigitsArray(std::int32_t id, int record, std::vector<std::int32_t>& digits) const
{
    const CBitInfo* layout = Layout(id, record);
    if (!layout)
        return false;
    layout->GetDigitsArray(digits);
    return true;
}

bool CBitField::GetNibAttribute(std::int32_t id, int record, int digit, CNibAttrib& nibble) const
{
    const CBitInfo* layout = Layout(id, record);
    return layout && layout->GetNibAttribute(digit, nibble);
}

bool CBitField::SetNibAttribute(std::int32_t id, int record, int digit, const CNibAttrib& nibble)
{
    CBitInfo* layout = Layout(id, record);
    return layout && layout->SetNibAttribute(digit, nibble);
}

void CBitField::GetStaticTextTitle(std::int32_t id, int record, std::string& title) const
{
    title.clear();
    if (const CBitInfo* layout = Layout(id, record))
        layout->GetStaticTextTitle(title);
    if (title.empty()) {
        char text[32];
        // The shown number counts from 1: record 0 gives "Record #00001".
        std::snprintf(text, sizeof text, "Record #%05lld", static_cast<long long>(record) + 1);
        title = text;
    }
}

void CBitField::RemoveObjects()
{
    // Only the layouts go; the record count and identifiers stay, so layouts added afterwards are
    // indexed against the same fields.
    m_layouts.clear();
}
