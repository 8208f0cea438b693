/*
 * Finds the editor's folders and window place through the core library's folder and
 * screen-definition calls. It checks and creates those folders, writes the window place back on
 * exit, and keeps a private per-run folder for work files. ReadSettings asks for the branch root
 * first, then the four working folders in a fixed order. It returns at the first failure with a
 * code naming that folder; only after all succeed does it read the screen entry and the current
 * branch. CWorkFiles makes its folder at the first Path and deletes only the names it handed out.
 */
#include "TablemapSettings.h"

#include "CDefScrInfo.h"
#include "CJexCtrlApi.h"
#include "ChkFileIo.h"
#include "JexPath.h"
#include "TablemapFiles.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace Tablemap {
namespace {

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DefaultBranchFolder()
{
    const char* home = std::getenv("HOME");
    // When HOME is unset or empty, the default lies under /tmp.
    return JexJoinPath(JexJoinPath(home && *home ? home : "/tmp", "Jex_DATA"), "ECR_Def/Br_PanE");
}

} // namespace

TablemapSettings::TablemapSettings()
    : branchFolder(DefaultBranchFolder()),
      workFolder(JexJoinPath(branchFolder, "temp")),
      programFolder(JexJoinPath(branchFolder, "PROGRAM")),
      chkIconFolder(JexJoinPath(branchFolder, "ChkIcon")),
      fullScrFolder(JexJoinPath(branchFolder, "FullScr"))
{
}

int ReadSettings(TablemapSettings& settings)
{
    CJexCtrlApi api;
    std::string root;
    // On failure only the branch folder is reset. The other folders keep what the constructor
    // derived from the default.
    if (!api.GetActFolPath(DEFBS_ENV_FOLDER_BRANCHROOT, root)) {
        settings.branchFolder = DefaultBranchFolder();
        return -1;
    }
    const struct {
        DEFBS_TYPE_ENVSTR kind;
        std::string* folder;
    } kinds[] = {{DEFBS_ENV_FOLDER_PROGRAM, &settings.programFolder},
                 {DEFBS_ENV_FOLDER_TEMP, &settings.workFolder},
                 {DEFBS_ENV_FOLDER_CHKICON, &settings.chkIconFolder},
                 {DEFBS_ENV_FOLDER_FULLSCR, &settings.fullScrFolder}};
    // The codes follow the table order: program -2, work -3, check icon -4, full screen -5. The
    // counter drops after each success.
    int result = -2;
    for (const auto& kind : kinds) {
        std::string path;
        if (!api.GetActFolPath(kind.kind, path))
            return result;
        *kind.folder = JexNativePath(path);
        --result;
    }

    CDefScrInfo screens;
    _ScreenDefinition_InterfaceTable table;
    if (screens.GetScrIFTab(nullptr, DEFSCR_SCREEN_CHKWND, table)) {
        if (table.mask & DEFSCR_MASK_POSITION) {
            settings.left = table.rect.left;
            settings.top = table.rect.top;
            // The position is always taken when the mask has it. The size is taken only when wider
            // than 200 and taller than 100; for example, rect 20,30 to 1020,830 gives 1000 by 800.
            if (table.rect.right - table.rect.left > 200 && table.rect.bottom - table.rect.top > 100) {
                settings.width = table.rect.right - table.rect.left;
                settings.height = table.rect.bottom - table.rect.top;
            }
        }
        if (!table.selectString.empty())
            CanvasSizeFrom(table.selectString, settings.canvasWidth, settings.canvasHeight);
        // A count for a new table file, when the entry's second selection gives one.
        if (!table.select2String.empty() && IsTableCount(JexAtoi(table.select2String)))
            settings.newRecordCount = JexAtoi(table.select2String);
    }
    _ScreenDefinition_CurrentInformation current;
    if (screens.GetScrCurrInfo(nullptr, current)) {
        if (!current.ecrModel.empty())
            settings.model = current.ecrModel;
        if (!current.branchName.empty()) {
            settings.branch = current.branchName;
            std::string base = JexNativePath(root);
            // Trailing separators are dropped so the join does not double them; a lone "/" is kept
            // by the size check.
            while (base.size() > 1 && (base.back() == '/' || base.back() == '\\'))
                base.pop_back();
            // The branch folder follows the current branch's name under the root. The four working
            // folders stay as the library named them.
            settings.branchFolder = JexJoinPath(base, current.branchName);
        }
    }
    return 0;
}

bool FoldersExist(const TablemapSettings& s)
{
    return IsFolder(s.programFolder) && IsFolder(s.fullScrFolder) && IsFolder(s.chkIconFolder) && IsFolder(s.workFolder);
}

bool MakeFolders(const TablemapSettings& s)
{
    ChkWnd::MakeFolders(s.branchFolder);
    for (const std::string* folder : {&s.programFolder, &s.fullScrFolder, &s.chkIconFolder, &s.workFolder})
        ChkWnd::MakeFolders(*folder);
    return FoldersExist(s);
}

std::string MissingFoldersQuestion(int result, const std::string& branchFolder)
{
    char text[256];
    std::snprintf(text, sizeof text, "Open Err (%d). Could you make (\"%s..\") for env directorys?", result,
                  branchFolder.substr(0, 7).c_str());
    return text;
}

std::string WindowTitle(const std::string& caption, const TablemapSettings& settings)
{
    return caption + " - " + settings.branch + " (" + settings.model + ")";
}

bool WriteExitScreen(TablemapSettings& settings, int left, int top, int width, int height)
{
    // A place with left or top of 0 keeps the stored place, yet the stored place is still written.
    if (left > 0 && top > 0 && width > 0 && height > 0) {
        settings.left = left;
        settings.top = top;
        settings.width = width;
        settings.height = height;
    }
    _ScreenDefinition_InterfaceTable table;
    table.mask = DEFSCR_MASK_POSITION;
    table.rect = {settings.left, settings.top, settings.left + settings.width, settings.top + settings.height};
    if (settings.backToDesigner) {
        table.mask |= DEFSCR_MASK_SELECT;
        table.selectString.clear();
    }
    return CDefScrInfo().SetScrIFTab(nullptr, DEFSCR_SCREEN_CHKWND, table);
}

CWorkFiles::~CWorkFiles()
{
    RemoveAll();
}

void CWorkFiles::SetFolder(const std::string& folder)
{
    RemoveAll();
    m_folder = folder;
}

std::string CWorkFiles::Path(const std::string& name)
{
    // The run folder is made only at the first call; later calls reuse it until RemoveAll clears
    // it.
    if (m_run.empty()) {
        if (m_folder.empty())
            return {};
        // mkdtemp replaces the six X's in place, which is why the pattern is kept in a writable
        // string.
        std::string pattern = JexJoinPath(m_folder, ".Jex_Tablemap.XXXXXX");
        if (!::mkdtemp(pattern.data()))
            return {};
        m_run = pattern;
    }
    // Names are held in a set, so asking twice for the same name notes it once.
    m_names.insert(name);
    return JexJoinPath(m_run, name);
}

int CWorkFiles::RemoveAll()
{
    int removed = 0;
    // Without a run folder nothing was handed out, so there is nothing to remove.
    if (m_run.empty())
        return 0;
    for (const std::string& name : m_names) {
        // Only files that really existed are counted. A noted name that was never written just
        // fails unlink.
        if (::unlink(JexJoinPath(m_run, name).c_str()) == 0)
            ++removed;
    }
    m_names.clear();
    ::rmdir(m_run.c_str());
    m_run.clear();
    return removed;
}

} // namespace Tablemap
