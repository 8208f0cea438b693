// The program transfer dialog and its file picker: their rules without a window (the file a
// command names, lines and ECR lists at start, what a line button enables, what OK hands the
// engine, what a result shows, which files the picker offers and hands back), then both
// dialogs as the operator sees them, offscreen over a copy of the demo installation, with a
// communication library that records the command and list file of every call.

#include "BranchTestInstall.h"
#include "CJexCtrlApi.h"
#include "CJexPgco.h"
#include "CJexPgcoef.h"
#include "CTransferProgressDlg.h"
#include "FakeNetlink.h"
#include "JexScrTest.h"
#include "PgcoRules.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Builds a file entry from its number, text flag, deny bits, title and a generated name, so that
// File(47, "Logo", 0, false) gives the text flag 0 and the name "FILE047P.DAT". %03u pads to at
// least three digits and keeps longer numbers whole.
_ECRFile_Information File(std::uint16_t no, std::string title, std::uint32_t deny = 0, bool text = true)
{
    // 32 bytes hold the longest name any 16-bit number can produce: "FILE", five digits, "P.",
    // three letters and the terminator come to 15.
    char name[32];
    std::snprintf(name, sizeof name, "FILE%03uP.%s", no, text ? "TXT" : "DAT");
    return {no, text ? 1u : 0u, deny, std::move(title), name};
}

// Builds a connection record that is in use by default, with no IP address, kJexNoFtpPort and the
// login "ecrftp" unless a test passes its own address or credentials.
_BaseDefinition_ConnectECRInformation Ecr(std::uint16_t no, std::string name, std::uint32_t inUse = 1,
                                          std::string ip = "", std::string login = "ecrftp",
                                          std::string password = "pw")
{
    return {no, inUse, std::move(name), std::move(ip), kJexNoFtpPort, std::move(login), std::move(password)};
}

// Reduces a file list to its numbers in their original order, so the tests can compare both order
// and duplicates with a plain vector.
std::vector<std::uint16_t> Numbers(const PgcoFileList& files)
{
    std::vector<std::uint16_t> numbers;
    for (const _ECRFile_Information& file : files)
        numbers.push_back(file.fileNo);
    return numbers;
}

// ---- rules ------------------------------------------------------------------------------------

TEST(PgcoRules, CommandNamesAFileOnlyAfterItsLastSeparator)
{
    // Each case pairs a command with the file number expected from it, or nullopt when no number
    // is found. Only the text after the last '/' or '\' is read, and "FILE0123P.TXT" yields 12
    // because exactly three characters follow "FILE".
    const struct {
        const char* command;
        std::optional<int> fileNo;
    } cases[] = {
        {"/SEND \"C:\\Shop\\Data\\PROGRAM\\FILE090P.DAT\"", 90},
        {"/SEND /srv/shop/PROGRAM/FILE001P.TXT", 1},
        {"/srv/shop/PROGRAM/file012p.txt", 12},  // letter case does not matter
        {"C:\\shop/PROGRAM\\FiLe795P.TXT", 795},
        {"/RECEIVE", std::nullopt},
        {"FILE001P.TXT", std::nullopt},  // no separator: nothing is looked at
        {"/x/PROGRAM/", std::nullopt},
        {"/x/FILE", std::nullopt},
        {"/x/FILExyzP.TXT", std::nullopt},
        {"/x/FIL001P.TXT", std::nullopt},
        {"/x/FILE7", 7},
        {"/x/FILE12P", 12},
        {"/x/FILE0123P.TXT", 12},  // three characters only
        {"/x/FILE 01P.TXT", std::nullopt},
        {"", std::nullopt},
    };
    // The command is streamed with each failure so that the failing case can be identified inside
    // the table.
    for (const auto& c : cases)
        EXPECT_EQ(PgcoCommandFileNo(c.command), c.fileNo) << c.command;
}

// The function bits are 0x1 Online, 0x2 Inline and 0x4 FTP, as the case comments show. The line
// values are 1, 2 and 4, and 0 means no line is checked.
TEST(PgcoRules, StartingLineFollowsTheOfferedLinesThePreferredOneAndTheConnectionList)
{
    // In the expected state, the first three flags follow the offered lines and the fourth value
    // is the starting line. The fifth flag is false for FTP unless the all-files switch is set.
    const struct {
        std::int32_t functions;
        std::int32_t line;
        bool anyEcr;
        bool ftpAllFiles;
        PgcoLineState expected;
    } cases[] = {
        // Online and the preferred line
        {0x7, 1, true, false, {true, true, true, 1, true, false, false}},
        {0x7, 2, true, false, {true, true, true, 2, true, true, false}},
        {0x7, 4, true, false, {true, true, true, 4, false, false, true}},
        {0x7, 4, true, true, {true, true, true, 4, true, false, true}},
        {0x3, 4, true, false, {true, true, false, 1, true, false, false}},
        // FTP alone: checked when the branch has ECRs, whatever the preferred line
        {0x4, 1, true, false, {false, false, true, 4, false, false, true}},
        {0x4, 1, true, true, {false, false, true, 4, true, false, true}},
        {0x4, 1, false, false, {false, false, true, 0, true, false, false}},
        // without Online, Inline wins over an FTP that is not preferred
        {0x6, 1, true, false, {false, true, true, 2, true, true, false}},
        {0x2, 0, true, false, {false, true, false, 2, true, true, false}},
        {0x2, 0, false, false, {false, true, false, 0, true, false, false}},
        {0x1, 4, true, false, {true, false, false, 1, true, false, false}},
        {0x0, 1, true, false, {false, false, false, 0, true, false, false}},
        {0x8, 1, true, false, {false, false, false, 0, true, false, false}},
    };
    // Each case gets fresh rules, so the switch and the ECR list from one case never carry over to
    // the next.
    for (const auto& c : cases) {
        CPgcoRules rules;
        // Only the branch name, the FTP all-files switch and the connection list change between
        // cases; the other two arguments stay empty.
        rules.SetForTest("B", c.ftpAllFiles, {}, c.anyEcr ? PgcoCnctList{Ecr(1, "Till 1")} : PgcoCnctList{}, "");
        EXPECT_EQ(rules.StartLines(c.functions, c.line), c.expected)
            << "functions " << c.functions << " line " << c.line << " ecr " << c.anyEcr;
    }
}

