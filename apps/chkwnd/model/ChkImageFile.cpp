/*
 * Converts between RGB pictures and the ECR image file text: ImageHeader builds the 16-byte
 * header, ImageFileHeader the three leading text lines, and WriteImageFile writes both followed by
 * record lines of hexadecimal units. ParseImageFile goes the other way, skipping the three text
 * lines, checking the header digits of record 1 and decoding units into a fixed 1024 x 768 RGB
 * buffer. Pixels travel as Pixel15 values whose low byte PutUnit writes first and ParseImageFile
 * reads first.
 */
#include "ChkImageFile.h"

#include "ChkWndGeometry.h"
#include "JexText.h"

#include <array>
#include <cstring>

namespace ChkWnd {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Takes one line off the front of rest, dropping the LF and a CR before it; a last line without LF
// is taken whole.
std::string_view NextLine(std::string_view& rest)
{
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// Two hexadecimal digits; -1 when either is not one.
int HexByte(const char* digits)
{
    const int high = JexHexValue(digits[0]);
    const int low = JexHexValue(digits[1]);
    return high < 0 || low < 0 ? -1 : high << 4 | low;
}

// The four digits of a pixel unit: low byte first.
void PutUnit(char* out, std::uint16_t value)
{
    // The low byte's digits come first: 0x7FFF (white) is written "FF7F".
    out[0] = kHex[(value >> 4) & 0xF];
    out[1] = kHex[value & 0xF];
    out[2] = kHex[(value >> 12) & 0xF];
    out[3] = kHex[(value >> 8) & 0xF];
}

} // namespace

std::vector<std::uint8_t> ImageHeader(int width, int height)
{
    // Size counts two bytes per pixel plus the header, e.g. 1024 x 768 gives 1572880; size, width,
    // height and bytes per row (two per pixel) are stored high byte first.
    const std::uint32_t size = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height) * 2 + 16;
    const std::uint32_t row = static_cast<std::uint32_t>(width) * 2;
    std::vector<std::uint8_t> header(kImageHeaderSize, 0);
    header[1] = static_cast<std::uint8_t>(size >> 24);
    header[2] = static_cast<std::uint8_t>(size >> 16);
    header[3] = static_cast<std::uint8_t>(size >> 8);
    header[4] = static_cast<std::uint8_t>(size);
    header[10] = static_cast<std::uint8_t>(width >> 8);
    header[11] = static_cast<std::uint8_t>(width);
    header[12] = static_cast<std::uint8_t>(height >> 8);
    header[13] = static_cast<std::uint8_t>(height);
    header[14] = static_cast<std::uint8_t>(row >> 8);
    header[15] = static_cast<std::uint8_t>(row);
    return header;
}

std::string ImageFileHeader(int fileNo, std::string_view oldBytes, bool haveOld,
                            const EcrText::DateTime& when)
{
    char line[160];
    // Only the C line is new each time; the H and F lines of an older file are kept when present,
    // so its date and file name carry over.
    std::snprintf(line, sizeof line, "\"C\",\"n:P%04u:\"\r\n", static_cast<unsigned>(fileNo));
    std::string header = line;
    std::string_view oldH;
    std::string_view oldF;
    if (haveOld) {
        oldH = NextLine(oldBytes);
        oldF = NextLine(oldBytes);
    }
    if (oldH.size() >= 2 && oldH[0] == '"' && (oldH[1] == 'H' || oldH[1] == 'h')) {
        header.append(oldH);
        header += "\r\n";
    } else {
        std::snprintf(line, sizeof line,
                      "\"h\",\"36\",\"01\",\"0000\",\"%02u%02u%02u\",\"%02u%02u\",\"0001\",\"01\",\"02\",\"9999\"\r\n",
                      when.year % 100, when.month % 100, when.day % 100, when.hour % 100, when.minute % 100);
        header += line;
    }
    if (oldF.size() >= 2 && oldF[0] == '"' && (oldF[1] == 'F' || oldF[1] == 'f')) {
        header.append(oldF);
        header += "\r\n";
    } else {
        std::snprintf(line, sizeof line, "\"f\",\"FILE%03u\",\"P\",\"P\",\"0001\"\r\n", static_cast<unsigned>(fileNo));
        header += line;
    }
    return header;
}

int ImageRecordCount(int width, int height)
{
    if (width == kEcrWidth && height == kEcrHeight)
        return kImageRecords;
    // Units are the eight the header fills plus one per pixel, e.g. 100 x 50 gives 5008 units and
    // so 63 records.
    const std::size_t units = kImageHeaderSize / 2 + static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return static_cast<int>((units + kUnitsPerRecord - 1) / kUnitsPerRecord);
}

