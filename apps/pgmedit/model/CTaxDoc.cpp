/*
 * Loads a tax table file into a byte buffer, decodes one record's data field into a fixed list of
 * items, and writes edited items back into the same bytes. OnOpenDocument gets item titles, widths
 * and the break-point count from the profile, then hands the file's bytes to LoadBytes. LoadBytes
 * finds the record layout, replaces the comment and decodes record 0. TaxRules turns items into
 * form entries (text or a list choice), and TakeBack parses the operator's entries back while
 * leaving untouched controls as read. StoreRecord rebuilds the record from kept raw characters,
 * runs of 'F' or zero-padded digits, may write a two-digit break-point count after the items, and
 * updates the profile; Save then replaces the file on disk.
 */
#include "CTaxDoc.h"

#include "CFileInf.h"
#include "JexText.h"

#include <algorithm>
#include <cstdio>

namespace {

bool AllOf(std::string_view text, char upper)
{
    // Matches every character against one upper-case letter in either case, so "fF" counts as all
    // F; empty text never matches.
    return !text.empty() && std::all_of(text.begin(), text.end(), [upper](char c) {
        return c == upper || c == static_cast<char>(upper - 'A' + 'a');
    });
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits as a number; nothing past the largest value an item can hold.
std::optional<std::uint64_t> Number(std::string_view digits)
{
    // Leading zeros go before the length check, and a run of zeros keeps one "0". The 18-digit
    // limit keeps the result inside 64 bits.
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    if (!AllDigits(digits) || digits.size() > 18)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

std::string Digits(std::uint32_t value, int width)
{
    char text[32];
    // The width is clamped to 1..16. Digits(42, 4) gives "0042", and a value wider than the width
    // is not cut.
    std::snprintf(text, sizeof text, "%0*u", std::clamp(width, 1, 16), value);
    return text;
}

std::string_view Trimmed(std::string_view text) { return JexTrim(text); }

}  // namespace

std::uint32_t CTaxTable::Max() const
{
    // Width is clamped to 1..9 so the result fits 32 bits: width 3 gives 999.
    std::uint32_t max = 1;
    for (int i = 0; i < std::clamp(width, 1, 9); ++i)
        max *= 10;
    return max - 1;
}

// ---------------------------------------------------------------------------------------------

namespace TaxRules {

const std::vector<std::string>& RoundingNames()
{
    static const std::vector<std::string> names{"Round off", "Round up", "Cut off"};
    return names;
}

const std::vector<std::string>& KindNames()
{
    static const std::vector<std::string> names{"Table without Rate", "Table with Add-on Rate", "Add-in Rate",
                                                "Tax-on-Tax Rate"};
    return names;
}

const std::vector<std::string>& SpecialNames()
{
    static const std::vector<std::string> names{"none",          "Special Rounding 1", "Special Rounding 2",
                                                "Denmark Rounding", "Singapore Rounding", "(future use)",
                                                "Norway  Rounding"};
    return names;
}

bool IsListItem(int index) { return index == kTaxRounding || index == kTaxKind || index == kTaxSpecial; }

FormEntry Show(const CTaxTable& item, int index)
{
    switch (index) {
    case kTaxRounding:
        // Rounding is stored as 50, 90 or anything else, shown as list entries 0, 1 and 2. Kinds
        // 1..4 show as entries 0..3, with any other value as entry 0. Special values above 6 show
        // no entry (-1).
        return {{}, item.value == 50 ? 0 : item.value == 90 ? 1 : 2};
    case kTaxKind:
        return {{}, item.value >= 1 && item.value <= 4 ? static_cast<int>(item.value) - 1 : 0};
    case kTaxSpecial:
        return {{}, item.value <= 6 ? static_cast<int>(item.value) : -1};
    default:
        break;
    }
    if (item.bad)
        return {item.raw, -1};
    // An undefined item shows as its width in 'F's.
    if (item.undefined)
        return {std::string(static_cast<std::size_t>(std::max(item.width, 0)), 'F'), -1};
    std::string text = Digits(item.value, item.width);
    const int decimals = std::min(item.decimals, static_cast<int>(text.size()));
    // Only the rate gets a decimal point: value 1250, width 5, 2 decimals gives "01250", shown as
    // "012.50".
    if (index == kTaxRate && decimals > 0)
        text.insert(text.size() - static_cast<std::size_t>(decimals), 1, '.');
    return {text, -1};
}

std::vector<FormEntry> Show(const std::vector<CTaxTable>& items)
{
    std::vector<FormEntry> form;
    for (std::size_t i = 0; i < items.size(); ++i)
        form.push_back(Show(items[i], static_cast<int>(i)));
    return form;
}

bool IsUndefinedText(std::string_view text, int width)
{
    // Exactly the item's width of F or f marks an undefined item.
    return width > 0 && text.size() == static_cast<std::size_t>(width) && AllOf(text, 'F');
}

std::optional<std::uint32_t> ParseRate(std::string_view text, int width, int decimals, std::uint32_t max)
{
    // The text is scaled to an integer with decimals implied digits. With 2 decimals, "12.5"
    // becomes 1250 and "12" becomes 1200. Fraction digits past the decimals must be zeros, so
    // "12.500" passes and "12.505" is refused.
    text = Trimmed(text);
    if (text.empty())
        return std::nullopt;
    std::string digits;
    if (decimals > 0) {
        const std::size_t point = text.find('.');
        if (point == std::string_view::npos) {
            digits = std::string(text) + std::string(static_cast<std::size_t>(decimals), '0');
        } else {
            std::string fraction(text.substr(point + 1));
            if (fraction.size() < static_cast<std::size_t>(decimals))
                fraction.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
            const std::string_view beyond = std::string_view(fraction).substr(static_cast<std::size_t>(decimals));
            if (beyond.find_first_not_of('0') != std::string_view::npos)
                return std::nullopt;
            fraction.resize(static_cast<std::size_t>(decimals));
            digits = std::string(text.substr(0, point)) + fraction;
        }
    } else {
        digits = std::string(text);
    }
    if (!AllDigits(digits))
        return std::nullopt;
    const auto value = Number(digits);
    // The significant digits must fit the item's width as well as the maximum. With width 4,
    // "01250" passes because its leading zero is dropped. The value is capped at UINT32_MAX only
    // for this width check.
    if (!value || Digits(static_cast<std::uint32_t>(std::min<std::uint64_t>(*value, UINT32_MAX)), 1).size() >
                      static_cast<std::size_t>(std::max(width, 1)) ||
        *value > max)
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

std::optional<std::uint32_t> ParseNumber(std::string_view text, std::uint32_t max)
{
    text = Trimmed(text);
    // A sign is accepted, but a minus only on zero: "-0" gives 0 and "-3" is refused.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto value = AllDigits(text) ? Number(text) : std::nullopt;
    if (!value || (negative && *value != 0) || *value > max)
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

int TakeBack(std::vector<CTaxTable>& items, const std::vector<FormEntry>& form)
{
    // Returns the index of the first entry that cannot be taken, or -1 when all can. Items before
    // that index keep their new values.
    for (std::size_t i = 0; i < items.size() && i < form.size(); ++i) {
        CTaxTable& item = items[i];
        const FormEntry& entry = form[i];
        const int index = static_cast<int>(i);
        // A control left as it was shown leaves its item as it was read.
        if (entry == Show(item, index))
            continue;
        if (IsListItem(index)) {
            const int count = static_cast<int>(index == kTaxRounding ? RoundingNames().size()
                                               : index == kTaxKind   ? KindNames().size()
                                                                     : SpecialNames().size());
            if (entry.list < 0 || entry.list >= count)
                return index;
            if (index == kTaxRounding)
                item.value = entry.list == 0 ? 50 : entry.list == 1 ? 90 : 0;
            else if (index == kTaxKind)
                item.value = static_cast<std::uint32_t>(entry.list + 1);
            else
                item.value = static_cast<std::uint32_t>(entry.list);
        } else if (IsUndefinedText(entry.text, item.width)) {
            // Stored as undefined so that StoreRecord writes 'F's; the continue skips the common
            // reset below.
            item.undefined = true;
            item.value = 0;
            item.bad = false;
            item.keep = false;
            continue;
        } else {
            const auto value = index == kTaxRate ? ParseRate(entry.text, item.width, item.decimals, item.Max())
                                                 : ParseNumber(entry.text, item.Max());
            if (!value)
                return index;
            item.value = *value;
        }
        // Clearing keep makes StoreRecord write the value instead of the raw characters read.
        item.undefined = false;
        item.bad = false;
        item.keep = false;
    }
    return -1;
}

}  // namespace TaxRules

// ---------------------------------------------------------------------------------------------

CTaxDoc::CTaxDoc(CCutilProfile profile) : m_profile(std::move(profile)) {}

const char* CTaxDoc::LoadMessage(LoadResult result)
{
    switch (result) {
    case LoadResult::Memory:
        return "Memory cannot be allocated.";
    case LoadResult::NoFileInfo:
        return "File information cannot be found.";
    case LoadResult::NoItems:
        return "Record cannot be found.";
    case LoadResult::Ok:
    case LoadResult::CannotOpen:
        break;
    }
    // Ok and CannotOpen get an empty string.
    return "";
}

CTaxDoc::LoadResult CTaxDoc::OnOpenDocument(const std::string& path, std::string_view comment)
{
    m_path = path;
    CFileInf inf;
    // Only files the profile describes, with screen type 1, are opened.
    if (!m_profile.GetFileInf(path, inf) || m_profile.GetScreenType(path) != 1)
        return LoadResult::NoFileInfo;
    CPgmDiskFile disk;
    disk.Remember(path);
    std::string bytes;
    const EcrText::Error read = EcrText::ReadWholeFile(path, bytes);
    if (read == EcrText::Error::Memory)
        return LoadResult::Memory;
    if (read != EcrText::Error::None)
        return LoadResult::CannotOpen;
    // m_disk is replaced only after the whole file has been read.
    m_disk = disk;

    CFieldList fields;
    m_profile.GetTaxTable(path, fields);
    // The fixed items plus the profile's break-point count, where a negative count adds none. Only
    // the first item gets the profile's rate form.
    const std::size_t wanted = kTaxFirstBP + static_cast<std::size_t>(std::max(0, m_profile.GetBPCount(path)));
    std::vector<CTaxTable> items;
    for (std::size_t i = 0; i < fields.size() && i < wanted; ++i)
        items.emplace_back(fields[i]->title, fields[i]->length, i == 0 ? m_profile.GetRateForm(path) : 0,
                           fields[i]->fieldNo);
    return LoadBytes(std::move(bytes), comment, std::move(items), m_profile.GetBPS(path), m_profile.GetBPSNum(path));
}

CTaxDoc::LoadResult CTaxDoc::LoadBytes(std::string bytes, std::string_view comment, std::vector<CTaxTable> items,
                                       bool bpsSlot, int bpsNum)
{
    m_bytes = std::move(bytes);
    m_layout = EcrText::FindLayout(m_bytes, EcrText::ScanForm::TaxTable);
    (void)EcrText::ReplaceComment(m_bytes, m_layout, comment);
    // A tax file is flagged modified from the start, so that closing it always asks.
    m_modified = true;
    m_items = std::move(items);
    m_bpsSlot = bpsSlot;
    m_bpsNum = bpsNum;
    // The form needs the eight fixed items; any item's width is kept to what its digits can hold.
    if (m_items.size() < kTaxFirstBP || m_layout.recordCount == 0)
        return LoadResult::NoItems;
    for (CTaxTable& item : m_items)
        item.width = std::clamp(item.width, 1, 9);
    m_current = 0;
    LoadRecord(0);
    return LoadResult::Ok;
}

std::optional<EcrText::FieldSpan> CTaxDoc::DataSpan(std::size_t record) const
{
    // A record's data is field 1 of the layout; records past the layout's count have none.
    if (record >= m_layout.recordCount)
        return std::nullopt;
    return EcrText::LocateField(m_bytes, m_layout, record, 1);
}

bool CTaxDoc::LoadRecord(std::size_t record)
{
    const auto span = DataSpan(record);
    const std::string_view data =
        span ? std::string_view(m_bytes).substr(span->begin, span->length) : std::string_view();
    std::size_t p = 0;
    std::uint32_t carry = 0;
    bool clean = true;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        CTaxTable& item = m_items[i];
        item.bad = false;
        item.undefined = false;
        if (i == kTaxSpecial) {
            // No characters of its own: it is the first of the table kind's digits.
            item.value = carry;
            item.keep = true;
            item.raw.clear();
            continue;
        }
        const std::size_t width = static_cast<std::size_t>(item.width);
        const std::string_view chars = p < data.size() ? data.substr(p, width) : std::string_view();
        p += width;
        item.keep = true;
        item.raw = std::string(chars);
        // All-F characters read as kind 1 or rounding 0, both still defined; other items become
        // undefined. The carry resets to 0.
        if (chars.size() == width && AllOf(chars, 'F')) {
            item.value = i == kTaxKind ? 1 : 0;
            item.undefined = i != kTaxRounding && i != kTaxKind;
            carry = 0;
        } else if (chars.size() == width && AllDigits(chars)) {
            const std::uint32_t number = static_cast<std::uint32_t>(Number(chars).value_or(0));
            item.value = i == kTaxKind ? number % 10 : number;
            carry = i == kTaxKind ? number / 10 : carry;
        } else {
            // Not a number: shown and kept as it stands, unless the operator changes it.
            item.value = i == kTaxKind ? 1 : 0;
            item.bad = true;
            carry = i == kTaxKind ? 0 : carry;
            // Any bad item makes LoadRecord return false, though the record still becomes current.
            clean = false;
        }
    }
    m_current = record;
    return clean;
}

int CTaxDoc::DefinedBreakPoints() const
{
    int count = 0;
    // Counts break points up to the first undefined one, so a defined one after a gap is not
    // counted.
    for (std::size_t i = kTaxFirstBP; i < m_items.size() && !m_items[i].undefined; ++i)
        ++count;
    return count;
}

bool CTaxDoc::StoreRecord(std::size_t record)
{
    const auto span = DataSpan(record);
    if (!span)
        return false;
    std::string data;
    // The kind's characters are copied as read only while both kind and special are unchanged.
    // Otherwise the kind is written from its value, and the special digit goes over its first
    // character: kind 3 of width 2 with special 1 gives "13".
    const bool kindAsRead = m_items[kTaxKind].keep && m_items[kTaxSpecial].keep;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const CTaxTable& item = m_items[i];
        if (i == kTaxSpecial) {
            // Shares the table kind's digits: its last digit goes in front of the kind's.
            const CTaxTable& kind = m_items[kTaxKind];
            if (!kindAsRead && data.size() >= static_cast<std::size_t>(kind.width))
                data[data.size() - static_cast<std::size_t>(kind.width)] = static_cast<char>('0' + item.value % 10);
            continue;
        }
        if (item.keep && (i != kTaxKind || kindAsRead)) {
            if (item.raw.size() != static_cast<std::size_t>(item.width))
                return false;  // the record line is too short for its items
            data += item.raw;
        } else if (item.undefined) {
            data.append(static_cast<std::size_t>(item.width), 'F');
        } else {
            // The value is capped at Max so its digits fit the width.
            data += Digits(std::min(item.value, item.Max()), item.width);
        }
    }
    // The rebuilt items must fit the data span; bytes in the span past them are left as they were.
    if (data.size() > span->length)
        return false;
    const int count = DefinedBreakPoints();
    // The count's two digits, where the profile puts them: never over the items themselves.
    std::optional<std::size_t> slot;
    if (m_bpsSlot) {
        // The count goes 2 * bpsNum - 2 bytes into the span, so bpsNum 10 puts it at offset 18. It
        // is written only if that slot lies after the items and inside the span.
        const long long at = static_cast<long long>(span->begin) - 2 + 2LL * m_bpsNum;
        if (at >= static_cast<long long>(span->begin + data.size()) &&
            static_cast<std::size_t>(at) + 2 <= span->begin + span->length)
            slot = static_cast<std::size_t>(at);
    }
    m_bytes.replace(span->begin, data.size(), data);
    if (slot)
        m_bytes.replace(*slot, 2, Digits(static_cast<std::uint32_t>(std::min(count, 99)), 2));
    m_modified = true;
    // Without a path from OnOpenDocument, the profile's counts are left alone.
    if (!m_path.empty()) {
        if (m_bpsSlot)
            (void)m_profile.SetBPSCount(m_path, count);
        (void)m_profile.SetBPCount(m_path, count);
    }
    return true;
}

std::string CTaxDoc::GetFileName() const
{
    const std::size_t slash = m_path.find_last_of("/\\");
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

CTaxDoc::SaveResult CTaxDoc::Save(bool overwriteChanged)
{
    // overwriteChanged is passed to the disk file; ChangedOnDisk and WriteFailed leave the
    // document flagged as modified.
    switch (m_disk.Replace(m_bytes, overwriteChanged)) {
    case CPgmDiskFile::Result::ChangedOnDisk:
        return SaveResult::ChangedOnDisk;
    case CPgmDiskFile::Result::WriteFailed:
        return SaveResult::WriteFailed;
    case CPgmDiskFile::Result::Saved:
        break;
    }
    m_modified = false;
    return SaveResult::Saved;
}
