// The transfer engine: what it hands the communication library for each pass (through a library
// that only records), its results and messages, and whole transfers through the suite's own
// library against real peers on loopback: the ECR simulator over TCP and over a pseudo-terminal
// pair, an FTP server, and a CF card folder.

#include "BranchManageRules.h"
#include "BranchTestInstall.h"
#include "CCtrlCmn.h"
#include "CCutilProfile.h"
#include "CDefScrInfo.h"
#include "CEcrTransfer.h"
#include "CTransferProgressDlg.h"
#include "FakeNetlink.h"
#include "JexBroadcast.h"
#include "JexScrTest.h"
#include "NetTestSupport.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Builds the file list with a number for each file and no name of its own, so the engine derives
// each name from the number. A 0 among the numbers, as in the first receive test, means the
// numbers after it never reach the library.
std::vector<TransferFile> Files(std::initializer_list<int> numbers)
{
    std::vector<TransferFile> files;
    for (int n : numbers)
        files.push_back({static_cast<std::int16_t>(n), std::nullopt});
    return files;
}

// The command without its first item, the list file's path, which is made anew for each call.
std::string AfterList(const std::string& command)
{
    // An empty command gives an empty string, for a pass that recorded no command.
    if (command.empty())
        return {};
    // A quoted list path ends at the next quote, so everything after it is kept. For example,
    // "\"/tmp/_$C1_x\" -lo -d..." gives " -lo -d...". If no closing quote is found, find returns
    // npos, npos + 1 wraps to 0, and the whole command comes back.
    if (command[0] == '"')
        return command.substr(command.find('"', 1) + 1);
    // An unquoted path, as journal receives use, is cut at the first " -l". If that is absent,
    // substr is given npos and throws std::out_of_range.
    return command.substr(command.find(" -l"));
}

// Each case gets the installed test branch Eastgate and records every message box, so the tests
// can check that the engine itself shows none.
class EcrTransferTest : public BranchTestInstall {
protected:
    void SetUp() override
    {
        BranchTestInstall::SetUp();
        // ASSERT in SetUp stops the case before its body if the branch folder cannot be resolved
        // into m_branch.
        ASSERT_TRUE(CCutilProfile(std::string()).MakeBrnFolPath("Eastgate", m_branch));
    }
    void TearDown() override
    {
        // The inline port is set only by the end-to-end cases. Unsetting it here keeps one case's
        // peer port from leaking into the next.
        unsetenv("JEX_NETLINK_INLINE_PORT");
        BranchTestInstall::TearDown();
    }

    // With the default empty name this gives the PROGRAM folder itself, ending in a separator, as
    // Listing and Names use it.
    std::string Pgm(std::string_view name = {}) const { return (fs::path(m_branch) / "PROGRAM" / name).string(); }
    // Eastgate's profile. The engine gets its path after -d in every command checked here.
    std::string ProfilePath() const { return m_branch + "/MZ4150.ini"; }
    std::string Quoted(std::string_view name) const { return "\"" + Pgm(name) + "\""; }
    // Reads a value back from Eastgate's profile. If the key is absent, the result stays empty.
    std::string ProfileValue(const char* section, const char* key) const
    {
        std::string value;
        CCtrlCmn().GetIniFileString(ProfilePath(), section, key, value);
        return value;
    }
    // Points ECR 1 of the branch at a loopback peer.
    void UseEcr1(std::uint16_t ftpPort, std::string login = "ecrftp", std::string password = "mz4150",
                 const std::string& branch = "Eastgate")
    {
        // Reads ECR 1's connection record, changes only address, FTP port, login and password, and
        // writes it back. ASSERT inside this void helper ends only the helper, not the calling
        // test.
        CCutilProfile profile(std::string{});
        _BaseDefinition_ConnectECRInformation ecr;
        ASSERT_TRUE(profile.GetBrnOneCnctInfo(branch, 1, ecr));
        ecr.ipAddress = "127.0.0.1";
        ecr.ftpPort = ftpPort;
        ecr.loginName = std::move(login);
        ecr.password = std::move(password);
        ASSERT_TRUE(profile.SetBrnOneCnctInfo(branch, ecr));
    }
    // The lines of the branch's transfer log, each split at its tabs.
    std::vector<std::vector<std::string>> LogLines(const std::string& branchFolder) const
    {
        // Lines are read from the branch's ECR.LOG and split into fields for comparison.
        std::vector<std::vector<std::string>> lines;
        std::istringstream text(nettest::ReadFile(branchFolder + "/ECR.LOG"));
        std::string line;
        while (std::getline(text, line)) {
            // Each log line must end in CR as well as LF. A line without it is reported but still
            // parsed.
            EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::vector<std::string> fields;
            std::size_t start = 0;
            // Splits at every tab. The text after the last tab is the final field, so "a\tb\t"
            // gives "a", "b" and "".
            for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
                fields.push_back(line.substr(start, tab - start));
            fields.push_back(line.substr(start));
            lines.push_back(std::move(fields));
        }
        return lines;
    }

    // Eastgate's branch folder, filled in by SetUp.
    std::string m_branch;
    // Collects the text of every message box shown during the case. Most tests expect it to stay
    // empty.
    CJexMsgBoxRecorder m_boxes;
};

// ---- what each pass hands the library ---------------------------------------------------------

