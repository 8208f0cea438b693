// The sample files of the demo branches, checked against their profiles as the editor, the check
// window designer and the conversion screens read them, and the PLU file generator that the demo
// start runs to make a shop-sized item file.

#include "CDefBaseInfo.h"
#include "DemoData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {

using namespace demodata;

// ---------------------------------------------------------------------------------------------
// The sample files of each branch.

class DemoSampleTest : public ::testing::TestWithParam<std::pair<std::string, std::string>> {
protected:
    // Each instance runs with one (branch, model) pair from Branches(); the branch's sample files
    // live in its PROGRAM folder, and the model names the profile beside it.
    std::string Branch() const { return GetParam().first; }
    std::string Model() const { return GetParam().second; }
    std::string Program() const { return BranchFolder(Branch()) + "/PROGRAM"; }
    // The profile is loaded when the fixture is built, before any SetUp. PluGeneratorTest copies
    // it from Path(), so both suites read the same file.
    Profile m_profile{BranchFolder(GetParam().first) + "/" + GetParam().second + ".ini"};
};

// Accepts only names of exactly 12 characters: "FILE", three digits, 'P', then ext. For example,
// "FILE004P.TXT" gives 4, while "FILE04P.TXT" (11 characters) or a lower-case "file004p.txt" gives
// nullopt.
std::optional<int> ProgramFileNo(const std::string& name, const char* ext)
{
    // The size test comes first, so name[7] and the substr calls stay inside the string.
    if (name.size() != 12 || name.compare(0, 4, "FILE") != 0 || name[7] != 'P' || name.substr(8) != ext ||
        !AllOf(name.substr(4, 3), kDigits))
        return std::nullopt;
    return JexAtoi(name.substr(4, 3));
}

// Every sample text file must be a non-data file the model lists and must pass CheckTextFile. It
// must also open like the editor with both flag values. For special files, the record count must
// equal the profile's NumRecords.
TEST_P(DemoSampleTest, TextFilesHaveTheirProfilesRecordLayout)
{
    const Profile& p = m_profile;
    ASSERT_TRUE(p.Loaded());
    int files = 0;
    std::set<int> present;
    // Entries whose names ProgramFileNo rejects are skipped without counting, so other files in
    // PROGRAM do not disturb the test.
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
        // An empty message means the file matched the profile; shape now holds the record count
        // used by the checks below.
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
            // Record r starts at headerLength + r * recordLength, and its characters 4 and 5 must
            // be a comma and a quote. With a 20-byte header and 30-byte records, record 2 is
            // checked at offset 84.
            for (std::size_t r = 0; r < tax.recordCount; ++r)
                EXPECT_EQ(bytes.substr(tax.headerLength + r * tax.recordLength + 4, 2), ",\"");
        }
    }
    // Besides the count, each of the listed file numbers must have a sample.
    EXPECT_GE(files, 10);
    // The files every branch needs to show a shop: items, departments, tax, logo text.
    for (const int n : {1, 2, 4, 5, 7, 22, 25, 32})
        EXPECT_TRUE(present.count(n)) << "no sample of file " << n;
}

// Runs over every branch but checks only those whose model lists file 795. The final check demands
// that at least one branch has it.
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
        // The first 16 bytes are the header line: the quoted "C", a comma, the quoted name tag,
        // then CR LF.
        EXPECT_EQ(table.substr(0, 16), "\"C\",\"n:P0795:\"\r\n");
        const EcrText::Layout layout = EcrText::FindLayout(table);
        EXPECT_TRUE(layout.recordCount == 90 || layout.recordCount == 150 || layout.recordCount == 240);
        EXPECT_EQ(p.Fields(795).at(0).width, 124) << "a table record is 62 bytes";

        // Free function keys are read at fixed places: record number, function code, name.
        const std::string keys = TestDir::Read(program + "/FILE002P.TXT");
        const EcrText::Layout keyLayout = EcrText::FindLayout(keys);
        ASSERT_GT(keyLayout.recordCount, 0u);
        // At least 32 characters per record keeps the fixed 32-character slice below inside one
        // record.
        ASSERT_GE(keyLayout.recordLength, 32u);
        for (std::size_t r = 0; r < keyLayout.recordCount; ++r) {
            const std::string line = keys.substr(keyLayout.headerLength + r * keyLayout.recordLength, 32);
            // Characters 0 to 5 hold the record number, counting from 1.
            EXPECT_EQ(JexAtoi(line.substr(0, 6)), int(r + 1));
            // Characters 6 to 7, 12 to 14 and 31, joined, must give a comma, two quotes, a comma
            // and two quotes. So the code sits in quotes at 8 to 11 and the name in quotes at 15
            // to 30.
            EXPECT_EQ(line.substr(6, 2) + line.substr(12, 3) + line.substr(31, 1), ",\"\",\"\"");
            EXPECT_TRUE(AllOf(line.substr(8, 4), kDigits)) << line;
        }
    }
    EXPECT_GE(branches, 1);
}

