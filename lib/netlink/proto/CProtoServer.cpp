/*
 * Answers the PC's requests on one line, one at a time. Serve reads frames with a one-second
 * deadline, checks the stop flag, the idle limit and the answer limits, and passes each request to
 * Handle. Handle replays the cached answer for a repeated sequence number, or else sends the
 * request by type to an On* handler. The handlers share one transfer state: the direction, the
 * writer, the read descriptor, the size, the bytes done and a running CRC. A session starts with
 * Hello, then either Put, Data… and End, or Get, Read… and End; ResetTransfer clears the state
 * between files.
 */
#include "CProtoServer.h"

#include <thread>

#include <unistd.h>

#include <algorithm>

namespace netproto {

namespace {

// The CRC-32 of a whole file, for a download whose blocks were not asked for in order.
bool FileCrc(int fd, std::uint64_t size, std::uint32_t& crc) {
    // Reads in 256 KiB blocks with pread, chaining each block's CRC onto the one before, so a 600
    // KiB file takes reads of 256, 256 and 88 KiB. A read error, or the file ending before size,
    // gives false.
    std::vector<std::uint8_t> buffer(256 * 1024);
    crc = 0;
    std::uint64_t offset = 0;
    while (offset < size) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(buffer.size(), size - offset));
        const ssize_t n = ::pread(fd, buffer.data(), want, off_t(offset));
        if (n <= 0)
            return false;
        crc = Crc32(buffer.data(), std::size_t(n), crc);
        offset += std::uint64_t(n);
    }
    return true;
}

// One answer from a count that sessions share; a negative count has no limit.
bool TakeAnswer(std::atomic<long long>& left) {
    // A failed compare_exchange_weak reloads now and the loop tries again. A negative count
    // answers without being lowered, and 0 refuses. With a count of 1, one racing session lowers
    // it to 0 and answers, and the other falls silent.
    long long now = left.load();
    while (now != 0) {
        if (now < 0 || left.compare_exchange_weak(now, now - 1))
            return true;
    }
    return false;
}

}  // namespace

void CProtoServer::ResetTransfer() {
    // Removes the temporary file of a half-received upload; the cached last reply is kept, so a
    // repeated request is still answered after a reset.
    m_writer.Abandon();
    if (m_readFd >= 0) {
        ::close(m_readFd);
        m_readFd = -1;
    }
    m_state = State::Idle;
    m_size = m_done = 0;
    m_crc = 0;
}

std::vector<std::uint8_t> CProtoServer::Reply(std::uint32_t seq, const std::vector<std::uint8_t>& payload) {
    return EncodeFrame(FrameType::Ack, seq, payload.data(), payload.size());
}

std::vector<std::uint8_t> CProtoServer::Fail(std::uint32_t seq, ErrorCode code, const std::string& text) {
    std::vector<std::uint8_t> payload;
    PutU16(payload, std::uint16_t(code));
    PutBytes(payload, text);
    return EncodeFrame(FrameType::Error, seq, payload.data(), payload.size());
}

std::vector<std::uint8_t> CProtoServer::Handle(const Frame& request) {
    // A request seen before is answered as it was the first time.
    if (m_haveLast && request.seq == m_lastSeq && request.type != FrameType::Hello)
        return m_lastReply;
    std::vector<std::uint8_t> reply;
    // Hello is never replayed from the cache: a Hello sent again is carried out again and drops
    // any transfer. Every other request needs a session first.
    if (request.type == FrameType::Hello) {
        reply = OnHello(request);
    } else if (!m_session) {
        reply = Fail(request.seq, ErrorCode::Protocol, "no session: send Hello first");
    } else {
        switch (request.type) {
        case FrameType::Put: reply = OnPut(request); break;
        case FrameType::Data: reply = OnData(request); break;
        case FrameType::End: reply = OnEnd(request); break;
        case FrameType::Get: reply = OnGet(request); break;
        case FrameType::Read: reply = OnRead(request); break;
        case FrameType::Abort:
            ResetTransfer();
            reply = Reply(request.seq, {});
            break;
        case FrameType::Bye:
            ResetTransfer();
            m_session = false;
            reply = Reply(request.seq, {});
            break;
        default: reply = Fail(request.seq, ErrorCode::Protocol, "unknown request"); break;
        }
    }
    // Only the sequence number is compared, and failures are cached too, so a repeated request
    // that failed fails the same way.
    m_haveLast = true;
    m_lastSeq = request.seq;
    m_lastReply = reply;
    return reply;
}

