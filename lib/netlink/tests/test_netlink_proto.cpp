// The protocol's two sides against each other in one process, over a socket pair, with a line
// that loses or damages frames: answers come back whole, repeats are not carried out twice,
// and a file that arrives damaged never takes its name.

#include "NetTestSupport.h"
#include "proto/CFdStream.h"
#include "proto/CProtoClient.h"
#include "proto/CProtoServer.h"
#include "proto/CSafeFolder.h"

#include <algorithm>

#include <sys/wait.h>

#include <atomic>
#include <fcntl.h>
#include <thread>

namespace {

using namespace nettest;
using netproto::CProtoClient;

// Runs CProtoClient and CProtoServer against each other over a Unix socket pair. FaultyEcr serves
// on its own thread, and its line may drop or damage the first answer to each request or send
// noise before every answer; the client must still move whole files both ways. EcrRequests builds
// frames by hand and passes them straight to CProtoServer::Handle. It checks repeated requests,
// the size and CRC checks at End, refused names, and requests out of order. The file also checks
// CSafeFolder's removal of leftover temporary files, and that the client refuses a larger block
// than it asked for in Hello.
enum class Fault { None, DropFirstAnswer, DamageFirstAnswer, NoiseBeforeAnswers };

// The ECR side, with a line that treats the first answer to every request badly.
class FaultyEcr {
public:
    // The constructor has no way to report failure, so a folder that won't open or a failed
    // socketpair aborts. fds[0] is kept for the test and fds[1] goes to the serving thread.
    FaultyEcr(const std::string& folder, Fault fault) : m_fault(fault) {
        std::string message;
        if (!m_folder.Open(folder, message))
            std::abort();
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            std::abort();
        m_pcFd = fds[0];
        m_thread = std::thread([this, fd = fds[1]] { Serve(fd); });
    }
    // Serve returns only when its stream reports Closed, so the join depends on that happening
    // once m_stop, the flag handed to the stream, is set.
    ~FaultyEcr() {
        m_stop = 1;
        m_thread.join();
    }
    // std::exchange leaves -1 behind, so the PC end is handed out once.
    int TakePcFd() { return std::exchange(m_pcFd, -1); }
    int Handled() const { return m_handled; }

private:
    void Serve(int fd) {
        netproto::CFdStream stream(fd, true, &m_stop);
        netproto::CFrameChannel channel(stream);
        netproto::CProtoServer server(m_folder, {});
        std::uint32_t lastSeen = 0;
        bool seen = false;
        for (;;) {
            netproto::Frame request;
            const auto io = channel.Receive(request, netproto::Clock::now() + 100ms);
            if (io == netproto::CFdStream::Io::Closed)
                return;
            if (io == netproto::CFdStream::Io::Timeout)
                continue;
            // A request counts as first when its seq differs from the last one seen; a resend
            // carries the same seq, so only the original gets the bad treatment.
            const bool first = !seen || request.seq != lastSeen;
            seen = true;
            lastSeen = request.seq;
            // Handle is called for repeats too, so the server itself has to recognise a repeat and
            // not apply it again.
            auto reply = server.Handle(request);
            // m_handled counts every request handled, repeats included.
            ++m_handled;
            // With no answer the client waits out replyTimeout and must resend with the same seq.
            if (first && m_fault == Fault::DropFirstAnswer)
                continue;
            // Flipping bits in the middle byte of the encoded reply makes the client's decoder
            // reject it, which again forces a resend.
            if (first && m_fault == Fault::DamageFirstAnswer)
                reply[reply.size() / 2] ^= 0x55;
            // Noise goes before every reply, not only the first, so the client must pass over it
            // each time.
            if (m_fault == Fault::NoiseBeforeAnswers) {
                const std::vector<std::uint8_t> noise = {'J', 0xFF, 'X', 'J', 'X', 1, 2};
                (void)channel.Send(noise, netproto::Clock::now() + 1s);
            }
            (void)channel.Send(reply, netproto::Clock::now() + 1s);
        }
    }