// A PgcoLineClick holds optional fields, and an empty field leaves its control as it is. The
// reset() calls below rely on this to express "not touched".
TEST(PgcoRules, FtpButtonTakesAllFilesAwayWithoutTheSwitch)
{
    CPgcoRules rules;
    rules.SetForTest("B", false, {}, {}, "");
    PgcoLineClick expected;
    expected.inlineList = false;
    expected.allFiles = false;
    expected.ok = false;
    expected.ftpList = true;
    expected.showFtpDetails = true;
    // Without FTP_AF, the FTP click disables the Inline list, all files and OK, then enables the
    // FTP list and shows the FTP details.
    EXPECT_EQ(rules.LineClicked(kTransferLineFtp, true, true, true), expected);
    expected.ok.reset();  // "OK" stays as it was when another mode is chosen
    expected.ftpList.reset();
    expected.showFtpDetails = false;
    // The same FTP click with its second argument false hides the details and leaves OK and the
    // FTP list alone.
    EXPECT_EQ(rules.LineClicked(kTransferLineFtp, false, true, false), expected);

    // With the switch on, FTP keeps all files available and still does not touch OK.
    rules.SetForTest("B", true, {}, {}, "");
    const PgcoLineClick withSwitch = rules.LineClicked(kTransferLineFtp, true, false, false);
    EXPECT_EQ(withSwitch.allFiles, true);
    EXPECT_FALSE(withSwitch.ok.has_value());

    // An Inline click enables OK and all files again and disables the FTP list. It leaves the
    // Inline list unset, which is why an empty list stays disabled.
    const PgcoLineClick inlineClick = rules.LineClicked(kTransferLineInline, true, false, true);
    EXPECT_EQ(inlineClick.ok, true);
    EXPECT_EQ(inlineClick.allFiles, true);
    EXPECT_EQ(inlineClick.ftpList, false);
    EXPECT_FALSE(inlineClick.inlineList.has_value());  // an empty list stays disabled
    // Online disables both ECR lists and enables OK.
    const PgcoLineClick onlineClick = rules.LineClicked(kTransferLineOnline, true, true, true);
    EXPECT_EQ(onlineClick.inlineList, false);
    EXPECT_EQ(onlineClick.ftpList, false);
    EXPECT_EQ(onlineClick.ok, true);
}

TEST(PgcoRules, RequestCarriesLineEcrAndFilesOrTheResultWithoutTransfer)
{
    CPgcoRules rules;
    // There are three records, and the one for ECR 2 is not in use. A position counts records in
    // this full list, as Record() shows below, so position 2 means ECR 7.
    rules.SetForTest("Eastgate", false, {},
                     {Ecr(1, "Till 1"), Ecr(2, "", 0), Ecr(7, "Kiosk", 1, "10.0.0.7", "kiosk", "k10sk")}, "");
    const PgcoFileList selection{File(1, "A"), File(47, "Logo", 0, false), File(3, "C")};

    const PgcoTransferRequest ftp = rules.Request(kTransferLineFtp, kPgcoSend, 2, selection);
    ASSERT_TRUE(ftp.run);
    EXPECT_EQ(ftp.direction, TransferDirection::Send);
    EXPECT_EQ(ftp.target.line, 4);
    EXPECT_EQ(ftp.target.terminal, 7);
    EXPECT_EQ(ftp.target.loginName, "kiosk");
    EXPECT_EQ(ftp.target.password, "k10sk");
    EXPECT_EQ(ftp.target.branchName, "Eastgate");
    EXPECT_EQ(ftp.line, 4);
    EXPECT_EQ(ftp.terminal, 7);
    ASSERT_EQ(ftp.files.size(), 3u);
    EXPECT_EQ(ftp.files[1].fileNo, 47);
    // No TransferFile in the request carries a name, only the entries copied from the selection.
    for (const TransferFile& file : ftp.files)
        EXPECT_FALSE(file.name.has_value());

    // Inline at position 0 reaches ECR 1 and carries no login, since credentials appear only on
    // the FTP path above.
    const PgcoTransferRequest inl = rules.Request(kTransferLineInline, kPgcoReceive, 0, selection);
    ASSERT_TRUE(inl.run);
    EXPECT_EQ(inl.direction, TransferDirection::Receive);
    EXPECT_EQ(inl.target.terminal, 1);
    EXPECT_TRUE(inl.target.loginName.empty());

    const PgcoTransferRequest online = rules.Request(kTransferLineOnline, kPgcoSend, 2, selection);
    ASSERT_TRUE(online.run);
    EXPECT_EQ(online.line, 1);
    EXPECT_FALSE(online.terminal.has_value());
    EXPECT_EQ(online.target.terminal, 0);

    // No ECR behind the list entry: nothing goes and the caller's line and ECR stay.
    for (int position : {-1, 3, 99}) {
        // -1, 3 and 99 all fall outside the three records, so the request neither runs nor reports
        // a line or terminal back.
        const PgcoTransferRequest none = rules.Request(kTransferLineInline, kPgcoSend, position, selection);
        EXPECT_FALSE(none.run);
        EXPECT_EQ(none.result, kPgcoNoEcr);
        EXPECT_FALSE(none.line.has_value());
        EXPECT_FALSE(none.terminal.has_value());
    }
    // No direction: -1 on Online, 0x8000 on the network lines.
    EXPECT_EQ(rules.Request(kTransferLineOnline, 0, -1, selection).result, -1);
    EXPECT_EQ(rules.Request(kTransferLineFtp, 0, 0, selection).result, kPgcoNoEcr);
    EXPECT_FALSE(rules.Request(kTransferLineFtp, 0, 0, selection).run);
    // No line: nothing to do.
    const PgcoTransferRequest noLine = rules.Request(0, kPgcoSend, 0, selection);
    EXPECT_FALSE(noLine.run);
    EXPECT_EQ(noLine.result, 0);
}

TEST(PgcoRules, ResultOutcome)
{
    // The first field is true only for 0 and for a transfer that ended Ok. The two lists hold the
    // texts shown first and the error shown after them.
    EXPECT_EQ(PgcoResultOutcome(0), (PgcoOutcome{true, {}, {}}));
    // kPgcoNoEcr gives two boxes, first the unknown-error text with its value and then the
    // communication error. The Inline test below observes the same pair.
    EXPECT_EQ(PgcoResultOutcome(kPgcoNoEcr), (PgcoOutcome{false, {"UnKnown Error value=32768"}, {"Communication error."}}));
    // Every other engine code, whether negative or positive, gives only the communication error.
    for (int result : {-1, 2, 5, -3, -6, 6})
        EXPECT_EQ(PgcoResultOutcome(result), (PgcoOutcome{false, {}, {"Communication error."}})) << result;
    // Stopped by the operator: nothing to say, and the dialog stays.
    EXPECT_EQ(PgcoResultOutcome(kTransferCancelled), (PgcoOutcome{false, {}, {}}));
    // After a transfer, whatever the engine said before.
    EXPECT_EQ(PgcoResultOutcome(TransferOutcome{}), (PgcoOutcome{true, {}, {}}));
    // A per-file note inside an Ok outcome still counts as done and shows nothing.
    EXPECT_EQ(PgcoResultOutcome(TransferOutcome{TransferCode::Ok, {{"Not Found x", true}}}), (PgcoOutcome{true, {}, {}}));
    EXPECT_EQ(PgcoResultOutcome(TransferOutcome{TransferCode::Cancelled}), (PgcoOutcome{false, {}, {}}));
    // TransferCodeName labels whichever failure code breaks the expectation.
    for (TransferCode code : {TransferCode::NoProfile, TransferCode::NoBranch, TransferCode::NotLoaded,
                              TransferCode::NoEntry, TransferCode::NoListFile, TransferCode::Failed})
        EXPECT_EQ(PgcoResultOutcome(TransferOutcome{code}), (PgcoOutcome{false, {}, {"Communication error."}}))
            << TransferCodeName(code);
}

