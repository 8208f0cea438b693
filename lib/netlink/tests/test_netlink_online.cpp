// The Online line end to end: the library on one end of a pseudo-terminal pair made by socat,
// the ECR simulator on the other.

#include "NetTestSupport.h"

namespace {

using namespace nettest;

// Runs the library's Online line over a pseudo-terminal pair. The fixture starts socat to join two
// pty links in the scratch folder and points the profile's COM port at the PC end. StartSim then
// launches the ECR simulator on the other end and waits for its READY line. Each test first
// asserts m_ready, because socat may not have made both links within ten seconds. The tests drive
// m_netlink.Run with a list file and the 'o' line letter, then check the result code and the files
// left on each side.
class OnlineTransfer : public BranchFixture {
protected:
    OnlineTransfer() {
        // Both ends are raw with echo off, so bytes written on one end come out unchanged on the
        // other; the link= paths are the ones PcEnd and EcrEnd return.
        m_socat = std::make_unique<Child>(
            std::vector<std::string>{"/usr/bin/socat", "pty,raw,echo=0,link=" + PcEnd(),
                                     "pty,raw,echo=0,link=" + EcrEnd()},
            false, true);
        // A slow socat does not throw here; the outcome goes into m_ready so each test can assert
        // on it.
        m_ready = WaitUntil([&] { return fs::exists(PcEnd()) && fs::exists(EcrEnd()); }, 10s);
        ProfileValues values;
        values.comPort = PcEnd();
        WriteProfile(Profile(), values);
    }
    std::string PcEnd() const { return m_dir / "ttyPC"; }
    std::string EcrEnd() const { return m_dir / "ttyECR"; }

    // Extra arguments go after the fixed ones, e.g. {"--stop-after", "4"} makes the simulator stop
    // answering after four requests.
    std::unique_ptr<Child> StartSim(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> argv = {JEX_ECRSIM, "--dir", Ecr(), "--serial", EcrEnd(), "--speed", "115200"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        auto sim = std::make_unique<Child>(argv, true);
        // Reading the READY line before returning means the library never starts talking before
        // the simulator has opened its end of the line.
        EXPECT_EQ(sim->ReadLine(10s), "READY serial " + EcrEnd());
        return sim;
    }

    std::unique_ptr<Child> m_socat;
    bool m_ready = false;
};

TEST_F(OnlineTransfer, SendsAndReceivesOverASerialLine) {
    ASSERT_TRUE(m_ready);
    auto sim = StartSim();
    const std::string text = ProgramText(100);
    const std::string data = BinaryBytes(20000);
    WriteFile(PgmFile("FILE001P.TXT"), text);
    WriteFile(PgmFile("FILE020P.DAT"), data);
    auto call = m_netlink.Run(Command(
        List("S,0000," + Quote(PgmFile("FILE001P.TXT")) + "\nS,0000," + Quote(PgmFile("FILE020P.DAT")) + "\n"), 'o'));
    ASSERT_EQ(call.result, 0) << call.message;
    EXPECT_EQ(ReadFile(Ecr() + "/FILE001P.TXT"), text);
    EXPECT_EQ(ReadFile(Ecr() + "/FILE020P.DAT"), data);

    // A second session on the same line, receiving into a program folder that has older copies.
    WriteFile(PgmFile("FILE001P.TXT"), "older");
    // Removing one file and leaving an older copy of the other covers a receive that creates a
    // file and one that replaces one.
    fs::remove(PgmFile("FILE020P.DAT"));
    call = m_netlink.Run(Command(
        List("R,0001," + Quote(PgmFile("FILE001P.TXT")) + "\nR,0020," + Quote(PgmFile("FILE020P.DAT")) + "\n"), 'o',
        true));
    ASSERT_EQ(call.result, 0) << call.message;
    EXPECT_EQ(ReadFile(PgmFile("FILE001P.TXT")), text);
    EXPECT_EQ(ReadFile(PgmFile("FILE020P.DAT")), data);
    // The simulator must still be running after both sessions and end with status 0.
    EXPECT_EQ(sim->Stop(), 0);
}

// No simulator is started, so nothing answers on the ECR end: the call must fail with
// NETLINK_E_LINE within kFailureBound and leave the program folder exactly as it was.
TEST_F(OnlineTransfer, NobodyAtTheOtherEnd) {
    ASSERT_TRUE(m_ready);
    WriteFile(PgmFile("FILE001P.TXT"), "mine");
    const auto call = m_netlink.Run(Command(List("R,0001," + Quote(PgmFile("FILE001P.TXT")) + "\n"), 'o', true));
    EXPECT_EQ(call.result, NETLINK_E_LINE) << call.message;
    EXPECT_LT(call.took, kFailureBound);
    EXPECT_EQ(ReadFile(PgmFile("FILE001P.TXT")), "mine");
    EXPECT_EQ(Names(Pgm()), std::vector<std::string>{"FILE001P.TXT"});
}

TEST_F(OnlineTransfer, AnEcrThatStopsAnsweringMidFile) {
    ASSERT_TRUE(m_ready);
    auto sim = StartSim({"--stop-after", "4"});  // Hello, Get, two blocks
    WriteFile(Ecr() + "/FILE020P.DAT", BinaryBytes(16 * 1024));
    WriteFile(PgmFile("FILE020P.DAT"), "older");
    const auto call = m_netlink.Run(Command(List("R,0020," + Quote(PgmFile("FILE020P.DAT")) + "\n"), 'o'));
    EXPECT_EQ(call.result, NETLINK_E_LINE) << call.message;
    EXPECT_LT(call.took, kFailureBound);
    // The older copy survives, and the single name in the folder shows no partial file was left.
    EXPECT_EQ(ReadFile(PgmFile("FILE020P.DAT")), "older");
    EXPECT_EQ(Names(Pgm()), std::vector<std::string>{"FILE020P.DAT"});
}

// Each case rewrites the profile, so the cases don't depend on each other; settings refused by
// their form give NETLINK_E_SETTINGS, while well-formed ones that can't be opened or run give
// NETLINK_E_LINE.
TEST_F(OnlineTransfer, SerialSettingsThatCannotBeUsed) {
    struct Case {
        std::string port;
        std::string speed;
        int result;
    };
    const Case cases[] = {
        {"", "9600", NETLINK_E_SETTINGS},                       // no port
        {PcEnd(), "0", NETLINK_E_SETTINGS},                     // no speed
        {"ttyS0", "9600", NETLINK_E_SETTINGS},                  // neither COMn nor a path
        {PcEnd(), "12345", NETLINK_E_LINE},                     // a speed no line runs at
        {m_dir / "no-such-device", "9600", NETLINK_E_LINE},     // nothing there
        {Profile(), "9600", NETLINK_E_LINE},                    // a file, not a serial port
    };
    WriteFile(PgmFile("FILE001P.TXT"), "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port + " " + c.speed);
        ProfileValues values;
        values.comPort = c.port;
        values.speed = c.speed;
        WriteProfile(Profile(), values);
        const auto call = m_netlink.Run(Command(List("S,0000," + Quote(PgmFile("FILE001P.TXT")) + "\n"), 'o'));
        EXPECT_EQ(call.result, c.result) << call.message;
        // Every refusal, whichever code it has, must carry a message.
        EXPECT_FALSE(call.message.empty());
    }
}

}  // namespace
