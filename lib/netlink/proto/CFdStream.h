#pragma once
// A byte stream over one open descriptor (a TCP socket or a serial device) with time limits on
// every wait, so that a peer that stops answering can never hold a transfer forever.

#include "NetFrame.h"

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace netproto {

class CFdStream {
public:
    // Takes ownership of the descriptor and makes it non-blocking. `stop`, when given, is
    // looked at while waiting: once it is set every wait ends as if the peer had gone.
    CFdStream(int fd, bool isSocket, const volatile std::sig_atomic_t* stop = nullptr);
    ~CFdStream();
    CFdStream(const CFdStream&) = delete;
    CFdStream& operator=(const CFdStream&) = delete;

    enum class Io { Done, Timeout, Closed };
    [[nodiscard]] Io WriteAll(const std::uint8_t* data, std::size_t size, Deadline deadline);
    // Reads what is there (at least one byte), waiting until the deadline.
    [[nodiscard]] Io ReadSome(std::uint8_t* data, std::size_t capacity, Deadline deadline, std::size_t& got);
    int Fd() const { return m_fd; }
    // A second way to ask for a stop: asked at least every 200 ms while a wait lasts.
    void SetStopCheck(std::function<bool()> check) { m_check = std::move(check); }
    bool StopRequested() const { return (m_stop && *m_stop) || (m_check && m_check()); }

private:
    Io Wait(short events, Deadline deadline);

    int m_fd;
    bool m_isSocket;
    const volatile std::sig_atomic_t* m_stop;
    std::function<bool()> m_check;
};

// Frames over a stream: keeps the bytes that arrived after a frame for the next one and
// passes over noise and damaged frames. A peer that never stops sending cannot hold a Receive
// past its deadline or a stop request, and the search for the next frame costs work linear in
// the bytes received, whatever they are.
class CFrameChannel {
public:
    explicit CFrameChannel(CFdStream& stream) : m_stream(stream) {}

    [[nodiscard]] CFdStream::Io Send(const std::vector<std::uint8_t>& bytes, Deadline deadline) {
        return m_stream.WriteAll(bytes.data(), bytes.size(), deadline);
    }
    [[nodiscard]] CFdStream::Io Receive(Frame& frame, Deadline deadline, std::uint32_t maxPayload = kMaxPayload);
    // Forgets bytes already received (a new session on a serial line starts clean).
    void Discard() { m_start = m_end = 0; }

private:
    // Damaged frames are dropped one byte at a time, so that a frame that begins inside one is
    // still found; each costs a CRC over the damaged frame. This much of that work is allowed
    // besides kCheckShare bytes for each byte received; past it a damaged frame is dropped whole.
    static constexpr std::uint64_t kCheckAllowance = 4ull * kMaxPayload;
    static constexpr std::uint64_t kCheckShare = 4;
    CFdStream& m_stream;
    std::vector<std::uint8_t> m_buf;
    std::size_t m_start = 0;
    std::size_t m_end = 0;
    std::uint64_t m_checkBudget = kCheckAllowance;
};

}  // namespace netproto
