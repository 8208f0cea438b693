/*
 * Turns the command line into EcrSimOptions and runs the simulator in one of three modes until the
 * stop flag is set. Run first writes the journal file when one is asked for, then sends control to
 * RunRac, RunTcp or RunSerial. Each mode opens the ECR folder through CSafeFolder, opens its line,
 * and prints a READY line. Only then does it hand the line to a protocol server, or to the RAC
 * receiver. The TCP mode serves each connection on a thread of its own, and all of them share the
 * folder, the stop flag and one count of answers left.
 */
#include "CEcrSimulator.h"

#include "EcrSimJournal.h"

#include "proto/CFdStream.h"
#include "proto/CProtoServer.h"
#include "proto/CSafeFolder.h"
#include "proto/NetEndpoints.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <list>
#include <thread>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// PCs served at once on TCP; a connection beyond these is closed at once.
constexpr std::size_t kMaxSessions = 16;

// Parses the whole of text as a whole number within [low, high] and stores it only on success. For
// example, "65536" for a port fails the upper bound, "12a" fails because from_chars stops before
// the end, and "-1" parses but falls below a low of 0. On failure value keeps what it held.
template <typename T>
bool Number(const std::string& text, T& value, T low, T high) {
    long long parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || parsed < (long long)low ||
        parsed > (long long)high)
        return false;
    value = T(parsed);
    return true;
}

void Ready(const std::string& what) {
    // Tests and scripts wait for this line before they start a transfer.
    std::printf("READY %s\n", what.c_str());
    // Flushing makes a script reading through a pipe see the line at once, rather than when the
    // buffer fills.
    std::fflush(stdout);
}

}  // namespace

const char* EcrSimOptions::Usage() {
    return "usage: Jex_EcrSim --dir FOLDER (--tcp PORT [--bind ADDRESS] | --serial DEVICE [--speed BAUD])\n"
           "                  [--silent] [--stop-after N] [--answer-delay MS] [--sync]\n"
           "                  [--journal MACHINE:YYYYMMDD]\n"
           "       Jex_EcrSim --dir FOLDER --serial DEVICE --rac [--speed BAUD] [--sync]\n";
}

// Options start from their defaults on every call. Each option with a value consumes the next
// argument through ++i, and a missing value stops parsing with a message. When an option is
// repeated, the last one given wins.
bool EcrSimOptions::Parse(const std::vector<std::string>& args, EcrSimOptions& options, std::string& message) {
    options = EcrSimOptions{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        const std::string value = hasValue ? args[i + 1] : std::string();
        auto needValue = [&]() {
            if (!hasValue)
                message = arg + " needs a value";
            return hasValue;
        };
        if (arg == "--dir") {
            if (!needValue())
                return false;
            options.folder = value;
            ++i;
        } else if (arg == "--tcp") {
            if (!needValue())
                return false;
            if (!Number<std::uint16_t>(value, options.port, 0, 65535)) {
                message = "--tcp: not a port number: " + value;
                return false;
            }
            options.tcp = true;
            ++i;
        } else if (arg == "--bind") {
            if (!needValue())
                return false;
            options.bindAddress = value;
            ++i;
        } else if (arg == "--serial") {
            if (!needValue())
                return false;
            options.serialDevice = value;
            ++i;
        } else if (arg == "--speed") {
            if (!needValue())
                return false;
            if (!Number<std::uint32_t>(value, options.baudRate, 1, 4000000)) {
                message = "--speed: not a baud rate: " + value;
                return false;
            }
            ++i;
        } else if (arg == "--stop-after") {
            if (!needValue())
                return false;
            // --stop-after and --silent both set answerLimit, so whichever comes later on the
            // command line decides it. The default of -1 is left only when neither is given.
            if (!Number<long long>(value, options.answerLimit, 0, 1LL << 40)) {
                message = "--stop-after: not a count: " + value;
                return false;
            }
            ++i;
        } else if (arg == "--answer-delay") {
            if (!needValue())
                return false;
            if (!Number<unsigned>(value, options.answerDelayMs, 0, 1000)) {
                message = "--answer-delay: not a time in milliseconds (0 to 1000): " + value;
                return false;
            }
            ++i;
        } else if (arg == "--silent") {
            options.answerLimit = 0;
        } else if (arg == "--journal") {
            if (!needValue())
                return false;
            options.journal = value;
            ++i;
        } else if (arg == "--sync") {
            options.durable = true;
        } else if (arg == "--rac") {
            options.rac = true;
        } else {
            message = "unknown option " + arg;
            return false;
        }
    }
    if (options.folder.empty()) {
        message = "no folder given (--dir)";
        return false;
    }
    // This catches both wrong cases at once. With both options given, true equals true, and with
    // neither given, false equals false.
    if (options.tcp == !options.serialDevice.empty()) {
        message = "give exactly one of --tcp and --serial";
        return false;
    }
    if (options.rac && options.tcp) {
        message = "--rac takes packages on a serial line only";
        return false;
    }
    return true;
}

