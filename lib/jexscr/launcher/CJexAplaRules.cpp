/*
 * Answers the launcher's questions by reading the base, branch and screen definitions and the
 * control API afresh on every call. ReadBar reads the stored current branch and the branch list,
 * sorts the list and finds the current branch in it without regard to case. ChooseBranch checks a
 * picked name and writes it back, and ChoiceMessage turns its result into text for the operator.
 * The window rectangle goes from StoredWindow through WindowPlace to StoreWindow. ToolPath builds
 * a tool program's path, which ToolMissingMessage checks on disk before a start.
 */
#include "CJexAplaRules.h"

#include "CDefBaseInfo.h"
#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"
#include "CJexCtrlApi.h"
#include "JexPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Lowers only the ASCII letters A to Z; every other byte, including those of 0x80 and above,
// passes unchanged. Going through unsigned char keeps such bytes from turning negative, so they
// order after ASCII.
unsigned char Lower(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// Branch names compare without regard to case; names that differ only in case keep a fixed
// order, so that the list does not change between two rebuilds.
bool NameBefore(const std::string& a, const std::string& b)
{
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [](char x, char y) { return Lower(x) < Lower(y); });
    if (less)
        return true;
    const bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                      [](char x, char y) { return Lower(x) < Lower(y); });
    // Reached only when neither name is less without case. For "Abc" against "abc", neither is
    // less without case, so plain byte order decides: 'A' (65) < 'a' (97) puts "Abc" first.
    return !greater && a < b;
}

// The lengths are compared first, so std::equal never reads past the end of b.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Lower(x) == Lower(y);
           });
}

bool Overlaps(const _ScreenDefinition_Rect& a, const _ScreenDefinition_Rect& b)
{
    // Right and bottom are exclusive: a = {0,0,100,100} and b = {100,0,200,100} only touch, since
    // 100 < 100 fails, so they do not overlap.
    return std::int64_t{a.left} < b.right && std::int64_t{b.left} < a.right && std::int64_t{a.top} < b.bottom &&
           std::int64_t{b.top} < a.bottom;
}

} // namespace

// Only the emptiness of the root path decides; the result of GetEnvStrInfo is not looked at.
bool CJexAplaRules::HasDataFolder() const
{
    std::string root;
    CDefBaseInfo().GetEnvStrInfo(nullptr, DEFBS_ENV_ROOT_PATH, root);
    return !root.empty();
}

JexAplaBar CJexAplaRules::ReadBar() const
{
    JexAplaBar bar;
    _ScreenDefinition_CurrentInformation current;
    // When the current information cannot be read, branch and ECR model stay empty and selected
    // stays -1; the branch list is still read.
    if (CDefScrInfo().GetScrCurrInfo(nullptr, current)) {
        bar.branch = std::move(current.branchName);
        bar.ecrModel = std::move(current.ecrModel);
    }
    CDefBrnInfo().GetBrnList(nullptr, bar.branches);
    // The sort must come before the search, since selected is an index into the sorted list.
    std::sort(bar.branches.begin(), bar.branches.end(), NameBefore);
    if (!bar.branch.empty()) {
        // The match ignores case, so a stored "Main" selects "MAIN"; among entries differing only
        // in case, the first in sorted order wins.
        const auto found = std::find_if(bar.branches.begin(), bar.branches.end(),
                                        [&](const std::string& name) { return SameName(name, bar.branch); });
        if (found != bar.branches.end())
            bar.selected = static_cast<int>(found - bar.branches.begin());
    }
    return bar;
}

std::uint32_t CJexAplaRules::FunctionMask(std::string_view branch) const
{
    // Starts at 0, so a failed GetEnableMenu, whose result is not checked, hands 0 to
    // JexAplaEffectiveMask.
    std::uint32_t mask = 0;
    CJexCtrlApi().GetEnableMenu(branch, mask);
    return JexAplaEffectiveMask(mask);
}

JexAplaChoice CJexAplaRules::ChooseBranch(std::string_view name) const
{
    // The name is checked before any file is read, so a bad name never reaches the branch
    // definition.
    if (!CDefBrnInfo::IsValidBrnName(name))
        return JexAplaChoice::BadName;
    CDefBrnInfo branches;
    _BranchDefinition_ManagementInformation info;
    // A branch whose stored update time is damaged is still a branch with its ECR model.
    const JEXCTRL_ERRNO code = branches.GetOneBrnInfo(branches.GetBrnDefPath(), name, info);
    // Any other error, including a branch that is not found, counts as NotListed.
    if (code != JEXCTRL_OK && code != JEXCTRL_ERR_DATETIME)
        return JexAplaChoice::NotListed;
    // Built fresh, so only the branch name and ECR model carry values into SetScrCurrInfo.
    _ScreenDefinition_CurrentInformation current;
    current.branchName = std::string(name);
    current.ecrModel = info.ecrModel;
    if (!CDefScrInfo().SetScrCurrInfo(nullptr, current))
        return JexAplaChoice::NotStored;
    return JexAplaChoice::Stored;
}

