/*
 * Turns button pictures into the key image blocks of the touch key file and back. Each block is
 * table.BlockSize() bytes: the 16-byte header PutImageHeader writes, two bytes per pixel from
 * KeyPixel, then zeros. BuildKeyFile puts an ECR header in front of the blocks, AppendKeyBlock
 * makes one block straight from bitmap file bytes, and DecodeKeyFile walks the data part block by
 * block and rebuilds RGB pictures.
 */
#include "KeyDatFile.h"

#include <cstdio>

namespace {

void PutImageHeader(char* block, int width, int height);

// Big-endian: the bytes 0x00 0xC0 give 192. The caller makes sure at + 1 is in range.
std::uint32_t Be16(std::string_view in, std::size_t at)
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(in[at])) << 8) | static_cast<unsigned char>(in[at + 1]);
}

} // namespace

const KeyFileTable* KeyFileTableOf(int fileNo)
{
    if (fileNo == kKeyFile910.fileNo)
        return &kKeyFile910;
    if (fileNo == kKeyFile909.fileNo)
        return &kKeyFile909;
    return nullptr;
}

std::uint16_t KeyPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // Keeps the top 5 bits of each channel; red 255, green 128, blue 0 give (31 << 10) | (16 << 5)
    // = 0x7E00, and the top bit stays 0.
    return static_cast<std::uint16_t>(((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3));
}

std::string EncodeKeyBlock(const KeyFileTable& table, const RgbImage& picture)
{
    // A picture that does not fit gives an all-zero block instead of an error, so each button
    // keeps its place in the file.
    std::string block(table.BlockSize(), '\0');
    if (!table.Fits(picture.width, picture.height))
        return block;
    PutImageHeader(block.data(), picture.width, picture.height);
    std::size_t at = 16;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* px = picture.Pixel(x, y);
            const std::uint16_t v = KeyPixel(px[0], px[1], px[2]);
            block[at++] = static_cast<char>(v & 0xFF);
            block[at++] = static_cast<char>(v >> 8);
        }
    }
    return block;
}

namespace {

void PutImageHeader(char* block, int width, int height)
{
    // The length counts the pixel bytes and the header, not the whole block: 72 × 58 gives 8368.
    // Width, height and the row length width × 2 follow big-endian; every other header byte keeps
    // the zero of the freshly filled block.
    const std::uint32_t length = static_cast<std::uint32_t>(width * height * 2 + 16);
    block[1] = static_cast<char>(length >> 24);
    block[2] = static_cast<char>((length >> 16) & 0xFF);
    block[3] = static_cast<char>((length >> 8) & 0xFF);
    block[4] = static_cast<char>(length & 0xFF);
    block[10] = static_cast<char>(width >> 8);
    block[11] = static_cast<char>(width & 0xFF);
    block[12] = static_cast<char>(height >> 8);
    block[13] = static_cast<char>(height & 0xFF);
    block[14] = static_cast<char>((width * 2) >> 8);
    block[15] = static_cast<char>((width * 2) & 0xFF);
}

} // namespace

bool AppendKeyBlock(const KeyFileTable& table, std::string_view bitmap, std::string& out)
{
    BmpHeaders h;
    // The direct path takes only uncompressed 24-bit bitmaps with a plausible header; a negative
    // height marks rows stored top first.
    if (ReadBmpHeaders(bitmap, h) && h.bitCount == 24 && h.compression == 0 && h.planes == 1 && h.infoSize >= 40 &&
        h.width > 0 && h.height != 0 && h.height > -kBmpMaxSide && h.height < kBmpMaxSide) {
        const int width = h.width;
        const bool topDown = h.height < 0;
        const int height = topDown ? -h.height : h.height;
        // Rows are padded to 4 bytes: width 5 needs 15 bytes and takes 16.
        const std::uint64_t stride = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
        // Once the direct path is chosen, a bad offset or missing rows return false without trying
        // DecodeBmp.
        if (!table.Fits(width, height) || h.offBits < 54 || h.offBits > bitmap.size() ||
            stride * static_cast<std::uint64_t>(height) > bitmap.size() - h.offBits)
            return false;
        const std::size_t start = out.size();
        out.resize(start + table.BlockSize(), '\0');
        // The pointer is taken after resize, which may move the buffer.
        char* block = out.data() + start;
        PutImageHeader(block, width, height);
        auto* dst = reinterpret_cast<std::uint8_t*>(block + 16);
        const auto* pixels = reinterpret_cast<const std::uint8_t*>(bitmap.data()) + h.offBits;
        for (int y = 0; y < height; ++y) {
            // A bitmap stored bottom first has the picture's top row last.
            const std::uint8_t* src = pixels + static_cast<std::size_t>(topDown ? y : height - 1 - y) * stride;
            for (int x = 0; x < width; ++x, src += 3) {
                // Bitmap pixels are stored blue, green, red.
                const std::uint16_t v = KeyPixel(src[2], src[1], src[0]);
                *dst++ = static_cast<std::uint8_t>(v & 0xFF);
                *dst++ = static_cast<std::uint8_t>(v >> 8);
            }
        }
        return true;
    }
    RgbImage picture;
    // Fits is checked here because EncodeKeyBlock would write an all-zero block for a picture that
    // does not fit.
    if (DecodeBmp(bitmap, picture) != BmpError::None || !table.Fits(picture.width, picture.height))
        return false;
    out += EncodeKeyBlock(table, picture);
    return true;
}

