// Fuzz target of the PC's side of the protocol: the input is everything an ECR says on the line,
// in one piece. A session (Hello, fetch a file, send a file, Bye) reads it through the frame
// reader. Whatever the answers say, a fetched file takes its name only when the session reports
// it moved, it never has more bytes than were asked of the ECR, no temporary file stays behind,
// and the session ends as soon as the answers run out.

#include "FuzzScratch.h"
#include "proto/CFdStream.h"
#include "proto/CProtoClient.h"
#include "proto/CSafeFolder.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr char kFetched[] = "FILE001P.TXT";
constexpr char kSent[] = "FILE020P.DAT";
constexpr std::size_t kSentSize = 5000;  // two blocks of 4096 bytes
constexpr std::size_t kMostInput = 128 * 1024;  // what the socket takes without a reader

std::string g_scratch;

void RemoveScratch() {
    std::error_code ec;
    std::filesystem::remove_all(g_scratch, ec);
}

const netproto::CSafeFolder& Scratch() {
    static netproto::CSafeFolder folder;
    static const bool opened = [] {
        g_scratch = fuzzscratch::MakeFolder("netlinkclientfuzz");
        std::atexit(RemoveScratch);
        std::ofstream(g_scratch + "/" + kSent, std::ios::binary) << std::string(kSentSize, 'x');
        std::string message;
        return folder.Open(g_scratch, message);
    }();
    if (!opened)
        std::abort();
    return folder;
}

void Check(bool ok) {
    if (!ok)
        std::abort();
}

std::size_t Entries() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(g_scratch))
        ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const netproto::CSafeFolder& folder = Scratch();
    const std::string fetched = g_scratch + "/" + kFetched;
    ::unlink(fetched.c_str());
    size = std::min(size, kMostInput);

    int fds[2];
    Check(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0);
    const int big = 4 * int(kMostInput);
    ::setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
    ::setsockopt(fds[0], SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
    ::setsockopt(fds[1], SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    // The ECR's whole say goes in at once; then its side stops sending, so that a session
    // that wants more finds the line closed instead of waiting.
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fds[1], data + written, size - written);
        if (n <= 0)
            break;
        written += std::size_t(n);
    }
    ::shutdown(fds[1], SHUT_WR);

    netproto::LinkTiming timing;
    timing.replyTimeout = std::chrono::milliseconds(20);
    timing.tries = 2;
    timing.chunk = 4096;
    {
        netproto::CFdStream stream(fds[0], true);
        netproto::CProtoClient client(stream, timing);
        std::string message;
        if (client.Hello(message) == netproto::CProtoClient::Outcome::Ok) {
            netproto::CAtomicWriter writer;
            Check(writer.Begin(folder, kFetched, message));
            const auto got = client.GetFile(kFetched, writer, false, message);
            writer.Abandon();
            struct stat st {};
            const bool exists = ::stat(fetched.c_str(), &st) == 0;
            Check(exists == (got == netproto::CProtoClient::Outcome::Ok));
            // The answers can only have carried what this input holds.
            Check(!exists || std::uint64_t(st.st_size) <= size);
            if (got != netproto::CProtoClient::Outcome::LinkLost) {
                const int fd = ::openat(folder.Fd(), kSent, O_RDONLY | O_CLOEXEC);
                Check(fd >= 0);
                (void)client.PutFile(fd, kSent, false, message);
                ::close(fd);
            }
            client.Bye();
        }
    }
    ::close(fds[1]);
    // The file sent, perhaps the file fetched, and nothing half-written.
    Check(Entries() == (::access(fetched.c_str(), F_OK) == 0 ? 2u : 1u));
    return 0;
}
