/*
 * Runs the PC's side of the file protocol over a CFrameChannel. Every exchange goes through
 * Request, which numbers the frame, resends it up to the set number of tries, and waits for an Ack
 * or Error carrying the same number. Hello sets m_chunk, the block size that PutFile and GetFile
 * use, from the ECR's answer. Both transfers start a progress window that bounds each request's
 * deadline. They build a running CRC-32 from the blocks' CRCs: PutFile reports it in End, and
 * GetFile compares it with the one End returns.
 */
#include "CProtoClient.h"

#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>

namespace netproto {

std::chrono::milliseconds CProtoClient::WaitFor(std::size_t bytesOnWire) const {
    if (m_timing.bytesPerSecond == 0)
        return m_timing.replyTimeout;
    // Adds the time the bytes take on the line. With replyTimeout 2000 ms, 9600 bytes/s and 4200
    // bytes, the wait is 2000 + 437 = 2437 ms.
    return m_timing.replyTimeout + std::chrono::milliseconds(bytesOnWire * 1000 / m_timing.bytesPerSecond);
}

void CProtoClient::StartProgress() {
    m_windowBytes = 0;
    auto window = m_timing.lowSpeedWindow;
    if (m_timing.bytesPerSecond != 0)
        window += std::chrono::milliseconds(2 * (std::uint64_t(m_chunk) + 64) * 1000 / m_timing.bytesPerSecond);
    m_progressDeadline = Clock::now() + window;
}

void CProtoClient::Progress(std::size_t bytes) {
    // With lowSpeedBytes 1000 and blocks of 600 bytes, the second block reaches 1200 and starts a
    // fresh window with its count back at 0.
    m_windowBytes += bytes;
    if (m_windowBytes >= m_timing.lowSpeedBytes)
        StartProgress();  // enough moved: a new window begins
}

CProtoClient::Outcome CProtoClient::Request(FrameType type, const std::vector<std::uint8_t>& payload, Frame& reply,
                                            std::string& message, std::uint32_t* sentCrc) {
    // The number is taken once, and the same encoded bytes are resent on every try, so an answer
    // to an earlier try of this request still matches.
    const std::uint32_t seq = ++m_seq;
    const auto bytes = EncodeFrame(type, seq, payload.data(), payload.size(), sentCrc);
    // The answer to a Read can be a whole block: allow for it on a slow line.
    const std::size_t answerSize = kHeaderSize + kTrailerSize + (type == FrameType::Read ? m_chunk : 64);
    const auto wait = WaitFor(bytes.size() + answerSize);
    for (int attempt = 0; attempt < m_timing.tries; ++attempt) {
        // Once the progress window has passed, no further tries are made.
        if (Clock::now() >= m_progressDeadline)
            break;
        // Each try waits until the earlier of its own reply time and the end of the window.
        const Deadline deadline = std::min(Clock::now() + wait, m_progressDeadline);
        // A send that times out is not fatal. Receive then usually times out at the same deadline,
        // unless a matching answer is already buffered, and the next try begins.
        if (m_channel.Send(bytes, deadline) == CFdStream::Io::Closed) {
            message = "the line to the ECR was closed";
            return Outcome::LinkLost;
        }
        for (;;) {
            const auto io = m_channel.Receive(reply, deadline);
            if (io == CFdStream::Io::Closed) {
                message = "the line to the ECR was closed";
                return Outcome::LinkLost;
            }
            if (io == CFdStream::Io::Timeout)
                break;
            // Answers to earlier tries of an earlier request are passed over.
            if (reply.seq != seq || (reply.type != FrameType::Ack && reply.type != FrameType::Error))
                continue;
            // An Error answer is the ECR refusing this request, so the line is still good and only
            // the file fails.
            if (reply.type == FrameType::Error) {
                message = ErrorPayloadText(reply);
                return Outcome::FileFailed;
            }
            return Outcome::Ok;
        }
    }
    // The message names which limit ended the tries; either way the result is LinkLost.
    message = Clock::now() >= m_progressDeadline ? "the ECR sends or takes the file too slowly"
                                                 : "no answer from the ECR";
    return Outcome::LinkLost;
}

CProtoClient::Outcome CProtoClient::Hello(std::string& message) {
    std::vector<std::uint8_t> payload;
    payload.push_back(kVersion);
    // A chunk of 0 asks for 1, and anything above kMaxChunk asks for kMaxChunk.
    const std::uint32_t wanted = std::clamp<std::uint32_t>(m_timing.chunk, 1, kMaxChunk);
    PutU32(payload, wanted);
    Frame reply;
    const Outcome outcome = Request(FrameType::Hello, payload, reply, message);
    if (outcome != Outcome::Ok)
        return outcome == Outcome::FileFailed ? Outcome::LinkLost : outcome;
    PayloadReader in(reply.payload);
    std::uint8_t version = 0;
    // The answer must repeat kVersion and give a block size from 1 to kMaxChunk; m_chunk is
    // overwritten even when the answer is refused.
    if (!in.U8(version) || !in.U32(m_chunk) || version != kVersion || m_chunk == 0 || m_chunk > kMaxChunk) {
        message = "the ECR speaks another protocol version";
        return Outcome::LinkLost;
    }
    // The smaller of the two wishes holds: a larger block is a broken promise, not a choice.
    if (m_chunk > wanted) {
        message = "the ECR chose data blocks of " + std::to_string(m_chunk) + " bytes, larger than the " +
                  std::to_string(wanted) + " asked for";
        return Outcome::LinkLost;
    }
    return Outcome::Ok;
}

CProtoClient::Outcome CProtoClient::PutFile(int localFd, std::string_view name, bool allData, std::string& message) {
    struct stat st {};
    if (::fstat(localFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        message = "not a regular file";
        return Outcome::FileFailed;
    }
    // The Put payload is the allData flag, the file size and the name.
    const std::uint64_t size = std::uint64_t(st.st_size);
    std::vector<std::uint8_t> payload;
    payload.push_back(allData ? 1 : 0);
    PutU64(payload, size);
    PutBytes(payload, name);
    Frame reply;
    // The window starts before Put so the opening request is bounded too; ProgressEnd stops it on
    // every return path.
    StartProgress();
    struct ProgressEnd {
        CProtoClient* client;
        ~ProgressEnd() { client->StopProgress(); }
    } progressEnd{this};
    Outcome outcome = Request(FrameType::Put, payload, reply, message);
    if (outcome != Outcome::Ok)
        return outcome;
    std::vector<std::uint8_t> block(m_chunk);
    std::uint64_t sent = 0;
    std::uint32_t crc = 0;
    while (sent < size) {
        // For a 5000-byte file with 4096-byte blocks, this gives 4096 and then 904.
        const std::size_t want = std::size_t(std::min<std::uint64_t>(m_chunk, size - sent));
        std::size_t got = 0;
        while (got < want) {
            // pread at explicit offsets loops over short reads; a 0 or an error leaves got below
            // want, as when the file shrank.
            const ssize_t n = ::pread(localFd, block.data() + got, want - got, off_t(sent + got));
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        if (got < want) {
            std::string ignored;
            message = "the local file could not be read to its end";
            // The Abort's own reply is ignored except that a lost line stays LinkLost; otherwise
            // the result is FileFailed.
            return Request(FrameType::Abort, {}, reply, ignored) == Outcome::LinkLost ? Outcome::LinkLost
                                                                                   : Outcome::FileFailed;
        }
        block.resize(got);
        std::uint32_t blockCrc = 0;
        // blockCrc receives the CRC of this block's payload as it was encoded.
        outcome = Request(FrameType::Data, block, reply, message, &blockCrc);
        if (outcome != Outcome::Ok)
            return outcome;
        // Combines the running CRC with the block's CRC over got bytes, so the whole-file CRC
        // needs no second pass over the data.
        crc = Crc32Combine(crc, blockCrc, got);
        // Restored to a full block for the next read; only the last block is shorter.
        block.resize(m_chunk);
        sent += got;
        Progress(got);
        if (m_bytesHook)
            m_bytesHook(sent, size);
    }
    payload.clear();
    PutU64(payload, size);
    PutU32(payload, crc);
    // End gives the ECR the size and whole-file CRC to check against what it stored.
    return Request(FrameType::End, payload, reply, message);
}

CProtoClient::Outcome CProtoClient::GetFile(std::string_view name, CAtomicWriter& out, bool durable,
                                            std::string& message) {
    std::vector<std::uint8_t> payload;
    PutBytes(payload, name);
    Frame reply;
    StartProgress();
    struct ProgressEnd {
        CProtoClient* client;
        ~ProgressEnd() { client->StopProgress(); }
    } progressEnd{this};
    Outcome outcome = Request(FrameType::Get, payload, reply, message);
    if (outcome != Outcome::Ok)
        return outcome;
    std::uint64_t size = 0;
    PayloadReader info(reply.payload);
    // A Get answer without a size breaks the protocol, so it counts as a lost line and no Abort is
    // sent.
    if (!info.U64(size)) {
        message = "malformed answer from the ECR";
        return Outcome::LinkLost;
    }
    // A size the folder cannot take is refused before a byte is written.
    if (!out.Fits(size, message)) {
        std::string ignored;
        return Request(FrameType::Abort, {}, reply, ignored) == Outcome::LinkLost ? Outcome::LinkLost
                                                                               : Outcome::FileFailed;
    }
    std::uint64_t received = 0;
    std::uint32_t crc = 0;
    // Reports the size before the first block arrives.
    if (m_bytesHook)
        m_bytesHook(0, size);
    while (received < size) {
        payload.clear();
        // Each Read asks for m_chunk bytes at the offset already received.
        PutU64(payload, received);
        PutU32(payload, m_chunk);
        outcome = Request(FrameType::Read, payload, reply, message);
        if (outcome != Outcome::Ok)
            return outcome;
        const std::size_t got = reply.payload.size();
        // A whole block every time, fewer bytes only at the end of the file.
        if (got != std::min<std::uint64_t>(m_chunk, size - received)) {
            message = "the ECR's file changed while it was read";
            std::string ignored;
            return Request(FrameType::Abort, {}, reply, ignored) == Outcome::LinkLost ? Outcome::LinkLost
                                                                                   : Outcome::FileFailed;
        }
        // A failed write leaves the writer's message in place, and the ECR is told to abort.
        if (!out.Write(reply.payload.data(), got, message)) {
            std::string ignored;
            return Request(FrameType::Abort, {}, reply, ignored) == Outcome::LinkLost ? Outcome::LinkLost
                                                                                   : Outcome::FileFailed;
        }
        // Uses the payload CRC the decoder already computed, so the data is not scanned twice.
        crc = Crc32Combine(crc, reply.payloadCrc, got);
        received += got;
        Progress(got);
        if (m_bytesHook)
            m_bytesHook(received, size);
    }
    outcome = Request(FrameType::End, {}, reply, message);
    if (outcome != Outcome::Ok)
        return outcome;
    PayloadReader end(reply.payload);
    std::uint64_t endSize = 0;
    std::uint32_t endCrc = 0;
    // End must give back the same size and a CRC equal to the one built from the blocks.
    if (!end.U64(endSize) || !end.U32(endCrc) || endSize != size || endCrc != crc) {
        message = "the file arrived damaged (size or CRC-32 differs)";
        return Outcome::FileFailed;
    }
    // Only a successful Commit gives the file its name; durable is passed through unchanged.
    return out.Commit(durable, message) ? Outcome::Ok : Outcome::FileFailed;
}

void CProtoClient::Bye() {
    Frame reply;
    std::string ignored;
    // A short wait: the files are all moved, a lost goodbye changes nothing.
    const LinkTiming saved = m_timing;
    // One try of 500 ms; the saved timing is put back afterwards, so later requests keep their
    // settings.
    m_timing.tries = 1;
    m_timing.replyTimeout = std::chrono::milliseconds(500);
    (void)Request(FrameType::Bye, {}, reply, ignored);
    m_timing = saved;
}

}  // namespace netproto
