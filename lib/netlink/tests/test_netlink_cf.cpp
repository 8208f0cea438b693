// The CF card line and the checks every call makes before it opens any line.

#include "NetTestSupport.h"

#include "CNetSettings.h"

namespace {

using namespace nettest;

// Every test starts with an existing card folder and a profile that names it as the CF folder.
class CfTransfer : public BranchFixture {
protected:
    CfTransfer() {
        fs::create_directories(Card());
        ProfileValues values;
        values.cfFolder = Card();
        WriteProfile(Profile(), values);
    }
    std::string Card() const { return m_dir / "CF_Card/AUTOPGM"; }
};

TEST_F(CfTransfer, CopiesToAndFromTheCardUnderItsCardNames) {
    ASSERT_TRUE(m_netlink.Loaded());
    const std::string text = ProgramText(40);
    WriteFile(PgmFile("FILE021P.TXT"), text);
    WriteFile(PgmFile("FILE090P.DAT"), BinaryBytes(3000));
    // Both list lines send. Each card file takes the name in the line's second field, and the
    // binary content must arrive byte for byte.
    auto call = m_netlink.Run(Command(List("S,FILE021P.021," + Quote(PgmFile("FILE021P.TXT")) + "\nS0,FILE090P.090," +
                                           Quote(PgmFile("FILE090P.DAT")) + "\n"),
                                      'c'));
    ASSERT_EQ(call.result, 0) << call.message;
    EXPECT_EQ(ReadFile(Card() + "/FILE021P.021"), text);
    EXPECT_EQ(ReadFile(Card() + "/FILE090P.090"), BinaryBytes(3000));

    // A card file keeps whatever name it has on the card; it arrives under the program's name.
    WriteFile(Card() + "/PLU LIST.TXT", "card data");
    WriteFile(PgmFile("FILE021P.TXT"), "older");
    call = m_netlink.Run(Command(List("R,PLU LIST.TXT," + Quote(PgmFile("FILE021P.TXT")) + "\n"), 'c'));
    ASSERT_EQ(call.result, 0) << call.message;
    EXPECT_EQ(ReadFile(PgmFile("FILE021P.TXT")), "card data");
    // The receive leaves no extra name, such as a temporary file, in the program folder.
    EXPECT_EQ(Names(Pgm()), (std::vector<std::string>{"FILE021P.TXT", "FILE090P.DAT"}));
}

TEST_F(CfTransfer, ARelativeWindowsStyleFolderIsTakenFromTheCurrentFolder) {
    ProfileValues values;
    // A relative folder written with backslashes; the test moves into the scratch folder so that
    // it points at Card().
    values.cfFolder = ".\\CF_Card\\AUTOPGM";
    WriteProfile(Profile(), values);
    WriteFile(PgmFile("FILE021P.TXT"), "x");
    const auto before = fs::current_path();
    fs::current_path(m_dir.path());
    const auto call = m_netlink.Run(Command(List("S,FILE021P.021," + Quote(PgmFile("FILE021P.TXT")) + "\n"), 'c'));
    // Restored before the asserts, because a failing ASSERT returns at once and would leave the
    // process in the scratch folder.
    fs::current_path(before);
    ASSERT_EQ(call.result, 0) << call.message;
    EXPECT_EQ(ReadFile(Card() + "/FILE021P.021"), "x");
}

TEST_F(CfTransfer, NamesThatLeaveTheCardFolderMoveNothing) {
    fs::create_directories(m_dir / "outside");
    WriteFile(m_dir / "outside/secret", "secret");
    fs::create_symlink(m_dir / "outside/secret", Card() + "/LINK.021");
    WriteFile(PgmFile("FILE021P.TXT"), "mine");
    // Each name is expected to be refused as a list error, whether it is received or sent.
    for (const std::string name : {"../outside/secret", "..", "/etc/hostname", "sub\\..\\x", ".FILE021P.021"}) {
        SCOPED_TRACE(name);
        for (const char* kind : {"R", "S"}) {
            // A good line first: a refused list moves none of its files.
            const auto call = m_netlink.Run(Command(List("S,FILE022P.022," + Quote(PgmFile("FILE021P.TXT")) + "\n" +
                                                         kind + "," + name + "," + Quote(PgmFile("FILE021P.TXT")) + "\n"),
                                                    'c'));
            EXPECT_EQ(call.result, NETLINK_E_LIST) << call.message;
        }
    }
    // A link on the card is not followed out of it.
    const auto call = m_netlink.Run(Command(List("R,LINK.021," + Quote(PgmFile("FILE021P.TXT")) + "\n"), 'c'));
    // LINK.021 points outside the card, so the receive is expected to fail as a file error and
    // leave the branch's copy alone.
    EXPECT_EQ(call.result, NETLINK_E_FILES) << call.message;
    EXPECT_EQ(ReadFile(PgmFile("FILE021P.TXT")), "mine");
    EXPECT_EQ(ReadFile(m_dir / "outside/secret"), "secret");
    // FILE022P.022 never reached the card, which shows that the good first line was not sent once
    // the list was refused.
    EXPECT_EQ(Names(Card()), std::vector<std::string>{"LINK.021"});
    EXPECT_EQ(Names(Pgm()), std::vector<std::string>{"FILE021P.TXT"});
}

TEST_F(CfTransfer, FailuresKeepTheBranchsFiles) {
    WriteFile(PgmFile("FILE021P.TXT"), "mine");
    // The card lacks the file: the branch's copy stays.
    auto call = m_netlink.Run(Command(List("R,FILE021P.021," + Quote(PgmFile("FILE021P.TXT")) + "\n"), 'c'));
    EXPECT_EQ(call.result, NETLINK_E_FILES);
    EXPECT_EQ(ReadFile(PgmFile("FILE021P.TXT")), "mine");
    // Received into a folder that does not exist.
    call = m_netlink.Run(Command(List("R,FILE021P.021," + Quote(m_dir / "nowhere/FILE021P.TXT") + "\n"), 'c'));
    // Receiving into a folder that does not exist also fails as a file error.
    EXPECT_EQ(call.result, NETLINK_E_FILES);
    // No card in the drive.
    fs::remove_all(m_dir / "CF_Card");
    call = m_netlink.Run(Command(List("S,FILE021P.021," + Quote(PgmFile("FILE021P.TXT")) + "\n"), 'c'));
    EXPECT_EQ(call.result, NETLINK_E_LINE);
    EXPECT_NE(call.message.find("CF"), std::string::npos) << call.message;
    EXPECT_EQ(Names(Pgm()), std::vector<std::string>{"FILE021P.TXT"});
}

TEST_F(CfTransfer, ChecksBeforeAnyLineIsOpened) {
    WriteFile(PgmFile("FILE021P.TXT"), "x");
    const std::string good = List("S,FILE021P.021," + Quote(PgmFile("FILE021P.TXT")) + "\n");
    struct Case {
        std::string command;
        int result;
    };
    // An unknown switch and -ls fail as command errors, a missing list or a folder as a list
    // error, and a missing profile as a settings error. An empty list succeeds even with the
    // profile missing.
    const Case cases[] = {
        {Quote(good) + " -lc -d" + Quote(Profile()) + " -z", NETLINK_E_COMMAND},
        {Quote(good) + " -ls -d" + Quote(Profile()), NETLINK_E_COMMAND},
        {Quote(m_dir / "no-list") + " -lc -d" + Quote(Profile()), NETLINK_E_LIST},
        {Quote(Pgm()) + " -lc -d" + Quote(Profile()), NETLINK_E_LIST},  // a folder is no list
        {Quote(good) + " -lc -d" + Quote(m_dir / "no-profile.ini"), NETLINK_E_SETTINGS},
        {Quote(List("")) + " -lc -d" + Quote(m_dir / "no-profile.ini"), NETLINK_OK},  // nothing to move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const auto call = m_netlink.Run(c.command);
        EXPECT_EQ(call.result, c.result) << call.message;
        // A message is expected exactly when the call fails.
        EXPECT_EQ(call.message.empty(), c.result == NETLINK_OK) << call.message;
    }
    // None of the cases wrote to the card.
    EXPECT_TRUE(Names(Card()).empty());
}

TEST(NetSettings, WhatEachLineReadsFromTheProfile) {
    ScratchDir dir;
    const std::string profile = dir / "MZ4150.ini";
    // Parses, then loads, as a call does; it returns false with the message from whichever step
    // failed.
    auto load = [&](const std::string& command, CNetSettings& settings, std::string& message) {
        CNetCommand parsed;
        if (!CNetCommand::Parse(command, parsed, message))
            return false;
        return CNetSettings::Load(parsed, settings, message);
    };
    CNetSettings settings;
    std::string message;

    ProfileValues values;
    values.ip = "192.0.2.10";
    values.ftpPort = "";
    values.ecrItems = "ON,Till 1,ecrftp,mz4150";
    WriteProfile(profile, values);
    ASSERT_TRUE(load("/l -lf -d" + profile + " -t1", settings, message)) << message;
    EXPECT_EQ(settings.ipAddress, "192.0.2.10");
    EXPECT_EQ(settings.ftpPort, 21);  // no port set
    EXPECT_EQ(settings.loginName, "ecrftp");
    EXPECT_EQ(settings.password, "mz4150");
    // Without -t the ECR comes from TARGET. -n and -p replace the profile's login, and an empty -p
    // gives an empty password.
    ASSERT_TRUE(load("/l -lf -d" + profile + " -nother -p", settings, message)) << message;  // ECR from TARGET
    EXPECT_EQ(settings.ecrNo, 1);
    EXPECT_EQ(settings.loginName, "other");
    EXPECT_EQ(settings.password, "");
    EXPECT_FALSE(load("/l -li -d" + profile + " -t2", settings, message));  // ECR 2 has no address
    EXPECT_NE(message.find("ECR02"), std::string::npos) << message;

    // A port beyond 16 bits is refused, and 2121 is taken as given.
    values.ftpPort = "70000";
    WriteProfile(profile, values);
    EXPECT_FALSE(load("/l -lf -d" + profile + " -t1", settings, message));
    values.ftpPort = "2121";
    WriteProfile(profile, values);
    ASSERT_TRUE(load("/l -lf -d" + profile + " -t1", settings, message)) << message;
    EXPECT_EQ(settings.ftpPort, 2121);
    EXPECT_FALSE(load("/l -lc -d" + profile, settings, message));  // no CF folder
    EXPECT_FALSE(load("/l -lo -d" + profile, settings, message));  // no serial port
}

}  // namespace
