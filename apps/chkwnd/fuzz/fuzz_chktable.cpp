// Fuzz target of the table file and image file readers: the input is the file. A table file
// that reads as good must write back to bytes that read as the same table.

#include "ChkImageFile.h"
#include "ChkTableFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ChkWnd::ObjectTable table;
    if (ChkWnd::ParseTableFile(bytes, table) == ChkWnd::TableReadStatus::Ok) {
        const std::string header = ChkWnd::KeptHeader(bytes, ChkWnd::NewTableHeader({}));
        ChkWnd::ObjectTable again;
        ChkWnd::ParseTableFile(ChkWnd::MakeTableFile(header, table), again);
        for (std::size_t i = 0; i < table.size(); ++i) {
            // unused records are written as zeros
            if (table[i].IsUsed() && !(again[i] == table[i])) {
                std::fprintf(stderr, "record %zu changed on the way back\n", i);
                std::abort();
            }
        }
    } else if (!(table == ChkWnd::ObjectTable{})) {
        std::fprintf(stderr, "a wrong file left records behind\n");
        std::abort();
    }
    std::vector<std::uint8_t> rgb;
    ChkWnd::ParseImageFile(bytes, rgb);
    if (rgb.size() != 1024u * 768u * 3u)
        std::abort();
    return 0;
}
