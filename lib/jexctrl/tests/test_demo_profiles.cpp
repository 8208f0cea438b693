// The demo installation's model profiles, branch copies and sample files are data that the
// editor, the transfers and the conversion screens read as they stand. These tests check that
// the pieces agree with each other: every file a profile lists is described completely, bit
// fields and tax tables can be loaded the way the editor loads them, the logo sizes fit the
// base definition's logo kinds, and every sample file has exactly the record layout its profile
// gives. They also run the PLU file generator and check its large file the same way.

#include "CBitField.h"
#include "CCtrlCmn.h"
#include "CCutilProfile.h"
#include "CDefBaseInfo.h"
#include "CIniFileImage.h"
#include "EcrTextFile.h"
#include "JexPath.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kDemo = JEX_DEMO_DIR;
constexpr std::size_t kKeyListBytes = 1024;   // the readers list PGMFILES and the like into this
constexpr std::size_t kListChars = 1023;      // FILE_INF and FIELD_INF lists are read this far
constexpr std::size_t kValueChars = 127;      // titles and field keys are read this far
constexpr int kBreakPoints = 60;

std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool AllOf(std::string_view text, const char* set)
{
    return !text.empty() && text.find_first_not_of(set) == std::string_view::npos;
}

constexpr const char* kDigits = "0123456789";
constexpr const char* kHexDigits = "0123456789ABCDEFabcdef";

