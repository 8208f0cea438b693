#pragma once
// The touch key file: the ECR's button pictures, one key image block per button, each block a
// 16-byte image header and 16-bit pixels (0RRRRRGGGGGBBBBB, low byte first), top row first.
// Two files exist, 910 for the large buttons and 909 for the small ones.

#include "BmpImage.h"
#include "EcrDataFile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct KeyFileTable {
    int listMax;     // slots = highest button number
    int width;       // largest picture width
    int height;      // largest picture height
    int bits;        // bits per pixel the loose check asks for
    int recordSize;
    int fieldId;
    int recordsPerKey;
    int fileNo;

    std::size_t BlockSize() const { return static_cast<std::size_t>(recordsPerKey) * recordSize; }
    std::size_t PixelArea() const { return BlockSize() - 16; }
    // Whether a picture of this size fits one key image block.
    bool Fits(int w, int h) const
    {
        return w > 0 && h > 0 && static_cast<std::size_t>(w) * h * 2 <= PixelArea();
    }
};

inline constexpr KeyFileTable kKeyFile910{300, 192, 168, 24, 200, 30, 312, 910};
inline constexpr KeyFileTable kKeyFile909{700, 72, 58, 24, 200, 30, 42, 909};
// The table of a file number (910 or 909); null for any other.
const KeyFileTable* KeyFileTableOf(int fileNo);

// 16-bit form of one pixel.
std::uint16_t KeyPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// One key image block; the picture must fit (KeyFileTable::Fits).
std::string EncodeKeyBlock(const KeyFileTable& table, const RgbImage& picture);

// Appends the key image block of a bitmap file to out; false (out unchanged) when the bitmap
// cannot be decoded or does not fit. 24-bit bitmaps go straight from their rows to the block.
bool AppendKeyBlock(const KeyFileTable& table, std::string_view bitmap, std::string& out);

// The whole file for these pictures, in button order.
std::string BuildKeyFile(const KeyFileTable& table, EcrLayout layout, const std::vector<RgbImage>& pictures,
                         const EcrStamp& stamp);

// Reads the key images from the data part of a touch key file (the header blocks are not
// read): up to table.listMax pictures, stopping at the end of the file. False, with no
// pictures, for a truncated image header or pixel row, an empty picture, or a picture that
// does not fit its block.
bool DecodeKeyFile(std::string_view file, EcrLayout layout, const KeyFileTable& table, std::vector<RgbImage>& pictures);

// "%03d_%03d.BMP": the picture of button `button` (from 1) of a file.
std::string KeyBitmapName(int fileNo, int button);
