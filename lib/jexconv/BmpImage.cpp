/*
 * Reads and writes uncompressed Windows bitmaps. ReadBmpHeaders pulls the little-endian header
 * fields out with Le16 and Le32. DecodeBmp checks those fields against the byte count, copies any
 * colour table and expands each stored row into the top-down RGB image. EncodeBmp24 and EncodeBmp1
 * build their headers through Headers and write their rows bottom-up.
 */
#include "BmpImage.h"

namespace {

std::uint32_t Le16(std::string_view b, std::size_t at)
{
    // Lowest byte first, so the bytes 0x34 then 0x12 give 0x1234; each byte passes through
    // unsigned char so that one above 0x7F is not sign-extended.
    return static_cast<unsigned char>(b[at]) | (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}

std::uint32_t Le32(std::string_view b, std::size_t at)
{
    return Le16(b, at) | (Le16(b, at + 2) << 16);
}

// File header and information header of an uncompressed bitmap without colour table entries.
std::string Headers(int width, int height, int bits, std::uint32_t offBits, std::uint32_t imageSize)
{
    // The string starts as offBits zero bytes, so every field not set below stays zero: a
    // compression of 0 means uncompressed, and a colour-used count of 0 means a full table to the
    // decoder, which for one bit per pixel is two entries, the eight bytes from 54 to 62.
    std::string out(offBits, '\0');
    out[0] = 'B';
    out[1] = 'M';
    PutLe32(out, 2, offBits + imageSize);
    PutLe32(out, 10, offBits);
    PutLe32(out, 14, 40);
    PutLe32(out, 18, static_cast<std::uint32_t>(width));
    PutLe32(out, 22, static_cast<std::uint32_t>(height));
    PutLe16(out, 26, 1);
    PutLe16(out, 28, static_cast<std::uint32_t>(bits));
    PutLe32(out, 34, imageSize);
    return out;
}

} // namespace

void PutLe16(std::string& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutLe32(std::string& out, std::size_t at, std::uint32_t value)
{
    PutLe16(out, at, value & 0xFFFF);
    PutLe16(out, at + 2, value >> 16);
}

bool ReadBmpHeaders(std::string_view bytes, BmpHeaders& out)
{
    out = {};
    // 54 bytes are needed because the last field read, the colour-used count, ends at byte 50; the
    // information header's own size is only read here and is checked by DecodeBmp.
    if (bytes.size() < kBmpFileHeaderSize + kBmpInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    out.fileSize = Le32(bytes, 2);
    out.offBits = Le32(bytes, 10);
    out.infoSize = Le32(bytes, 14);
    out.width = static_cast<std::int32_t>(Le32(bytes, 18));
    out.height = static_cast<std::int32_t>(Le32(bytes, 22));
    out.planes = static_cast<std::uint16_t>(Le16(bytes, 26));
    out.bitCount = static_cast<std::uint16_t>(Le16(bytes, 28));
    out.compression = Le32(bytes, 30);
    out.sizeImage = Le32(bytes, 34);
    out.clrUsed = Le32(bytes, 46);
    return true;
}

BmpError DecodeBmp(std::string_view bytes, RgbImage& out)
{
    out = {};
    BmpHeaders h;
    if (!ReadBmpHeaders(bytes, h))
        return BmpError::NotBitmap;
    if (h.infoSize < kBmpInfoHeaderSize || h.planes != 1)
        return BmpError::NotBitmap;
    if (h.compression != 0)
        return BmpError::Unsupported;
    const int bits = h.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return BmpError::Unsupported;
    const bool topDown = h.height < 0;
    // Negating in 64 bits keeps the most negative height from overflowing.
    const std::int64_t height = topDown ? -std::int64_t{h.height} : h.height;
    if (h.width <= 0 || h.width > kBmpMaxSide || height <= 0 || height > kBmpMaxSide)
        return BmpError::BadSize;

    // Colour table: between the information header and the pixels.
    std::vector<std::uint8_t> table;
    if (bits <= 8) {
        // A colour-used count of 0 means the full table of 2 to the power bits entries, e.g. 256
        // for 8 bits; a larger count is refused.
        const std::uint32_t most = 1u << bits;
        const std::uint32_t entries = h.clrUsed == 0 ? most : h.clrUsed;
        if (entries > most)
            return BmpError::BadColourTable;
        const std::uint64_t start = kBmpFileHeaderSize + std::uint64_t{h.infoSize};
        const std::uint64_t end = start + std::uint64_t{entries} * 4;
        // The table must end before the pixels begin and inside the file, computed in 64 bits so
        // that a huge infoSize cannot wrap around.
        if (end > h.offBits || end > bytes.size())
            return BmpError::BadColourTable;
        table.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.begin() + static_cast<std::ptrdiff_t>(end));
    }

    // Each stored row is padded to a multiple of four bytes: 3 pixels at 24 bits take 72 bits, (72
    // + 31) / 32 = 3 words, 12 bytes; 10 pixels at 1 bit take one word, 4 bytes.
    const std::uint64_t stride = ((std::uint64_t{static_cast<std::uint32_t>(h.width)} * bits + 31) / 32) * 4;
    // offBits is checked against the file size before it is subtracted from it, so the remaining
    // count cannot wrap and every row then lies inside the bytes.
    if (h.offBits < kBmpFileHeaderSize + kBmpInfoHeaderSize || h.offBits > bytes.size() ||
        stride * static_cast<std::uint64_t>(height) > bytes.size() - h.offBits)
        return BmpError::Truncated;

    out.width = h.width;
    out.height = static_cast<int>(height);
    out.rgb.assign(static_cast<std::size_t>(out.width) * out.height * 3, 0);
    const std::size_t entries = table.size() / 4;
    for (int y = 0; y < out.height; ++y) {
        // A bottom-up bitmap stores the picture's last row first, so output row y reads stored row
        // height - 1 - y.
        const std::int64_t stored = topDown ? y : height - 1 - y;
        const auto* row = reinterpret_cast<const std::uint8_t*>(bytes.data()) + h.offBits + stored * stride;
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t* px = out.Pixel(x, y);
            if (bits >= 24) {
                // Pixel bytes are stored blue, green, red; at 32 bits the fourth byte of each
                // pixel is skipped.
                const std::uint8_t* s = row + static_cast<std::size_t>(x) * (bits / 8);
                px[0] = s[2];
                px[1] = s[1];
                px[2] = s[0];
                continue;
            }
            const std::size_t bit = static_cast<std::size_t>(x) * bits;
            // Pixels are packed from the high bits of each byte: at 4 bits, x = 0 gives shift 4
            // and x = 1 gives shift 0; at 1 bit, x = 3 gives 8 - 1 - 3 = 4.
            const unsigned shift = 8 - bits - (bit % 8);
            const unsigned index = (row[bit / 8] >> shift) & ((1u << bits) - 1);
            if (index < entries) {  // an index past the table stays black
                // Table entries are four bytes, blue first, so red sits at offset 2.
                px[0] = table[index * 4 + 2];
                px[1] = table[index * 4 + 1];
                px[2] = table[index * 4];
            }
        }
    }
    return BmpError::None;
}

const char* BmpErrorText(BmpError error)
{
    switch (error) {
    case BmpError::None:
        return "";
    case BmpError::NotBitmap:
        return "The file is not a bitmap.";
    case BmpError::Unsupported:
        return "The bitmap is compressed or has an unsupported number of bits per pixel.";
    case BmpError::BadSize:
        return "The bitmap's width or height is out of range.";
    case BmpError::BadColourTable:
        return "The bitmap's colour table does not fit the file.";
    case BmpError::Truncated:
        return "The bitmap's pixels are cut short.";
    }
    return "";
}

std::string EncodeBmp24(const RgbImage& image)
{
    // Width 5 needs 15 bytes per row, stored in 16.
    const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * image.height);
    std::string out = Headers(image.width, image.height, 24, 54, imageSize);
    out.resize(54 + imageSize, '\0');
    for (int y = 0; y < image.height; ++y) {
        // The first image row goes into the last stored row, as a bottom-up bitmap needs.
        char* row = out.data() + 54 + static_cast<std::size_t>(image.height - 1 - y) * stride;
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* px = image.Pixel(x, y);
            row[x * 3] = static_cast<char>(px[2]);
            row[x * 3 + 1] = static_cast<char>(px[1]);
            row[x * 3 + 2] = static_cast<char>(px[0]);
        }
    }
    return out;
}

std::string EncodeBmp1(int width, int height, std::size_t rowBytes, const std::vector<std::uint8_t>& topDownRows)
{
    const std::uint32_t imageSize = static_cast<std::uint32_t>(rowBytes * height);
    std::string out = Headers(width, height, 1, 62, imageSize);
    // Colour 0 black (already zero), colour 1 white.
    out[58] = out[59] = out[60] = static_cast<char>(0xFF);
    out.reserve(62 + imageSize);
    // topDownRows must hold at least height × rowBytes bytes; its last row is appended first.
    for (int y = height - 1; y >= 0; --y)
        out.append(reinterpret_cast<const char*>(topDownRows.data()) + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    return out;
}
