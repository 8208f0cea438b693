/*
 * Implements timed, non-blocking descriptor I/O and the frame reassembly built on it. WriteAll and
 * ReadSome try the system call first and fall back to Wait, which polls in slices until the
 * descriptor is ready, the deadline passes, a stop is requested or an error shows.
 * CFrameChannel::Receive keeps received bytes between m_start and m_end of m_buf. It decodes
 * frames from them and calls ReadSome only when no whole frame is buffered.
 */
#include "CFdStream.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace netproto {

namespace {
// A stop request is noticed within this time even while a wait is long.
constexpr auto kStopCheck = std::chrono::milliseconds(200);
}  // namespace

CFdStream::CFdStream(int fd, bool isSocket, const volatile std::sig_atomic_t* stop)
    : m_fd(fd), m_isSocket(isSocket), m_stop(stop) {
    // If F_GETFL fails, the descriptor is left as it was.
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
}

CFdStream::~CFdStream() {
    if (m_fd >= 0)
        ::close(m_fd);
}

CFdStream::Io CFdStream::Wait(short events, Deadline deadline) {
    for (;;) {
        // Checked before each poll, so a stop ends the wait as a closed line within one slice.
        if (StopRequested())
            return Io::Closed;
        const auto now = Clock::now();
        if (now >= deadline)
            return Io::Timeout;
        // The extra millisecond makes up for duration_cast truncating. With 0.4 ms left, the poll
        // waits 1 ms instead of 0 ms, and the next pass sees the deadline and returns Timeout.
        auto slice = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                     std::chrono::milliseconds(1);
        // Slices are capped only when a stop source exists; with 5 s left, the wait then runs as
        // polls of at most 200 ms, each followed by a stop check.
        if (m_stop || m_check)
            slice = std::min<std::chrono::milliseconds>(slice, kStopCheck);
        pollfd pfd{m_fd, events, 0};
        const int n = ::poll(&pfd, 1, int(slice.count()));
        // EINTR and a poll that timed out (n == 0) both loop back to recheck the stop and the
        // deadline.
        if (n < 0 && errno != EINTR)
            return Io::Closed;
        // Readiness only means the caller should retry its system call; an error, an invalid
        // descriptor, or a hang-up with nothing left to read end the wait as Closed.
        if (n > 0) {
            // A hang-up with data still to read is reported by the read itself.
            if ((pfd.revents & (POLLERR | POLLNVAL)) || ((pfd.revents & POLLHUP) && !(pfd.revents & POLLIN)))
                return Io::Closed;
            return Io::Done;
        }
    }
}

CFdStream::Io CFdStream::WriteAll(const std::uint8_t* data, std::size_t size, Deadline deadline) {
    while (size > 0) {
        // On a socket, MSG_NOSIGNAL makes a vanished peer give an error return instead of SIGPIPE;
        // plain write is used for other descriptors.
        const ssize_t n = m_isSocket ? ::send(m_fd, data, size, MSG_NOSIGNAL) : ::write(m_fd, data, size);
        if (n > 0) {
            data += n;
            size -= std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const Io waited = Wait(POLLOUT, deadline);
            if (waited != Io::Done)
                return waited;
            continue;
        }
        // A zero-byte write or any other error is treated as a lost line.
        return Io::Closed;
    }
    return Io::Done;
}

CFdStream::Io CFdStream::ReadSome(std::uint8_t* data, std::size_t capacity, Deadline deadline, std::size_t& got) {
    got = 0;
    for (;;) {
        const ssize_t n = ::read(m_fd, data, capacity);
        if (n > 0) {
            got = std::size_t(n);
            return Io::Done;
        }
        // A socket's end; a terminal may answer 0 for "no data", its hang-up shows in poll.
        if (n == 0 && m_isSocket)
            return Io::Closed;
        if (n < 0 && errno == EINTR)
            continue;
        // Only EAGAIN or EWOULDBLOCK, or a 0 from a non-socket, reach the wait below.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return Io::Closed;
        const Io waited = Wait(POLLIN, deadline);
        if (waited != Io::Done)
            return waited;
    }
}

CFdStream::Io CFrameChannel::Receive(Frame& frame, Deadline deadline, std::uint32_t maxPayload) {
    // Each read is offered at least this much free buffer.
    constexpr std::size_t kReadBlock = 256 * 1024;
    for (;;) {
        while (m_start < m_end) {
            std::size_t consumed = 0;
            std::size_t damaged = 0;
            const DecodeResult result =
                DecodeFrame(m_buf.data() + m_start, m_end - m_start, maxPayload, frame, consumed, &damaged);
            if (result == DecodeResult::NeedMore)
                break;
            // A damaged frame is searched byte by byte only while the budget covers it. With a
            // budget of 100 and a damaged frame of 300 bytes, consumed becomes 300, the whole
            // frame is skipped, and the budget stays at 100.
            if (damaged > 0) {
                if (m_checkBudget >= damaged)
                    m_checkBudget -= damaged;
                else
                    consumed = damaged;  // a flood of damaged frames: no more byte-by-byte search
            }
            m_start += consumed;
            if (result == DecodeResult::Frame) {
                // An emptied buffer restarts at its front, so it does not creep toward its end.
                if (m_start == m_end)
                    m_start = m_end = 0;
                return CFdStream::Io::Done;
            }
        }
        if (m_start == m_end) {
            m_start = m_end = 0;
        } else if (m_start > 0 && m_buf.size() - m_end < kReadBlock) {
            std::copy(m_buf.begin() + std::ptrdiff_t(m_start), m_buf.begin() + std::ptrdiff_t(m_end), m_buf.begin());
            m_end -= m_start;
            m_start = 0;
        }
        // Grows the buffer so a whole read block fits after m_end.
        if (m_buf.size() - m_end < kReadBlock)
            m_buf.resize(m_end + kReadBlock);
        // Looked at on every pass, not only when the line is quiet: a peer that keeps sending
        // would otherwise hold the call as long as it likes.
        if (m_stream.StopRequested())
            return CFdStream::Io::Closed;
        // Checked here too, so a stream of bytes that never forms a frame still ends the call at
        // its deadline.
        if (Clock::now() >= deadline)
            return CFdStream::Io::Timeout;
        std::size_t got = 0;
        const CFdStream::Io io = m_stream.ReadSome(m_buf.data() + m_end, m_buf.size() - m_end, deadline, got);
        if (io != CFdStream::Io::Done)
            return io;
        m_end += got;
        // Each byte received earns kCheckShare bytes of CRC work, capped at the allowance; 1000
        // bytes add 4000.
        m_checkBudget = std::min<std::uint64_t>(m_checkBudget + kCheckShare * got, kCheckAllowance);
    }
}

}  // namespace netproto
