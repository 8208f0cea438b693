#include "CJexCtrlApi.h"

#include "CCutilProfile.h"
#include "CDefBaseInfo.h"
#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"
#include "JexPath.h"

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
    if (!CDefBrnInfo::IsValidBrnName(name))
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
    CDefBrnInfo brn;
    _BranchDefinition_ManagementInformation info;
    if (!brn.GetBrnInfo(nullptr, branch, info))
        return;
    std::uint32_t modelMask = 0;
    brn.GetECROrlakMenu(info.ecrModel, modelMask);
    _ScreenDefinition_InterfaceTable table;
    if (!CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_ORLAK, table))
        return;
    mask = modelMask & table.menu;
}
