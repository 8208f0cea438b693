#pragma once
// Windows bitmap files as the conversions meet them: the two headers, a decoder that turns any
// uncompressed 1, 4, 8, 24 or 32-bit bitmap (bottom-up or top-down) into plain RGB pixels, and
// the two encoders of the bitmaps that the reverse conversions write. Every size in a header is
// checked against the bytes that are really there before a pixel is read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kBmpFileHeaderSize = 14;
inline constexpr std::size_t kBmpInfoHeaderSize = 40;

struct BmpHeaders {
    std::uint32_t fileSize = 0;
    std::uint32_t offBits = 0;
    std::uint32_t infoSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows stored top-down
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::uint32_t clrUsed = 0;
};

// Little-endian numbers written into bytes already there, as the headers hold them.
void PutLe16(std::string& out, std::size_t at, std::uint32_t value);
void PutLe32(std::string& out, std::size_t at, std::uint32_t value);

// The 14-byte file header and the 40-byte information header; false when fewer than 54 bytes
// are there or the file does not start with "BM".
bool ReadBmpHeaders(std::string_view bytes, BmpHeaders& out);

// A picture in memory: rows from the top, three bytes (red, green, blue) per pixel.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t* Pixel(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
    std::uint8_t* Pixel(int x, int y) { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

enum class BmpError { None, NotBitmap, Unsupported, BadSize, BadColourTable, Truncated };

// Largest side the decoder accepts; far beyond any picture of an ECR.
inline constexpr int kBmpMaxSide = 8192;

BmpError DecodeBmp(std::string_view bytes, RgbImage& out);
const char* BmpErrorText(BmpError error);

// 24 bits per pixel, bottom-up, rows padded to 4 bytes, pixel data at offset 54.
std::string EncodeBmp24(const RgbImage& image);

// 1 bit per pixel, bottom-up, colour 0 black and 1 white, pixel data at offset 62. The rows
// are given top row first, each `rowBytes` long (a multiple of 4).
std::string EncodeBmp1(int width, int height, std::size_t rowBytes, const std::vector<std::uint8_t>& topDownRows);