// Reads size bytes from at, most significant first. For example, 0x01 0x2C with size 2 gives 300.
// There is no bounds check, so callers first assert the file is long enough.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

// Low byte first, so 0x2C 0x01 gives 300. The unsigned char casts keep bytes of 0x80 and above
// from sign-extending.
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
    // The model's print logo kinds, used at the end of each file to match logo files.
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
        // Bitmap files use their own header and are checked against the size CCutilProfile
        // reports, not against field definitions.
        if (p.ScreenType(*n) == "BITMAP") {
            int width = 0, height = 0;
            ASSERT_TRUE(cutil.GetBmpSize(name, width, height));
            // Each row is padded to whole 32-bit words. For width 360 and height 100, (391 / 32) *
            // 4 = 48 bytes per row, giving 4800 bytes and a file of 4960.
            const std::size_t rows = std::size_t((width + 31) / 32 * 4 * height);
            ASSERT_EQ(bytes.size(), 160 + rows);
            EXPECT_EQ(bytes.substr(124, 4), std::string("PIn\0", 4));
            EXPECT_EQ(bytes[128], 'H');
            EXPECT_EQ(bytes[144], 'I');
            EXPECT_EQ(bytes[147], 'F');
            // Only the low 16 bits of width * height are stored, so larger images wrap.
            EXPECT_EQ(LittleEndian16(bytes, 154), std::uint32_t(width * height) & 0xFFFF);
            EXPECT_EQ(LittleEndian16(bytes, 158), std::uint32_t(height));
            continue;
        }
        const std::vector<FieldDef> fields = p.Fields(*n);
        ASSERT_FALSE(fields.empty());
        // Offset where records begin; the header is longer in the lower-case layout.
        const std::size_t data = lower ? 191 : 168;
        ASSERT_GE(bytes.size(), data);
        // For file 795 this compares "n:P0795:". A four-digit number would push the colon past
        // byte 8.
        EXPECT_EQ(bytes.substr(0, 8), Fmt("n:P0%03d:", *n).substr(0, 8));
        EXPECT_EQ(bytes.substr(124, 3), "POn");
        const std::size_t h = 128, i = lower ? 160 : 144, f = lower ? 173 : 156;
        EXPECT_EQ(bytes[h], lower ? 'h' : 'H');
        EXPECT_EQ(bytes[i], lower ? 'i' : 'I');
        EXPECT_EQ(bytes[f], lower ? 'f' : 'F');
        // The file number appears twice in big-endian form: after the 'i' marker and after the 'f'
        // marker.
        EXPECT_EQ(BigEndian(bytes, i + 3, 2), std::uint32_t(*n));
        EXPECT_EQ(BigEndian(bytes, f + 1, 2), std::uint32_t(*n));
        EXPECT_EQ(BigEndian(bytes, i + 10, lower ? 2 : 1), std::uint32_t(fields[0].id));
        // The lower-case layout stores record size and count in 4 bytes at f+6 and f+14; the
        // upper-case one uses 2 bytes at f+6 and f+10.
        const std::uint32_t recordSize = lower ? BigEndian(bytes, f + 6, 4) : BigEndian(bytes, f + 6, 2);
        const std::uint32_t records = lower ? BigEndian(bytes, f + 14, 4) : BigEndian(bytes, f + 10, 2);
        EXPECT_EQ(recordSize, std::uint32_t(fields[0].length)) << "record size of the profile";
        // The file must end exactly after its records. For example, 168 + 40 * 100 = 4168.
        EXPECT_EQ(bytes.size(), data + std::size_t(recordSize) * records);
        for (const std::string& kind : kinds) {
            std::string value;
            CDefBaseInfo(BasePath()).GetPLOneInfo(Model(), kind, value);
            // The first item of the kind's base info names its file. When it is this file, the
            // record count must equal the first item of that kind's G_LOGO entry.
            if (JexAtoi(Split(value)[0]) == *n) {   // a print logo: one record per dot column
                EXPECT_EQ(records, std::uint32_t(JexAtoi(Split(p.Get("G_LOGO", kind))[0])));
            }
        }
    }
    EXPECT_GE(files, 2);
}

