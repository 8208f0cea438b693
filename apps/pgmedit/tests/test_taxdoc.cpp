// The tax table document: records unpacked into tax items and packed back byte for byte, the
// shared digits of table kind and special rounding, the break point count, the form's reading
// of rates and numbers, and records whose digits are not digits.

#include "CTaxDoc.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TaxRules::FormEntry;

const std::string kDemoFolder = JEX_DEMO_DIR "/Data/ECR_Def/Eastgate";

class TaxDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A copy of the demo's profile: storing a record writes the break point count into it.
        fs::copy(kDemoFolder + "/MZ4150.ini", m_dir / "MZ4150.ini");
        m_demo = TestDir::Read(kDemoFolder + "/PROGRAM/FILE025P.TXT");
        TestDir::Write(Path(), m_demo);
    }
    std::string Path() const { return m_dir / "FILE025P.TXT"; }
    CCutilProfile Profile() const { return CCutilProfile(m_dir / "MZ4150.ini"); }
    // The demo file with record r's data (after its opening quote) replaced from offset `at`.
    std::string WithData(std::size_t record, std::size_t at, const std::string& digits) const
    {
        std::string bytes = m_demo;
        std::size_t line = 0;
        for (std::size_t i = 0; i < 3 + record; ++i)
            line = bytes.find("\r\n", line) + 2;
        bytes.replace(line + 6 + at, digits.size(), digits);
        return bytes;
    }
    std::string DataOf(const CTaxDoc& doc, std::size_t record) const
    {
        std::size_t line = 0;
        for (std::size_t i = 0; i < 3 + record; ++i)
            line = doc.Bytes().find("\r\n", line) + 2;
        return doc.Bytes().substr(line + 6, 148);
    }

    TestDir m_dir;
    std::string m_demo;
};

