// Fuzz target: the WAV check ends on any bytes and a playable verdict always points at a data
// chunk inside the file.

#include "WavCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    WavInfo info;
    if (CheckWav(bytes, bytes.size(), info) == WavError::None &&
        (info.dataOffset > bytes.size() || info.dataSize > bytes.size() - info.dataOffset || info.channels == 0))
        std::abort();
    // A longer file than the bytes seen (the check reads only the start of a file).
    (void)CheckWav(bytes, bytes.size() + 1000, info);
    return 0;
}
