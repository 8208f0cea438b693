// A branch's communication settings in its profile copy: switches and serial line of the
// profile's own path, the network-connected ECRs with the model's defaults, the serial line and
// CF folder records, and the lists of files that may not be sent, received, viewed or edited.

#include "CCtrlCmn.h"
#include "CCutilProfile.h"
#include "DefTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Cnct = _BaseDefinition_ConnectECRInformation;
using Online = _CommunicationSettings_OnlineInformation;
using CFCard = _CommunicationSettings_CFCardInformation;

// MZ4150 connects two ECRs by default; MZ3900 none.
constexpr std::string_view kComBaseIni =
    "[INST_ENV]\r\n"
    "ECR_MODEL_LIST=MZ4150,MZ3900\r\n"
    "[EXEC_ENV]\r\n"
    "ROOT_PATH=.\\Data\r\n"
    "[MZ4150]\r\n"
    "DEF_IPCNCTMAXCNT=2\r\n"
    "DEF_FTPLOGINNAME=ftpuser\r\n"
    "DEF_FTPPASSWORD=secret\r\n"
    "[MZ3900]\r\n"
    "FUNC_COM_CF=ON\r\n";

// Branch profiles live under Data/ECR_Def/<branch>/<model>.ini below the test root, and the two
// branches use different models.
constexpr std::string_view kShop1 = "Data/ECR_Def/Shop1/MZ4150.ini";
constexpr std::string_view kShop2 = "Data/ECR_Def/Shop2/MZ3900.ini";

// Arguments follow the member order of the record: number, in-use flag, name, address, FTP port,
// login, password.
Cnct Record(std::uint16_t no, std::uint32_t inUse, std::string name, std::string ip, std::uint32_t port,
            std::string login, std::string password)
{
    return Cnct{no, inUse, std::move(name), std::move(ip), port, std::move(login), std::move(password)};
}

Cnct Default(std::uint16_t no)
{
    // A model's default connected ECR is in use, named by its number, with no address and no port,
    // and it takes its login and password from the model's DEF_FTP keys.
    return Record(no, 1, std::to_string(no), "", kJexNoFtpPort, "ftpuser", "secret");
}

class ComTest : public DefTest {
protected:
    // Besides the base file, this writes the branch list, a common file that names Shop1 and its
    // model as active, and both branch profiles with one unrelated SYSTEM key.
    void SetUp() override
    {
        DefTest::SetUp();
        WriteBase(kComBaseIni);
        Write("Data/DefList.ini", kTestTwoShopDefList);
        Write("Data/Orlak.ini", "[COMMON_INFO]\r\nACTIVE_BRANCH=Shop1\r\nACTIVE_ECR=MZ4150\r\n");
        Write(kShop1, "[SYSTEM]\r\nLOG=ECR.LOG\r\n");
        Write(kShop2, "[SYSTEM]\r\nLOG=ECR.LOG\r\n");
    }
    // The profile of the current branch, as the screens construct it.
    CCutilProfile Profile() const { return CCutilProfile(Path(kShop1)); }
    std::string Value(std::string_view file, std::string_view section, std::string_view key) const
    {
        std::string value;
        // This reads one key straight from the file, bypassing any CCutilProfile state.
        CCtrlCmn().GetIniFileString(Path(file), section, key, value);
        return value;
    }
    std::vector<Cnct> Connected(std::string_view branch) const
    {
        // The stale record shows that GetBrnCnctInfo replaces the list instead of appending to it.
        std::vector<Cnct> list{Record(9, 9, "stale", "", 0, "", "")};
        CCutilProfile().GetBrnCnctInfo(branch, list);
        return list;
    }
};

// ---- the profile's own switches and serial line ----------------------------------------------

