#include "JexDisplayText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool IsLatin1Name(const QByteArray& name)
{
    const QByteArray lower = name.toLower();
    return lower.isEmpty() || lower == "iso-8859-1" || lower == "iso8859-1" || lower == "latin1" ||
           lower == "latin-1";
}

// What the locale names but still means Latin-1 here: no code page at all, plain ASCII, or
// UTF-8 (which describes the terminal, not the ECR files).
bool LocaleMeansLatin1(const QByteArray& codeset)
{
    const QByteArray lower = codeset.toLower();
    return IsLatin1Name(codeset) || lower == "utf-8" || lower == "utf8" || lower == "ansi_x3.4-1968" ||
           lower == "ascii" || lower == "us-ascii";
}

bool Encode(const QByteArray& name, QStringView text, std::string& bytes);

struct CodePage {
    QByteArray name;  // empty: Latin-1
    // Bytes below 0x80 that an escaped text may show as themselves: the code page writes the
    // same character back as the same byte (some converters swap control codes).
    std::array<bool, 0x80> plain{};

    void Choose(const QByteArray& chosen)
    {
        name = chosen;
        for (char16_t byte = 0; byte < 0x80; ++byte) {
            std::string back;
            const QChar c(byte);
            plain[byte] = name.isEmpty() || (Encode(name, QStringView(&c, 1), back) && back == std::string(1, char(byte)));
        }
    }
};

CodePage& Current()
{
    static CodePage page = [] {
        CodePage initial;
        const QByteArray wanted = JexLocaleCodePage();
        const bool usable = !IsLatin1Name(wanted) && QStringDecoder(wanted.constData()).isValid() &&
                            QStringEncoder(wanted.constData()).isValid();
        initial.Choose(usable ? wanted : QByteArray());
        return initial;
    }();
    return page;
}

QString Escaped(const CodePage& page, std::string_view bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.append(byte < 0x80 && page.plain[byte] ? QChar(byte) : QChar(char16_t(kEscapeBase | byte)));
    }
    return text;
}

bool IsEscape(QChar c) { return c.unicode() >= kEscapeBase && c.unicode() <= (kEscapeBase | 0xFF); }

// Opening a converter costs far more than converting a short text, so each thread keeps the
// pair of the code page it used last. A converter's error flag stays set once raised (resetting
// its state does not clear it), so a converter that met an error is replaced.
struct Converters {
    QByteArray name;
    std::optional<QStringDecoder> decoder;
    std::optional<QStringEncoder> encoder;
};

Converters& ConvertersFor(const QByteArray& name)
{
    thread_local Converters cache;
    if (cache.name != name || !cache.decoder || !cache.encoder) {
        cache.name = name;
        cache.decoder.emplace(name.constData(), QStringConverter::Flag::Stateless);
        cache.encoder.emplace(name.constData(), QStringConverter::Flag::Stateless);
    }
    return cache;
}

// Decodes with the named code page; false when the converter reports the bytes as no clean
// text of it.
bool Decode(const QByteArray& name, std::string_view bytes, QString& text)
{
    Converters& converters = ConvertersFor(name);
    QStringDecoder& decoder = *converters.decoder;
    decoder.resetState();
    text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    const bool clean = decoder.isValid() && !decoder.hasError();
    if (!clean)
        converters.decoder.reset();
    return clean;
}

bool Encode(const QByteArray& name, QStringView text, std::string& bytes)
{
    Converters& converters = ConvertersFor(name);
    QStringEncoder& encoder = *converters.encoder;
    encoder.resetState();
    const QByteArray encoded = encoder.encode(text);
    bytes.append(encoded.constData(), std::size_t(encoded.size()));
    const bool clean = encoder.isValid() && !encoder.hasError();
    if (!clean)
        converters.encoder.reset();
    return clean;
}

// Whether the code page reads the bytes as characters that it writes back as the same bytes.
// A converter may swallow a character cut off at the end without reporting it, so the
// comparison, not the converter's error flag, decides.
bool ReadsBack(const QByteArray& name, std::string_view bytes, QString* read = nullptr)
{
    QString text;
    std::string back;
    const bool same = Decode(name, bytes, text) && Encode(name, text, back) && back == bytes &&
                      !std::any_of(text.cbegin(), text.cend(), IsEscape);
    if (read)
        *read = std::move(text);
    return same;
}

} // namespace

QByteArray JexLocaleCodePage()
{
    const char* locale = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    if (!locale)
        return "ISO-8859-1";
    QByteArray codeset(locale);
    const qsizetype dot = codeset.indexOf('.');
    if (dot < 0)
        return "ISO-8859-1";
    codeset = codeset.mid(dot + 1);
    const qsizetype at = codeset.indexOf('@');
    if (at >= 0)
        codeset.truncate(at);
    return LocaleMeansLatin1(codeset) ? QByteArray("ISO-8859-1") : codeset;
}

QByteArray JexDisplayCodePage()
{
    const CodePage& page = Current();
    return page.name.isEmpty() ? QByteArray("ISO-8859-1") : page.name;
}

bool JexSetDisplayCodePage(const QByteArray& name)
{
    if (IsLatin1Name(name)) {
        Current().Choose(QByteArray());
        return true;
    }
    if (!QStringDecoder(name.constData()).isValid() || !QStringEncoder(name.constData()).isValid())
        return false;
    Current().Choose(name);
    return true;
}

QString JexToDisplay(std::string_view bytes)
{
    const CodePage& page = Current();
    if (page.name.isEmpty())
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    // Shown as the code page reads it only when that reading gives back the very same bytes.
    QString text;
    if (ReadsBack(page.name, bytes, &text))
        return text;
    return Escaped(page, bytes);
}

std::string JexFromDisplay(const QString& text, bool* ok)
{
    bool clean = true;
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    const CodePage& page = Current();
    qsizetype runStart = 0;
    // Escaped bytes are written back as they were; the text between them goes through the
    // code page.
    auto flushRun = [&](qsizetype end) {
        if (end <= runStart)
            return;
        const QStringView run = QStringView(text).mid(runStart, end - runStart);
        if (page.name.isEmpty()) {
            for (const QChar c : run) {
                const bool fits = c.unicode() <= 0xFF;
                clean = clean && fits;
                bytes.push_back(fits ? char(c.unicode()) : '?');
            }
        } else {
            std::string encoded;
            if (!Encode(page.name, run, encoded))
                clean = false;
            bytes += encoded;
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsEscape(text[i]))
            continue;
        flushRun(i);
        bytes.push_back(char(text[i].unicode() & 0xFF));
        runStart = i + 1;
    }
    flushRun(text.size());
    if (ok)
        *ok = clean;
    return bytes;
}

std::size_t JexCutLength(std::string_view bytes, std::size_t capacity)
{
    if (bytes.size() <= capacity)
        return bytes.size();
    const CodePage& page = Current();
    if (page.name.isEmpty())
        return capacity;
    // No code page has characters longer than four bytes: look that far back for a clean end,
    // one whose characters give back exactly the bytes before it.
    for (std::size_t back = 0; back < 4 && back <= capacity; ++back) {
        const std::size_t length = capacity - back;
        if (ReadsBack(page.name, bytes.substr(0, length)))
            return length;
    }
    return capacity;
}