TEST(PgcoRules, EcrEntriesAndTexts)
{
    CPgcoRules rules;
    rules.SetForTest("B", false, {}, {Ecr(1, "Till 1"), Ecr(2, "", 1), Ecr(3, "Spare", 0), Ecr(12, "")}, "");
    // Only records in use are listed, and a blank name becomes "?ECR" plus two digits. The second
    // value is the record's index in the full list, so ECR 12 keeps index 3 although ECR 3 is left
    // out.
    EXPECT_EQ(rules.EcrEntries(), (std::vector<TransferEcrEntry>{{"Till 1", 0}, {"?ECR02", 1}, {"?ECR12", 3}}));
    EXPECT_EQ(rules.Record(3)->ecrNo, 12);
    // Index 4 is one past the four records, and -1 comes before them; both give null.
    EXPECT_EQ(rules.Record(4), nullptr);
    EXPECT_EQ(rules.Record(-1), nullptr);
    const auto ecr = Ecr(5, "x", 1, "192.168.0.5", "user");
    EXPECT_EQ(TransferIpAddressText(ecr), "IP Address: 192.168.0.5");
    EXPECT_EQ(TransferLoginNameText(ecr), "Login Name: user");
    // Numbers are padded to three digits, and 1234 is kept whole.
    EXPECT_EQ(PgcoFileNoText(7), "007");
    EXPECT_EQ(PgcoFileNoText(1234), "1234");
}

TEST(PgcoRules, DeleteTakesOneEntryPerNumber)
{
    PgcoFileList selection{File(1, "A"), File(2, "B"), File(1, "A"), File(3, "C")};
    // Each number removes one matching entry. 3 removes C, 1 removes only the first A, and 9
    // matches nothing, which leaves {2, 1} in the original order.
    PgcoDeleteFiles(selection, {3, 1, 9});
    EXPECT_EQ(Numbers(selection), (std::vector<std::uint16_t>{2, 1}));
}

TEST(PgcoefRules, OfferedFilesLeaveOutAllDataOrCardFilesAndTheDeniedDirection)
{
    // The list mixes a denied send, a denied receive, file 90, a file with only view and edit
    // denied, and file 0.
    const PgcoFileList list{File(1, "A", ECRFILE_DENY_SEND), File(16, "B"), File(90, "All"), File(116, "C"),
                            File(911, "D", ECRFILE_DENY_RECEIVE), File(5, "E", ECRFILE_DENY_VIEW | ECRFILE_DENY_EDIT),
                            File(0, "not a number")};
    // The receive filter drops 911 (denied receive), 90 and 0. It keeps 1, because only its send
    // is denied, and keeps 5, because view and edit bits do not matter.
    EXPECT_EQ(Numbers(PgcoefOffered(list, kPgcoReceiveFilter, false)), (std::vector<std::uint16_t>{1, 16, 116, 5}));
    // Filter 0 offers exactly what the receive filter does.
    EXPECT_EQ(Numbers(PgcoefOffered(list, 0, false)), (std::vector<std::uint16_t>{1, 16, 116, 5}));
    // The send filter drops 1 instead of 911.
    EXPECT_EQ(Numbers(PgcoefOffered(list, kPgcoSendFilter, false)), (std::vector<std::uint16_t>{16, 116, 911, 5}));
    // With the last argument true, the send list keeps 90, 911 and 5 but drops 16 and 116, while 1
    // stays denied.
    EXPECT_EQ(Numbers(PgcoefOffered(list, kPgcoSendFilter, true)), (std::vector<std::uint16_t>{90, 911, 5}));
}

