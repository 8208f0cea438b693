// Screen types of programming files, bitmap sizes, and the layout of tax tables with their
// break points, as the model profile describes them for each file section.

#include "CCutilProfile.h"

#include "CCtrlCmn.h"
#include "CIniFileImage.h"
#include "JexPath.h"
#include "detail/CutilProfileText.h"

#include <array>

using namespace cutil;

namespace {

// The text after the first comma of a value, or the whole value when it has none.
std::string_view AfterFirstComma(std::string_view value)
{
    const std::size_t comma = value.find(',');
    return comma == std::string_view::npos ? value : value.substr(comma + 1);
}

struct TaxKey {
    std::string_view key;
    std::int32_t position;
    std::int32_t width;
};

constexpr std::array<TaxKey, 8> kTaxKeys{{
    {"TAXRATE", 0, 6},
    {"TABLEMAX", 3, 4},
    {"ROUNDING", 5, 2},
    {"CALTYPE", 6, 2},
    {"TTLROUND", 5, 2},
    {"CYCLICSUM", 7, 4},
    {"CYCLICNO", 9, 4},
    {"NONCYCLICSUM", 11, 4},
}};

// Break points of a tax file without a BP key.
constexpr std::int32_t kDefaultBPPosition = 13;
constexpr std::int32_t kDefaultBPWidth = 2;
constexpr int kDefaultBPCount = 5;
constexpr int kBPCount = 60;
constexpr std::int32_t kBPFieldId = 9;

} // namespace

int CCutilProfile::GetScreenType(std::string_view file) const
{
    const std::string type = ReadKey(GetFileName(file), "SCREEN_TYPE", kFieldLimit);
    if (EqualNoCase(type, "TAX"))
        return 1;
    if (EqualNoCase(type, "BITMAP"))
        return 2;
    if (EqualNoCase(type, "DAT"))
        return 3;
    return 0;
}

bool CCutilProfile::GetBmpSize(std::string_view file, int& width, int& height) const
{
    if (GetScreenType(file) != 2)
        return false;
    const std::string dots = ReadKey(GetFileName(file), "DOTS");
    const std::size_t comma = dots.find(',');
    width = JexAtoi(std::string_view(dots).substr(0, comma));
    height = comma == std::string::npos ? 0 : JexAtoi(std::string_view(dots).substr(comma + 1));
    return true;
}

int CCutilProfile::GetRateForm(std::string_view file) const
{
    return JexAtoi(AfterFirstComma(ReadKey(GetFileName(file), "RATEFORM")));
}

int CCutilProfile::GetBPCount(std::string_view) const
{
    return kBPCount;
}

// A BP value holds position, width, count and label. One with fewer than two commas has no
// place for a count; it is left as it stands rather than rewritten into something else.
bool CCutilProfile::SetBPCount(std::string_view file, int count) const
{
    const std::string section = GetFileName(file);
    // A change is made to what the file holds now, never to a held reading.
    const std::string value = Read(m_profilePath, section, "BP");
    const std::size_t first = value.find(',');
    const std::size_t second = first == std::string::npos ? first : value.find(',', first + 1);
    if (second == std::string::npos)
        return false;
    const std::size_t last = value.rfind(',');
    const std::string updated = value.substr(0, second + 1) + std::to_string(count) + value.substr(last);
    if (!ReadsBackWhole(updated) || updated.size() > kFieldLimit)
        return false;
    return CCtrlCmn().SetIniFileString(m_profilePath, section, "BP", updated);
}

bool CCutilProfile::GetBPS(std::string_view file) const
{
    return !ReadKey(GetFileName(file), "BPS").empty();
}

int CCutilProfile::GetBPSNum(std::string_view file) const
{
    const std::string value = ReadKey(GetFileName(file), "BPS");
    return JexAtoi(std::string_view(value).substr(0, value.find(',')));
}

int CCutilProfile::GetBPSCount(std::string_view file) const
{
    return JexAtoi(AfterFirstComma(ReadKey(GetFileName(file), "BPS")));
}

bool CCutilProfile::SetBPSCount(std::string_view file, int count) const
{
    const std::string section = GetFileName(file);
    const std::string value = Read(m_profilePath, section, "BPS");
    const std::size_t last = value.rfind(',');
    const std::string head = last == std::string::npos ? std::string() : value.substr(0, last + 1);
    const std::string updated = head + std::to_string(count);
    if (!ReadsBackWhole(updated))
        return false;
    return CCtrlCmn().SetIniFileString(m_profilePath, section, "BPS", updated);
}

void CCutilProfile::GetTaxTable(std::string_view file, CFieldList& fields) const
{
    const std::string section = GetFileName(file);
    CIniFileImage local;
    const CIniFileImage& image = Image(local);
    for (std::size_t k = 0; k < kTaxKeys.size(); ++k) {
        const TaxKey& tax = kTaxKeys[k];
        const std::string value = Read(image, section, tax.key, kFieldLimit);
        std::int32_t position = tax.position;
        std::int32_t width = tax.width;
        std::string label;
        if (!value.empty()) {
            const std::string_view v(value);
            const std::size_t first = v.find(',');
            const std::size_t last = v.rfind(',');
            position = first == std::string_view::npos ? 0 : JexAtoi(v.substr(0, first));
            label = std::string(last == std::string_view::npos ? v : v.substr(last + 1));
            const std::string_view bytes =
                first == last ? std::string_view() : v.substr(first + 1, last - first - 1);
            width = FieldLength(2LL * JexAtoi(bytes));
        }
        fields.push_back(std::make_unique<CField>(position, std::int32_t(k + 1), width, 0, std::move(label), 1,
                                                  1, std::string(), 0));
    }

    std::int32_t position = kDefaultBPPosition;
    std::int32_t width = kDefaultBPWidth;
    int count = kDefaultBPCount;
    std::string label;
    const std::string bp = Read(image, section, "BP", kFieldLimit);
    if (!bp.empty()) {
        CStringList items;
        CCtrlCmn().DivCSVString(bp, items);
        position = JexAtoi(items[0]);
        width = FieldLength(2LL * (items.size() > 1 ? JexAtoi(items[1]) : 0));
        label = items.back();
        count = kBPCount;
    }
    for (int i = 1; i <= count; ++i)
        fields.push_back(std::make_unique<CField>(position, kBPFieldId, width, 0, label + Num(" %02d", i), 1, 1,
                                                  std::string(), 0));
}

// A label holding a comma would be read back cut at it, and a line break would break the file:
// such a label is refused and the value left as it was.
bool CCutilProfile::SetTaxTable(std::string_view file, std::string_view key, std::string_view label) const
{
    if (key.empty() || label.find(',') != std::string_view::npos)
        return false;
    const std::string section = GetFileName(file);
    const std::string value = Read(m_profilePath, section, key);
    const std::size_t last = value.rfind(',');
    const std::string updated =
        (last == std::string::npos ? std::string() : value.substr(0, last + 1)) + std::string(label);
    // The table reader takes 127 characters of a value; a longer one would lose its label's end.
    if (!ReadsBackWhole(updated) || updated.size() > kFieldLimit)
        return false;
    return CCtrlCmn().SetIniFileString(m_profilePath, section, key, updated);
}