std::string BuildKeyFile(const KeyFileTable& table, EcrLayout layout, const std::vector<RgbImage>& pictures,
                         const EcrStamp& stamp)
{
    EcrDataHeader header;
    header.layout = layout;
    header.fileNo = static_cast<std::uint16_t>(table.fileNo);
    header.fieldId = static_cast<std::uint16_t>(table.fieldId);
    header.recordSize = static_cast<std::uint32_t>(table.recordSize);
    // One block per picture: 3 pictures of file 909 give 3 × 42 = 126 records.
    header.recordCount = static_cast<std::uint32_t>(pictures.size() * table.recordsPerKey);
    header.stamp = stamp;
    std::string out = BuildEcrDataHeader(header);
    out.reserve(out.size() + pictures.size() * table.BlockSize());
    for (const RgbImage& picture : pictures)
        out += EncodeKeyBlock(table, picture);
    return out;
}

bool DecodeKeyFile(std::string_view file, EcrLayout layout, const KeyFileTable& table, std::vector<RgbImage>& pictures)
{
    pictures.clear();
    const std::size_t offset = EcrDataOffset(layout);
    // The data part starts after a header whose size depends on the layout.
    std::string_view data = file.size() > offset ? file.substr(offset) : std::string_view{};
    for (int button = 1; button <= table.listMax; ++button) {
        // Running out of data between blocks is success, even with fewer than listMax pictures.
        if (data.empty())
            return true;
        if (data.size() < 16)
            break;
        const int width = static_cast<int>(Be16(data, 10));
        const int height = static_cast<int>(Be16(data, 12));
        // Also catches an all-zero block, whose width and height read as 0.
        if (!table.Fits(width, height))
            break;
        const std::size_t pixelBytes = static_cast<std::size_t>(width) * height * 2;
        // Only the pixel bytes must be present; the padding of the last block may be missing.
        if (data.size() < 16 + pixelBytes)
            break;
        RgbImage picture;
        picture.width = width;
        picture.height = height;
        picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t at = 16 + (static_cast<std::size_t>(y) * width + x) * 2;
                const unsigned v = static_cast<unsigned char>(data[at]) | (static_cast<unsigned>(static_cast<unsigned char>(data[at + 1])) << 8);
                std::uint8_t* px = picture.Pixel(x, y);
                // Each 5-bit channel returns with its low 3 bits zero: 0x7E00 gives 248, 128, 0.
                px[0] = static_cast<std::uint8_t>(((v >> 10) & 31) << 3);
                px[1] = static_cast<std::uint8_t>(((v >> 5) & 31) << 3);
                px[2] = static_cast<std::uint8_t>((v & 31) << 3);
            }
        }
        pictures.push_back(std::move(picture));
        // The rest of the block may be missing at the end of the file.
        data = data.size() > table.BlockSize() ? data.substr(table.BlockSize()) : std::string_view{};
    }
    // Reached after listMax pictures or a break; a break always leaves fewer, so the pictures are
    // dropped.
    if (pictures.size() == static_cast<std::size_t>(table.listMax))
        return true;
    pictures.clear();
    return false;
}

std::string KeyBitmapName(int fileNo, int button)
{
    char name[32];
    // File 909, button 5 gives "909_005.BMP".
    std::snprintf(name, sizeof name, "%03d_%03d.BMP", fileNo, button);
    return name;
}
