// Fuzz target: the journal data file's readers (machine number and date of both forms, and the
// whole conversion into a text journal) over any bytes.

#include "JournalData.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)JrnReadBinaryStamp(bytes);
    (void)JrnReadTextStamp(bytes);
    (void)JrnToText(bytes, "MZ4150");
    return 0;
}