int CEcrSimulator::Run(const volatile std::sig_atomic_t* stop) {
    std::string message;
    // The journal file is written before any line is opened, so it is already in the folder when
    // the first transfer can start.
    if (!m_options.journal.empty() && !EcrSimWriteJournal(m_options.folder, m_options.journal, message)) {
        std::fprintf(stderr, "Jex_EcrSim: %s\n", message.c_str());
        return 1;
    }
    if (m_options.rac)
        return RunRac(stop);
    return m_options.tcp ? RunTcp(stop) : RunSerial(stop);
}

int CEcrSimulator::RunTcp(const volatile std::sig_atomic_t* stop) {
    netproto::CSafeFolder folder;
    std::string message;
    if (!folder.Open(m_options.folder, message)) {
        std::fprintf(stderr, "Jex_EcrSim: %s\n", message.c_str());
        return 1;
    }
    std::uint16_t port = 0;
    // ListenTcp reports the port actually bound through port. It can differ from the one asked for
    // when 0 lets the system choose, and the READY line prints it.
    const int listener = netproto::ListenTcp(m_options.bindAddress, m_options.port, port, message);
    if (listener < 0) {
        std::fprintf(stderr, "Jex_EcrSim: %s\n", message.c_str());
        return 1;
    }
    Ready("tcp " + m_options.bindAddress + " " + std::to_string(port));
    // Each PC gets a session of its own, so that one that floods or stalls its connection
    // keeps no other from being served; every session looks at the stop flag.
    struct Session {
        std::thread thread;
        std::atomic<bool> over{false};
    };
    // A std::list keeps each Session at a fixed address while others are added and removed. Each
    // running thread sets its own over flag through that reference, and an atomic member could not
    // be moved anyway. answersLeft is one count shared by all connections, so --stop-after limits
    // the answers given across every PC together.
    std::list<Session> sessions;
    std::atomic<long long> answersLeft{m_options.answerLimit};
    while (!*stop) {
        // Finished sessions are joined and removed before each accept, which frees their places
        // under kMaxSessions.
        sessions.remove_if([](Session& session) {
            if (!session.over)
                return false;
            session.thread.join();
            return true;
        });
        pollfd pfd{listener, POLLIN, 0};
        // The 200 ms timeout bounds how long a set stop flag goes unnoticed while no PC calls.
        if (::poll(&pfd, 1, 200) <= 0)
            continue;
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        if (sessions.size() >= kMaxSessions) {
            ::close(fd);  // the PC sees the line closed and may call again
            continue;
        }
        netproto::SetNoDelay(fd);
        Session& session = sessions.emplace_back();
        session.thread = std::thread([&, fd] {
            netproto::CFdStream stream(fd, true, stop);
            netproto::ServerOptions options;
            options.durable = m_options.durable;
            // Unlike RunSerial, which sets answerLimit, TCP sessions take their answers from the
            // shared counter.
            options.sharedAnswersLeft = &answersLeft;
            options.answerDelay = std::chrono::milliseconds(m_options.answerDelayMs);
            netproto::CProtoServer server(folder, options);
            server.Serve(stream, true, stop);
            session.over = true;
        });
    }
    // Every thread is joined before returning, because the threads use folder, answersLeft and
    // options that live in this frame.
    for (Session& session : sessions)
        session.thread.join();
    ::close(listener);
    return 0;
}

int CEcrSimulator::RunSerial(const volatile std::sig_atomic_t* stop) {
    netproto::CSafeFolder folder;
    std::string message;
    if (!folder.Open(m_options.folder, message)) {
        std::fprintf(stderr, "Jex_EcrSim: %s\n", message.c_str());
        return 1;
    }
    const int fd = netproto::OpenSerial(m_options.serialDevice, m_options.baudRate, message);
    if (fd < 0) {
        std::fprintf(stderr, "Jex_EcrSim: %s\n", message.c_str());
        return 1;
    }
    Ready("serial " + m_options.serialDevice);
    netproto::CFdStream stream(fd, false, stop);
    netproto::ServerOptions options;
    options.answerLimit = m_options.answerLimit;
    options.answerDelay = std::chrono::milliseconds(m_options.answerDelayMs);
    options.durable = m_options.durable;
    netproto::CProtoServer server(folder, options);
    // A serial line has no connections: sessions follow one another on the same device.
    const auto end = server.Serve(stream, false, stop);
    // Only a vanished device makes this an error. Any other end of Serve, such as the stop flag,
    // exits with 0.
    if (end == netproto::CProtoServer::End::PeerGone) {
        std::fprintf(stderr, "Jex_EcrSim: serial device %s went away\n", m_options.serialDevice.c_str());
        return 1;
    }
    return 0;
}
