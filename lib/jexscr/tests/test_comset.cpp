// The communication settings dialog: its rules without a window (addresses, ports and texts it
// refuses, what counts as a change, what the online page offers, what the ECR dialog hands
// back), then the dialog as the operator sees it, offscreen over a copy of the demo
// installation: the pages each model shows, the branch list, the messages, what is stored on
// OK and that nothing is stored before it or after Cancel.

#include "../../jexctrl/tests/DefTestFixture.h"
#include "CCtrlCmn.h"
#include "CCutilProfile.h"
#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"
#include "CDlgComSet.h"
#include "CDlgIPPort.h"
#include "ComSetRules.h"
#include "ComSetStore.h"
#include "JexScrTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using CnctList = std::vector<_BaseDefinition_ConnectECRInformation>;

// Builds one connection record in the member order the braces below follow: number, connection
// flag, name, address, port, login, password. The defaults give a connected record without an FTP
// port and with a login and password, so each case spells out only the fields it is about.
_BaseDefinition_ConnectECRInformation Record(std::uint16_t no, std::string name, std::string ip,
                                             std::uint32_t port = kJexNoFtpPort, std::string login = "ecrftp",
                                             std::string password = "pw", std::uint32_t inUse = 1)
{
    // The order of this brace list must match the order of the struct's members. The name and the
    // address are both strings, so swapping them would still compile and would quietly put each
    // text in the other field.
    return {no, inUse, std::move(name), std::move(ip), port, std::move(login), std::move(password)};
}

// ---- rules ------------------------------------------------------------------------------------

TEST(ComSetRules, IPAddresses)
{
    // Each case pairs an address text with whether IsValidIPAddress must accept it. The loop
    // prints the text in quotes, so a leading or trailing blank shows in a failure.
    struct Case {
        const char* address;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"192.168.10.11", true},
        {"0.0.0.0", true},
        {"255.255.255.255", true},
        {"010.001.0.9", true},
        {"256.1.1.1", false},
        {"1.2.3.256", false},
        {"1.2.3", false},
        {"192.168.1", false},
        {"1.2.3.4.5", false},
        {"1.2.3.1000", false},
        {"1.2.3.0255", false},
        {"a.b.c.d", false},  // each part would read as 0 by its leading digits
        {"1.2.3.4a", false},
        {"...", false},
        {"1..2.3", false},
        {"1.2.3.4.", false},
        {".1.2.3", false},
        {" 1.2.3.4", false},  // the profile would not keep the blank
        {"1.2.3.4 ", false},
        {"1. 2.3.4", false},
        {"-1.2.3.4", false},
        {"+1.2.3.4", false},
        {"1,2,3,4", false},
        {"localhost", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CComSetRules::IsValidIPAddress(c.address), c.valid) << '"' << c.address << '"';
}

// CheckCnctList walks the rows in order and stops at the first faulty one. It reports that row,
// the message of the check that failed and the ECR list as the field; when every row passes it
// reports row -1, an empty message and no field. Which checks run depends on the mode passed in.
TEST(ComSetRules, ListCheckNamesTheFirstFaultyRowWithTheMessageOfItsMode)
{
    struct Case {
        CnctList list;
        int mode;
        int row;
        std::string_view message;
    };
    // The first case shows that an empty address passes. In the second, rows 1 and 2 both hold bad
    // addresses, yet only row 1 is named, because checking ends at the first fault. Port, login
    // and password faults count only in FTP mode: "p,w" passes inline.
    const Case cases[] = {
        {{Record(1, "Till 1", "10.0.0.1"), Record(2, "Till 2", "")}, kCnctModeFtp, -1, ""},
        {{Record(1, "Till 1", "10.0.0.1"), Record(2, "Till 2", "10.0.0"), Record(3, "Till 3", "x")},
         kCnctModeInline, 1, CComSetRules::kMsgWrongIPAddress},
        // The port is the FTP page's business only; the inline page neither shows nor checks it.
        {{Record(1, "Till 1", "10.0.0.1", 70000)}, kCnctModeInline, -1, ""},
        {{Record(1, "Till 1", "10.0.0.1", 21), Record(2, "Till 2", "10.0.0.2", 70000)}, kCnctModeFtp, 1,
         CComSetRules::kMsgWrongFtpPort},
        {{Record(1, "Till 1", "10.0.0.1", 0)}, kCnctModeFtp, 0, CComSetRules::kMsgWrongFtpPort},
        {{Record(1, "Till 1", "10.0.0.1", 65535)}, kCnctModeFtp, -1, ""},
        {{Record(1, "Till,1", "10.0.0.1")}, kCnctModeInline, 0, CComSetRules::kMsgWrongEcrName},
        {{Record(1, "Till\n1", "10.0.0.1")}, kCnctModeInline, 0, CComSetRules::kMsgWrongEcrName},
        // Blanks, tabs and quotes are kept; only commas and line breaks cannot be.
        {{Record(1, " \"Till\t1\" ", "10.0.0.1", 21, " ftp ", "pw ")}, kCnctModeFtp, -1, ""},
        {{Record(1, "Till 1", "10.0.0.1", 21, "ftp,user")}, kCnctModeFtp, 0, CComSetRules::kMsgWrongLoginName},
        {{Record(1, "Till 1", "10.0.0.1", 21, "ftp", "p\rw")}, kCnctModeFtp, 0, CComSetRules::kMsgWrongPassword},
        {{Record(1, "Till 1", "10.0.0.1", 21, "ftp", "p,w")}, kCnctModeInline, -1, ""},
        // "ON," name "," login "," password: 2047 characters are the most a value holds.
        {{Record(1, std::string(1000, 'n'), "", 21, std::string(1000, 'l'), std::string(42, 'p'))}, kCnctModeFtp,
         -1, ""},
        {{Record(1, std::string(1000, 'n'), "", 21, std::string(1000, 'l'), std::string(43, 'p'))}, kCnctModeInline,
         0, CComSetRules::kMsgEcrTooLong},
        {{Record(1, std::string(1000, 'n'), "", 21, std::string(1000, 'l'), std::string(42, 'p'), 0)}, kCnctModeFtp,
         0, CComSetRules::kMsgEcrTooLong},
        // The address is checked first.
        {{Record(1, "Till,1", "1.2.3")}, kCnctModeInline, 0, CComSetRules::kMsgWrongIPAddress},
    };
    // These two asserts pin the limit the long cases rest on. "ON," (3) + 1000 name + "," + 1000
    // login + "," + 42 password = 2047 fits, and a 43-character password makes 2048 and is
    // refused, in inline mode too, so length is checked in every mode. With the connection off,
    // the same 42 characters no longer fit, so an off record's stored value is longer than one
    // starting "ON,".
    ASSERT_TRUE(CCtrlCmn::IsIniValueExact(std::string(2047, 'x')));
    ASSERT_FALSE(CCtrlCmn::IsIniValueExact(std::string(2048, 'x')));
    // Each case checks all four parts of the result. A failure prints the expected message next to
    // the row it concerns.
    for (const Case& c : cases) {
        const ComPageError error = CComSetRules::CheckCnctList(c.list, c.mode);
        EXPECT_EQ(error.row, c.row) << c.message;
        EXPECT_EQ(error.message, c.message);
        EXPECT_EQ(error.IsError(), c.row >= 0);
        // The field is the ECR list exactly when a fault was found and None otherwise, so a caller
        // can move focus by the field alone.
        EXPECT_EQ(error.field, error.IsError() ? ComField::EcrList : ComField::None);
    }
}

