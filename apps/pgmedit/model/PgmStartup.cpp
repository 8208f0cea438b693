/*
 * Turns the start-up inputs into the editor's choices. Command-line tokens give a path and the
 * all-fields switch, and a profile screen type gives the editor kind, caption and file-dialog
 * comment. The locale gives a language identifier that picks the font face from the ECR definition
 * file, and the stored font size gives the size the view starts with. None of the functions keeps
 * state; PgmEditorFontFace() chains the locale lookup, the definition path and the LANGUAGE
 * section search.
 */
#include "PgmStartup.h"

#include "CBmpDoc.h"
#include "CCutilProfile.h"
#include "CDefScrInfo.h"
#include "EcrTextFile.h"
#include "JexFunc.h"
#include "JexText.h"
#include "JexTypes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

std::string Trim(std::string_view text) { return std::string(JexTrim(text)); }

bool IsSwitchS(std::string_view token)
{
    const std::string trimmed = Trim(token);
    return trimmed.size() == 2 && trimmed[0] == '/' && (trimmed[1] == 's' || trimmed[1] == 'S');
}

}  // namespace

PgmCommandLine ParsePgmCommandLine(const std::vector<std::string>& args)
{
    std::vector<std::string> tokens;
    for (const std::string& arg : args) {
        std::size_t begin = 0;
        // Each argument is cut at every double quote, and the piece after the last quote is taken
        // too. Example: the one argument `"C:\a b.pgm" /s` gives "", "C:\a b.pgm" and " /s", and
        // the empty first piece is skipped. Tokens are stored untrimmed, so a path keeps any
        // blanks around it.
        while (begin <= arg.size()) {
            const std::size_t quote = std::min(arg.find('"', begin), arg.size());
            const std::string token = arg.substr(begin, quote - begin);
            if (!Trim(token).empty())
                tokens.push_back(token);
            begin = quote + 1;
        }
    }
    PgmCommandLine line;
    // The three-token limit counts only the tokens kept above.
    for (std::size_t i = 0; i < tokens.size() && i < 3; ++i) {
        if (IsSwitchS(tokens[i]))
            line.allFields = true;
        else
            line.path = tokens[i];
    }
    return line;
}

PgmDocKind PgmDocKindFor(int screenType)
{
    switch (screenType) {
    case 0:
        return PgmDocKind::Program;
    case 1:
        return PgmDocKind::TaxTable;
    case 2:
        return PgmDocKind::Logo;
    default:
        return PgmDocKind::None;
    }
}

std::string PgmFileComment(const std::string& path, int screenType)
{
    std::string comment;
    // Only a logo file with the bitmap suffix that is not a DAT name is read as a bitmap; every
    // other case goes through GetComment.
    if (PgmDocKindFor(screenType) != PgmDocKind::Logo || !BmpLogo::HasSuffix(path) || BmpLogo::IsDatName(path)) {
        GetComment(path, comment, screenType);
        return comment;
    }
    // A logo bitmap is small; anything far larger is not one the editor opens.
    constexpr std::uintmax_t kLargest = 64ull << 20;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::string bytes;
    if (error || size > kLargest || EcrText::ReadWholeFile(path, bytes) != EcrText::Error::None)
        return comment;
    const BmpLogo::ReadResult read = BmpLogo::ReadBitmap(bytes);
    if (read.error == BmpLogo::ReadError::None)
        comment = read.comment;
    return comment;
}

const char* PgmDocKindTitle(PgmDocKind kind)
{
    switch (kind) {
    case PgmDocKind::Program:
        return "Auto Program Edit";
    case PgmDocKind::TaxTable:
        return "Tax Table";
    case PgmDocKind::Logo:
        return "Graphic Logo";
    case PgmDocKind::None:
        break;
    }
    return "";
}

std::string PgmLanguageId(std::string_view locale)
{
    static constexpr struct {
        std::string_view prefix;  // language, or language_TERRITORY where it matters
        const char* id;
    } kIds[] = {
        {"ja", "0411"},    {"ko", "0412"},    {"zh_TW", "0404"}, {"zh_HK", "0C04"}, {"zh", "0804"},
        {"de", "0407"},    {"fr", "040C"},    {"es", "0C0A"},    {"it", "0410"},    {"nl", "0413"},
        {"pt_BR", "0416"}, {"pt", "0816"},    {"ru", "0419"},    {"pl", "0415"},    {"cs", "0405"},
        {"hu", "040E"},    {"tr", "041F"},    {"el", "0408"},    {"sv", "041D"},    {"da", "0406"},
        {"fi", "040B"},    {"nb", "0414"},    {"th", "041E"},    {"en_GB", "0809"}, {"en", "0409"},
    };
    // The first match wins, so each language_TERRITORY entry stands before its bare language.
    // "zh_TW.UTF-8" gives 0404, while "zh_CN" passes zh_TW and zh_HK and gets 0804 from "zh".
    for (const auto& entry : kIds) {
        if (locale.substr(0, entry.prefix.size()) != entry.prefix)
            continue;
        // "en" must not match "eng"; a territory or code set may follow.
        const std::size_t n = entry.prefix.size();
        if (locale.size() == n || locale[n] == '_' || locale[n] == '.' || locale[n] == '@')
            return entry.id;
    }
    return "0409";
}

std::string PgmSystemLanguageId()
{
    // Variables that are unset or set but empty are skipped, in this order; when none has a value
    // the result is 0409.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return PgmLanguageId(value);
    }
    return "0409";
}

std::string PgmEditorFontFace(const CIniFileImage& definition, std::string_view languageId)
{
    CStringList keys;
    definition.GetIniFileKeyList("LANGUAGE", keys);
    for (const std::string& key : keys) {
        std::string value;
        definition.GetIniFileString("LANGUAGE", key, value);
        // The identifier is compared as written: lower-case letters never match.
        if (value.size() > 5 && std::string_view(value).substr(0, 4) == languageId)
            return value.substr(5);
    }
    return "Courier";
}

std::string PgmEditorFontFace()
{
    std::string path;
    if (!CCutilProfile().MakeECRInfoPath("", path))
        return "Courier";
    CIniFileImage definition;
    definition.Load(path);
    return PgmEditorFontFace(definition, PgmSystemLanguageId());
}

int PgmZoomToggle(int size) { return size == kPgmFontSmall ? kPgmFontLarge : kPgmFontSmall; }

int PgmStartFontSize(int stored)
{
    // This round-trips with PgmStoredFontValue: closing at 240 stores 120, which starts the next
    // run at 240; closing at 120 stores 240, which starts it at 120. A missing or unknown stored
    // value starts at 120.
    return PgmZoomToggle(stored == kPgmFontSmall || stored == kPgmFontLarge ? stored : kPgmFontLarge);
}

int PgmStoredFontValue(int current) { return current == kPgmFontLarge ? kPgmFontSmall : kPgmFontLarge; }