TEST_F(EcrTransferTest, AReceiveOfTextAndDataFilesMakesOneCallPerPass)
{
    // 47 is a data file of the model; 1 is a text file.
    FakeNetlink fake(m_dir / "calls");
    // With the number 0 in the list, file 2 never appears in any call. Only 1 and 47 are
    // transferred.
    CEcrTransfer transfer;
    // The text pass goes first and its command ends in -T. The data pass is a second call without
    // it. Receive entries name the four-digit file number after R.
    EXPECT_EQ(transfer.Receive({kTransferLineOnline, 0, "", "", ""}, Files({1, 47, 0, 2})).code, TransferCode::Ok);
    const auto calls = fake.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].list, "R,0001," + Quoted("FILE001P.TXT") + "\n");
    EXPECT_EQ(AfterList(calls[0].command), " -lo -d\"" + ProfilePath() + "\" -i -T");
    EXPECT_EQ(calls[1].list, "R,0047," + Quoted("FILE047P.DAT") + "\n");
    EXPECT_EQ(AfterList(calls[1].command), " -lo -d\"" + ProfilePath() + "\" -i");
    // The text pass's list file lies in the temporary folder under the _$C1_ prefix, and its path
    // is quoted at the command's start.
    EXPECT_EQ(calls[0].command.rfind("\"" + (fs::temp_directory_path() / "_$C1_").string(), 0), 0u);
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
    // The list files are gone once the calls are over.
    for (const auto& call : calls)
        EXPECT_FALSE(fs::exists(call.command.substr(1, call.command.find('"', 1) - 1)));
}

// Data files 47 and 96 share one call, since no text file is asked for.
TEST_F(EcrTransferTest, ASendOfDataFilesOnlyCallsTheLibraryOnceForTheDataPass)
{
    FakeNetlink fake(m_dir / "calls");
    CEcrTransfer transfer;
    EXPECT_EQ(transfer.Send({kTransferLineOnline, 0, "", "", ""}, Files({47, 96})).code, TransferCode::Ok);
    const auto calls = fake.Calls();
    ASSERT_EQ(calls.size(), 1u);
    // Send entries carry 0000 where receive entries carry the file number.
    EXPECT_EQ(calls[0].list, "S,0000," + Quoted("FILE047P.DAT") + "\nS,0000," + Quoted("FILE096P.DAT") + "\n");
    EXPECT_EQ(AfterList(calls[0].command), " -lo -d\"" + ProfilePath() + "\" -i");
}

TEST_F(EcrTransferTest, AMissingFileIsReportedWithItsPathAndLeftOutWhileTheRestGoes)
{
    FakeNetlink fake(m_dir / "calls");
    // Only file 90 is written here. File 1 is expected in the list too, so the installed branch
    // already holds it, while file 8 is absent.
    Write(fs::relative(Pgm("FILE090P.TXT"), m_dir.path()).string(), "all data\r\n");
    ASSERT_FALSE(fs::exists(Pgm("FILE008P.TXT")));
    CEcrTransfer transfer;
    // The missing file does not fail the transfer. The code stays Ok, and Incomplete reports the
    // gap.
    const TransferOutcome outcome = transfer.Send({kTransferLineOnline, 0, "", "", ""}, Files({1, 8, 90}));
    EXPECT_EQ(outcome.code, TransferCode::Ok);
    EXPECT_EQ(outcome.messages, (std::vector<TransferMessage>{{"Not Found " + Pgm("FILE008P.TXT"), true}}));
    EXPECT_TRUE(outcome.Incomplete());
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
    const auto calls = fake.Calls();
    ASSERT_EQ(calls.size(), 1u);
    // The expected list gives the first text entry the prefix S and the next one S0, as written
    // here.
    EXPECT_EQ(calls[0].list, "S,0000," + Quoted("FILE001P.TXT") + "\nS0,0000," + Quoted("FILE090P.TXT") + "\n");
}

TEST_F(EcrTransferTest, ASendWhoseFilesAreAllMissingStillCallsWithAnEmptyList)
{
    // Files 8 and 9 are both missing. That gives two messages, yet the library is still called
    // once with an empty list.
    FakeNetlink fake(m_dir / "calls");
    CEcrTransfer transfer;
    const TransferOutcome outcome = transfer.Send({kTransferLineOnline, 0, "", "", ""}, Files({8, 9}));
    EXPECT_EQ(outcome.code, TransferCode::Ok);
    EXPECT_EQ(outcome.messages.size(), 2u);
    const auto calls = fake.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].list, "");
}

TEST_F(EcrTransferTest, TheLineAndTheEcrNumberAreStoredAndPassedOn)
{
    // Each case pairs a target with the ECR number the profile must hold and the command tail.
    const struct {
        TransferTarget target;
        std::string ecr;   // stored in the profile
        std::string tail;  // the command after the list path and the line letter
    } cases[] = {
        {{kTransferLineInline, 3, "", "", ""}, "3", " -d\"" + ProfilePath() + "\" -t3 -i"},
        {{kTransferLineInline, 40, "", "", ""}, "1", " -d\"" + ProfilePath() + "\" -t1 -i"},
        {{kTransferLineInline, 0, "", "", ""}, "1", " -d\"" + ProfilePath() + "\" -t1 -i"},
        {{kTransferLineFtp, 33, "kiosk", "k10sk", ""}, "33", " -d\"" + ProfilePath() + "\" -t33 -nkiosk -pk10sk -i"},
        {{kTransferLineOnline, 7, "", "", ""}, "1", " -d\"" + ProfilePath() + "\" -i"},
        {{kTransferLineCF, 7, "", "", ""}, "1", " -d\"" + ProfilePath() + "\""},
        {{9, 7, "", "", "Eastgate"}, "1", " -d\"" + ProfilePath() + "\" -i"},
    };
    // Each case gets its own fake folder, so its calls are not mixed with the previous case's.
    int n = 0;
    for (const auto& c : cases) {
        // Line and terminal are packed into one number, so a failure names its case. For example,
        // terminal 40 on line L traces as L*100+40.
        SCOPED_TRACE(c.target.line * 100 + c.target.terminal);
        FakeNetlink fake(m_dir / ("calls" + std::to_string(++n)));
        CEcrTransfer transfer;
        EXPECT_EQ(transfer.Send(c.target, Files({1})).code, TransferCode::Ok);
        EXPECT_EQ(ProfileValue("SYSTEM", "COMMUNICATION"), std::to_string(c.target.line));
        EXPECT_EQ(ProfileValue("INLINE", "TARGET"), c.ecr);
        const auto calls = fake.Calls();
        ASSERT_EQ(calls.size(), 1u);
        // The line letter follows -l directly. The journal test shows o, i and f for online,
        // inline and FTP.
        const std::string letter = std::string(" -l") + TransferLineLetter(c.target.line);
        EXPECT_EQ(AfterList(calls[0].command), letter + c.tail);
    }
}

