#pragma once
// Whether a WAV file is one a player can take: a RIFF/WAVE file with a PCM or float format
// chunk and a data chunk that lies inside the file. The check needs the first bytes of the file
// (the chunks before the sound data) and its length, never the whole sound.

#include <cstdint>
#include <string_view>

enum class WavError { None, NotRiff, NoFormat, BadFormat, NoData, DataBeyondFile };

struct WavInfo {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataSize = 0;
};

// Bytes of a WAV file's start that are enough to reach its data chunk in any file we accept.
inline constexpr std::size_t kWavHeadBytes = 65536;

WavError CheckWav(std::string_view head, std::uint64_t fileLength, WavInfo& out);
const char* WavErrorText(WavError error);