    Fault m_fault;
    netproto::CSafeFolder m_folder;
    int m_pcFd = -1;
    volatile std::sig_atomic_t m_stop = 0;
    // Atomic because Serve increments it on its thread while Handled reads it on the test's
    // thread.
    std::atomic<int> m_handled{0};
    std::thread m_thread;
};

// A short reply timeout keeps the lost-answer cases quick, and 4096-byte chunks make the 3 * 4096
// + 17-byte test file span four Data blocks.
netproto::LinkTiming Quick() {
    netproto::LinkTiming timing;
    timing.replyTimeout = 400ms;
    timing.chunk = 4096;
    return timing;
}

class NetProto : public ::testing::TestWithParam<Fault> {
protected:
    ScratchDir m_dir;
};

TEST_P(NetProto, FilesCrossAFaultyLineWhole) {
    const std::string ecr = m_dir / "ecr";
    fs::create_directories(ecr);
    const std::string data = BinaryBytes(3 * 4096 + 17);
    WriteFile(m_dir / "FILE020P.DAT", data);
    WriteFile(ecr + "/FILE001P.TXT", ProgramText(200));

    FaultyEcr peer(ecr, GetParam());
    netproto::CFdStream stream(peer.TakePcFd(), true);
    CProtoClient client(stream, Quick());
    std::string message;
    // Hello must come first; EcrRequests shows that a Put before Hello is refused.
    ASSERT_EQ(client.Hello(message), CProtoClient::Outcome::Ok) << message;

    const int fd = ::open((m_dir / "FILE020P.DAT").c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(client.PutFile(fd, "FILE020P.DAT", false, message), CProtoClient::Outcome::Ok) << message;
    ::close(fd);
    EXPECT_EQ(ReadFile(ecr + "/FILE020P.DAT"), data);

    netproto::CSafeFolder local;
    ASSERT_TRUE(local.Open(m_dir.path(), message));
    // GetFile writes through an atomic writer begun on the local folder, so FILE001P.TXT only gets
    // the received bytes once the transfer succeeds.
    netproto::CAtomicWriter writer;
    ASSERT_TRUE(writer.Begin(local, "FILE001P.TXT", message));
    EXPECT_EQ(client.GetFile("FILE001P.TXT", writer, false, message), CProtoClient::Outcome::Ok) << message;
    EXPECT_EQ(ReadFile(m_dir / "FILE001P.TXT"), ProgramText(200));
    client.Bye();
    // Exactly two names on the ECR side shows that resends left no temporary file behind.
    EXPECT_EQ(Names(ecr), (std::vector<std::string>{"FILE001P.TXT", "FILE020P.DAT"}));
}

// A transfer killed in the middle of a file leaves its temporary file behind; the next use of the
// folder removes those of processes that have ended and leaves those of running ones.
TEST(NetSafeFolder, TemporaryFilesOfEndedProcessesAreRemoved) {
    ScratchDir dir;
    // The child exits at once and waitpid reaps it, so its pid belongs to a process that has
    // ended. getppid names the test runner's parent, which is still running.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string dead = ".FILE047P.DAT.part" + std::to_string(ended) + "_0";
    const std::string running = ".FILE047P.DAT.part" + std::to_string(::getppid()) + "_3";
    // Of these names only the temporary of the ended pid may go; ".keep.part" carries no pid and
    // the plain file is not a temporary.
    for (const std::string& name : {dead, running, std::string(".keep.part"), std::string("FILE047P.DAT")})
        WriteFile(dir / name, "bytes");
    netproto::CSafeFolder folder;
    std::string message;
    ASSERT_TRUE(folder.Open(dir.path(), message)) << message;
    std::vector<std::string> left = Names(dir.path());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".FILE047P.DAT.part" + std::to_string(::getppid()) + "_3", ".keep.part",
                                              "FILE047P.DAT"}));
}

