/*
 * Finds the installation folder of a run, meaning a folder holding a regular file named Base.ini,
 * and keeps the launcher's record of it. JexInstallSearchHere gathers the places of this run.
 * JexFindInstallation then checks them in a fixed order and notes each place it looked in.
 * JexStartInInstallation chains both and makes the result the process's current folder. The record
 * is one key in an INI file under the user's configuration folder, read and written through
 * CCtrlCmn.
 */
#include "JexInstallation.h"

#include "CCtrlCmn.h"
#include "JexPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::string_view kBaseName = "Base.ini";
constexpr std::string_view kRecordSection = "LAUNCHER";
constexpr std::string_view kRecordKey = "INSTALLATION";

// Each call strips one trailing component: "/srv/a" gives "/srv", "/srv" gives "/", and "/" or a
// name without any slash gives empty. The empty result is what ends the upward walk in
// JexFindInstallation.
std::string ParentOf(const std::string& folder)
{
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos || folder == "/")
        return {};
    return slash == 0 ? std::string("/") : folder.substr(0, slash);
}

// Gives the wording for each place in JexLookedInText. The empty return covers a value outside the
// enumeration.
const char* PlaceName(JexInstallPlaceKind kind)
{
    switch (kind) {
    case JexInstallPlaceKind::FileFolder: return "the file's folder and those above it";
    case JexInstallPlaceKind::CurrentFolder: return "current folder";
    case JexInstallPlaceKind::ProgramFolder: return "program folder";
    case JexInstallPlaceKind::Recorded: return "last used by the launcher";
    }
    return "";
}

} // namespace

bool JexIsInstallation(std::string_view folder)
{
    // Without this check, JexJoinPath would turn an empty folder into a bare "Base.ini", which
    // would be checked in the current folder.
    if (folder.empty())
        return false;
    struct stat st {};
    const std::string base = JexJoinPath(folder, kBaseName);
    // stat follows links, so a link to a regular file counts. A folder named Base.ini does not.
    return ::stat(base.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

JexInstallSearch JexInstallSearchHere(std::string_view file, bool useRecorded)
{
    JexInstallSearch search;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::string(file), error);
    // When the path cannot be made absolute, or no file was given, search.file stays empty and the
    // file step is skipped. lexically_normal resolves "." and ".." without touching the disk.
    if (!file.empty() && !error)
        search.file = absolute.lexically_normal().string();
    // This is empty when the current folder cannot be had, and an empty place is skipped later.
    search.currentFolder = JexNormalisePath(".");
    search.programFolder = JexProgramFolder();
    if (useRecorded)
        search.recorded = JexRecordedInstallation();
    return search;
}

JexInstallLookup JexFindInstallation(const JexInstallSearch& search)
{
    JexInstallLookup lookup;
    if (!search.file.empty()) {
        const std::string start = ParentOf(search.file);
        // Only the starting folder is listed in looked, not each folder above it. For
        // "/srv/a/b.pgm" the walk checks "/srv/a", then "/srv", then "/".
        lookup.looked.push_back({JexInstallPlaceKind::FileFolder, start});
        for (std::string folder = start; !folder.empty(); folder = ParentOf(folder)) {
            if (JexIsInstallation(folder)) {
                lookup.folder = folder;
                return lookup;
            }
        }
    }
    const JexInstallPlace places[] = {{JexInstallPlaceKind::CurrentFolder, search.currentFolder},
                                      {JexInstallPlaceKind::ProgramFolder, search.programFolder},
                                      {JexInstallPlaceKind::Recorded, search.recorded}};
    for (const JexInstallPlace& place : places) {
        // An empty place is neither checked nor listed, so the message names only the places that
        // were really tried.
        if (place.path.empty())
            continue;
        lookup.looked.push_back(place);
        if (JexIsInstallation(place.path)) {
            lookup.folder = place.path;
            break;
        }
    }
    return lookup;
}

bool JexEnterInstallation(std::string_view folder)
{
    // The check runs after chdir, on ".", so it tests the folder actually entered. If chdir
    // succeeds but the check fails, the current folder has still changed.
    return !folder.empty() && ::chdir(std::string(folder).c_str()) == 0 && JexIsInstallation(".");
}

JexInstallLookup JexStartInInstallation(std::string_view file, bool useRecorded)
{
    JexInstallLookup lookup = JexFindInstallation(JexInstallSearchHere(file, useRecorded));
    // Only the folder is cleared, so looked still lists the places for the caller's message.
    if (!lookup.folder.empty() && !JexEnterInstallation(lookup.folder))
        lookup.folder.clear();
    return lookup;
}

std::string JexLookedInText(const JexInstallLookup& lookup)
{
    std::string text;
    for (const JexInstallPlace& place : lookup.looked) {
        text += "  ";
        text += PlaceName(place.kind);
        text += ": ";
        text += place.path;
        text += '\n';
    }
    return text;
}

std::string JexInstallRecordFile()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // XDG_CONFIG_HOME counts only when it is absolute. Otherwise HOME/.config is used. When
    // neither is absolute the result is empty, and the record is then neither read nor written.
    if (config && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return {};
        folder = JexJoinPath(home, ".config");
    }
    return JexJoinPath(JexJoinPath(folder, "jex"), "Jex.ini");
}

std::string JexRecordedInstallation()
{
    const std::string file = JexInstallRecordFile();
    std::string folder;
    if (file.empty() || !CCtrlCmn().GetIniFileString(file, kRecordSection, kRecordKey, folder))
        return {};
    // Only an absolute folder: a relative one would be read against whatever folder the program
    // happens to run in.
    return !folder.empty() && folder.front() == '/' ? folder : std::string();
}

bool JexRecordInstallation(std::string_view folder)
{
    const std::string file = JexInstallRecordFile();
    if (file.empty() || folder.empty() || folder.front() != '/')
        return false;
    // An unchanged record is not written again.
    if (JexRecordedInstallation() == folder)
        return true;
    const CCtrlCmn cmn;
    std::string configFolder;
    // The folder that holds the record file is created before the write. If that fails, the call
    // returns false.
    cmn.GetFolderFromFullPath(file, configFolder);
    if (!cmn.CreateOneDir(configFolder))
        return false;
    return cmn.SetIniFileString(file, kRecordSection, kRecordKey, folder);
}
