// The Inline line end to end: the library against the ECR simulator on a loopback port.

#include "NetTestSupport.h"

#include <cstdlib>

namespace {

using namespace nettest;

// Fixture for the Inline tests. Its constructor writes a profile with default values; the Inline
// port reaches the library only through the JEX_NETLINK_INLINE_PORT environment variable.
class InlineTransfer : public BranchFixture {
protected:
    InlineTransfer() { WriteProfile(Profile(), {}); }

    // Starts the simulator on a free port and points the library at it.
    std::unique_ptr<Child> StartSim(const std::vector<std::string>& extra = {}) {
        // The port is not chosen beforehand; it is read from the simulator's READY line, so there
        // is no window for another process to take it.
        std::vector<std::string> argv = {JEX_ECRSIM, "--dir", Ecr(), "--tcp", "0"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        auto sim = std::make_unique<Child>(argv, true);
        const std::string ready = sim->ReadLine(10s);
        EXPECT_EQ(ready.rfind("READY tcp 127.0.0.1 ", 0), 0u) << ready;
        UsePort(ready.substr(ready.find_last_of(' ') + 1));
        return sim;
    }
    // The third argument 1 overwrites any earlier value; the variable lives on for the whole
    // process, so each test sets it again.
    static void UsePort(const std::string& port) { ::setenv("JEX_NETLINK_INLINE_PORT", port.c_str(), 1); }
};

TEST_F(InlineTransfer, SendsAndReceivesTextAndDataFilesInBothPasses) {
    ASSERT_TRUE(m_netlink.Loaded());
    auto sim = StartSim();
    const std::string text = ProgramText(300);
    const std::string data = BinaryBytes(700 * 1024 + 3);  // several blocks, the last one short
    const std::string all = BinaryBytes(5000, 90);
    WriteFile(PgmFile("FILE001P.TXT"), text);
    WriteFile(PgmFile("FILE020P.DAT"), data);
    WriteFile(PgmFile("FILE090P.DAT"), all);
    // An empty file is sent as well, and it must appear on the ECR, where the Names check below
    // lists EMPTY.TXT.
    WriteFile(PgmFile("EMPTY.TXT"), "");

    // The sends are split over two calls; only the second list ends with an "S0" line.
    auto call = m_netlink.Run(Command(
        List("S,0000," + Quote(PgmFile("FILE001P.TXT")) + "\nS,0000," + Quote(PgmFile("EMPTY.TXT")) + "\n"), 'i'));
    ASSERT_EQ(call.result, 0) << call.message;
    call = m_netlink.Run(Command(List("S,0000," + Quote(PgmFile("FILE020P.DAT")) + "\nS0,0000," +
                                      Quote(PgmFile("FILE090P.DAT")) + "\n"),
                                 'i'));
    ASSERT_EQ(call.result, 0) << call.message;
    EXPECT_EQ(ReadFile(Ecr() + "/FILE001P.TXT"), text);
    EXPECT_EQ(ReadFile(Ecr() + "/FILE020P.DAT"), data);
    EXPECT_EQ(ReadFile(Ecr() + "/FILE090P.DAT"), all);
    EXPECT_EQ(Names(Ecr()), (std::vector<std::string>{"EMPTY.TXT", "FILE001P.TXT", "FILE020P.DAT", "FILE090P.DAT"}));

    // The branch directory is emptied so each received file must be written anew.
    fs::remove_all(Pgm());
    fs::create_directories(Pgm());
    // The first receive passes true as the last argument to Command and the second does not, so
    // both forms run.
    call = m_netlink.Run(Command(List("R,0001," + Quote(PgmFile("FILE001P.TXT")) + "\n"), 'i', true));
    ASSERT_EQ(call.result, 0) << call.message;
    call = m_netlink.Run(Command(List("R,0020," + Quote(PgmFile("FILE020P.DAT")) + "\n"), 'i'));
    ASSERT_EQ(call.result, 0) << call.message;
    EXPECT_EQ(ReadFile(PgmFile("FILE001P.TXT")), text);
    EXPECT_EQ(ReadFile(PgmFile("FILE020P.DAT")), data);
    EXPECT_EQ(Names(Pgm()), (std::vector<std::string>{"FILE001P.TXT", "FILE020P.DAT"}));
    EXPECT_EQ(sim->Stop(), 0);  // SIGTERM ends it cleanly
}

TEST_F(InlineTransfer, JournalFormWithBlanksInUnquotedPaths) {
    auto sim = StartSim();
    const std::string journal = BinaryBytes(40000, 58);
    WriteFile(Ecr() + "/FILE0058P.DAT", journal);
    // The blanks in "ECR Def" and "EJ folder" test that a "Z" path left unquoted is still taken
    // whole, with -li selecting this line.
    const std::string ej = m_dir / "ECR Def/Eastgate/EJ folder";
    fs::create_directories(ej);
    const std::string list = List("Z,0058," + ej + "/FILE0058P.DAT\n");
    const auto call = m_netlink.Run(list + " -li -d" + Profile() + " -t1 -i");
    ASSERT_EQ(call.result, 0) << call.message;
    EXPECT_EQ(ReadFile(ej + "/FILE0058P.DAT"), journal);
}

TEST_F(InlineTransfer, AMissingFileOnEitherSideFailsThatFileOnly) {
    auto sim = StartSim();
    // FILE001P.TXT is missing locally, so only FILE002P.TXT reaches the ECR, and the error message
    // names the missing file.
    WriteFile(PgmFile("FILE002P.TXT"), "2");
    auto call = m_netlink.Run(Command(List("S,0000," + Quote(PgmFile("FILE001P.TXT")) + "\nS,0000," +
                                           Quote(PgmFile("FILE002P.TXT")) + "\n"),
                                      'i'));
    EXPECT_EQ(call.result, NETLINK_E_FILES);
    EXPECT_NE(call.message.find("FILE001P.TXT"), std::string::npos) << call.message;
    EXPECT_EQ(ReadFile(Ecr() + "/FILE002P.TXT"), "2");

    // The ECR has no FILE005P.TXT, so that request fails and the local copy is left alone, while
    // FILE002P.TXT is still received.
    WriteFile(PgmFile("FILE005P.TXT"), "kept");
    call = m_netlink.Run(Command(List("R,0005," + Quote(PgmFile("FILE005P.TXT")) + "\nR,0002," +
                                      Quote(PgmFile("FILE002P.TXT")) + "\n"),
                                 'i', true));
    EXPECT_EQ(call.result, NETLINK_E_FILES);
    EXPECT_EQ(ReadFile(PgmFile("FILE005P.TXT")), "kept");
    EXPECT_EQ(Names(Pgm()), (std::vector<std::string>{"FILE002P.TXT", "FILE005P.TXT"}));
}

// An ECR that cannot be reached: a port nobody listens on, a simulator that takes the
// connection and never answers, a bare listener that never says a word.
enum class Peer { Refused, SilentSim, SilentListener };

// It inherits InlineTransfer for StartSim and UsePort; each Peer value sets up one kind of dead
// end.
class InlineUnreachable : public InlineTransfer, public ::testing::WithParamInterface<Peer> {};

TEST_P(InlineUnreachable, FailsInTimeAndLeavesTheLocalFileAlone) {
    std::unique_ptr<Child> sim;
    std::unique_ptr<SilentListener> listener;
    switch (GetParam()) {
    // FreePort returns a port with no listener, so the connection is refused at once.
    case Peer::Refused: UsePort(std::to_string(FreePort())); break;
    case Peer::SilentSim: sim = StartSim({"--silent"}); break;
    case Peer::SilentListener:
        listener = std::make_unique<SilentListener>();
        UsePort(std::to_string(listener->port()));
        break;
    }
    WriteFile(PgmFile("FILE001P.TXT"), "the branch's own file");
    // The ECR does hold the file, so any failure comes from the line and not from a missing file.
    WriteFile(Ecr() + "/FILE001P.TXT", "never arrives");
    const auto call = m_netlink.Run(Command(List("R,0001," + Quote(PgmFile("FILE001P.TXT")) + "\n"), 'i', true));
    EXPECT_EQ(call.result, NETLINK_E_LINE) << call.message;
    EXPECT_LT(call.took, kFailureBound);
    EXPECT_FALSE(call.message.empty());
    EXPECT_EQ(ReadFile(PgmFile("FILE001P.TXT")), "the branch's own file");
    EXPECT_EQ(Names(Pgm()), std::vector<std::string>{"FILE001P.TXT"});
}

// The names are indexed by the enum's value, so their order must follow the order of Peer.
std::string PeerName(const ::testing::TestParamInfo<Peer>& info) {
    const char* const names[] = {"Refused", "SilentSimulator", "SilentListener"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Peers, InlineUnreachable,
                         ::testing::Values(Peer::Refused, Peer::SilentSim, Peer::SilentListener),
                         PeerName);

TEST_F(InlineTransfer, AnEcrThatStopsAnsweringMidFile) {
    // Hello, Get and the first block are answered, then nothing more.
    auto sim = StartSim({"--stop-after", "3"});
    // At 2 MiB the file is far from done when the simulator falls silent after its first block.
    const std::string big = BinaryBytes(2 * 1024 * 1024);
    WriteFile(Ecr() + "/FILE020P.DAT", big);
    WriteFile(PgmFile("FILE020P.DAT"), "older data");
    auto call = m_netlink.Run(Command(List("R,0020," + Quote(PgmFile("FILE020P.DAT")) + "\n"), 'i'));
    EXPECT_EQ(call.result, NETLINK_E_LINE) << call.message;
    EXPECT_LT(call.took, kFailureBound);
    EXPECT_EQ(ReadFile(PgmFile("FILE020P.DAT")), "older data");
    EXPECT_EQ(Names(Pgm()), std::vector<std::string>{"FILE020P.DAT"});
}

TEST_F(InlineTransfer, ASendCutOffMidFileLeavesNothingOnTheEcr) {
    auto sim = StartSim({"--stop-after", "3"});  // Hello, Put and one block
    WriteFile(Ecr() + "/FILE020P.DAT", "the ECR's data");
    WriteFile(PgmFile("FILE020P.DAT"), BinaryBytes(2 * 1024 * 1024));
    const auto call = m_netlink.Run(Command(List("S,0000," + Quote(PgmFile("FILE020P.DAT")) + "\n"), 'i'));
    EXPECT_EQ(call.result, NETLINK_E_LINE) << call.message;
    EXPECT_LT(call.took, kFailureBound);
    // Once the PC has given up, the partly received file is dropped.
    EXPECT_TRUE(WaitUntil([&] { return Names(Ecr()) == std::vector<std::string>{"FILE020P.DAT"}; }, 5s));
    // The ECR's earlier copy is untouched by the aborted send.
    EXPECT_EQ(ReadFile(Ecr() + "/FILE020P.DAT"), "the ECR's data");
}

}  // namespace
