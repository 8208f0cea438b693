/*
 * Builds and takes apart the protocol's frames: a 16-byte header with the two magic bytes, the
 * version, the type, a big-endian sequence number and payload length and a CRC-32 of those first
 * 12 bytes, then the payload, then a big-endian CRC-32 of the payload. EncodeFrame lays all of it
 * out in one buffer. DecodeFrame looks only at the front of a receive buffer and tells the caller
 * to wait, to drop some bytes, or to take a frame. The Put helpers append big-endian fields to a
 * payload, and PayloadReader reads them back through one cursor that never passes the end.
 */
#include "NetFrame.h"

#include <zlib.h>

#include <cstring>

namespace netproto {

namespace {

// Big-endian, so bytes 00 00 01 02 give 258; the caller must have four readable bytes at p.
std::uint32_t GetU32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void SetU32(std::uint8_t* p, std::uint32_t value) {
    p[0] = std::uint8_t(value >> 24);
    p[1] = std::uint8_t(value >> 16);
    p[2] = std::uint8_t(value >> 8);
    p[3] = std::uint8_t(value);
}

}  // namespace

// Continues from `crc`, so passing an earlier result extends it over more data; with the default
// 0, an empty block gives 0. Pieces of at most 2^30 bytes keep each length inside zlib's uInt, so
// 3 GiB goes in as three calls.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    // zlib takes the length as uInt; feed very large blocks in pieces.
    while (size > 0) {
        const uInt piece = size > (1u << 30) ? (1u << 30) : uInt(size);
        crc = std::uint32_t(crc32(crc, data, piece));
        data += piece;
        size -= piece;
    }
    return crc;
}

// secondSize is the byte count of the block that `second` was computed over.
std::uint32_t Crc32Combine(std::uint32_t first, std::uint32_t second, std::uint64_t secondSize) {
    return std::uint32_t(crc32_combine64(first, second, z_off64_t(secondSize)));
}

// The header CRC covers bytes 0 to 11 and is taken before the payload goes in; the trailer CRC
// covers the payload alone. An empty payload gives a 20-byte frame whose trailer is 0.
std::vector<std::uint8_t> EncodeFrame(FrameType type, std::uint32_t seq, const std::uint8_t* payload,
                                      std::size_t size, std::uint32_t* payloadCrc) {
    std::vector<std::uint8_t> out(kHeaderSize + size + kTrailerSize);
    std::uint8_t* p = out.data();
    p[0] = kMagic0;
    p[1] = kMagic1;
    p[2] = kVersion;
    p[3] = std::uint8_t(type);
    SetU32(p + 4, seq);
    SetU32(p + 8, std::uint32_t(size));
    SetU32(p + 12, Crc32(p, 12));
    // Skipped for an empty payload, whose pointer may be null.
    if (size > 0)
        std::memcpy(p + kHeaderSize, payload, size);
    const std::uint32_t crc = Crc32(p + kHeaderSize, size);
    SetU32(p + kHeaderSize + size, crc);
    if (payloadCrc)
        *payloadCrc = crc;
    return out;
}

