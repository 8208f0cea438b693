// The simulator as an ECR taking in RAC packages on its serial line (--rac): each package that
// arrives whole is kept as it came, and each of its entries as a file of its own.

#include "CEcrSimulator.h"
#include "CRacReceiver.h"

#include "proto/CSafeFolder.h"
#include "proto/NetEndpoints.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace {

// A package left unfinished for this long is dropped.
constexpr auto kQuietLimit = std::chrono::seconds(3);

// Begin, Write and Commit run in turn and stop at the first failure, and the message that step
// gave is printed.
bool WriteFile(const netproto::CSafeFolder& folder, const std::string& name, const std::uint8_t* data,
               std::size_t size, bool durable) {
    netproto::CAtomicWriter writer;
    std::string message;
    if (writer.Begin(folder, name, message) && writer.Write(data, size, message) && writer.Commit(durable, message))
        return true;
    std::fprintf(stderr, "Jex_EcrSim: %s\n", message.c_str());
    return false;
}

// RECEIVED.RAC: the package byte for byte; NAME.DAT: the data of each entry.
void Keep(const netproto::CSafeFolder& folder, const CRacReceiver::Result& result, bool durable) {
    // When the package itself cannot be written, its entries are not written either. A failed
    // entry stops the entries after it.
    if (!WriteFile(folder, "RECEIVED.RAC", result.package.data(), result.package.size(), durable))
        return;
    for (const CRacReceiver::Entry& entry : result.entries) {
        if (!WriteFile(folder, entry.name + ".DAT", result.package.data() + entry.offset, entry.length, durable))
            return;
        std::printf("RAC %s %u\n", entry.name.c_str(), entry.length);
    }
    std::fflush(stdout);
}

}  // namespace

int CEcrSimulator::RunRac(const volatile std::sig_atomic_t* stop) {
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
    std::printf("READY rac %s\n", m_options.serialDevice.c_str());
    std::fflush(stdout);

    CRacReceiver receiver;
    auto lastByte = std::chrono::steady_clock::now();
    int exitCode = 0;
    std::uint8_t buffer[4096];
    while (!*stop) {
        pollfd pfd{fd, POLLIN, 0};
        // The 200 ms timeout lets the loop check the stop flag and the quiet limit even while no
        // bytes come.
        const int ready = ::poll(&pfd, 1, 200);
        if (ready > 0 && (pfd.revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) {
                receiver.Feed(buffer, std::size_t(got));
                lastByte = std::chrono::steady_clock::now();
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                std::fprintf(stderr, "Jex_EcrSim: serial device %s went away\n", m_options.serialDevice.c_str());
                exitCode = 1;
                break;
            }
        }
        // Quiet time is measured from the last byte read. A package begun and then abandoned is
        // dropped 3 seconds after its last byte.
        if (receiver.Busy() && std::chrono::steady_clock::now() - lastByte > kQuietLimit)
            receiver.Idle();
        // This collects packages completed by this pass's bytes and ones just dropped by Idle, in
        // the order they happened.
        for (const CRacReceiver::Result& result : receiver.Take()) {
            if (result.complete)
                Keep(folder, result, m_options.durable);
            else
                std::printf("RAC dropped: %s\n", result.reason.c_str());
            std::fflush(stdout);
        }
    }
    ::close(fd);
    return exitCode;
}