std::vector<std::uint8_t> CProtoServer::OnHello(const Frame& request) {
    PayloadReader in(request.payload);
    std::uint8_t version = 0;
    std::uint32_t chunk = 0;
    if (!in.U8(version) || !in.U32(chunk) || chunk == 0)
        return Fail(request.seq, ErrorCode::Protocol, "malformed Hello");
    ResetTransfer();
    m_session = true;
    // The smallest of the PC's wish, maxChunk and kMaxChunk; for example, a wish of 1048576 with
    // maxChunk 65536, and a kMaxChunk no smaller, gives 65536.
    m_chunk = std::min({chunk, m_options.maxChunk, kMaxChunk});
    std::vector<std::uint8_t> payload;
    payload.push_back(kVersion);
    PutU32(payload, m_chunk);
    return Reply(request.seq, payload);
}

std::vector<std::uint8_t> CProtoServer::OnPut(const Frame& request) {
    // Any file in progress, in either direction, is abandoned first. The payload is a flag byte,
    // the 64-bit size, then the name to its end.
    ResetTransfer();
    PayloadReader in(request.payload);
    std::uint8_t flags = 0;
    std::uint64_t size = 0;
    if (!in.U8(flags) || !in.U64(size))
        return Fail(request.seq, ErrorCode::Protocol, "malformed Put");
    const std::string_view name = in.Rest();
    if (!IsSafeLeafName(name))
        return Fail(request.seq, ErrorCode::NameRefused, "file name refused: \"" + std::string(name) + "\"");
    std::string message;
    if (!m_writer.Begin(m_folder, name, message))
        return Fail(request.seq, ErrorCode::Storage, message);
    // Free space is checked against the announced size, so a file too large fails here, before any
    // data.
    if (!m_writer.Fits(size, message)) {
        m_writer.Abandon();
        return Fail(request.seq, ErrorCode::Storage, message);
    }
    m_state = State::Receiving;
    m_size = size;
    return Reply(request.seq, {});
}

std::vector<std::uint8_t> CProtoServer::OnData(const Frame& request) {
    if (m_state != State::Receiving)
        return Fail(request.seq, ErrorCode::Protocol, "data without a file");
    const std::uint64_t size = request.payload.size();
    // m_done never exceeds m_size, so the subtraction cannot wrap. With 1000 bytes announced and
    // 900 received, a 200-byte block is refused and the state is reset, so later blocks get "data
    // without a file".
    if (size > m_chunk || size > m_size - m_done) {
        ResetTransfer();
        return Fail(request.seq, ErrorCode::Mismatch, "more data than announced");
    }
    std::string message;
    if (!m_writer.Write(request.payload.data(), request.payload.size(), message)) {
        ResetTransfer();
        return Fail(request.seq, ErrorCode::Storage, message);
    }
    // The file's CRC is built from each frame's payload CRC without rereading the bytes; the block
    // length lets the running value be extended.
    m_crc = Crc32Combine(m_crc, request.payloadCrc, size);
    m_done += size;
    return Reply(request.seq, {});
}

std::vector<std::uint8_t> CProtoServer::OnEnd(const Frame& request) {
    PayloadReader in(request.payload);
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    if (m_state == State::Idle)
        return Fail(request.seq, ErrorCode::Protocol, "end without a file");
    if (m_state == State::Sending) {
        // A download read in order to the end already has its CRC; any other one is read again
        // whole. The PC compares the size and CRC it gets here.
        std::uint32_t served = m_crc;
        if (m_done != m_size && !FileCrc(m_readFd, m_size, served)) {
            ResetTransfer();
            return Fail(request.seq, ErrorCode::Storage, "cannot read the file again");
        }
        std::vector<std::uint8_t> payload;
        PutU64(payload, m_size);
        PutU32(payload, served);
        ResetTransfer();
        return Reply(request.seq, payload);
    }
    if (!in.U64(size) || !in.U32(crc)) {
        ResetTransfer();
        return Fail(request.seq, ErrorCode::Protocol, "malformed End");
    }
    // Size, bytes received and CRC must all match before the temporary file is renamed into place.
    if (size != m_size || m_done != m_size || crc != m_crc) {
        ResetTransfer();
        return Fail(request.seq, ErrorCode::Mismatch, "file arrived damaged (size or CRC-32 differs)");
    }
    std::string message;
    const bool saved = m_writer.Commit(m_options.durable, message);
    ResetTransfer();
    return saved ? Reply(request.seq, {}) : Fail(request.seq, ErrorCode::Storage, message);
}

