#pragma once
// The RAC package: the container in which the ECR takes in its user graphic message (ECR file
// 969) over the serial line. A package starts with 1024 bytes of header and directory; the data
// of the one graphic message follows from offset 1024. The picture data comes from the ECR data
// file that the logo conversion library writes: its 168-byte header is dropped and every byte
// after it is copied unchanged.
//
// All numbers of the package are unsigned and little-endian, at fixed byte offsets.

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>

inline constexpr std::size_t kRacHeaderSize = 1024;        // header, entry count block, directory
inline constexpr std::size_t kRacDataFileHeaderSize = 168;  // header of the library's data file
inline constexpr std::uint32_t kRacPictureWidth = 384;      // dots
inline constexpr std::uint32_t kRacPictureHeight = 392;     // rows
inline constexpr std::uint16_t kRacRowBytes = kRacPictureWidth / 8;
inline constexpr std::uint32_t kRacDataLength = kRacRowBytes * kRacPictureHeight;  // 18816
inline constexpr std::uint16_t kRacDirectoryEntries = 29;

enum class RacPackResult {
    Ok,
    TmpOpenError,   // the library's data file cannot be opened
    TmpReadError,   // it could not be read to its end
    RacWriteError,  // the package could not be written (or created)
};

// The first 1024 bytes of every package this program writes.
std::array<std::uint8_t, kRacHeaderSize> RacHeader();

// Writes the header and directory, then the bytes of the data file after its first 168 bytes,
// in pieces of at most 100 bytes. A data file shorter than its header gives the header alone.
RacPackResult RacPackStreams(std::istream& dataFile, std::ostream& rac);

// The same from and to files. The package is written beside its final name and renamed over it
// only when it is complete, so that a failed packing never leaves a half-made package behind
// (nor destroys the one of the same name that was there).
RacPackResult RacPackFile(const std::filesystem::path& dataFile, const std::filesystem::path& rac);
