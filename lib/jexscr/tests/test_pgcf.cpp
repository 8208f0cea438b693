// The CF card dialog: its rules without a window (the file a command names, the number in a
// card file's first line, the order of the rows, which card files may come into the branch and
// what OK hands to the transfer engine), then the dialog as the operator sees it, offscreen over
// a copy of the demo installation, with a communication library that records what it is given,
// and at last end to end through the suite's own library, which copies between the program
// folder and the card's folder.

#include "BranchTestInstall.h"
#include "CCutilProfile.h"
#include "CDefScrInfo.h"
#include "CJexPgcf.h"
#include "FakeNetlink.h"
#include "JexScrTest.h"
#include "PgcfRules.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ---- card file headers ------------------------------------------------------------------------------

TEST(PgcfRules, FileNumberFromTheFirstLine)
{
    struct Case {
        std::string line;
        int fileNo;
    };
    // The line needs at least eight characters: "n:P0795" has seven and fails, while "n:P07955"
    // has eight and gives 7955. A colon must come second, then P, X or Z in either case, then
    // digits up to a colon or the line's end. Values above 32767 fail, and leading zeros do not
    // count against that, so "n:P000000000000795:" gives 795. A NUL among the digits fails. The
    // quoted form must begin exactly with "C"," before the header; a space before the comma, an
    // "H" line or an operator's comment fails.
    const Case cases[] = {
        {"n:P0795:", 795},
        {"n:P0795:Check Window Table", 795},
        {"n:Q0795:", -1},  // only P, X and Z name a programming file
        {"n:p0021:", 21},
        {"c:X0001:", 1},
        {"n:z0058:", 58},
        {"n;P0795:", -1},
        {"n:P:0795", -1},     // no digits where the number starts
        {"n:P0795", -1},      // 7 characters
        {"n:P07955", 7955},   // 8 characters, all of them the number
        {"n:P32767:", 32767},
        {"n:P32768:", -1},    // past the 16-bit file numbers
        {"n:P99999999999999999999:", -1},
        {"n:P000000000000795:", 795},
        // The run of digits must occur first where the number starts.
        {"7:P7:abcd", -1},
        {"", -1},
        {std::string("n:P\0" "795:", 8), -1},
        // A program text file's C line carries the same header as its comment.
        {"\"C\",\"n:P0795:\"", 795},
        {"\"C\",\"n:P0021:\",", 21},
        {"\"C\",\"n:Q0795:\"", -1},
        {"\"C\",\"DEPT 05\"", -1},  // a comment the operator wrote
        {"\"C\",\"n:P07", -1},
        {"\"C\",\"", -1},
        {"\"H\",\"n:P0795:\"", -1},
        {"\"C\" ,\"n:P0795:\"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNoFromCHeaderLine(c.line), c.fileNo) << c.line;
}

// Writes each card file into a temporary folder the fixture owns and returns the file's full path.
class PgcfFileTest : public ::testing::Test {
protected:
    std::string File(const std::string& name, const std::string& bytes) const
    {
        // The path of the file inside the fixture's folder.
        const std::string path = m_dir / name;
        TestDir::Write(path, bytes);
        return path;
    }
    TestDir m_dir;
};

TEST_F(PgcfFileTest, FileNumberFromACardFile)
{
    struct Case {
        std::string bytes;
        int fileNo;
    };
    // Only the first line counts, ended by CRLF, by LF or by nothing at all. A long tail after the
    // header on that line does no harm, but a long line with no header fails. A program text
    // file's quoted C line is read by the same rule as above.
    const Case cases[] = {
        {"n:P0795:\r\n\"H\",\"32\"\r\n", 795},
        {"n:P0795:\n", 795},
        {"n:P0021:", 21},           // one line without a line end
        {"n:P0795\r\nmore\r\n", -1},  // the line end is no part of the line
        {"\r\nn:P0795:\r\n", -1},     // only the first line counts
        {"", -1},
        {"\"C\",\"n:P0005:\"\r\n\"H\",\"32\"\r\n", 5},  // a program text file as the suite writes it
        {std::string(5000, 'x'), -1},
        {"n:P0012:" + std::string(5000, '9'), 12},
        {std::string("\0\0\0\0\0\0\0\0\0\0", 10), -1},
    };
    // Each case gets its own name (card1, card2 and so on), so no case reads another's bytes.
    int n = 0;
    for (const Case& c : cases)
        EXPECT_EQ(GetFileNoFromCHeader(File("card" + std::to_string(++n), c.bytes)), c.fileNo) << n;
    // A missing path and a folder both give -1 rather than an error.
    EXPECT_EQ(GetFileNoFromCHeader(m_dir / "missing"), -1);
    EXPECT_EQ(GetFileNoFromCHeader(m_dir.path()), -1);  // a folder
    // The class's static member gives the same number as the free function.
    EXPECT_EQ(CJexPgcf::GetFileNoFromCHeader(File("card", "n:P0795:\r\n")), 795);
}

// ---- card files into the branch -----------------------------------------------------------------------

TEST(PgcfRules, CardNamesThatMayBeListed)
{
    struct Case {
        std::string name;
        bool safe;
    };
    // A name may hold spaces, several single dots and bytes above 0x7f. It is refused when it is
    // empty, starts with a dot, or holds "..", a slash of either kind, a comma, a double quote,
    // CR, LF, NUL or DEL.
    const Case cases[] = {
        {"FILE795P.795", true},
        {"CARD 1.TXT", true},
        {"a.b.c", true},
        {"", false},
        {"..", false},
        {".", false},
        {".hidden", false},
        {"a..b", false},
        {"sub/FILE", false},
        {"sub\\FILE", false},
        {"a,b", false},   // would split its list line
        {"a\"b", false},
        {"a\nb", false},
        {"a\rb", false},
        {std::string("a\0b", 3), false},
        {"a\x7f" "b", false},
        {"caf\xe9", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeCardName(c.name), c.safe) << c.name;
}

TEST_F(PgcfFileTest, CardFilesAcceptedOrRefused)
{
    // The files the model can receive, each with its number, title and program file name.
    const std::vector<_ECRFile_Information> receivable = {
        {5, 1, 0, "Department", "FILE005P.TXT"},
        {116, 1, 0, "Card File", "FILE116P.TXT"},
        {795, 1, 0, "Check Window Table", "FILE795P.TXT"},
        {16, 1, 0, "Group Report", "FILE016P.TXT"},
    };
    struct Case {
        std::string name;
        std::string header;
        bool accepted;
    };
    // 16 and 116 are both in the receivable list, yet both are refused. 21 is refused because the
    // list lacks it, a Q header fails the header rule, an empty file has no header, and the last
    // three fail the name rule.
    const Case cases[] = {
        {"TABLES.TXT", "n:P0795:\r\n", true},
        {"DEPT", "n:P0005:\r\n", true},
        {"QTABLE.TXT", "n:Q0795:\r\n", false},
        {"F116.TXT", "n:P0116:\r\n", false},  // numbers ending in 16 never come in
        {"F016.TXT", "n:P0016:\r\n", false},
        {"F021.TXT", "n:P0021:\r\n", false},  // no file of this model
        {"EMPTY.TXT", "", false},
        {"a..b", "n:P0005:\r\n", false},
        {"back\\slash", "n:P0005:\r\n", false},
        {"comma,name", "n:P0005:\r\n", false},
    };
    for (const Case& c : cases) {
        // Each file is tried on its own: an accepted one yields exactly one row, a refused one
        // sets rejected, and none of them sets notInList.
        const PgcfCardChoice one = AcceptCardFiles({File(c.name, c.header)}, receivable);
        EXPECT_EQ(one.rows.size(), c.accepted ? 1u : 0u) << c.name;
        EXPECT_EQ(one.rejected, !c.accepted) << c.name;
        EXPECT_FALSE(one.notInList) << c.name;
    }

    // Several at once: the accepted ones in the order chosen, one message for all refused.
    const PgcfCardChoice all = AcceptCardFiles(
        {m_dir / "TABLES.TXT", m_dir / "QTABLE.TXT", m_dir / "DEPT", m_dir / "F116.TXT", m_dir / "missing"}, receivable);
    // QTABLE, F116 and the missing file are all refused, yet Messages holds kPgcfMsgWrongFile
    // once. Rows keep the order they were chosen in and pad their numbers to three digits: 795 and
    // 005.
    const std::vector<PgcfRow> rows = {{"795", "Check Window Table", "TABLES.TXT"}, {"005", "Department", "DEPT"}};
    EXPECT_EQ(all.rows, rows);
    EXPECT_EQ(all.Messages(), std::vector<std::string_view>{kPgcfMsgWrongFile});
    EXPECT_TRUE(AcceptCardFiles({m_dir / "DEPT"}, receivable).Messages().empty());

    // Only files of the card's folder: the library copies the card's file of the chosen name.
    fs::create_directories(m_dir / "other");
    const std::string outside = File("other/DEPT", "n:P0005:\r\n");
    // With a card folder given, only paths inside it are taken. A trailing slash on the folder and
    // a ".." step in the path are both resolved, so "other/../DEPT" counts as inside.
    EXPECT_EQ(AcceptCardFiles({m_dir / "DEPT"}, receivable, m_dir.path()).rows.size(), 1u);
    EXPECT_EQ(AcceptCardFiles({m_dir / "DEPT"}, receivable, m_dir.path() + "/").rows.size(), 1u);
    EXPECT_EQ(AcceptCardFiles({m_dir / "other/../DEPT"}, receivable, m_dir.path()).rows.size(), 1u);
    const PgcfCardChoice elsewhere = AcceptCardFiles({outside}, receivable, m_dir.path());
    EXPECT_TRUE(elsewhere.rows.empty());
    EXPECT_TRUE(elsewhere.rejected);

    // With both flags set, Messages gives the wrong-file text before the not-in-list text.
    PgcfCardChoice both;
    both.rejected = both.notInList = true;
    EXPECT_EQ(both.Messages(), (std::vector<std::string_view>{kPgcfMsgWrongFile, kPgcfMsgNotInList}));
}

TEST_F(PgcfFileTest, CardFolderAsTheLibraryFindsIt)
{
    const fs::path previous = fs::current_path();
    // Relative folders are resolved against the current folder, so the test moves into its own
    // folder and back at the end. The checks are EXPECTs, so the move back runs even when one
    // fails.
    fs::current_path(m_dir.path());
    // Backslashes and a leading ".\" become a path under the current folder, an absolute path is
    // kept as it is, and an empty one stays empty.
    EXPECT_EQ(PgcfCardFolder(".\\CF_Card\\AUTOPGM"), m_dir / "CF_Card/AUTOPGM");
    EXPECT_EQ(PgcfCardFolder("CF_Card/AUTOPGM"), m_dir / "CF_Card/AUTOPGM");
    EXPECT_EQ(PgcfCardFolder("/media/card/AUTOPGM"), "/media/card/AUTOPGM");
    EXPECT_EQ(PgcfCardFolder(""), "");
    fs::current_path(previous);
}

// ---- rows and OK ---------------------------------------------------------------------------------------

TEST(PgcfRules, RowsStayInTheOrderOfTheirNumberText)
{
    CPgcfRows rows;
    // Add returns the index the row went to and keeps the rows sorted by number text, with a new
    // row after any of the same number: 021 goes to 0, 005 before it to 0, the second 021 after
    // the first to 2, and 795 to the end at 3.
    EXPECT_EQ(rows.Add({"021", "Article", "FILE021P.021"}), 0u);
    EXPECT_EQ(rows.Add({"005", "Department", "FILE005P.005"}), 0u);
    EXPECT_EQ(rows.Add({"021", "Article", "OTHER"}), 2u);  // the same file may be listed twice
    EXPECT_EQ(rows.Add({"795", "Tables", "T"}), 3u);
    EXPECT_EQ(rows.Rows().front().number, "005");
    EXPECT_EQ(rows.Rows()[1].cfName, "FILE021P.021");
    EXPECT_EQ(rows.Rows()[2].cfName, "OTHER");
    // Four rows hold indexes 0 to 3, so Remove(4) is refused.
    EXPECT_FALSE(rows.Remove(4));
    EXPECT_TRUE(rows.Remove(0));
    EXPECT_EQ(rows.Rows().front().number, "021");
    rows.Clear();
    EXPECT_TRUE(rows.Empty());

    // The card name is the program file's stem with its extension replaced by the three-digit
    // number, so FILE047P.DAT becomes FILE047P.047.
    EXPECT_EQ(PgcfRowFromSelection({47, 0, 0, "Logo Receipt Top", "FILE047P.DAT"}),
              (PgcfRow{"047", "Logo Receipt Top", "FILE047P.047"}));
}

TEST(PgcfRules, TransferListOfOk)
{
    std::string message;
    // Two rows give three entries: their numbers as integers (5 and 47) with their card names,
    // then one more entry with number 0.
    const auto files = PgcfTransferFiles({{"005", "Department", "DEPT"}, {"047", "Logo", "FILE047P.047"}}, message);
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 3u);
    EXPECT_EQ((*files)[0].fileNo, 5);
    EXPECT_EQ((*files)[0].name, "DEPT");
    EXPECT_EQ((*files)[1].fileNo, 47);
    EXPECT_EQ((*files)[2].fileNo, 0);

    struct Case {
        std::string number;
        std::string cfName;
        bool valid;
    };
    // A number is valid only as one to seven digits with a value from 1 to 32767, and a card name
    // may have at most 259 characters. One invalid row fails the whole list with
    // kPgcfMsgUnknownError.
    const Case cases[] = {
        {"005", "N", true},
        {"32767", "N", true},
        {"000", "N", false},
        {"", "N", false},
        {"02a", "N", false},  // read as 2 it would move another file
        {"-05", "N", false},
        {"32768", "N", false},
        {"0000021", "N", true},
        {"00000021", "N", false},  // 8 characters
        {"021", std::string(259, 'n'), true},
        {"021", std::string(260, 'n'), false},
    };
    for (const Case& c : cases) {
        message.clear();
        // Each case puts a valid row first, so a failure can only come from the row under test.
        const auto one = PgcfTransferFiles({{"005", "", "A"}, {c.number, "", c.cfName}}, message);
        EXPECT_EQ(one.has_value(), c.valid) << c.number << " " << c.cfName.size();
        EXPECT_EQ(message, c.valid ? "" : std::string(kPgcfMsgUnknownError)) << c.number;
    }

    // The target is the card line, terminal 0, with no login, password or branch name.
    const TransferTarget target = PgcfTarget();
    EXPECT_EQ(target.line, kTransferLineCF);
    EXPECT_EQ(target.terminal, 0);
    EXPECT_TRUE(target.loginName.empty() && target.password.empty() && target.branchName.empty());
}

// ---- the installation ------------------------------------------------------------------------------------

class PgcfInstallTest : public BranchTestInstall {
protected:
    // Gives Eastgate's MZ4150 profile a title for file 021, so Eastgate's FILE021P.TXT resolves
    // with the title "Article Group".
    void SetUp() override
    {
        BranchTestInstall::SetUp();
        AddTitle("Eastgate", "MZ4150", "021", "Article Group");
    }

    // A title of the branch's own profile copy, as if the model had the file.
    void AddTitle(std::string_view branch, std::string_view model, std::string_view number, std::string_view title)
    {
        const std::string profile = Folder(branch) + "/" + std::string(model) + ".ini";
        std::string text = Read(profile);
        // The new line goes right after the [PGMFILES] header line, so it lands inside that
        // section whatever follows.
        const std::size_t at = text.find("[PGMFILES]");
        ASSERT_NE(at, std::string::npos);
        // find gives the position of the header's line end, and one past it is where the next line
        // starts.
        const std::size_t next = text.find('\n', at) + 1;
        text.insert(next, std::string(number) + "=" + std::string(title) + "\r\n");
        Write(profile, text);
    }
    void MakeCurrent(const std::string& branch, const std::string& model)
    {
        // Stores the current branch and model; the dialog then works on that branch's program
        // folder and profile.
        ASSERT_TRUE(CDefScrInfo().SetScrCurrInfo(nullptr, {branch, model}));
    }
    std::string Program(std::string_view branch, std::string_view name = {}) const
    {
        // Absolute path of a branch's PROGRAM folder, or of a file inside it.
        const std::string folder = Path(Folder(branch) + "/PROGRAM");
        return name.empty() ? folder : folder + "/" + std::string(name);
    }
};

TEST_F(PgcfInstallTest, CommandResolvedToNumberTitleAndCardName)
{
    const std::string text = Program("Eastgate", "FILE021P.TXT");
    Write(Folder("Eastgate") + "/PROGRAM/FILE021P.TXT", "n:P0021:\r\n");
    Write("files/F.TXT", "x");
    Write("files/FILEabcP.TXT", "x");
    fs::create_directories(Path("files/FILE022P.TXT"));
    struct Case {
        std::string command;
        bool resolved;
        std::string number, title, cfName;
    };
    // The number is the three digits after "FILE" in the file name, not the file's header:
    // FILE999P.TXT with content "x" still gives 999. The title comes from the branch's profile,
    // and the card name is the stem plus "." plus the number. "/SEND" alone, with trailing blanks,
    // or an empty command resolves to empty fields and the card name ".". The named file must
    // exist and must not be a folder, and "/SEND" is matched with its case.
    const Case cases[] = {
        {"/SEND " + text, true, "021", "Article Group", "FILE021P.021"},
        {"/SEND   \t" + text, true, "021", "Article Group", "FILE021P.021"},
        {text, true, "021", "Article Group", "FILE021P.021"},
        {Program("Eastgate", "FILE005P.TXT"), true, "005", "Department", "FILE005P.005"},
        {"/SEND", true, "", "", "."},
        {"/SEND   ", true, "", "", "."},
        {"", true, "", "", "."},
        {"/SEND " + Program("Eastgate", "FILE023P.TXT"), false, "", "", ""},  // no such file
        {"/send " + text, false, "", "", ""},  // "/SEND" is compared with its case
        {"/SEND " + Path("files/F.TXT"), false, "", "", ""},  // too short a name to carry a number
        {"/SEND " + Path("files/FILEabcP.TXT"), false, "", "", ""},
        {"/SEND " + Path("files/FILE022P.TXT"), false, "", "", ""},  // a folder
    };
    for (const Case& c : cases) {
        // Each output starts as "x", so the checks show that failure and an empty command both set
        // the outputs to empty.
        std::string number = "x", title = "x", cfName = "x";
        EXPECT_EQ(GetLogicalFile(&number, &title, &cfName, &c.command), c.resolved) << c.command;
        EXPECT_EQ(number, c.number) << c.command;
        EXPECT_EQ(title, c.title) << c.command;
        EXPECT_EQ(cfName, c.cfName) << c.command;
    }

    std::string number, title;
    // The card name output may be null, but the number, the title and the command may not.
    EXPECT_TRUE(CJexPgcf::GetLogicalFile(&number, &title, nullptr, &text));  // the CF name may be left out
    EXPECT_EQ(number, "021");
    EXPECT_FALSE(GetLogicalFile(nullptr, &title, nullptr, &text));
    EXPECT_FALSE(GetLogicalFile(&number, nullptr, nullptr, &text));
    EXPECT_FALSE(GetLogicalFile(&number, &title, nullptr, nullptr));
}

TEST_F(PgcfInstallTest, DirectionAtStart)
{
    Write(Folder("Eastgate") + "/PROGRAM/FILE021P.TXT", "x");
    Write(Folder("Eastgate") + "/PROGRAM/FILE999P.TXT", "x");
    const CCutilProfile profile;

    // A resolved file starts the dialog on the from-branch side with that file as its row.
    const PgcfStart named = PgcfStartFromCommand(profile, "/SEND " + Program("Eastgate", "FILE021P.TXT"));
    EXPECT_EQ(named.direction, kPgcfFromBranch);
    EXPECT_EQ(named.row, (PgcfRow{"021", "Article Group", "FILE021P.021"}));
    EXPECT_FALSE(named.unresolved);

    // A file with no title in the profile still resolves, with an empty title in its row.
    const PgcfStart untitled = PgcfStartFromCommand(profile, Program("Eastgate", "FILE999P.TXT"));
    EXPECT_EQ(untitled.direction, kPgcfFromBranch);
    EXPECT_EQ(untitled.row, (PgcfRow{"999", "", "FILE999P.999"}));

    // No file named: the card side, no row, and nothing to report as unresolved.
    for (const std::string command : {"", "/SEND"}) {
        const PgcfStart start = PgcfStartFromCommand(profile, command);
        EXPECT_EQ(start.direction, kPgcfToBranch);
        EXPECT_FALSE(start.row);
        EXPECT_FALSE(start.unresolved);
    }
    // A named file that cannot be resolved also starts on the card side, but is flagged as
    // unresolved.
    const PgcfStart missing = PgcfStartFromCommand(profile, "/SEND " + Program("Eastgate", "FILE023P.TXT"));
    EXPECT_EQ(missing.direction, kPgcfToBranch);
    EXPECT_FALSE(missing.row);
    EXPECT_TRUE(missing.unresolved);
}

// ---- the dialog ---------------------------------------------------------------------------------------------

class PgcfScreenTest : public PgcfInstallTest {
protected:
    // Finds a named child of the given type; when there is none, it records a failure and returns
    // null.
    template <class T>
    static T* Child(QWidget* parent, const char* name)
    {
        T* child = parent->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static std::vector<std::vector<QString>> Shown(QWidget* dialog)
    {
        // The three column texts of each top-level row, in display order.
        std::vector<std::vector<QString>> rows;
        auto* list = Child<QTreeWidget>(dialog, "listPgcf");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back({list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1), list->topLevelItem(i)->text(2)});
        return rows;
    }
    // A click where the operator clicks: a radio button reacts only on its mark and its text.
    static void Click(QWidget* dialog, const char* name)
    {
        auto* button = Child<QAbstractButton>(dialog, name);
        const QPoint at = qobject_cast<QRadioButton*>(button) ? QPoint(6, button->height() / 2) : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }

    std::string Card(std::string_view name = {}) const
    {
        const std::string folder = Path("CF_Card/AUTOPGM");
        return name.empty() ? folder : folder + "/" + std::string(name);
    }
    void WriteCard(std::string_view name, std::string_view bytes) { Write("CF_Card/AUTOPGM/" + std::string(name), bytes); }

    // Chooses card files in the file-open dialog the next "Add(&A)" opens, as the operator types
    // them; the folder it opened in is kept.
    std::unique_ptr<CModalDriver> ChooseFiles(const std::vector<std::string>& paths)
    {
        // Ignores any modal that is not a file dialog. It records the folder, mode and filters the
        // dialog opened with, types the paths into the name field and accepts. Success is reported
        // only if accepting actually closed the dialog.
        return std::make_unique<CModalDriver>([this, paths](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            if (!chooser)
                return false;
            m_openedIn = chooser->directory().absolutePath();
            m_fileMode = chooser->fileMode();
            m_filters = chooser->nameFilters();
            auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
            if (!name)
                return false;
            QString typed;
            // Each path is quoted and the paths are separated by spaces, so several names go in at
            // once.
            for (const std::string& path : paths)
                typed += "\"" + QString::fromStdString(path) + "\" ";
            name->setText(typed.trimmed());
            static_cast<QDialog*>(chooser)->accept();
            return !chooser->isVisible();
        });
    }

    // Ticks the files whose line begins with one of the numbers in the "Select Files" dialog the
    // next "Add(&A)" opens, and confirms; the lines it offered are kept.
    std::unique_ptr<CModalDriver> TickFiles(const QStringList& numbers, bool confirm = true)
    {
        // Acts only on the "Select Files" window. It records every offered line, ticks those whose
        // first three characters are among the numbers, then clicks OK or Cancel.
        return std::make_unique<CModalDriver>([this, numbers, confirm](QWidget* modal) {
            if (modal->windowTitle() != "Select Files")
                return false;
            auto* list = modal->findChild<QListWidget*>("listFiles");
            if (!list)
                return false;
            m_offered.clear();
            for (int row = 0; row < list->count(); ++row) {
                QListWidgetItem* item = list->item(row);
                m_offered << item->text();
                if (numbers.contains(item->text().left(3)))
                    item->setCheckState(Qt::Checked);
            }
            QTest::mouseClick(modal->findChild<QPushButton*>(confirm ? "buttonOk" : "buttonCancel"), Qt::LeftButton);
            return true;
        });
    }

    // What the last drivers saw: the offered lines and the chooser's starting folder, mode and
    // filters.
    QStringList m_offered;
    QString m_openedIn;
    // AnyFile is only a starting value; after a chooser has run, the tests expect ExistingFiles.
    QFileDialog::FileMode m_fileMode = QFileDialog::AnyFile;
    QStringList m_filters;
};

TEST_F(PgcfScreenTest, StartsFromTheNamedFileOnTheSendSide)
{
    // The named file has a header and a title in Eastgate's profile, so it is listed at once.
    Write(Folder("Eastgate") + "/PROGRAM/FILE021P.TXT", "n:P0021:\r\n");
    CJexPgcf dialog;
    dialog.command = "/SEND " + Program("Eastgate", "FILE021P.TXT");
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), "CF Data");
    EXPECT_EQ(Child<QLineEdit>(&dialog, "editBranch")->text(), "Eastgate");
    EXPECT_TRUE(Child<QLineEdit>(&dialog, "editBranch")->isReadOnly());
    EXPECT_EQ(Child<QGroupBox>(&dialog, "groupPgcfDirection")->title(), "CF Data Direction:");
    EXPECT_EQ(Child<QGroupBox>(&dialog, "groupPgcfFiles")->title(), "CF Data Files(&L):");
    EXPECT_EQ(Child<QRadioButton>(&dialog, "radioPgcfTo")->text(), "CF Data to Branch(&T)");
    EXPECT_EQ(Child<QRadioButton>(&dialog, "radioPgcfFr")->text(), "CF Data from Branch(&F)");
    EXPECT_EQ(Child<QPushButton>(&dialog, "buttonPgcfAd")->text(), "Add(&A)");
    EXPECT_EQ(Child<QPushButton>(&dialog, "buttonPgcfDe")->text(), "Delete(&D)");
    EXPECT_EQ(Child<QPushButton>(&dialog, "buttonOk")->text(), "OK");
    EXPECT_EQ(Child<QPushButton>(&dialog, "buttonCancel")->text(), "Cancel");
    auto* list = Child<QTreeWidget>(&dialog, "listPgcf");
    ASSERT_EQ(list->columnCount(), 3);
    const QStringList titles = {"No.", "File Title", "CF Data Path"};
    const int widths[] = {48, 128, 128};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->headerItem()->text(i), titles[i]);
        EXPECT_EQ(list->columnWidth(i), widths[i]);
    }
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);

    // A named file checks the from-branch side and only that side.
    EXPECT_TRUE(Child<QRadioButton>(&dialog, "radioPgcfFr")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(&dialog, "radioPgcfTo")->isChecked());
    EXPECT_EQ(dialog.Direction(), kPgcfFromBranch);
    EXPECT_EQ(Shown(&dialog), (std::vector<std::vector<QString>>{{"021", "Article Group", "FILE021P.021"}}));
}

