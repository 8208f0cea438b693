// Fuzz target: file bytes shown on a screen and taken back must come out unchanged in every
// code page, a cut must stay inside the text and its capacity, and the filtered edit field's
// rules must take any text. The first byte chooses the code page and the capacity.

#include "JexDisplayText.h"
#include "ParsedEditRules.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* kCodePages[] = {"", "Shift_JIS", "EUC-JP", "windows-1252", "GB18030", "Big5"};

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
    const std::uint8_t selector = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // A code page this Qt cannot convert keeps the previous one; the checks hold for any.
    JexSetDisplayCodePage(kCodePages[selector % std::size(kCodePages)]);

    const QString shown = JexToDisplay(bytes);
    bool ok = false;
    Check(JexFromDisplay(shown, &ok) == bytes);
    Check(ok);

    const std::size_t capacity = selector >> 2;
    const std::size_t cut = JexCutLength(bytes, capacity);
    Check(cut <= bytes.size());
    Check(cut <= capacity || bytes.size() <= capacity);
    Check(bytes.size() > capacity || cut == bytes.size());

    // Typed text that Latin-1 has no byte for is reported, never dropped without a word.
    if (JexDisplayCodePage() == "ISO-8859-1") {
        const QString typed = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        const std::string back = JexFromDisplay(typed, &ok);
        bool fits = true;
        for (const QChar c : typed)
            fits = fits && (c.unicode() <= 0xFF || (c.unicode() >= 0xDC00 && c.unicode() <= 0xDCFF));
        Check(ok == fits && back.size() == std::size_t(typed.size()));
    }

    if (const std::optional<int> value = ParsedEditNumber(bytes))
        Check(ParsedEditNumber(std::to_string(*value)) == value);
    const int minimum = -int(selector);
    const int maximum = int(selector);
    for (const int step : {1, -1}) {
        if (const std::optional<int> next = ParsedEditStep(bytes, step, minimum, maximum))
            Check(*next >= minimum && *next <= maximum && ParsedEditNumber(bytes) == *next - step);
    }
    bool hasPoint = false;
    for (const char32_t c : shown.toUcs4()) {
        const std::uint16_t classes = ParsedEditCharClass(c, true, hasPoint);
        Check(ParsedEditAccepts(PES_ALL, c, true, hasPoint));
        Check(classes == 0 || !ParsedEditAccepts(0, c, true, hasPoint));
        hasPoint = hasPoint || c == U'.';
    }
    return 0;
}