TEST_F(ComTest, AnEmptyProfileGivesTheDefaults)
{
    // A profile without the keys and a missing file give the same defaults, and the text getters
    // empty their output.
    for (const std::string& path : {Path(kShop1), Path("Data/ECR_Def/Shop1/missing.ini")}) {
        const CCutilProfile profile(path);
        EXPECT_FALSE(profile.GetOnLine());
        EXPECT_FALSE(profile.GetSTDCom());
        EXPECT_FALSE(profile.GetInLine());
        EXPECT_EQ(profile.GetCommunication(), -1);
        EXPECT_EQ(profile.GetComPort(), 0);
        EXPECT_EQ(profile.GetBaudRate(), 0);
        EXPECT_EQ(profile.GetModemOnOff(), 0);
        EXPECT_EQ(profile.GetDialNumber(), "0");
        std::string text = "stale";
        profile.GetECRTerminal(text);
        EXPECT_EQ(text, "");
        text = "stale";
        profile.GetECRTerminalcount(text);
        EXPECT_EQ(text, "");
    }
}

TEST_F(ComTest, StoredValuesAreReadAsTheSuiteWroteThem)
{
    const std::string dial(200, '5');
    Write(kShop1, "[SYSTEM]\r\nONLINE=on\r\nSTDCOM=yes\r\nINLINE=ON\r\nCOMMUNICATION=\r\n"
                  "[ONLINE]\r\nCOM=COM3\r\nSPEED=19200 baud\r\nTEL=-2\r\nDIAL_COM=" + dial + "\r\n"
                  "[INLINE]\r\nTARGET=ECR 1\r\nECRS=4\r\n");
    const CCutilProfile profile = Profile();
    // Only ON, in any case, reads as on; yes reads as off.
    EXPECT_TRUE(profile.GetOnLine());
    EXPECT_FALSE(profile.GetSTDCom());
    EXPECT_TRUE(profile.GetInLine());
    // An empty COMMUNICATION reads as -1 like a missing one, while abc at the end reads as 0.
    EXPECT_EQ(profile.GetCommunication(), -1);
    EXPECT_EQ(profile.GetComPort(), 0);  // a port name is not a number
    // SPEED takes its leading number, so 19200 baud gives 19200; the dial number is cut to 127
    // characters.
    EXPECT_EQ(profile.GetBaudRate(), 19200);
    EXPECT_EQ(profile.GetModemOnOff(), -2);
    EXPECT_EQ(profile.GetDialNumber(), dial.substr(0, 127));
    std::string text;
    profile.GetECRTerminal(text);
    EXPECT_EQ(text, "ECR 1");
    profile.GetECRTerminalcount(text);
    EXPECT_EQ(text, "4");

    Write(kShop1, "[SYSTEM]\r\nCOMMUNICATION=abc\r\n");
    // The value is read from the file at each call, so the rewrite shows at once.
    EXPECT_EQ(profile.GetCommunication(), 0);
}

TEST_F(ComTest, EverySetterIsInTheFileWhenItReturns)
{
    const CCutilProfile profile = Profile();
    EXPECT_EQ(profile.GetCommunication(), -1);
    // Each setter writes the file before it returns, and switches are stored as ON or OFF.
    EXPECT_TRUE(profile.SetCommunication(2));
    EXPECT_EQ(profile.GetCommunication(), 2);
    EXPECT_EQ(Value(kShop1, "SYSTEM", "COMMUNICATION"), "2");

    EXPECT_TRUE(profile.SetOnLine(true));
    EXPECT_TRUE(profile.SetSTDCom(true));
    EXPECT_TRUE(profile.SetInLine(false));
    EXPECT_EQ(Value(kShop1, "SYSTEM", "ONLINE"), "ON");
    EXPECT_EQ(Value(kShop1, "SYSTEM", "STDCOM"), "ON");
    EXPECT_EQ(Value(kShop1, "SYSTEM", "INLINE"), "OFF");
    EXPECT_TRUE(profile.GetOnLine());
    EXPECT_TRUE(profile.SetOnLine(false));
    EXPECT_FALSE(profile.GetOnLine());

    EXPECT_TRUE(profile.SetComPort(4));
    EXPECT_TRUE(profile.SetBaudRate(115200));
    EXPECT_TRUE(profile.SetModemOnOff(1));
    EXPECT_TRUE(profile.SetDialNumber(std::string(130, '9')));
    EXPECT_TRUE(profile.SetECRTerminal("ECR 2"));
    EXPECT_EQ(Value(kShop1, "ONLINE", "COM"), "4");
    EXPECT_EQ(Value(kShop1, "ONLINE", "SPEED"), "115200");
    EXPECT_EQ(Value(kShop1, "ONLINE", "TEL"), "1");
    // A 130-character dial number is stored cut to 127 characters.
    EXPECT_EQ(Value(kShop1, "ONLINE", "DIAL_COM"), std::string(127, '9'));
    EXPECT_EQ(Value(kShop1, "INLINE", "TARGET"), "ECR 2");
    EXPECT_EQ(profile.GetComPort(), 4);
    EXPECT_EQ(profile.GetBaudRate(), 115200);
    EXPECT_EQ(profile.GetModemOnOff(), 1);

    // What another program writes in between is seen at the next call.
    Write(kShop1, "[SYSTEM]\r\nCOMMUNICATION=5\r\n");
    EXPECT_EQ(profile.GetCommunication(), 5);
    // The rewritten file has no ONLINE section, so the speed falls back to 0.
    EXPECT_EQ(profile.GetBaudRate(), 0);
}

