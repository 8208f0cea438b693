/*
 * Opens the three kinds of line the protocol runs on: an outgoing TCP connection bounded by a
 * deadline and an optional stop callback, a listening TCP socket, and a raw serial port at a
 * listed speed. Addresses must be numeric, so no name lookup ever waits. Each function gives a
 * descriptor the caller owns, or -1 with a message.
 */
#include "NetEndpoints.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace netproto {

namespace {

std::string Errno(int err) { return std::strerror(err); }

bool Resolve(const std::string& address, std::uint16_t port, sockaddr_storage& out, socklen_t& length) {
    addrinfo hints{};
    // Numeric-only flags keep getaddrinfo from any DNS or service lookup; the first result is
    // used.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || !found)
        return false;
    // sockaddr_storage is large enough for any family's address.
    std::memcpy(&out, found->ai_addr, found->ai_addrlen);
    length = found->ai_addrlen;
    ::freeaddrinfo(found);
    return true;
}

struct BaudEntry {
    std::uint32_t rate;
    speed_t code;
};

// Only these rates are accepted; a rate such as 14400 is refused by OpenSerial.
constexpr BaudEntry kBaudRates[] = {
    {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

}  // namespace

bool IsNumericAddress(std::string_view address) {
    const std::string text(address);
    in_addr v4{};
    in6_addr v6{};
    // An empty string is refused before either family is tried.
    return !text.empty() && (::inet_pton(AF_INET, text.c_str(), &v4) == 1 || ::inet_pton(AF_INET6, text.c_str(), &v6) == 1);
}

void SetNoDelay(int fd) {
    // Requests and answers are small and strictly alternate: Nagle's delay would stall each one.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

int ConnectTcp(const std::string& address, std::uint16_t port, Deadline deadline, std::string& message,
               const std::function<bool()>& stop) {
    sockaddr_storage target{};
    socklen_t length = 0;
    if (!IsNumericAddress(address) || !Resolve(address, port, target, length)) {
        message = "not an IP address: \"" + address + "\"";
        return -1;
    }
    // Non-blocking, so connect returns EINPROGRESS and the wait below can honour the deadline and
    // stop; the descriptor stays non-blocking afterwards.
    const int fd = ::socket(target.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        message = "cannot create a socket: " + Errno(errno);
        return -1;
    }
    const std::string where = address + " port " + std::to_string(port);
    // A connection made at once skips the wait.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&target), length) != 0) {
        if (errno != EINPROGRESS) {
            message = "cannot connect to " + where + ": " + Errno(errno);
            ::close(fd);
            return -1;
        }
        for (;;) {
            if (stop && stop()) {
                message = "stopped";
                ::close(fd);
                return -1;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                message = "no connection to " + where + " (timed out)";
                ::close(fd);
                return -1;
            }
            // With a stop callback the wait is cut into 200 ms slices, so stop is polled at least
            // five times a second.
            if (stop)
                left = std::min(left, std::chrono::milliseconds(200));
            pollfd pfd{fd, POLLOUT, 0};
            // duration_cast truncates, so 1.6 ms left becomes 1; the extra millisecond lets poll
            // reach the deadline. A timeout of 0 loops back to the deadline check.
            const int n = ::poll(&pfd, 1, int(left.count()) + 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0)
                break;
            if (n < 0) {
                message = "cannot connect to " + where + ": " + Errno(errno);
                ::close(fd);
                return -1;
            }
        }
        // Writability only means the attempt finished; SO_ERROR says whether it succeeded.
        int err = 0;
        socklen_t errLength = sizeof err;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLength);
        if (err != 0) {
            message = "cannot connect to " + where + ": " + Errno(err);
            ::close(fd);
            return -1;
        }
    }
    SetNoDelay(fd);
    return fd;
}

int ListenTcp(const std::string& address, std::uint16_t port, std::uint16_t& boundPort, std::string& message) {
    sockaddr_storage local{};
    socklen_t length = 0;
    if (!IsNumericAddress(address) || !Resolve(address, port, local, length)) {
        message = "not an IP address: \"" + address + "\"";
        return -1;
    }
    const int fd = ::socket(local.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        message = "cannot create a socket: " + Errno(errno);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), length) != 0 || ::listen(fd, 4) != 0) {
        message = "cannot listen on " + address + " port " + std::to_string(port) + ": " + Errno(errno);
        ::close(fd);
        return -1;
    }
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    // Port 0 lets the system choose; getsockname reports the chosen port in either family.
    boundPort = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                            : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    return fd;
}

int OpenSerial(const std::string& device, std::uint32_t baudRate, std::string& message) {
    speed_t code = 0;
    bool known = false;
    for (const BaudEntry& entry : kBaudRates)
        if (entry.rate == baudRate) {
            code = entry.code;
            known = true;
        }
    if (!known) {
        message = "serial speed " + std::to_string(baudRate) + " is not supported";
        return -1;
    }
    // O_NOCTTY keeps the port from becoming a controlling terminal; O_NONBLOCK keeps open from
    // waiting on modem lines.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        message = "cannot open serial port " + device + ": " + Errno(errno);
        return -1;
    }
    termios tio{};
    // tcgetattr fails on anything that is not a terminal device.
    if (::tcgetattr(fd, &tio) != 0) {
        message = device + " is not a serial port: " + Errno(errno);
        ::close(fd);
        return -1;
    }
    ::cfmakeraw(&tio);
    // Raw 8N1 without hardware flow control; CLOCAL ignores modem lines and CREAD enables
    // receiving.
    tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS | CSIZE);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    // Without software flow control the XON and XOFF bytes pass through as ordinary data.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With VMIN 0 a read of an idle line returns 0, which would look like the line's end;
    // VMIN 1 with a non-blocking descriptor says "nothing yet" instead.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, code);
    ::cfsetospeed(&tio, code);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        message = "cannot set up serial port " + device + ": " + Errno(errno);
        ::close(fd);
        return -1;
    }
    // Whatever an earlier session left in the buffers belongs to no frame of this one.
    ::tcflush(fd, TCIOFLUSH);
    return fd;
}

}  // namespace netproto
