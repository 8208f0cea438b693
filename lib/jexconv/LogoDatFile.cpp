/*
 * Turns a picture into the dot records of a print logo and turns column records back into a 1-bit
 * bitmap. ConvertLogo gets averaged grey levels from FitGrey, makes them black and white by error
 * diffusion into a width × height dot array with the picture centred, and packs that array per
 * column or per row, first dot in the most significant bit. DecodeLogoFile checks the file size
 * against the geometry, unpacks the column bits into padded rows with white as a set bit and
 * passes them to EncodeBmp1.
 */
#include "LogoDatFile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Grey levels of the picture scaled into a box of at most width × height, by averaging the
// source pixels that fall into each target pixel.
std::vector<int> FitGrey(const RgbImage& picture, int width, int height, int& fitW, int& fitH)
{
    // The picture keeps its size unless it exceeds a limit; it is never enlarged.
    fitW = picture.width;
    fitH = picture.height;
    if (fitW > width || fitH > height) {
        // Keep the proportions: the tighter of the two limits decides.
        if (static_cast<std::int64_t>(picture.width) * height > static_cast<std::int64_t>(picture.height) * width) {
            fitW = width;
            fitH = std::max(1, static_cast<int>(static_cast<std::int64_t>(picture.height) * width / picture.width));
        } else {
            fitH = height;
            fitW = std::max(1, static_cast<int>(static_cast<std::int64_t>(picture.width) * height / picture.height));
        }
    }
    std::vector<int> grey(static_cast<std::size_t>(fitW) * fitH);
    for (int y = 0; y < fitH; ++y) {
        // Target row y averages source rows y0 to y1 - 1; the max keeps at least one row in the
        // range.
        const int y0 = static_cast<int>(static_cast<std::int64_t>(y) * picture.height / fitH);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * picture.height / fitH));
        for (int x = 0; x < fitW; ++x) {
            const int x0 = static_cast<int>(static_cast<std::int64_t>(x) * picture.width / fitW);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<std::int64_t>(x + 1) * picture.width / fitW));
            std::int64_t sum = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* px = picture.Pixel(sx, sy);
                    // Weights in thousandths: dividing by 1000 times the pixel count gives 0..255,
                    // and pure white gives 255.
                    sum += 299 * px[0] + 587 * px[1] + 114 * px[2];
                }
            }
            grey[static_cast<std::size_t>(y) * fitW + x] =
                static_cast<int>(sum / (1000 * static_cast<std::int64_t>(y1 - y0) * (x1 - x0)));
        }
    }
    return grey;
}

} // namespace

LogoRecords ConvertLogo(const RgbImage& picture, int width, int height, LogoOrder order)
{
    // Black dots of the whole logo area, white where the picture does not reach.
    std::vector<std::uint8_t> black(static_cast<std::size_t>(width) * height, 0);
    // An empty picture or area leaves every dot white, while the records below still take their
    // full size.
    if (picture.width > 0 && picture.height > 0 && width > 0 && height > 0) {
        int fitW = 0;
        int fitH = 0;
        std::vector<int> grey = FitGrey(picture, width, height, fitW, fitH);
        // Centred, with an odd leftover on the right or bottom: 432 wide with a fit of 400 gives
        // left 16.
        const int left = (width - fitW) / 2;
        const int top = (height - fitH) / 2;
        // Floyd-Steinberg error diffusion: a pure black and white picture comes out unchanged.
        for (int y = 0; y < fitH; ++y) {
            for (int x = 0; x < fitW; ++x) {
                const int old = grey[static_cast<std::size_t>(y) * fitW + x];
                const int value = old < 128 ? 0 : 255;
                black[static_cast<std::size_t>(top + y) * width + left + x] = value == 0;
                // The error is negative when a grey below 255 was rounded up to white.
                const int error = old - value;
                const auto spread = [&](int dx, int dy, int part) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    // Error spreads only within the fitted area; dy is never negative, so ny needs
                    // no lower check.
                    if (nx >= 0 && nx < fitW && ny < fitH)
                        grey[static_cast<std::size_t>(ny) * fitW + nx] += error * part / 16;
                };
                // The four neighbours get 7, 3, 5 and 1 sixteenths, truncated by integer division.
                spread(1, 0, 7);
                spread(-1, 1, 3);
                spread(0, 1, 5);
                spread(1, 1, 1);
            }
        }
    }

    LogoRecords out;
    const bool columns = order == LogoOrder::Columns;
    const int dots = columns ? height : width;
    // Rounded up to whole bytes: a height of 100 gives 13 bytes, with the last 4 bits zero.
    out.recordSize = static_cast<std::uint32_t>((std::max(dots, 0) + 7) / 8);
    out.recordCount = static_cast<std::uint32_t>(std::max(columns ? width : height, 0));
    out.data.assign(static_cast<std::size_t>(out.recordSize) * out.recordCount, '\0');
    for (std::uint32_t r = 0; r < out.recordCount; ++r) {
        char* record = out.data.data() + static_cast<std::size_t>(r) * out.recordSize;
        for (int d = 0; d < dots; ++d) {
            const int x = columns ? static_cast<int>(r) : d;
            const int y = columns ? d : static_cast<int>(r);
            if (black[static_cast<std::size_t>(y) * width + x])
                record[d / 8] = static_cast<char>(record[d / 8] | (0x80 >> (d % 8)));
        }
    }
    return out;
}

