#pragma once
// The image file (FILE796P.TXT to FILE799P.TXT): a full-screen picture of 1024 x 768 pixels in
// the ECR's 15-bit colour, written as hexadecimal units of four digits in 9833 record lines of
// 80 units. Record 1 begins with a 16-byte image header; the units after the last pixel are
// "0000" up to the end of the last record.

#include "EcrTextFile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ChkWnd {

inline constexpr int kImageRecords = 9833;
inline constexpr int kUnitsPerRecord = 80;
inline constexpr std::size_t kImageHeaderSize = 16;

// 24-bit pixels, three bytes each (red, green, blue), rows from the top.
struct PixelView {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;   // bytes from one row to the next
};

// The 16-byte header of a picture of w x h pixels.
std::vector<std::uint8_t> ImageHeader(int width, int height);

// The ECR's 16-bit value of a pixel: five bits each of red, green and blue.
constexpr std::uint16_t Pixel15(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<std::uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

// The three header lines of an image file with number fileNo: a new C line, then the old file's
// first line when it is an H line and its second when that is an F line, new lines otherwise.
std::string ImageFileHeader(int fileNo, std::string_view oldBytes, bool haveOld,
                            const EcrText::DateTime& when);

// The number of record lines of a picture: 9833 for the full screen of 1024 x 768, otherwise as
// many as its header and pixels fill.
int ImageRecordCount(int width, int height);

// Writes the header lines and the record lines of a picture; false when a write fails or the
// picture is empty.
bool WriteImageFile(std::FILE* out, const std::string& header, const PixelView& pixels);

enum class ImageReadStatus { Ok, BrokenHeader, Truncated };
// The message of a read failure.
const char* ImageReadText(ImageReadStatus status);

// Reads the pixels of an image file into a 1024 x 768 RGB buffer (3 bytes a pixel, rows of
// 3072 bytes); a header with no bytes per row leaves the buffer white.
ImageReadStatus ParseImageFile(std::string_view bytes, std::vector<std::uint8_t>& rgb);

} // namespace ChkWnd
