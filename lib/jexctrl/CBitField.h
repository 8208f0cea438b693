#pragma once
// The bit model of one programming file: for each of its bit fields the layout of its bit
// digits, once for the whole file (ordinary bit files) or once per record (special bit files,
// whose number of records the profile fixes). The program editor builds it when it opens a
// file and uses it to show bit fields as labelled switches.
//
// Layouts are stored field by field; a special file keeps one layout per record within each
// field. A layout, digit or record outside the stored ones is refused with false and changes
// nothing.

#include "CBitInfo.h"
#include "CNibAttrib.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CBitField {
public:
    CBitField() = default;
    virtual ~CBitField();
    CBitField(const CBitField&) = delete;
    CBitField& operator=(const CBitField&) = delete;

    // recCount is the file's number of records for a special file, -1 for an ordinary one.
    void SetBitField(std::int32_t recCount, std::span<const std::int32_t> ids);
    void SetBitInfo(std::span<const std::int32_t> digits, std::string title);
    void SetDigitsArray(std::span<const std::int32_t> digits);
    bool SetNibbleValue(std::string_view text, int digit, int layout, int slot);

    bool GetDigitsArray(std::int32_t id, int record, std::vector<std::int32_t>& digits) const;
    bool GetNibAttribute(std::int32_t id, int record, int digit, CNibAttrib& nibble) const;
    bool SetNibAttribute(std::int32_t id, int record, int digit, const CNibAttrib& nibble);
    // The layout's title, or "Record #nnnnn" (record + 1) when it has none.
    void GetStaticTextTitle(std::int32_t id, int record, std::string& title) const;
    bool IsSpecialBITFile() const { return m_recCount != -1; }
    void RemoveObjects();

    std::int32_t GetRecCount() const { return m_recCount; }
    const std::vector<std::int32_t>& GetIds() const { return m_ids; }
    std::size_t GetLayoutCount() const { return m_layouts.size(); }
    // The layout that an identifier and a record (from 0) select; -1 when there is none.
    long long LayoutIndex(std::int32_t id, int record) const;

private:
    CBitInfo* Layout(std::int32_t id, int record) const;

    std::int32_t m_recCount = -1;
    std::vector<std::int32_t> m_ids;
    std::vector<std::unique_ptr<CBitInfo>> m_layouts;
};
