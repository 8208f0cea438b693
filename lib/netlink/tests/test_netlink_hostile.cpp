// Hostile peers on loopback ports: an ECR or a server that floods the line, trickles its
// answers or lies about sizes. Whatever they do, a call ends within its stated limit, with the
// usual failure, and the branch's files stay as they were.

#include "NetTestSupport.h"
#include "proto/CFdStream.h"
#include "proto/NetFrame.h"

#include <atomic>
#include <functional>

namespace {

using namespace nettest;
using netproto::FrameType;

// The documented limit of a call with a silent, absent or raving ECR ("about 9 s").
constexpr auto kCallLimit = 9s;
// The low-speed rule: fewer than 1 KiB of a file's data within 10 s ends the call (on FTP, a
// speed below 100 bytes a second for 5 s, as libcurl averages it).
constexpr auto kLowSpeedWindow = 10s;
// What a loaded test machine may add to a limit.
constexpr auto kMargin = 1500ms;
// A hostile peer gives up after this, so that a test of a reader that fails to end still ends.
constexpr auto kPeerLifetime = 40s;

// A loopback listener served by a thread of the test: each connection is handed to `serve`
// with a flag that says when to give up. The thread is joined, and every connection closed,
// when the peer goes out of scope.
class LoopbackPeer {
public:
    using Serve = std::function<void(int fd, const std::atomic<bool>& stop)>;

    explicit LoopbackPeer(Serve serve) : m_serve(std::move(serve)) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~LoopbackPeer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;
    std::uint16_t port() const { return m_port; }

private:
    void Run() {
        const auto end = Clock::now() + kPeerLifetime;
        while (!m_stop && Clock::now() < end) {
            pollfd pfd{m_listener, POLLIN, 0};
            if (::poll(&pfd, 1, 50) <= 0)
                continue;
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            std::atomic<bool> stop{false};
            std::thread watch([&] {
                while (!m_stop && Clock::now() < end && !stop)
                    std::this_thread::sleep_for(20ms);
                stop = true;
            });
            m_serve(fd, stop);
            stop = true;
            watch.join();
            ::close(fd);
        }
    }