TEST_F(EcrTransferTest, ResultsAndMessagesOfAFailedTransfer)
{
    using Messages = std::vector<TransferMessage>;
    // The fake's second argument is the result the library reports. "6" makes every call fail,
    // while "0" lets transfers succeed in the broadcast test.
    FakeNetlink fake(m_dir / "calls", "6");
    {
        CEcrTransfer transfer;
        // Files 1 and 47 are asked for, but the failed text pass keeps the data pass from being
        // called.
        const TransferOutcome outcome = transfer.Send({kTransferLineOnline, 0, "", "", ""}, Files({1, 47}));
        EXPECT_EQ(outcome.code, TransferCode::Failed);
        EXPECT_TRUE(outcome.FailedOnTheLine());
        EXPECT_EQ(fake.Calls().size(), 1u);  // a failed text pass stops the transfer
        EXPECT_EQ(outcome.messages, Messages{});
    }
    {
        CEcrTransfer transfer;
        // A target naming a branch that the default engine does not know gives NoBranch before any
        // library call, so the count stays at 1.
        const TransferOutcome outcome = transfer.Send({kTransferLineOnline, 0, "", "", "Nowhere"}, Files({1}));
        EXPECT_EQ(outcome.code, TransferCode::NoBranch);
        EXPECT_EQ(fake.Calls().size(), 1u);
        EXPECT_EQ(outcome.messages, Messages{});
    }
    {
        // This fake makes the library's initialisation report no entry, giving NoEntry and its
        // message.
        FakeNetlink noEntry(m_dir / "calls2", "0", JEX_FAKE_NETLINK_NOENTRY);
        CEcrTransfer transfer;
        const TransferOutcome outcome = transfer.Receive({kTransferLineOnline, 0, "", "", ""}, Files({1}));
        EXPECT_EQ(outcome.code, TransferCode::NoEntry);
        EXPECT_EQ(outcome.messages, Messages{{"InitNETLINK No Entry"}});
    }
    {
        // The library path now points at a file that does not exist, so loading fails. This case
        // does not set the path back.
        CEcrTransfer::SetLibraryPath(m_dir / "no such library.so");
        CEcrTransfer transfer;
        const TransferOutcome outcome = transfer.Receive({kTransferLineOnline, 0, "", "", ""}, Files({1}));
        EXPECT_EQ(outcome.code, TransferCode::NotLoaded);
        EXPECT_EQ(outcome.messages, Messages{{"NETLINK.DLL loading failed."}});
    }
    {
        // The bogus library path is still set, yet NoProfile comes back, so the profile is checked
        // before the library is loaded.
        fs::remove(ProfilePath());
        CEcrTransfer transfer;
        const TransferOutcome outcome = transfer.Send({kTransferLineOnline, 0, "", "", ""}, Files({1}));
        EXPECT_EQ(outcome.code, TransferCode::NoProfile);
        EXPECT_EQ(outcome.messages, Messages{{"INI cannot be found."}});
    }
    // The engine itself shows nothing: the window that called it does.
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
}

// The CF card name carries a newline and a quote. Written into the list, they would end its line
// and start a new entry of their own.
TEST_F(EcrTransferTest, AListEntryThatWouldBreakItsLineStopsThePassBeforeTheCall)
{
    FakeNetlink fake(m_dir / "calls");
    // The name is stopped before any call. The pass ends with NoListFile and a single message.
    std::vector<TransferFile> files = {{5, std::string("FILE005P.005\n\"S,0000,/etc/passwd")}, {0, std::nullopt}};
    CEcrTransfer transfer;
    const TransferOutcome outcome = transfer.Receive({kTransferLineCF, 0, "", "", ""}, files);
    EXPECT_EQ(outcome.code, TransferCode::NoListFile);
    EXPECT_TRUE(fake.Calls().empty());
    EXPECT_EQ(outcome.messages.size(), 1u);
}

TEST_F(EcrTransferTest, AJournalReceiveListsItsFilesUnquotedForEveryLine)
{
    // Journal files are listed from the branch's EJ folder, not from PROGRAM.
    const std::string ej = m_branch + "/EJ";
    const struct {
        TransferTarget target;
        std::string tail;
    } cases[] = {
        {{kTransferLineOnline, 0, "", "", ""}, " -lo -d" + ProfilePath() + " -i"},
        {{kTransferLineInline, 40, "", "", ""}, " -li -d" + ProfilePath() + " -t40 -i"},
        {{kTransferLineFtp, 12, "ej", "secret", ""}, " -lf -d" + ProfilePath() + " -t12 -nej -psecret"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.line);
        FakeNetlink fake(m_dir / ("calls" + std::to_string(++n)));
        CEcrTransfer transfer;
        EXPECT_EQ(transfer.ReceiveJournal(c.target, Files({58, 7})).code, TransferCode::Ok);
        const auto calls = fake.Calls();
        ASSERT_EQ(calls.size(), 1u);
        // Journal entries use Z and the four-digit number, with unquoted paths. File names carry
        // four digits, where program files carry three.
        EXPECT_EQ(calls[0].list, "Z,0058," + ej + "/FILE0058P.DAT\nZ,0007," + ej + "/FILE0007P.DAT\n");
        EXPECT_EQ(AfterList(calls[0].command), c.tail);
        // Journal list files use the _$C6_ prefix, and their path starts the command without a
        // quote.
        EXPECT_EQ(calls[0].command.rfind((fs::temp_directory_path() / "_$C6_").string(), 0), 0u);
    }
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
}

