#include "OptionRules.h"

#include "CCtrlCmn.h"
#include "CDefBaseInfo.h"
#include "CDefScrInfo.h"
#include "JexPath.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string WithPath(std::string_view message, std::string_view path)
{
    std::string text(message);
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, path);
    return text;
}

// Whether a file can be made in the folder: a folder the suite cannot write to is no data folder.
bool FolderTakesFiles(const std::string& folder)
{
    std::string pattern = JexJoinPath(folder, ".jexprobe.XXXXXX");
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(pattern.c_str());
    return true;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

std::string COptionRules::DefaultDataFolder()
{
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env)
        home = env;
    else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        home = user->pw_dir;
    if (home.empty())
        home = "/";
    return JexJoinPath(home, kDefaultFolderName);
}

bool COptionRules::IsDataFolderForm(std::string_view text)
{
    if (text.empty() || text.front() != '/')
        return false;
    const std::string normalised = JexNormalisePath(text);
    return !normalised.empty() && normalised != "/";
}

OptionStart COptionRules::Start() const
{
    OptionStart start;
    CDefBaseInfo().GetEnvStrInfo(nullptr, DEFBS_ENV_ROOT_PATH, start.initialDataFolder);
    start.shown.dataFolder = start.initialDataFolder.empty() ? DefaultDataFolder() : start.initialDataFolder;
    // Without a data folder there is no screen definition to read the editors from.
    if (start.initialDataFolder.empty())
        return start;
    _ScreenDefinition_InterfaceTable table;
    if (!CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SUBSCR_OPTION, table))
        return start;
    start.shown.textEditor = table.selectString;
    start.shown.specifyText = (table.selectValue & kTextEditorBit) != 0;
    start.shown.imageEditor = table.select2String;
    start.shown.specifyImage = (table.selectValue & kImageEditorBit) != 0;
    return start;
}

bool COptionRules::RestoreDataFolder(const std::string& stored)
{
    return !stored.empty() && CDefBaseInfo().SetExecRootPath(stored);
}

OptionOutcome COptionRules::Store(const OptionChoices& choices, std::string_view initialDataFolder) const
{
    OptionOutcome outcome;
    const std::string& folder = choices.dataFolder;
    if (!IsDataFolderForm(folder)) {
        outcome.message = kMsgFolderForm;
        return outcome;
    }
    if (folder != initialDataFolder) {
        // Without a base definition a write would make a stub of one where the suite looks last,
        // in the program folder: that folder is never written to.
        const std::string basePath = CDefBaseInfo().GetBaseDefPath();
        struct stat st {};
        if (basePath.empty() || ::stat(basePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            outcome.message = kMsgNoInstallation;
            return outcome;
        }
        const bool existed = Exists(folder);
        // Only a folder that is there and takes files is stored: the base definition must
        // never point the suite at a place where nothing can be kept.
        if (!CCtrlCmn().CreateOneDir(folder)) {
            outcome.message = WithPath(kMsgFolderCreate, folder);
            return outcome;
        }
        const auto dropNew = [&] {
            if (!existed)
                ::rmdir(folder.c_str());
        };
        if (!FolderTakesFiles(folder)) {
            dropNew();
            outcome.message = WithPath(kMsgFolderWrite, folder);
            return outcome;
        }
        CDefBaseInfo base;
        std::string stored;  // as it stands in the file, relative or not
        base.GetOneBsEnvFromType({}, DEFBS_ENV_ROOT_PATH, stored);
        if (!base.SetExecRootPath(folder)) {
            dropNew();
            outcome.message = kMsgFolderStore;
            return outcome;
        }
        CDefScrInfo screens;
        if (!screens.CreateDefault() && screens.GetLastError() != JEXCTRL_ERR_SCRDEF_EXIST) {
            if (RestoreDataFolder(stored)) {
                outcome.dataFolderText = std::string(initialDataFolder);
                dropNew();
            }
            outcome.message = WithPath(kMsgScreenCreate, folder);
            return outcome;
        }
    }

    _ScreenDefinition_InterfaceTable table;
    table.mask = DEFSCR_MASK_SELECT | DEFSCR_MASK_SELECT2 | DEFSCR_MASK_VALUE;
    table.selectString = choices.textEditor;
    table.select2String = choices.imageEditor;
    // A named editor without a path would be a choice of nothing: the system's stays.
    if (choices.specifyText && !choices.textEditor.empty())
        table.selectValue |= kTextEditorBit;
    if (choices.specifyImage && !choices.imageEditor.empty())
        table.selectValue |= kImageEditorBit;
    if (!CDefScrInfo().SetScrIFTab(nullptr, DEFSCR_SUBSCR_OPTION, table)) {
        outcome.message = kMsgEditorStore;
        return outcome;
    }
    outcome.done = true;
    return outcome;
}
