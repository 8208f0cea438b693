#pragma once
// The demo installation as its tests read it: a model profile seen through the INI engine, the
// branch list, and the checks of an ECR program text file against the profile that describes it.
// Each check returns an empty text when all is well, or what is wrong, so that a file of twenty
// thousand records reports a fault once.

#include "CBitField.h"
#include "CCtrlCmn.h"
#include "CCutilProfile.h"
#include "CIniFileImage.h"
#include "EcrTextFile.h"
#include "JexPath.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace demodata {

inline const std::string kDemo = JEX_DEMO_DIR;
constexpr std::size_t kKeyListBytes = 1024;   // the readers list PGMFILES and the like into this
constexpr std::size_t kListChars = 1023;      // FILE_INF and FIELD_INF lists are read this far
constexpr std::size_t kValueChars = 127;      // titles and field keys are read this far
constexpr int kBreakPoints = 60;

inline std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

inline bool AllOf(std::string_view text, const char* set)
{
    return !text.empty() && text.find_first_not_of(set) == std::string_view::npos;
}

constexpr const char* kDigits = "0123456789";
constexpr const char* kHexDigits = "0123456789ABCDEFabcdef";

inline std::string Fmt(const char* format, int value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

inline CStringList Split(std::string_view text)
{
    CStringList items;
    CCtrlCmn().DivCSVString(text, items);
    return items;
}

// The numbers of a comma list; an empty list has none.
inline std::vector<int> Numbers(std::string_view text)
{
    std::vector<int> numbers;
    if (!text.empty())
        for (const std::string& item : Split(text))
            numbers.push_back(JexAtoi(item));
    return numbers;
}

inline bool Contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Section names in file order, as written between brackets.
inline CStringList SectionNames(const std::string& bytes)
{
    CStringList names;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(pos, end - pos);
        if (!line.empty() && line[0] == '[' && line.find(']') != std::string::npos)
            names.push_back(line.substr(1, line.find(']') - 1));
        pos = end + 1;
    }
    return names;
}

struct FieldDef {
    int no = 0;
    std::string idText;   // the identifier as written, which is also its FIELD_TITLES key
    int id = 0;
    int length = 0;       // F%02dL as written
    int cls = FIELD_CLASS_NUMERIC;
    int width = 0;        // characters between the quotes
    bool view = false;
    bool hidden = false;
    bool readonly = false;
    std::string mask;     // F%02dM as written
};

// Labelled bits of one layout: for each bit digit (1 = rightmost), the bits that carry a label.
struct BitLayout {
    std::map<int, int> labelled;
    std::string title;
};

// One model profile read through the INI engine's own image of it.
class Profile {
public:
    explicit Profile(std::string path) : m_path(std::move(path))
    {
        m_loaded = m_ini.Load(m_path);
        m_bytes = TestDir::Read(m_path);
    }

    const std::string& Path() const { return m_path; }
    bool Loaded() const { return m_loaded; }
    const std::string& Bytes() const { return m_bytes; }
    const CIniFileImage& Ini() const { return m_ini; }

    std::string Get(std::string_view section, std::string_view key) const
    {
        std::string value;
        m_ini.GetIniFileString(section, key, value);
        return value;
    }
    bool Has(std::string_view section, std::string_view key) const
    {
        CStringList keys;
        m_ini.GetIniFileKeyList(section, keys);
        return std::any_of(keys.begin(), keys.end(),
                           [&](const std::string& k) { return Upper(k) == Upper(std::string(key)); });
    }
    CStringList Keys(std::string_view section) const
    {
        CStringList keys;
        m_ini.GetIniFileKeyList(section, keys);
        return keys;
    }
    std::vector<int> List(std::string_view key) const { return Numbers(Get("FILE_INF", key)); }
    std::vector<int> Files() const
    {
        std::vector<int> files;
        for (const std::string& key : Keys("PGMFILES"))
            files.push_back(JexAtoi(key));
        return files;
    }
    bool IsDataFile(int fileNo) const { return Contains(List("DATAFILES"), fileNo); }
    std::string ScreenType(int fileNo) const { return Upper(Get(Section(fileNo), "SCREEN_TYPE")); }