TEST_F(ComTest, ATextThatWouldNotReadBackIsRefusedAndNothingChanges)
{
    const CCutilProfile profile = Profile();
    ASSERT_TRUE(profile.SetECRTerminal("ECR 1"));
    const std::string before = Read(kShop1);
    // Line breaks that would start a new key, a 2048-character text and an embedded NUL are all
    // refused.
    for (const std::string& text : {std::string("a\r\nb"), std::string("a\nLOG=x"), std::string(2048, 'x'),
                                   std::string("a\0b", 3)})
        EXPECT_FALSE(profile.SetECRTerminal(text)) << text;
    EXPECT_FALSE(profile.SetDialNumber("12\n34"));
    // Refused writes leave the file byte for byte as before, and a profile without a path refuses
    // even a switch.
    EXPECT_EQ(Read(kShop1), before);
    EXPECT_FALSE(CCutilProfile(std::string()).SetOnLine(true));

    // Blanks around a text and quotes around it are kept: the text is stored quoted.
    for (const char* kept : {" lead", "trail ", "\"quoted\""}) {
        ASSERT_TRUE(profile.SetECRTerminal(kept)) << kept;
        std::string back;
        profile.GetECRTerminal(back);
        EXPECT_EQ(back, kept);
    }
}

// ---- connected ECRs --------------------------------------------------------------------------

TEST_F(ComTest, WithoutStoredECRsTheModelsDefaultsAreGiven)
{
    // DEF_IPCNCTMAXCNT=2 of the branch's model gives records 1 and 2. An empty branch name means
    // the active branch from the common file.
    const std::vector<Cnct> expected{Default(1), Default(2)};
    EXPECT_EQ(Connected("Shop1"), expected);
    EXPECT_EQ(Connected(""), expected);  // the current branch
    // Without the profile file the defaults still stand.
    std::filesystem::remove(Path(kShop1));
    EXPECT_EQ(Connected("Shop1"), expected);
}

TEST_F(ComTest, NoRecordsForAModelWithoutConnectedECRsOrABranchWithoutProfile)
{
    // Shop2's model has no connected-ECR count, and Shop9 is not a known branch.
    EXPECT_EQ(Connected("Shop2"), std::vector<Cnct>{});
    EXPECT_EQ(Connected("Shop9"), std::vector<Cnct>{});
    Write("Data/Orlak.ini", "[COMMON_INFO]\r\nACTIVE_BRANCH=Shop1\r\n");
    // Without ACTIVE_ECR, the active branch gives no records.
    EXPECT_EQ(Connected(""), std::vector<Cnct>{});
    WriteBase("[MZ4150]\r\nDEF_IPCNCTMAXCNT=2\r\n");
    // Without the model list in the base file, Shop1 gives none, even though its model section
    // still holds the count.
    EXPECT_EQ(Connected("Shop1"), std::vector<Cnct>{});
}