TEST(PgcoefRules, ChecksFollowTheSelectionAndOkHandsBackTheTickedFiles)
{
    const PgcoFileList offered{File(1, "Fixed Totalizer"), File(4, "PLU"), File(47, "Logo", 0, false)};
    // A line is the three-digit number, " : " and the title.
    EXPECT_EQ(PgcoefLineText(offered[0]), "001 : Fixed Totalizer");
    // A selected file whose title changed since is not the same line; repeated files tick once.
    const PgcoFileList selection{File(47, "Logo", 0, false), File(4, "Old PLU"), File(47, "Logo", 0, false)};
    // A file is ticked only when both number and title match, so "Old PLU" leaves PLU unticked.
    // File 47, selected twice, ticks its one line.
    const std::vector<bool> checks = PgcoefInitialChecks(offered, selection);
    EXPECT_EQ(checks, (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(PgcoefAllChecked(checks));
    EXPECT_TRUE(PgcoefAllChecked({true, true}));
    // An empty check list counts as all ticked. The picker test at the end depends on this.
    EXPECT_TRUE(PgcoefAllChecked({}));

    // The chosen files are the offered entries whose check is true, in offered order.
    const PgcoFileList chosen = PgcoefChosen(offered, {true, false, true}, false);
    EXPECT_EQ(chosen, (PgcoFileList{offered[0], offered[2]}));
    // In card form each name becomes FILE###P.### with the padded number as extension, for example
    // 47 gives FILE047P.047, and the title is kept.
    const PgcoFileList card = PgcoefChosen(offered, {true, true, true}, true);
    ASSERT_EQ(card.size(), 3u);
    EXPECT_EQ(card[0].fileName, "FILE001P.001");
    EXPECT_EQ(card[1].fileName, "FILE004P.004");
    EXPECT_EQ(card[2].fileName, "FILE047P.047");
    EXPECT_EQ(card[2].title, "Logo");
}

// ---- over the demo installation ---------------------------------------------------------------

constexpr std::string_view kProfile = "Data/ECR_Def/Eastgate/MZ4150.ini";
// The program folder, relative to the installation copy, where a send expects its files.
constexpr std::string_view kProgram = "Data/ECR_Def/Eastgate/PROGRAM";

// Each test works on a fresh copy of the demo installation, edited in SetUp, with a fake library
// recording into it.
class PgcoTest : public BranchTestInstall {
protected:
    void SetUp() override
    {
        BranchTestInstall::SetUp();
        // File 90 holds all of an ECR's data; the demo model does not list it.
        Edit(kProfile, "[PGMFILES]\r\n", "[PGMFILES]\r\n090=All Data\r\n");
        // Listing 90 among DATAFILES makes it a data file, so it is sent without a text pass.
        Edit(kProfile, "DATAFILES=47,", "DATAFILES=47,90,");
        // Addresses for ECR 1 and ECR 3 go into a [TCP/IP] section ahead of [TCP_IP]. The labels
        // below show .11 for ECR 1 and .13 for ECR 3 read from it.
        Edit(kProfile, "[TCP_IP]\r\n", "[TCP/IP]\r\nECR01=192.168.1.11\r\nECR03=192.168.1.13\r\n[TCP_IP]\r\n");
        // The fake records each call under m_dir/calls. Its results string "0" is replaced per
        // test by SetResults, where "6,0" fails the first call and lets the second succeed.
        m_fake = std::make_unique<FakeNetlink>(m_dir / "calls", "0");
    }
    void TearDown() override
    {
        // The fake is released before the base teardown, because it records into a folder under
        // m_dir.
        m_fake.reset();
        BranchTestInstall::TearDown();
    }

    // Replaces the first occurrence only, and the profile's \r\n line ends must match exactly.
    void Edit(std::string_view file, std::string_view from, std::string_view to)
    {
        std::string text = Read(file);
        const std::size_t at = text.find(from);
        // ASSERT_NE returns only from this helper, so on a miss the test goes on with the file
        // unchanged and the failure recorded.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        Write(file, text);
    }
    // Adds SELECT_STRING=FTP_AF to [SCREEN_PGM] of Orlak.ini. The rules read this as the FTP
    // all-files switch.
    void SetFtpAllFiles() { Edit("Data/Orlak.ini", "[SCREEN_PGM]\r\n", "[SCREEN_PGM]\r\nSELECT_STRING=FTP_AF\r\n"); }
    // Puts file 90 into the program folder, which a send of All Data requires.
    void WriteAllData() { Write(std::string(kProgram) + "/FILE090P.DAT", "all data"); }
    // Returns an absolute path, for example ProgramFile(47, "DAT") gives the program folder plus
    // "/FILE047P.DAT", which is the form the list files hold.
    std::string ProgramFile(int no, const char* ext = "TXT") const
    {
        char name[32];
        std::snprintf(name, sizeof name, "/FILE%03dP.%s", no, ext);
        return Path(kProgram) + name;
    }
    // Quotes the path as a /SEND command, so the parser must read past the closing quote, as the
    // rule test's first case does.
    std::string SendCommand(int no, const char* ext = "TXT") const { return "/SEND \"" + ProgramFile(no, ext) + "\""; }

    // The public fields are set before show() because the dialog acts on them when shown, starting
    // a named file at once. processEvents lets that start run before the test looks.
    std::unique_ptr<CJexPgco> Open(std::int32_t direction, std::string command, std::int32_t functions,
                                   std::int32_t line)
    {
        auto dialog = std::make_unique<CJexPgco>();
        dialog->direction = direction;
        dialog->command = std::move(command);
        dialog->functions = functions;
        dialog->line = line;
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    template <class T>
    static T* Child(QWidget* dialog, const char* name)
    {
        // Controls are found by object name. A missing one records a failure and returns null, so
        // later lines only crash instead of hiding the cause.
        T* child = dialog->findChild<T*>(QString::fromLatin1(name));
        if (!child)
            ADD_FAILURE() << "no control " << name;
        return child;
    }
    // Joins the number and title columns, for example "001 Fixed Totalizer".
    static QStringList Rows(QWidget* dialog)
    {
        QStringList rows;
        auto* list = Child<QTreeWidget>(dialog, "listFiles");
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            rows << list->topLevelItem(row)->text(0) + " " + list->topLevelItem(row)->text(1);
        return rows;
    }

    // The command after the quoted list file, which must be one of ours in the temporary folder.
    static std::string CommandTail(const std::string& command)
    {
        // The command starts with the quoted list file, for example "\"…/_$C1_…\" -lo -d…", and
        // the part after the closing quote is returned.
        EXPECT_EQ(command.substr(0, 1), "\"");
        const std::size_t end = command.find('"', 1);
        EXPECT_NE(end, std::string::npos);
        const std::filesystem::path list = command.substr(1, end - 1);
        EXPECT_EQ(list.filename().string().substr(0, 5), "_$C1_") << command;
        // The list file must already be gone once the call has returned.
        EXPECT_FALSE(std::filesystem::exists(list)) << "list file left behind";
        return command.substr(end + 1);
    }
    // The profile argument as it appears in each expected command tail.
    std::string ProfileArg() const { return " -d\"" + Path("Data/ECR_Def/Eastgate/MZ4150.ini") + "\""; }

    std::unique_ptr<FakeNetlink> m_fake;
};

TEST_F(PgcoTest, RulesStartFromTheCommandAndRedisplayPerMode)
{
    CPgcoRules rules;
    // Load reads the branch, model, switch and file lists from the installation copy.
    rules.Load();
    EXPECT_EQ(rules.BranchName(), "Eastgate");
    EXPECT_EQ(rules.EcrModel(), "MZ4150");
    EXPECT_FALSE(rules.FtpAllFiles());
    ASSERT_TRUE(rules.AllDataEntry().has_value());
    EXPECT_EQ(rules.AllDataEntry()->fileName, "FILE090P.DAT");

    // All Data, sent only when its file is in the program folder; received in any case.
    const PgcoSelection missing = rules.Start(SendCommand(90, "DAT"), kPgcoSend);
    EXPECT_EQ(missing.mode, PgcoMode::AllData);
    EXPECT_TRUE(missing.files.empty());
    EXPECT_FALSE(missing.listEnabled);
    EXPECT_FALSE(missing.addEnabled);
    // A receive selects file 90 whether or not it exists.
    EXPECT_EQ(Numbers(rules.Start(SendCommand(90, "DAT"), kPgcoReceive).files), (std::vector<std::uint16_t>{90}));
    WriteAllData();
    // Once the file is written, the same send selects it.
    EXPECT_EQ(Numbers(rules.Start(SendCommand(90, "DAT"), kPgcoSend).files), (std::vector<std::uint16_t>{90}));
    EXPECT_EQ(Numbers(rules.Redisplay(PgcoMode::AllData, true).files), (std::vector<std::uint16_t>{90}));

    // Naming any other file selects it one by one and keeps Add enabled.
    const PgcoSelection one = rules.Start(SendCommand(4), kPgcoSend);
    EXPECT_EQ(one.mode, PgcoMode::Individually);
    EXPECT_EQ(Numbers(one.files), (std::vector<std::uint16_t>{4}));
    EXPECT_TRUE(one.addEnabled);
    // File 911 is named but cannot be chosen, as the comment says, so nothing is selected.
    EXPECT_TRUE(rules.Start(SendCommand(911), kPgcoSend).files.empty());  // may not be received
    EXPECT_TRUE(rules.Start("/RECEIVE", kPgcoReceive).files.empty());

    // All files: the files present for a send, every receivable one otherwise; never file 90.
    const PgcoSelection sendAll = rules.Redisplay(PgcoMode::AllFiles, true);
    EXPECT_FALSE(sendAll.addEnabled);
    EXPECT_TRUE(sendAll.listEnabled);
    // The 22 files present in the demo program folder, in list order.
    const std::vector<std::uint16_t> present{1, 2, 3, 4, 5, 6, 7, 12, 22, 24, 25, 32, 42, 47, 74, 96, 127, 701, 795,
                                             800, 900, 903};
    EXPECT_EQ(Numbers(sendAll.files), present);
    const std::vector<std::uint16_t> receivable = Numbers(rules.Redisplay(PgcoMode::AllFiles, false).files);
    // Every receivable file except 90, so the list is exactly one shorter.
    EXPECT_EQ(receivable.size(), rules.Receivable().size() - 1);
    EXPECT_EQ(std::count(receivable.begin(), receivable.end(), 90), 0);
    // File 33 is absent from the folder yet is still received, while 911 never is.
    EXPECT_EQ(std::count(receivable.begin(), receivable.end(), 33), 1);
    EXPECT_EQ(std::count(receivable.begin(), receivable.end(), 911), 0);
    // Switching back to one by one starts from an empty selection.
    EXPECT_TRUE(rules.Redisplay(PgcoMode::Individually, true).files.empty());
}

TEST_F(PgcoTest, AModelWithoutFileNinetySelectsNothingForAllData)
{
    // Removing 090 from [PGMFILES] leaves no All Data entry, even with the file present.
    Edit(kProfile, "090=All Data\r\n", "");
    WriteAllData();
    CPgcoRules rules;
    rules.Load();
    EXPECT_FALSE(rules.AllDataEntry().has_value());
    for (std::int32_t direction : {kPgcoSend, kPgcoReceive}) {
        const PgcoSelection start = rules.Start(SendCommand(90, "DAT"), direction);
        EXPECT_EQ(start.mode, PgcoMode::AllData);
        EXPECT_TRUE(start.files.empty());
    }
    // Nothing starts, so no transfer of nothing is reported as done.
    CJexMsgBoxRecorder boxes;
    // The command still names file 90, but the selection is empty, so nothing starts and no result
    // box appears.
    auto dialog = Open(kPgcoReceive, SendCommand(90, "DAT"), 0x1, 1);
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(m_fake->Calls().empty());
}

// ---- the transfer dialog ----------------------------------------------------------------------

TEST_F(PgcoTest, SendOfAllDataStartsAtOnceAndEndsTheDialog)
{
    WriteAllData();
    CJexMsgBoxRecorder boxes;
    CJexPgco dialog;
    dialog.direction = kPgcoSend;
    dialog.command = SendCommand(90, "DAT");
    dialog.functions = 0x7;
    dialog.line = 1;
    dialog.terminal = 5;
    // The dialog ends by itself; the driver only fails the test if it does not.
    CModalDriver watch([](QWidget*) { return false; });
    // A result of 0 means the transfer ran and the dialog closed itself with it.
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
    const std::vector<FakeNetlinkCall> calls = m_fake->Calls();
    ASSERT_EQ(calls.size(), 1u);  // a data file only: no text pass call
    // A single line for file 90, sent as a data file with no text call first.
    EXPECT_EQ(calls[0].list, "S0,0000,\"" + ProgramFile(90, "DAT") + "\"\n");
    EXPECT_EQ(CommandTail(calls[0].command), " -lo" + ProfileArg() + " -i");
    EXPECT_EQ(dialog.line, 1);
    // Online reports no ECR, so the caller's 5 survives.
    EXPECT_EQ(dialog.terminal, 5);  // Online leaves the ECR as it was
}

TEST_F(PgcoTest, SendOfMissingAllDataShowsTheModeWithNothingSelected)
{
    CJexMsgBoxRecorder boxes;
    auto dialog = Open(kPgcoSend, SendCommand(90, "DAT"), 0x7, 1);
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Child<QRadioButton>(dialog.get(), "radioAllData")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dialog.get(), "radioSend")->isChecked());
    EXPECT_FALSE(Child<QTreeWidget>(dialog.get(), "listFiles")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog.get(), "buttonAddFil")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog.get(), "buttonDelFil")->isEnabled());
    EXPECT_TRUE(Rows(dialog.get()).isEmpty());
    EXPECT_TRUE(m_fake->Calls().empty());
    EXPECT_TRUE(boxes.Texts().isEmpty());
    // The title spelling is what the dialog shows.
    EXPECT_EQ(Child<QLabel>(dialog.get(), "labelBranch")->text(), "Branch: Eastgate");
    EXPECT_EQ(dialog->windowTitle(), "Recieve/Send");

    // "OK" with nothing selected says so and keeps the dialog.
    QTest::mouseClick(Child<QPushButton>(dialog.get(), "buttonExe"), Qt::LeftButton);
    EXPECT_EQ(boxes.Texts(), QStringList{"Please select files."});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(m_fake->Calls().empty());
}

