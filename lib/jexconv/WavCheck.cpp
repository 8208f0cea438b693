/*
 * Walks the chunks at a WAV file's start to find its format and data chunks, reading little-endian
 * fields byte by byte so host byte order does not matter. CheckWav stops at the first data chunk,
 * which must follow a playable format chunk. WavErrorText gives the message for each verdict.
 */
#include "WavCheck.h"

namespace {

std::uint32_t Le16(std::string_view b, std::size_t at)
{
    return static_cast<unsigned char>(b[at]) | (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}

std::uint32_t Le32(std::string_view b, std::size_t at)
{
    return Le16(b, at) | (Le16(b, at + 2) << 16);
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

bool FormatIsPlayable(const WavInfo& f)
{
    if (f.formatTag != kPcm && f.formatTag != kFloat && f.formatTag != kExtensible)
        return false;
    if (f.channels == 0 || f.channels > 8 || f.sampleRate < 1000 || f.sampleRate > 384000)
        return false;
    if (f.formatTag == kFloat)
        return f.bitsPerSample == 32 || f.bitsPerSample == 64;
    return f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 || f.bitsPerSample == 32;
}

} // namespace

WavError CheckWav(std::string_view head, std::uint64_t fileLength, WavInfo& out)
{
    out = {};
    // Bytes past the stated file length are ignored, so the walk sees only what the file holds.
    if (head.size() > fileLength)
        head = head.substr(0, static_cast<std::size_t>(fileLength));
    if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE")
        return WavError::NotRiff;
    bool haveFormat = false;
    std::uint64_t at = 12;
    // The loop needs a full 8-byte chunk header, and the 64-bit position keeps body + size +
    // padding from wrapping for a size near 4 GiB.
    while (at + 8 <= head.size()) {
        const std::string_view id = head.substr(static_cast<std::size_t>(at), 4);
        const std::uint64_t size = Le32(head, static_cast<std::size_t>(at + 4));
        const std::uint64_t body = at + 8;
        if (id == "fmt ") {
            // Only the first 16 bytes of the format chunk are read, so longer chunks are accepted.
            if (size < 16 || body + 16 > head.size())
                return WavError::BadFormat;
            const std::size_t b = static_cast<std::size_t>(body);
            out.formatTag = static_cast<std::uint16_t>(Le16(head, b));
            out.channels = static_cast<std::uint16_t>(Le16(head, b + 2));
            out.sampleRate = Le32(head, b + 4);
            out.bitsPerSample = static_cast<std::uint16_t>(Le16(head, b + 14));
            if (!FormatIsPlayable(out))
                return WavError::BadFormat;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return WavError::NoFormat;
            // Checked against the whole file length rather than the head, since the sound usually
            // lies past the bytes read. Here body never exceeds fileLength, so the subtraction
            // cannot wrap.
            if (size > fileLength - body)
                return WavError::DataBeyondFile;
            out.dataOffset = body;
            out.dataSize = size;
            return WavError::None;
        }
        // Chunks are padded to even sizes: a 3-byte chunk at 12 moves the walk to 12 + 8 + 3 + 1 =
        // 24.
        at = body + size + (size & 1);
    }
    return haveFormat ? WavError::NoData : WavError::NoFormat;
}

const char* WavErrorText(WavError error)
{
    switch (error) {
    case WavError::None:
        return "";
    case WavError::NotRiff:
        return "The file is not a RIFF/WAVE file.";
    case WavError::NoFormat:
        return "The WAV file has no format chunk before its data.";
    case WavError::BadFormat:
        return "The WAV file's format cannot be played.";
    case WavError::NoData:
        return "The WAV file has no data chunk.";
    case WavError::DataBeyondFile:
        return "The WAV file's data chunk runs past the end of the file.";
    }
    return "";
}
