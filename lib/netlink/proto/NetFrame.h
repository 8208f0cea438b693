#pragma once
// The frames of the file-transfer protocol that the PC and the ECR speak on the Online (serial)
// and Inline (TCP) lines; PROTOCOL.md describes every byte. Both sides build and take apart
// frames here, so that the two can never disagree about the layout.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace netproto {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

inline constexpr std::uint8_t kMagic0 = 'J';
inline constexpr std::uint8_t kMagic1 = 'X';
inline constexpr std::uint8_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kTrailerSize = 4;
// Largest data block either side ever asks for, and the most payload a reader accepts: a
// corrupted length can then never make a reader wait for, or allocate, more than this.
inline constexpr std::uint32_t kMaxChunk = 1u << 20;
inline constexpr std::uint32_t kMaxPayload = kMaxChunk + 64;

enum class FrameType : std::uint8_t {
    Hello = 0x01,
    Put = 0x02,
    Data = 0x03,
    End = 0x04,
    Get = 0x05,
    Read = 0x06,
    Bye = 0x07,
    Abort = 0x08,
    Ack = 0x80,
    Error = 0x8F,
};

// Error codes carried by an Error frame.
enum class ErrorCode : std::uint16_t {
    Protocol = 1,     // a request out of place or malformed
    NameRefused = 2,  // a file name that would leave the ECR's folder
    NotFound = 3,
    Storage = 4,      // the ECR could not read or write its file
    Mismatch = 5,     // size or CRC-32 of the whole file differs
    Aborted = 6,
};

struct Frame {
    FrameType type = FrameType::Ack;
    std::uint32_t seq = 0;
    std::vector<std::uint8_t> payload;
    std::uint32_t payloadCrc = 0;  // CRC-32 of the payload, as checked on arrival
};

// The whole frame as it goes on the line: header, payload, payload CRC-32.
// payloadCrc, when given, receives the CRC-32 of the payload.
std::vector<std::uint8_t> EncodeFrame(FrameType type, std::uint32_t seq, const std::uint8_t* payload,
                                      std::size_t size, std::uint32_t* payloadCrc = nullptr);
inline std::vector<std::uint8_t> EncodeFrame(const Frame& frame) {
    return EncodeFrame(frame.type, frame.seq, frame.payload.data(), frame.payload.size());
}

enum class DecodeResult { NeedMore, Frame, Skip };

// Looks at the bytes at the front of a receive buffer. Frame: a whole valid frame was taken
// out (consumed = its size). Skip: the bytes there cannot start a valid frame (noise, a
// damaged header or payload); drop `consumed` bytes and look again. NeedMore: wait for bytes.
// damagedSpan, when given, receives the size of the whole frame when a Skip comes from a payload
// that failed its CRC-32 (0 otherwise): checking it cost a CRC over that many bytes, which a
// reader counts to keep its search for the next frame linear in the bytes received.
DecodeResult DecodeFrame(const std::uint8_t* data, std::size_t size, std::uint32_t maxPayload, Frame& frame,
                         std::size_t& consumed, std::size_t* damagedSpan = nullptr);

// Big-endian fields of payloads. The readers never read past the end: they report false.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value);
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value);
void PutU64(std::vector<std::uint8_t>& out, std::uint64_t value);
void PutBytes(std::vector<std::uint8_t>& out, std::string_view bytes);

class PayloadReader {
public:
    PayloadReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    explicit PayloadReader(const std::vector<std::uint8_t>& payload) : PayloadReader(payload.data(), payload.size()) {}
    bool U8(std::uint8_t& value);
    bool U16(std::uint16_t& value);
    bool U32(std::uint32_t& value);
    bool U64(std::uint64_t& value);
    // Everything not read yet.
    std::string_view Rest() const;
    std::size_t Remaining() const { return m_size - m_pos; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
// The CRC-32 of two blocks in a row from the CRC-32 of each, so the whole-file check costs
// nothing beyond the per-frame checks.
std::uint32_t Crc32Combine(std::uint32_t first, std::uint32_t second, std::uint64_t secondSize);

std::string ErrorPayloadText(const Frame& frame);

}  // namespace netproto