// CompareCnctInfo tells whether the working list differs from the stored one in what the page of
// the given mode shows. Name, address, connection flag, ECR number and row count matter in both
// modes; port, login and password matter only in FTP mode. Letter case counts everywhere, the
// password included, but two rows merely trading places is no change.
TEST(ComSetRules, ListComparisonSeesWhatItsPageShowsAndEveryLetterCase)
{
    const CnctList reference{Record(1, "Till 1", "10.0.0.1", 21, "ftp", "Secret"), Record(2, "Till 2", "")};
    struct Case {
        const char* what;
        std::function<void(CnctList&)> change;
        bool inlineChanged;
        bool ftpChanged;
    };
    const Case cases[] = {
        {"nothing", [](CnctList&) {}, false, false},
        {"connection", [](CnctList& l) { l[1].inUse = 0; }, true, true},
        {"name case", [](CnctList& l) { l[0].ecrName = "TILL 1"; }, true, true},
        {"address", [](CnctList& l) { l[1].ipAddress = "10.0.0.2"; }, true, true},
        {"port", [](CnctList& l) { l[0].ftpPort = kJexNoFtpPort; }, false, true},
        {"login", [](CnctList& l) { l[0].loginName = "ftp2"; }, false, true},
        {"password case", [](CnctList& l) { l[0].password = "secret"; }, false, true},
        {"order", [](CnctList& l) { std::swap(l[0], l[1]); }, false, false},
        {"one less", [](CnctList& l) { l.pop_back(); }, true, true},
        {"another number", [](CnctList& l) { l[1].ecrNo = 3; }, true, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the reference, so one case's change cannot leak
        // into the next. Both modes compare against the same working list.
        CnctList working = reference;
        c.change(working);
        EXPECT_EQ(CComSetRules::CompareCnctInfo(reference, working, kCnctModeInline), c.inlineChanged) << c.what;
        EXPECT_EQ(CComSetRules::CompareCnctInfo(reference, working, kCnctModeFtp), c.ftpChanged) << c.what;
    }
}

// OnlineLists builds the baud and port texts and the index to select in each. Offered rates keep
// their given order, and port names get the "COM" prefix and are sorted as text (COM1, COM10,
// COM2). A stored value that is not offered is added and selected, so reading the page back gives
// the stored values unchanged.
TEST(ComSetRules, OnlinePageShowsTheStoredRateAndPortEvenWhenNotOffered)
{
    const CDWordArray rates{9600, 19200, 38400};
    const CStringList ports{"2", "10", "1"};
    struct Case {
        std::uint32_t rate;
        const char* port;
        CStringList baudTexts;
        int baudIndex;
        CStringList comTexts;
        int comIndex;
    };
    // In the second case 14400 is appended after 38400 as index 3 rather than placed between 9600
    // and 19200, while "3" joins the sorted names as COM3. In the third, a rate of 0 shows as "0",
    // and an empty port shows as the bare "COM", which sorts to index 0.
    const Case cases[] = {
        {19200, "2", {"9600", "19200", "38400"}, 1, {"COM1", "COM10", "COM2"}, 2},
        // Selecting the first entry instead would store 9600 at the next OK.
        {14400, "3", {"9600", "19200", "38400", "14400"}, 3, {"COM1", "COM10", "COM2", "COM3"}, 3},
        {0, "", {"9600", "19200", "38400", "0"}, 3, {"COM", "COM1", "COM10", "COM2"}, 0},
        // A device path stored by hand is shown as it stands, after the COM names.
        {9600, "/dev/ttyUSB0", {"9600", "19200", "38400"}, 0, {"COM1", "COM10", "COM2", "/dev/ttyUSB0"}, 3},
    };
    for (const Case& c : cases) {
        _CommunicationSettings_OnlineInformation stored;
        stored.baudRate = c.rate;
        stored.comPort = c.port;
        const ComOnlineLists lists = CComSetRules::OnlineLists(rates, ports, stored);
        EXPECT_EQ(lists.baudTexts, c.baudTexts) << c.rate;
        EXPECT_EQ(lists.baudIndex, c.baudIndex) << c.rate;
        EXPECT_EQ(lists.comTexts, c.comTexts) << c.port;
        EXPECT_EQ(lists.comIndex, c.comIndex) << c.port;
        // What the page then reads back is what was stored: no change, nothing to ask.
        const auto now = CComSetRules::OnlineNow(lists.baudTexts[std::size_t(lists.baudIndex)],
                                                 lists.comTexts[std::size_t(lists.comIndex)], false, "");
        // Reading the selected texts back through OnlineNow and comparing them with OnlineChanged
        // closes the round trip. If a stored value were shown as some other entry, the next OK
        // would store a change the operator never made.
        EXPECT_FALSE(CComSetRules::OnlineChanged(stored, now)) << c.rate << " " << c.port;
    }
    // A stored port in another letter case than the offered one keeps its own case.
    _CommunicationSettings_OnlineInformation stored;
    // The stored "a" and the offered "A" differ only in case, so the list holds one entry for
    // them, written the stored way. "COMa" sorts before "COMB" and is selected at index 0.
    stored.comPort = "a";
    ComOnlineLists lists = CComSetRules::OnlineLists({}, {"B", "A"}, stored);
    EXPECT_EQ(lists.comTexts, (CStringList{"COMa", "COMB"}));
    EXPECT_EQ(lists.comIndex, 0);
    // A stored full name gets the prefix all the same, and reads back as stored.
    stored.comPort = "com1";
    lists = CComSetRules::OnlineLists({}, {"1"}, stored);
    EXPECT_EQ(lists.comTexts, (CStringList{"COM1", "COMcom1"}));
    EXPECT_EQ(CComSetRules::OnlineNow("", lists.comTexts[std::size_t(lists.comIndex)], false, "").comPort, "com1");
}

// The machine's serial devices are offered beside the COM names; a device a COM name stands for
// is offered once, under that name.
TEST(ComSetRules, OnlinePageOffersTheMachinesSerialDevices)
{
    const CStringList ports{"1", "2", "3", "4"};
    // Of these devices, /dev/ttyS0 and ttyX appear in none of the lists below, while /dev/ttyS7
    // does, which fits the rule above for COM1 to COM4 being offered. The devices offered follow
    // the COM names, in an order that ignores letter case.
    const CStringList devices{"/dev/ttyUSB1", "/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyS7", "/dev/ttyUSB0", "ttyX"};
    struct Case {
        const char* stored;
        CStringList comTexts;
        int comIndex;
        const char* readBack;
    };
    // The last case shows the case-blind order: "/dev/ttyusb0" sits at index 7, between
    // /dev/ttyUSB0 and /dev/ttyUSB1, with the device that is plugged in before it. The third case
    // appends the absent /dev/ttyUSB5 in its sorted place, index 8.
    const Case cases[] = {
        {"2", {"COM1", "COM2", "COM3", "COM4", "/dev/ttyACM0", "/dev/ttyS7", "/dev/ttyUSB0", "/dev/ttyUSB1"}, 1, "2"},
        {"/dev/ttyUSB1", {"COM1", "COM2", "COM3", "COM4", "/dev/ttyACM0", "/dev/ttyS7", "/dev/ttyUSB0", "/dev/ttyUSB1"}, 7,
         "/dev/ttyUSB1"},
        // An adapter that is not plugged in now keeps its place in the list.
        {"/dev/ttyUSB5", {"COM1", "COM2", "COM3", "COM4", "/dev/ttyACM0", "/dev/ttyS7", "/dev/ttyUSB0", "/dev/ttyUSB1",
                          "/dev/ttyUSB5"}, 8, "/dev/ttyUSB5"},
        // Device names differ by letter case; COM names do not.
        {"/dev/ttyusb0", {"COM1", "COM2", "COM3", "COM4", "/dev/ttyACM0", "/dev/ttyS7", "/dev/ttyUSB0", "/dev/ttyusb0",
                          "/dev/ttyUSB1"}, 7, "/dev/ttyusb0"},
    };
    for (const Case& c : cases) {
        _CommunicationSettings_OnlineInformation stored;
        stored.baudRate = 9600;
        stored.comPort = c.stored;
        // The machine's devices come in as an optional fourth argument; the earlier tests call
        // OnlineLists without it.
        const ComOnlineLists lists = CComSetRules::OnlineLists({9600}, ports, stored, devices);
        EXPECT_EQ(lists.comTexts, c.comTexts) << c.stored;
        // This is a fatal assert because the next line indexes the produced list with the expected
        // index. If the two indices differed, that read could run past the end of a shorter list.
        ASSERT_EQ(lists.comIndex, c.comIndex) << c.stored;
        const auto now = CComSetRules::OnlineNow("9600", lists.comTexts[std::size_t(c.comIndex)], false, "");
        EXPECT_EQ(now.comPort, c.readBack);
        EXPECT_FALSE(CComSetRules::OnlineChanged(stored, now)) << c.stored;
    }
    // Choosing a device stores its path.
    EXPECT_EQ(CComSetRules::OnlineNow("9600", "/dev/ttyUSB0", false, "").comPort, "/dev/ttyUSB0");
}

// OnlineNow turns the page's texts into a record. The rate text becomes a number, a leading "COM"
// in any letter case is stripped from the port, and the modem check becomes 1 or 0. As the next
// lines expect, "-5" comes out as -5 cast to unsigned, and a number too big for a signed 32-bit
// integer comes out as INT32_MAX.
TEST(ComSetRules, OnlineReadingAndChecks)
{
    auto now = CComSetRules::OnlineNow("115200", "com4", true, "0123");
    EXPECT_EQ(now.baudRate, 115200u);
    EXPECT_EQ(now.comPort, "4");
    EXPECT_EQ(now.modem, 1u);
    EXPECT_EQ(CComSetRules::OnlineNow("-5", "COM", false, "").baudRate, std::uint32_t(-5));
    EXPECT_EQ(CComSetRules::OnlineNow("99999999999", "COM1", false, "").baudRate, std::uint32_t(INT32_MAX));

    // The copy gets the same dial number that was passed to OnlineNow, so the pair must compare as
    // unchanged. Each lambda below then changes one of the four fields, and each of those must
    // count as a change.
    _CommunicationSettings_OnlineInformation stored = now;
    stored.dialNumber = "0123";
    EXPECT_FALSE(CComSetRules::OnlineChanged(stored, now));
    for (auto change : std::vector<std::function<void(_CommunicationSettings_OnlineInformation&)>>{
             [](auto& r) { r.baudRate = 9600; }, [](auto& r) { r.comPort = "5"; }, [](auto& r) { r.modem = 0; },
             [](auto& r) { r.dialNumber = "0124"; }}) {
        auto changed = now;
        change(changed);
        EXPECT_TRUE(CComSetRules::OnlineChanged(stored, changed));
    }

    // CheckOnline requires a dial number only while the modem is checked. Blanks around the number
    // are accepted and a line break is refused; 127 characters fit and 128 are refused. Any fault
    // is reported on the dial number field, so focus can go there.
    struct Case {
        bool modem;
        std::string dial;
        std::string_view message;
    };
    const Case cases[] = {
        {true, "", CComSetRules::kMsgInputDialNumber},
        {false, "", ""},
        {true, "01632 960123", ""},
        {false, " 0123 ", ""},
        {true, "0123\n", CComSetRules::kMsgWrongDialNumber},
        {true, std::string(127, '1'), ""},
        {true, std::string(128, '1'), CComSetRules::kMsgWrongDialNumber},
    };
    for (const Case& c : cases) {
        now.modem = c.modem;
        now.dialNumber = c.dial;
        const ComPageError error = CComSetRules::CheckOnline(now);
        EXPECT_EQ(error.message, c.message) << c.dial;
        EXPECT_EQ(error.field, c.message.empty() ? ComField::None : ComField::DialNumber);
    }

    // CheckCF follows the same pattern for the folder: an empty path asks for input and a line
    // break is refused. Blanks around the path and a relative path with backslashes are accepted.
    // CFChanged counts a change in letter case as a change.
    EXPECT_EQ(CComSetRules::CheckCF({""}).message, CComSetRules::kMsgInputCFPath);
    EXPECT_EQ(CComSetRules::CheckCF({"/media/cf\r\n"}).message, CComSetRules::kMsgWrongCFPath);
    EXPECT_FALSE(CComSetRules::CheckCF({" /media/cf "}).IsError());
    EXPECT_FALSE(CComSetRules::CheckCF({".\\CF_Card\\AUTOPGM"}).IsError());
    EXPECT_TRUE(CComSetRules::CFChanged({"/media/CF"}, {"/media/cf"}));
}

// IPPortShown turns a record into the texts of the ECR dialog's fields, and IPPortResult lays
// edited fields back over the record. Fields the operator did not edit give the record back
// exactly.
TEST(ComSetRules, PropertyDialogResult)
{
    // inUse 0x5 has bit 0 set and shows as connection on. The "off" case ends at 0x4, so the check
    // box clears only bit 0 and keeps the other bits.
    const auto record = Record(3, "Kiosk", "192.168.10.13", 2121, "kiosk", "k10sk", 0x5);
    const IPPortFields shown = CComSetRules::IPPortShown(record);
    EXPECT_EQ(shown, (IPPortFields{true, "Kiosk", "192.168.10.13", true, "2121", "kiosk", "k10sk"}));
    EXPECT_EQ(CComSetRules::IPPortResult(record, shown, kCnctModeFtp), record);

    struct Case {
        const char* what;
        std::function<void(IPPortFields&)> edit;
        int mode;
        std::function<void(_BaseDefinition_ConnectECRInformation&)> expect;
    };
    // Ports: an unchecked box stores kJexNoFtpPort and an empty text stores 0. 4294967317 exceeds
    // 0xFFFFFFFF (4294967295) by 22, and the result is 0xFFFFFFFF rather than the wrapped value
    // 21, which would be a usable port. The case labelled as the no-port value typed also gives
    // 0xFFFFFFFF, so only the unchecked box stores no port.
    const Case cases[] = {
        {"off keeps the other bits", [](auto& f) { f.connection = false; }, kCnctModeFtp,
         [](auto& r) { r.inUse = 0x4; }},
        {"no port", [](auto& f) { f.portOn = false; }, kCnctModeFtp, [](auto& r) { r.ftpPort = kJexNoFtpPort; }},
        {"empty port", [](auto& f) { f.portText = ""; }, kCnctModeFtp, [](auto& r) { r.ftpPort = 0; }},
        {"huge port", [](auto& f) { f.portText = "4294967317"; }, kCnctModeFtp,
         [](auto& r) { r.ftpPort = 0xFFFFFFFFu; }},
        {"the no-port value typed", [](auto& f) { f.portText = "2290614272"; }, kCnctModeFtp,
         [](auto& r) { r.ftpPort = 0xFFFFFFFFu; }},
        {"texts", [](auto& f) { f.ecrName = "K"; f.ipAddress = "1.2.3.4"; f.loginName = "l"; f.password = "p"; },
         kCnctModeFtp, [](auto& r) { r.ecrName = "K"; r.ipAddress = "1.2.3.4"; r.loginName = "l"; r.password = "p"; }},
        // Inline mode does not show the FTP fields, so it cannot change them.
        {"inline", [](auto& f) { f.ecrName = "K"; f.portOn = false; f.loginName = "l"; f.password = "p"; },
         kCnctModeInline, [](auto& r) { r.ecrName = "K"; }},
    };
    for (const Case& c : cases) {
        IPPortFields fields = shown;
        c.edit(fields);
        auto expected = record;
        c.expect(expected);
        EXPECT_EQ(CComSetRules::IPPortResult(record, fields, c.mode), expected) << c.what;
    }
    // 0xFFFFFFFF is not a valid FTP port, so both results that stop at that value are refused
    // rather than kept as ports.
    EXPECT_FALSE(CComSetRules::IsValidFtpPort(0xFFFFFFFFu));
}

// By default each column is 80 wide. Inline mode has two columns and FTP mode five, with the port
// column at alignment 2, which a list shows as right-aligned.
TEST(ComSetRules, ListColumns)
{
    // Flattens each column to "title/width/alignment", so a whole column list can be compared in
    // one expectation.
    const auto titles = [](const std::vector<CnctColumn>& columns) {
        CStringList list;
        for (const CnctColumn& column : columns)
            list.push_back(column.title + "/" + std::to_string(column.width) + "/" + std::to_string(column.alignment));
        return list;
    };
    EXPECT_EQ(titles(CComSetRules::CnctColumns(kCnctModeInline, nullptr)),
              (CStringList{"ECR Name/80/0", "IP Address/80/0"}));
    EXPECT_EQ(titles(CComSetRules::CnctColumns(kCnctModeFtp, nullptr)),
              (CStringList{"ECR Name/80/0", "IP Address/80/0", "FTP Port No./80/2", "Login Name/80/0",
                           "Password/80/0"}));
    // A stored list replaces the defaults column by column; one damaged by hand changes
    // neither the number of columns nor gives a column no width.
    const ScreenColumnList stored{{"Name", 120, 1}, {"Address", 0, 0}, {"Port", 60, 0}};
    // The stored list replaces columns by position. Its zero width falls back to 80, columns it
    // lacks keep their defaults, and inline mode uses only as many stored entries as it has
    // columns.
    EXPECT_EQ(titles(CComSetRules::CnctColumns(kCnctModeFtp, &stored)),
              (CStringList{"Name/120/1", "Address/80/0", "Port/60/0", "Login Name/80/0", "Password/80/0"}));
    EXPECT_EQ(titles(CComSetRules::CnctColumns(kCnctModeInline, &stored)), (CStringList{"Name/120/1", "Address/80/0"}));

    // ClosingTable pairs the columns with the widths the list has when closing. A width of 0 keeps
    // the column's own width, so 150 replaces 120 while 0 leaves 80; titles and alignments pass
    // through unchanged.
    const _ScreenDefinition_InterfaceTable table =
        CComSetRules::ClosingTable(CComSetRules::CnctColumns(kCnctModeInline, &stored), {150, 0});
    EXPECT_EQ(table.mask, 0x10u);
    EXPECT_EQ(table.columns, (ScreenColumnList{{"Name", 150, 1}, {"Address", 80, 0}}));
}

// Bits 0 to 3 map to Online, Inline, FTP and CF, in that order. 0x1B sets bits 0, 1, 3 and 4: the
// first three give Online, Inline and CF, and bit 4 adds no page.
TEST(ComSetRules, PagesOfMask)
{
    EXPECT_EQ(CComSetRules::PagesOfMask(0x0), std::vector<ComPage>{});
    EXPECT_EQ(CComSetRules::PagesOfMask(0x1B), (std::vector<ComPage>{ComPage::Online, ComPage::Inline, ComPage::CF}));
    EXPECT_EQ(CComSetRules::PagesOfMask(0xF),
              (std::vector<ComPage>{ComPage::Online, ComPage::Inline, ComPage::Ftp, ComPage::CF}));
}

// ---- the dialog -------------------------------------------------------------------------------

const std::filesystem::path kDemo = JEX_DEMO_DIR;

// These branch profiles are paths inside the installation copy. Tests read them before and after
// an action to prove, byte for byte, that nothing was written.
constexpr const char* kEastgate = "Data/ECR_Def/Eastgate/MZ4150.ini";
constexpr const char* kMillbrook = "Data/ECR_Def/Millbrook/MZ3900.ini";

// A copy of the demo installation: Eastgate (MZ4150: online, inline, FTP) is the current
// branch, Millbrook (MZ3900: online, inline, CF) the other one.
class ComSetTest : public DefTest {
protected:
    // After the base setup, copies the demo's Data tree and Base.ini into m_dir. Every test
    // therefore reads and writes only its own copy of the installation.
    void SetUp() override
    {
        DefTest::SetUp();
        std::filesystem::copy(kDemo / "Data", m_dir / "Data", std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(kDemo / "Base.ini", m_dir / "Base.ini");
    }

    // The four communication switches of a model.
    void SetFunctions(const char* model, std::uint32_t mask) const
    {
        // The keys are listed in bit order, matching PagesOfMask. Mask 0x6, for example, writes
        // OFF, ON, ON, OFF. A failing fatal assert here returns from this helper only, not from
        // the test.
        const char* keys[] = {"FUNC_COM_ONLINE", "FUNC_COM_INLINE", "FUNC_COM_FTP", "FUNC_COM_CF"};
        for (int bit = 0; bit < 4; ++bit)
            ASSERT_TRUE(CCtrlCmn().SetIniFileString(Path("Base.ini"), model, keys[bit], (mask >> bit) & 1 ? "ON" : "OFF"));
    }

    // Reads the branch's connection records from its profile files, that is, what an OK has
    // written. The working list held inside the open dialog is not consulted.
    static CnctList Stored(const char* branch)
    {
        CnctList list;
        CCutilProfile().GetBrnCnctInfo(branch, list);
        return list;
    }

    // The tests read the texts and kinds of the message boxes shown from this recorder, and queue
    // the answers those boxes receive.
    CJexMsgBoxRecorder m_boxes;
};

// Both list pages are of the same class and are told apart by their object names.
CPgComIPPort* ListPage(const CDlgComSet& dialog, int mode)
{
    return dialog.findChild<CPgComIPPort*>(mode == kCnctModeFtp ? "pgComFtp" : "pgComInline");
}

// Both pages name their list "lstInlineecr", so which list is returned depends only on the page
// chosen.
QTreeWidget* List(const CDlgComSet& dialog, int mode)
{
    return ListPage(dialog, mode)->findChild<QTreeWidget*>("lstInlineecr");
}

QTabWidget* Tabs(const CDlgComSet& dialog) { return dialog.findChild<QTabWidget*>("tabComSet"); }

QStringList TabTexts(const CDlgComSet& dialog)
{
    QStringList texts;
    for (int i = 0; i < Tabs(dialog)->count(); ++i)
        texts << Tabs(dialog)->tabText(i);
    return texts;
}

// Returns the caption of the tab shown, or an empty string when the dialog has no pages.
QString Visible(const CDlgComSet& dialog)
{
    const int index = Tabs(dialog)->currentIndex();
    return index < 0 ? QString() : Tabs(dialog)->tabText(index);
}

// Clicks the centre of the tab's rectangle, so the page switch runs through the tab bar as a real
// click would. A missing caption fails the test but does not stop it.
void ClickTab(const CDlgComSet& dialog, const QString& caption)
{
    QTabBar* bar = Tabs(dialog)->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == caption) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            return;
        }
    ADD_FAILURE() << "no tab " << caption.toStdString();
}

