// Fuzz target: any bytes given to the bitmap decoder give a picture whose pixels are all there
// or an error with no picture; a decoded picture encodes and decodes to the same pixels, and
// its touch-key block and logo records have exactly their sizes.

#include "BmpImage.h"
#include "KeyDatFile.h"
#include "LogoDatFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RgbImage picture;
    const BmpError error = DecodeBmp(bytes, picture);
    if (error != BmpError::None) {
        Check(picture.rgb.empty());
        return 0;
    }
    Check(picture.rgb.size() == static_cast<std::size_t>(picture.width) * picture.height * 3);
    // Keep the work small for large pictures.
    if (static_cast<std::size_t>(picture.width) * picture.height > 256 * 256)
        return 0;
    RgbImage again;
    Check(DecodeBmp(EncodeBmp24(picture), again) == BmpError::None && again.rgb == picture.rgb);
    if (kKeyFile909.Fits(picture.width, picture.height))
        Check(EncodeKeyBlock(kKeyFile909, picture).size() == kKeyFile909.BlockSize());
    const LogoRecords logo = ConvertLogo(picture, 64, 48, LogoOrder::Columns);
    Check(logo.recordSize == 6 && logo.recordCount == 64 && logo.data.size() == 6 * 64);
    return 0;
}
