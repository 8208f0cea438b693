#pragma once
// The tax table document: an ECR tax file (one record per tax table) held whole in memory like a
// program file, one record at a time unpacked into its tax items as the model profile lists them
// (rate, table maximum, rounding, table kind, special rounding, cycle parameters, break points)
// and packed back into the record's digits. Only the digits of the items are ever rewritten, so
// an unchanged record stays byte for byte as it was; characters that are not digits are kept as
// they were read until the operator changes that item.

#include "CCutilProfile.h"
#include "CField.h"
#include "EcrTextFile.h"
#include "PgmDiskFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One tax item of the form.
class CTaxTable {
public:
    CTaxTable() = default;
    CTaxTable(std::string name, int width, int decimals, int position)
        : name(std::move(name)), width(width), decimals(decimals), position(position)
    {
    }

    // The largest value the item's digits hold: 99, 9999, 999999 for widths 2, 4, 6.
    std::uint32_t Max() const;

    std::string name;
    int width = 2;
    int decimals = 0;   // the tax rate's decimal places; 0 for every other item
    int position = 0;   // where the profile says the item lies (the record layout does not use it)
    std::uint32_t value = 0;
    bool undefined = false;  // stored as width "F"
    // The item's characters as read, written back as they are until the operator changes the
    // item, so that an unchanged record keeps every byte ("ff" stays lower case).
    bool keep = false;
    std::string raw;
    // Characters that are neither a number nor all "F": shown as they stand.
    bool bad = false;
};

// Item indexes with a fixed meaning; break points follow from kTaxFirstBP.
enum : int {
    kTaxRate = 0,
    kTaxTableMax = 1,
    kTaxRounding = 2,
    kTaxKind = 3,
    kTaxSpecial = 4,
    kTaxFirstBP = 8,
};

namespace TaxRules {

// The texts of the three lists, in list order.
const std::vector<std::string>& RoundingNames();
const std::vector<std::string>& KindNames();
const std::vector<std::string>& SpecialNames();

// One control of the form: the text of a number edit, or the position of a list.
struct FormEntry {
    std::string text;
    int list = -1;
    bool operator==(const FormEntry&) const = default;
};
bool IsListItem(int index);

// How an item is shown.
FormEntry Show(const CTaxTable& item, int index);
std::vector<FormEntry> Show(const std::vector<CTaxTable>& items);

// The tax rate's text as a value, by the rate's decimal places; nothing when it is not one.
std::optional<std::uint32_t> ParseRate(std::string_view text, int width, int decimals, std::uint32_t max);
// Any other number edit: an optional sign and digits, 0 to max.
std::optional<std::uint32_t> ParseNumber(std::string_view text, std::uint32_t max);
// Exactly width "F" in either case.
bool IsUndefinedText(std::string_view text, int width);

// Takes the form back into the items, item by item; the index of the first control that does not
// hold a valid value (the items before it are taken), or -1 when every item was taken. An item
// read as characters that are not digits stays so while its control shows them unchanged.
int TakeBack(std::vector<CTaxTable>& items, const std::vector<FormEntry>& form);

}  // namespace TaxRules

class CTaxDoc {
public:
    enum class LoadResult {
        Ok,
        CannotOpen,  // the file cannot be opened or read
        Memory,      // no buffer of the file's size
        NoFileInfo,  // the profile has no tax table for the file
        NoItems,     // the profile's tax table has no items, or the file has no records
    };
    enum class SaveResult { Saved, ChangedOnDisk, WriteFailed, IllegalData };

    explicit CTaxDoc(CCutilProfile profile);
    static const char* LoadMessage(LoadResult result);

    LoadResult OnOpenDocument(const std::string& path, std::string_view comment);
    // The reading part on bytes in memory, with the items the profile would give.
    LoadResult LoadBytes(std::string bytes, std::string_view comment, std::vector<CTaxTable> items,
                         bool bpsSlot = false, int bpsNum = 0);

    // Unpacks record r into the items; false when some of its digits are not digits (those
    // items keep their characters).
    bool LoadRecord(std::size_t record);
    // Packs the items into record r; false, with the bytes unchanged, when the record line has
    // no room for them. Also records the count of defined break points (and in the profile).
    bool StoreRecord(std::size_t record);
    // Break points defined from the first one up to the first undefined one.
    int DefinedBreakPoints() const;

    std::vector<CTaxTable>& Items() { return m_items; }
    const std::vector<CTaxTable>& Items() const { return m_items; }
    std::size_t GetRecordCount() const { return m_layout.recordCount; }
    std::size_t CurrentRecord() const { return m_current; }
    void SetCurrentRecord(std::size_t record) { m_current = record; }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    const std::string& GetPathName() const { return m_path; }
    std::string GetFileName() const;
    const std::string& Bytes() const { return m_bytes; }
    CCutilProfile& Profile() { return m_profile; }

    // Writes the whole file as the record view does (the caller stored the current record).
    SaveResult Save(bool overwriteChanged = false);

private:
    // Where the items' digits of a record lie: right after the first field's opening quote.
    std::optional<EcrText::FieldSpan> DataSpan(std::size_t record) const;

    CCutilProfile m_profile;
    std::string m_path;
    std::string m_bytes;
    EcrText::Layout m_layout;
    std::vector<CTaxTable> m_items;
    bool m_bpsSlot = false;
    int m_bpsNum = 0;
    std::size_t m_current = 0;
    bool m_modified = false;
    CPgmDiskFile m_disk;
};