TEST_F(EcrTransferTest, ResultsAndMessagesOfAFailedJournalReceive)
{
    using Messages = std::vector<TransferMessage>;
    // The same online target serves every failure case below.
    const TransferTarget online{kTransferLineOnline, 0, "", "", ""};
    {
        // The fake reports result 3, which gives Failed with no messages.
        FakeNetlink fake(m_dir / "calls", "3");
        const TransferOutcome outcome = CEcrTransfer().ReceiveJournal(online, Files({58}));
        EXPECT_EQ(outcome.code, TransferCode::Failed);
        EXPECT_EQ(outcome.messages, Messages{});
    }
    {
        FakeNetlink fake(m_dir / "calls2", "0", JEX_FAKE_NETLINK_NOENTRY);
        const TransferOutcome outcome = CEcrTransfer().ReceiveJournal(online, Files({58}));
        EXPECT_EQ(outcome.code, TransferCode::NoEntry);
        EXPECT_EQ(outcome.messages, Messages{{"InitNETLINK No Entry"}});
    }
    // Saved so that the bogus path set next can be put back at the end of the case.
    const std::string previous = CEcrTransfer::LibraryPath();
    CEcrTransfer::SetLibraryPath(m_dir / "no such library.so");
    const TransferOutcome notLoaded = CEcrTransfer().ReceiveJournal(online, Files({58}));
    EXPECT_EQ(notLoaded.code, TransferCode::NotLoaded);
    // The journal path's load message differs in capitals from the one Receive gives.
    EXPECT_EQ(notLoaded.messages, Messages{{"Netlink.DLL loading failed."}});
    // As with Receive, the profile is checked before loading, since the bogus library path is
    // still in effect.
    fs::remove(ProfilePath());
    const TransferOutcome noProfile = CEcrTransfer().ReceiveJournal(online, Files({58}));
    EXPECT_EQ(noProfile.code, TransferCode::NoProfile);
    EXPECT_EQ(noProfile.messages, Messages{{"INI cannot be found."}});
    // Restores the saved library path for the cases that follow.
    CEcrTransfer::SetLibraryPath(previous);
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
}

TEST_F(EcrTransferTest, AnEngineMadeForABranchWorksOnThatBranchAlone)
{
    // Eastgate is the current branch; the engine is made for Millbrook.
    std::string millbrook;
    // Millbrook's folder and its MZ3900 profile are resolved only to check what the engine writes
    // there.
    ASSERT_TRUE(CCutilProfile(std::string()).MakeBrnFolPath("Millbrook", millbrook));
    const std::string millbrookProfile = millbrook + "/MZ3900.ini";
    // Eastgate's stored line is captured before the transfer, to show later that it is untouched.
    const std::string eastgateLine = ProfileValue("SYSTEM", "COMMUNICATION");
    FakeNetlink fake(m_dir / "calls");
    {
        // This engine is made for Millbrook. Both its calls take their folders and profile from
        // that branch.
        CEcrTransfer transfer(nullptr, "Millbrook");
        EXPECT_EQ(transfer.Send({kTransferLineOnline, 0, "", "", "Millbrook"}, Files({1})).code, TransferCode::Ok);
        EXPECT_EQ(transfer.ReceiveJournal({kTransferLineInline, 2, "", "", "Millbrook"}, Files({58})).code, TransferCode::Ok);
    }
    std::string stored;
    CCtrlCmn().GetIniFileString(millbrookProfile, "SYSTEM", "COMMUNICATION", stored);
    // The online line is stored as 1 in Millbrook's own profile.
    EXPECT_EQ(stored, "1");
    EXPECT_EQ(ProfileValue("SYSTEM", "COMMUNICATION"), eastgateLine);  // the current branch keeps its line
    const auto calls = fake.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].list, "S,0000,\"" + millbrook + "/PROGRAM/FILE001P.TXT\"\n");
    EXPECT_EQ(AfterList(calls[0].command), " -lo -d\"" + millbrookProfile + "\" -i");
    EXPECT_EQ(calls[1].list, "Z,0058," + millbrook + "/EJ/FILE0058P.DAT\n");
    // The journal receive on inline ECR 2 passes -t2 with Millbrook's profile, unquoted.
    EXPECT_EQ(AfterList(calls[1].command), " -li -d" + millbrookProfile + " -t2 -i");

    // A branch that is not in the list has no profile: nothing is written for it anywhere.
    const TransferOutcome outcome = CEcrTransfer(nullptr, "Nowhere").Send({kTransferLineOnline, 0, "", "", "Nowhere"}, Files({1}));
    EXPECT_EQ(outcome.code, TransferCode::NoProfile);
    EXPECT_EQ(outcome.Texts(), std::vector<std::string>{"INI cannot be found."});
    // No new call was made for Nowhere, so the count stays at the two Millbrook calls.
    EXPECT_EQ(fake.Calls().size(), 2u);
}

// ---- the broadcast after a transfer -----------------------------------------------------------