    Serve m_serve;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Sends bytes until the peer is told to stop (or the other side goes); a short write is retried.
bool SendAll(int fd, const std::uint8_t* data, std::size_t size, const std::atomic<bool>& stop) {
    while (size > 0 && !stop) {
        pollfd pfd{fd, POLLOUT, 0};
        if (::poll(&pfd, 1, 20) <= 0)
            continue;
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return !stop;
}

bool SendAll(int fd, const std::vector<std::uint8_t>& bytes, const std::atomic<bool>& stop) {
    return SendAll(fd, bytes.data(), bytes.size(), stop);
}

// Sends `piece` again and again until told to stop.
void Flood(int fd, const std::atomic<bool>& stop, const std::vector<std::uint8_t>& piece) {
    while (SendAll(fd, piece, stop)) {
    }
}

// The bytes a header announcing the largest payload takes, header CRC right, repeated: each
// one is a frame whose payload (the headers after it) fails its CRC.
std::vector<std::uint8_t> DamagedFrameHeaders(std::size_t bytes) {
    auto header = netproto::EncodeFrame(FrameType::Ack, 1, nullptr, 0);
    header.resize(netproto::kHeaderSize);
    const std::uint32_t length = netproto::kMaxPayload;
    header[8] = std::uint8_t(length >> 24);
    header[9] = std::uint8_t(length >> 16);
    header[10] = std::uint8_t(length >> 8);
    header[11] = std::uint8_t(length);
    const std::uint32_t crc = netproto::Crc32(header.data(), 12);
    for (int i = 0; i < 4; ++i)
        header[12 + i] = std::uint8_t(crc >> (24 - 8 * i));
    std::vector<std::uint8_t> out;
    while (out.size() < bytes)
        out.insert(out.end(), header.begin(), header.end());
    return out;
}

void WaitForStop(const std::atomic<bool>& stop) {
    while (!stop)
        std::this_thread::sleep_for(20ms);
}

// An ECR that answers requests through `answer`, which gives the frames to send (if any).
using Answer = std::function<std::vector<std::uint8_t>(const netproto::Frame& request, const std::atomic<bool>& stop)>;

LoopbackPeer::Serve Answering(Answer answer) {
    return [answer](int fd, const std::atomic<bool>& stop) {
        netproto::CFdStream stream(::dup(fd), true);
        netproto::CFrameChannel channel(stream);
        while (!stop) {
            netproto::Frame request;
            const auto io = channel.Receive(request, netproto::Clock::now() + 50ms);
            if (io == netproto::CFdStream::Io::Closed)
                return;
            if (io == netproto::CFdStream::Io::Done && !SendAll(fd, answer(request, stop), stop))
                return;
        }
    };
}

std::vector<std::uint8_t> Ack(const netproto::Frame& request, const std::vector<std::uint8_t>& payload = {}) {
    return netproto::EncodeFrame(FrameType::Ack, request.seq, payload.data(), payload.size());
}

std::vector<std::uint8_t> HelloAck(const netproto::Frame& request, std::uint32_t block) {
    std::vector<std::uint8_t> payload{netproto::kVersion};
    netproto::PutU32(payload, block);
    return Ack(request, payload);
}

class HostileEcr : public BranchFixture {
protected:
    HostileEcr() { WriteProfile(Profile(), {}); }
    void UsePort(std::uint16_t port) { ::setenv("JEX_NETLINK_INLINE_PORT", std::to_string(port).c_str(), 1); }
    // Fetches FILE020P.DAT from the ECR over the Inline line; the branch's copy must survive.
    Netlink::Call FetchOverInline() {
        WriteFile(PgmFile("FILE020P.DAT"), "the branch's own data");
        return m_netlink.Run(Command(List("R,0020," + Quote(PgmFile("FILE020P.DAT")) + "\n"), 'i'));
    }
    void ExpectBranchFileKept() {
        EXPECT_EQ(ReadFile(PgmFile("FILE020P.DAT")), "the branch's own data");
        EXPECT_EQ(Names(Pgm()), std::vector<std::string>{"FILE020P.DAT"});
    }
};

struct FloodCase {
    const char* name;
    std::function<void(int fd, const std::atomic<bool>& stop)> serve;
};

void PrintTo(const FloodCase& c, std::ostream* out) { *out << c.name; }

class FloodingEcr : public HostileEcr, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(FloodingEcr, EndsTheCallWithinTheLimit) {
    ASSERT_TRUE(m_netlink.Loaded());
    LoopbackPeer peer(GetParam().serve);
    UsePort(peer.port());
    const auto call = FetchOverInline();
    EXPECT_EQ(call.result, NETLINK_E_LINE) << call.message;
    EXPECT_LT(call.took, kCallLimit + kMargin);
    ExpectBranchFileKept();
}

const FloodCase kFloods[] = {
    // 2 MiB of damaged frames at once, then silence.
    {"DamagedFramesBurst",
     [](int fd, const std::atomic<bool>& stop) {
         SendAll(fd, DamagedFrameHeaders(2 << 20), stop);
         WaitForStop(stop);
     }},
    // The same without end.
    {"DamagedFramesForever",
     [](int fd, const std::atomic<bool>& stop) { Flood(fd, stop, DamagedFrameHeaders(64 * 1024)); }},
    // One byte that can start a frame, without end.
    {"OneByteForever", [](int fd, const std::atomic<bool>& stop) { Flood(fd, stop, std::vector<std::uint8_t>(4096, 'J')); }},
    // Whole valid answers, but never to the request asked.
    {"LateAnswersForever",
     [](int fd, const std::atomic<bool>& stop) {
         std::vector<std::uint8_t> piece;
         for (int i = 0; i < 64; ++i) {
             const auto frame = netproto::EncodeFrame(FrameType::Ack, 0xFFFFFF00u + std::uint32_t(i), nullptr, 0);
             piece.insert(piece.end(), frame.begin(), frame.end());
         }
         Flood(fd, stop, piece);
     }},
};

INSTANTIATE_TEST_SUITE_P(Floods, FloodingEcr, ::testing::ValuesIn(kFloods),
                         [](const ::testing::TestParamInfo<FloodCase>& info) { return std::string(info.param.name); });

TEST_F(HostileEcr, ATrickleOfDataEndsTheCallByTheLowSpeedRule) {
    ASSERT_TRUE(m_netlink.Loaded());
    // Blocks of one byte, each answered in good time, one every 0.9 s.
    LoopbackPeer peer(Answering([](const netproto::Frame& request, const std::atomic<bool>& stop) {
        std::vector<std::uint8_t> payload;
        switch (request.type) {
        case FrameType::Hello: return HelloAck(request, 1);
        case FrameType::Get: netproto::PutU64(payload, 100000); return Ack(request, payload);
        case FrameType::Read:
            for (int i = 0; i < 9 && !stop; ++i)
                std::this_thread::sleep_for(100ms);
            return Ack(request, {'x'});
        default: return Ack(request);
        }
    }));
    UsePort(peer.port());
    const auto call = FetchOverInline();
    EXPECT_EQ(call.result, NETLINK_E_LINE) << call.message;
    EXPECT_LT(call.took, kLowSpeedWindow + kMargin);
    EXPECT_NE(call.message.find("too slowly"), std::string::npos) << call.message;
    ExpectBranchFileKept();
}

TEST_F(HostileEcr, AFileLargerThanTheFreeSpaceIsRefusedBeforeAnythingIsWritten) {
    ASSERT_TRUE(m_netlink.Loaded());
    std::atomic<int> reads{0};
    LoopbackPeer peer(Answering([&](const netproto::Frame& request, const std::atomic<bool>&) {
        std::vector<std::uint8_t> payload;
        switch (request.type) {
        case FrameType::Hello: return HelloAck(request, 256 * 1024);
        case FrameType::Get: netproto::PutU64(payload, std::uint64_t(1) << 63); return Ack(request, payload);
        case FrameType::Read:
            ++reads;
            return Ack(request, std::vector<std::uint8_t>(256 * 1024, 0));
        default: return Ack(request);
        }
    }));
    UsePort(peer.port());
    const auto call = FetchOverInline();
    EXPECT_EQ(call.result, NETLINK_E_FILES) << call.message;
    EXPECT_NE(call.message.find("no room"), std::string::npos) << call.message;
    EXPECT_EQ(reads, 0);
    EXPECT_LT(call.took, 3s);
    ExpectBranchFileKept();
}

// A tiny FTP service that lies or trickles on a download: it announces the size given, then
// sends the data one byte every 0.9 s (mode "trickle") or as fast as it can (mode "lie").
constexpr char kHostileFtp[] = R"PY(
import socket, sys, time, threading
port, mode, size = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
server = socket.socket(); server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", port)); server.listen(4)
end = time.time() + 40
def session(c):
    f = c.makefile("rb"); say = lambda text: c.sendall((text + "\r\n").encode())
    say("220 ready"); data = None
    for line in f:
        cmd = line.decode(errors="replace").strip().split(" ")[0].upper()
        if cmd == "USER": say("331 password")
        elif cmd == "PASS": say("230 in")
        elif cmd == "PWD": say('257 "/"')
        elif cmd == "TYPE": say("200 ok")
        elif cmd == "SIZE": say("213 %d" % size)
        elif cmd == "PASV":
            data = socket.socket(); data.bind(("127.0.0.1", 0)); data.listen(1)
            p = data.getsockname()[1]; say("227 Entering Passive Mode (127,0,0,1,%d,%d)" % (p >> 8, p & 255))
        elif cmd == "RETR":
            say("150 Opening BINARY mode data connection (%d bytes)" % size)
            d, _ = data.accept()
            try:
                while time.time() < end:
                    if mode == "trickle": d.sendall(b"x"); time.sleep(0.9)
                    else: d.sendall(b"\0" * 65536)
            except OSError: pass
            d.close(); return
        elif cmd == "QUIT": say("221 bye"); return
        else: say("502 no")
while time.time() < end:
    c, _ = server.accept()
    threading.Thread(target=session, args=(c,), daemon=True).start()
)PY";

struct FtpCase {
    const char* name;
    const char* mode;
    std::uint64_t announced;
    std::chrono::milliseconds limit;
    const char* says;
};

void PrintTo(const FtpCase& c, std::ostream* out) { *out << c.name; }

class HostileFtp : public BranchFixture, public ::testing::WithParamInterface<FtpCase> {};

TEST_P(HostileFtp, EndsTheCallInTimeAndKeepsTheBranchFile) {
    ASSERT_TRUE(m_netlink.Loaded());
    const FtpCase& c = GetParam();
    const std::uint16_t port = FreePort();
    Child server({"/usr/bin/python3", "-c", kHostileFtp, std::to_string(port), c.mode, std::to_string(c.announced)},
                 false, true);
    ASSERT_TRUE(WaitUntil([&] { return PortAnswers(port) || !server.Running(); }, 10s) && server.Running());
    ProfileValues values;
    values.ftpPort = std::to_string(port);
    WriteProfile(Profile(), values);
    WriteFile(PgmFile("FILE020P.DAT"), "the branch's own data");
    const auto call = m_netlink.Run(Command(List("R,0020," + Quote(PgmFile("FILE020P.DAT")) + "\n"), 'f'));
    EXPECT_NE(call.result, 0);
    EXPECT_LT(call.took, c.limit);
    EXPECT_NE(call.message.find(c.says), std::string::npos) << call.message;
    EXPECT_EQ(ReadFile(PgmFile("FILE020P.DAT")), "the branch's own data");
    EXPECT_EQ(Names(Pgm()), std::vector<std::string>{"FILE020P.DAT"});
    server.Stop();
}

INSTANTIATE_TEST_SUITE_P(Servers, HostileFtp,
                         ::testing::Values(FtpCase{"Trickle", "trickle", 100000,
                                                   std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       kLowSpeedWindow + kMargin + 2s),
                                                   "slow"},
                                           FtpCase{"SizeBeyondTheDisk", "lie", std::uint64_t(1) << 62, 5s,
                                                   "no room"}),
                         [](const ::testing::TestParamInfo<FtpCase>& info) { return std::string(info.param.name); });

// The simulator under the same floods: the flood holds only its own connection, another PC is
// served meanwhile, and SIGTERM ends the simulator within a second.
TEST_F(HostileEcr, TheSimulatorServesOthersDuringAFloodAndStopsAtOnce) {
    ASSERT_TRUE(m_netlink.Loaded());
    Child sim({JEX_ECRSIM, "--dir", Ecr(), "--tcp", "0"}, true);
    const std::string ready = sim.ReadLine(10s);
    ASSERT_EQ(ready.rfind("READY tcp 127.0.0.1 ", 0), 0u) << ready;
    const auto port = std::uint16_t(std::stoi(ready.substr(ready.find_last_of(' ') + 1)));
    UsePort(port);

    std::atomic<bool> stop{false};
    std::vector<std::thread> floods;
    for (const auto& piece : {DamagedFrameHeaders(64 * 1024), std::vector<std::uint8_t>(4096, 'J')}) {
        floods.emplace_back([&stop, piece, port] {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(port);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                Flood(fd, stop, piece);
            ::close(fd);
        });
    }
    struct Join {
        std::atomic<bool>& stop;
        std::vector<std::thread>& threads;
        ~Join() {
            stop = true;
            for (auto& thread : threads)
                thread.join();
        }
    } join{stop, floods};
    std::this_thread::sleep_for(300ms);  // both floods under way

    WriteFile(Ecr() + "/FILE020P.DAT", BinaryBytes(300000));
    const auto call = FetchOverInline();
    EXPECT_EQ(call.result, 0) << call.message;
    EXPECT_EQ(ReadFile(PgmFile("FILE020P.DAT")), BinaryBytes(300000));

    const auto start = Clock::now();
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_LT(Clock::now() - start, 1s + 500ms);
}

}  // namespace