TEST_F(PgcoTest, ReceiveStartsWithNothingUntilOk)
{
    CJexMsgBoxRecorder boxes;
    auto dialog = Open(kPgcoReceive, "/RECEIVE", 0x7, 2);
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Child<QRadioButton>(dialog.get(), "radioRecieve")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dialog.get(), "radioIndividually")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dialog.get(), "radioInline")->isChecked());
    EXPECT_TRUE(Child<QPushButton>(dialog.get(), "buttonAddFil")->isEnabled());
    EXPECT_TRUE(Child<QTreeWidget>(dialog.get(), "listFiles")->isEnabled());
    EXPECT_TRUE(Rows(dialog.get()).isEmpty());
    EXPECT_TRUE(m_fake->Calls().empty());
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(PgcoTest, FtpAsTheOnlyLine)
{
    // The switch is written into Orlak.ini only for the second pass, and the first pass runs
    // without it.
    for (const bool allFilesSwitch : {false, true}) {
        SCOPED_TRACE(allFilesSwitch ? "FTP_AF" : "no switch");
        if (allFilesSwitch)
            SetFtpAllFiles();
        CJexMsgBoxRecorder boxes;
        // Only FTP is offered, so it is checked whatever preferred line is given.
        auto dialog = Open(kPgcoReceive, "/RECEIVE", 0x4, 1);
        EXPECT_TRUE(Child<QRadioButton>(dialog.get(), "radioFtp")->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(dialog.get(), "radioFtp")->isEnabled());
        EXPECT_FALSE(Child<QRadioButton>(dialog.get(), "radioOnline")->isEnabled());
        EXPECT_FALSE(Child<QRadioButton>(dialog.get(), "radioInline")->isEnabled());
        EXPECT_EQ(Child<QRadioButton>(dialog.get(), "radioAllFiles")->isEnabled(), allFilesSwitch);
        EXPECT_TRUE(Child<QComboBox>(dialog.get(), "comboFtpEcr")->isEnabled());
        EXPECT_FALSE(Child<QComboBox>(dialog.get(), "comboInlEcr")->isEnabled());
        // The FTP labels show ECR 1's address from [TCP/IP] and the profile's login. The unused
        // Inline label keeps only its prefix.
        EXPECT_EQ(Child<QLabel>(dialog.get(), "labelFtpIp")->text(), "IP Address: 192.168.1.11");
        EXPECT_EQ(Child<QLabel>(dialog.get(), "labelFtpLogin")->text(), "Login Name: ecrftp");
        EXPECT_EQ(Child<QLabel>(dialog.get(), "labelInlIp")->text(), "IP Address:");
        EXPECT_TRUE(boxes.Texts().isEmpty());
    }
}

TEST_F(PgcoTest, FtpButtonWithoutTheSwitchHoldsOkWhileAllFilesIsChosen)
{
    CJexMsgBoxRecorder boxes;
    auto dialog = Open(kPgcoReceive, "/RECEIVE", 0x7, 1);
    auto* allFiles = Child<QRadioButton>(dialog.get(), "radioAllFiles");
    auto* ok = Child<QPushButton>(dialog.get(), "buttonExe");
    // All files first fills the list, so the FTP click below has something to take away.
    allFiles->click();
    EXPECT_FALSE(Rows(dialog.get()).isEmpty());
    Child<QRadioButton>(dialog.get(), "radioFtp")->click();
    // Without the switch, FTP disables OK and the All files button while all files is chosen.
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(allFiles->isEnabled());
    EXPECT_TRUE(Child<QComboBox>(dialog.get(), "comboFtpEcr")->isEnabled());
    // Choosing one by one re-enables OK, unchecks all files and empties the list.
    Child<QRadioButton>(dialog.get(), "radioIndividually")->click();
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(allFiles->isChecked());
    EXPECT_TRUE(Rows(dialog.get()).isEmpty());
    // Online gives all files back and disables the FTP ECR list.
    Child<QRadioButton>(dialog.get(), "radioOnline")->click();
    EXPECT_TRUE(allFiles->isEnabled());
    EXPECT_FALSE(Child<QComboBox>(dialog.get(), "comboFtpEcr")->isEnabled());
}