TEST_F(TaxDocTest, EveryRecordUnpackedAndPackedUnchangedIsByteIdentical)
{
    CTaxDoc doc(Profile());
    ASSERT_EQ(doc.OnOpenDocument(Path(), "n:P0025:"), CTaxDoc::LoadResult::Ok);
    EXPECT_TRUE(doc.IsModified());  // a tax file always asks on closing
    ASSERT_EQ(doc.GetRecordCount(), 4u);
    ASSERT_EQ(doc.Items().size(), 68u);
    EXPECT_EQ(doc.Items()[kTaxRate].decimals, 4);
    EXPECT_EQ(doc.Items()[kTaxFirstBP + 6].name, "Break Point 07");
    for (std::size_t r = 0; r < doc.GetRecordCount(); ++r) {
        EXPECT_TRUE(doc.LoadRecord(r)) << r;
        // Through the form and back, as the view does it.
        EXPECT_EQ(TaxRules::TakeBack(doc.Items(), TaxRules::Show(doc.Items())), -1);
        ASSERT_TRUE(doc.StoreRecord(r)) << r;
        EXPECT_EQ(doc.Bytes(), m_demo) << r;
    }
    ASSERT_EQ(doc.Save(), CTaxDoc::SaveResult::Saved);
    EXPECT_EQ(TestDir::Read(Path()), m_demo);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(TaxDocTest, ItemsOfADemoRecord)
{
    CTaxDoc doc(Profile());
    ASSERT_EQ(doc.OnOpenDocument(Path(), ""), CTaxDoc::LoadResult::Ok);
    ASSERT_TRUE(doc.LoadRecord(3));
    const std::vector<CTaxTable>& items = doc.Items();
    EXPECT_TRUE(items[kTaxRate].undefined);
    EXPECT_EQ(items[kTaxTableMax].value, 99u);
    EXPECT_EQ(items[kTaxKind].value, 1u);
    EXPECT_EQ(items[kTaxSpecial].value, 0u);
    EXPECT_EQ(items[5].value, 100u);
    EXPECT_EQ(doc.DefinedBreakPoints(), 6);
    const std::vector<FormEntry> form = TaxRules::Show(items);
    EXPECT_EQ(form[kTaxRate], (FormEntry{"FFFFFF", -1}));
    EXPECT_EQ(form[kTaxTableMax], (FormEntry{"0099", -1}));
    EXPECT_EQ(form[kTaxRounding].list, 2);  // 00: "Cut off"
    ASSERT_TRUE(doc.LoadRecord(0));
    EXPECT_EQ(TaxRules::Show(doc.Items())[kTaxRate].text, "20.0000");
    EXPECT_EQ(TaxRules::Show(doc.Items())[kTaxRounding].list, 0);  // 50: "Round off"
    EXPECT_EQ(TaxRules::Show(doc.Items())[kTaxKind].list, 2);      // 3: "Add-in Rate"
}

TEST_F(TaxDocTest, KindAndSpecialRoundingShareTwoDigits)
{
    struct Case {
        const char* digits;
        unsigned kind, special;
    };
    for (const Case& c : {Case{"23", 3, 2}, Case{"FF", 1, 0}, Case{"ff", 1, 0}, Case{"04", 4, 0}, Case{"60", 0, 6}}) {
        TestDir::Write(Path(), WithData(0, 12, c.digits));
        CTaxDoc doc(Profile());
        ASSERT_EQ(doc.OnOpenDocument(Path(), "n:P0025:"), CTaxDoc::LoadResult::Ok);
        EXPECT_EQ(doc.Items()[kTaxKind].value, c.kind) << c.digits;
        EXPECT_EQ(doc.Items()[kTaxSpecial].value, c.special) << c.digits;
        // Left as they were, the two digits are written back as they were read.
        EXPECT_EQ(TaxRules::TakeBack(doc.Items(), TaxRules::Show(doc.Items())), -1);
        ASSERT_TRUE(doc.StoreRecord(0));
        EXPECT_EQ(doc.Bytes(), WithData(0, 12, c.digits)) << c.digits;
    }
    // A kind outside 1 to 4 shows as the first kind; the special rounding goes in front.
    CTaxDoc doc(Profile());
    ASSERT_EQ(doc.OnOpenDocument(Path(), "n:P0025:"), CTaxDoc::LoadResult::Ok);
    std::vector<FormEntry> form = TaxRules::Show(doc.Items());
    form[kTaxRounding].list = 2;  // "Cut off"
    form[kTaxKind].list = 1;      // "Table with Add-on Rate"
    form[kTaxSpecial].list = 4;   // "Singapore Rounding"
    EXPECT_EQ(TaxRules::TakeBack(doc.Items(), form), -1);
    ASSERT_TRUE(doc.StoreRecord(0));
    EXPECT_EQ(DataOf(doc, 0).substr(0, 14), "200000FFFF0042");
}

TEST_F(TaxDocTest, UndefinedItemsInLowerCaseStayAsTheyWere)
{
    const std::string lower = WithData(2, 6, "ffff");
    TestDir::Write(Path(), lower);
    CTaxDoc doc(Profile());
    ASSERT_EQ(doc.OnOpenDocument(Path(), "n:P0025:"), CTaxDoc::LoadResult::Ok);
    ASSERT_TRUE(doc.LoadRecord(2));
    EXPECT_TRUE(doc.Items()[kTaxTableMax].undefined);
    EXPECT_EQ(TaxRules::Show(doc.Items())[kTaxTableMax].text, "FFFF");
    EXPECT_EQ(TaxRules::TakeBack(doc.Items(), TaxRules::Show(doc.Items())), -1);
    ASSERT_TRUE(doc.StoreRecord(2));
    EXPECT_EQ(doc.Bytes(), lower);
}

TEST_F(TaxDocTest, BreakPointsCountUpToTheFirstUndefinedOne)
{
    CTaxDoc doc(Profile());
    ASSERT_EQ(doc.OnOpenDocument(Path(), "n:P0025:"), CTaxDoc::LoadResult::Ok);
    std::vector<FormEntry> form = TaxRules::Show(doc.Items());
    form[kTaxFirstBP].text = "10";
    form[kTaxFirstBP + 1].text = "20";
    form[kTaxFirstBP + 2].text = "ff";  // undefined, in either case
    form[kTaxFirstBP + 3].text = "40";
    ASSERT_EQ(TaxRules::TakeBack(doc.Items(), form), -1);
    EXPECT_EQ(doc.DefinedBreakPoints(), 2);
    ASSERT_TRUE(doc.StoreRecord(0));
    const std::string data = DataOf(doc, 0);
    EXPECT_EQ(data.substr(26, 8), "1020FF40");
    EXPECT_EQ(data.substr(146, 2), "02");  // the count's slot
    EXPECT_EQ(Profile().GetBPSCount(Path()), 2);
    // Only the record's own characters changed.
    std::string expected = WithData(0, 26, "1020FF40");
    expected = std::string(expected).replace(expected.find("FF00\"\r\n") + 2, 2, "02");
    EXPECT_EQ(doc.Bytes(), expected);
}

TEST(TaxRulesTest, RateTextByItsDecimalPlaces)
{
    struct Case {
        const char* text;
        int width, decimals;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"8", 6, 4, 80000},        {"8.5", 6, 4, 85000},     {"12.34567", 6, 4, std::nullopt},
        {"12.34560", 6, 4, 123456}, {"", 6, 4, std::nullopt}, {"7.50", 4, 2, 750},
        {"7.500", 4, 2, 750},       {"7.501", 4, 2, std::nullopt}, {"100", 4, 2, std::nullopt},
        {"99.99", 4, 2, 9999},      {"1.2.3", 6, 4, std::nullopt}, {"-1", 6, 4, std::nullopt},
        {"12", 2, 0, 12},           {"1.2", 2, 0, std::nullopt},   {"0008", 2, 0, 8},
        {"abc", 6, 4, std::nullopt},
    };
    for (const Case& c : cases) {
        CTaxTable item("Rate", c.width, c.decimals, 0);
        EXPECT_EQ(TaxRules::ParseRate(c.text, c.width, c.decimals, item.Max()), c.value) << c.text;
    }
    // Shown again with its decimal point.
    CTaxTable rate("Rate", 4, 2, 0);
    rate.value = 750;
    EXPECT_EQ(TaxRules::Show(rate, kTaxRate).text, "07.50");
}