std::string Fmt(const char* format, int value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

CStringList Split(std::string_view text)
{
    CStringList items;
    CCtrlCmn().DivCSVString(text, items);
    return items;
}

// The numbers of a comma list; an empty list has none.
std::vector<int> Numbers(std::string_view text)
{
    std::vector<int> numbers;
    if (!text.empty())
        for (const std::string& item : Split(text))
            numbers.push_back(JexAtoi(item));
    return numbers;
}

bool Contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Section names in file order, as written between brackets.
CStringList SectionNames(const std::string& bytes)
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

std::string BasePath()
{
    return kDemo + "/Base.ini";
}

// Branch name → ECR model, from the branch list.
std::map<std::string, std::string> Branches()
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

std::string BranchFolder(const std::string& branch)
{
    return kDemo + "/Data/ECR_Def/" + branch;
}

// A Windows-style path value of the demo, relative to the demo folder where the suite starts.
std::string DemoPath(std::string value)
{
    std::replace(value.begin(), value.end(), '\\', '/');
    return kDemo + "/" + value;
}

// ---------------------------------------------------------------------------------------------
// Checks of one ECR program text file against its profile. Each returns an empty text when the
// file is sound, or what is wrong with it, so that a bad file of 20 000 records reports once.

// Digit values of a bit field that are set without a label: switches the dialog cannot show.
std::string UnlabelledBits(std::string_view value, const BitLayout& layout)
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

std::string CheckValue(LayoutCache& layouts, const FieldDef& f, std::string_view value, int record)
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

std::string RecordNumber(int digits, std::size_t number)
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

std::string CheckTextFile(const Profile& profile, int fileNo, const std::string& bytes, TextFileShape& shape)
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
std::string OpenLikeTheEditor(const Profile& profile, const std::string& name, std::size_t records, bool allFields)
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

// ---------------------------------------------------------------------------------------------
// The profiles: the two base profiles and the branch copies.

struct ProfileCase {
    std::string label;
    std::string path;
    std::string model;
    std::string branch;   // empty for a base profile
};

std::vector<ProfileCase> ProfileCases()
{
    std::vector<ProfileCase> cases;
    CStringList models;
    CDefBaseInfo(BasePath()).GetSlctECRList(BasePath(), models);
    for (const std::string& model : models)
        cases.push_back({"Env_" + model, kDemo + "/Env/" + model + ".ini", model, ""});
    for (const auto& [branch, model] : Branches())
        cases.push_back({branch + "_" + model, BranchFolder(branch) + "/" + model + ".ini", model, branch});
    return cases;
}

void PrintTo(const ProfileCase& c, std::ostream* os)
{
    *os << c.label;
}

class DemoProfileTest : public ::testing::TestWithParam<ProfileCase> {
protected:
    void SetUp() override { ASSERT_TRUE(m_profile.Loaded()) << GetParam().path; }
    Profile m_profile{GetParam().path};
};

std::size_t KeyListBytes(const CStringList& keys)
{
    std::size_t bytes = 1;
    for (const std::string& key : keys)
        bytes += key.size() + 1;
    return bytes;
}

TEST_P(DemoProfileTest, ListsItsProgrammingFilesWithinTheReadersLimits)
{
    const Profile& p = m_profile;
    EXPECT_LE(p.Bytes().size(), CCutilProfile::kMaxProfileSize);
    EXPECT_TRUE(CCutilProfile(p.Path()).CheckCutilFileSize());

    const CStringList keys = p.Keys("PGMFILES");
    EXPECT_GE(keys.size(), 25u);
    for (const char* section : {"PGMFILES", "PGMICONTITLE", "FIELD_TITLES"})
        EXPECT_LE(KeyListBytes(p.Keys(section)), kKeyListBytes) << section;
    for (const std::string& key : keys) {
        // Titles are looked up by the three digits of a file name, so the key must be written so.
        EXPECT_TRUE(key.size() == 3 && AllOf(key, kDigits)) << key;
        const std::string title = p.Get("PGMFILES", key);
        EXPECT_FALSE(title.empty()) << key;
        EXPECT_LE(title.size(), kValueChars) << key;
    }

    const std::vector<int> files = p.Files();
    for (const char* list : {"DATAFILES", "MEMORY", "PGMICONS", "PGM_DENYSEND", "PGM_DENYRECEIVE",
                             "PGM_DENYVIEW", "PGM_DENYEDIT"}) {
        const std::string text = p.Get("FILE_INF", list);
        EXPECT_LE(text.size(), kListChars) << list;
        for (const int n : Numbers(text))
            EXPECT_TRUE(Contains(files, n)) << list << " names file " << n << ", which the model does not have";
    }
    EXPECT_FALSE(p.List("DATAFILES").empty());
    // The journal tool shows no journals at all without icons.
    EXPECT_FALSE(p.List("PGMICONS").empty());
    for (const int icon : p.List("PGMICONS"))
        EXPECT_FALSE(p.Get("PGMICONTITLE", Fmt("%03d", icon)).empty()) << icon;
    for (const std::string& key : p.Keys("XZFILES"))
        EXPECT_TRUE(key.size() == 3 && JexAtoi(key) > 10) << "report title key " << key;

    // The names the suite builds for the files are the names the profile accepts.
    CCutilProfile cutil(p.Path());
    for (const int n : files) {
        const std::string name = Fmt("FILE%03dP", n) + (p.IsDataFile(n) ? ".DAT" : ".TXT");
        CFileInf inf;
        EXPECT_TRUE(cutil.GetFileInf(name, inf)) << name;
        EXPECT_EQ(inf.fileNo, n);
        std::string title;
        EXPECT_TRUE(cutil.GetPGMFileTitle(name, title)) << name;
    }
}

TEST_P(DemoProfileTest, DescribesTheFieldsOfEveryFile)
{
    const Profile& p = m_profile;
    for (const char* key : {"QTYFIELDS", "CHARFIELDS", "PRICEFIELDS", "PLUCODEFIELDS", "BITFIELDS"}) {
        const std::string list = p.Get("FIELD_INF", key);
        EXPECT_LE(list.size(), kListChars) << key;
        for (const std::string& id : Split(list))
            EXPECT_TRUE(p.Has("FIELD_TITLES", id)) << key << " names " << id << " without a title";
    }
    for (const int n : p.Files()) {
        const std::string section = Profile::Section(n);
        SCOPED_TRACE(section);
        ASSERT_TRUE(p.Has(section, "F01N"));
        const std::vector<FieldDef> fields = p.Fields(n);
        // A field key past the first gap would never be read.
        for (const std::string& key : p.Keys(section))
            if (key.size() == 4 && key[0] == 'F' && AllOf(key.substr(1, 2), kDigits)) {
                EXPECT_LE(JexAtoi(key.substr(1, 2)), int(fields.size())) << key << " lies after a gap";
            }
        int inView = 0;
        for (const FieldDef& f : fields) {
            SCOPED_TRACE(f.no);
            inView += f.view ? 1 : 0;
            EXPECT_GT(f.id, 0);
            // Titles are looked up by the identifier as written.
            EXPECT_FALSE(p.Get("FIELD_TITLES", f.idText).empty()) << "no title for " << f.idText;
            EXPECT_TRUE(AllOf(p.Get(section, Fmt("F%02dL", f.no)), kDigits));
            EXPECT_GT(f.length, 0);
            for (const char* kind : {"F%02dD", "F%02dE"}) {
                const std::string value = Upper(p.Get(section, Fmt(kind, f.no)));
                EXPECT_TRUE(value.empty() || value == "ON" || value == "OFF") << Fmt(kind, f.no);
            }
            if (!f.mask.empty()) {
                EXPECT_NE(f.cls, FIELD_CLASS_CHAR) << "a mask on a character field";
                EXPECT_TRUE(AllOf(f.mask, "0123456789ABCDEF")) << f.mask;
                EXPECT_LE(int(f.mask.size()), f.width) << f.mask;
            }
            for (const char* kind : {"F%02dN", "F%02dL", "F%02dM"})
                EXPECT_LE(p.Get(section, Fmt(kind, f.no)).size(), kValueChars);
        }
        EXPECT_GT(inView, 0) << "nothing to show in the editor";

        // The profile class reads the same fields, with the same widths and classes.
        CFieldList read;
        CCutilProfile(p.Path()).GetPGMField2(n, read);
        std::vector<FieldDef> view;
        std::copy_if(fields.begin(), fields.end(), std::back_inserter(view), [](const FieldDef& f) { return f.view; });
        ASSERT_EQ(read.size(), view.size());
        for (std::size_t i = 0; i < view.size(); ++i) {
            EXPECT_EQ(read[i]->fieldNo, view[i].no);
            EXPECT_EQ(read[i]->length, view[i].width);
            EXPECT_EQ(read[i]->fieldClass, view[i].cls);
            EXPECT_EQ(read[i]->shown, view[i].hidden ? 0 : 1);
            EXPECT_EQ(read[i]->editable, view[i].readonly ? 0 : 1);
        }
    }
}

void CheckBitLayout(const Profile& p, const std::string& section, const FieldDef& f, bool special)
{
    SCOPED_TRACE(section);
    const std::string marks = p.Get(section, "BITS_DIGITS");
    ASSERT_FALSE(marks.empty()) << "no BITS_DIGITS";
    std::set<int> marked;
    for (const std::string& mark : Split(marks)) {
        const int digit = JexAtoi(std::string_view(mark).substr(1));
        EXPECT_TRUE(mark.size() >= 2 && AllOf(mark.substr(1), kDigits)) << mark;
        EXPECT_TRUE(digit >= 1 && digit <= f.width) << mark << " lies outside a field of " << f.width << " digits";
        EXPECT_TRUE(marked.insert(digit).second) << mark << " twice";
    }
    if (special) {
        EXPECT_FALSE(p.Get(section, "TITLE").empty()) << "a record layout without a title";
    }
    // The mask as the editor pads it: one hexadecimal digit per character, F in front.
    const std::string mask = std::string(std::size_t(std::max(0, f.width - int(f.mask.size()))), 'F') + f.mask;
    std::map<int, int> labelled;
    for (const std::string& key : p.Keys(section)) {
        if (Upper(key) == "BITS_DIGITS" || Upper(key) == "TITLE")
            continue;
        const std::size_t dot = key.find('.');
        ASSERT_TRUE(key.size() >= 4 && Upper(key.substr(0, 1)) == "D" && dot != std::string::npos) << key;
        const int digit = JexAtoi(key.substr(1, dot - 1));
        const int bit = JexAtoi(key.substr(dot + 1));
        EXPECT_TRUE(bit == 1 || bit == 2 || bit == 4 || bit == 8) << key;
        EXPECT_TRUE(marked.count(digit)) << key << " labels a digit that is not a bit digit";
        EXPECT_FALSE(p.Get(section, key).empty()) << key;
        EXPECT_LE(p.Get(section, key).size(), kListChars) << key;
        labelled[digit] |= bit;
    }
    for (const int digit : marked) {
        EXPECT_NE(labelled[digit], 0) << "digit " << digit << " has no labelled bit";
        if (digit <= f.width) {
            const int allowed = std::stoi(std::string(1, mask[std::size_t(f.width - digit)]), nullptr, 16);
            EXPECT_EQ(labelled[digit] & ~allowed, 0) << "the mask keeps labelled bits of digit " << digit << " from being set";
        }
    }
}

TEST_P(DemoProfileTest, BitFieldsHaveLayoutsTheEditorCanLoad)
{
    const Profile& p = m_profile;
    for (const std::string& item : Split(p.Get("FILE_INF", "SPECIALFILES")))
        EXPECT_EQ(item.size(), 2u) << "special files are named by two digits: " << item;
    int bitFiles = 0, specialFiles = 0;
    for (const int n : p.Files()) {
        const std::string section = Profile::Section(n);
        SCOPED_TRACE(section);
        const std::vector<int> ids = p.ViewBitIds(n);
        const bool special = p.IsSpecial(n);
        EXPECT_EQ(special, p.Has(section + "_BITINFO", "NUM_RECORDS"));
        if (ids.empty()) {
            EXPECT_FALSE(special) << "a special file without bit fields";
            continue;
        }
        ++bitFiles;
        specialFiles += special ? 1 : 0;
        // The editor compares this list with the bit fields it shows; a hidden one would make the
        // file open only with or only without the all-fields switch.
        std::vector<int> written = Numbers(p.Get(section + "_BITINFO", "BITFIELDS"));
        EXPECT_EQ(written, ids);
        for (const FieldDef& f : p.Fields(n)) {
            if (!f.view || f.cls != FIELD_CLASS_BIT)
                continue;
            EXPECT_FALSE(f.hidden) << "bit field " << f.no << " is hidden";
            const int records = special ? p.NumRecords(n) : 1;
            EXPECT_GT(records, 0);
            for (int r = 0; r < records; ++r)
                CheckBitLayout(p, p.LayoutSection(n, f.id, r), f, special);
            if (special) {
                EXPECT_TRUE(p.Keys(p.LayoutSection(n, f.id, records)).empty()) << "a layout past NUM_RECORDS";
            }
        }

        for (const bool allFields : {false, true}) {
            CCutilProfile cutil(p.Path());
            cutil.SetAllFields(allFields);
            CFieldList fields;
            const std::string name = Fmt("FILE%03dP.TXT", n);
            cutil.GetPGMField(name, fields);
            ASSERT_TRUE(cutil.IsBitInfoExists(name, fields));
            EXPECT_EQ(cutil.IsSpecialBITFile(name), special);
            if (special) {
                ASSERT_TRUE(cutil.CheckRecCount(p.NumRecords(n), name));
            }
            CBitField model;
            ASSERT_TRUE(cutil.GetBITField(name, model, fields)) << "all fields " << allFields;
            EXPECT_EQ(model.GetLayoutCount(), ids.size() * std::size_t(special ? p.NumRecords(n) : 1));
        }
    }
    EXPECT_GE(bitFiles, 2);
    EXPECT_GE(specialFiles, 1);
}

struct TaxItem {
    const char* key;
    int position = 0;
    int width = 0;   // bytes
};

TEST_P(DemoProfileTest, TaxFilesDescribeEveryItemAndFitTheirRecord)
{
    const Profile& p = m_profile;
    int taxFiles = 0;
    for (const int n : p.Files()) {
        if (p.ScreenType(n) != "TAX")
            continue;
        ++taxFiles;
        const std::string section = Profile::Section(n);
        SCOPED_TRACE(section);
        std::vector<TaxItem> items;
        for (const char* key : {"TAXRATE", "TABLEMAX", "ROUNDING", "CALTYPE", "TTLROUND", "CYCLICSUM",
                                "CYCLICNO", "NONCYCLICSUM"}) {
            const CStringList parts = Split(p.Get(section, key));
            ASSERT_EQ(parts.size(), 3u) << key << " is not position, width and label";
            EXPECT_TRUE(AllOf(parts[0], kDigits) && AllOf(parts[1], kDigits)) << key;
            EXPECT_FALSE(parts[2].empty()) << key;
            items.push_back({key, JexAtoi(parts[0]), JexAtoi(parts[1])});
        }
        const CStringList bp = Split(p.Get(section, "BP"));
        ASSERT_EQ(bp.size(), 4u) << "BP is not position, width, count and label";
        EXPECT_TRUE(AllOf(bp[0], kDigits) && AllOf(bp[1], kDigits) && AllOf(bp[2], kDigits));
        ASSERT_NE(p.Get(section, "RATEFORM").find(','), std::string::npos);

        // The editor packs the items one after the other from the first data character, the
        // special rounding inside the table kind's digits; the stated positions must agree.
        int next = 0;
        for (const TaxItem& item : items) {
            if (std::string(item.key) == "TTLROUND") {
                EXPECT_EQ(item.position, items[3].position) << "special rounding shares the table kind's byte";
                EXPECT_EQ(item.width, 1);
                continue;
            }
            EXPECT_EQ(item.position, next) << item.key;
            EXPECT_GT(item.width, 0) << item.key;
            next = item.position + item.width;
        }
        EXPECT_EQ(JexAtoi(bp[0]), next) << "break points follow the items";
        int dataBytes = next + kBreakPoints * JexAtoi(bp[1]);
        CCutilProfile cutil(p.Path());
        const std::string name = Fmt("FILE%03dP.TXT", n);
        if (cutil.GetBPS(name)) {
            // The count slot n lies at characters 4 + 2n of a record line, that is data byte n - 1.
            EXPECT_GE(cutil.GetBPSNum(name) - 1, dataBytes) << "the break point count overwrites data";
            dataBytes = std::max(dataBytes, cutil.GetBPSNum(name));
            EXPECT_LE(cutil.GetBPSCount(name), kBreakPoints);
        }
        const std::vector<FieldDef> fields = p.Fields(n);
        ASSERT_EQ(fields.size(), 1u) << "a tax record is one field of digits";
        EXPECT_EQ(fields[0].length, dataBytes) << "the record field is not the tax data's size";

        CFieldList table;
        cutil.GetTaxTable(name, table);
        ASSERT_EQ(table.size(), std::size_t(8 + cutil.GetBPCount(name)));
        EXPECT_EQ(table[0]->title, Split(p.Get(section, "TAXRATE"))[2]);
        EXPECT_EQ(table.back()->title, bp[3] + Fmt(" %02d", kBreakPoints));
        EXPECT_GT(cutil.GetRateForm(name), 0);
        EXPECT_LT(cutil.GetRateForm(name), table[0]->length);
    }
    EXPECT_GE(taxFiles, 1);
}

TEST_P(DemoProfileTest, BitmapAndDataFilesAreDataFiles)
{
    const Profile& p = m_profile;
    CCutilProfile cutil(p.Path());
    int bitmaps = 0;
    for (const int n : p.Files()) {
        const std::string type = p.ScreenType(n);
        const std::string name = Fmt("FILE%03dP.DAT", n);
        SCOPED_TRACE(name);
        if (type == "BITMAP") {
            ++bitmaps;
            int width = 0, height = 0;
            ASSERT_TRUE(cutil.GetBmpSize(name, width, height));
            EXPECT_GT(width, 0);
            EXPECT_GT(height, 0);
            EXPECT_EQ(p.Get(Profile::Section(n), "DOTS"), std::to_string(width) + "," + std::to_string(height));
        }
        // The logo editor reads bitmaps in their data-file form; the editor has nothing to show of
        // the other data files.
        EXPECT_EQ(p.IsDataFile(n), type == "BITMAP" || type == "DAT");
        if (type == "DAT") {
            EXPECT_TRUE(Contains(p.List("PGM_DENYEDIT"), n)) << "the editor refuses this file";
        }
    }
    EXPECT_GE(bitmaps, 1);
}

TEST_P(DemoProfileTest, PrintLogoSizesCoverEveryKindOfTheModel)
{
    const Profile& p = m_profile;
    CDefBaseInfo base(BasePath());
    CStringList kinds;
    base.GetPLKindList(GetParam().model, kinds);
    ASSERT_FALSE(kinds.empty());
    std::set<int> columnBytes;
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        const CStringList size = Split(p.Get("G_LOGO", kind));
        ASSERT_EQ(size.size(), 2u);
        const int width = JexAtoi(size[0]), height = JexAtoi(size[1]);
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        std::string value;
        base.GetPLOneInfo(GetParam().model, kind, value);
        const int fileNo = JexAtoi(Split(value)[0]);
        ASSERT_TRUE(Contains(p.Files(), fileNo)) << "logo file " << fileNo;
        EXPECT_TRUE(p.IsDataFile(fileNo));
        // A logo record is one dot column, eight dots a byte.
        const std::vector<FieldDef> fields = p.Fields(fileNo);
        ASSERT_FALSE(fields.empty());
        EXPECT_EQ(fields[0].length * 8, height);
        columnBytes.insert(fields[0].length);
    }
    // The logo screen takes the record size once, from the first kind.
    EXPECT_EQ(columnBytes.size(), 1u);
}