TEST_F(PgcoTest, InlineWithoutAnyEcrInUseSaysSoAndStaysOpen)
{
    // std::string(ecr, 6) keeps "ECR01=" and similar, so each line becomes OFF.
    for (const char* ecr : {"ECR01=ON", "ECR02=ON", "ECR03=ON"})
        Edit(kProfile, ecr, std::string(ecr, 6) + "OFF");
    CJexMsgBoxRecorder boxes;
    // The named file starts at once, on a line that has no ECR to go to.
    auto dialog = Open(kPgcoSend, SendCommand(1), 0x2, 2);
    QApplication::processEvents();
    EXPECT_TRUE(Child<QRadioButton>(dialog.get(), "radioInline")->isChecked());
    EXPECT_EQ(Child<QComboBox>(dialog.get(), "comboInlEcr")->count(), 0);
    // kPgcoNoEcr shows its two boxes, and the error box is owned by the dialog.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "UnKnown Error value=32768");
    EXPECT_EQ(boxes.Boxes()[1].text, "Communication error.");
    EXPECT_EQ(boxes.Boxes()[1].kind, JexMsgKind::Error);
    EXPECT_EQ(boxes.Boxes()[1].owner, dialog.get());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Rows(dialog.get()), QStringList{"001 Fixed Totalizer"});

    // OK repeats the same attempt and the same two boxes.
    QTest::mouseClick(Child<QPushButton>(dialog.get(), "buttonExe"), Qt::LeftButton);
    EXPECT_EQ(boxes.Texts(), (QStringList{"UnKnown Error value=32768", "Communication error.",
                                          "UnKnown Error value=32768", "Communication error."}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(m_fake->Calls().empty());
    EXPECT_EQ(dialog->line, 2);  // as the caller gave it: no attempt reached a line
}

// The command and list file the library gets, through the whole dialog, once per line.
TEST_F(PgcoTest, EachLineHandsTheLibraryItsCommand)
{
    // tail is the expected command after the list file, list is the list file's text, and terminal
    // is the ECR the dialog reports back afterwards.
    const struct {
        std::int32_t direction;
        std::int32_t functions;
        std::int32_t line;
        std::string tail;
        std::string list;
        std::int16_t terminal;
    } cases[] = {
        {kPgcoSend, 0x7, 1, " -lo" + ProfileArg() + " -i", "S,0000,\"" + ProgramFile(1) + "\"\n", 0},
        {kPgcoReceive, 0x7, 1, " -lo" + ProfileArg() + " -i -T", "R,0001,\"" + ProgramFile(1) + "\"\n", 0},
        {kPgcoSend, 0x7, 2, " -li" + ProfileArg() + " -t1 -i", "S,0000,\"" + ProgramFile(1) + "\"\n", 1},
        {kPgcoReceive, 0x6, 4, " -lf" + ProfileArg() + " -t1 -necrftp -pmz4150 -i -T",
         "R,0001,\"" + ProgramFile(1) + "\"\n", 1},
    };
    // The fake keeps all calls across cases, so call indexes the newest one.
    int call = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        CJexMsgBoxRecorder boxes;
        auto dialog = Open(c.direction, SendCommand(1), c.functions, c.line);
        // QTRY_VERIFY waits until the started transfer has finished and closed the dialog.
        QTRY_VERIFY(!dialog->isVisible());
        EXPECT_EQ(dialog->result(), 0);
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
        const std::vector<FakeNetlinkCall> calls = m_fake->Calls();
        ASSERT_EQ(calls.size(), static_cast<std::size_t>(call + 1));
        EXPECT_EQ(CommandTail(calls[call].command), c.tail);
        EXPECT_EQ(calls[call].list, c.list);
        EXPECT_EQ(dialog->line, c.line);
        // Online leaves terminal at 0, and the network lines report ECR 1.
        EXPECT_EQ(dialog->terminal, c.terminal);
        ++call;
    }
    // The engine kept the line and ECR of the last one in the profile.
    EXPECT_NE(Read(kProfile).find("COMMUNICATION=4"), std::string::npos);
}