    static std::string Section(int fileNo) { return Fmt("FILE%04d", fileNo); }

    int ClassOf(int id) const
    {
        static const std::pair<const char*, int> kLists[] = {
            {"BITFIELDS", FIELD_CLASS_BIT}, {"PLUCODEFIELDS", FIELD_CLASS_PLUCODE},
            {"PRICEFIELDS", FIELD_CLASS_PRICE}, {"CHARFIELDS", FIELD_CLASS_CHAR},
            {"QTYFIELDS", FIELD_CLASS_QTY}};
        for (const auto& [key, cls] : kLists)
            if (Contains(Numbers(Get("FIELD_INF", key)), id))
                return cls;
        return FIELD_CLASS_NUMERIC;
    }

    // Every field of the file, in or out of the program view, up to the first missing F%02dN.
    std::vector<FieldDef> Fields(int fileNo) const
    {
        const std::string section = Section(fileNo);
        std::vector<FieldDef> fields;
        for (int n = 1;; ++n) {
            const std::string name = Get(section, Fmt("F%02dN", n));
            if (name.empty())
                break;
            const CStringList items = Split(name);
            FieldDef f;
            f.no = n;
            f.idText = items[0];
            f.id = JexAtoi(items[0]);
            f.length = JexAtoi(Get(section, Fmt("F%02dL", n)));
            f.cls = ClassOf(f.id);
            f.width = f.cls == FIELD_CLASS_CHAR ? f.length : 2 * f.length;
            f.view = std::any_of(items.begin() + 1, items.end(),
                                 [](const std::string& item) { return !item.empty() && item[0] == 'P'; });
            f.hidden = Upper(Get(section, Fmt("F%02dD", n))) == "OFF";
            f.readonly = Upper(Get(section, Fmt("F%02dE", n))) == "OFF";
            f.mask = Get(section, Fmt("F%02dM", n));
            fields.push_back(f);
        }
        return fields;
    }

    // Bit-field identifiers of the program view, in field order.
    std::vector<int> ViewBitIds(int fileNo) const
    {
        std::vector<int> ids;
        for (const FieldDef& f : Fields(fileNo))
            if (f.view && f.cls == FIELD_CLASS_BIT)
                ids.push_back(f.id);
        return ids;
    }

    bool IsSpecial(int fileNo) const
    {
        const std::string lastTwo = Section(fileNo).substr(6, 2);
        for (const std::string& item : Split(Get("FILE_INF", "SPECIALFILES")))
            if (item == lastTwo)
                return true;
        return false;
    }
    int NumRecords(int fileNo) const { return JexAtoi(Get(Section(fileNo) + "_BITINFO", "NUM_RECORDS")); }

    // The layout section of a bit field: one per file, or one per record (from 0) of a special
    // file.
    std::string LayoutSection(int fileNo, int id, int record) const
    {
        std::string section = Section(fileNo) + Fmt("_BITFIELD%02d", id);
        if (IsSpecial(fileNo))
            section += Fmt("_REC%05d", record + 1);
        return section;
    }

    BitLayout Layout(int fileNo, int id, int record) const
    {
        const std::string section = LayoutSection(fileNo, id, record);
        BitLayout layout;
        layout.title = Get(section, "TITLE");
        for (const std::string& mark : Split(Get(section, "BITS_DIGITS"))) {
            const int digit = JexAtoi(std::string_view(mark).substr(1));
            int bits = 0;
            for (int bit = 1; bit <= 8; bit <<= 1)
                if (!Get(section, "D" + std::to_string(digit) + "." + std::to_string(bit)).empty())
                    bits |= bit;
            layout.labelled[digit] = bits;
        }
        return layout;
    }

private:
    std::string m_path;
    std::string m_bytes;
    CIniFileImage m_ini;
    bool m_loaded = false;
};

inline std::string BasePath()
{
    return kDemo + "/Base.ini";
}

// Branch name → ECR model, from the branch list.
inline std::map<std::string, std::string> Branches()
{
    CIniFileImage list;
    EXPECT_TRUE(list.Load(kDemo + "/Data/DefList.ini"));
    CStringList names;
    list.GetIniFileKeyList("BRANCH_LIST", names);
    std::map<std::string, std::string> branches;
    for (const std::string& name : names)
        list.GetIniFileString("BRANCH_LIST", name, branches[name]);
    return branches;
}

