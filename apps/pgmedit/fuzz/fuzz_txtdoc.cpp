// Fuzz target for the program document's reading: the input is the file. The first byte chooses
// the comment and the padding rules. Beyond memory errors it checks what the editor builds on:
// every field reads as exactly its width, writing fields never changes the file's length nor any
// byte outside the written fields, and a search only reports matches inside the field.

#include "CTxtDoc.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

CFieldList Fields()
{
    CFieldList fields;
    fields.push_back(std::make_unique<CField>(1, 1, 4, FIELD_CLASS_PLUCODE, "PLU", 1, 1, "FFFF"));
    fields.push_back(std::make_unique<CField>(2, 2, 6, FIELD_CLASS_CHAR, "Text", 1, 1, "FFFFFF"));
    fields.push_back(std::make_unique<CField>(3, 3, 6, FIELD_CLASS_PRICE, "Price", 1, 1, "FFFFFF"));
    fields.push_back(std::make_unique<CField>(5, 6, 2, FIELD_CLASS_QTY, "Qty", 1, 1, "F0"));
    return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string comment = (mode & 1) ? "n:P0004:" : ((mode & 2) ? "" : "A longer comment than most");
    CTxtDoc doc;
    if (doc.LoadBytes(bytes, comment, (mode & 4) ? "MZ3900" : "MZ4150") != CTxtDoc::LoadResult::Ok)
        return 0;
    doc.SetFieldDefinitions(Fields());
    const std::string before = doc.Bytes();
    const std::size_t records = std::min<std::size_t>(doc.GetRecordCount(), 64);
    for (std::size_t r = 0; r <= records; ++r)
        for (int f = 0; f < doc.GetFieldCount(); ++f)
            FUZZ_CHECK(doc.GetField(r, f).size() == std::size_t(doc.GetFieldWidth(f)));

    std::string expected = before;
    for (std::size_t r = 0; r < records; ++r) {
        for (int f = 0; f < doc.GetFieldCount(); ++f) {
            const auto span = doc.FieldSpan(r, f);
            if (!doc.SetField(r, f, "9,9"))
                continue;
            FUZZ_CHECK(span && span->begin + std::size_t(doc.GetFieldWidth(f)) <= expected.size());
            const std::string written = PgmRules::PadValue("9,9", std::size_t(doc.GetFieldWidth(f)),
                                                           doc.GetFieldType(f), doc.GetPadding());
            expected.replace(span->begin, written.size(), written);
        }
    }
    FUZZ_CHECK(doc.Bytes() == expected);

    const std::string_view text = (mode & 8) ? "9" : "\",";
    for (const bool up : {false, true}) {
        const auto found = doc.Find(up ? doc.GetRecordCount() : 0, 1, text, up);
        if (found) {
            FUZZ_CHECK(found->record < doc.GetRecordCount());
            FUZZ_CHECK(doc.GetField(found->record, 1).substr(found->position, text.size()) == text);
        }
    }
    return 0;
}