TEST(TaxRulesTest, OtherNumbersAndUndefinedText)
{
    EXPECT_EQ(TaxRules::ParseNumber("+5", 99), 5u);
    EXPECT_EQ(TaxRules::ParseNumber("-0", 99), 0u);
    EXPECT_EQ(TaxRules::ParseNumber("-1", 99), std::nullopt);
    EXPECT_EQ(TaxRules::ParseNumber("100", 99), std::nullopt);
    EXPECT_EQ(TaxRules::ParseNumber("12a", 9999), std::nullopt);
    EXPECT_EQ(TaxRules::ParseNumber("", 9999), std::nullopt);
    EXPECT_EQ(TaxRules::ParseNumber("99999999999999999999", 999999), std::nullopt);
    EXPECT_TRUE(TaxRules::IsUndefinedText("fF", 2));
    EXPECT_FALSE(TaxRules::IsUndefinedText("FFF", 2));
    EXPECT_EQ(CTaxTable("x", 2, 0, 0).Max(), 99u);
    EXPECT_EQ(CTaxTable("x", 6, 0, 0).Max(), 999999u);
}

TEST(TaxRulesTest, FirstFailingControlIsReported)
{
    std::vector<CTaxTable> items;
    for (int i = 0; i < kTaxFirstBP + 2; ++i)
        items.emplace_back("item", i == 0 ? 6 : 2, i == 0 ? 4 : 0, 0);
    std::vector<FormEntry> form = TaxRules::Show(items);
    form[1].text = "12";
    form[5].text = "1x";
    form[6].text = "";
    EXPECT_EQ(TaxRules::TakeBack(items, form), 5);
    EXPECT_EQ(items[1].value, 12u);  // taken before the failing one
    form[5].text = "07";
    EXPECT_EQ(TaxRules::TakeBack(items, form), 6);  // empty text
}