LogoReadResult DecodeLogoFile(std::string_view file, EcrLayout layout, const LogoGeometry& geometry, std::string& bitmap)
{
    bitmap.clear();
    if (geometry.recordSize <= 0 || geometry.records <= 0)
        return LogoReadResult::Failed;
    // The defaults of 13 bytes and 432 records give 104 dots in 432 columns; with double height,
    // 26 bytes, 208 dots and 216 columns.
    const std::size_t bytesPerColumn = static_cast<std::size_t>(geometry.recordSize) * (geometry.doubleHeight ? 2 : 1);
    const std::size_t columns = static_cast<std::size_t>(geometry.records) / (geometry.doubleHeight ? 2 : 1);
    const std::size_t size = static_cast<std::size_t>(geometry.records) * geometry.recordSize;
    const std::size_t dots = bytesPerColumn * 8;
    // Uses the larger header size for both layouts and is skipped for double height.
    if (!geometry.doubleHeight && file.size() > size + kEcrDataOffsetLower)
        return LogoReadResult::Failed;
    const std::size_t offset = EcrDataOffset(layout);
    if (file.size() <= offset)
        return LogoReadResult::NoData;
    // Bytes after the logo's records are accepted up to the limit checked above.
    if (file.size() - offset < size)
        return LogoReadResult::Failed;
    // Columns is 0 when a double-height geometry has a single record.
    if (columns == 0)
        return LogoReadResult::Failed;

    const auto* data = reinterpret_cast<const std::uint8_t*>(file.data()) + offset;
    // Whole 32-bit words per row, so that a width that is not a multiple of 8 keeps every dot.
    const std::size_t rowBytes = (columns + 31) / 32 * 4;
    std::vector<std::uint8_t> rows(rowBytes * dots, 0);  // top row first, white = 1
    for (std::size_t y = 0; y < dots; ++y) {
        std::uint8_t* row = &rows[y * rowBytes];
        for (std::size_t x = 0; x < columns; ++x) {
            // Bit x × dots + y: with 104 dots, column 1 starts at bit 104, the top bit of byte 13,
            // which is the second record; with double height a column runs on into its second
            // record.
            const std::size_t bit = x * dots + y;
            const bool set = (data[bit / 8] >> (7 - bit % 8)) & 1;
            // A set bit prints black, so an unset one becomes a white 1 in the bitmap row.
            if (!set)
                row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
        }
    }
    bitmap = EncodeBmp1(static_cast<int>(columns), static_cast<int>(dots), rowBytes, rows);
    return LogoReadResult::Bitmap;
}

std::string LogoBitmapName(int number)
{
    char name[32];
    // 7 gives "BMP007.BMP".
    std::snprintf(name, sizeof name, "BMP%03d.BMP", number);
    return name;
}
