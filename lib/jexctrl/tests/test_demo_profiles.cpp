// The demo installation's model profiles and branch copies are data that the editor, the
// transfers and the conversion screens read as they stand. These tests check that the pieces
// agree with each other and with the base definition: every file a profile lists is described
// completely, bit fields and tax tables can be loaded the way the editor loads them, the logo
// sizes fit the model's logo kinds, communication settings are ones the screens accept, and each
// branch copy carries its model's description unchanged.

#include "CDefBaseInfo.h"
#include "CJexCtrlApi.h"
#include "DefTestFixture.h"
#include "DemoData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>

namespace fs = std::filesystem;

namespace {

using namespace demodata;

// ---------------------------------------------------------------------------------------------
// The profiles: the two base profiles and the branch copies.

struct ProfileCase {
    // The label becomes the parameterised test's name, so it may hold only letters, digits and
    // underscores, as gtest requires.
    std::string label;
    std::string path;
    std::string model;
    std::string branch;   // empty for a base profile
};

// Collects one case per model listed in the base definition, pointing at its profile under Env,
// then one per branch from Branches(), pointing at the copy in that branch's folder. Labels are
// Env_<model> or <branch>_<model>.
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

// gtest calls this to print a parameter in failure messages, so a failing case shows its label
// instead of a byte dump.
void PrintTo(const ProfileCase& c, std::ostream* os)
{
    *os << c.label;
}

class DemoProfileTest : public ::testing::TestWithParam<ProfileCase> {
protected:
    // The member profile is loaded before SetUp runs. A fatal failure here stops gtest from
    // running the test body, so no test works on a profile that did not load.
    void SetUp() override { ASSERT_TRUE(m_profile.Loaded()) << GetParam().path; }
    Profile m_profile{GetParam().path};
};

// Size of the keys taken as one list: each key's length plus one, and one more at the end. Keys
// "001" and "002" give 1 + 4 + 4 = 9.
std::size_t KeyListBytes(const CStringList& keys)
{
    std::size_t bytes = 1;
    for (const std::string& key : keys)
        bytes += key.size() + 1;
    return bytes;
}

// Checks the programming file list: sizes stay within the reader's limits, keys are three digits
// with a title, FILE_INF lists name only files the model has, and every icon has a title.
TEST_P(DemoProfileTest, ListsItsProgrammingFilesWithinTheReadersLimits)
{
    const Profile& p = m_profile;
    // The file must pass both the size constant and CCutilProfile's own size check.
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

    // Files() is the set that every FILE_INF list below is checked against.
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
    // Report title keys are three characters with a value above 10.
    for (const std::string& key : p.Keys("XZFILES"))
        EXPECT_TRUE(key.size() == 3 && JexAtoi(key) > 10) << "report title key " << key;

    // The names the suite builds for the files are the names the profile accepts.
    CCutilProfile cutil(p.Path());
    // The name is FILE, the number in three digits, P, then .DAT for a data file or .TXT
    // otherwise; file 7 as a text file is FILE007P.TXT. The profile class must find both the file
    // info and a title by that name.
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
    // Every field identifier in the five class lists must have a title.
    for (const char* key : {"QTYFIELDS", "CHARFIELDS", "PRICEFIELDS", "PLUCODEFIELDS", "BITFIELDS"}) {
        const std::string list = p.Get("FIELD_INF", key);
        EXPECT_LE(list.size(), kListChars) << key;
        for (const std::string& id : Split(list))
            EXPECT_TRUE(p.Has("FIELD_TITLES", id)) << key << " names " << id << " without a title";
    }
    for (const int n : p.Files()) {
        const std::string section = Profile::Section(n);
        SCOPED_TRACE(section);
        // Every file section must describe at least field 01.
        ASSERT_TRUE(p.Has(section, "F01N"));
        const std::vector<FieldDef> fields = p.Fields(n);
        // A field key past the first gap would never be read.
        for (const std::string& key : p.Keys(section))
            if (key.size() == 4 && key[0] == 'F' && AllOf(key.substr(1, 2), kDigits)) {
                EXPECT_LE(JexAtoi(key.substr(1, 2)), int(fields.size())) << key << " lies after a gap";
            }
        // Fields in view are counted; at least one is required.
        int inView = 0;
        for (const FieldDef& f : fields) {
            SCOPED_TRACE(f.no);
            inView += f.view ? 1 : 0;
            EXPECT_GT(f.id, 0);
            // Titles are looked up by the identifier as written.
            EXPECT_FALSE(p.Get("FIELD_TITLES", f.idText).empty()) << "no title for " << f.idText;
            // The length is written as digits only, and the length read from it must be positive.
            EXPECT_TRUE(AllOf(p.Get(section, Fmt("F%02dL", f.no)), kDigits));
            EXPECT_GT(f.length, 0);
            for (const char* kind : {"F%02dD", "F%02dE"}) {
                const std::string value = Upper(p.Get(section, Fmt(kind, f.no)));
                EXPECT_TRUE(value.empty() || value == "ON" || value == "OFF") << Fmt(kind, f.no);
            }
            // A mask limits the hexadecimal digits a numeric field may take. It may be shorter
            // than the width because the editor pads it, as CheckBitLayout shows.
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
        // GetPGMField2 returns only fields in view, so the expected list is filtered the same way.
        // shown and editable are the negations of hidden and readonly.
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

// Checks one bit layout section. BITS_DIGITS names digit positions, each as a letter and a number;
// every other key is D<digit>.<bit> and labels one bit of a marked digit. Digits count from the
// right, so digit 1 is the last character of the field.
void CheckBitLayout(const Profile& p, const std::string& section, const FieldDef& f, bool special)
{
    SCOPED_TRACE(section);
    const std::string marks = p.Get(section, "BITS_DIGITS");
    ASSERT_FALSE(marks.empty()) << "no BITS_DIGITS";
    std::set<int> marked;
    for (const std::string& mark : Split(marks)) {
        const int digit = JexAtoi(std::string_view(mark).substr(1));
        // The first character of a mark is skipped. The rest must be digits, lie within 1 to the
        // field width, and not repeat.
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
        // Key "D2.4" gives digit 2 and bit 4; a bit must be one of the four of a hexadecimal
        // digit.
        const int digit = JexAtoi(key.substr(1, dot - 1));
        const int bit = JexAtoi(key.substr(dot + 1));
        EXPECT_TRUE(bit == 1 || bit == 2 || bit == 4 || bit == 8) << key;
        EXPECT_TRUE(marked.count(digit)) << key << " labels a digit that is not a bit digit";
        EXPECT_FALSE(p.Get(section, key).empty()) << key;
        EXPECT_LE(p.Get(section, key).size(), kListChars) << key;
        labelled[digit] |= bit;
    }
    // Every marked digit needs a labelled bit, and the mask must allow each labelled bit. With
    // "FFF3", digit 1 reads mask[4 - 1] = '3', which allows bits 1 and 2, so a label D1.4 fails.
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
    // Entries of SPECIALFILES must be two characters each.
    for (const std::string& item : Split(p.Get("FILE_INF", "SPECIALFILES")))
        EXPECT_EQ(item.size(), 2u) << "special files are named by two digits: " << item;
    int bitFiles = 0, specialFiles = 0;
    for (const int n : p.Files()) {
        const std::string section = Profile::Section(n);
        SCOPED_TRACE(section);
        const std::vector<int> ids = p.ViewBitIds(n);
        // A file is special exactly when its _BITINFO section has NUM_RECORDS; a file with no bit
        // fields in view may not be special.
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
            // Ordinary files have one layout per bit field. Special files have one per record,
            // indexed 0 to NUM_RECORDS - 1, with none at index NUM_RECORDS.
            const int records = special ? p.NumRecords(n) : 1;
            EXPECT_GT(records, 0);
            for (int r = 0; r < records; ++r)
                CheckBitLayout(p, p.LayoutSection(n, f.id, r), f, special);
            if (special) {
                EXPECT_TRUE(p.Keys(p.LayoutSection(n, f.id, records)).empty()) << "a layout past NUM_RECORDS";
            }
        }

        // The profile class must load the layouts with and without the all-fields switch. The
        // layout count is bit fields times records, so 2 bit fields and 3 records give 6.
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

// One fixed tax item: its key and the position and width stated in its value.
struct TaxItem {
    const char* key;
    int position = 0;
    int width = 0;   // bytes
};

// Only files whose screen type is TAX are checked, and the profile must have at least one.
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
            // Each item value is position, width and label, such as "0,4,Rate".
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
        // The items must be packed in order: TAXRATE at 0 with width 4 puts TABLEMAX at 4.
        // TTLROUND is left out of this chain and must sit at CALTYPE's position (items[3]) with
        // width 1.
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
        // The data ends after kBreakPoints break points of the BP width. A break point count slot
        // lying further on extends it.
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
        // GetTaxTable lists the eight items, then one entry per break point. The last title is the
        // BP label with the two-digit break point number.
        cutil.GetTaxTable(name, table);
        ASSERT_EQ(table.size(), std::size_t(8 + cutil.GetBPCount(name)));
        EXPECT_EQ(table[0]->title, Split(p.Get(section, "TAXRATE"))[2]);
        EXPECT_EQ(table.back()->title, bp[3] + Fmt(" %02d", kBreakPoints));
        // The rate form lies strictly between zero and the rate field's length.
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
        // A bitmap's DOTS must equal "width,height" as GetBmpSize reports them; 360 and 48 give
        // "360,48".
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
    // Each logo kind of the model needs a size in G_LOGO, written as width and height.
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
        // The first part of the kind's base definition value is the logo file number.
        const int fileNo = JexAtoi(Split(value)[0]);
        ASSERT_TRUE(Contains(p.Files(), fileNo)) << "logo file " << fileNo;
        EXPECT_TRUE(p.IsDataFile(fileNo));
        // A logo record is one dot column, eight dots a byte.
        const std::vector<FieldDef> fields = p.Fields(fileNo);
        ASSERT_FALSE(fields.empty());
        // A logo 48 dots high thus needs 6 bytes per record.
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
        // Each switch must read ON or OFF after upper-casing.
        const std::string value = Upper(p.Get("SYSTEM", key));
        EXPECT_TRUE(value == "ON" || value == "OFF") << key;
    }
    // The lines the transfer dialog stores: online, inline, FTP, CF card.
    EXPECT_TRUE(Contains({1, 2, 4, 5}, JexAtoi(p.Get("SYSTEM", "COMMUNICATION"))));

    _BaseDefinition_ExecuteModuleInformation exec;
    ASSERT_TRUE(base.GetExecMdlInfo(nullptr, exec));
    // Speed and port must be among those the base definition's execute module offers.
    const auto speed = std::uint32_t(JexAtoi(p.Get("ONLINE", "SPEED")));
    EXPECT_NE(std::find(exec.baudRates.begin(), exec.baudRates.end(), speed), exec.baudRates.end()) << speed;
    EXPECT_NE(std::find(exec.comPorts.begin(), exec.comPorts.end(), p.Get("ONLINE", "COM")), exec.comPorts.end());
    EXPECT_TRUE(AllOf(p.Get("ONLINE", "TEL"), kDigits));

    std::vector<_BaseDefinition_ConnectECRInformation> defaults;
    base.GetCnctInfo(c.model, defaults);
    ASSERT_FALSE(defaults.empty());
    // ECRS must equal the number of ECRs the base definition connects for the model, and TARGET
    // must lie from 1 to ECRS.
    const int ecrs = int(defaults.size());
    EXPECT_EQ(JexAtoi(p.Get("INLINE", "ECRS")), ecrs);
    const int target = JexAtoi(p.Get("INLINE", "TARGET"));
    EXPECT_TRUE(target >= 1 && target <= ecrs) << target;
    // TCP/IP keys carry the ECR number after their prefix: FTPPORT02 gives 2 after seven
    // characters, other keys after three. Ports are at most 65535.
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
    // TCP_IP keys such as ECR02 carry the number after three characters. Each value has four
    // parts, the first a switch and the second a name.
    for (const std::string& key : p.Keys("TCP_IP")) {
        const int ecr = JexAtoi(std::string_view(key).substr(3));
        EXPECT_TRUE(ecr >= 1 && ecr <= ecrs) << key;
        const CStringList items = Split(p.Get("TCP_IP", key));
        ASSERT_EQ(items.size(), 4u) << key;
        EXPECT_TRUE(Upper(items[0]) == "ON" || Upper(items[0]) == "OFF") << key;
        EXPECT_FALSE(items[1].empty()) << key;
    }
    // The machine ID must lie from 0 to 32.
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
    // The log path is ROOT_PATH, FOLDER_BRANCHROOT, the branch name and FILE_LOG from the base
    // definition, joined with backslashes.
    EXPECT_EQ(p.Get("SYSTEM", "LOG"), root + "\\" + branchRoot + "\\" + c.branch + "\\" + log);
    std::uint32_t functions = 0;
    base.GetECROrlakFunc(c.model, functions);
    // When bit 0x8 of the model's functions is set, the CF section must name a folder that exists
    // in the demo.
    if (functions & 0x8) {
        const std::string cf = p.Get("CF", "FOLDER_AUTOPGM");
        ASSERT_FALSE(cf.empty()) << "a CF card model without a card folder";
        EXPECT_TRUE(fs::is_directory(DemoPath(cf))) << cf;
    }
}

// Uses the label as the test-name suffix, so runs show Demo/DemoProfileTest.<test>/Env_<model> and
// the like.
std::string CaseName(const ::testing::TestParamInfo<ProfileCase>& info)
{
    return info.param.label;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoProfileTest, ::testing::ValuesIn(ProfileCases()), CaseName);

// Sections that describe the model, which a branch copy takes over unchanged; the rest are the
// branch's own settings.
bool IsBranchSetting(const std::string& section)
{
    // Sections are compared upper-cased, so "Electronic Journal" in a profile matches.
    static const std::set<std::string> kOwn = {"SYSTEM", "ONLINE", "INLINE", "TCP/IP", "TCP_IP", "CF",
                                              "ELECTRONIC JOURNAL"};
    return kOwn.count(Upper(section)) != 0;
}

TEST(DemoBranchCopyTest, EveryBranchCarriesItsModelsDescriptionUnchanged)
{
    // The demo has exactly two branches.
    const auto branches = Branches();
    ASSERT_EQ(branches.size(), 2u);
    for (const auto& [branch, model] : branches) {
        SCOPED_TRACE(branch);
        const Profile base(kDemo + "/Env/" + model + ".ini");
        const Profile copy(BranchFolder(branch) + "/" + model + ".ini");
        ASSERT_TRUE(base.Loaded());
        ASSERT_TRUE(copy.Loaded()) << "the branch has no profile copy";
        // Section lists compare in file order, so the same sections in another order fail. Keys
        // compare in order too, and values may differ only in the PGM_DENY keys.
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

// The demo as an operator gets it: copied into a folder of its own, which is the current folder
// of the suite, and read through the library's own operations.
class DemoInstallationTest : public DefTest {
protected:
    void SetUp() override
    {
        // The demo tree is copied into the test folder before the fixture's own set-up runs.
        fs::copy(kDemo, m_dir.path(), fs::copy_options::recursive);
        DefTest::SetUp();
    }
};

TEST_F(DemoInstallationTest, EveryBranchListsItsSampleFilesAndLogoSizes)
{
    for (const auto& [branch, model] : Branches()) {
        SCOPED_TRACE(branch);
        std::set<std::string> present;
        // Counts the names starting with FILE in the branch's PROGRAM folder. GetECRFileList must
        // list exactly those names, no more and no fewer.
        for (const auto& entry : fs::directory_iterator(Path("Data/ECR_Def/" + branch + "/PROGRAM")))
            if (entry.path().filename().string().starts_with("FILE"))
                present.insert(entry.path().filename().string());
        // Only files present in the program folder, each under the name its kind gives it.
        std::vector<_ECRFile_Information> files;
        CJexCtrlApi().GetECRFileList(0x1000000, branch, files);
        std::set<std::string> listed;
        for (const _ECRFile_Information& file : files)
            listed.insert(file.fileName);
        EXPECT_EQ(listed, present);

        std::vector<_ECRPrintLogo_Information> logos;
        CJexCtrlApi().GetBrnPLList(branch, logos);
        // Every logo kind of the branch must report a nonzero size.
        ASSERT_FALSE(logos.empty());
        for (const auto& logo : logos) {
            EXPECT_GT(logo.width, 0u) << logo.kindName;
            EXPECT_GT(logo.height, 0u) << logo.kindName;
        }
    }
}

TEST_F(DemoInstallationTest, PathsOfTheBranchCopiesLieInTheInstallation)
{
    for (const auto& [branch, model] : Branches()) {
        SCOPED_TRACE(branch);
        CCutilProfile profile;
        std::string path;
        // MakeECRInfoPath gives the branch copy's path, which the profile object then switches to.
        ASSERT_TRUE(profile.MakeECRInfoPath(branch, path));
        profile.ChangeECRInfoPath(path);
        ASSERT_TRUE(profile.ProfileExist());
        // The log and the CF card folder are written relative to the folder the suite starts in.
        std::string log;
        ASSERT_TRUE(CCtrlCmn().GetIniFileString(path, "SYSTEM", "LOG", log));
        // Backslashes become slashes so that std::filesystem splits the path where backslash is
        // not a separator.
        std::replace(log.begin(), log.end(), '\\', '/');
        EXPECT_TRUE(fs::is_directory(fs::path(log).parent_path())) << log;
        _CommunicationSettings_CFCardInformation cf;
        profile.GetBrnCOMSetCF(branch, cf);
        if (!cf.autoPgmFolder.empty()) {
            std::replace(cf.autoPgmFolder.begin(), cf.autoPgmFolder.end(), '\\', '/');
            EXPECT_TRUE(fs::is_directory(cf.autoPgmFolder)) << cf.autoPgmFolder;
        }
        std::vector<_BaseDefinition_ConnectECRInformation> ecrs;
        profile.GetBrnCnctInfo(branch, ecrs);
        // The number of connected ECRs must match INLINE's ECRS, compared as text.
        EXPECT_EQ(std::to_string(ecrs.size()), Profile(path).Get("INLINE", "ECRS"));
    }
}

TEST_F(DemoInstallationTest, ANewBranchCopyDescribesTheModelAsTheShippedOne)
{
    // The base profiles come from the build's environment folder beside the program folder.
    for (const auto& [branch, model] : Branches()) {
        SCOPED_TRACE(branch);
        // The shipped copy is read before CreateFromBaseInfo writes over the same file, then kept
        // in shipped.ini for the comparison.
        const std::string shipped = TestDir::Read(Path("Data/ECR_Def/" + branch + "/" + model + ".ini"));
        CCutilProfile profile;
        ASSERT_TRUE(profile.CreateFromBaseInfo(branch, model));
        const Profile made(Path("Data/ECR_Def/" + branch + "/" + model + ".ini"));
        TestDir::Write(Path("shipped.ini"), shipped);
        const Profile kept(Path("shipped.ini"));
        const auto described = [](const Profile& p) {
            CStringList sections;
            for (const std::string& section : SectionNames(p.Bytes()))
                if (!IsBranchSetting(section))
                    sections.push_back(section);
            return sections;
        };
        ASSERT_EQ(described(made), described(kept));
        for (const std::string& section : described(made)) {
            EXPECT_EQ(made.Keys(section), kept.Keys(section)) << section;
            for (const std::string& key : made.Keys(section)) {
                if (!Upper(key).starts_with("PGM_DENY")) {
                    EXPECT_EQ(made.Get(section, key), kept.Get(section, key)) << section << " " << key;
                }
            }
        }
        // The copy step writes the log path; the shipped copy has it relative to the same folder.
        std::string log = made.Get("SYSTEM", "LOG");
        std::replace(log.begin(), log.end(), '\\', '/');
        std::string shippedLog = kept.Get("SYSTEM", "LOG");
        std::replace(shippedLog.begin(), shippedLog.end(), '\\', '/');
        // weakly_canonical resolves "." and ".." in both paths, so the logs compare as locations
        // rather than spellings.
        EXPECT_EQ(fs::weakly_canonical(log), fs::weakly_canonical(shippedLog));
    }
}

TEST(DemoBuildTest, TheBuildHasTheProfilesBesideItsProgramFolder)
{
    CStringList models;
    CDefBaseInfo(BasePath()).GetSlctECRList(BasePath(), models);
    ASSERT_FALSE(models.empty());
    for (const std::string& model : models) {
        // Each model's profile in the build's environment folder must equal the demo's profile
        // byte for byte.
        const std::string built = std::string(JEX_BUILD_ENV_DIR) + "/" + model + ".ini";
        ASSERT_TRUE(fs::exists(built)) << built;
        EXPECT_EQ(TestDir::Read(built), TestDir::Read(kDemo + "/Env/" + model + ".ini")) << model;
    }
}

}  // namespace