TEST_F(EcrTransferTest, ProgramTransfersTellEveryListenerThatFilesChanged)
{
    // Without a session bus the listener cannot listen, and the case is skipped.
    CJexBroadcastListener listener;
    if (!listener.IsListening())
        GTEST_SKIP() << "no session bus (the test runs once more under dbus-run-session)";
    // Records every broadcast the listener hears. The first argument is the message name.
    QSignalSpy heard(&listener, &CJexBroadcastListener::Received);
    // What was heard since the last look: an expected message is waited for (a busy bus may be
    // slow), and one that should not come is given a moment to come.
    const auto Heard = [&](int expected) {
        // The wait is up to 10 seconds for the expected count. Its result is ignored, since the
        // comparison afterwards reports a shortfall.
        if (expected > 0)
            (void)QTest::qWaitFor([&] { return heard.size() >= expected; }, 10000);  // compared below
        // The extra 300 ms lets an unexpected message arrive, so an expectation of 0 can fail.
        QTest::qWait(300);
        QStringList names;
        for (const auto& args : heard)
            names << args.value(0).toString();
        // Cleared so that each look sees only what came after the previous one.
        heard.clear();
        return names;
    };
    const TransferTarget online{kTransferLineOnline, 0, "", "", ""};
    {
        FakeNetlink fake(m_dir / "calls", "0");
        // A successful program send broadcasts JEXW PGMICON once.
        EXPECT_EQ(CEcrTransfer().Send(online, Files({1})).code, TransferCode::Ok);
        EXPECT_EQ(Heard(1), QStringList{"JEXW PGMICON"});
        // A journal receive broadcasts nothing, even when it succeeds.
        EXPECT_EQ(CEcrTransfer().ReceiveJournal(online, Files({58})).code, TransferCode::Ok);
        EXPECT_EQ(Heard(0), QStringList{});
    }
    {
        // A failed receive may have replaced some files before it failed; a failed send did not.
        FakeNetlink fake(m_dir / "calls2", "6");
        // With the fake reporting 6, a failed receive still broadcasts, but a failed send stays
        // silent.
        EXPECT_EQ(CEcrTransfer().Receive(online, Files({1})).code, TransferCode::Failed);
        EXPECT_EQ(Heard(1), QStringList{"JEXW PGMICON"});
        EXPECT_EQ(CEcrTransfer().Send(online, Files({1})).code, TransferCode::Failed);
        EXPECT_EQ(Heard(0), QStringList{});
    }
}

// ---- whole transfers through the suite's own library ------------------------------------------

class EcrTransferEndToEnd : public EcrTransferTest {
protected:
    void SetUp() override
    {
        // Gives the simulator its folder and writes the PC's text file 1 and data file 47. The
        // data is 300 KiB plus 17 bytes, a size that is not a multiple of 1024.
        EcrTransferTest::SetUp();
        fs::create_directories(Ecr());
        m_text = nettest::ProgramText(200);
        m_data = nettest::BinaryBytes(300 * 1024 + 17);
        nettest::WriteFile(Pgm("FILE001P.TXT"), m_text);
        nettest::WriteFile(Pgm("FILE047P.DAT"), m_data);
    }
    // The folder the simulator or card side works in, kept under the test directory.
    std::string Ecr(std::string_view name = {}) const { return (fs::path(m_dir.path()) / "ecr" / name).string(); }