// Looks up a named child and records a failure that names it when it is absent. The null pointer
// is still returned.
template <class T>
T* Child(const QObject& parent, const char* name)
{
    T* child = parent.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

void Click(const QObject& parent, const char* name)
{
    QTest::mouseClick(Child<QAbstractButton>(parent, name), Qt::LeftButton);
}

// A click where the operator would click a check box: on its box, not in the middle of a wide
// row where nothing reacts.
void ClickCheck(QCheckBox* box)
{
    // Asks the widget's own style where the indicator square lies, so the click lands where the
    // box reacts under any style.
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

// Clears the field by selecting all and deleting, then types key by key, so validators and change
// signals see what an operator would type. An empty text only clears the field.
void Type(QLineEdit* field, const QString& text)
{
    field->selectAll();
    field->del();
    QTest::keyClicks(field, text);
}

// A mouse click on the row's centre selects it and makes it current, which the Property button,
// Enter and Space then act on.
void ClickRow(QTreeWidget* list, int row)
{
    QTreeWidgetItem* item = list->topLevelItem(row);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Collects the texts of every column of a row, so a row can be compared in one expectation.
QStringList RowTexts(QTreeWidget* list, int row)
{
    QStringList texts;
    for (int column = 0; column < list->columnCount(); ++column)
        texts << list->topLevelItem(row)->text(column);
    return texts;
}

// setCurrentIndex does not emit activated; Qt emits it only for a choice made by the user. The
// test emits it itself so the dialog's branch change runs, including its question about unsaved
// changes.
void ChooseBranch(CDlgComSet& dialog, const QString& name)
{
    auto* combo = Child<QComboBox>(dialog, "cmbBranch");
    const int index = combo->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Opens the ECR dialog on a row and lets edit() change it before OK (or Cancel).
struct IPPortSeen {
    // Set once the ECR dialog appeared, so a cancelled edit can still prove the dialog was opened.
    bool opened = false;
    QString title;
    bool ftpShown = false;
    // The list follows the order in which the driver collects the fields below.
    QStringList fields;  // connection, name, address, port box, port, login, password
    // Whether the port field was enabled when the ECR dialog opened, before any edit.
    bool portEnabled = false;
};

// How the operator opens the ECR dialog on a row.
enum class OpenBy { Button, Enter, DoubleClick };

// The driver is set up before the row is opened, because the ECR dialog runs modally and the call
// that opens it returns only after it has closed. The callback returns false for any other modal
// window, so the driver keeps waiting, and it reads the shown fields before edit() changes them.
IPPortSeen EditRow(QTreeWidget* list, int row, const std::function<void(CDlgIPPort&)>& edit, bool cancel = false,
                   OpenBy how = OpenBy::Button)
{
    IPPortSeen seen;
    CModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CDlgIPPort*>(modal);
        if (!dialog)
            return false;
        seen.opened = true;
        seen.title = dialog->windowTitle();
        seen.ftpShown = Child<QGroupBox>(*dialog, "groupFtp")->isVisible();
        seen.fields << (Child<QCheckBox>(*dialog, "chkConnect")->isChecked() ? "on" : "off")
                    << Child<QLineEdit>(*dialog, "editEcrName")->text()
                    << Child<QLineEdit>(*dialog, "editIPAddress")->text()
                    << (Child<QCheckBox>(*dialog, "chkPortNo")->isChecked() ? "port" : "no port")
                    << Child<QLineEdit>(*dialog, "editPortNo")->text()
                    << Child<QLineEdit>(*dialog, "editLoginName")->text()
                    << Child<QLineEdit>(*dialog, "editPassword")->text();
        seen.portEnabled = Child<QLineEdit>(*dialog, "editPortNo")->isEnabled();
        edit(*dialog);
        Click(*dialog, cancel ? "buttonCancel" : "buttonOk");
        // If OK refused the entry the dialog is still open. Rejecting it lets the opening call
        // return instead of blocking the test.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the ECR dialog stayed open";
            dialog->reject();
        }
        return true;
    });
    // The row is selected first, because Enter, a double click and the Property button all act on
    // the selected row.
    ClickRow(list, row);
    if (how == OpenBy::Enter)
        QTest::keyClick(list, Qt::Key_Return);
    else if (how == OpenBy::DoubleClick)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(list->topLevelItem(row)).center());
    else
        QTest::mouseClick(list->parentWidget()->findChild<QPushButton*>("btnProp"), Qt::LeftButton);
    // Done() reports whether the callback ever handled an ECR dialog, so a row that opened nothing
    // fails here.
    EXPECT_TRUE(driver.Done());
    return seen;
}