bool ValidIpAddress(const std::string& text)
{
    CStringList parts;
    CCtrlCmn().DivideString(text, '.', parts);
    if (parts.size() != 4)
        return false;
    return std::all_of(parts.begin(), parts.end(), [](const std::string& part) {
        return part.size() <= 3 && AllOf(part, kDigits) && JexAtoi(part) <= 255;
    });
}

TEST_P(DemoProfileTest, CommunicationSettingsAreOnesTheScreensAccept)
{
    const Profile& p = m_profile;
    const ProfileCase& c = GetParam();
    CDefBaseInfo base(BasePath());
    for (const char* key : {"ONLINE", "STDCOM", "INLINE"}) {
        const std::string value = Upper(p.Get("SYSTEM", key));
        EXPECT_TRUE(value == "ON" || value == "OFF") << key;
    }
    // The lines the transfer dialog stores: online, inline, FTP, CF card.
    EXPECT_TRUE(Contains({1, 2, 4, 5}, JexAtoi(p.Get("SYSTEM", "COMMUNICATION"))));

    _BaseDefinition_ExecuteModuleInformation exec;
    ASSERT_TRUE(base.GetExecMdlInfo(nullptr, exec));
    const auto speed = std::uint32_t(JexAtoi(p.Get("ONLINE", "SPEED")));
    EXPECT_NE(std::find(exec.baudRates.begin(), exec.baudRates.end(), speed), exec.baudRates.end()) << speed;
    EXPECT_NE(std::find(exec.comPorts.begin(), exec.comPorts.end(), p.Get("ONLINE", "COM")), exec.comPorts.end());
    EXPECT_TRUE(AllOf(p.Get("ONLINE", "TEL"), kDigits));

    std::vector<_BaseDefinition_ConnectECRInformation> defaults;
    base.GetCnctInfo(c.model, defaults);
    ASSERT_FALSE(defaults.empty());
    const int ecrs = int(defaults.size());
    EXPECT_EQ(JexAtoi(p.Get("INLINE", "ECRS")), ecrs);
    const int target = JexAtoi(p.Get("INLINE", "TARGET"));
    EXPECT_TRUE(target >= 1 && target <= ecrs) << target;
    for (const std::string& key : p.Keys("TCP/IP")) {
        const bool port = Upper(key).starts_with("FTPPORT");
        const int ecr = JexAtoi(std::string_view(key).substr(port ? 7 : 3));
        EXPECT_TRUE(ecr >= 1 && ecr <= ecrs) << key << " names an ECR the model does not connect";
        const std::string value = p.Get("TCP/IP", key);
        if (port)
            EXPECT_TRUE(value.empty() || (AllOf(value, kDigits) && JexAtoi(value) <= 65535)) << key;
        else
            EXPECT_TRUE(value.empty() || ValidIpAddress(value)) << key << "=" << value;
    }
    for (const std::string& key : p.Keys("TCP_IP")) {
        const int ecr = JexAtoi(std::string_view(key).substr(3));
        EXPECT_TRUE(ecr >= 1 && ecr <= ecrs) << key;
        const CStringList items = Split(p.Get("TCP_IP", key));
        ASSERT_EQ(items.size(), 4u) << key;
        EXPECT_TRUE(Upper(items[0]) == "ON" || Upper(items[0]) == "OFF") << key;
        EXPECT_FALSE(items[1].empty()) << key;
    }
    const int machine = JexAtoi(p.Get("Electronic Journal", "MachineID"));
    EXPECT_TRUE(machine >= 0 && machine <= 32);

    if (c.branch.empty()) {
        // A new branch starts from the base definition's defaults and has no log of its own yet.
        for (const auto& ecr : defaults) {
            const CStringList items = Split(p.Get("TCP_IP", Fmt("ECR%02d", ecr.ecrNo)));
            ASSERT_EQ(items.size(), 4u);
            EXPECT_EQ(items[1], ecr.ecrName);
            EXPECT_EQ(items[2], ecr.loginName);
            EXPECT_EQ(items[3], ecr.password);
        }
        EXPECT_TRUE(p.Keys("TCP/IP").empty());
        EXPECT_FALSE(p.Has("SYSTEM", "LOG"));
        return;
    }
    // The branch copy's log lies in its branch folder, under the data folder the suite starts in.
    std::string root, branchRoot, log;
    CIniFileImage baseIni;
    ASSERT_TRUE(baseIni.Load(BasePath()));
    baseIni.GetIniFileString("EXEC_ENV", "ROOT_PATH", root);
    baseIni.GetIniFileString("EXEC_ENV", "FOLDER_BRANCHROOT", branchRoot);
    baseIni.GetIniFileString("EXEC_ENV", "FILE_LOG", log);
    EXPECT_EQ(p.Get("SYSTEM", "LOG"), root + "\\" + branchRoot + "\\" + c.branch + "\\" + log);
    std::uint32_t functions = 0;
    base.GetECROrlakFunc(c.model, functions);
    if (functions & 0x8) {
        const std::string cf = p.Get("CF", "FOLDER_AUTOPGM");
        ASSERT_FALSE(cf.empty()) << "a CF card model without a card folder";
        EXPECT_TRUE(fs::is_directory(DemoPath(cf))) << cf;
    }
}