    // Sends 1 and 47, clears the program folder, receives them back; the bytes match both ways.
    void SendAndReceive(const TransferTarget& target)
    {
        // One engine is used for the send, so LibraryCalls counts its text and data passes: 2.
        CEcrTransfer transfer;
        ASSERT_EQ(transfer.Send(target, Files({1, 47})).code, TransferCode::Ok) << m_boxes.Texts().join("|").toStdString();
        EXPECT_EQ(transfer.LibraryCalls(), 2);
        EXPECT_EQ(nettest::ReadFile(Ecr("FILE001P.TXT")), m_text);
        EXPECT_EQ(nettest::ReadFile(Ecr("FILE047P.DAT")), m_data);
        // The text file is removed and the data file replaced, so the receive must create one and
        // overwrite the other.
        fs::remove(Pgm("FILE001P.TXT"));
        nettest::WriteFile(Pgm("FILE047P.DAT"), "an older copy");
        ASSERT_EQ(CEcrTransfer().Receive(target, Files({1, 47})).code, TransferCode::Ok) << m_boxes.Texts().join("|").toStdString();
        EXPECT_EQ(nettest::ReadFile(Pgm("FILE001P.TXT")), m_text);
        EXPECT_EQ(nettest::ReadFile(Pgm("FILE047P.DAT")), m_data);
        EXPECT_TRUE(m_boxes.Texts().isEmpty());
    }
    // A failed receive ends in time, with the library's failure, and leaves the program
    // folder as it was: no file under its final name that did not arrive whole.
    void ReceiveFails(const TransferTarget& target)
    {
        // The listing is taken before the receive. After the failure, the same listing shows that
        // no partial or temporary file was left.
        const std::string before = Listing(fs::relative(Pgm(), m_dir.path()).string());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(CEcrTransfer().Receive(target, Files({1, 47})).code, TransferCode::Failed);
        // The failure must come within kFailureBound, not after an open-ended wait.
        EXPECT_LT(std::chrono::steady_clock::now() - start, nettest::kFailureBound);
        EXPECT_EQ(Listing(fs::relative(Pgm(), m_dir.path()).string()), before);
    }
    std::unique_ptr<nettest::Child> StartTcpSimulator(const std::vector<std::string>& extra = {})
    {
        // The simulator is given port 0 and reports the port it actually uses on its READY line.
        std::vector<std::string> argv = {JEX_ECRSIM, "--dir", Ecr(), "--tcp", "0"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        auto sim = std::make_unique<nettest::Child>(argv, true);
        const std::string ready = sim->ReadLine(10s);
        // The READY line must begin with the TCP prefix. Its last word is the port.
        EXPECT_EQ(ready.rfind("READY tcp 127.0.0.1 ", 0), 0u) << ready;
        // The library's inline port comes from this variable, which TearDown unsets.
        setenv("JEX_NETLINK_INLINE_PORT", ready.substr(ready.find_last_of(' ') + 1).c_str(), 1);
        return sim;
    }

    std::string m_text;
    std::string m_data;
};

TEST_F(EcrTransferEndToEnd, InlineToTheSimulatorWithTheLibraryFoundBesideTheProgram)
{
    // No library path may be set at the start, so the engine runs without one of its own.
    ASSERT_EQ(CEcrTransfer::LibraryPath(), "");
    // Port 21 is stored for ECR 1, while the inline connection itself uses the simulator's port
    // from the environment.
    UseEcr1(21);
    auto sim = StartTcpSimulator();
    SendAndReceive({kTransferLineInline, 1, "", "", ""});
    // The simulator must exit with status 0 after the transfers.
    EXPECT_EQ(sim->Stop(), 0);
}

TEST_F(EcrTransferEndToEnd, InlineFailuresEndInTimeAndDamageNothing)
{
    UseEcr1(21);
    // The ECR side holds a 2 MiB data file made with a different seed from the PC's, so a partial
    // replacement would show.
    nettest::WriteFile(Ecr("FILE001P.TXT"), m_text);
    nettest::WriteFile(Ecr("FILE047P.DAT"), nettest::BinaryBytes(2 * 1024 * 1024, 3));
    {
        SCOPED_TRACE("nobody listens");
        // A port with nothing listening, so the connection is refused.
        setenv("JEX_NETLINK_INLINE_PORT", std::to_string(nettest::FreePort()).c_str(), 1);
        ReceiveFails({kTransferLineInline, 1, "", "", ""});
    }
    {
        SCOPED_TRACE("a peer that never answers");
        // The listener's own port is given, and the trace calls it a peer that never answers.
        nettest::SilentListener silent;
        setenv("JEX_NETLINK_INLINE_PORT", std::to_string(silent.port()).c_str(), 1);
        ReceiveFails({kTransferLineInline, 1, "", "", ""});
    }
    {
        SCOPED_TRACE("a peer that stops answering in the middle of the data file");
        // The PC's text file differs from the ECR's, so finding the ECR's text afterwards shows
        // that the text pass completed.
        nettest::WriteFile(Pgm("FILE001P.TXT"), "the PC's own copy");
        // The folder's names are taken before the receive, to show that no extra file remains
        // after it.
        const std::vector<std::string> names = nettest::Names(Pgm());
        // The text pass takes a handful of answers, the data file some thirty blocks.
        auto sim = StartTcpSimulator({"--stop-after", "12"});
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(CEcrTransfer().Receive({kTransferLineInline, 1, "", "", ""}, Files({1, 47})).code, TransferCode::Failed);
        EXPECT_LT(std::chrono::steady_clock::now() - start, nettest::kFailureBound);
        EXPECT_EQ(nettest::ReadFile(Pgm("FILE001P.TXT")), m_text);  // the text pass was whole
        EXPECT_EQ(nettest::ReadFile(Pgm("FILE047P.DAT")), m_data);  // the data file was not replaced
        EXPECT_EQ(nettest::Names(Pgm()), names);  // nothing half-received left behind
    }
}

TEST_F(EcrTransferEndToEnd, FtpToARealServer)
{
    std::uint16_t port = 0;
    std::unique_ptr<nettest::Child> server;
    // Up to five attempts. A port found free can be taken before the server binds it.
    for (int attempt = 0; attempt < 5 && !server; ++attempt) {
        port = nettest::FreePort();
        // pyftpdlib serves the ECR folder on loopback with write access for one user.
        server = std::make_unique<nettest::Child>(
            std::vector<std::string>{"/usr/bin/python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p",
                                     std::to_string(port), "-w", "-d", Ecr(), "-u", "till", "-P", "s3cret"},
            false, true);
        // The wait ends when the port answers or the server exits. A timeout, or a server no
        // longer running, discards it for another try.
        if (!nettest::WaitUntil([&] { return nettest::PortAnswers(port) || !server->Running(); }, 10s) ||
            !server->Running())
            server.reset();
    }
    ASSERT_TRUE(server) << "no FTP server could be started";
    // The profile's login and the target's login both name the server's user.
    UseEcr1(port, "till", "s3cret");
    SendAndReceive({kTransferLineFtp, 1, "till", "s3cret", ""});

    SCOPED_TRACE("wrong password");
    // With the wrong password stored, the receive must fail in time and leave the program folder
    // as it was.
    UseEcr1(port, "till", "wrong");
    ReceiveFails({kTransferLineFtp, 1, "till", "wrong", ""});
}

TEST_F(EcrTransferEndToEnd, OnlineOverAPseudoTerminalPair)
{
    // socat makes a linked pair of pseudo-terminals: the PC side goes in the profile, and the ECR
    // side goes to the simulator.
    const std::string pc = m_dir / "ttyPC";
    const std::string ecr = m_dir / "ttyECR";
    nettest::Child socat({"/usr/bin/socat", "pty,raw,echo=0,link=" + pc, "pty,raw,echo=0,link=" + ecr}, false, true);
    // The links appear only once socat is running, so the test waits up to 10 seconds for both.
    ASSERT_TRUE(nettest::WaitUntil([&] { return fs::exists(pc) && fs::exists(ecr); }, 10s));
    _CommunicationSettings_OnlineInformation online;
    CCutilProfile profile(std::string{});
    // Only the port and speed of the online settings are changed, and both ends use 115200.
    profile.GetBrnCOMSetOnline("Eastgate", online);
    online.comPort = pc;
    online.baudRate = 115200;
    ASSERT_TRUE(profile.SetBrnCOMSetOnline("Eastgate", online));
    nettest::Child sim({JEX_ECRSIM, "--dir", Ecr(), "--serial", ecr, "--speed", "115200"}, true);
    // The simulator reports READY on its serial end before any transfer starts.
    ASSERT_EQ(sim.ReadLine(10s), "READY serial " + ecr);
    SendAndReceive({kTransferLineOnline, 0, "", "", ""});
}

TEST_F(EcrTransferEndToEnd, CFCardFolder)
{
    // The card folder is the ECR folder, so the sent files can be read straight from it.
    _CommunicationSettings_CFCardInformation cf{Ecr()};
    ASSERT_TRUE(CCutilProfile(std::string{}).SetBrnCOMSetCF("Eastgate", cf));
    CEcrTransfer transfer;
    ASSERT_EQ(transfer.Send({kTransferLineCF, 0, "", "", ""}, Files({1, 47})).code, TransferCode::Ok) << m_boxes.Texts().join("|").toStdString();
    // On the card each file is named by its number as extension: FILE001P.001, FILE047P.047.
    EXPECT_EQ(nettest::ReadFile(Ecr("FILE001P.001")), m_text);
    EXPECT_EQ(nettest::ReadFile(Ecr("FILE047P.047")), m_data);

    fs::remove(Pgm("FILE001P.TXT"));
    fs::remove(Pgm("FILE047P.DAT"));
    // A CF receive takes the card names given with each number, and files arrive under their
    // program names.
    std::vector<TransferFile> named = {{1, std::string("FILE001P.001")}, {47, std::string("FILE047P.047")}};
    ASSERT_EQ(CEcrTransfer().Receive({kTransferLineCF, 0, "", "", ""}, named).code, TransferCode::Ok);
    EXPECT_EQ(nettest::ReadFile(Pgm("FILE001P.TXT")), m_text);
    EXPECT_EQ(nettest::ReadFile(Pgm("FILE047P.DAT")), m_data);

    SCOPED_TRACE("a card name that leads out of the card folder");
    nettest::WriteFile(m_dir / "outside.txt", "not on the card");
    // A card name leading out of the card folder must not succeed. The program folder's listing is
    // checked unchanged.
    const std::string before = Listing(fs::relative(Pgm(), m_dir.path()).string());
    std::vector<TransferFile> escaping = {{1, std::string("../outside.txt")}};
    EXPECT_NE(CEcrTransfer().Receive({kTransferLineCF, 0, "", "", ""}, escaping).code, TransferCode::Ok);
    EXPECT_EQ(Listing(fs::relative(Pgm(), m_dir.path()).string()), before);
}

// ---- what the operator is told, and the branch's log ------------------------------------------

TEST_F(EcrTransferEndToEnd, AFailureKeepsTheLibrarysReasonAndEveryPassIsLogged)
{
    // ECR 1 is pointed at loopback. The port comes from the environment.
    UseEcr1(21);
    const TransferTarget inline1{kTransferLineInline, 1, "", "", ""};
    {
        SCOPED_TRACE("a refused connection");
        // A free port with no listener, so the library's reason names the port and the refusal.
        const std::uint16_t port = nettest::FreePort();
        setenv("JEX_NETLINK_INLINE_PORT", std::to_string(port).c_str(), 1);
        const TransferOutcome outcome = CEcrTransfer().Receive(inline1, Files({1}));
        EXPECT_EQ(outcome.code, TransferCode::Failed);
        EXPECT_NE(outcome.reason.find("cannot connect to 127.0.0.1 port " + std::to_string(port)), std::string::npos)
            << outcome.reason;
        EXPECT_NE(outcome.reason.find("Connection refused"), std::string::npos) << outcome.reason;
    }
    // The simulator's folder holds no FILE001P.TXT yet, so the next receive fails for want of it.
    auto sim = StartTcpSimulator();
    {
        SCOPED_TRACE("a file missing on the ECR");
        const TransferOutcome outcome = CEcrTransfer().Receive(inline1, Files({1}));
        EXPECT_EQ(outcome.code, TransferCode::Failed);
        // The reason starts with the PC path of the file that was not received.
        EXPECT_EQ(outcome.reason.rfind("not received: " + Pgm("FILE001P.TXT") + ": ", 0), 0u) << outcome.reason;
    }
    {
        SCOPED_TRACE("a success has no reason");
        // A send of 1 and 47 succeeds and is logged as two lines, one per pass.
        const TransferOutcome outcome = CEcrTransfer().Send(inline1, Files({1, 47}));
        EXPECT_EQ(outcome.code, TransferCode::Ok);
        EXPECT_EQ(outcome.reason, "");
    }
    {
        SCOPED_TRACE("the card folder missing here");
        // The card folder named in the profile does not exist, so the CF send fails before any
        // file is copied.
        _CommunicationSettings_CFCardInformation cf{(fs::path(m_dir.path()) / "no card").string()};
        ASSERT_TRUE(CCutilProfile(std::string{}).SetBrnCOMSetCF("Eastgate", cf));
        const TransferOutcome outcome = CEcrTransfer().Send({kTransferLineCF, 0, "", "", ""}, Files({1}));
        EXPECT_EQ(outcome.code, TransferCode::Failed);
        EXPECT_EQ(outcome.reason.rfind("CF card folder not available: ", 0), 0u) << outcome.reason;
    }
    // One line a pass: time, line, ECR, direction and files, result, the library's message.
    const auto lines = LogLines(m_branch);
    // Five lines: the refused receive, the receive of the absent file, the text send, the data
    // send and the CF send.
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& fields : lines) {
        // Every line has six fields, the first a 19-character timestamp.
        ASSERT_EQ(fields.size(), 6u);
        EXPECT_EQ(fields[0].size(), 19u) << fields[0];  // 2026-12-13 01:10:22
    }
    // The fields after the timestamp are compared. The result carries the logged code in
    // parentheses, and an OK line's message field is empty.
    const std::vector<std::string> expected[] = {
        {"Inline", "ECR 1", "receive FILE001P.TXT", "failed (4)"},
        {"Inline", "ECR 1", "receive FILE001P.TXT", "failed (5)"},
        {"Inline", "ECR 1", "send FILE001P.TXT", "OK", ""},
        {"Inline", "ECR 1", "send FILE047P.DAT", "OK", ""},
        {"CF card", "ECR 1", "send FILE001P.TXT", "failed (4)"},
    };
    // Fields are compared from the second on, as many as each expected row has.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(std::vector<std::string>(lines[i].begin() + 1, lines[i].begin() + 1 + expected[i].size()), expected[i])
            << i;
    // The refused connection's message field keeps the library's reason.
    EXPECT_NE(lines[0][5].find("Connection refused"), std::string::npos) << lines[0][5];
    EXPECT_NE(lines[1][5].find("FILE001P.TXT"), std::string::npos) << lines[1][5];
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
}