DecodeResult DecodeFrame(const std::uint8_t* data, std::size_t size, std::uint32_t maxPayload, Frame& frame,
                         std::size_t& consumed, std::size_t* damagedSpan) {
    // Reset first so that every NeedMore reports 0 bytes to drop.
    consumed = 0;
    if (damagedSpan)
        *damagedSpan = 0;
    if (size == 0)
        return DecodeResult::NeedMore;
    if (data[0] != kMagic0) {
        // Noise: drop everything up to the next possible start at once.
        const void* next = std::memchr(data + 1, kMagic0, size - 1);
        // For example, "abJ..." drops 2 bytes; with no kMagic0 anywhere, the whole buffer goes.
        consumed = next ? std::size_t(static_cast<const std::uint8_t*>(next) - data) : size;
        return DecodeResult::Skip;
    }
    if (size < 2)
        return DecodeResult::NeedMore;
    if (data[1] != kMagic1) {
        // Only the first byte goes; if the byte after it is kMagic0, the next call starts there,
        // and otherwise the memchr step drops the rest.
        consumed = 1;
        return DecodeResult::Skip;
    }
    if (size < kHeaderSize)
        return DecodeResult::NeedMore;
    const std::uint32_t length = GetU32(data + 8);
    // A bad header drops just one byte because its length cannot be trusted. Checking the length
    // against maxPayload here, before waiting for the payload, stops a corrupted length from
    // holding the reader for bytes that never come.
    if (GetU32(data + 12) != Crc32(data, 12) || data[2] != kVersion || length > maxPayload) {
        consumed = 1;
        return DecodeResult::Skip;
    }
    // For example, a 100-byte payload makes a 120-byte frame.
    const std::size_t total = kHeaderSize + std::size_t(length) + kTrailerSize;
    if (size < total)
        return DecodeResult::NeedMore;
    const std::uint8_t* payload = data + kHeaderSize;
    const std::uint32_t crc = Crc32(payload, length);
    if (GetU32(payload + length) != crc) {
        // Dropping a single byte lets a real frame that starts inside this span still be found;
        // damagedSpan reports the bytes the failed CRC was computed over.
        consumed = 1;
        if (damagedSpan)
            *damagedSpan = total;
        return DecodeResult::Skip;
    }
    // The checked CRC is kept with the frame, so a caller can feed it to Crc32Combine without
    // reading the payload again.
    frame.payloadCrc = crc;
    frame.type = FrameType(data[3]);
    frame.seq = GetU32(data + 4);
    frame.payload.assign(payload, payload + length);
    consumed = total;
    return DecodeResult::Frame;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Grows the buffer by four bytes and writes them in place, high byte first.
    const std::size_t at = out.size();
    out.resize(at + 4);
    SetU32(out.data() + at, value);
}

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    PutU32(out, std::uint32_t(value >> 32));
    PutU32(out, std::uint32_t(value));
}

void PutBytes(std::vector<std::uint8_t>& out, std::string_view bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Every reader checks Remaining() first and moves m_pos only after a successful read, so a failed
// read leaves the cursor where it was.
bool PayloadReader::U8(std::uint8_t& value) {
    if (Remaining() < 1)
        return false;
    value = m_data[m_pos++];
    return true;
}

bool PayloadReader::U16(std::uint16_t& value) {
    if (Remaining() < 2)
        return false;
    value = std::uint16_t((m_data[m_pos] << 8) | m_data[m_pos + 1]);
    m_pos += 2;
    return true;
}

bool PayloadReader::U32(std::uint32_t& value) {
    if (Remaining() < 4)
        return false;
    value = GetU32(m_data + m_pos);
    m_pos += 4;
    return true;
}

bool PayloadReader::U64(std::uint64_t& value) {
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    // Checking all 8 bytes up front matters: with 5 bytes left, U32(high) would otherwise advance
    // by 4 before U32(low) fails.
    if (Remaining() < 8 || !U32(high) || !U32(low))
        return false;
    value = (std::uint64_t(high) << 32) | low;
    return true;
}

std::string_view PayloadReader::Rest() const {
    // Does not move the cursor; the view points into the reader's buffer and is valid only as long
    // as that buffer.
    return std::string_view(reinterpret_cast<const char*>(m_data) + m_pos, m_size - m_pos);
}

std::string ErrorPayloadText(const Frame& frame) {
    // An Error payload is a big-endian U16 code followed by text. A payload too short for the code
    // gives the generic message; a code with no text, such as 5, gives "the ECR reported error 5".
    PayloadReader reader(frame.payload);
    std::uint16_t code = 0;
    if (!reader.U16(code))
        return "the ECR reported an error";
    std::string text(reader.Rest());
    // The text comes from the other side: keep it printable for the messages it ends up in.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return text.empty() ? "the ECR reported error " + std::to_string(code) : text;
}

}  // namespace netproto