// For each mask the dialog shows one tab per function switched on, in a fixed order, and opens on
// the first. PageMask reports the mask back. With 0x0 there are no tabs, and value(0) of the empty
// list gives the empty caption Visible returns. Cancel closes at once because nothing was edited.
TEST_F(ComSetTest, PagesFollowTheModelsFunctions)
{
    struct Case {
        std::uint32_t mask;
        QStringList tabs;
    };
    const Case cases[] = {
        {0x7, {"Online", "Inline", "FTP"}},  // the demo's MZ4150
        {0x1, {"Online"}},
        {0x8, {"CF"}},
        {0x6, {"Inline", "FTP"}},
        {0xF, {"Online", "Inline", "FTP", "CF"}},
        {0x0, {}},
    };
    for (const Case& c : cases) {
        SetFunctions("MZ4150", c.mask);
        CDlgComSet dialog;
        dialog.show();
        EXPECT_EQ(TabTexts(dialog), c.tabs) << c.mask;
        EXPECT_EQ(Visible(dialog), c.tabs.value(0)) << c.mask;
        EXPECT_EQ(dialog.PageMask(), c.mask);
        QTest::mouseClick(Child<QPushButton>(dialog, "buttonCancel"), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(ComSetTest, ChoosingAnotherBranchShowsItsModelsPagesWithoutMakingItCurrent)
{
    CDlgComSet dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Communication");
    // The "&B" makes B the label's keyboard mnemonic.
    EXPECT_EQ(Child<QLabel>(dialog, "labelBranch")->text(), "Branch (&B) : ");
    EXPECT_EQ(Child<QPushButton>(dialog, "buttonOk")->text(), "OK");
    EXPECT_EQ(Child<QPushButton>(dialog, "buttonCancel")->text(), "Cancel");
    auto* combo = Child<QComboBox>(dialog, "cmbBranch");
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Eastgate");
    EXPECT_EQ(combo->itemText(1), "Millbrook");
    EXPECT_EQ(combo->currentText(), "Eastgate");
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(TabTexts(dialog), (QStringList{"Online", "Inline", "FTP"}));

    ClickTab(dialog, "FTP");
    // Choosing a branch while the FTP page is shown rebuilds the pages for Millbrook's model and
    // shows its first page. The following lines check that Millbrook's own stored port, CF path
    // and rows are displayed.
    ChooseBranch(dialog, "Millbrook");
    EXPECT_EQ(dialog.BranchName(), "Millbrook");
    EXPECT_EQ(TabTexts(dialog), (QStringList{"Online", "Inline", "CF"}));
    EXPECT_EQ(Visible(dialog), "Online");
    EXPECT_EQ(Child<QComboBox>(*Tabs(dialog)->currentWidget(), "cmbComport")->currentText(), "COM2");
    ClickTab(dialog, "CF");
    EXPECT_EQ(Child<QLineEdit>(dialog, "editCFPath")->text(), ".\\CF_Card\\AUTOPGM");
    ClickTab(dialog, "Inline");
    EXPECT_EQ(RowTexts(List(dialog, kCnctModeInline), 1), (QStringList{"Deli", "10.0.5.22"}));

    // From a model with the two lists to one with the CF card only.
    SetFunctions("MZ3900", 0x8);
    // Switching away and back reads the model's functions again, so the switch changed in Base.ini
    // while the dialog was open takes effect. CF is now the only page, and it is the one shown.
    ChooseBranch(dialog, "Eastgate");
    ChooseBranch(dialog, "Millbrook");
    EXPECT_EQ(TabTexts(dialog), QStringList{"CF"});
    EXPECT_EQ(Visible(dialog), "CF");

    // OK with nothing edited is accepted. The current branch recorded in the profile stays
    // Eastgate, although Millbrook was being shown.
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    std::string current;
    std::string model;
    CDefScrInfo().GetCurrBrnAndECR({}, current, model);
    EXPECT_EQ(current, "Eastgate");
}

TEST_F(ComSetTest, BranchListWithOneBranchOrWithoutTheCurrentOne)
{
    {
        // With Millbrook deleted only one branch is left, so the branch list and its label are
        // disabled while OK stays usable.
        ASSERT_TRUE(CDefBrnInfo().DeleteBrnInfo(nullptr, "Millbrook"));
        CDlgComSet dialog;
        dialog.show();
        EXPECT_FALSE(Child<QComboBox>(dialog, "cmbBranch")->isEnabled());
        EXPECT_FALSE(Child<QLabel>(dialog, "labelBranch")->isEnabled());
        EXPECT_TRUE(Child<QPushButton>(dialog, "buttonOk")->isEnabled());
        dialog.reject();
    }
    // The current branch is set to one that is not in the list. The dialog then selects no branch,
    // shows no page and disables OK, while Cancel still closes without writing.
    ASSERT_TRUE(CDefScrInfo().SetScrCurrInfo(nullptr, {"Nowhere", "MZ4150"}));
    const std::string before = Read(kEastgate);
    CDlgComSet dialog;
    dialog.show();
    EXPECT_FALSE(Child<QPushButton>(dialog, "buttonOk")->isEnabled());
    EXPECT_EQ(Child<QComboBox>(dialog, "cmbBranch")->currentIndex(), -1);
    EXPECT_EQ(TabTexts(dialog), QStringList{});
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonCancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Read(kEastgate), before);
}

TEST_F(ComSetTest, ListsShowTheWorkingRecordsWithTheirColumns)
{
    CDlgComSet dialog;
    dialog.show();
    ClickTab(dialog, "FTP");
    QTreeWidget* list = List(dialog, kCnctModeFtp);
    QStringList header;
    for (int i = 0; i < list->columnCount(); ++i)
        header << list->headerItem()->text(i);
    // The demo keeps its own column list for screen 3.
    EXPECT_EQ(header, (QStringList{"ECR Name", "IP Address", "FTP Port No.", "Login Name", "Password"}));
    // The width of 100 comes from the demo's stored column list; the defaults would give 80.
    EXPECT_EQ(list->columnWidth(0), 100);
    // The port column's alignment 2 from the column list shows up here as right alignment of its
    // header.
    EXPECT_EQ(list->headerItem()->textAlignment(2) & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(RowTexts(list, 2), (QStringList{"Kiosk", "192.168.10.13", "2121", "kiosk", "k10sk"}));
    // This row has no FTP port, and its port cell is empty rather than showing a number.
    EXPECT_EQ(RowTexts(list, 3), (QStringList{"Till 4 (spare)", "192.168.10.14", "", "ecrftp", "mz4150"}));
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    // The header sections do not react to clicks.
    EXPECT_FALSE(list->header()->sectionsClickable());
    EXPECT_TRUE(Child<QPushButton>(*ListPage(dialog, kCnctModeFtp), "btnProp")->isEnabled());
    EXPECT_EQ(Child<QPushButton>(*ListPage(dialog, kCnctModeFtp), "btnProp")->text(), "Property (&P)");
    // Connection on and off have pictures of their own.
    const auto image = [list](int row) { return list->topLevelItem(row)->icon(0).pixmap(16).toImage(); };
    EXPECT_TRUE(image(0) != image(3));
    EXPECT_TRUE(image(0) == image(1));
    dialog.reject();
}

TEST_F(ComSetTest, ModelWithoutConnectedEcrsHasNoPropertyButton)
{
    // With DEF_IPCNCTMAXCNT set to 0 for the model, the list holds no rows and the Property button
    // is disabled. OK is still accepted.
    ASSERT_TRUE(CCtrlCmn().SetIniFileString(Path("Base.ini"), "MZ4150", "DEF_IPCNCTMAXCNT", "0"));
    CDlgComSet dialog;
    dialog.show();
    ClickTab(dialog, "Inline");
    EXPECT_EQ(List(dialog, kCnctModeInline)->topLevelItemCount(), 0);
    EXPECT_FALSE(Child<QPushButton>(*ListPage(dialog, kCnctModeInline), "btnProp")->isEnabled());
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ComSetTest, NothingIsStoredBeforeOkAndEverythingAfter)
{
    const std::string eastgate = Read(kEastgate);
    CDlgComSet dialog;
    dialog.show();

    auto* online = Tabs(dialog)->currentWidget();
    auto* baud = Child<QComboBox>(*online, "cmbBaudrate");
    QStringList rates;
    for (int i = 0; i < baud->count(); ++i)
        rates << baud->itemText(i);
    EXPECT_EQ(rates, (QStringList{"9600", "19200", "38400", "57600", "115200"}));
    // These selections are the values stored in the demo's Eastgate profile.
    EXPECT_EQ(baud->currentText(), "38400");
    auto* port = Child<QComboBox>(*online, "cmbComport");
    EXPECT_EQ(port->currentText(), "COM1");
    EXPECT_EQ(port->itemText(3), "COM4");
    EXPECT_FALSE(Child<QCheckBox>(*online, "chkDialModem")->isChecked());
    EXPECT_EQ(Child<QCheckBox>(*online, "chkDialModem")->text(), "Dial Modem (&D)");
    // Index 4 is 115200 and index 2 is COM3, by the lists checked just above. They are stored as
    // 115200 and "3".
    baud->setCurrentIndex(4);
    port->setCurrentIndex(2);
    ClickCheck(Child<QCheckBox>(*online, "chkDialModem"));
    Type(Child<QLineEdit>(*online, "editDialNumber"), "01632 960999");

    ClickTab(dialog, "FTP");
    // Row 2 is the Kiosk. The last step clicks its connection from on to off, and its stored flag
    // becomes 0.
    const IPPortSeen seen = EditRow(List(dialog, kCnctModeFtp), 2, [](CDlgIPPort& ecr) {
        Type(Child<QLineEdit>(ecr, "editEcrName"), "Kiosk East");
        Type(Child<QLineEdit>(ecr, "editIPAddress"), "192.168.10.23");
        Type(Child<QLineEdit>(ecr, "editPortNo"), "2221");
        Type(Child<QLineEdit>(ecr, "editLoginName"), "kiosk2");
        Type(Child<QLineEdit>(ecr, "editPassword"), "K10sk!");
        ClickCheck(Child<QCheckBox>(ecr, "chkConnect"));
    });
    EXPECT_EQ(seen.title, "ECR Communication");
    EXPECT_TRUE(seen.ftpShown);
    // The ECR dialog opened on the row's stored values; the edits made in it are checked through
    // the list row below.
    EXPECT_EQ(seen.fields, (QStringList{"on", "Kiosk", "192.168.10.13", "port", "2121", "kiosk", "k10sk"}));
    EXPECT_TRUE(seen.portEnabled);
    EXPECT_EQ(RowTexts(List(dialog, kCnctModeFtp), 2),
              (QStringList{"Kiosk East", "192.168.10.23", "2221", "kiosk2", "K10sk!"}));
    // The inline page shows the same working list.
    ClickTab(dialog, "Inline");
    EXPECT_EQ(RowTexts(List(dialog, kCnctModeInline), 2), (QStringList{"Kiosk East", "192.168.10.23"}));

    // The changes are pending, yet the profile file is still byte for byte as it was.
    EXPECT_TRUE(dialog.CheckAllPageUpdate());
    EXPECT_EQ(Read(kEastgate), eastgate);
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // No message box appeared: every page passed its checks and the write succeeded.
    EXPECT_TRUE(m_boxes.Texts().isEmpty()) << m_boxes.Texts().join("|").toStdString();

    _CommunicationSettings_OnlineInformation storedOnline;
    CCutilProfile().GetBrnCOMSetOnline("Eastgate", storedOnline);
    // The fields in braces are rate, port, modem flag and dial number, in that order.
    EXPECT_EQ(storedOnline, (_CommunicationSettings_OnlineInformation{115200, "3", 1, "01632 960999"}));
    const CnctList stored = Stored("Eastgate");
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[2], Record(3, "Kiosk East", "192.168.10.23", 2221, "kiosk2", "K10sk!", 0));
    // Rows that were not edited are written back as they were, including row 4's missing port and
    // its connection being off.
    EXPECT_EQ(stored[0], Record(1, "Till 1", "192.168.10.11", 21, "ecrftp", "mz4150"));
    EXPECT_EQ(stored[3], Record(4, "Till 4 (spare)", "192.168.10.14", kJexNoFtpPort, "ecrftp", "mz4150", 0));
}

TEST_F(ComSetTest, CancelLeavesTheProfileAsItWas)
{
    const std::string eastgate = Read(kEastgate);
    const std::string millbrook = Read(kMillbrook);
    // Data/Orlak.ini holds the column lists of the list pages, which the last tests show being
    // written when the dialog closes.
    const std::string screens = Read("Data/Orlak.ini");
    {
        CDlgComSet dialog;
        dialog.show();
        // Typing a dial number is a pending change, so Cancel now asks before discarding it.
        Type(Child<QLineEdit>(dialog, "editDialNumber"), "0999");
        m_boxes.QueueAnswer(QMessageBox::Cancel);
        // The question is answered Cancel, so the dialog stays open with the typed number.
        QTest::mouseClick(Child<QPushButton>(dialog, "buttonCancel"), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        m_boxes.QueueAnswer(QMessageBox::Ok);
        // Escape takes the same path as the Cancel button. This time the question is answered Ok,
        // and the dialog closes as rejected.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    const QString question = "Current setting will be cleared.\n\nDo you want to continue?";
    EXPECT_EQ(m_boxes.Texts(), (QStringList{question, question}));
    // The question offers both Ok and Cancel, which the two answers above rely on.
    EXPECT_EQ(m_boxes.Boxes()[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(Read(kEastgate), eastgate);
    EXPECT_EQ(Read(kMillbrook), millbrook);
    // No list page was shown: the screen definition keeps its columns as they were.
    EXPECT_EQ(Read("Data/Orlak.ini"), screens);
}

TEST_F(ComSetTest, SpaceTogglesTheConnectionAndTwiceIsNoChange)
{
    const std::string eastgate = Read(kEastgate);
    CDlgComSet dialog;
    dialog.show();
    ClickTab(dialog, "Inline");
    QTreeWidget* list = List(dialog, kCnctModeInline);
    // The row's icon with its connection on is kept for comparison after each toggle.
    const QImage on = list->topLevelItem(0)->icon(0).pixmap(16).toImage();
    ClickRow(list, 0);
    // Space on the selected row toggles its connection. The row stays selected, and the change is
    // pending.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(list->topLevelItem(0)->icon(0).pixmap(16).toImage() != on);
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
    EXPECT_TRUE(dialog.CheckAllPageUpdate());
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(list->topLevelItem(0)->icon(0).pixmap(16).toImage() == on);
    // The second Space restores the stored state, and the dialog reports no change. A change is
    // measured against what is stored, not by counting edits.
    EXPECT_FALSE(dialog.CheckAllPageUpdate());
    // Closes at once, asking nothing.
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonCancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
    EXPECT_EQ(Read(kEastgate), eastgate);
}

TEST_F(ComSetTest, WrongIPAddressIsShownOnItsRowAndNothingIsStored)
{
    const std::string eastgate = Read(kEastgate);
    CDlgComSet dialog;
    dialog.show();
    ClickTab(dialog, "Inline");
    QTreeWidget* list = List(dialog, kCnctModeInline);
    // Enter on the list opens the ECR dialog too; inline mode shows no FTP fields.
    const IPPortSeen seen = EditRow(
        list, 1, [](CDlgIPPort& ecr) { Type(Child<QLineEdit>(ecr, "editIPAddress"), "192.168.1"); }, false,
        OpenBy::Enter);
    EXPECT_FALSE(seen.ftpShown);
    // The ECR dialog accepted the incomplete address into the working list; it is refused only by
    // the main OK.
    EXPECT_EQ(RowTexts(list, 1), (QStringList{"Till 2", "192.168.1"}));
    // Another row is selected and another page shown first, so the jump back to the faulty row can
    // be seen.
    ClickRow(list, 3);
    ClickTab(dialog, "Online");

    // OK finds the fault in row 1. It brings the Inline page forward, selects that row alone and
    // focuses the list, and stores nothing.
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_boxes.Texts(), QStringList{"Wrong IP address."});
    EXPECT_EQ(Visible(dialog), "Inline");
    EXPECT_TRUE(list->topLevelItem(1)->isSelected());
    EXPECT_FALSE(list->topLevelItem(3)->isSelected());
    EXPECT_EQ(dialog.focusWidget(), list);
    EXPECT_EQ(Read(kEastgate), eastgate);

    // The FTP page checks the same working list, and its port too.
    EditRow(list, 1, [](CDlgIPPort& ecr) { Type(Child<QLineEdit>(ecr, "editIPAddress"), "192.168.1.12"); });
    ClickTab(dialog, "FTP");
    // 65536 is one above 65535, the largest port CheckCnctList accepts.
    EditRow(List(dialog, kCnctModeFtp), 0, [](CDlgIPPort& ecr) { Type(Child<QLineEdit>(ecr, "editPortNo"), "65536"); });
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    // The second box names the port. The address on row 1 was corrected just above, so row 0's
    // port is now the first fault.
    EXPECT_EQ(m_boxes.Texts().value(1), QString::fromLatin1(CComSetRules::kMsgWrongFtpPort.data()));
    EXPECT_EQ(Visible(dialog), "FTP");
    EXPECT_TRUE(List(dialog, kCnctModeFtp)->topLevelItem(0)->isSelected());
    EXPECT_EQ(Read(kEastgate), eastgate);

    EditRow(List(dialog, kCnctModeFtp), 0, [](CDlgIPPort& ecr) { Type(Child<QLineEdit>(ecr, "editPortNo"), "2100"); });
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Stored("Eastgate")[1].ipAddress, "192.168.1.12");
    // Once both faults are corrected, OK stores the address fixed on the inline page and the port
    // fixed on the FTP page.
    EXPECT_EQ(Stored("Eastgate")[0].ftpPort, 2100u);
}

TEST_F(ComSetTest, DialNumberAndCFPathMustBeGiven)
{
    const std::string millbrook = Read(kMillbrook);
    // Millbrook becomes the current branch. Its model has an online page, stored with the modem on
    // and a dial number, and a CF page.
    ASSERT_TRUE(CDefScrInfo().SetScrCurrInfo(nullptr, {"Millbrook", "MZ3900"}));
    CDlgComSet dialog;
    dialog.show();
    EXPECT_TRUE(Child<QCheckBox>(dialog, "chkDialModem")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(dialog, "editDialNumber")->text(), "01632960123");
    Type(Child<QLineEdit>(dialog, "editDialNumber"), "");
    ClickTab(dialog, "CF");
    Type(Child<QLineEdit>(dialog, "editCFPath"), "");

    // Both pages are faulty, and only the online page's fault is reported, with that page shown
    // and its field focused.
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(m_boxes.Texts(), QStringList{"Input dial number."});
    EXPECT_EQ(Visible(dialog), "Online");
    EXPECT_EQ(dialog.focusWidget(), Child<QLineEdit>(dialog, "editDialNumber"));
    // The refused entry is still there to be corrected.
    EXPECT_EQ(Child<QLineEdit>(dialog, "editDialNumber")->text(), "");

    // With the modem unchecked an empty dial number is accepted, so the next OK reports the CF
    // path instead.
    ClickCheck(Child<QCheckBox>(dialog, "chkDialModem"));
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(m_boxes.Texts().value(1), "Input CF file path.");
    EXPECT_EQ(Visible(dialog), "CF");
    EXPECT_EQ(dialog.focusWidget(), Child<QLineEdit>(dialog, "editCFPath"));
    EXPECT_EQ(Read(kMillbrook), millbrook);

    Type(Child<QLineEdit>(dialog, "editCFPath"), "/media/cf/AUTOPGM");
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    _CommunicationSettings_CFCardInformation cf;
    CCutilProfile().GetBrnCOMSetCF("Millbrook", cf);
    EXPECT_EQ(cf.autoPgmFolder, "/media/cf/AUTOPGM");
    _CommunicationSettings_OnlineInformation online;
    CCutilProfile().GetBrnCOMSetOnline("Millbrook", online);
    // The rate and port are kept as stored, the modem is off, and the cleared dial number is
    // stored empty.
    EXPECT_EQ(online, (_CommunicationSettings_OnlineInformation{19200, "2", 0, ""}));
}

TEST_F(ComSetTest, EditsStayWhenTheOperatorLooksAtAnotherPage)
{
    CDlgComSet dialog;
    dialog.show();
    // The edit is made on the online page, which is then left and shown again.
    Type(Child<QLineEdit>(dialog, "editDialNumber"), "0777");
    ClickTab(dialog, "FTP");
    ClickTab(dialog, "Online");
    EXPECT_EQ(Child<QLineEdit>(dialog, "editDialNumber")->text(), "0777");
    EXPECT_TRUE(dialog.CheckAllPageUpdate());
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The number typed is the one stored, although another page was shown in between.
    EXPECT_EQ(CCutilProfile().GetDialNumber(), "0777");
}

TEST_F(ComSetTest, StoredValuesThatAreNotOfferedAreShownAndKept)
{
    // Values the online page does not offer are written into the profile before the dialog opens.
    ASSERT_TRUE(CCtrlCmn().SetIniFileString(Path(kEastgate), "ONLINE", "SPEED", "14400"));
    ASSERT_TRUE(CCtrlCmn().SetIniFileString(Path(kEastgate), "ONLINE", "COM", "7"));
    const std::string eastgate = Read(kEastgate);
    CDlgComSet dialog;
    dialog.show();
    EXPECT_EQ(Child<QComboBox>(dialog, "cmbBaudrate")->currentText(), "14400");
    EXPECT_EQ(Child<QComboBox>(dialog, "cmbComport")->currentText(), "COM7");
    // They are shown as they stand, so reading the page back finds no change, and OK rewrites
    // nothing.
    EXPECT_FALSE(dialog.CheckAllPageUpdate());
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Read(kEastgate), eastgate);
}

// A USB serial adapter is chosen from the list, stored by its path and shown so again.
TEST_F(ComSetTest, SerialDevicesOfTheMachineAreOfferedAndStoredByTheirPath)
{
    // SetDeviceSource replaces the function that lists the machine's serial devices and returns
    // the one it replaced. The scope guard puts that one back even when a fatal assert ends the
    // test early.
    const auto previous = CComSetStore::SetDeviceSource([] { return CStringList{"/dev/ttyUSB0", "/dev/ttyS1"}; });
    const auto restore = qScopeGuard([&] { CComSetStore::SetDeviceSource(previous); });
    {
        CDlgComSet dialog;
        dialog.show();
        auto* port = Child<QComboBox>(dialog, "cmbComport");
        QStringList offered;
        for (int i = 0; i < port->count(); ++i)
            offered << port->itemText(i);
        // /dev/ttyS1 is not offered beside COM1 to COM4, just as /dev/ttyS0 was not in the rules
        // test.
        EXPECT_EQ(offered, (QStringList{"COM1", "COM2", "COM3", "COM4", "/dev/ttyUSB0"}));
        // Index 4 is the adapter. It is a change from the stored COM1, and OK stores it by its
        // path.
        port->setCurrentIndex(4);
        EXPECT_TRUE(dialog.CheckAllPageUpdate());
        QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    _CommunicationSettings_OnlineInformation stored;
    CCutilProfile().GetBrnCOMSetOnline("Eastgate", stored);
    EXPECT_EQ(stored.comPort, "/dev/ttyUSB0");

    // Once the adapter is gone its stored path is still shown as it stands.
    CComSetStore::SetDeviceSource([] { return CStringList{}; });
    // The device source now lists no devices, and the profile is read here to prove the next OK
    // leaves it as it is.
    const std::string eastgate = Read(kEastgate);
    CDlgComSet dialog;
    dialog.show();
    EXPECT_EQ(Child<QComboBox>(dialog, "cmbComport")->currentText(), "/dev/ttyUSB0");
    // The stored path is shown and selected, so reading the page back finds no change.
    EXPECT_FALSE(dialog.CheckAllPageUpdate());
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(Read(kEastgate), eastgate);
}

TEST_F(ComSetTest, UncheckedFtpPortStoresNoPort)
{
    CDlgComSet dialog;
    dialog.show();
    ClickTab(dialog, "FTP");
    QTreeWidget* list = List(dialog, kCnctModeFtp);
    bool enabledAfter = true;
    EditRow(list, 0, [&](CDlgIPPort& ecr) {
        ClickCheck(Child<QCheckBox>(ecr, "chkPortNo"));
        // Unchecking the box disables the port field, its arrow button and its label together.
        enabledAfter = Child<QLineEdit>(ecr, "editPortNo")->isEnabled() ||
                       Child<QToolButton>(ecr, "spinPortUp")->isEnabled() ||
                       Child<QLabel>(ecr, "labelPortNo")->isEnabled();
    });
    EXPECT_FALSE(enabledAfter);
    // The row's port cell is now empty, as for a row without a port.
    EXPECT_EQ(RowTexts(list, 0).value(2), "");
    // A row without a port: the field starts empty and disabled; checking the box and an
    // arrow step give it a port.
    const IPPortSeen seen = EditRow(list, 3, [](CDlgIPPort& ecr) {
        ClickCheck(Child<QCheckBox>(ecr, "chkPortNo"));
        Type(Child<QLineEdit>(ecr, "editPortNo"), "20");
        // The arrow button steps the typed 20 up by one, to 21.
        QTest::mouseClick(Child<QToolButton>(ecr, "spinPortUp"), Qt::LeftButton);
    });
    EXPECT_EQ(seen.fields.value(3), "no port");
    EXPECT_EQ(seen.fields.value(4), "");
    EXPECT_FALSE(seen.portEnabled);
    // The list shows the port reached by the arrow step, 21, not the 20 typed.
    EXPECT_EQ(RowTexts(list, 3).value(2), "21");
    // Cancel in the ECR dialog changes nothing; a double click opens it too.
    const IPPortSeen kiosk =
        EditRow(list, 2, [](CDlgIPPort& ecr) { Type(Child<QLineEdit>(ecr, "editEcrName"), "gone"); }, true,
                OpenBy::DoubleClick);
    // The dialog did open; its Cancel left the row's name unchanged.
    EXPECT_TRUE(kiosk.opened);
    EXPECT_EQ(RowTexts(list, 2).value(0), "Kiosk");

    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // OK stores no port for row 0 and port 21 for row 3.
    EXPECT_EQ(Stored("Eastgate")[0].ftpPort, kJexNoFtpPort);
    EXPECT_EQ(Stored("Eastgate")[3].ftpPort, 21u);
    // "unread" is a marker: if the read did not assign a value, this text would remain and the
    // check below would fail.
    std::string value = "unread";
    CCtrlCmn().GetIniFileString(Path(kEastgate), "TCP/IP", "FTPPORT01", value);
    // The key of row 0's port holds an empty value after the unchecked port was stored.
    EXPECT_EQ(value, "");
}

TEST_F(ComSetTest, TextsTheProfileCannotKeepAreRefused)
{
    const std::string eastgate = Read(kEastgate);
    CDlgComSet dialog;
    dialog.show();
    ClickTab(dialog, "FTP");
    QTreeWidget* list = List(dialog, kCnctModeFtp);
    // A comma in the name passes the ECR dialog, but the main OK refuses it with the name message
    // and writes nothing.
    EditRow(list, 0, [](CDlgIPPort& ecr) { Type(Child<QLineEdit>(ecr, "editEcrName"), "Till 1, front"); });
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(m_boxes.Texts().value(0), QString::fromLatin1(CComSetRules::kMsgWrongEcrName.data()));
    EXPECT_EQ(Read(kEastgate), eastgate);

    // A character the code page has no byte for keeps the ECR dialog open.
    bool stayedOpen = false;
    // The driver handles the ECR dialog opened on row 1 and puts the text straight into the login
    // field.
    CModalDriver driver([&](QWidget* modal) {
        auto* ecr = qobject_cast<CDlgIPPort*>(modal);
        if (!ecr)
            return false;
        // Pasted: the test's key events know no such key.
        Child<QLineEdit>(*ecr, "editLoginName")->setText(QString::fromUtf8("\xE2\x82\xAC"));
        Click(*ecr, "buttonOk");
        // Visibility is taken before reject() closes the dialog, so it shows whether OK refused
        // the text.
        stayedOpen = ecr->isVisible();
        ecr->reject();
        return true;
    });
    ClickRow(list, 1);
    QTest::mouseClick(Child<QPushButton>(*ListPage(dialog, kCnctModeFtp), "btnProp"), Qt::LeftButton);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(stayedOpen);
    // The second box is the one OK in the ECR dialog showed itself, and the row's login is
    // unchanged.
    EXPECT_EQ(m_boxes.Texts().value(1), QString::fromLatin1(CComSetRules::kMsgNotStorable.data()));
    EXPECT_EQ(RowTexts(list, 1).value(3), "ecrftp");
    // Row 0's name change is still pending, so rejecting asks first. Ok is queued to let the
    // dialog close.
    m_boxes.QueueAnswer(QMessageBox::Ok);
    dialog.reject();
    EXPECT_EQ(Read(kEastgate), eastgate);
}

TEST_F(ComSetTest, FailedWriteIsReportedAndTheDialogStaysOpen)
{
    const std::string eastgate = Read(kEastgate);
    CDlgComSet dialog;
    dialog.show();
    Type(Child<QLineEdit>(dialog, "editDialNumber"), "0555");
    // A folder where the profile should be: it can be neither read nor replaced.
    std::filesystem::rename(Path(kEastgate), Path("Eastgate.saved"));
    // With a folder in place of the profile, the write fails, the error box appears, and the
    // dialog stays open with its edits.
    std::filesystem::create_directory(Path(kEastgate));
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_boxes.Texts(), QStringList{"Can not update communication setting."});
    EXPECT_EQ(m_boxes.Boxes()[0].kind, JexMsgKind::Error);

    std::filesystem::remove(Path(kEastgate));
    std::filesystem::rename(Path("Eastgate.saved"), Path(kEastgate));
    // The profile is back as it was; the failed attempt wrote nothing.
    EXPECT_EQ(Read(kEastgate), eastgate);
    // The edits survived the failure, so a second OK stores them.
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(CCutilProfile().GetDialNumber(), "0555");
}

TEST_F(ComSetTest, BranchChangeAsksBeforeUnsavedChangesGo)
{
    const std::string eastgate = Read(kEastgate);
    CDlgComSet dialog;
    dialog.show();
    Type(Child<QLineEdit>(dialog, "editDialNumber"), "0444");
    auto* combo = Child<QComboBox>(dialog, "cmbBranch");

    m_boxes.QueueAnswer(QMessageBox::Cancel);
    // The question about unsaved changes is answered Cancel, so the list goes back to Eastgate and
    // the typed number stays.
    ChooseBranch(dialog, "Millbrook");
    EXPECT_EQ(combo->currentText(), "Eastgate");
    EXPECT_EQ(dialog.BranchName(), "Eastgate");
    EXPECT_EQ(Child<QLineEdit>(dialog, "editDialNumber")->text(), "0444");

    // The same branch again asks nothing.
    ChooseBranch(dialog, "Eastgate");
    // Choosing the branch already shown asked nothing; only the first question was recorded.
    EXPECT_EQ(m_boxes.Texts().size(), 1);

    m_boxes.QueueAnswer(QMessageBox::Ok);
    // Answering Ok discards the edits and loads Millbrook.
    ChooseBranch(dialog, "Millbrook");
    EXPECT_EQ(dialog.BranchName(), "Millbrook");
    // Millbrook's own stored dial number is shown, and nothing is pending.
    EXPECT_EQ(Child<QLineEdit>(dialog, "editDialNumber")->text(), "01632960123");
    EXPECT_FALSE(dialog.CheckAllPageUpdate());
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The second box is the branch question; OK itself asked nothing.
    EXPECT_EQ(m_boxes.Texts().size(), 2);
    EXPECT_EQ(Read(kEastgate), eastgate);
}

TEST_F(ComSetTest, BranchWhoseModelHasNoWayOfCommunicationShowsNoPage)
{
    const std::string eastgate = Read(kEastgate);
    const std::string millbrook = Read(kMillbrook);
    // Millbrook's model now has no communication functions at all.
    SetFunctions("MZ3900", 0);
    CDlgComSet dialog;
    dialog.show();
    Type(Child<QLineEdit>(dialog, "editDialNumber"), "0333");
    m_boxes.QueueAnswer(QMessageBox::Ok);
    // The question is answered Ok, so the Eastgate edit is discarded, and Millbrook shows no page.
    ChooseBranch(dialog, "Millbrook");
    EXPECT_EQ(TabTexts(dialog), QStringList{});
    EXPECT_FALSE(dialog.CheckAllPageUpdate());
    // Nothing of the branch shown before is stored, under either name.
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Read(kEastgate), eastgate);
    EXPECT_EQ(Read(kMillbrook), millbrook);
}

TEST_F(ComSetTest, ColumnWidthsOfShownListsAreKeptOnClosing)
{
    {
        CDlgComSet dialog;
        dialog.show();
        ClickTab(dialog, "FTP");
        // The width set on the shown FTP list is written to the screen definition even though the
        // dialog is rejected.
        List(dialog, kCnctModeFtp)->setColumnWidth(1, 140);
        dialog.reject();
    }
    _ScreenDefinition_InterfaceTable ftp;
    ASSERT_TRUE(CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SUBSCR_FTPMNG, ftp));
    // Only column 1 takes the new width 140; the other columns keep the demo's widths.
    EXPECT_EQ(ftp.columns, (ScreenColumnList{{"ECR Name", 100, 0},
                                             {"IP Address", 140, 0},
                                             {"FTP Port No.", 80, 2},
                                             {"Login Name", 80, 0},
                                             {"Password", 80, 0}}));
    {
        // A column list damaged by hand: the page shows its own columns all the same.
        ASSERT_TRUE(CCtrlCmn().SetIniFileString(Path("Data/Orlak.ini"), "SUBSCR_INLINEMNG", "COL_NUM_LST", "1"));
        // A list of one column, stored with a width of -5 and alignment 1.
        ASSERT_TRUE(
            CCtrlCmn().SetIniFileString(Path("Data/Orlak.ini"), "SUBSCR_INLINEMNG", "COL_INFO_LST1", "Till,-5,1"));
        CDlgComSet dialog;
        dialog.show();
        ClickTab(dialog, "Inline");
        QTreeWidget* list = List(dialog, kCnctModeInline);
        // The page keeps both of its columns. The stored title is used, the width falls back to 80
        // and alignment 1 shows centred, while the second column takes its defaults.
        EXPECT_EQ(list->columnCount(), 2);
        EXPECT_EQ(list->headerItem()->text(0), "Till");
        EXPECT_EQ(list->headerItem()->text(1), "IP Address");
        EXPECT_EQ(list->columnWidth(0), 80);
        EXPECT_EQ(list->headerItem()->textAlignment(0) & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));
        // OK on the shown list writes back the repaired column list.
        QTest::mouseClick(Child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    }
    _ScreenDefinition_InterfaceTable inlineTable;
    ASSERT_TRUE(CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SUBSCR_INLINEMNG, inlineTable));
    EXPECT_EQ(inlineTable.columns, (ScreenColumnList{{"Till", 80, 1}, {"IP Address", 80, 0}}));
}