// The names are indexed by the Fault value, so their order must follow the enum's: None,
// DropFirstAnswer, DamageFirstAnswer, NoiseBeforeAnswers.
std::string FaultName(const ::testing::TestParamInfo<Fault>& info) {
    const char* const names[] = {"Clean", "AnswersLost", "AnswersDamaged", "Noise"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Lines, NetProto,
                         ::testing::Values(Fault::None, Fault::DropFirstAnswer, Fault::DamageFirstAnswer,
                                           Fault::NoiseBeforeAnswers),
                         FaultName);

// Requests as they reach the ECR side, one by one.
class EcrRequests : public ::testing::Test {
protected:
    EcrRequests() {
        std::string message;
        fs::create_directories(m_dir / "ecr");
        if (!m_folder.Open(m_dir / "ecr", message))
            std::abort();
    }
    // A seq of 0 takes the next number from m_seq, and a non-zero seq is used as given, which lets
    // a test repeat a request. The payload CRC is set directly, and the encoded reply is decoded
    // so a test can look at its type.
    netproto::Frame Ask(netproto::FrameType type, const std::vector<std::uint8_t>& payload, std::uint32_t seq = 0) {
        netproto::Frame request;
        request.type = type;
        request.seq = seq ? seq : ++m_seq;
        request.payload = payload;
        request.payloadCrc = netproto::Crc32(payload.data(), payload.size());
        return Decode(m_server.Handle(request));
    }
    // Handle returns encoded bytes; decoding them here also checks that every reply is a
    // well-formed frame.
    static netproto::Frame Decode(const std::vector<std::uint8_t>& bytes) {
        netproto::Frame frame;
        std::size_t used = 0;
        EXPECT_EQ(netproto::DecodeFrame(bytes.data(), bytes.size(), netproto::kMaxPayload, frame, used),
                  netproto::DecodeResult::Frame);
        return frame;
    }
    // The Put payload is one leading 0 byte, then the announced size as 64 bits, then the name.
    static std::vector<std::uint8_t> Put(const std::string& name, std::uint64_t size) {
        std::vector<std::uint8_t> payload{0};
        netproto::PutU64(payload, size);
        netproto::PutBytes(payload, name);
        return payload;
    }
    // The End payload is the final size, then the CRC32 of the whole file.
    static std::vector<std::uint8_t> End(std::uint64_t size, std::uint32_t crc) {
        std::vector<std::uint8_t> payload;
        netproto::PutU64(payload, size);
        netproto::PutU32(payload, crc);
        return payload;
    }
    // Hello sends the protocol version and asks for a block size of 1024; everything after depends
    // on it being acknowledged.
    void Hello() {
        std::vector<std::uint8_t> payload{netproto::kVersion};
        netproto::PutU32(payload, 1024);
        ASSERT_EQ(Ask(netproto::FrameType::Hello, payload).type, netproto::FrameType::Ack);
    }

    ScratchDir m_dir;
    netproto::CSafeFolder m_folder;
    netproto::CProtoServer m_server{m_folder, {}};
    std::uint32_t m_seq = 0;
};

// Data with seq 50 is sent twice and both are acknowledged. If the repeat were written, the file
// would be "abcabc" followed by "def", 9 bytes against the 6 announced, and End would not succeed.
TEST_F(EcrRequests, ARepeatedRequestIsAnsweredButNotCarriedOutTwice) {
    Hello();
    const std::vector<std::uint8_t> block = {'a', 'b', 'c'};
    ASSERT_EQ(Ask(netproto::FrameType::Put, Put("FILE001P.TXT", 6)).type, netproto::FrameType::Ack);
    ASSERT_EQ(Ask(netproto::FrameType::Data, block, 50).type, netproto::FrameType::Ack);
    ASSERT_EQ(Ask(netproto::FrameType::Data, block, 50).type, netproto::FrameType::Ack);  // the same again
    // m_seq set to 50 makes the next automatic seq 51, the one after the repeated request.
    m_seq = 50;
    const std::vector<std::uint8_t> rest = {'d', 'e', 'f'};
    ASSERT_EQ(Ask(netproto::FrameType::Data, rest).type, netproto::FrameType::Ack);
    const std::string whole = "abcdef";
    const auto crc = netproto::Crc32(reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size());
    EXPECT_EQ(Ask(netproto::FrameType::End, End(6, crc)).type, netproto::FrameType::Ack);
    EXPECT_EQ(ReadFile(m_dir / "ecr/FILE001P.TXT"), whole);
}

TEST_F(EcrRequests, ADamagedOrShortFileNeverTakesItsName) {
    WriteFile(m_dir / "ecr/FILE001P.TXT", "old");
    Hello();
    const std::vector<std::uint8_t> block = {'n', 'e', 'w'};
    struct Case {
        std::uint64_t announced;
        std::uint64_t endSize;
        bool wrongCrc;
    };
    // The three cases are a wrong CRC, 3 bytes delivered against 4 announced and claimed, and an
    // End size of 2 against 3 announced. Each must end in Error, with the old file and no
    // temporary left.
    for (const Case& c : {Case{3, 3, true}, Case{4, 4, false}, Case{3, 2, false}}) {
        ASSERT_EQ(Ask(netproto::FrameType::Put, Put("FILE001P.TXT", c.announced)).type, netproto::FrameType::Ack);
        ASSERT_EQ(Ask(netproto::FrameType::Data, block).type, netproto::FrameType::Ack);
        const auto crc = netproto::Crc32(block.data(), block.size()) ^ (c.wrongCrc ? 1u : 0u);
        EXPECT_EQ(Ask(netproto::FrameType::End, End(c.endSize, crc)).type, netproto::FrameType::Error);
        EXPECT_EQ(ReadFile(m_dir / "ecr/FILE001P.TXT"), "old");
        EXPECT_EQ(Names(m_dir / "ecr"), std::vector<std::string>{"FILE001P.TXT"});
    }
    // More data than announced is refused at once.
    ASSERT_EQ(Ask(netproto::FrameType::Put, Put("FILE002P.TXT", 2)).type, netproto::FrameType::Ack);
    // Two bytes are announced, so the 3-byte block is refused at Data before End is reached.
    EXPECT_EQ(Ask(netproto::FrameType::Data, block).type, netproto::FrameType::Error);
    EXPECT_EQ(Names(m_dir / "ecr"), std::vector<std::string>{"FILE001P.TXT"});
}

// A Put before Hello is refused. Names leading out of the folder, absolute or with a backslash,
// and ".part" are refused for both Put and Get. A symlink is not followed. Data, Read and End with
// no file open, and a type value FrameType does not name, are refused too.
TEST_F(EcrRequests, NamesOutsideTheFolderAndRequestsOutOfPlace) {
    EXPECT_EQ(Ask(netproto::FrameType::Put, Put("FILE001P.TXT", 1)).type, netproto::FrameType::Error);  // no Hello
    Hello();
    fs::create_directories(m_dir / "outside");
    WriteFile(m_dir / "outside/secret", "x");
    fs::create_symlink(m_dir / "outside/secret", m_dir / "ecr/LINK");
    for (const char* name : {"../outside/secret", "..", "/etc/passwd", "a\\b", ".part"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Ask(netproto::FrameType::Put, Put(name, 1)).type, netproto::FrameType::Error);
        std::vector<std::uint8_t> get;
        netproto::PutBytes(get, name);
        EXPECT_EQ(Ask(netproto::FrameType::Get, get).type, netproto::FrameType::Error);
    }
    std::vector<std::uint8_t> link;
    netproto::PutBytes(link, "LINK");
    EXPECT_EQ(Ask(netproto::FrameType::Get, link).type, netproto::FrameType::Error);  // a link is not followed
    EXPECT_EQ(Ask(netproto::FrameType::Data, {1}).type, netproto::FrameType::Error);
    EXPECT_EQ(Ask(netproto::FrameType::Read, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}).type, netproto::FrameType::Error);
    EXPECT_EQ(Ask(netproto::FrameType::End, End(0, 0)).type, netproto::FrameType::Error);
    EXPECT_EQ(Ask(netproto::FrameType(0x55), {}).type, netproto::FrameType::Error);
    EXPECT_EQ(ReadFile(m_dir / "outside/secret"), "x");
    // Only LINK remains and the outside file is unchanged, so none of the refused requests created
    // or touched a file.
    EXPECT_EQ(Names(m_dir / "ecr"), std::vector<std::string>{"LINK"});
}

