// The FTP line end to end, against a real FTP server (pyftpdlib) on a loopback port.

#include "NetTestSupport.h"

#include <future>

namespace {

using namespace nettest;

// The same server, slowed down, so that a transfer is still running when the test freezes it.
constexpr char kThrottledServer[] = R"(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
authorizer = DummyAuthorizer()
authorizer.add_user("user", "pass", sys.argv[2], perm="elradfmwMT")
ThrottledDTPHandler.read_limit = 100 * 1024
ThrottledDTPHandler.write_limit = 100 * 1024
FTPHandler.authorizer = authorizer
FTPHandler.dtp_handler = ThrottledDTPHandler
FTPServer(("127.0.0.1", int(sys.argv[1])), FTPHandler).serve_forever()
)";

// Fixture for the FTP tests: it owns the pyftpdlib child process serving the Ecr() directory, and
// the port that child listens on.
class FtpTransfer : public BranchFixture {
protected:
    // Starts the server on a free port; true when it answers.
    bool StartServer(bool throttled = false) {
        // FreePort picks a port, but another process can take it before the Python server binds
        // it, so up to three fresh ports are tried before giving up.
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_port = FreePort();
            const std::string port = std::to_string(m_port);
            // The throttled script receives the port as argv[1] and the root directory as argv[2];
            // the plain server gets the same through pyftpdlib's options: -w for write permission,
            // -d for the root, -u and -P for the single login.
            std::vector<std::string> argv =
                throttled ? std::vector<std::string>{"/usr/bin/python3", "-c", kThrottledServer, port, Ecr()}
                          : std::vector<std::string>{"/usr/bin/python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", port,
                                                     "-w", "-d", Ecr(), "-u", "user", "-P", "pass"};
            m_server = std::make_unique<Child>(argv, false, true);
            // The wait ends early if the child dies, for example when its bind fails; the second
            // Running check then keeps a port answered by some other process from counting as this
            // server.
            if (WaitUntil([&] { return PortAnswers(m_port) || !m_server->Running(); }, 10s) && m_server->Running()) {
                // The profile is written only once the server answers, so the library is pointed
                // only at a live server.
                UsePort(port);
                return true;
            }
            m_server.reset();  // the port was taken in between: try another
        }
        return false;
    }
    // Writes the profile with the FTP port to use and the ECR items line; the unreachable-server
    // test calls this directly with ports where no FTP server runs.
    void UsePort(const std::string& port, const std::string& items = "ON,Till 1,user,pass") {
        ProfileValues values;
        values.ftpPort = port;
        values.ecrItems = items;
        WriteProfile(Profile(), values);
    }

    // Zero until StartServer has picked a port.
    std::uint16_t m_port = 0;
    // Null until a server has started, and again after a failed attempt is reset.
    std::unique_ptr<Child> m_server;
};