std::string CaseName(const ::testing::TestParamInfo<ProfileCase>& info)
{
    return info.param.label;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoProfileTest, ::testing::ValuesIn(ProfileCases()), CaseName);

// Sections that describe the model, which a branch copy takes over unchanged; the rest are the
// branch's own settings.
bool IsBranchSetting(const std::string& section)
{
    static const std::set<std::string> kOwn = {"SYSTEM", "ONLINE", "INLINE", "TCP/IP", "TCP_IP", "CF",
                                              "ELECTRONIC JOURNAL"};
    return kOwn.count(Upper(section)) != 0;
}

TEST(DemoBranchCopyTest, EveryBranchCarriesItsModelsDescriptionUnchanged)
{
    const auto branches = Branches();
    ASSERT_EQ(branches.size(), 2u);
    for (const auto& [branch, model] : branches) {
        SCOPED_TRACE(branch);
        const Profile base(kDemo + "/Env/" + model + ".ini");
        const Profile copy(BranchFolder(branch) + "/" + model + ".ini");
        ASSERT_TRUE(base.Loaded());
        ASSERT_TRUE(copy.Loaded()) << "the branch has no profile copy";
        const CStringList baseSections = SectionNames(base.Bytes());
        CStringList described;
        for (const std::string& section : SectionNames(copy.Bytes()))
            if (!IsBranchSetting(section))
                described.push_back(section);
        CStringList expected;
        std::copy_if(baseSections.begin(), baseSections.end(), std::back_inserter(expected),
                     [](const std::string& s) { return !IsBranchSetting(s); });
        EXPECT_EQ(described, expected);
        for (const std::string& section : expected) {
            ASSERT_EQ(copy.Keys(section), base.Keys(section)) << section;
            for (const std::string& key : base.Keys(section))
                if (!Upper(key).starts_with("PGM_DENY")) {   // which files a branch may move is its own
                    EXPECT_EQ(copy.Get(section, key), base.Get(section, key)) << section << " " << key;
                }
        }
    }
}

