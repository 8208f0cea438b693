// Fuzz target: every reader of ECR data files (header blocks, touch keys, logo, sound) ends on
// any bytes in both layouts, gives whole pictures or none, and never reads past the input.

#include "EcrDataFile.h"
#include "KeyDatFile.h"
#include "LogoDatFile.h"
#include "SoundDatFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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
    EcrDataView view;
    if (ReadEcrDataFile(bytes, view) == EcrReadError::None) {
        Check(view.records.size() == std::uint64_t{view.header.recordSize} * view.header.recordCount);
        Check(view.records.data() >= bytes.data() && view.records.data() + view.records.size() <= bytes.data() + bytes.size());
    }
    for (const EcrLayout layout : {EcrLayout::Upper, EcrLayout::Lower}) {
        std::vector<RgbImage> pictures;
        if (DecodeKeyFile(bytes, layout, kKeyFile909, pictures))
            for (const RgbImage& p : pictures)
                Check(p.rgb.size() == static_cast<std::size_t>(p.width) * p.height * 3 && kKeyFile909.Fits(p.width, p.height));
        else
            Check(pictures.empty());
        std::string bitmap;
        const LogoGeometry geometry{4, 32, bytes.size() % 2 == 0};
        if (DecodeLogoFile(bytes, layout, geometry, bitmap) == LogoReadResult::Bitmap)
            Check(!bitmap.empty());
        std::string wav;
        if (ExtractSound(bytes, layout, wav))
            Check(wav.size() + EcrDataOffset(layout) == bytes.size());
    }
    return 0;
}