TEST_F(EcrTransferEndToEnd, AJournalReceiveIsLoggedWithItsReason)
{
    UseEcr1(21);
    // The simulator has no journal file 58, so the journal receive fails.
    auto sim = StartTcpSimulator();
    const TransferOutcome outcome = CEcrTransfer().ReceiveJournal({kTransferLineInline, 1, "", "", ""}, Files({58}));
    EXPECT_EQ(outcome.code, TransferCode::Failed);
    EXPECT_NE(outcome.reason.find("FILE0058P.DAT"), std::string::npos) << outcome.reason;
    const auto lines = LogLines(m_branch);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 6u);
    // Journal receives are logged with "receive journal" before the file name.
    EXPECT_EQ(lines[0][3], "receive journal FILE0058P.DAT");
    EXPECT_EQ(lines[0][4], "failed (5)");
}

TEST_F(EcrTransferEndToEnd, AReceiveIntoABranchMadeWithAddMakesItsProgramFolder)
{
    // A branch made with Add has no PROGRAM folder until something is received into it.
    BranchResult added = CBranchManageRules().Add({"Northgate", "MZ4150", "", ""});
    ASSERT_TRUE(added.done) << added.message;
    // Northgate becomes the current branch, so the profile helpers below work on it.
    ASSERT_TRUE(CDefScrInfo().SetScrCurrInfo(nullptr, {"Northgate", "MZ4150"}));
    std::string folder;
    ASSERT_TRUE(CCutilProfile(std::string()).MakeBrnFolPath("Northgate", folder));
    ASSERT_FALSE(fs::exists(folder + "/PROGRAM"));
    // ECR 1 of Northgate, not Eastgate, is pointed at loopback.
    UseEcr1(21, "ecrftp", "mz4150", "Northgate");
    nettest::WriteFile(Ecr("FILE001P.TXT"), m_text);
    auto sim = StartTcpSimulator();
    // The receive must make the PROGRAM folder itself and place the file in it.
    const TransferOutcome outcome = CEcrTransfer().Receive({kTransferLineInline, 1, "", "", "Northgate"}, Files({1}));
    ASSERT_EQ(outcome.code, TransferCode::Ok) << outcome.reason;
    EXPECT_EQ(nettest::ReadFile(folder + "/PROGRAM/FILE001P.TXT"), m_text);
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
}