// Copies Branches() into a vector for ValuesIn.
std::vector<std::pair<std::string, std::string>> BranchCases()
{
    const auto branches = Branches();
    return {branches.begin(), branches.end()};
}

// The branch name becomes the test name suffix, so branch names must be unique and usable as gtest
// names.
std::string BranchName(const ::testing::TestParamInfo<std::pair<std::string, std::string>>& info)
{
    return info.param.first;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoSampleTest, ::testing::ValuesIn(BranchCases()), BranchName);

// ---------------------------------------------------------------------------------------------
// The PLU file generator that the demo start runs.

constexpr const char* kPython = "/usr/bin/python3";
// The PLU item file, FILE004P.TXT.
constexpr int kPluFile = 4;

// Runs the generator against copies in a test folder, so the branch's own sample files are never
// written.
class PluGeneratorTest : public DemoSampleTest {
protected:
    // Skips when the interpreter is absent. Otherwise it copies the profile and the shipped item
    // file, so the generator has an old file to replace.
    void SetUp() override
    {
        if (!fs::exists(kPython))
            GTEST_SKIP() << "no " << kPython;
        fs::create_directory(m_dir / "PROGRAM");
        fs::copy_file(m_profile.Path(), m_dir / (Model() + ".ini"));
        fs::copy_file(Program() + "/FILE004P.TXT", m_dir / "PROGRAM/FILE004P.TXT");
    }
    // Paths are single-quoted for the shell, while extra is left bare so it can carry options. All
    // output is discarded, so only the exit status reports failure.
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
    // Read before the run, to compare header and digits with the new file.
    const std::string shipped = Output();
    ASSERT_EQ(Run(m_dir / (Model() + ".ini")), 0);
    const std::string bytes = Output();
    const Profile p(m_dir / (Model() + ".ini"));
    TextFileShape shape, old;
    ASSERT_EQ(CheckTextFile(p, kPluFile, bytes, shape), "");
    // No --records option is passed, so this count comes from the generator's default.
    EXPECT_EQ(shape.records, 20000u);
    ASSERT_EQ(CheckTextFile(p, kPluFile, shipped, old), "");
    EXPECT_EQ(shape.header, old.header) << "the header lines of the old file are kept";
    EXPECT_EQ(shape.digits, old.digits);
    EXPECT_EQ(OpenLikeTheEditor(p, "FILE004P.TXT", shape.records, false), "");

    // The item codes are unique and the links point at departments and groups the branch has.
    const EcrText::Layout layout = EcrText::FindLayout(bytes);
    const std::vector<FieldDef> fields = p.Fields(kPluFile);
    // Finds a field by its title in the profile's FIELD_TITLES section.
    const auto byTitle = [&](const char* title) {
        return std::find_if(fields.begin(), fields.end(),
                            [&](const FieldDef& f) { return p.Get("FIELD_TITLES", f.idText) == title; });
    };
    const auto code = std::find_if(fields.begin(), fields.end(),
                                   [](const FieldDef& f) { return f.cls == FIELD_CLASS_PLUCODE; });
    ASSERT_NE(code, fields.end());
    std::set<std::string> codes;
    // Department values must lie between 1 and the record count of the branch's file 5, and Group
    // values within file 6.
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
    // All codes are distinct only when the set keeps one entry per record.
    EXPECT_EQ(codes.size(), layout.recordCount);

    // The same call writes the same bytes.
    ASSERT_EQ(Run(m_dir / (Model() + ".ini")), 0);
    // EXPECT_TRUE on the comparison keeps a failure from printing both 20000-record files.
    EXPECT_TRUE(Output() == bytes);
}

TEST_P(PluGeneratorTest, RefusesWhatItCannotWriteAndKeepsTheOldFile)
{
    const std::string shipped = Output();
    // A profile without the PLU file's section.
    std::string profile = TestDir::Read(m_dir / (Model() + ".ini"));
    // Renaming the 10-character header "[FILE0004]" leaves the profile without the PLU section but
    // otherwise intact.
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
    // Each case must exit nonzero, leave the copied item file byte for byte, and leave it as the
    // only entry in PROGRAM.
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
