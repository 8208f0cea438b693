#pragma once
// The ECR's sound files 701 to 710: the bytes of a WAV file, unchanged, in records of 128
// bytes behind the header blocks, the last record filled with zeros.

#include "EcrDataFile.h"

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kWavListMax = 10;
inline constexpr int kWavStartFileNo = 701;
inline constexpr std::uint32_t kWavRecordSize = 128;
inline constexpr std::uint32_t kWavRecordMax = 65000;
inline constexpr std::uint16_t kWavFieldId = 7;

constexpr std::uint64_t SoundRecordCount(std::uint64_t wavSize)
{
    return (wavSize + kWavRecordSize - 1) / kWavRecordSize;
}

// Largest WAV file that can be converted: what is left of the largest sound file after the
// header blocks.
constexpr std::uint64_t SoundSizeLimit(EcrLayout layout)
{
    return std::uint64_t{kWavRecordMax} * kWavRecordSize - EcrDataOffset(layout);
}

// Largest data part a sound file may have to be turned back: the size limit rounded up to
// whole records, so that every file Convert writes can be reversed.
constexpr std::uint64_t SoundDataLimit(EcrLayout layout)
{
    return SoundRecordCount(SoundSizeLimit(layout)) * kWavRecordSize;
}

std::string BuildSoundFile(int fileNo, EcrLayout layout, std::string_view wav, const EcrStamp& stamp);

// The WAV bytes of a sound file (with the zeros of its last record); false for a file shorter
// than its header blocks or with a data part over SoundDataLimit.
bool ExtractSound(std::string_view file, EcrLayout layout, std::string& wav);

// "SOUND%03d.WAV"
std::string SoundWavName(int fileNo);