std::vector<std::uint8_t> CProtoServer::OnGet(const Frame& request) {
    ResetTransfer();
    const std::string_view name(reinterpret_cast<const char*>(request.payload.data()), request.payload.size());
    if (!IsSafeLeafName(name))
        return Fail(request.seq, ErrorCode::NameRefused, "file name refused: \"" + std::string(name) + "\"");
    std::string message;
    bool notFound = false;
    const int fd = m_folder.OpenRead(name, message, &notFound);
    if (fd < 0)
        return Fail(request.seq, notFound ? ErrorCode::NotFound : ErrorCode::Storage, message);
    // The size is fixed here; the file position lseek leaves is unused because reads go through
    // pread.
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0) {
        ::close(fd);
        return Fail(request.seq, ErrorCode::Storage, "cannot read " + std::string(name));
    }
    m_readFd = fd;
    m_state = State::Sending;
    m_size = std::uint64_t(end);
    std::vector<std::uint8_t> payload;
    PutU64(payload, m_size);
    return Reply(request.seq, payload);
}

std::vector<std::uint8_t> CProtoServer::OnRead(const Frame& request) {
    if (m_state != State::Sending)
        return Fail(request.seq, ErrorCode::Protocol, "read without a file");
    PayloadReader in(request.payload);
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
    if (!in.U64(offset) || !in.U32(length) || offset > m_size)
        return Fail(request.seq, ErrorCode::Protocol, "malformed Read");
    // With a 2500-byte file and a block size of 1000, a Read of 1000 at offset 2000 gives 500; an
    // offset equal to the size gives an empty block.
    const std::size_t want = std::size_t(std::min<std::uint64_t>({length, m_chunk, m_size - offset}));
    std::vector<std::uint8_t> data(want);
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::pread(m_readFd, data.data() + got, want - got, off_t(offset + got));
        if (n < 0) {
            ResetTransfer();
            return Fail(request.seq, ErrorCode::Storage, "cannot read the file");
        }
        if (n == 0)
            break;  // the file became shorter; the PC finds out from the short block
        got += std::size_t(n);
    }
    std::uint32_t crc = 0;
    auto reply = EncodeFrame(FrameType::Ack, request.seq, data.data(), got, &crc);
    // Only a block that continues the bytes already counted extends the CRC. Reads at 0, 1000 and
    // 2000 bring m_done to 2500. A reread or out-of-order block leaves m_done short, so End
    // recomputes the CRC.
    if (offset == m_done) {
        m_crc = Crc32Combine(m_crc, crc, got);
        m_done += got;
    }
    return reply;
}

CProtoServer::End CProtoServer::Serve(CFdStream& stream, bool idleEnds, const volatile std::sig_atomic_t* stop) {
    CFrameChannel channel(stream);
    auto lastRequest = Clock::now();
    for (;;) {
        if (stop && *stop)
            return End::Stopped;
        Frame request;
        // The one-second deadline lets stop and the idle limit be checked about once a second
        // while the line is quiet.
        const auto io = channel.Receive(request, Clock::now() + std::chrono::seconds(1));
        if (io == CFdStream::Io::Closed)
            return stop && *stop ? End::Stopped : End::PeerGone;
        if (io == CFdStream::Io::Timeout) {
            if (idleEnds && Clock::now() - lastRequest > m_options.idleLimit)
                return End::Idle;
            continue;
        }
        lastRequest = Clock::now();
        // Every frame counts as activity, even one then dropped. Past the limit, frames are still
        // read but not answered, so the PC sees only timeouts. The own limit is tested first, so a
        // silent server takes nothing from the shared count.
        if (m_options.answerLimit >= 0 && m_answers >= m_options.answerLimit)
            continue;  // playing an ECR that has stopped answering
        if (m_options.sharedAnswersLeft && !TakeAnswer(*m_options.sharedAnswersLeft))
            continue;
        if (request.type == FrameType::Ack || request.type == FrameType::Error)
            continue;  // answers are never answered
        const auto reply = Handle(request);
        ++m_answers;
        if (m_options.answerDelay.count() > 0)
            std::this_thread::sleep_for(m_options.answerDelay);
        // Only a closed line ends the session here; other send results leave the loop going.
        if (channel.Send(reply, Clock::now() + std::chrono::seconds(10)) == CFdStream::Io::Closed)
            return End::PeerGone;
    }
}

}  // namespace netproto