TEST_F(EcrTransferEndToEnd, ASilentEcrLeavesTheWindowsAliveAndCancelStopsTheTransferWithinASecond)
{
    // ECR 1 is pointed at loopback, and the simulator's port comes from the environment.
    UseEcr1(21);
    // The ECR answers a few blocks of the file, then falls silent.
    nettest::WriteFile(Ecr("FILE047P.DAT"), nettest::BinaryBytes(3 * 1024 * 1024, 3));
    const std::vector<std::string> names = nettest::Names(Pgm());
    auto sim = StartTcpSimulator({"--stop-after", "5"});

    // The ticker counts 20 ms timeouts, which only happen while the calling thread keeps handling
    // events.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QElapsedTimer clock;
    qint64 cancelledAt = -1;
    QString fileText, bytesText, elapsedText;
    // The driver is called for modal windows for up to 20 seconds. It acts only on the progress
    // window, and returns true once it has cancelled.
    CModalDriver driver(
        [&](QWidget* modal) {
            auto* window = qobject_cast<CTransferProgressDlg*>(modal);
            if (!window)
                return false;
            const QString bytes = window->findChild<QLabel*>("labelBytes")->text();
            // Cancel waits until the byte label shows the total, 3 * 1024 * 1024 = 3,145,728, and
            // two seconds have passed, so a stalled transfer is cancelled, not a starting one.
            if (!bytes.endsWith(" of 3,145,728 bytes") || clock.elapsed() < 2000)
                return false;
            fileText = window->findChild<QLabel*>("labelFile")->text();
            bytesText = bytes;
            elapsedText = window->findChild<QLabel*>("labelElapsed")->text();
            // The labels are read before the click, and the click's time is recorded for the
            // one-second bound.
            QTest::mouseClick(window->findChild<QPushButton*>("buttonCancel"), Qt::LeftButton);
            cancelledAt = clock.elapsed();
            return true;
        },
        20000);
    clock.start();
    // The receive runs on this thread while the progress window is modal, and comes back with
    // Cancelled.
    const TransferCode result = CEcrTransfer().Receive({kTransferLineInline, 1, "", "", ""}, Files({47})).code;
    const qint64 end = clock.elapsed();
    EXPECT_EQ(result, TransferCode::Cancelled);
    ASSERT_GE(cancelledAt, 0) << "the progress window never showed the file's bytes";
    // The transfer must end within 1000 ms of the click.
    EXPECT_LT(end - cancelledAt, 1000);
    EXPECT_EQ(fileText, "FILE047P.DAT (1 of 1)");
    // Some bytes arrived before the ECR fell silent, so the label cannot start at 0.
    EXPECT_FALSE(bytesText.startsWith("0 ")) << bytesText.toStdString();
    // The click comes after two seconds, so the elapsed label shows 0:01 or 0:02.
    EXPECT_TRUE(elapsedText == "Elapsed: 0:01" || elapsedText == "Elapsed: 0:02") << elapsedText.toStdString();
    // The window's thread went on handling events all along: the ticker kept ticking.
    EXPECT_GT(ticks, end / 20 / 2);
    // Nothing of the new file is left, and the older one is as it was.
    EXPECT_EQ(nettest::ReadFile(Pgm("FILE047P.DAT")), m_data);
    // No partial copy of the new file is left beside the program files.
    EXPECT_EQ(nettest::Names(Pgm()), names);
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
    const auto lines = LogLines(m_branch);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 6u);
    // The single log line records the pass as cancelled.
    EXPECT_EQ(lines[0][4], "cancelled");
}

} // namespace