std::string CJexAplaRules::ChoiceMessage(JexAplaChoice choice, std::string_view name) const
{
    // The name is quoted as given, whatever its case.
    const std::string quoted = "\"" + std::string(name) + "\"";
    switch (choice) {
    case JexAplaChoice::Stored:
        // Stored falls through to the empty string at the end, as does any value outside the
        // enumeration.
        break;
    case JexAplaChoice::BadName: {
        CDefBrnInfo branches;
        return "The branch name " + quoted + " cannot stand as a folder name or INI key. Correct it in " +
               branches.GetBrnDefPath() + ".";
    }
    case JexAplaChoice::NotListed:
        return "The branch " + quoted + " is no longer in the branch list.";
    case JexAplaChoice::NotStored: {
        CDefScrInfo screens;
        return "The current branch could not be stored in " + screens.GetScrDefPath() + ".";
    }
    }
    return {};
}

std::optional<_ScreenDefinition_Rect> CJexAplaRules::StoredWindow() const
{
    _ScreenDefinition_InterfaceTable table;
    if (!CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_ORLAK, table) || table.rect.IsEmpty())
        return std::nullopt;
    return table.rect;
}

std::optional<std::pair<int, int>> CJexAplaRules::WindowPlace(const std::optional<_ScreenDefinition_Rect>& stored,
                                                              int width, int height,
                                                              std::span<const _ScreenDefinition_Rect> screens)
{
    if (!stored || stored->IsEmpty())
        return std::nullopt;
    const _ScreenDefinition_Rect& rect = *stored;
    // The differences are taken in 64 bits, so extreme coordinates cannot overflow int. Example:
    // stored {100,50,740,530} with width 640 and height 480 gives 740 - 100 = 640 and 530 - 50 =
    // 480, a match.
    if (std::int64_t{rect.right} - rect.left != width || std::int64_t{rect.bottom} - rect.top != height)
        return std::nullopt;
    // An empty list of screens skips this test, so the stored place is used as it is; with the
    // screen {0,0,1920,1080} the rectangle above overlaps and (100,50) is returned.
    if (!screens.empty() &&
        std::none_of(screens.begin(), screens.end(), [&](const auto& screen) { return Overlaps(rect, screen); }))
        return std::nullopt;
    return std::make_pair(rect.left, rect.top);
}

bool CJexAplaRules::StoreWindow(const _ScreenDefinition_Rect& rect) const
{
    _ScreenDefinition_InterfaceTable table;
    table.mask = DEFSCR_MASK_POSITION;
    table.rect = rect;
    return CDefScrInfo().SetScrIFTab(nullptr, DEFSCR_SCREEN_ORLAK, table);
}

std::string CJexAplaRules::ToolPath(JexAplaFunc func, std::string_view folder) const
{
    const std::string_view program = JexAplaFuncOf(func).program;
    // A function without a program returns here, before any folder is looked up.
    if (program.empty())
        return {};
    std::string base(folder);
    // A folder given by the caller wins; only an empty one asks the control API for the program
    // folder.
    if (base.empty() && !CJexCtrlApi().GetActFolPath(DEFBS_ENV_FOLDER_BIN, base))
        return {};
    return JexJoinPath(base, program);
}

std::string CJexAplaRules::ToolMissingMessage(std::string_view program, std::string_view path)
{
    const std::string name = "\"" + std::string(program) + "\"";
    if (path.empty())
        return name + " cannot be started: the program folder cannot be found.";
    const std::string file(path);
    struct stat st {};
    // A failed stat and a path that is not a regular file, such as a folder, both count as not
    // installed.
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::size_t slash = file.rfind('/');
        // "/opt/x/bin/tool" gives "/opt/x/bin", "/tool" gives "/" (slash at 0 keeps one
        // character), and "tool" gives ".".
        const std::string folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash ? slash : 1);
        return name + " is not installed.\n\nIt was looked for in the program folder:\n" + folder;
    }
    // Checked only once the file is known to exist, so this message is kept for a file that is
    // present but may not be run.
    if (::access(file.c_str(), X_OK) != 0)
        return name + " cannot be started: the file may not be run.\n\n" + file;
    return {};
}

std::string CJexAplaRules::ToolNotStartedMessage(std::string_view program, std::string_view path)
{
    return "\"" + std::string(program) + "\" could not be started.\n\n" + std::string(path);
}