TEST_F(ComTest, StoredValuesOverlayTheDefaultsItemByItem)
{
    // [TCP_IP] holds the flag, name, login and password as comma-separated items, and [TCP/IP]
    // holds the address and FTP port. Both are keyed by the two-digit ECR number.
    struct Case {
        const char* name;
        std::string content;
        Cnct expected;
    } const cases[] = {
        {"in use off, name only", "[TCP_IP]\r\nECR01=OFF,Till 1\r\n", Record(1, 0, "Till 1", "", kJexNoFtpPort, "ftpuser", "secret")},
        {"every item", "[TCP_IP]\r\necr01=on,Front,anna,pw\r\n", Record(1, 1, "Front", "", kJexNoFtpPort, "anna", "pw")},
        {"items beyond four", "[TCP_IP]\r\nECR01=ON,Front,anna,pw,extra\r\n", Record(1, 1, "Front", "", kJexNoFtpPort, "anna", "pw")},
        {"empty items are values", "[TCP_IP]\r\nECR01=ON,,,\r\n", Record(1, 1, "", "", kJexNoFtpPort, "", "")},
        {"anything but ON is off", "[TCP_IP]\r\nECR01=YES\r\n", Record(1, 0, "1", "", kJexNoFtpPort, "ftpuser", "secret")},
        {"empty value keeps the defaults", "[TCP_IP]\r\nECR01=\r\n", Default(1)},
        {"address and port", "[TCP/IP]\r\nECR01=192.168.0.10\r\nFTPPORT01=2121\r\n", Record(1, 1, "1", "192.168.0.10", 2121, "ftpuser", "secret")},
        {"an address is kept as text", "[TCP/IP]\r\nECR01=till-one.local\r\n", Record(1, 1, "1", "till-one.local", kJexNoFtpPort, "ftpuser", "secret")},
        {"empty port is no port", "[TCP/IP]\r\nFTPPORT01=\r\n", Default(1)},
        {"a port that is no number", "[TCP/IP]\r\nFTPPORT01=ftp\r\n", Record(1, 1, "1", "", 0, "ftpuser", "secret")},
        {"a port as the platform wrote it", "[TCP/IP]\r\nFTPPORT01=-1\r\n", Record(1, 1, "1", "", 0xFFFFFFFFu, "ftpuser", "secret")},
        {"keys of other numbers", "[TCP/IP]\r\nECR1=10.0.0.1\r\nECR001=10.0.0.2\r\n[TCP_IP]\r\nECR00=OFF,x\r\n", Default(1)},
    };
    // Each case rewrites the profile, and only record 1 may differ from the defaults. Key names
    // match without regard to case, and only ON sets the in-use flag. A fifth item is ignored, and
    // empty items replace the defaults while an empty value does not. An empty port keeps the
    // default, an unreadable one gives 0, and -1 wraps to 0xFFFFFFFF.
    for (const Case& c : cases) {
        Write(kShop1, c.content);
        const std::vector<Cnct> list = Connected("Shop1");
        ASSERT_EQ(list.size(), 2u) << c.name;
        EXPECT_EQ(list[0], c.expected) << c.name;
        EXPECT_EQ(list[1], Default(2)) << c.name;
    }
}

TEST_F(ComTest, OneRecordByNumberOnlyWithinTheModel)
{
    // ECR03 is stored, but it lies beyond the model's two records.
    Write(kShop1, "[TCP/IP]\r\nECR02=10.0.0.2\r\nECR03=10.0.0.3\r\n[TCP_IP]\r\nECR03=ON,Ghost\r\n");
    Cnct info = Record(7, 7, "stale", "", 0, "", "");
    ASSERT_TRUE(CCutilProfile().GetBrnOneCnctInfo("Shop1", 2, info));
    EXPECT_EQ(info, Record(2, 1, "2", "10.0.0.2", kJexNoFtpPort, "ftpuser", "secret"));
    ASSERT_TRUE(CCutilProfile().GetBrnOneCnctInfo("", 1, info));
    EXPECT_EQ(info, Default(1));
    // Numbers outside 1 to 2 fail, including 65537, which would be 1 if cut to 16 bits.
    for (const int number : {3, 0, -1, 65536 + 1})
        EXPECT_FALSE(CCutilProfile().GetBrnOneCnctInfo("Shop1", number, info)) << number;
    EXPECT_FALSE(CCutilProfile().GetBrnOneCnctInfo("Shop2", 1, info));
    EXPECT_FALSE(CCutilProfile().GetBrnOneCnctInfo("Shop9", 1, info));
}

