#pragma once
// The PC's side of the file-transfer protocol: one session on an open line, in which files are
// sent to and fetched from the ECR. The PC asks, the ECR answers; a request whose answer does
// not come in time is sent again a bounded number of times, then the line counts as lost.

#include "CFdStream.h"
#include "CSafeFolder.h"
#include "NetFrame.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace netproto {

struct LinkTiming {
    std::chrono::milliseconds replyTimeout{2000};
    int tries = 4;
    // The line's speed in bytes per second; 0 for a network. On a slow serial line each wait
    // also allows for the time the request and its answer take on the wire.
    std::uint32_t bytesPerSecond = 0;
    std::uint32_t chunk = 256 * 1024;
    // The low-speed rule: a file whose data moves by fewer than lowSpeedBytes within
    // lowSpeedWindow ends the call as a lost line, however the ECR spaces its answers. On a
    // serial line the window also allows for two blocks at the line's speed.
    std::uint32_t lowSpeedBytes = 1024;
    std::chrono::milliseconds lowSpeedWindow{10000};
};

class CProtoClient {
public:
    CProtoClient(CFdStream& stream, LinkTiming timing) : m_channel(stream), m_timing(timing) {}

    enum class Outcome { Ok, FileFailed, LinkLost };

    Outcome Hello(std::string& message);
    // Sends the open local file under the ECR-side name.
    Outcome PutFile(int localFd, std::string_view name, bool allData, std::string& message);
    // Fetches the ECR's file into the writer and commits it when it arrived whole.
    Outcome GetFile(std::string_view name, CAtomicWriter& out, bool durable, std::string& message);
    void Bye();

    // Told the bytes of the file in progress after each block (and its size once known).
    using BytesHook = std::function<void(std::uint64_t done, std::uint64_t total)>;
    void SetBytesHook(BytesHook hook) { m_bytesHook = std::move(hook); }

private:
    Outcome Request(FrameType type, const std::vector<std::uint8_t>& payload, Frame& reply, std::string& message,
                    std::uint32_t* sentCrc = nullptr);
    std::chrono::milliseconds WaitFor(std::size_t bytesOnWire) const;
    // The low-speed rule's bookkeeping: a file's transfer starts its window, every block of
    // data counts, and Request gives up once a window ends with too little moved.
    void StartProgress();
    void Progress(std::size_t bytes);
    void StopProgress() { m_progressDeadline = Deadline::max(); }

    CFrameChannel m_channel;
    LinkTiming m_timing;
    std::uint32_t m_seq = 0;
    std::uint32_t m_chunk = 0;
    Deadline m_progressDeadline = Deadline::max();
    std::uint64_t m_windowBytes = 0;
    BytesHook m_bytesHook;
};

}  // namespace netproto