TEST_F(PgcoTest, FailedTransferStaysOpenAndAnotherEcrCanBeTried)
{
    // With its name blanked, ECR 2 is listed as "?ECR02".
    Edit(kProfile, "ECR02=ON,Till 2,", "ECR02=ON,,");
    // The first call fails with 6 and the detail message below, and the second succeeds.
    m_fake->SetResults("6,0");
    m_fake->SetMessage("cannot connect to 192.168.1.11 port 7460: Connection refused");
    CJexMsgBoxRecorder boxes;
    auto dialog = Open(kPgcoSend, SendCommand(1), 0x7, 2);
    // The box carries the library's message as its detail.
    QTRY_COMPARE(boxes.Boxes().size(), std::size_t(1));
    EXPECT_EQ(boxes.Boxes()[0].text, "Communication error.");
    EXPECT_EQ(boxes.Boxes()[0].detail, "cannot connect to 192.168.1.11 port 7460: Connection refused");
    EXPECT_EQ(boxes.Boxes()[0].kind, JexMsgKind::Error);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->line, 2);
    EXPECT_EQ(dialog->terminal, 1);
    EXPECT_EQ(Rows(dialog.get()), QStringList{"001 Fixed Totalizer"});

    auto* combo = Child<QComboBox>(dialog.get(), "comboInlEcr");
    // The profile has four ECRs, but only three are in use.
    ASSERT_EQ(combo->count(), 3);  // the spare till is not in use
    EXPECT_EQ(combo->itemText(0), "Till 1");
    EXPECT_EQ(combo->itemText(1), "?ECR02");
    EXPECT_EQ(combo->itemText(2), "Kiosk");
    EXPECT_EQ(Child<QLabel>(dialog.get(), "labelInlIp")->text(), "IP Address: 192.168.1.11");
    combo->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is raised here as an operator's
    // choice would raise it.
    emit combo->activated(2);
    EXPECT_EQ(Child<QLabel>(dialog.get(), "labelInlIp")->text(), "IP Address: 192.168.1.13");

    QTest::mouseClick(Child<QPushButton>(dialog.get(), "buttonExe"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    const std::vector<FakeNetlinkCall> calls = m_fake->Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The retry goes to ECR 3 with "-t3", succeeds and closes the dialog with no new box.
    EXPECT_EQ(CommandTail(calls[1].command), " -li" + ProfileArg() + " -t3 -i");
    EXPECT_EQ(dialog->line, 2);
    EXPECT_EQ(dialog->terminal, 3);
}

TEST_F(PgcoTest, CancelInTheProgressWindowStopsTheTransferAndTheDialogStaysWithoutABox)
{
    // The fake stays busy long enough for the progress window to show bytes and be cancelled.
    m_fake->SetBusy(20000);
    CJexMsgBoxRecorder boxes;
    bool clickedOk = false;
    // Waits until the progress window shows a byte count. It then clicks OK on the transfer dialog
    // once, to show that no second call starts, and finally clicks Cancel.
    CModalDriver driver([&](QWidget* modal) {
        auto* progress = qobject_cast<CTransferProgressDlg*>(modal);
        if (!progress)
            return false;
        if (Child<QLabel>(progress, "labelBytes")->text().isEmpty())
            return false;
        EXPECT_EQ(Child<QLabel>(progress, "labelAction")->text(), "Sending files to the ECR...");
        // The transfer's own dialog takes no click while the transfer runs.
        auto* pgco = progress->parentWidget();
        if (pgco && !clickedOk) {
            clickedOk = true;
            QTest::mouseClick(Child<QPushButton>(pgco, "buttonExe"), Qt::LeftButton);
        }
        QTest::mouseClick(Child<QPushButton>(progress, "buttonCancel"), Qt::LeftButton);
        return true;
    });
    auto dialog = Open(kPgcoSend, SendCommand(1), 0x1, 1);
    // The driver returns true only after it has cancelled, so Done() means the cancel click
    // happened.
    QTRY_VERIFY_WITH_TIMEOUT(driver.Done(), 10000);
    QTRY_VERIFY(!dialog->findChild<CTransferProgressDlg*>());
    EXPECT_TRUE(clickedOk);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join("|").toStdString();
    // The extra OK click made no second call.
    EXPECT_EQ(m_fake->Calls().size(), 1u);
    EXPECT_EQ(Rows(dialog.get()), QStringList{"001 Fixed Totalizer"});
}

TEST_F(PgcoTest, LibraryThatCannotBeLoadedIsACommunicationError)
{
    CJexMsgBoxRecorder boxes;
    // Points the loader at a file that does not exist under the copy.
    CEcrTransfer::SetLibraryPath((m_dir / "no-such-library.so"));
    auto dialog = Open(kPgcoSend, SendCommand(1), 0x1, 1);
    QTRY_COMPARE(boxes.Texts(), (QStringList{"NETLINK.DLL loading failed.", "Communication error."}));
    EXPECT_TRUE(dialog->isVisible());
}

// Individually chosen files: added through "Select Files", one taken out again, the rest sent.
TEST_F(PgcoTest, AddAndDeleteDecideWhatOkReceives)
{
    CJexMsgBoxRecorder boxes;
    auto dialog = Open(kPgcoReceive, "/RECEIVE", 0x1, 1);
    // Ticks picker rows 0, 1, 2 and 16 and accepts. Row 16 is file 47, a data file.
    CModalDriver pick([](QWidget* modal) {
        auto* picker = qobject_cast<CJexPgcoef*>(modal);
        if (!picker)
            return false;
        auto* list = picker->findChild<QListWidget*>("listFiles");
        for (int row : {0, 1, 2, 16})
            list->item(row)->setCheckState(Qt::Checked);
        picker->findChild<QPushButton*>("buttonOk")->click();
        return true;
    });
    QTest::mouseClick(Child<QPushButton>(dialog.get(), "buttonAddFil"), Qt::LeftButton);
    ASSERT_TRUE(pick.Done());
    EXPECT_EQ(Rows(dialog.get()),
              (QStringList{"001 Fixed Totalizer", "002 Free Function Key", "003 Sub-Department", "047 Logo Receipt Top"}));

    auto* list = Child<QTreeWidget>(dialog.get(), "listFiles");
    auto* del = Child<QPushButton>(dialog.get(), "buttonDelFil");
    // Delete stays disabled until a row is selected.
    EXPECT_FALSE(del->isEnabled());
    list->topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(del->isEnabled());
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(Rows(dialog.get()), (QStringList{"001 Fixed Totalizer", "003 Sub-Department", "047 Logo Receipt Top"}));

    QTest::mouseClick(Child<QPushButton>(dialog.get(), "buttonExe"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    const std::vector<FakeNetlinkCall> calls = m_fake->Calls();
    // The text files go in one call and data file 47 in a second call with its DAT name.
    ASSERT_EQ(calls.size(), 2u);  // text pass, then the data file
    EXPECT_EQ(calls[0].list, "R,0001,\"" + ProgramFile(1) + "\"\nR,0003,\"" + ProgramFile(3) + "\"\n");
    EXPECT_EQ(calls[1].list, "R,0047,\"" + ProgramFile(47, "DAT") + "\"\n");
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// Reaches "Delete(&D)" whatever the state of its button.
class PgcoProbe : public CJexPgco {
public:
    using CJexPgco::OnBnClickedButtonDelFil;
};

TEST_F(PgcoTest, DeleteFollowsTheRowsAndSaysNofileOnAnEmptyList)
{
    CJexMsgBoxRecorder boxes;
    // The file starts at once and fails, so the dialog stays with its one row.
    m_fake->SetResults("6");
    PgcoProbe dialog;
    dialog.direction = kPgcoReceive;
    // The path is relative, but only the name after the last '/' is read.
    dialog.command = "/" + std::string(kProgram) + "/FILE004P.TXT";
    dialog.functions = 0x1;
    dialog.line = 1;
    dialog.show();
    QTRY_COMPARE(boxes.Texts(), QStringList{"Communication error."});
    auto* list = Child<QTreeWidget>(&dialog, "listFiles");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    auto* del = Child<QPushButton>(&dialog, "buttonDelFil");
    EXPECT_FALSE(del->isEnabled());
    list->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(del->isEnabled());
    // A new direction empties the list, and with it goes the row "Delete(&D)" was for.
    Child<QRadioButton>(&dialog, "radioSend")->click();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_FALSE(del->isEnabled());
    // The handler is called directly because its button is disabled. On an empty list it says
    // "nofile" and keeps the dialog.
    dialog.OnBnClickedButtonDelFil();
    EXPECT_EQ(boxes.Texts(), (QStringList{"Communication error.", "nofile"}));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(PgcoTest, RowsCannotBePickedWhileAllFilesGo)
{
    CJexMsgBoxRecorder boxes;
    // "/RECEIVE" names no file, so the send starts with nothing.
    auto dialog = Open(kPgcoSend, "/RECEIVE", 0x1, 1);
    Child<QRadioButton>(dialog.get(), "radioAllFiles")->click();
    auto* list = Child<QTreeWidget>(dialog.get(), "listFiles");
    // 22 rows, the files present for a send.
    ASSERT_EQ(list->topLevelItemCount(), 22);
    EXPECT_FALSE(Child<QPushButton>(dialog.get(), "buttonAddFil")->isEnabled());
    const QRect row = list->visualItemRect(list->topLevelItem(2));
    // A click in the middle of row 2 neither selects it nor makes it current.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(list->currentItem(), nullptr);
    EXPECT_FALSE(Child<QPushButton>(dialog.get(), "buttonDelFil")->isEnabled());

    // Back to files one by one: rows can be picked again.
    Child<QRadioButton>(dialog.get(), "radioRecieve")->click();  // all files stays the mode
    // Receiving lists more files than the folder holds, and all files stays chosen.
    EXPECT_GT(list->topLevelItemCount(), 22);
    Child<QRadioButton>(dialog.get(), "radioIndividually")->click();
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST_F(PgcoTest, EnterStartsNothing)
{
    CJexMsgBoxRecorder boxes;
    // "6" makes the start fail, so the dialog stays open for the keys.
    m_fake->SetResults("6");
    auto dialog = Open(kPgcoSend, SendCommand(1), 0x1, 1);
    QTRY_COMPARE(m_fake->Calls().size(), std::size_t(1));
    auto* ok = Child<QPushButton>(dialog.get(), "buttonExe");
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    QTest::keyClick(dialog.get(), Qt::Key_Enter);
    // Neither Return on OK nor Enter on the dialog makes another call.
    EXPECT_EQ(m_fake->Calls().size(), 1u);
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(Child<QPushButton>(dialog.get(), "buttonCancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    // Cancel closes with result 0.
    EXPECT_EQ(dialog->result(), 0);
}

// ---- "Select Files" ---------------------------------------------------------------------------

class PgcoefTest : public PgcoTest {
protected:
    // The picker writes into *selection only on OK. cfCard makes it hand back card names.
    std::unique_ptr<CJexPgcoef> OpenPicker(std::uint32_t filter, PgcoFileList* selection, bool cfCard = false)
    {
        auto picker = std::make_unique<CJexPgcoef>();
        picker->filter = filter;
        picker->branchName = "Eastgate";
        picker->selection = selection;
        picker->cfCard = cfCard;
        picker->show();
        QApplication::processEvents();
        return picker;
    }
    static QStringList Lines(QListWidget* list)
    {
        QStringList lines;
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text();
        return lines;
    }
    // Where the operator clicks to tick a line: on its check box.
    static QPoint CheckBoxOf(QListWidget* list, int row)
    {
        QListWidgetItem* item = list->item(row);
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualItemRect(item);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.checkState = item->checkState();
        option.text = item->text();
        return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
    }
};

TEST_F(PgcoefTest, LinesLeaveOutFileNinetyAndDeniedFiles)
{
    PgcoFileList selection;
    auto picker = OpenPicker(0, &selection);
    auto* list = Child<QListWidget>(picker.get(), "listFiles");
    const QStringList lines = Lines(list);
    EXPECT_EQ(lines.first(), "001 : Fixed Totalizer");
    // Filter 0 behaves like receive: file 58 is offered, while 911 and 90 are not.
    EXPECT_TRUE(lines.contains("058 : Electronic Journal"));  // may not be sent, but received
    EXPECT_FALSE(lines.contains("911 : FTP Login"));          // may not be received
    EXPECT_FALSE(lines.contains("090 : All Data"));
    EXPECT_EQ(picker->windowTitle(), "Select Files");

    auto send = OpenPicker(kPgcoSendFilter, &selection);
    const QStringList present = Lines(Child<QListWidget>(send.get(), "listFiles"));
    // The send filter offers only the 22 files present in the program folder.
    EXPECT_EQ(present.size(), 22);
    EXPECT_FALSE(present.contains("033 : Endorsement"));  // not in the program folder
}

TEST_F(PgcoefTest, CheckingAllFilesFollowsTheLastTickByMouseAndBySpace)
{
    PgcoFileList all;
    // The same send list the picker shows, in the same order, which the row checks below rely on.
    CJexCtrlApi().GetECRFileList(kPgcoSendFilter, "Eastgate", all);
    ASSERT_EQ(all.size(), 22u);
    // Dropping the last two entries leaves rows 0 to 19 ticked and rows 20 and 21 unticked.
    all.pop_back();
    all.pop_back();

    for (const bool bySpace : {false, true}) {
        SCOPED_TRACE(bySpace ? "space" : "mouse");
        PgcoFileList selection = all;
        auto picker = OpenPicker(kPgcoSendFilter, &selection);
        auto* list = Child<QListWidget>(picker.get(), "listFiles");
        auto* checkAll = Child<QCheckBox>(picker.get(), "checkAllFiles");
        ASSERT_EQ(list->count(), 22);
        EXPECT_FALSE(checkAll->isChecked());
        EXPECT_EQ(list->item(19)->checkState(), Qt::Checked);
        EXPECT_EQ(list->item(20)->checkState(), Qt::Unchecked);
        // Ticks a row either with Space on the current row or with a click on its check box.
        const auto tick = [&](int row) {
            if (bySpace) {
                list->setCurrentRow(row);
                QTest::keyClick(list, Qt::Key_Space);
            } else {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CheckBoxOf(list, row));
            }
        };
        tick(20);
        EXPECT_EQ(list->item(20)->checkState(), Qt::Checked);
        EXPECT_FALSE(checkAll->isChecked());
        // Ticking the last open row sets check-all, and unticking it clears check-all again.
        tick(21);
        EXPECT_EQ(list->item(21)->checkState(), Qt::Checked);
        EXPECT_TRUE(checkAll->isChecked());
        tick(21);
        EXPECT_EQ(list->item(21)->checkState(), Qt::Unchecked);
        EXPECT_FALSE(checkAll->isChecked());
        // Cancel keeps the selection the dialog was given.
        QTest::mouseClick(Child<QPushButton>(picker.get(), "buttonCancel"), Qt::LeftButton);
        EXPECT_EQ(picker->result(), QDialog::Rejected);
        EXPECT_EQ(selection, all);
    }
}

TEST_F(PgcoefTest, CheckingAllFilesTicksEveryLineAndOkHandsBackCardNames)
{
    // The stale selection is replaced entirely on OK.
    PgcoFileList selection{File(900, "stale")};
    auto picker = OpenPicker(kPgcoSendFilter, &selection, true);
    auto* list = Child<QListWidget>(picker.get(), "listFiles");
    auto* checkAll = Child<QCheckBox>(picker.get(), "checkAllFiles");
    // Check-all ticks every row, and a second click unticks every row.
    QTest::mouseClick(checkAll, Qt::LeftButton);
    EXPECT_TRUE(checkAll->isChecked());
    for (int row = 0; row < list->count(); ++row)
        EXPECT_EQ(list->item(row)->checkState(), Qt::Checked) << row;
    QTest::mouseClick(checkAll, Qt::LeftButton);
    for (int row = 0; row < list->count(); ++row)
        EXPECT_EQ(list->item(row)->checkState(), Qt::Unchecked) << row;
    list->item(0)->setCheckState(Qt::Checked);
    list->item(3)->setCheckState(Qt::Checked);
    // OK hands back rows 0 and 3 in card form with the number as extension, so 4 gives
    // FILE004P.004.
    QTest::mouseClick(Child<QPushButton>(picker.get(), "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(picker->result(), QDialog::Accepted);
    ASSERT_EQ(selection.size(), 2u);
    EXPECT_EQ(selection[0].fileNo, 1);
    EXPECT_EQ(selection[0].fileName, "FILE001P.001");
    EXPECT_EQ(selection[1].fileNo, 4);
    EXPECT_EQ(selection[1].fileName, "FILE004P.004");
    EXPECT_EQ(selection[1].title, "PLU");
}

TEST_F(PgcoefTest, EmptyListStartsUncheckedAndCountsAsAllTickedAfterAClick)
{
    // Renaming the section leaves the model with no program files to offer.
    Edit(kProfile, "[PGMFILES]\r\n", "[PGMFILES_GONE]\r\n");
    PgcoFileList selection;
    auto picker = OpenPicker(kPgcoReceiveFilter, &selection);
    auto* list = Child<QListWidget>(picker.get(), "listFiles");
    auto* checkAll = Child<QCheckBox>(picker.get(), "checkAllFiles");
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(checkAll->isChecked());
    // Any click on the empty list counts as a tick. Since no row is unticked, check-all becomes
    // checked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(checkAll->isChecked());
    QTest::mouseClick(Child<QPushButton>(picker.get(), "buttonOk"), Qt::LeftButton);
    EXPECT_TRUE(selection.empty());
}

} // namespace
