#pragma once
// What the launcher shows and stores, decided over the definition files without a window: the
// branch bar, the functions a branch may use, the branch the operator picks, where the window
// goes and which tool program a function starts. It keeps nothing: every call reads the files
// as they are now, because the screens and programs started from the launcher change them.

#include "JexAplaFunctions.h"
#include "JexTypes.h"
#include "ScreenDefinitionRecords.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// The branch bar as it is to be shown.
struct JexAplaBar {
    CStringList branches;  // every branch of the branch list, sorted as the operator reads them
    int selected = -1;     // the current branch's entry; -1 when it is not in the list
    std::string branch;    // the current branch and ECR model as stored; the model is shown
    std::string ecrModel;  // even when the branch is not in the list
};

enum class JexAplaChoice {
    Stored,     // the branch and its ECR model are the current ones now
    BadName,    // the name cannot stand as a folder name or INI key: nothing stored
    NotListed,  // the branch left the branch list since the bar was filled: nothing stored
    NotStored,  // the screen definition could not be written
};

class CJexAplaRules {
public:
    // False when the base definition names no data folder (or cannot be found).
    bool HasDataFolder() const;

    JexAplaBar ReadBar() const;

    // The functions offered for a branch: those both its ECR model and the launcher's entry of
    // the screen definition enable, or branch management and version information when that
    // leaves nothing.
    std::uint32_t FunctionMask(std::string_view branch) const;

    // Makes a branch of the bar the current one, with the ECR model the branch list gives it.
    JexAplaChoice ChooseBranch(std::string_view name) const;
    // What the operator is told about a choice that was not stored ("" for Stored).
    std::string ChoiceMessage(JexAplaChoice choice, std::string_view name) const;

    // The launcher's stored window rectangle; none when it cannot be read or is empty.
    std::optional<_ScreenDefinition_Rect> StoredWindow() const;
    // Where a window of the given size goes: the stored left and top when the stored rectangle
    // has exactly that size and lies at least partly on one of the screens (so that a window
    // saved on a screen that has since gone does not open out of reach); none otherwise.
    static std::optional<std::pair<int, int>> WindowPlace(const std::optional<_ScreenDefinition_Rect>& stored,
                                                          int width, int height,
                                                          std::span<const _ScreenDefinition_Rect> screens);
    // Stores the window rectangle (nothing else of the launcher's entry).
    bool StoreWindow(const _ScreenDefinition_Rect& rect) const;

    // The tool program a function starts: folder / program name, where an empty folder means the
    // folder of the running program. Empty for a function that starts no program, or when the
    // program folder cannot be had.
    std::string ToolPath(JexAplaFunc func, std::string_view folder = {}) const;
    // What the operator is told before a tool program is started from `path` (ToolPath): empty
    // when the path names a program file that may be run; otherwise which program is missing and
    // where it was looked for.
    static std::string ToolMissingMessage(std::string_view program, std::string_view path);
    // What the operator is told when the program was there but did not start.
    static std::string ToolNotStartedMessage(std::string_view program, std::string_view path);
};