TEST_F(ComTest, WrittenRecordsReadBackAndAreInTheFile)
{
    // A profile made without a path still reaches branches by name.
    const CCutilProfile profile;
    const std::vector<Cnct> list{Record(1, 0, "Till 1", "192.168.0.10", kJexNoFtpPort, "anna", "pw 1"),
                                 Record(2, 3, "Back office", "192.168.0.11", 21, "", "")};
    ASSERT_TRUE(profile.SetBrnCnctInfo("Shop1", list));
    const std::string file = Read(kShop1);
    // The no-port value is written as an empty FTPPORT, and in-use flag 3 is written as ON;
    // unrelated keys are kept.
    EXPECT_NE(file.find("[TCP/IP]\r\nECR01=192.168.0.10\r\nFTPPORT01=\r\nECR02=192.168.0.11\r\nFTPPORT02=21\r\n"),
              std::string::npos) << file;
    EXPECT_NE(file.find("[TCP_IP]\r\nECR01=OFF,Till 1,anna,pw 1\r\nECR02=ON,Back office,,\r\n"), std::string::npos)
        << file;
    EXPECT_NE(file.find("LOG=ECR.LOG"), std::string::npos);
    // An empty port value is read back as "no port"; bit 0 of the flag is the in-use bit.
    std::vector<Cnct> expected = list;
    expected[1].inUse = 1;
    EXPECT_EQ(Connected("Shop1"), expected);

    // One record changes only its own keys; another program's change is seen at the next read.
    ASSERT_TRUE(profile.SetBrnOneCnctInfo("", Record(2, 2, "Back", "", 2121, "bob", "pw2")));
    // Flag 2 has bit 0 clear, so it is written as OFF.
    expected[1] = Record(2, 0, "Back", "", 2121, "bob", "pw2");
    EXPECT_EQ(Connected("Shop1"), expected);
    // A plain write through CCtrlCmn shows up in the next read.
    CCtrlCmn().SetIniFileString(Path(kShop1), "TCP/IP", "ECR01", "10.1.1.1");
    expected[0].ipAddress = "10.1.1.1";
    EXPECT_EQ(Connected("Shop1"), expected);
}

TEST_F(ComTest, ARefusedRecordLeavesTheProfileAsItWas)
{
    const CCutilProfile profile;
    // Each bad record is tried both as the second record of a list and on its own.
    ASSERT_TRUE(profile.SetBrnCnctInfo("Shop1", {Default(1), Default(2)}));
    const std::string before = Read(kShop1);
    const Cnct good = Record(1, 1, "Till", "10.0.0.1", 21, "anna", "pw");
    struct Case {
        const char* name;
        Cnct bad;
    } const cases[] = {
        {"comma in the name", Record(2, 1, "Till, back", "", 21, "a", "b")},
        {"comma in the login", Record(2, 1, "Till", "", 21, "a,b", "c")},
        {"comma in the password", Record(2, 1, "Till", "", 21, "a", "b,c")},
        {"line break in the address", Record(2, 1, "Till", "10.0.0.2\r\n[SYSTEM]", 21, "a", "b")},
        {"line break in the name", Record(2, 1, "Till\n2", "", 21, "a", "b")},
        {"ECR number 0", Record(0, 1, "Till", "", 21, "a", "b")},
        {"value too long", Record(2, 1, std::string(2100, 'n'), "", 21, "a", "b")},
    };
    for (const Case& c : cases) {
        // The file stays as it was even though the first record of the list is good.
        EXPECT_FALSE(profile.SetBrnCnctInfo("Shop1", {good, c.bad})) << c.name;
        EXPECT_FALSE(profile.SetBrnOneCnctInfo("Shop1", c.bad)) << c.name;
        EXPECT_EQ(Read(kShop1), before) << c.name;
    }
    // An empty list and an unknown branch are refused too, and no folder is made for the unknown
    // branch.
    EXPECT_FALSE(profile.SetBrnCnctInfo("Shop1", {}));
    EXPECT_FALSE(profile.SetBrnCnctInfo("Shop9", {good}));
    EXPECT_FALSE(profile.SetBrnOneCnctInfo("Shop9", good));
    EXPECT_EQ(Read(kShop1), before);
    EXPECT_FALSE(Exists("Data/ECR_Def/Shop9"));
}