inline std::string BranchFolder(const std::string& branch)
{
    return kDemo + "/Data/ECR_Def/" + branch;
}

// A Windows-style path value of the demo, relative to the demo folder where the suite starts.
inline std::string DemoPath(std::string value)
{
    std::replace(value.begin(), value.end(), '\\', '/');
    return kDemo + "/" + value;
}

// ---------------------------------------------------------------------------------------------
// Checks of one ECR program text file against its profile. Each returns an empty text when the
// file is sound, or what is wrong with it, so that a bad file of 20 000 records reports once.

// Digit values of a bit field that are set without a label: switches the dialog cannot show.
inline std::string UnlabelledBits(std::string_view value, const BitLayout& layout)
{
    const int width = int(value.size());
    for (const auto& [digit, labelled] : layout.labelled) {
        if (digit < 1 || digit > width)
            continue;
        const char c = value[std::size_t(width - digit)];
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return "digit " + std::to_string(digit) + " is not hexadecimal";
        const int bits = std::stoi(std::string(1, c), nullptr, 16);
        if (bits & ~labelled)
            return "digit " + std::to_string(digit) + " sets a bit without a label";
    }
    return {};
}

// Bit layouts of one file, read once: one per field, or one per field and record.
class LayoutCache {
public:
    LayoutCache(const Profile& profile, int fileNo) : m_profile(profile), m_fileNo(fileNo), m_special(profile.IsSpecial(fileNo)) {}
    const BitLayout& Get(int id, int record)
    {
        const std::pair<int, int> key{id, m_special ? record : 0};
        auto it = m_layouts.find(key);
        if (it == m_layouts.end())
            it = m_layouts.emplace(key, m_profile.Layout(m_fileNo, id, key.second)).first;
        return it->second;
    }

private:
    const Profile& m_profile;
    int m_fileNo;
    bool m_special;
    std::map<std::pair<int, int>, BitLayout> m_layouts;
};

inline std::string CheckValue(LayoutCache& layouts, const FieldDef& f, std::string_view value, int record)
{
    switch (f.cls) {
    case FIELD_CLASS_CHAR:
        for (const char c : value)
            if (static_cast<unsigned char>(c) < 0x20)
                return "control character in a character field";
        return {};
    case FIELD_CLASS_PRICE:
        return AllOf(value, kDigits) ? std::string() : "price is not decimal";
    case FIELD_CLASS_PLUCODE:
        return AllOf(value, "0123456789ABCDEF") ? std::string() : "PLU code is not upper-case hexadecimal";
    case FIELD_CLASS_BIT:
        if (!AllOf(value, kHexDigits))
            return "bit field is not hexadecimal";
        return UnlabelledBits(value, layouts.Get(f.id, record));
    default:
        return AllOf(value, kHexDigits) ? std::string() : "numeric field is not hexadecimal";
    }
}

inline std::string RecordNumber(int digits, std::size_t number)
{
    std::string text = std::to_string(number);
    if (text.size() < std::size_t(std::max(digits, 0)))
        text.insert(0, std::size_t(digits) - text.size(), '0');
    return text;
}

struct TextFileShape {
    std::size_t records = 0;
    int digits = 0;
    std::string header;   // the three header lines
};

