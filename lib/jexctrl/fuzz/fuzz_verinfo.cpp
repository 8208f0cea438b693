// Fuzz target of the version block reader: any bytes are scanned without a crash or an
// overread, the answer does not depend on the piece size the scan reads in, and a text found
// is bytes of the input.
//
// Input: the first byte picks the piece size of the second scan; the rest is the file.

#include "detail/VerBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const char* const kNames[] = {"FileDescription", "ProductVersion", "comments", "", "X"};
const char* const kLanguages[] = {"040904b0", "041104B0", ""};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t chunk = 32 + data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (const char* lang : kLanguages) {
        for (const char* name : kNames) {
            std::string whole, pieces;
            const auto a = VerBlock::FindTextInBytes(bytes, lang, name, whole);
            const auto b = VerBlock::FindTextInBytes(bytes, lang, name, pieces, chunk);
            if (a != b || whole != pieces)
                std::abort();
            if (a == VerBlock::Lookup::Found && bytes.find(whole) == std::string_view::npos)
                std::abort();
        }
    }
    return 0;
}
