// Fuzz target of the INI engine: any bytes are read without a crash or an overread, and a
// change afterwards is read back and touches nothing but its own line.

#include "CIniFileImage.h"
#include "detail/IniText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const char* const kSections[] = {"A", "EXEC_ENV", "a", " [x", "", "BRANCH_LIST"};
const char* const kKeys[] = {"K", "ROOT_PATH", "k", "F01N", "bare", ";c"};

std::size_t CommonPrefix(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

std::size_t CommonSuffix(std::string_view a, std::string_view b, std::size_t limit)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && i < limit && a[a.size() - 1 - i] == b[b.size() - 1 - i])
        ++i;
    return i;
}

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view section = kSections[data[0] % 6];
    const std::string_view key = kKeys[(data[0] / 6) % 6];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string value;
    IniText::GetValue(bytes, section, key, value);
    Check(value.size() <= IniText::kMaxValue);
    // The parsed image answers exactly as the scanning reader does.
    CIniFileImage image;
    image.Parse(bytes);
    std::string imageValue;
    Check(image.GetIniFileString(section, key, imageValue) == !value.empty());
    Check(imageValue == value);
    CStringList keys;
    IniText::ListKeys(bytes, section, keys);
    for (const std::string& k : keys) {
        std::string a, b;
        Check(IniText::GetValue(bytes, section, k, a) == image.GetIniFileString(section, k, b));
        Check(a == b);
    }
    for (const std::string& k : keys)
        Check(!k.empty() && k.size() <= bytes.size());

    if (IniText::IsStorableKey(key) && IniText::IsStorableSection(section)) {
        const std::string newValue = "v" + std::to_string(size);
        std::string changed = bytes;
        IniText::SetValue(changed, section, key, newValue);
        std::string back;
        Check(IniText::GetValue(changed, section, key, back));
        Check(back == newValue);
        // Outside the one line it wrote (plus a line end it may add to the line before), the
        // file is as it was.
        std::size_t prefix = CommonPrefix(bytes, changed);
        std::size_t suffix = CommonSuffix(bytes, changed, std::min(bytes.size(), changed.size()) - prefix);
        Check(changed.size() - prefix - suffix <= section.size() + key.size() + newValue.size() + 10);

        std::string removed = changed;
        Check(IniText::DeleteKey(removed, section, key));
        Check(removed.size() < changed.size());
        std::string gone = changed;
        Check(IniText::DeleteSection(gone, section));
    }
    return 0;
}