bool WriteImageFile(std::FILE* out, const std::string& header, const PixelView& pixels)
{
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.width > 0xFFFF || pixels.height > 0xFFFF || !pixels.data)
        return false;
    const int records = ImageRecordCount(pixels.width, pixels.height);
    if (std::fwrite(header.data(), 1, header.size(), out) != header.size())
        return false;

    // One record line: "nnnnnn," + quote + 320 digits + quote + CR LF.
    constexpr std::size_t kDigits = kUnitsPerRecord * 4;
    std::array<char, 8 + kDigits + 3 + 1> record{};
    const std::vector<std::uint8_t> imageHeader = ImageHeader(pixels.width, pixels.height);
    const std::size_t total = static_cast<std::size_t>(pixels.width) * pixels.height;
    std::size_t pixel = 0;
    for (int number = 1; number <= records; ++number) {
        // The eight characters are six digits, a comma and a quote; snprintf's terminating NUL
        // lands on the first digit slot, which the units then overwrite.
        std::snprintf(record.data(), 9, "%06u,\"", static_cast<unsigned>(number) % 1000000u);
        char* unit = record.data() + 8;
        char* const end = unit + kDigits;
        // Record 1 gives its first 32 digits to the header, leaving room for 72 pixels.
        if (number == 1) {
            for (std::uint8_t byte : imageHeader) {
                *unit++ = kHex[byte >> 4];
                *unit++ = kHex[byte & 0xF];
            }
        }
        while (unit < end && pixel < total) {
            const std::size_t row = pixel / pixels.width;
            const std::size_t column = pixel % pixels.width;
            // Pixels are taken in row order, each row starting stride bytes after the last, so
            // rows may carry padding.
            const std::uint8_t* p = pixels.data + row * pixels.stride + column * 3;
            PutUnit(unit, Pixel15(p[0], p[1], p[2]));
            unit += 4;
            ++pixel;
        }
        if (unit < end)
            std::memset(unit, '0', static_cast<std::size_t>(end - unit));
        std::memcpy(end, "\"\r\n", 3);
        // Only the 331 characters of the line are written, never the spare slot.
        if (std::fwrite(record.data(), 1, 8 + kDigits + 3, out) != 8 + kDigits + 3)
            return false;
    }
    return true;
}

const char* ImageReadText(ImageReadStatus status)
{
    switch (status) {
    case ImageReadStatus::Ok: return "";
    case ImageReadStatus::BrokenHeader: return "broken header";
    case ImageReadStatus::Truncated: return "broken image file";
    }
    // Reached only for a value outside the three named statuses.
    return "";
}

ImageReadStatus ParseImageFile(std::string_view bytes, std::vector<std::uint8_t>& rgb)
{
    constexpr std::size_t kPixels = static_cast<std::size_t>(kEcrWidth) * kEcrHeight;
    // The buffer starts white, so pixels the file does not reach stay white.
    rgb.assign(kPixels * 3, 0xFF);
    // The C, H and F text lines come before record 1.
    for (int i = 0; i < 3; ++i)
        NextLine(bytes);
    std::string_view line = NextLine(bytes);
    if (line.size() > 1024)
        line = line.substr(0, 1024);
    if (line.size() < 8 + 2 * kImageHeaderSize)
        return ImageReadStatus::BrokenHeader;
    std::array<int, kImageHeaderSize> header{};
    for (std::size_t i = 0; i < kImageHeaderSize; ++i) {
        header[i] = HexByte(line.data() + 8 + 2 * i);
        if (header[i] < 0)
            return ImageReadStatus::BrokenHeader;
    }
    if (header[1] == 0 && header[2] == 0 && header[3] == 0 && header[4] == 0)
        return ImageReadStatus::BrokenHeader;
    if (header[14] == 0 && header[15] == 0)
        return ImageReadStatus::Ok;

    const std::uint64_t size = static_cast<std::uint64_t>(header[1]) << 24 | header[2] << 16 | header[3] << 8 | header[4];
    // Records needed: two digits per byte of size, 320 digits a record, rounded up; e.g. size
    // 1572880 gives 9831.
    const std::uint64_t records = (2 * size + 319) / 320;
    std::size_t pixel = 0;
    std::size_t skip = 2 * kImageHeaderSize;   // digits of the header in record 1
    for (std::uint64_t r = 0; r < records; ++r) {
        if (r > 0) {
            if (bytes.empty())
                return ImageReadStatus::Truncated;
            line = NextLine(bytes);
        }
        // Once the buffer is full the remaining records are still counted, so a file cut short
        // still returns Truncated.
        if (pixel >= kPixels)
            continue;   // the rest only has to be there
        // Units are four digits each from column 8, after the header digits in record 1; digits
        // past the 80th unit of a line are ignored.
        for (std::size_t at = 8 + skip; at + 4 <= line.size() && at < 8 + 4 * kUnitsPerRecord && pixel < kPixels; at += 4) {
            const int low = HexByte(line.data() + at);
            const int high = HexByte(line.data() + at + 2);
            if (low < 0 || high < 0)
                return ImageReadStatus::Truncated;
            // E.g. "FF7F" gives 0x7FFF; each five-bit channel is shifted left three, so white
            // reads back as 248, 248, 248.
            const unsigned value = static_cast<unsigned>(high << 8 | low);
            std::uint8_t* p = rgb.data() + pixel * 3;
            p[0] = static_cast<std::uint8_t>(((value >> 10) & 0x1F) << 3);
            p[1] = static_cast<std::uint8_t>(((value >> 5) & 0x1F) << 3);
            p[2] = static_cast<std::uint8_t>((value & 0x1F) << 3);
            ++pixel;
        }
        skip = 0;
    }
    return ImageReadStatus::Ok;
}

} // namespace ChkWnd