TEST_F(FtpTransfer, SendsAndReceivesSeveralFilesInOneCall) {
    ASSERT_TRUE(m_netlink.Loaded());
    ASSERT_TRUE(StartServer());
    std::string lines;
    std::vector<std::string> contents;
    // Odd n give text files and even n give binary ones; for example n=2 gives FILE002P.DAT
    // holding 200000 bytes seeded with 2. Only the last list line uses "S0" instead of "S".
    for (int n = 1; n <= 5; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "FILE%03dP.%s", n, n % 2 ? "TXT" : "DAT");
        contents.push_back(n % 2 ? ProgramText(50 * n) : BinaryBytes(100000 * n, unsigned(n)));
        WriteFile(PgmFile(name), contents.back());
        lines += std::string(n == 5 ? "S0" : "S") + ",0000," + Quote(PgmFile(name)) + "\n";
    }
    // Exactly the engine's command for ECR 1 with its login and password.
    auto call = m_netlink.Run(Quote(List(lines)) + " -lf -d" + Quote(Profile()) + " -t1 -nuser -ppass -i");
    ASSERT_EQ(call.result, 0) << call.message;
    // Every sent file must appear in the server root byte for byte, under its own name.
    for (int n = 1; n <= 5; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "FILE%03dP.%s", n, n % 2 ? "TXT" : "DAT");
        EXPECT_EQ(ReadFile(Ecr() + "/" + name), contents[std::size_t(n - 1)]) << name;
    }

    // Pgm is emptied so the receive pass must recreate each file, and the final Names check shows
    // that nothing else was written there.
    fs::remove_all(Pgm());
    fs::create_directories(Pgm());
    // Two files are received in one call and a third in a separate call with a different last
    // argument, so both command forms are covered.
    call = m_netlink.Run(Command(
        List("R,0001," + Quote(PgmFile("FILE001P.TXT")) + "\nR,0003," + Quote(PgmFile("FILE003P.TXT")) + "\n"), 'f',
        true));
    ASSERT_EQ(call.result, 0) << call.message;
    call = m_netlink.Run(Command(List("R,0002," + Quote(PgmFile("FILE002P.DAT")) + "\n"), 'f'));
    ASSERT_EQ(call.result, 0) << call.message;
    EXPECT_EQ(ReadFile(PgmFile("FILE001P.TXT")), contents[0]);
    EXPECT_EQ(ReadFile(PgmFile("FILE003P.TXT")), contents[2]);
    EXPECT_EQ(ReadFile(PgmFile("FILE002P.DAT")), contents[1]);
    EXPECT_EQ(Names(Pgm()), (std::vector<std::string>{"FILE001P.TXT", "FILE002P.DAT", "FILE003P.TXT"}));
}

// The "Z" list line carries an unquoted path with blanks. The first call passes the login with
// -n/-p; the second leaves them out, so the login must come from the profile.
TEST_F(FtpTransfer, JournalFormTakesLoginFromTheCommandOrElseTheProfile) {
    ASSERT_TRUE(StartServer());
    const std::string journal = BinaryBytes(30000, 58);
    WriteFile(Ecr() + "/FILE0058P.DAT", journal);
    const std::string ej = m_dir / "ECR Def/Eastgate/EJ folder";
    fs::create_directories(ej);
    auto call = m_netlink.Run(List("Z,0058," + ej + "/FILE0058P.DAT\n") + " -lf -d" + Profile() +
                              " -t1 -nuser -ppass");
    ASSERT_EQ(call.result, 0) << call.message;
    EXPECT_EQ(ReadFile(ej + "/FILE0058P.DAT"), journal);

    // The received copy is removed so that the second call has to fetch it again.
    fs::remove(ej + "/FILE0058P.DAT");
    call = m_netlink.Run(List("Z,0058," + ej + "/FILE0058P.DAT\n") + " -lf -d" + Profile() + " -t1");
    ASSERT_EQ(call.result, 0) << call.message;
    EXPECT_EQ(ReadFile(ej + "/FILE0058P.DAT"), journal);
}

// The login fails before any file moves, so both files are refused together and the server root
// stays empty.
TEST_F(FtpTransfer, WrongPasswordMovesNothing) {
    ASSERT_TRUE(StartServer());
    WriteFile(PgmFile("FILE001P.TXT"), "1");
    WriteFile(PgmFile("FILE002P.TXT"), "2");
    const auto call = m_netlink.Run(Quote(List("S,0000," + Quote(PgmFile("FILE001P.TXT")) + "\nS,0000," +
                                               Quote(PgmFile("FILE002P.TXT")) + "\n")) +
                                    " -lf -d" + Quote(Profile()) + " -t1 -nuser -pwrong -i");
    // A refused login counts as a line failure, not a per-file one, and it must end within
    // kFailureBound.
    EXPECT_EQ(call.result, NETLINK_E_LINE) << call.message;
    EXPECT_LT(call.took, kFailureBound);
    EXPECT_NE(call.message.find("login"), std::string::npos) << call.message;
    EXPECT_TRUE(Names(Ecr()).empty());
}