TEST_F(TaxDocTest, CharactersThatAreNotDigitsAreKeptUntilChanged)
{
    const std::string bad = WithData(1, 6, "12a4");
    TestDir::Write(Path(), bad);
    CTaxDoc doc(Profile());
    ASSERT_EQ(doc.OnOpenDocument(Path(), "n:P0025:"), CTaxDoc::LoadResult::Ok);
    EXPECT_FALSE(doc.LoadRecord(1));
    EXPECT_TRUE(doc.Items()[kTaxTableMax].bad);
    EXPECT_EQ(TaxRules::Show(doc.Items())[kTaxTableMax].text, "12a4");
    // Left as shown: stored as read, nothing damaged.
    EXPECT_EQ(TaxRules::TakeBack(doc.Items(), TaxRules::Show(doc.Items())), -1);
    ASSERT_TRUE(doc.StoreRecord(1));
    EXPECT_EQ(doc.Bytes(), bad);
    // Changed to another text that is no number: refused; to a number: stored.
    std::vector<FormEntry> form = TaxRules::Show(doc.Items());
    form[kTaxTableMax].text = "12b4";
    EXPECT_EQ(TaxRules::TakeBack(doc.Items(), form), kTaxTableMax);
    form[kTaxTableMax].text = "1204";
    EXPECT_EQ(TaxRules::TakeBack(doc.Items(), form), -1);
    ASSERT_TRUE(doc.StoreRecord(1));
    EXPECT_EQ(doc.Bytes(), WithData(1, 6, "1204"));
}

TEST_F(TaxDocTest, FilesTheEditorCannotShow)
{
    // Six-digit record numbers: the tax editor finds no record.
    std::string six = m_demo;
    for (std::size_t at = six.find("\r\n0"); at != std::string::npos; at = six.find("\r\n0", at + 3))
        six.insert(at + 2, "00");
    TestDir::Write(Path(), six);
    CTaxDoc doc(Profile());
    EXPECT_EQ(doc.OnOpenDocument(Path(), "n:P0025:"), CTaxDoc::LoadResult::NoItems);
    EXPECT_STREQ(CTaxDoc::LoadMessage(CTaxDoc::LoadResult::NoItems), "Record cannot be found.");

    // A file the profile gives no tax table.
    CTaxDoc plu(Profile());
    TestDir::Write(m_dir / "FILE004P.TXT", m_demo);
    EXPECT_EQ(plu.OnOpenDocument(m_dir / "FILE004P.TXT", ""), CTaxDoc::LoadResult::NoFileInfo);
    CTaxDoc missing(Profile());
    EXPECT_EQ(missing.OnOpenDocument(m_dir / "gone/FILE025P.TXT", ""), CTaxDoc::LoadResult::CannotOpen);

    // Record lines too short for the items: shown, but never written over their end.
    std::string shortLines = "\"C\",\"n:P0025:\"\r\n\"H\",\"32\"\r\n\"F\",\"FILE025\"\r\n0001,\"200000FF\"\r\n";
    TestDir::Write(Path(), shortLines);
    CTaxDoc cut(Profile());
    ASSERT_EQ(cut.OnOpenDocument(Path(), "n:P0025:"), CTaxDoc::LoadResult::Ok);
    EXPECT_EQ(cut.Items()[kTaxRate].value, 200000u);
    EXPECT_FALSE(cut.StoreRecord(0));
    EXPECT_EQ(cut.Bytes(), shortLines);
}

}  // namespace
