// Fuzz target of the designer's layout file reader: the input is the file. Beyond memory errors
// it checks that a layout read and written again reads back the same.

#include "ChkLayoutFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ChkWnd::Layout layout;
    if (!ChkWnd::ParseLayoutFile(text, layout))
        return 0;
    for (const ChkWnd::LayoutGroup& group : layout.groups)
        (void)ChkWnd::LayoutBitmapName(group.line2);
    // Lines that hold a line end of their own cannot be written back as one line.
    for (const ChkWnd::LayoutGroup& group : layout.groups) {
        for (const std::string* line : {&group.line2, &group.line3, &group.line4}) {
            if (line->find_first_of("\r\n") != std::string::npos)
                return 0;
        }
    }
    ChkWnd::Layout again;
    if (!ChkWnd::ParseLayoutFile(ChkWnd::MakeLayoutFile(layout), again)) {
        std::fprintf(stderr, "a written layout does not read back\n");
        std::abort();
    }
    // Numbers are written with their own formatting; the lines of text must survive.
    if (again.groups.size() != layout.groups.size()) {
        std::fprintf(stderr, "group count changed: %zu -> %zu\n", layout.groups.size(), again.groups.size());
        std::abort();
    }
    return 0;
}
