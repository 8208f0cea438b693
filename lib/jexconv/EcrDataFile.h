#pragma once
// The ECR binary data file written by the conversion screens and read back by their reverse
// conversions: a 128-byte file header, the H, I and F blocks and then fixed-size records. Two
// layouts exist; the ECR model decides which one a file has, the file itself does not say.
// Writer and reader work on bytes; callers do the file input and output.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class EcrLayout { Upper, Lower };

inline constexpr std::size_t kEcrDataOffsetUpper = 168;
inline constexpr std::size_t kEcrDataOffsetLower = 191;

// Where the header's parts lie: the file header, then the H block with the tag that names the
// layout ("H" or "h") and the stamp, the I block and the F block.
inline constexpr std::size_t kEcrFileHeaderSize = 128;
inline constexpr std::size_t kEcrLayoutTagAt = kEcrFileHeaderSize;
constexpr std::size_t EcrHBlockSize(bool upper) { return upper ? 16 : 32; }
constexpr std::size_t EcrIBlockSize(bool upper) { return upper ? 12 : 13; }
constexpr std::size_t EcrIBlockAt(bool upper) { return kEcrFileHeaderSize + EcrHBlockSize(upper); }
constexpr std::size_t EcrFBlockAt(bool upper) { return EcrIBlockAt(upper) + EcrIBlockSize(upper); }
// Within the F block: the record size and the record count from byte 6 on (two 16-bit fields
// in the upper-case layout, two 32-bit ones in the lower-case layout), with a byte between them
// that is 1 in every file.
inline constexpr std::size_t kEcrFRecordSizeAt = 6;
constexpr std::size_t EcrFOneAt(bool upper) { return upper ? 9 : 13; }
constexpr std::size_t EcrFRecordCountAt(bool upper) { return upper ? 10 : 14; }

// The lower-case layout belongs to the one model named exactly "MZ4150".
EcrLayout EcrLayoutForModel(std::string_view model);
constexpr std::size_t EcrDataOffset(EcrLayout layout)
{
    return layout == EcrLayout::Upper ? kEcrDataOffsetUpper : kEcrDataOffsetLower;
}

// Local date and time stamped into the H block.
struct EcrStamp {
    int year = 0;  // full year; the block keeps the year within the century
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    bool operator==(const EcrStamp&) const = default;
};
EcrStamp EcrStampNow();

struct EcrDataHeader {
    EcrLayout layout = EcrLayout::Upper;
    std::uint16_t fileNo = 0;
    std::uint16_t fieldId = 0;
    std::uint32_t recordSize = 0;
    // The upper-case F block keeps the low 16 bits only.
    std::uint32_t recordCount = 0;
    EcrStamp stamp;
    bool operator==(const EcrDataHeader&) const = default;
};

// The header bytes (168 or 191 of them) that go in front of the records.
std::string BuildEcrDataHeader(const EcrDataHeader& header);

enum class EcrReadError { None, TooShort, BadTag, RecordsBeyondFile };

// A file read back: its header and its records (exactly recordCount × recordSize bytes of the
// input, which may carry more bytes after them).
struct EcrDataView {
    EcrDataHeader header;
    std::string_view records;
};

// Reads the header blocks, taking the layout from the H block's tag ("H" or "h"), and checks
// that the records it announces are all there.
EcrReadError ReadEcrDataFile(std::string_view bytes, EcrDataView& out);
const char* EcrReadErrorText(EcrReadError error);

// "FILE%03dP.DAT"
std::string EcrDataFileName(int fileNo);
