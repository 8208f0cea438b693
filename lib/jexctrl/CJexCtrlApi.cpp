#include "CJexCtrlApi.h"

#include "CCutilProfile.h"
#include "CDefBaseInfo.h"
#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"
#include "CCtrlCmn.h"
#include "CIniFileImage.h"
#include "JexPath.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool InRange(DEFBS_TYPE_ENVSTR kind, DEFBS_TYPE_ENVSTR first, DEFBS_TYPE_ENVSTR last) {
    return kind >= first && kind <= last;
}

// A name of the data tree: the base definition's value, or its built-in default when empty.
std::string EnvName(CDefBaseInfo& base, DEFBS_TYPE_ENVSTR kind) {
    std::string name;
    base.GetEnvStrInfo(nullptr, kind, name);
    if (name.empty())
        name = CDefBaseInfo::GetEnvDefault(kind);
    return name;
}

std::string RootPath(CDefBaseInfo& base) {
    std::string root;
    base.GetEnvStrInfo(nullptr, DEFBS_ENV_ROOT_PATH, root);
    return root;
}

// root / Name(kind), or empty without a root.
std::string InRoot(DEFBS_TYPE_ENVSTR kind) {
    CDefBaseInfo base;
    const std::string root = RootPath(base);
    return root.empty() ? std::string() : JexJoinPath(root, EnvName(base, kind));
}

bool Result(std::string& path) { return !path.empty(); }

// The ECR model of a branch in the branch list. A branch whose stored update time is damaged
// is still a branch of the chain, with its folder and profile.
bool BranchModel(std::string_view branch, std::string& model) {
    model.clear();
    CDefBrnInfo brn;
    _BranchDefinition_ManagementInformation info;
    const JEXCTRL_ERRNO code = brn.GetOneBrnInfo(brn.GetBrnDefPath(), branch, info);
    if (code != JEXCTRL_OK && code != JEXCTRL_ERR_DATETIME)
        return false;
    model = info.ecrModel;
    return !model.empty();
}

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// The names of the regular files of a folder, upper-cased: the suite finds its files there
// without regard to case, as the platform it comes from does ("file003p.txt" is FILE003P.TXT).
std::set<std::string> FileNamesNoCase(const std::string& folder) {
    std::set<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
            names.insert(Upper(entry->d_name));
    }
    ::closedir(dir);
    return names;
}

std::uint32_t DenyFlags(std::uint16_t fileNo, const CWordArray& recv, const CWordArray& send,
                        const CWordArray& view, const CWordArray& edit) {
    const auto in = [fileNo](const CWordArray& list) {
        return std::find(list.begin(), list.end(), fileNo) != list.end();
    };
    return (in(recv) ? ECRFILE_DENY_RECEIVE : 0u) | (in(send) ? ECRFILE_DENY_SEND : 0u) |
           (in(view) ? ECRFILE_DENY_VIEW : 0u) | (in(edit) ? ECRFILE_DENY_EDIT : 0u);
}

bool FilteredOut(std::uint32_t filter, std::uint32_t deny) {
    return ((filter & ECRFILE_FILTER_RECEIVE) && (deny & ECRFILE_DENY_RECEIVE)) ||
           ((filter & ECRFILE_FILTER_SEND) && (deny & ECRFILE_DENY_SEND)) ||
           ((filter & ECRFILE_FILTER_VIEW) && (deny & ECRFILE_DENY_VIEW)) ||
           ((filter & ECRFILE_FILTER_EDIT) && (deny & ECRFILE_DENY_EDIT));
}

std::string EcrFileName(std::uint16_t fileNo, bool textFile) {
    char name[32];
    std::snprintf(name, sizeof name, "FILE%03uP%s", static_cast<unsigned>(fileNo), textFile ? ".TXT" : ".DAT");
    return name;
}

// Width and height of a print-logo kind: the first two numbers of its G_LOGO value, 0 and 0
// when there are fewer. A negative size is no size.
void LogoSize(const CIniFileImage& profile, std::string_view kind, _ECRPrintLogo_Information& info) {
    std::string value;
    if (!profile.GetIniFileString("G_LOGO", kind, value))
        return;
    CStringList items;
    CCtrlCmn().DivCSVString(value, items);
    if (items.size() < 2)
        return;
    info.width = static_cast<std::uint32_t>(std::max(0, JexAtoi(items[0])));
    info.height = static_cast<std::uint32_t>(std::max(0, JexAtoi(items[1])));
}

}  // namespace

bool CJexCtrlApi::GetActFolPath(DEFBS_TYPE_ENVSTR kind, std::string& path) const {
    path.clear();
    switch (kind) {
    case DEFBS_ENV_ROOT_PATH: {
        CDefBaseInfo base;
        path = RootPath(base);
        break;
    }
    case DEFBS_ENV_FILE_EXECDEF:
        path = CDefScrInfo().GetScrDefPath();
        break;
    case DEFBS_ENV_FILE_DEFLIST:
        path = CDefBrnInfo().GetBrnDefPath();
        break;
    case DEFBS_ENV_FOLDER_BRANCHROOT:
        CDefBrnInfo().MakeBrnRootPath("", path);
        break;
    case DEFBS_ENV_FILE_LOG:
    case DEFBS_ENV_FOLDER_ALLENVROOT:
        path = InRoot(kind);
        break;
    case DEFBS_ENV_FOLDER_BIN:
        // Always the folder of the running program, wherever the installation was moved to.
        path = JexProgramFolder();
        break;
    case DEFBS_ENV_FOLDER_ENV:
        // The same folder the branch copies of the model profiles are made from.
        CCutilProfile(std::string()).MakeInstEnvFol(path);
        break;
    default:
        if (InRange(kind, DEFBS_ENV_FOLDER_PRTLOGO, DEFBS_ENV_FOLDER_TEMP))
            return GetBrnFolPath("", kind, path);
        break;
    }
    return Result(path);
}