TEST(DemoBuildTest, TheBuildHasTheProfilesBesideItsProgramFolder)
{
    CStringList models;
    CDefBaseInfo(BasePath()).GetSlctECRList(BasePath(), models);
    ASSERT_FALSE(models.empty());
    for (const std::string& model : models) {
        const std::string built = std::string(JEX_BUILD_ENV_DIR) + "/" + model + ".ini";
        ASSERT_TRUE(fs::exists(built)) << built;
        EXPECT_EQ(TestDir::Read(built), TestDir::Read(kDemo + "/Env/" + model + ".ini")) << model;
    }
}

// ---------------------------------------------------------------------------------------------
// The sample files of each branch.

class DemoSampleTest : public ::testing::TestWithParam<std::pair<std::string, std::string>> {
protected:
    std::string Branch() const { return GetParam().first; }
    std::string Model() const { return GetParam().second; }
    std::string Program() const { return BranchFolder(Branch()) + "/PROGRAM"; }
    Profile m_profile{BranchFolder(GetParam().first) + "/" + GetParam().second + ".ini"};
};

std::optional<int> ProgramFileNo(const std::string& name, const char* ext)
{
    if (name.size() != 12 || name.compare(0, 4, "FILE") != 0 || name[7] != 'P' || name.substr(8) != ext ||
        !AllOf(name.substr(4, 3), kDigits))
        return std::nullopt;
    return JexAtoi(name.substr(4, 3));
}