// ---- serial line and CF card records ---------------------------------------------------------

TEST_F(ComTest, SerialLineRecord)
{
    const CCutilProfile profile;
    // Without an ONLINE section every item is reset, including the stale texts.
    Online info{9, "stale", 9, "stale"};
    profile.GetBrnCOMSetOnline("Shop1", info);
    EXPECT_EQ(info, (Online{0, "", 0, ""}));

    // Modem value 5 is stored and read back as 1, and the keys are written in the order SPEED,
    // COM, TEL, DIAL_COM.
    ASSERT_TRUE(profile.SetBrnCOMSetOnline("Shop1", Online{9600, "COM2", 5, "0123 456"}));
    EXPECT_NE(Read(kShop1).find("[ONLINE]\r\nSPEED=9600\r\nCOM=COM2\r\nTEL=1\r\nDIAL_COM=0123 456\r\n"),
              std::string::npos);
    profile.GetBrnCOMSetOnline("", info);
    EXPECT_EQ(info, (Online{9600, "COM2", 1, "0123 456"}));
    // The same keys as the profile's own serial settings.
    EXPECT_EQ(profile.GetBaudRate(), 9600);
    EXPECT_EQ(profile.GetModemOnOff(), 1);
    EXPECT_EQ(profile.GetDialNumber(), "0123 456");

    // A non-numeric speed reads as 0, the port may be any text, and a missing dial number reads as
    // empty.
    Write(kShop1, "[ONLINE]\r\nSPEED=fast\r\nCOM=/dev/ttyUSB0\r\nTEL=0\r\n");
    profile.GetBrnCOMSetOnline("Shop1", info);
    EXPECT_EQ(info, (Online{0, "/dev/ttyUSB0", 0, ""}));

    const std::string before = Read(kShop1);
    // A dial number carrying a line break plus a key is refused, as is an unknown branch, and
    // neither changes the file.
    EXPECT_FALSE(profile.SetBrnCOMSetOnline("Shop1", Online{9600, "COM1", 0, "1\r\nTEL=1"}));
    EXPECT_FALSE(profile.SetBrnCOMSetOnline("Shop9", Online{9600, "COM1", 0, ""}));
    EXPECT_EQ(Read(kShop1), before);
}

TEST_F(ComTest, CFCardFolderRecord)
{
    const CCutilProfile profile;
    CFCard info{"stale"};
    // A profile with no CF section yields an empty folder.
    profile.GetBrnCOMSetCF("Shop1", info);
    EXPECT_EQ(info.autoPgmFolder, "");
    ASSERT_TRUE(profile.SetBrnCOMSetCF("Shop1", CFCard{"/media/cf card/AUTOPGM"}));
    // The path is stored in [CF] under FOLDER_AUTOPGM with its blanks kept.
    EXPECT_EQ(Value(kShop1, "CF", "FOLDER_AUTOPGM"), "/media/cf card/AUTOPGM");
    profile.GetBrnCOMSetCF("", info);
    EXPECT_EQ(info.autoPgmFolder, "/media/cf card/AUTOPGM");
    // A line break in the path and an unknown branch are refused, and reading an unknown branch
    // gives an empty folder.
    EXPECT_FALSE(profile.SetBrnCOMSetCF("Shop1", CFCard{"/a\n/b"}));
    EXPECT_FALSE(profile.SetBrnCOMSetCF("Shop9", CFCard{"/a"}));
    profile.GetBrnCOMSetCF("Shop9", info);
    EXPECT_EQ(info.autoPgmFolder, "");
}

