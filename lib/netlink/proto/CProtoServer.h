#pragma once
// The ECR's side of the file-transfer protocol: answers the PC's requests from the files of
// one folder. Every answer is kept until the next request, so a request that arrives again
// (because its answer was lost) gets the same answer without being carried out twice.

#include "CFdStream.h"
#include "CSafeFolder.h"
#include "NetFrame.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

namespace netproto {

struct ServerOptions {
    // Answers given before the server falls silent (it still reads everything); negative: no limit.
    long long answerLimit = -1;
    // Files received reach the disk before they are acknowledged.
    bool durable = false;
    // The largest data block this side takes or gives.
    std::uint32_t maxChunk = kMaxChunk;
    // A session with no request for this long is given up (only on TCP, where a new one can come).
    std::chrono::milliseconds idleLimit{60000};
    // Answers left for all sessions served at once together (negative: no limit); null when
    // answerLimit alone counts.
    std::atomic<long long>* sharedAnswersLeft = nullptr;
    // Time taken before each answer, as a till takes to put a block into its memory.
    std::chrono::milliseconds answerDelay{0};
};

class CProtoServer {
public:
    CProtoServer(const CSafeFolder& folder, ServerOptions options) : m_folder(folder), m_options(options) {}
    ~CProtoServer() { ResetTransfer(); }
    CProtoServer(const CProtoServer&) = delete;
    CProtoServer& operator=(const CProtoServer&) = delete;

    enum class End { PeerGone, Idle, Stopped };
    // Serves requests until the peer goes, the session stays idle too long (only when
    // idleEnds), or stop is set.
    End Serve(CFdStream& stream, bool idleEnds, const volatile std::sig_atomic_t* stop);

    // Carries out one request and gives the frame to send back (tests and the fuzzer use this).
    std::vector<std::uint8_t> Handle(const Frame& request);
    long long AnswersGiven() const { return m_answers; }

private:
    std::vector<std::uint8_t> Reply(std::uint32_t seq, const std::vector<std::uint8_t>& payload);
    std::vector<std::uint8_t> Fail(std::uint32_t seq, ErrorCode code, const std::string& text);
    std::vector<std::uint8_t> OnHello(const Frame& request);
    std::vector<std::uint8_t> OnPut(const Frame& request);
    std::vector<std::uint8_t> OnData(const Frame& request);
    std::vector<std::uint8_t> OnEnd(const Frame& request);
    std::vector<std::uint8_t> OnGet(const Frame& request);
    std::vector<std::uint8_t> OnRead(const Frame& request);
    void ResetTransfer();

    const CSafeFolder& m_folder;
    ServerOptions m_options;
    bool m_session = false;
    std::uint32_t m_chunk = 0;
    bool m_haveLast = false;
    std::uint32_t m_lastSeq = 0;
    std::vector<std::uint8_t> m_lastReply;
    long long m_answers = 0;

    enum class State { Idle, Receiving, Sending };
    State m_state = State::Idle;
    CAtomicWriter m_writer;
    int m_readFd = -1;
    std::uint64_t m_size = 0;
    std::uint64_t m_done = 0;  // bytes received, or bytes served in order from the start
    std::uint32_t m_crc = 0;
};

}  // namespace netproto