TEST_P(DemoSampleTest, TextFilesHaveTheirProfilesRecordLayout)
{
    const Profile& p = m_profile;
    ASSERT_TRUE(p.Loaded());
    int files = 0;
    std::set<int> present;
    for (const auto& entry : fs::directory_iterator(Program())) {
        const std::string name = entry.path().filename().string();
        const auto n = ProgramFileNo(name, ".TXT");
        if (!n)
            continue;
        SCOPED_TRACE(name);
        ++files;
        present.insert(*n);
        ASSERT_TRUE(Contains(p.Files(), *n)) << "the model has no such file";
        EXPECT_FALSE(p.IsDataFile(*n));
        const std::string bytes = TestDir::Read(entry.path().string());
        TextFileShape shape;
        ASSERT_EQ(CheckTextFile(p, *n, bytes, shape), "");
        EXPECT_EQ(OpenLikeTheEditor(p, name, shape.records, false), "");
        EXPECT_EQ(OpenLikeTheEditor(p, name, shape.records, true), "");
        if (p.IsSpecial(*n)) {
            EXPECT_EQ(int(shape.records), p.NumRecords(*n));
        }
        if (p.ScreenType(*n) == "TAX") {
            // The tax editor finds the records by its own rule and reads its items from character 6.
            const EcrText::Layout tax = EcrText::FindLayout(bytes, EcrText::ScanForm::TaxTable);
            EXPECT_EQ(tax.recordCount, shape.records);
            for (std::size_t r = 0; r < tax.recordCount; ++r)
                EXPECT_EQ(bytes.substr(tax.headerLength + r * tax.recordLength + 4, 2), ",\"");
        }
    }
    EXPECT_GE(files, 10);
    // The files every branch needs to show a shop: items, departments, tax, logo text.
    for (const int n : {1, 2, 4, 5, 7, 22, 25, 32})
        EXPECT_TRUE(present.count(n)) << "no sample of file " << n;
}

