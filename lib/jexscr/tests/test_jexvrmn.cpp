// The version dialog over a test installation whose base definition lists built files of the
// suite, a missing file and crafted files: the rows, the sizes of the module list, the version
// text, and what the dialog shows when the list cannot be built.

#include "CJexVrmn.h"
#include "JexDisplayText.h"
#include "JexPath.h"
#include "JexScrTest.h"
#include "TestDir.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Row = _VersionDialog_ModuleRow;

// 64 + 16 + 256 = 336 bytes, one byte for each character plus a terminator, with no padding.
static_assert(sizeof(Row) == 64 + 16 + 256, "a row holds 63, 15 and 255 characters and their ends");

// The dialog with its running program file chosen by the test.
class TestVrmn : public CJexVrmn {
public:
    std::string m_programFile;
    // True reads the base class's program file; false reads m_programFile instead.
    bool m_useOwn = true;
    // Exposes the base class's path so a test can compare it with the running executable.
    std::string OwnProgramFile() const { return CJexVrmn::ProgramFilePath(); }

protected:
    // Lets a test choose which file the version label is read from.
    std::string ProgramFilePath() const override { return m_useOwn ? CJexVrmn::ProgramFilePath() : m_programFile; }
};

struct Line {
    QString module;
    QString version;
    QString product;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of Line.
    bool operator==(const Line&) const = default;
};

// Found by googletest through argument-dependent lookup, so failing comparisons print the three
// columns.
void PrintTo(const Line& line, std::ostream* out)
{
    *out << '{' << line.module.toStdString() << '|' << line.version.toStdString() << '|'
         << line.product.toStdString() << '}';
}

// Reads the three columns of each top-level row of the module list. A missing list gives an empty
// vector.
std::vector<Line> Lines(const CJexVrmn& dialog)
{
    std::vector<Line> lines;
    auto* list = dialog.findChild<QTreeWidget*>("listModule");
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        lines.push_back({item->text(0), item->text(1), item->text(2)});
    }
    return lines;
}

QString LabelText(const CJexVrmn& dialog, const char* name)
{
    auto* label = dialog.findChild<QLabel*>(name);
    // The placeholder names the missing label, so a failure shows which label was absent.
    return label ? label->text() : QString("<no label %1>").arg(name);
}

bool HasIcon(const CJexVrmn& dialog)
{
    auto* label = dialog.findChild<QLabel*>("labelIcon");
    // The icon counts as shown only when its label holds a non-null pixmap.
    return label && !label->pixmap().isNull();
}

// Writes low byte first: 0x0102 becomes 02 01.
void Append16(std::string& bytes, std::uint16_t v)
{
    bytes.push_back(char(v & 0xFF));
    bytes.push_back(char(v >> 8));
}

// Writes the four bytes low first: 35 becomes 23 00 00 00.
void Append32(std::string& bytes, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(char((v >> (8 * i)) & 0xFF));
}

// A file holding a version block with the two texts the dialog reads.
std::string VersionBlock(const std::string& fileVersion, const std::string& productName)
{
    std::string entries;
    for (const auto& [name, value] : {std::pair{"FileVersion", fileVersion}, std::pair{"ProductName", productName}}) {
        // Each entry is the fixed eight-character prefix, then the name and the value, each
        // followed by a NUL byte.
        entries += std::string("040904b0") + '\0' + name + '\0' + value + '\0';
    }
    std::string block("\x89JEX-VERSION\r\n\x1a\n", 16);
    block.push_back('\x01');
    Append16(block, 2);
    Append32(block, std::uint32_t(entries.size()));
    block += entries;
    // The explicit length of 8 keeps the trailing NUL, which a plain literal conversion would
    // drop.
    block += std::string("JEXVEND\0", 8);
    // 35 is 16 header bytes + 1 + 2 + 4 + 8 trailer bytes + this 4-byte field. So the value is the
    // whole block's size: with 100 bytes of entries it is 135.
    Append32(block, std::uint32_t(35 + entries.size()));
    // Bytes before and after put the block away from both ends of the file.
    return "some code before" + block + "and after";
}

class VrmnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The working directory moves into the test folder, so the Base.ini written there is the
        // one the dialog reads. TearDown moves it back.
        m_oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path());
        // Module names are resolved against this folder; the suite's built libraries are found
        // there by bare name.
        m_bin = JexProgramFolder();
        ASSERT_FALSE(m_bin.empty());
    }
    void TearDown() override { std::filesystem::current_path(m_oldCwd); }

    void WriteBase(const std::string& versionModules) const
    {
        // Lines end in CRLF. The EXEC_ENV section comes first and the caller's sections are
        // appended after it.
        TestDir::Write(m_dir / "Base.ini", "[EXEC_ENV]\r\nROOT_PATH=.\\Data\r\n" + versionModules);
    }
    // A module name that reaches a file of the test folder from the program folder.
    std::string ModuleName(const std::string& fileInTestDir) const
    {
        // Gives a relative path from the program folder, so a bare module entry reaches a file the
        // test wrote.
        return std::filesystem::relative(m_dir / fileInTestDir, m_bin).string();
    }

    // Declared first, so it is built before and destroyed after the test folder. Any box the
    // dialog shows during a test is caught; the last test checks that none was.
    CJexMsgBoxRecorder m_recorder;
    TestDir m_dir;
    std::string m_bin;

private:
    std::filesystem::path m_oldCwd;
};

TEST_F(VrmnTest, FixedTextsAndColumns)
{
    WriteBase("");
    CJexVrmn dialog;
    EXPECT_STREQ(dialog.metaObject()->className(), "CJexVrmn");
    EXPECT_EQ(dialog.windowTitle(), "About Orlak");
    EXPECT_EQ(LabelText(dialog, "labelName"), "Orlak");
    EXPECT_EQ(LabelText(dialog, "labelVerInfo"), "Version Information");
    auto* list = dialog.findChild<QTreeWidget*>("listModule");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->columnCount(), 3);
    const QString titles[] = {"Module", "Version", "Product Name"};
    const int widths[] = {128, 64, 240};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(list->headerItem()->text(column), titles[column]);
        EXPECT_EQ(list->columnWidth(column), widths[column]);
    }
    auto* close = dialog.findChild<QPushButton*>("buttonClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
    // Nothing filled before the dialog is shown.
    EXPECT_TRUE(dialog.m_strVersion.empty());
}

TEST_F(VrmnTest, RowsListEveryVersionModuleInOrderMissingFilesWithEmptyColumns)
{
    // MDL2 has a second comma-separated item; only the first item becomes the module name.
    WriteBase("[VERSION_MODULE]\r\nMDL1=libJexCtrl.so\r\nMDL2=NoSuchModule.so,second\r\nMDL3=libJexScr.so\r\n");
    CJexVrmn dialog;

    // Called without a block, it returns the size needed: three modules plus an end row, 4 × 336 =
    // 1344 bytes.
    EXPECT_EQ(dialog.ListModuleVersions(), 4 * sizeof(Row));
    std::vector<Row> block(4);
    ASSERT_EQ(dialog.ListModuleVersions(block), 4 * sizeof(Row));
    EXPECT_STREQ(block[0].module, "libJexCtrl.so");
    EXPECT_STREQ(block[0].version, JEX_TEST_FILE_VERSION);
    EXPECT_STREQ(block[0].product, JEX_TEST_PRODUCT_NAME);
    EXPECT_STREQ(block[1].module, "NoSuchModule.so");
    // A module whose file does not exist still gets a row, with empty version and product.
    EXPECT_STREQ(block[1].version, "");
    EXPECT_STREQ(block[1].product, "");
    EXPECT_STREQ(block[2].module, "libJexScr.so");
    // The row after the last module is the end marker.
    EXPECT_TRUE(block[3].IsEnd());

    // OnInitDialog returns 1 when the list was built. The end row never appears as a list entry.
    EXPECT_EQ(dialog.OnInitDialog(), 1);
    const std::vector<Line> expected = {
        {"libJexCtrl.so", JEX_TEST_FILE_VERSION, JEX_TEST_PRODUCT_NAME},
        {"NoSuchModule.so", "", ""},
        {"libJexScr.so", JEX_TEST_FILE_VERSION, JEX_TEST_PRODUCT_NAME},
    };
    EXPECT_EQ(Lines(dialog), expected);
    EXPECT_TRUE(HasIcon(dialog));

    // Filling again (the dialog shown after an explicit fill) lists each module once.
    dialog.show();
    // A second fill replaces the earlier rows instead of adding to them, so the list still has
    // three entries.
    EXPECT_EQ(dialog.OnInitDialog(), 1);
    EXPECT_EQ(Lines(dialog), expected);
    dialog.hide();
}