inline std::string CheckTextFile(const Profile& profile, int fileNo, const std::string& bytes, TextFileShape& shape)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return "bare line feed at " + std::to_string(i);
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return "bare carriage return at " + std::to_string(i);
    }
    if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n")
        return "the last line has no CR LF";

    const EcrText::Layout layout = EcrText::FindLayout(bytes);
    if (!layout.HasCLine() || layout.cLineOffset != 0)
        return "the file does not begin with its C line";
    // Exactly three header lines: C, H and F.
    std::size_t starts[4] = {0, 0, 0, 0};
    for (int line = 1; line <= 3; ++line) {
        const std::size_t end = bytes.find("\r\n", starts[line - 1]);
        if (end == std::string::npos || end + 2 > layout.headerLength)
            return "fewer than three header lines";
        starts[line] = end + 2;
    }
    if (starts[3] != layout.headerLength)
        return "the header is more than the C, H and F lines";
    const std::size_t hStart = starts[1], fStart = starts[2];
    const char hTag = bytes[hStart + 1];
    if (bytes[hStart] != '"' || (hTag != 'H' && hTag != 'h'))
        return "no H line";
    const std::string fLine = std::string("\"") + char(hTag == 'H' ? 'F' : 'f') + "\",\"" + Fmt("FILE%03d", fileNo) + "\"";
    if (bytes.compare(fStart, fLine.size(), fLine) != 0)
        return "the F line does not name the file";
    if (bytes.compare(0, 5, "\"C\",\"") != 0 || bytes.compare(starts[1] - 3, 3, "\"\r\n") != 0)
        return "the C line is not a quoted comment";
    shape.header = bytes.substr(0, layout.headerLength);

    int digits = 0;
    while (layout.headerLength + std::size_t(digits) < bytes.size() &&
           std::isdigit(static_cast<unsigned char>(bytes[layout.headerLength + std::size_t(digits)])))
        ++digits;
    // The tax table editor knows four- and five-digit numbers only; the others go with the case
    // of the header.
    const bool tax = profile.ScreenType(fileNo) == "TAX";
    const bool digitsFit = tax ? (digits == 4 || digits == 5) : hTag == 'H' ? (digits == 4 || digits == 5) : digits == 6;
    if (!digitsFit)
        return std::to_string(digits) + "-digit record numbers under this header";
    shape.digits = digits;

    const std::vector<FieldDef> fields = profile.Fields(fileNo);
    std::size_t expected = std::size_t(digits) + 2;
    for (const FieldDef& f : fields)
        expected += std::size_t(f.width) + 3;
    if (layout.recordLength != expected)
        return "records are " + std::to_string(layout.recordLength) + " bytes, the profile gives " +
               std::to_string(expected);
    if (layout.recordCount == 0 || layout.headerLength + layout.recordCount * layout.recordLength != bytes.size())
        return "the records do not fill the file";
    shape.records = layout.recordCount;

    LayoutCache layouts(profile, fileNo);
    for (std::size_t r = 0; r < layout.recordCount; ++r) {
        const std::size_t start = layout.headerLength + r * layout.recordLength;
        if (bytes.compare(start, std::size_t(digits) + 1, RecordNumber(digits, r + 1) + ",") != 0)
            return "record " + std::to_string(r + 1) + " is not numbered in turn";
        for (const FieldDef& f : fields) {
            const auto span = EcrText::LocateField(bytes, layout, r, std::size_t(f.no));
            if (!span || span->length != std::size_t(f.width))
                return "record " + std::to_string(r + 1) + " field " + std::to_string(f.no) + " is not " +
                       std::to_string(f.width) + " characters";
            const std::string problem =
                CheckValue(layouts, f, std::string_view(bytes).substr(span->begin, span->length), int(r));
            if (!problem.empty())
                return "record " + std::to_string(r + 1) + " field " + std::to_string(f.no) + ": " + problem;
        }
    }
    return {};
}

// The program editor's opening steps: fields, then the bit model when the file has bit fields.
inline std::string OpenLikeTheEditor(const Profile& profile, const std::string& name, std::size_t records, bool allFields)
{
    CCutilProfile cutil(profile.Path());
    cutil.SetAllFields(allFields);
    CFieldList fields;
    cutil.GetPGMField(name, fields);
    if (fields.empty())
        return "no fields";
    const bool hasBits = std::any_of(fields.begin(), fields.end(),
                                     [](const auto& f) { return f->fieldClass == FIELD_CLASS_BIT; });
    if (!hasBits || !cutil.IsBitInfoExists(name, fields))
        return {};
    if (cutil.IsSpecialBITFile(name) && !cutil.CheckRecCount(int(records), name))
        return "the record count is not the profile's NUM_RECORDS";
    CBitField model;
    if (!cutil.GetBITField(name, model, fields))
        return "the bit model cannot be loaded";
    return {};
}

}  // namespace demodata