TEST(DemoCheckWindowTest, TableAndKeyFilesAreWhatTheDesignerReads)
{
    int branches = 0;
    for (const auto& [branch, model] : Branches()) {
        const Profile p(BranchFolder(branch) + "/" + model + ".ini");
        if (!Contains(p.Files(), 795))
            continue;   // a model without a check window
        SCOPED_TRACE(branch);
        ++branches;
        const std::string program = BranchFolder(branch) + "/PROGRAM";
        const std::string table = TestDir::Read(program + "/FILE795P.TXT");
        ASSERT_FALSE(table.empty());
        EXPECT_EQ(table.substr(0, 16), "\"C\",\"n:P0795:\"\r\n");
        const EcrText::Layout layout = EcrText::FindLayout(table);
        EXPECT_TRUE(layout.recordCount == 90 || layout.recordCount == 150 || layout.recordCount == 240);
        EXPECT_EQ(p.Fields(795).at(0).width, 124) << "a table record is 62 bytes";

        // Free function keys are read at fixed places: record number, function code, name.
        const std::string keys = TestDir::Read(program + "/FILE002P.TXT");
        const EcrText::Layout keyLayout = EcrText::FindLayout(keys);
        ASSERT_GT(keyLayout.recordCount, 0u);
        ASSERT_GE(keyLayout.recordLength, 32u);
        for (std::size_t r = 0; r < keyLayout.recordCount; ++r) {
            const std::string line = keys.substr(keyLayout.headerLength + r * keyLayout.recordLength, 32);
            EXPECT_EQ(JexAtoi(line.substr(0, 6)), int(r + 1));
            EXPECT_EQ(line.substr(6, 2) + line.substr(12, 3) + line.substr(31, 1), ",\"\",\"\"");
            EXPECT_TRUE(AllOf(line.substr(8, 4), kDigits)) << line;
        }
    }
    EXPECT_GE(branches, 1);
}

std::uint32_t BigEndian(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

std::uint32_t LittleEndian16(const std::string& bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | (std::uint32_t(static_cast<unsigned char>(bytes[at + 1])) << 8);
}

TEST_P(DemoSampleTest, DataFilesHaveTheirProfilesSizes)
{
    const Profile& p = m_profile;
    CCutilProfile cutil(p.Path());
    // MZ4150 files use the lower-case layout of the data file header; every other model the
    // upper-case one.
    const bool lower = Model() == "MZ4150";
    CStringList kinds;
    CDefBaseInfo(BasePath()).GetPLKindList(Model(), kinds);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(Program())) {
        const std::string name = entry.path().filename().string();
        const auto n = ProgramFileNo(name, ".DAT");
        if (!n)
            continue;
        SCOPED_TRACE(name);
        ++files;
        ASSERT_TRUE(p.IsDataFile(*n)) << "the model does not list this data file";
        const std::string bytes = TestDir::Read(entry.path().string());
        if (p.ScreenType(*n) == "BITMAP") {
            int width = 0, height = 0;
            ASSERT_TRUE(cutil.GetBmpSize(name, width, height));
            const std::size_t rows = std::size_t((width + 31) / 32 * 4 * height);
            ASSERT_EQ(bytes.size(), 160 + rows);
            EXPECT_EQ(bytes.substr(124, 4), std::string("PIn\0", 4));
            EXPECT_EQ(bytes[128], 'H');
            EXPECT_EQ(bytes[144], 'I');
            EXPECT_EQ(bytes[147], 'F');
            EXPECT_EQ(LittleEndian16(bytes, 154), std::uint32_t(width * height) & 0xFFFF);
            EXPECT_EQ(LittleEndian16(bytes, 158), std::uint32_t(height));
            continue;
        }
        const std::vector<FieldDef> fields = p.Fields(*n);
        ASSERT_FALSE(fields.empty());
        const std::size_t data = lower ? 191 : 168;
        ASSERT_GE(bytes.size(), data);
        EXPECT_EQ(bytes.substr(0, 8), Fmt("n:P0%03d:", *n).substr(0, 8));
        EXPECT_EQ(bytes.substr(124, 3), "POn");
        const std::size_t h = 128, i = lower ? 160 : 144, f = lower ? 173 : 156;
        EXPECT_EQ(bytes[h], lower ? 'h' : 'H');
        EXPECT_EQ(bytes[i], lower ? 'i' : 'I');
        EXPECT_EQ(bytes[f], lower ? 'f' : 'F');
        EXPECT_EQ(BigEndian(bytes, i + 3, 2), std::uint32_t(*n));
        EXPECT_EQ(BigEndian(bytes, f + 1, 2), std::uint32_t(*n));
        EXPECT_EQ(BigEndian(bytes, i + 10, lower ? 2 : 1), std::uint32_t(fields[0].id));
        const std::uint32_t recordSize = lower ? BigEndian(bytes, f + 6, 4) : BigEndian(bytes, f + 6, 2);
        const std::uint32_t records = lower ? BigEndian(bytes, f + 14, 4) : BigEndian(bytes, f + 10, 2);
        EXPECT_EQ(recordSize, std::uint32_t(fields[0].length)) << "record size of the profile";
        EXPECT_EQ(bytes.size(), data + std::size_t(recordSize) * records);
        for (const std::string& kind : kinds) {
            std::string value;
            CDefBaseInfo(BasePath()).GetPLOneInfo(Model(), kind, value);
            if (JexAtoi(Split(value)[0]) == *n) {   // a print logo: one record per dot column
                EXPECT_EQ(records, std::uint32_t(JexAtoi(Split(p.Get("G_LOGO", kind))[0])));
            }
        }
    }
    EXPECT_GE(files, 2);
}