TEST_F(EcrRequests, NamesUpToTheLongestAllowedAreReceived) {
    Hello();
    const std::vector<std::uint8_t> block = {'a', 'b', 'c'};
    const auto crc = netproto::Crc32(block.data(), block.size());
    for (const std::size_t length : {std::size_t(200), std::size_t(243), std::size_t(255)}) {
        // The name is 1 + (length - 5) + 4 = length characters long, e.g. 255 for the longest
        // case.
        const std::string name = "F" + std::string(length - 5, 'x') + ".DAT";
        SCOPED_TRACE(length);
        const auto put = Ask(netproto::FrameType::Put, Put(name, 3));
        ASSERT_EQ(put.type, netproto::FrameType::Ack) << netproto::ErrorPayloadText(put);
        ASSERT_EQ(Ask(netproto::FrameType::Data, block).type, netproto::FrameType::Ack);
        ASSERT_EQ(Ask(netproto::FrameType::End, End(3, crc)).type, netproto::FrameType::Ack);
        EXPECT_EQ(ReadFile(m_dir / ("ecr/" + name)), "abc");
    }
    // Three files for three names means no temporary file survived, even at 255 characters.
    EXPECT_EQ(Names(m_dir / "ecr").size(), 3u);  // no temporary file left
}

TEST_F(EcrRequests, AFileLargerThanTheFreeSpaceIsRefusedAtPut) {
    Hello();
    // The announced size is 2^62 bytes (4 EiB); it is refused at Put with "no room" before any
    // data is sent, and no file is made.
    const auto put = Ask(netproto::FrameType::Put, Put("FILE020P.DAT", std::uint64_t(1) << 62));
    EXPECT_EQ(put.type, netproto::FrameType::Error);
    EXPECT_NE(netproto::ErrorPayloadText(put).find("no room"), std::string::npos);
    EXPECT_TRUE(Names(m_dir / "ecr").empty());
}