TEST_F(ComSetTest, BrowseChoosesTheCFFolder)
{
    // The folder is created inside the copy, so that Millbrook's stored relative path names an
    // existing folder.
    std::filesystem::create_directories(Path("CF_Card/AUTOPGM"));
    // Millbrook becomes the current branch, so the dialog opens on its model, which has a CF page.
    ASSERT_TRUE(CDefScrInfo().SetScrCurrInfo(nullptr, {"Millbrook", "MZ3900"}));
    CDlgComSet dialog;
    dialog.show();
    ClickTab(dialog, "CF");
    EXPECT_EQ(Child<QLabel>(dialog, "labelCFPath")->text(), "CF File Path (&F) : ");
    EXPECT_EQ(Child<QPushButton>(dialog, "btnBrowse")->text(), "Browse (&B)");
    QStringList selected;
    CModalDriver driver([&](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        if (!chooser)
            return false;
        // The chooser's selection is taken before Open is pressed, showing the folder it started
        // on.
        selected = chooser->selectedFiles();
        // The chooser reads folders in a thread of its own: on a busy machine "Open" may not be
        // ready at once, and the driver looks again a little later.
        QPushButton* open = chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
        // Returning false while Open is disabled leaves this chooser to the driver, which looks
        // again later.
        if (!open->isEnabled())
            return false;
        open->click();
        // True only once the chooser has closed, so the click must have been accepted.
        return !chooser->isVisible();
    });
    Click(dialog, "btnBrowse");
    EXPECT_TRUE(driver.Done());
    // The stored Windows-made relative path starts the chooser on that folder, and the folder
    // confirmed replaces the field as a full path.
    const QString chosen = QString::fromStdString(m_dir / "CF_Card/AUTOPGM");
    EXPECT_EQ(selected, QStringList{chosen});
    EXPECT_EQ(Child<QLineEdit>(dialog, "editCFPath")->text(), chosen);
    // The chosen path is a pending change, so rejecting asks first, and Ok is queued to let the
    // dialog close.
    m_boxes.QueueAnswer(QMessageBox::Ok);
    dialog.reject();
}

} // namespace