// No server is started here. One port has nobody listening, so the connection is refused;
// SilentListener accepts the connection but never sends a greeting.
TEST_F(FtpTransfer, UnreachableServers) {
    WriteFile(PgmFile("FILE001P.TXT"), "mine");
    SilentListener silent;
    for (const std::uint16_t port : {FreePort(), silent.port()}) {
        SCOPED_TRACE(port);
        // The profile is rewritten for each port, and SCOPED_TRACE tags any failure with that
        // port.
        UsePort(std::to_string(port));
        const auto call = m_netlink.Run(Command(List("R,0001," + Quote(PgmFile("FILE001P.TXT")) + "\n"), 'f', true));
        EXPECT_EQ(call.result, NETLINK_E_LINE) << call.message;
        EXPECT_LT(call.took, kFailureBound);
        EXPECT_EQ(ReadFile(PgmFile("FILE001P.TXT")), "mine");
        EXPECT_EQ(Names(Pgm()), std::vector<std::string>{"FILE001P.TXT"});
    }
}

// FILE001P.TXT does not exist locally. The call still sends FILE002P.TXT but reports
// NETLINK_E_FILES.
TEST_F(FtpTransfer, MissingFilesFailOnlyThemselves) {
    ASSERT_TRUE(StartServer());
    WriteFile(PgmFile("FILE002P.TXT"), "2");
    auto call = m_netlink.Run(Command(List("S,0000," + Quote(PgmFile("FILE001P.TXT")) + "\nS,0000," +
                                           Quote(PgmFile("FILE002P.TXT")) + "\n"),
                                      'f'));
    EXPECT_EQ(call.result, NETLINK_E_FILES) << call.message;
    EXPECT_EQ(Names(Ecr()), std::vector<std::string>{"FILE002P.TXT"});

    // The server holds only FILE002P.TXT, so the request for FILE007P.TXT fails while FILE002P.TXT
    // still arrives and the local FILE007P.TXT keeps its content.
    WriteFile(PgmFile("FILE007P.TXT"), "kept");
    call = m_netlink.Run(Command(List("R,0007," + Quote(PgmFile("FILE007P.TXT")) + "\nR,0002," +
                                      Quote(PgmFile("FILE002P.TXT")) + "\n"),
                                 'f', true));
    EXPECT_EQ(call.result, NETLINK_E_FILES) << call.message;
    EXPECT_EQ(ReadFile(PgmFile("FILE007P.TXT")), "kept");
    EXPECT_EQ(Names(Pgm()), (std::vector<std::string>{"FILE002P.TXT", "FILE007P.TXT"}));
}

// At the throttle of 100 KiB/s, the 1 MiB file needs about ten seconds, so the download is still
// running when the server is frozen.
TEST_F(FtpTransfer, AServerThatStopsAnsweringMidFile) {
    ASSERT_TRUE(StartServer(true));
    WriteFile(Ecr() + "/FILE020P.DAT", BinaryBytes(1024 * 1024));
    WriteFile(PgmFile("FILE020P.DAT"), "older");
    const std::string command = Command(List("R,0020," + Quote(PgmFile("FILE020P.DAT")) + "\n"), 'f');
    // The call runs on another thread so that this thread can watch for the partial file and then
    // stop the server.
    auto running = std::async(std::launch::async, [&] { return m_netlink.Run(command); });
    // Freeze the server once part of the file has arrived.
    const bool started = WaitUntil(
        [&] {
            // rfind with position 0 tests for a prefix: the download appears as a hidden
            // ".FILE020P.DAT.part…" file, and it must already hold data.
            for (const auto& entry : fs::directory_iterator(Pgm()))
                if (entry.path().filename().string().rfind(".FILE020P.DAT.part", 0) == 0 && entry.file_size() > 0)
                    return true;
            return false;
        },
        10s);
    ::kill(m_server->pid(), SIGSTOP);
    // The time bound is measured from the freeze, not from the start of the call.
    const auto frozen = Clock::now();
    const auto call = running.get();
    // The wait result is checked only after the call has returned, so the call's outcome is still
    // examined even when no partial file appeared within 10 s.
    EXPECT_TRUE(started);
    EXPECT_NE(call.result, 0) << call.message;
    EXPECT_LT(Clock::now() - frozen, kFailureBound);
    // After the failure, the old file keeps its content and no .part file is left behind.
    EXPECT_EQ(ReadFile(PgmFile("FILE020P.DAT")), "older");
    EXPECT_EQ(Names(Pgm()), std::vector<std::string>{"FILE020P.DAT"});
}

}  // namespace