TEST_F(PgcfScreenTest, WithoutAFileItStartsOnTheCardSideWithNothingListed)
{
    // Each command gets its own calls file, named by the command's length (0 or 5).
    for (const std::string command : {"", "/SEND"}) {
        FakeNetlink fake(m_dir / ("calls" + std::to_string(command.size())));
        CJexMsgBoxRecorder boxes;
        CJexPgcf dialog;
        dialog.command = command;
        dialog.show();
        EXPECT_TRUE(Child<QRadioButton>(&dialog, "radioPgcfTo")->isChecked());
        EXPECT_FALSE(Child<QRadioButton>(&dialog, "radioPgcfFr")->isChecked());
        EXPECT_TRUE(Shown(&dialog).empty());
        EXPECT_TRUE(boxes.Texts().isEmpty());

        // OK with an empty list shows one message, calls nothing and keeps the dialog open.
        Click(&dialog, "buttonOk");
        EXPECT_EQ(boxes.Texts(), QStringList{"Please select files."});
        EXPECT_TRUE(fake.Calls().empty());
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST_F(PgcfScreenTest, AFileThatCannotBeListedIsSaidAndTheDialogStillOpens)
{
    Write("files/F.TXT", "x");
    // A missing program file and a name too short to carry a number each show one wrong-file
    // message at start. The dialog still opens on the card side, with its three columns and no
    // rows.
    for (const std::string& command : {"/SEND " + Program("Eastgate", "FILE023P.TXT"), "/SEND " + Path("files/F.TXT")}) {
        CJexMsgBoxRecorder boxes;
        CJexPgcf dialog;
        dialog.command = command;
        dialog.show();
        EXPECT_EQ(boxes.Texts(), QStringList{"Wrong file specified"}) << command;
        EXPECT_EQ(Child<QLineEdit>(&dialog, "editBranch")->text(), "Eastgate");
        EXPECT_TRUE(Child<QRadioButton>(&dialog, "radioPgcfTo")->isChecked());
        EXPECT_TRUE(Shown(&dialog).empty());
        EXPECT_EQ(Child<QTreeWidget>(&dialog, "listPgcf")->columnCount(), 3);
    }
}

TEST_F(PgcfScreenTest, SwitchingDirectionEmptiesTheList)
{
    Write(Folder("Eastgate") + "/PROGRAM/FILE021P.TXT", "x");
    CJexPgcf dialog;
    dialog.command = Program("Eastgate", "FILE021P.TXT");
    dialog.show();
    ASSERT_EQ(Shown(&dialog).size(), 1u);

    // Clicking the side already checked keeps the list, while changing sides clears it.
    Click(&dialog, "radioPgcfFr");  // the direction already set
    EXPECT_EQ(Shown(&dialog).size(), 1u);
    Click(&dialog, "radioPgcfTo");
    EXPECT_TRUE(Shown(&dialog).empty());
    EXPECT_EQ(dialog.Direction(), kPgcfToBranch);
    EXPECT_TRUE(Child<QRadioButton>(&dialog, "radioPgcfTo")->isChecked());
    Click(&dialog, "radioPgcfFr");
    EXPECT_EQ(dialog.Direction(), kPgcfFromBranch);
}

TEST_F(PgcfScreenTest, OkSendsTheListedFileUnderItsCardNameAndEnds)
{
    Write(Folder("Eastgate") + "/PROGRAM/FILE021P.TXT", "x");
    // The fake library returns "0", which the dialog takes as success, so it closes accepted.
    FakeNetlink fake(m_dir / "calls", "0");
    CJexMsgBoxRecorder boxes;
    CJexPgcf dialog;
    dialog.command = "/SEND " + Program("Eastgate", "FILE021P.TXT");
    dialog.show();

    // Enter does nothing, wherever the focus is.
    QTest::keyClick(&dialog, Qt::Key_Return);
    Child<QPushButton>(&dialog, "buttonOk")->setFocus();
    QTest::keyClick(Child<QPushButton>(&dialog, "buttonOk"), Qt::Key_Return);
    QTest::keyClick(Child<QTreeWidget>(&dialog, "listPgcf"), Qt::Key_Enter);
    // Return on the dialog or on the focused OK button, and Enter on the list, neither sent
    // anything nor closed the dialog.
    EXPECT_TRUE(fake.Calls().empty());
    EXPECT_TRUE(dialog.isVisible());

    Click(&dialog, "buttonOk");
    EXPECT_TRUE(boxes.Texts().isEmpty());
    const auto calls = fake.Calls();
    ASSERT_EQ(calls.size(), 1u);
    // One line per row: S on the from-branch side, the card name, then the program file's path in
    // double quotes. The command carries " -lc" and neither " -i" nor " -t".
    EXPECT_EQ(calls[0].list, "S,FILE021P.021,\"" + Program("Eastgate", "FILE021P.TXT") + "\"\n");
    EXPECT_NE(calls[0].command.find(" -lc"), std::string::npos);
    EXPECT_EQ(calls[0].command.find(" -i"), std::string::npos);
    EXPECT_EQ(calls[0].command.find(" -t"), std::string::npos);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PgcfScreenTest, CancelEndsWithTheCancelResult)
{
    FakeNetlink fake(m_dir / "calls", "0");
    CJexPgcf dialog;
    // Clicks Cancel once DoModal shows the dialog.
    CModalDriver cancel([](QWidget* modal) {
        if (!qobject_cast<CJexPgcf*>(modal))
            return false;
        QTest::mouseClick(modal->findChild<QPushButton*>("buttonCancel"), Qt::LeftButton);
        return true;
    });
    // Cancel ends with Rejected and nothing sent.
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    EXPECT_TRUE(fake.Calls().empty());
}

TEST_F(PgcfScreenTest, FailedCopiesKeepTheDialogOpenWithItsRows)
{
    Write(Folder("Eastgate") + "/PROGRAM/FILE021P.TXT", "x");
    struct Case {
        const char* library;  // nullptr: a path where no library is
        const char* result;
        QStringList boxes;
        QString detail;  // under "Communication error.": the library's reason
    };
    // Result "6" from the fake library shows "Communication error." with the library's own message
    // as detail. The no-entry fake library and a path with no library each show their own message
    // first, then the same error with no detail.
    const Case cases[] = {
        {JEX_FAKE_NETLINK, "6", {"Communication error."}, "CF card folder not available: /media/card: no such folder"},
        {JEX_FAKE_NETLINK_NOENTRY, "0", {"InitNETLINK No Entry", "Communication error."}, ""},
        {nullptr, "0", {"NETLINK.DLL loading failed.", "Communication error."}, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own calls file. For the missing-library case the fake is still set
        // up, and the library path is then pointed at a file that does not exist.
        FakeNetlink fake(m_dir / ("calls" + std::to_string(++n)), c.result, c.library ? c.library : JEX_FAKE_NETLINK);
        fake.SetMessage("CF card folder not available: /media/card: no such folder");
        if (!c.library)
            CEcrTransfer::SetLibraryPath(m_dir / "no-such-library.so");
        CJexMsgBoxRecorder boxes;
        CJexPgcf dialog;
        dialog.command = "/SEND " + Program("Eastgate", "FILE021P.TXT");
        dialog.show();
        Click(&dialog, "buttonOk");
        // After any failure the last box is an error, the dialog stays open and its row remains
        // listed.
        EXPECT_EQ(boxes.Texts(), c.boxes) << n;
        ASSERT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ(boxes.Boxes().back().kind, JexMsgKind::Error);
        EXPECT_EQ(boxes.Boxes().back().detail, c.detail) << n;
        EXPECT_TRUE(dialog.isVisible()) << n;
        EXPECT_EQ(Shown(&dialog).size(), 1u) << n;
    }
}

TEST_F(PgcfScreenTest, ARowWithoutAFileNumberStopsOkBeforeAnythingIsCopied)
{
    // FILE000P gives the number "000", which the transfer list refuses.
    Write(Folder("Eastgate") + "/PROGRAM/FILE000P.TXT", "x");
    FakeNetlink fake(m_dir / "calls", "0");
    CJexMsgBoxRecorder boxes;
    CJexPgcf dialog;
    dialog.command = Program("Eastgate", "FILE000P.TXT");
    dialog.show();
    ASSERT_EQ(Shown(&dialog).size(), 1u);
    Click(&dialog, "buttonOk");
    // The refused number stops OK with the unknown-error box before the library is called, and the
    // dialog stays open.
    EXPECT_EQ(boxes.Texts(), QStringList{"Unkown error"});
    EXPECT_EQ(boxes.Boxes().front().kind, JexMsgKind::Error);
    EXPECT_TRUE(fake.Calls().empty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(PgcfScreenTest, CardFilesComeIntoTheListInNumberOrderAndTheWrongOnesAreSaid)
{
    // Millbrook with MZ3900 becomes current, and that model's receivable files decide which card
    // files are taken.
    MakeCurrent("Millbrook", "MZ3900");
    WriteCard("PLU.TXT", "n:P0021:\r\n");  // no file of this model
    WriteCard("GROUP.TXT", "n:P0006:\r\n");
    WriteCard("DEPT.TXT", "n:P0005:\r\n");
    WriteCard("REPORT.TXT", "n:P0116:\r\n");
    WriteCard("QDEPT.TXT", "n:Q0005:\r\n");
    WriteCard("a..b", "n:P0005:\r\n");
    WriteCard("comma,name", "n:P0005:\r\n");
    Write("elsewhere/GROUP.TXT", "n:P0007:\r\n");  // the card's GROUP.TXT is file 6
    FakeNetlink fake(m_dir / "calls", "0");
    CJexMsgBoxRecorder boxes;
    CJexPgcf dialog;
    dialog.show();
    ASSERT_EQ(dialog.Direction(), kPgcfToBranch);

    {
        // Of the eight chosen, only the card folder's GROUP.TXT (006) and DEPT.TXT (005) come in.
        // PLU (021, not in this model), REPORT (116), QDEPT (Q header), the two unsafe names and
        // the file outside the card folder are refused together, with a single message. The rows
        // sort by number, so 005 comes before 006 though GROUP was chosen first.
        auto chooser = ChooseFiles({Card("GROUP.TXT"), Card("PLU.TXT"), Card("DEPT.TXT"), Card("REPORT.TXT"),
                                    Card("QDEPT.TXT"), Card("a..b"), Card("comma,name"),
                                    Path("elsewhere/GROUP.TXT")});
        Click(&dialog, "buttonPgcfAd");
        EXPECT_TRUE(chooser->Done());
    }
    // The chooser opens in the card folder, takes existing files only and offers one all-files
    // filter.
    EXPECT_EQ(m_openedIn, QString::fromStdString(Card()));
    EXPECT_EQ(m_fileMode, QFileDialog::ExistingFiles);
    EXPECT_EQ(m_filters, QStringList{"All Files (*)"});
    EXPECT_EQ(boxes.Texts(), QStringList{"Wrong file specified"});
    EXPECT_EQ(Shown(&dialog), (std::vector<std::vector<QString>>{{"005", "Department", "DEPT.TXT"},
                                                                  {"006", "Group", "GROUP.TXT"}}));

    // More rows join those listed; a cancelled choice adds nothing.
    {
        // DEPT.TXT again: duplicates are allowed, so the rows become 005, 005, 006.
        auto chooser = ChooseFiles({Card("DEPT.TXT")});
        Click(&dialog, "buttonPgcfAd");
    }
    EXPECT_EQ(Shown(&dialog).size(), 3u);
    {
        CModalDriver cancel([](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            if (chooser)
                chooser->reject();
            return chooser != nullptr;
        });
        Click(&dialog, "buttonPgcfAd");
    }
    EXPECT_EQ(Shown(&dialog).size(), 3u);
    // The cancelled chooser added neither a row nor a message.
    EXPECT_EQ(boxes.Texts().size(), 1);

    // "Delete(&D)" takes the selected row, and nothing without one.
    auto* list = Child<QTreeWidget>(&dialog, "listPgcf");
    // With no row selected, Delete changes nothing. Selecting row 2, the 006 Group row, and
    // deleting it leaves the two DEPT rows.
    list->clearSelection();
    Click(&dialog, "buttonPgcfDe");
    EXPECT_EQ(Shown(&dialog).size(), 3u);
    list->setCurrentItem(list->topLevelItem(2));
    Click(&dialog, "buttonPgcfDe");
    EXPECT_EQ(Shown(&dialog).size(), 2u);

    Click(&dialog, "buttonOk");
    const auto calls = fake.Calls();
    ASSERT_EQ(calls.size(), 1u);
    // On the card side each line starts with R and names the card file, then the branch's program
    // file for its number: FILE005P.TXT under Millbrook, once for each DEPT row.
    EXPECT_EQ(calls[0].list, "R,DEPT.TXT,\"" + Program("Millbrook", "FILE005P.TXT") + "\"\nR,DEPT.TXT,\"" +
                                 Program("Millbrook", "FILE005P.TXT") + "\"\n");
    EXPECT_NE(calls[0].command.find(" -lc"), std::string::npos);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PgcfScreenTest, ProgrammingFilesChosenInSelectFilesAreSentUnderTheirCardNames)
{
    MakeCurrent("Millbrook", "MZ3900");
    Write(Folder("Millbrook") + "/PROGRAM/FILE058P.DAT", "journal");  // never sent: denied
    FakeNetlink fake(m_dir / "calls", "0");
    CJexMsgBoxRecorder boxes;
    CJexPgcf dialog;
    dialog.command = "/SEND " + Program("Millbrook", "FILE024P.TXT");
    dialog.show();
    ASSERT_EQ(dialog.Direction(), kPgcfFromBranch);

    {
        // The first Select Files run is cancelled, so only the row from the command remains.
        auto select = TickFiles({"047", "005"}, false);
        Click(&dialog, "buttonPgcfAd");
        EXPECT_TRUE(select->Done());
    }
    EXPECT_EQ(Shown(&dialog).size(), 1u);
    // The files present in the program folder that may be sent.
    EXPECT_TRUE(m_offered.contains("005 : Department"));
    EXPECT_TRUE(m_offered.contains("047 : Logo Receipt Top"));
    EXPECT_FALSE(m_offered.contains("058 : Electronic Journal"));
    EXPECT_FALSE(m_offered.contains("033 : Endorsement"));
    {
        // Ticking 047 and 005 adds their rows beside the command's 024, sorted 005, 024, 047, each
        // card name built from its number.
        auto select = TickFiles({"047", "005"});
        Click(&dialog, "buttonPgcfAd");
        EXPECT_TRUE(select->Done());
    }
    EXPECT_EQ(Shown(&dialog), (std::vector<std::vector<QString>>{{"005", "Department", "FILE005P.005"},
                                                                  {"024", "Report Header", "FILE024P.024"},
                                                                  {"047", "Logo Receipt Top", "FILE047P.047"}}));
    Click(&dialog, "buttonOk");
    EXPECT_TRUE(boxes.Texts().isEmpty());
    const auto calls = fake.Calls();
    ASSERT_EQ(calls.size(), 2u);  // the text files, then the data file
    EXPECT_EQ(calls[0].list, "S,FILE005P.005,\"" + Program("Millbrook", "FILE005P.TXT") + "\"\nS,FILE024P.024,\"" +
                                 Program("Millbrook", "FILE024P.TXT") + "\"\n");
    // The data file goes alone in the second call, under the same card-name rule as the text
    // files.
    EXPECT_EQ(calls[1].list, "S,FILE047P.047,\"" + Program("Millbrook", "FILE047P.DAT") + "\"\n");
    for (const FakeNetlinkCall& call : calls) {
        EXPECT_NE(call.command.find(" -lc"), std::string::npos);
        // Each call names the current model's profile, MZ3900.ini.
        EXPECT_NE(call.command.find("MZ3900.ini"), std::string::npos);
    }
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// ---- end to end through the suite's own library -----------------------------------------------------------------

class PgcfEndToEndTest : public PgcfScreenTest {
protected:
    // Every end-to-end test runs on Millbrook with the card folder present and the suite's copying
    // library. The previous library path is kept.
    void SetUp() override
    {
        PgcfScreenTest::SetUp();
        MakeCurrent("Millbrook", "MZ3900");
        fs::create_directories(Card());
        m_previous = CEcrTransfer::LibraryPath();
        CEcrTransfer::SetLibraryPath(JEX_REAL_NETLINK);
    }
    // The library path is put back before the base teardown, so later tests see the path they had
    // before.
    void TearDown() override
    {
        CEcrTransfer::SetLibraryPath(m_previous);
        PgcfScreenTest::TearDown();
    }
    std::string m_previous;
};

TEST_F(PgcfEndToEndTest, ACardFileIsCopiedIntoTheProgramFolder)
{
    // The card bytes include non-printable bytes and differ from the program file, so the final
    // comparison shows an exact copy.
    const std::string bytes = "n:P0005:\r\n00001,\"DEPT 1      \",\"01\"\r\n\x01\xff\r\n";
    WriteCard("DEPT05.TXT", bytes);
    const std::string before = Read(Folder("Millbrook") + "/PROGRAM/FILE005P.TXT");
    ASSERT_NE(before, bytes);
    CJexMsgBoxRecorder boxes;
    CJexPgcf dialog;
    dialog.show();
    {
        auto chooser = ChooseFiles({Card("DEPT05.TXT")});
        Click(&dialog, "buttonPgcfAd");
    }
    ASSERT_EQ(Shown(&dialog), (std::vector<std::vector<QString>>{{"005", "Department", "DEPT05.TXT"}}));
    Click(&dialog, "buttonOk");
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The program file now matches the card file byte for byte, and the card file stays where it
    // was.
    EXPECT_EQ(Read(Folder("Millbrook") + "/PROGRAM/FILE005P.TXT"), bytes);
    EXPECT_EQ(Read("CF_Card/AUTOPGM/DEPT05.TXT"), bytes);
}

TEST_F(PgcfEndToEndTest, ATextAndADataFileAreCopiedOntoTheCard)
{
    CJexMsgBoxRecorder boxes;
    CJexPgcf dialog;
    dialog.show();
    // Nothing is named in the command, so the from-branch side has to be chosen.
    Click(&dialog, "radioPgcfFr");
    {
        auto select = TickFiles({"005", "047"});
        Click(&dialog, "buttonPgcfAd");
        EXPECT_TRUE(select->Done());
    }
    ASSERT_EQ(Shown(&dialog).size(), 2u);
    Click(&dialog, "buttonOk");
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::string text = Read(Folder("Millbrook") + "/PROGRAM/FILE005P.TXT");
    const std::string data = Read(Folder("Millbrook") + "/PROGRAM/FILE047P.DAT");
    ASSERT_FALSE(text.empty());
    ASSERT_FALSE(data.empty());
    // The card ends up with exactly these two files, each under its card name and holding the
    // program file's bytes.
    EXPECT_EQ(Read("CF_Card/AUTOPGM/FILE005P.005"), text);
    EXPECT_EQ(Read("CF_Card/AUTOPGM/FILE047P.047"), data);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Card()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"FILE005P.005", "FILE047P.047"}));
}

// What the card holds after "CF Data from Branch" comes back through "CF Data to Branch": a text
// file (whose first line is its C line) and a data file (whose first line is the bare header).
TEST_F(PgcfEndToEndTest, FilesPutOnTheCardComeBackIntoTheBranch)
{
    const std::string textPath = Folder("Millbrook") + "/PROGRAM/FILE005P.TXT";
    const std::string dataPath = Folder("Millbrook") + "/PROGRAM/FILE047P.DAT";
    const std::string text = Read(textPath);
    const std::string data = Read(dataPath);
    ASSERT_TRUE(text.starts_with("\"C\",\"n:P0005:\"\r\n"));
    ASSERT_TRUE(data.starts_with("n:P0047:"));
    CJexMsgBoxRecorder boxes;
    {
        // The first dialog lives in its own block and is gone before the second one opens.
        CJexPgcf dialog;
        dialog.show();
        Click(&dialog, "radioPgcfFr");
        auto select = TickFiles({"005", "047"});
        Click(&dialog, "buttonPgcfAd");
        ASSERT_EQ(Shown(&dialog).size(), 2u);
        Click(&dialog, "buttonOk");
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    Write("Data/ECR_Def/Millbrook/PROGRAM/FILE005P.TXT", "changed since");
    // With the data file removed, its return after OK can only come from the card.
    fs::remove(Path(dataPath));

    CJexPgcf dialog;
    dialog.show();
    ASSERT_EQ(dialog.Direction(), kPgcfToBranch);
    {
        // Chosen in reverse order, the rows still come out as 005 then 047. Both card files pass
        // the header check: the text file through its quoted C line, the data file through its
        // bare header line.
        auto chooser = ChooseFiles({Card("FILE047P.047"), Card("FILE005P.005")});
        Click(&dialog, "buttonPgcfAd");
        EXPECT_TRUE(chooser->Done());
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(Shown(&dialog), (std::vector<std::vector<QString>>{{"005", "Department", "FILE005P.005"},
                                                                  {"047", "Logo Receipt Top", "FILE047P.047"}}));
    Click(&dialog, "buttonOk");
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Both program files are back exactly as they were when sent to the card.
    EXPECT_EQ(Read(textPath), text);
    EXPECT_EQ(Read(dataPath), data);
}

TEST_F(PgcfEndToEndTest, AFailedCopyIsSaidAndChangesNothing)
{
    // A card file that went away between the choice and OK.
    WriteCard("DEPT05.TXT", "n:P0005:\r\n");
    const std::string before = Read(Folder("Millbrook") + "/PROGRAM/FILE005P.TXT");
    CJexMsgBoxRecorder boxes;
    CJexPgcf dialog;
    dialog.show();
    {
        auto chooser = ChooseFiles({Card("DEPT05.TXT")});
        Click(&dialog, "buttonPgcfAd");
    }
    // The card file is removed after it was listed and before OK, so the library's copy fails.
    fs::remove(Card("DEPT05.TXT"));
    Click(&dialog, "buttonOk");
    // The failure shows the communication error, keeps the dialog open and leaves the program file
    // as it was.
    EXPECT_EQ(boxes.Texts(), QStringList{"Communication error."});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Read(Folder("Millbrook") + "/PROGRAM/FILE005P.TXT"), before);
}

} // namespace
