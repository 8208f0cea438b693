// Fuzz target for the tax table document: the input is the file, its first byte chooses the
// widths of the items and where the break point count lies. Beyond memory errors it checks what
// the editor promises: every record unpacked and packed back without a change leaves the file
// byte for byte as it was, and a packed record never reaches past its own line.

#include "CTaxDoc.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<CTaxTable> items;
    const int widths[] = {6, 4, 2, 2, 2, 4, 4, 4};
    for (int i = 0; i < 8; ++i)
        items.emplace_back("item", (mode & 1) && i == 5 ? 2 : widths[i], i == 0 ? (mode >> 1) % 5 : 0, 0);
    for (int i = 0; i < 1 + (mode >> 4); ++i)
        items.emplace_back("BP", 2, 0, 0);
    const bool slot = (mode & 8) != 0;
    CTaxDoc doc{CCutilProfile(std::string())};
    if (doc.LoadBytes(bytes, "n:P0025:", items, slot, 13 + (mode >> 4)) != CTaxDoc::LoadResult::Ok)
        return 0;
    const std::string loaded = doc.Bytes();
    const std::size_t records = std::min<std::size_t>(doc.GetRecordCount(), 32);
    for (std::size_t r = 0; r < records; ++r) {
        doc.LoadRecord(r);
        FUZZ_CHECK(TaxRules::TakeBack(doc.Items(), TaxRules::Show(doc.Items())) == -1);
        const std::string before = doc.Bytes();
        const bool stored = doc.StoreRecord(r);
        FUZZ_CHECK(doc.Bytes().size() == before.size());
        // Unchanged items give unchanged digits; only the count's two digits may be new.
        if (!slot)
            FUZZ_CHECK(doc.Bytes() == before);
        if (!stored)
            FUZZ_CHECK(doc.Bytes() == before);
    }
    if (!slot)
        FUZZ_CHECK(doc.Bytes() == loaded);
    return 0;
}
