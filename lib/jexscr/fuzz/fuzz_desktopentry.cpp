// Fuzz target: any desktop entry text gives a command no longer than the text, without blanks
// at either end, and any entry name is looked up without leaving the data folders. The first
// byte chooses whether the rest is an entry's text or an entry's name.

#include "FindBmpEditor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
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
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        const std::string command = bmpeditor::CommandFromDesktopEntry(bytes);
        Check(command.size() <= bytes.size());
        if (!command.empty()) {
            Check(command.front() != ' ' && command.front() != '\t');
            Check(command.back() != ' ' && command.back() != '\t');
        }
    } else {
        // No data folder holds anything here: whatever the name, nothing is found.
        Check(bmpeditor::FindDesktopFile(bytes, {"/nonexistent-jex-fuzz"}).empty());
    }
    return 0;
}