TEST_F(VrmnTest, WithoutVersionModulesTheListIsEmptyButIconAndVersionAreShown)
{
    // No base definition at all reads as one without modules.
    TestVrmn missing;
    // Without Base.ini, the size is a single row: just the end marker.
    EXPECT_EQ(missing.ListModuleVersions(), sizeof(Row));
    EXPECT_EQ(missing.OnInitDialog(), 1);
    EXPECT_TRUE(Lines(missing).empty());
    EXPECT_TRUE(HasIcon(missing));

    WriteBase("");
    TestVrmn dialog;
    // The test program carries no version texts: the label says "Version" alone.
    EXPECT_EQ(dialog.OwnProgramFile(), QCoreApplication::applicationFilePath().toStdString());
    EXPECT_EQ(dialog.ListModuleVersions(), sizeof(Row));
    EXPECT_EQ(dialog.OnInitDialog(), 1);
    EXPECT_TRUE(Lines(dialog).empty());
    EXPECT_TRUE(HasIcon(dialog));
    EXPECT_EQ(dialog.m_strVersion, "Version");
    EXPECT_EQ(LabelText(dialog, "labelVersion"), "Version");

    // A program file with a product version adds it after a space.
    dialog.m_useOwn = false;
    // libJexScr.so carries version texts, so its file version follows "Version" and a space.
    dialog.m_programFile = JexJoinPath(m_bin, "libJexScr.so");
    EXPECT_EQ(dialog.OnInitDialog(), 1);
    EXPECT_EQ(dialog.m_strVersion, "Version " JEX_TEST_FILE_VERSION);
    EXPECT_EQ(LabelText(dialog, "labelVersion"), "Version " JEX_TEST_FILE_VERSION);
}

TEST_F(VrmnTest, NamelessModuleLeavesOnlyTheFixedTexts)
{
    struct Case {
        const char* what;
        const char* modules;
        std::size_t sizeAsked;  // rows
    };
    const Case cases[] = {
        {"empty file name", "[VERSION_MODULE]\r\nMDL1=libJexCtrl.so\r\nMDL2=\r\n", 3},
        {"empty first item", "[VERSION_MODULE]\r\nMDL1=,libJexCtrl.so\r\n", 2},
    };
    for (const Case& c : cases) {
        WriteBase(c.modules);
        TestVrmn dialog;
        dialog.m_useOwn = false;
        dialog.m_programFile = JexJoinPath(m_bin, "libJexScr.so");
        EXPECT_EQ(dialog.ListModuleVersions(), c.sizeAsked * sizeof(Row)) << c.what;

        // The rejected list writes no row at all.
        Row marker;
        // Every row starts as a copy of this marked row. Rows still equal to the marker prove
        // nothing was written.
        marker.module[0] = 'X';
        std::vector<Row> block(4, marker);
        EXPECT_EQ(dialog.ListModuleVersions(block), 0u) << c.what;
        for (const Row& row : block)
            EXPECT_EQ(row, marker) << c.what;

        // OnInitDialog returns 0. There are no rows, no icon and an empty version label; the title
        // is unchanged.
        EXPECT_EQ(dialog.OnInitDialog(), 0) << c.what;
        EXPECT_TRUE(Lines(dialog).empty()) << c.what;
        EXPECT_FALSE(HasIcon(dialog)) << c.what;
        EXPECT_EQ(LabelText(dialog, "labelVersion"), "") << c.what;
        EXPECT_EQ(dialog.windowTitle(), "About Orlak");
    }
}

