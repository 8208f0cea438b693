// The profile's description of bit fields: which fields of a file are bit fields, which of their
// digits hold switches, and the label of every switch, read into a CBitField.

#include "CCutilProfile.h"

#include "CBitField.h"
#include "CCtrlCmn.h"
#include "CIniFileImage.h"
#include "JexPath.h"
#include "detail/CutilProfileText.h"

#include <algorithm>

using namespace cutil;

namespace {

constexpr std::string_view kSctFileInf = "FILE_INF";
constexpr std::string_view kKeySpecialFiles = "SPECIALFILES";
constexpr std::string_view kKeyBitFields = "BITFIELDS";
constexpr std::string_view kKeyNumRecords = "NUM_RECORDS";
constexpr std::string_view kKeyBitsDigits = "BITS_DIGITS";
constexpr std::string_view kKeyTitle = "TITLE";

std::string SectionOf(std::string_view file)
{
    return Upper(CCutilProfile::GetFileName(file));
}

std::string BitInfoSection(const std::string& section)
{
    return section + "_BITINFO";
}

std::string BitFieldSection(const std::string& section, std::int32_t id)
{
    return section + "_BITFIELD" + Num("%02d", id);
}

// Width of the field with that identifier (its last occurrence); 0 when the list has none.
int FieldWidth(const CFieldList& fields, std::int32_t id)
{
    int width = 0;
    for (const auto& field : fields)
        if (field && field->id == id)
            width = FieldLength(field->length);
    return width;
}

std::vector<std::int32_t> DigitMarks(std::string_view marks, int width)
{
    std::vector<std::int32_t> digits(std::size_t(width), 0);
    CCutilProfile::FillDigitsArray(marks, digits, width);
    return digits;
}

void ReadNibbles(const CIniFileImage& image, int digit, int layout, CBitField& model, std::string_view section)
{
    for (int slot = 0; slot < CNibAttrib::kSlots; ++slot) {
        const std::string key = "D" + std::to_string(digit + 1) + "." + std::to_string(1 << slot);
        model.SetNibbleValue(Read(image, section, key, kListLimit), digit, layout, slot);
    }
}

// Layouts of a special file, field by field and, within a field, record by record. Each layout
// is filled through the index it was stored at, so a model that already held layouts is not
// written into the wrong ones.
void ReadSpecialLayouts(const CIniFileImage& image, const std::vector<std::int32_t>& ids,
                        const std::string& section, CBitField& model, const CFieldList& fields)
{
    const std::int32_t records = model.GetRecCount();
    for (const std::int32_t id : ids) {
        const int width = FieldWidth(fields, id);
        for (std::int32_t r = 0; r < records; ++r) {
            const std::string rec = BitFieldSection(section, id) + Num("_REC%05d", r + 1);
            model.SetBitInfo(DigitMarks(Read(image, rec, kKeyBitsDigits), width),
                             Read(image, rec, kKeyTitle, kRecTitleLimit));
            const int layout = int(model.GetLayoutCount() - 1);
            for (int j = 0; j < width; ++j)
                ReadNibbles(image, j, layout, model, rec);
        }
    }
}

} // namespace

bool CCutilProfile::IsBitInfoExists(std::string_view file, CFieldList& fields) const
{
    if (!ReadKey(BitInfoSection(SectionOf(file)), kKeyBitFields, kListLimit).empty())
        return true;
    // Without a description the fields cannot be shown as switches: they become plain numbers.
    for (const auto& field : fields)
        if (field && field->fieldClass == FIELD_CLASS_BIT)
            field->fieldClass = FIELD_CLASS_NUMERIC;
    return false;
}

bool CCutilProfile::IsSpecialBITFile(std::string_view file)
{
    m_recCount = -1;
    m_special = 0;
    const std::string section = SectionOf(file);
    // The last two digits of the four-digit section number, compared as they are written.
    const std::string lastTwo = section.size() >= 8 ? section.substr(6, 2) : std::string();
    const std::string list = ReadKey(kSctFileInf, kKeySpecialFiles, kListLimit);
    if (lastTwo.empty() || list.empty())
        return false;
    CStringList items;
    CCtrlCmn().DivCSVString(list, items);
    for (const std::string& item : items)
        if (item == lastTwo)
            m_special = 1;
    return m_special != 0;
}

// The record count comes from the opened file, so it also bounds the layouts a special file
// makes; a count the profile does not hold (missing, or not this one) is refused.
bool CCutilProfile::CheckRecCount(int recCount, std::string_view file)
{
    const std::string records = ReadKey(BitInfoSection(SectionOf(file)), kKeyNumRecords);
    if (recCount < 0 || records.empty() || JexAtoi(records) != recCount)
        return false;
    m_recCount = recCount;
    return true;
}

bool CCutilProfile::GetBITField(std::string_view file, CBitField& model, const CFieldList& fields) const
{
    const std::string section = SectionOf(file);
    CIniFileImage local;
    const CIniFileImage& image = Image(local);
    const std::string list = Read(image, BitInfoSection(section), kKeyBitFields, kListLimit);
    if (list.empty())
        return false;
    std::vector<std::int32_t> ids;
    FillFieldArray(list, ids);
    // The description must be of the fields this object read from the same profile.
    if (ids != m_bitFieldIds)
        return false;

    const bool special = m_special != 0;
    // A special file whose record count was not accepted has no layouts to number.
    if (special && m_recCount < 0)
        return false;
    model.SetBitField(special ? m_recCount : -1, ids);
    if (special) {
        ReadSpecialLayouts(image, ids, section, model, fields);
        return true;
    }
    for (const std::int32_t id : ids) {
        const std::string bitSection = BitFieldSection(section, id);
        const std::string marks = Read(image, bitSection, kKeyBitsDigits);
        if (marks.empty())
            return false;
        const int width = FieldWidth(fields, id);
        model.SetDigitsArray(DigitMarks(marks, width));
        const int layout = int(model.GetLayoutCount() - 1);
        for (int j = 0; j < width; ++j)
            ReadNibbles(image, j, layout, model, bitSection);
    }
    return true;
}

void CCutilProfile::GetNibbleAttributes(int digit, int layout, CBitField& model, std::string_view section) const
{
    CIniFileImage local;
    const CIniFileImage& image = Image(local);
    ReadNibbles(image, digit, layout, model, section);
}

bool CCutilProfile::GetSpecialBITFieldValues(const std::vector<std::int32_t>& ids, std::string_view section,
                                             CBitField& model, const CFieldList& fields) const
{
    CIniFileImage local;
    const CIniFileImage& image = Image(local);
    ReadSpecialLayouts(image, ids, Upper(section), model, fields);
    return true;
}

void CCutilProfile::FillDigitsArray(std::string_view marks, std::vector<std::int32_t>& digits, int count)
{
    if (marks.empty())
        return;
    const long long limit = std::min<long long>(count, static_cast<long long>(digits.size()));
    CStringList items;
    CCtrlCmn().DivCSVString(marks, items);
    for (const std::string& mark : items) {
        if (mark.empty())
            continue;
        const int number = JexAtoi(std::string_view(mark).substr(1));
        if (number >= 1 && number <= limit)
            digits[std::size_t(number - 1)] = 1;
    }
}

int CCutilProfile::FillFieldArray(std::string_view text, std::vector<std::int32_t>& values)
{
    values.clear();
    if (text.empty())
        return 0;
    CStringList items;
    CCtrlCmn().DivCSVString(text, items);
    for (const std::string& item : items)
        values.push_back(JexAtoi(item));
    return int(values.size());
}