std::vector<std::pair<std::string, std::string>> BranchCases()
{
    const auto branches = Branches();
    return {branches.begin(), branches.end()};
}

std::string BranchName(const ::testing::TestParamInfo<std::pair<std::string, std::string>>& info)
{
    return info.param.first;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoSampleTest, ::testing::ValuesIn(BranchCases()), BranchName);

// ---------------------------------------------------------------------------------------------
// The PLU file generator that the demo start runs.

constexpr const char* kPython = "/usr/bin/python3";
constexpr int kPluFile = 4;

class PluGeneratorTest : public DemoSampleTest {
protected:
    void SetUp() override
    {
        if (!fs::exists(kPython))
            GTEST_SKIP() << "no " << kPython;
        fs::create_directory(m_dir / "PROGRAM");
        fs::copy_file(m_profile.Path(), m_dir / (Model() + ".ini"));
        fs::copy_file(Program() + "/FILE004P.TXT", m_dir / "PROGRAM/FILE004P.TXT");
    }
    int Run(const std::string& profile, const std::string& extra = "")
    {
        const std::string command = std::string(kPython) + " '" + kDemo + "/tools/make_plu_file.py' '" + profile +
                                    "' '" + (m_dir / "PROGRAM") + "' " + extra + " >/dev/null 2>&1";
        return std::system(command.c_str());
    }
    std::string Output() const { return TestDir::Read(m_dir / "PROGRAM/FILE004P.TXT"); }

    TestDir m_dir;
};

TEST_P(PluGeneratorTest, WritesTwentyThousandRecordsOfTheProfilesLayout)
{
    const std::string shipped = Output();
    ASSERT_EQ(Run(m_dir / (Model() + ".ini")), 0);
    const std::string bytes = Output();
    const Profile p(m_dir / (Model() + ".ini"));
    TextFileShape shape, old;
    ASSERT_EQ(CheckTextFile(p, kPluFile, bytes, shape), "");
    EXPECT_EQ(shape.records, 20000u);
    ASSERT_EQ(CheckTextFile(p, kPluFile, shipped, old), "");
    EXPECT_EQ(shape.header, old.header) << "the header lines of the old file are kept";
    EXPECT_EQ(shape.digits, old.digits);
    EXPECT_EQ(OpenLikeTheEditor(p, "FILE004P.TXT", shape.records, false), "");

    // The item codes are unique and the links point at departments and groups the branch has.
    const EcrText::Layout layout = EcrText::FindLayout(bytes);
    const std::vector<FieldDef> fields = p.Fields(kPluFile);
    const auto byTitle = [&](const char* title) {
        return std::find_if(fields.begin(), fields.end(),
                            [&](const FieldDef& f) { return p.Get("FIELD_TITLES", f.idText) == title; });
    };
    const auto code = std::find_if(fields.begin(), fields.end(),
                                   [](const FieldDef& f) { return f.cls == FIELD_CLASS_PLUCODE; });
    ASSERT_NE(code, fields.end());
    std::set<std::string> codes;
    for (const auto& [title, file] : {std::pair<const char*, int>{"Department", 5}, {"Group", 6}}) {
        const auto link = byTitle(title);
        ASSERT_NE(link, fields.end()) << title;
        const std::size_t have = EcrText::FindLayout(TestDir::Read(Program() + Fmt("/FILE%03dP.TXT", file))).recordCount;
        for (std::size_t r = 0; r < layout.recordCount; ++r) {
            const int value = JexAtoi(EcrText::ReadField(bytes, layout, r, std::size_t(link->no), std::size_t(link->width)));
            ASSERT_TRUE(value >= 1 && std::size_t(value) <= have) << title << " " << value << " in record " << r + 1;
        }
    }
    for (std::size_t r = 0; r < layout.recordCount; ++r)
        codes.insert(EcrText::ReadField(bytes, layout, r, std::size_t(code->no), std::size_t(code->width)));
    EXPECT_EQ(codes.size(), layout.recordCount);

    // The same call writes the same bytes.
    ASSERT_EQ(Run(m_dir / (Model() + ".ini")), 0);
    EXPECT_TRUE(Output() == bytes);
}

TEST_P(PluGeneratorTest, RefusesWhatItCannotWriteAndKeepsTheOldFile)
{
    const std::string shipped = Output();
    // A profile without the PLU file's section.
    std::string profile = TestDir::Read(m_dir / (Model() + ".ini"));
    const std::size_t at = profile.find("[FILE0004]");
    ASSERT_NE(at, std::string::npos);
    profile.replace(at, 10, "[FILE9004]");
    TestDir::Write(m_dir / "broken.ini", profile);
    struct Case {
        const char* label;
        std::string profile;
        std::string extra;
    } const cases[] = {
        {"no PLU section", m_dir / "broken.ini", ""},
        {"no profile", m_dir / "missing.ini", ""},
        {"too many records for the numbering", m_dir / (Model() + ".ini"), "--records 1000000"},
        {"no records", m_dir / (Model() + ".ini"), "--records 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NE(Run(c.profile, c.extra), 0);
        EXPECT_TRUE(Output() == shipped);
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_dir / "PROGRAM"))
            ++entries;
        EXPECT_EQ(entries, 1u) << "a temporary file was left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, PluGeneratorTest, ::testing::ValuesIn(BranchCases()), BranchName);

}  // namespace
