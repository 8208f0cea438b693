#pragma once
// The program editor's start-up decisions, without a window: what the command line asks for,
// which editor a file's screen type selects, which face the editor font has for the user's
// language, and how the font size is kept between runs.

#include "CIniFileImage.h"

#include <string>
#include <string_view>
#include <vector>

struct PgmCommandLine {
    std::string path;        // empty: the file dialog chooses
    bool allFields = false;  // "/S": fields the profile hides or locks are shown and editable
    bool operator==(const PgmCommandLine&) const = default;
};

// The arguments as the program receives them. An argument holding double quotes (a command line
// passed whole, as a Windows caller writes it) is split at them; blank and empty tokens are
// skipped and only the first three tokens count. A token that reads "/S" (any case, blanks
// around it ignored) sets the all-fields mode; any other is the path, a later one winning.
PgmCommandLine ParsePgmCommandLine(const std::vector<std::string>& args);

// The editors, chosen by the profile's screen type of the file.
enum class PgmDocKind { Program, TaxTable, Logo, None };
PgmDocKind PgmDocKindFor(int screenType);
// The comment the file dialog shows for a file of that screen type. A logo's bitmap file keeps
// its comment between its colour table and its dots, so it is read there (empty for a bitmap the
// logo editor cannot read); every other file, a ".DAT" logo included, through GetComment.
std::string PgmFileComment(const std::string& path, int screenType);
// The main window's caption for a kind ("" for None).
const char* PgmDocKindTitle(PgmDocKind kind);

// The Windows language identifier of a locale name such as "ja_JP.UTF-8" (0409 when unknown),
// as four upper-case hexadecimal digits.
std::string PgmLanguageId(std::string_view locale);
// The language identifier of this process's locale (LC_ALL, else LC_MESSAGES, else LANG).
std::string PgmSystemLanguageId();

// The face named for the language in the "LANGUAGE" section of the ECR's definition file:
// entries whose value begins with the identifier (upper-case hexadecimal) and a separator give
// the rest of the value; "Courier" when no entry matches.
std::string PgmEditorFontFace(const CIniFileImage& definition, std::string_view languageId);
// The same for the current branch's ECR.
std::string PgmEditorFontFace();

// Font sizes in tenths of a point.
inline constexpr int kPgmFontSmall = 120;
inline constexpr int kPgmFontLarge = 240;
// Zoom: 120 becomes 240, every other size 120.
int PgmZoomToggle(int size);
// The size the view starts with for the stored value: the toggle of the stored size (240 when
// it is neither 120 nor 240), so that a first start shows 12 points.
int PgmStartFontSize(int stored);
// The value stored on closing: the size the next Zoom would switch to.
int PgmStoredFontValue(int current);