bool CJexCtrlApi::GetBrnFolPath(std::string_view branch, DEFBS_TYPE_ENVSTR kind, std::string& path) const {
    path.clear();
    if (!InRange(kind, DEFBS_ENV_FOLDER_PRTLOGO, DEFBS_ENV_FOLDER_TEMP))
        return false;
    CDefBaseInfo base;
    const std::string root = RootPath(base);
    if (root.empty())
        return false;
    std::string name(branch);
    if (name.empty()) {
        std::string model;
        CDefScrInfo().GetCurrBrnAndECR("", name, model);
    }
    // A name the branch list could never hold (a separator, "..") would lead out of the
    // branch root.
    if (!CDefBrnInfo::IsListedBrnName(name))
        return false;
    std::string branchRoot;
    if (CDefBrnInfo().MakeBrnRootPath(root, branchRoot) != JEXCTRL_OK || branchRoot.empty())
        return false;
    path = JexJoinPath(JexJoinPath(branchRoot, name), EnvName(base, kind));
    return Result(path);
}

bool CJexCtrlApi::GetInDataFolPath(DEFBS_TYPE_ENVSTR kind, std::string& path) const {
    path.clear();
    if (!InRange(kind, DEFBS_ENV_FOLDER_PRTLOGO, DEFBS_ENV_FOLDER_ECRSOUND))
        return false;
    const std::string inputRoot = InRoot(DEFBS_ENV_FOLDER_ALLENVROOT);
    if (inputRoot.empty())
        return false;
    std::string branch;
    std::string model;
    CDefScrInfo().GetCurrBrnAndECR("", branch, model);
    if (!CDefBrnInfo::IsValidEcrName(model))
        return false;
    CDefBaseInfo base;
    path = JexJoinPath(JexJoinPath(inputRoot, model), EnvName(base, kind));
    return Result(path);
}

void CJexCtrlApi::GetEnableMenu(std::string_view branch, std::uint32_t& mask) const {
    mask = 0;
    std::string model;
    if (!BranchModel(branch, model))
        return;
    std::uint32_t modelMask = 0;
    CDefBaseInfo().GetECROrlakMenu(model, modelMask);
    _ScreenDefinition_InterfaceTable table;
    if (!CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_ORLAK, table))
        return;
    mask = modelMask & table.menu;
}

void CJexCtrlApi::GetECRFileList(std::uint32_t filter, std::string_view branch,
                                 std::vector<_ECRFile_Information>& list) const {
    list.clear();
    std::string path;
    if (!CCutilProfile().MakeECRInfoPath(branch, path))
        return;
    const CCutilProfile profile(path);
    CTitleList files;
    profile.GetPGMFileTitles(files);
    if (files.empty())
        return;
    CWordArray dataFiles;
    CWordArray recv;
    CWordArray send;
    CWordArray view;
    CWordArray edit;
    profile.GetDataFiles(dataFiles);
    profile.GetDenyPGMRecv(branch, recv);
    profile.GetDenyPGMSend(branch, send);
    profile.GetDenyPGMView(branch, view);
    profile.GetDenyPGMEdit(branch, edit);

    std::string programFolder;
    std::set<std::string> present;
    if (filter & ECRFILE_FILTER_PRESENT) {
        if (!GetBrnFolPath(branch, DEFBS_ENV_FOLDER_PROGRAM, programFolder))
            return;
        present = FileNamesNoCase(programFolder);
    }
    for (const auto& file : files) {
        _ECRFile_Information info;
        // The key's number as the profile lists it; the title is that key's value.
        info.fileNo = static_cast<std::uint16_t>(file->number);
        info.textFile = std::find(dataFiles.begin(), dataFiles.end(), info.fileNo) == dataFiles.end() ? 1 : 0;
        info.denyFlags = DenyFlags(info.fileNo, recv, send, view, edit);
        info.title = file->text;
        info.fileName = EcrFileName(info.fileNo, info.textFile != 0);
        if (FilteredOut(filter, info.denyFlags))
            continue;
        if ((filter & ECRFILE_FILTER_PRESENT) && present.count(Upper(info.fileName)) == 0)
            continue;
        list.push_back(std::move(info));
    }
}

void CJexCtrlApi::GetBrnPLList(std::string_view branch, std::vector<_ECRPrintLogo_Information>& list) const {
    list.clear();
    std::string name(branch);
    if (name.empty()) {
        std::string current;
        CDefScrInfo().GetCurrBrnAndECR("", name, current);
    }
    std::string model;
    if (!BranchModel(name, model))
        return;
    CDefBaseInfo base;
    CStringList kinds;
    base.GetPLKindList(model, kinds);
    if (kinds.empty())
        return;
    std::string path;
    CIniFileImage profile;
    if (CCutilProfile().MakeECRInfoPath(name, path))
        profile.Load(path);
    const CCtrlCmn cmn;
    for (const std::string& kind : kinds) {
        std::string value;
        base.GetPLOneInfo(model, kind, value);
        CStringList items;
        cmn.DivCSVString(value, items);
        // The base definition always gives number, name and type; a kind without them would be
        // offered with a made-up type and number.
        if (items.size() < 3)
            continue;
        _ECRPrintLogo_Information info;
        info.logoNo = static_cast<std::uint16_t>(JexAtoi(items[0]));
        info.kindName = kind;
        info.name = items[1];
        info.type = JexAtoi(items[2]) == 1 ? 1 : 2;
        LogoSize(profile, kind, info);
        list.push_back(std::move(info));
    }
}