// ---- deny lists ------------------------------------------------------------------------------

struct DenyList {
    // This pairs each key under [FILE_INF] with its getter and setter, so one loop covers all four
    // lists.
    const char* key;
    void (CCutilProfile::*get)(std::string_view, CWordArray&) const;
    bool (CCutilProfile::*set)(std::string_view, const CWordArray&) const;
};

const DenyList kDenyLists[] = {
    {"PGM_DENYSEND", &CCutilProfile::GetDenyPGMSend, &CCutilProfile::SetDenyPGMSend},
    {"PGM_DENYRECEIVE", &CCutilProfile::GetDenyPGMRecv, &CCutilProfile::SetDenyPGMRecv},
    {"PGM_DENYVIEW", &CCutilProfile::GetDenyPGMView, &CCutilProfile::SetDenyPGMView},
    {"PGM_DENYEDIT", &CCutilProfile::GetDenyPGMEdit, &CCutilProfile::SetDenyPGMEdit},
};

TEST_F(ComTest, EachDenyListIsWrittenAndReadUnderItsOwnKey)
{
    const CCutilProfile profile;
    for (const DenyList& list : kDenyLists) {
        // The 99 shows that the getter replaces the list.
        CWordArray files{99};
        (profile.*list.get)("Shop1", files);
        EXPECT_EQ(files, CWordArray{}) << list.key;

        ASSERT_TRUE((profile.*list.set)("Shop1", CWordArray{1, 5, 12, 65535})) << list.key;
        // The list is stored as comma-separated numbers without blanks.
        EXPECT_EQ(Value(kShop1, "FILE_INF", list.key), "1,5,12,65535");
        (profile.*list.get)("", files);
        EXPECT_EQ(files, (CWordArray{1, 5, 12, 65535})) << list.key;

        ASSERT_TRUE((profile.*list.set)("Shop1", CWordArray{})) << list.key;
        // An empty list still writes the key, with an empty value.
        EXPECT_NE(Read(kShop1).find(std::string(list.key) + "=\r\n"), std::string::npos) << list.key;
        (profile.*list.get)("Shop1", files);
        EXPECT_EQ(files, CWordArray{}) << list.key;
    }
    // Each key holds only its own list.
    ASSERT_TRUE(profile.SetDenyPGMSend("Shop1", CWordArray{3}));
    CWordArray files;
    profile.GetDenyPGMRecv("Shop1", files);
    EXPECT_EQ(files, CWordArray{});
    EXPECT_FALSE(profile.SetDenyPGMSend("Shop9", CWordArray{3}));
}

TEST_F(ComTest, AnItemThatIsNotAFileNumberDeniesNoFile)
{
    // Items are trimmed and a leading + is allowed. Any item that is empty, has other characters,
    // is negative, is written in hex or is above 65535 is skipped whole, while the rest still
    // count.
    struct Case {
        const char* stored;
        CWordArray expected;
    } const cases[] = {
        {"1, 2 ,+3", {1, 2, 3}},
        {"7,abc,,9", {7, 9}},
        {"65537,1", {1}},
        {"7x,-1,0x10,8", {8}},
        {"99999999999999999999,4", {4}},
        {",", {}},
        {"0,65535", {0, 65535}},
    };
    const CCutilProfile profile;
    for (const Case& c : cases) {
        Write(kShop1, std::string("[FILE_INF]\r\nPGM_DENYVIEW=") + c.stored + "\r\n");
        // The 42 shows that the getter clears the list before filling it.
        CWordArray files{42};
        profile.GetDenyPGMView("Shop1", files);
        EXPECT_EQ(files, c.expected) << c.stored;
    }
}

}  // namespace
