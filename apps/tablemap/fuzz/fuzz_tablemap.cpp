// Fuzz target of the classic editor's readers: the input is taken as a table file and as a layout
// file. A table file read as good must keep every line outside the converted window when it is
// written again; a layout read once must read the same after it is written.

#include "TablemapFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Tablemap::TableRead read = Tablemap::ParseTableFile(bytes);
    if (read.count > 240 || read.records.size() != static_cast<std::size_t>(read.count))
        std::abort();
    if (!read.wrong) {
        const std::vector<ChkWnd::CChkObjRecord> window(2, Tablemap::MakeRecord(Tablemap::NewFunctionObject(
                                                                  Tablemap::kKindKeyRect, {10, 30, 50, 70})));
        const std::string written = Tablemap::MakeTableFile(797, read.count, true, bytes, window, 240, {});
        const Tablemap::TableRead again = Tablemap::ParseTableFile(written);
        const int third = read.count / 3;
        // When every record line was read (no record lines after other lines), only the window's
        // third changes and the file reads with the same count.
        int recordLines = 0;
        for (std::size_t at = 0; at < bytes.size();) {
            if (bytes[at] >= '0' && bytes[at] <= '9')
                ++recordLines;
            const std::size_t end = bytes.find('\n', at);
            at = end == std::string_view::npos ? bytes.size() : end + 1;
        }
        if (recordLines != read.count)
            return 0;
        if (again.wrong || again.count != read.count)
            std::abort();
        for (int i = 0; i < read.count; ++i) {
            const bool window = i >= third && i < 2 * third;
            if (!window && !(again.records[i] == read.records[i]))
                std::abort();   // the other windows as they were
        }
    }

    const Tablemap::LayoutRead layout = Tablemap::ParseLayout(bytes);
    if (layout.ok) {
        // Written once, a layout reads back to the same layout (texts as the file keeps them).
        const std::string written = Tablemap::MakeLayout(layout.background, layout.objects);
        const Tablemap::LayoutRead again = Tablemap::ParseLayout(written);
        if (!again.ok || Tablemap::MakeLayout(again.background, again.objects) != written) {
            std::fprintf(stderr, "a layout changed on the way back\n");
            std::abort();
        }
    }
    return 0;
}