TEST_F(VrmnTest, BlockSmallerThanTheListIsRefusedUntouched)
{
    WriteBase("[VERSION_MODULE]\r\nMDL1=libJexCtrl.so\r\nMDL2=libJexScr.so\r\n");
    CJexVrmn dialog;
    Row marker;
    marker.module[0] = 'X';
    std::vector<Row> block(3, marker);
    // Sized for one module, but the list holds two by the time it is filled.
    EXPECT_EQ(dialog.ListModuleVersions(std::span(block).first(2)), 0u);
    for (const Row& row : block)
        EXPECT_EQ(row, marker);
    // A larger block is filled as far as the list goes.
    EXPECT_EQ(dialog.ListModuleVersions(block), 3 * sizeof(Row));
    EXPECT_TRUE(block[2].IsEnd());
}

TEST_F(VrmnTest, TextsFitUpToEachCapacityAndLongerOnesAreCut)
{
    const std::string fits = ModuleName("fits.bin");
    const std::string longer = ModuleName("longer.bin");
    const std::string product255(255, 'p');
    TestDir::Write(m_dir / "fits.bin", VersionBlock("1.2.3.4-abcdefg", product255));  // 15 and 255
    TestDir::Write(m_dir / "longer.bin", VersionBlock("1.2.3.4-abcdefgh", product255 + "q"));
    // name63 is 60 m's plus ".so", 63 characters. name64 is 61 n's plus ".so", 64 characters, and
    // is cut to its first 63, losing the last 'o'.
    const std::string name63 = std::string(63 - 3, 'm') + ".so";
    const std::string name64 = std::string(64 - 3, 'n') + ".so";
    WriteBase("[VERSION_MODULE]\r\nA=" + fits + "\r\nB=" + longer + "\r\nC=" + name63 + "\r\nD=" + name64 + "\r\n");
    ASSERT_TRUE(JexSetDisplayCodePage(""));

    CJexVrmn dialog;
    std::vector<Row> block(5);
    // Four modules plus the end row make five rows.
    ASSERT_EQ(dialog.ListModuleVersions(block), 5 * sizeof(Row));
    EXPECT_EQ(std::string(block[0].version), "1.2.3.4-abcdefg");
    EXPECT_EQ(std::string(block[0].product), product255);
    // The longer texts are cut to capacity: the version loses its final 'h' and the product loses
    // its 'q'.
    EXPECT_EQ(std::string(block[1].version), "1.2.3.4-abcdefg");
    EXPECT_EQ(std::string(block[1].product), product255);
    EXPECT_EQ(std::string(block[2].module), name63);
    EXPECT_EQ(std::string(block[3].module), name64.substr(0, 63));
    EXPECT_TRUE(block[4].IsEnd());
}

TEST_F(VrmnTest, ShownModallyTheCloseButtonEndsTheDialog)
{
    WriteBase("[VERSION_MODULE]\r\nMDL1=libJexCtrl.so\r\n");
    CJexVrmn dialog;
    std::vector<Line> shown;
    // Other modal widgets are ignored. The rows are read while the dialog is open, then Close is
    // clicked.
    CModalDriver driver([&](QWidget* modal) {
        if (modal != &dialog)
            return false;
        shown = Lines(dialog);
        dialog.findChild<QPushButton*>("buttonClose")->click();
        return true;
    });
    // Clicking Close ends exec with Accepted.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(driver.Done());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].module, "libJexCtrl.so");
    // The run showed no message box.
    EXPECT_TRUE(m_recorder.Boxes().empty());
}

} // namespace