// The PC asks for a block size; an ECR that answers with a larger one breaks the protocol.
TEST(PcSide, ALargerBlockThanAskedIsRefused) {
    // One socket pair serves every case. Each side works on a dup of its end, and the originals
    // are closed after the loop.
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    struct Case {
        std::uint32_t asked;
        std::uint32_t answered;
        bool taken;
    };
    // An answer larger than asked (1 MiB against 256 KiB, 1025 against 1024) must end in LinkLost,
    // while an equal or smaller block is taken.
    for (const Case& c : {Case{256 * 1024, 1u << 20, false}, Case{1024, 1025, false}, Case{256 * 1024, 1024, true},
                          Case{4096, 4096, true}}) {
        SCOPED_TRACE(c.answered);
        std::thread ecr([fd = fds[1], c] {
            netproto::CFdStream stream(::dup(fd), true);
            netproto::CFrameChannel channel(stream);
            netproto::Frame hello;
            if (channel.Receive(hello, netproto::Clock::now() + 5s) != netproto::CFdStream::Io::Done)
                return;
            std::vector<std::uint8_t> payload{netproto::kVersion};
            netproto::PutU32(payload, c.answered);
            (void)channel.Send(netproto::EncodeFrame(netproto::FrameType::Ack, hello.seq, payload.data(), payload.size()),
                               netproto::Clock::now() + 5s);
        });
        netproto::CFdStream stream(::dup(fds[0]), true);
        netproto::LinkTiming timing = Quick();
        timing.chunk = c.asked;
        CProtoClient client(stream, timing);
        std::string message;
        EXPECT_EQ(client.Hello(message), c.taken ? CProtoClient::Outcome::Ok : CProtoClient::Outcome::LinkLost)
            << message;
        ecr.join();
    }
    ::close(fds[0]);
    ::close(fds[1]);
}

}  // namespace
