/*
 * Reads the installation's base definition through the CCtrlCmn ini helpers, either straight from
 * the file named by m_baseDefPath or once into a BaseInfoSnapshot. CreateBaseInfoHdl fills a
 * snapshot in four steps: control, environment, execute modules, then version modules. It stops at
 * the first step that fails. Readers given a non-null handle copy from the snapshot, and a null
 * handle makes them read the file again on each call. The handle operations, GetEnvStrInfo,
 * GetExecMdlInfo, GetVerMdlInfo and SetExecRootPath record their outcome in m_lastError; the
 * model, menu, logo and connection readers leave it as it was.
 */
#include "CDefBaseInfo.h"

#include "CCtrlCmn.h"
#include "DefInfoText_p.h"
#include "JexPath.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

// The type behind HBSINFO, with one member per _Create_Bs step; it is only ever allocated by
// CreateBaseInfoHdl and freed by CloseBaseInfoHdl.
struct BaseInfoSnapshot {
    _BaseDefinition_ControlInformation ctrl;
    _BaseDefinition_EnvironmentInformation env;
    _BaseDefinition_ExecuteModuleInformation exec;
    std::vector<_BaseDefinition_VersionModuleInformation> verMdl;
};

namespace {

constexpr std::string_view kBaseIniName = "Base.ini";
constexpr std::string_view kSctInstEnv = "INST_ENV";
constexpr std::string_view kSctExecEnv = "EXEC_ENV";
constexpr std::string_view kSctMenuEntry = "MENU_ENTRY";
constexpr std::string_view kSctModuleExec = "MODULE_EXEC";
constexpr std::string_view kSctVersionModule = "VERSION_MODULE";

struct EnvKind {
    std::string_view key;
    std::string_view defaultName;
};

// Indexed directly by DEFBS_TYPE_ENVSTR, so entry order must follow the enum. An empty default
// means ReadEnvName yields an empty name for that kind when Base.ini leaves it empty.
constexpr std::array<EnvKind, DEFBS_ENV_COUNT> kEnvKinds{{
    {"ROOT_PATH", ""},
    {"FILE_EXECDEF", "Orlak.ini"},
    {"FILE_DEFLIST", "DefList.ini"},
    {"FILE_LOG", "ECR.LOG"},
    {"FOLDER_BRANCHROOT", "ECR_Def"},
    {"FOLDER_PRTLOGO", "PrtLogo"},
    {"FOLDER_TCHKEY", "TchKey"},
    {"FOLDER_FULLSCR", "FullScr"},
    {"FOLDER_CHKICON", "ChkIcon"},
    {"FOLDER_ECRSOUND", "ECRSound"},
    {"FOLDER_PROGRAM", "PROGRAM"},
    {"FOLDER_EJ", "EJ"},
    {"FOLDER_TEMP", "temp"},
    {"FOLDER_ALLENVROOT", "IN_Data"},
    {"FOLDER_BIN", ""},
    {"FOLDER_ENV", "Env"},
}};

// The kind is used as a raw array index into kEnvKinds and envStr, so every lookup checks it here
// first.
bool ValidKind(DEFBS_TYPE_ENVSTR kind) { return kind >= 0 && kind < DEFBS_ENV_COUNT; }

// Depends on enum order: every kind numbered at or above DEFBS_ENV_FOLDER_BIN is read from
// INST_ENV, every one below it from EXEC_ENV, so a new kind must be placed on the correct side.
std::string_view KindSection(DEFBS_TYPE_ENVSTR kind) {
    return kind >= DEFBS_ENV_FOLDER_BIN ? kSctInstEnv : kSctExecEnv;
}

}  // namespace

// An empty path here, when Base.ini is not found, makes later calls report JEXCTRL_ERR_NO_BASEINI
// instead of reading.
CDefBaseInfo::CDefBaseInfo() : m_baseDefPath(_Make_BsDefFullPath()) {}

CDefBaseInfo::CDefBaseInfo(std::string baseDefPath) : m_baseDefPath(std::move(baseDefPath)) {}

std::string_view CDefBaseInfo::GetEnvDefault(DEFBS_TYPE_ENVSTR kind) {
    return ValidKind(kind) ? kEnvKinds[kind].defaultName : std::string_view();
}

std::string_view CDefBaseInfo::GetEnvKey(DEFBS_TYPE_ENVSTR kind) {
    return ValidKind(kind) ? kEnvKinds[kind].key : std::string_view();
}

std::string CDefBaseInfo::_Make_BsDefFullPath() {
    std::string folder;
    // A located but empty folder is treated the same as not finding the file at all.
    if (!CCtrlCmn().GetExistFilePath(kBaseIniName, folder) || folder.empty())
        return {};
    return JexJoinPath(folder, kBaseIniName);
}

// Gives the text exactly as stored, with no separator change or root resolution; both are left to
// the callers.
std::string CDefBaseInfo::ReadEnvRaw(const std::string& path, DEFBS_TYPE_ENVSTR kind) const {
    std::string text;
    if (!path.empty() && ValidKind(kind))
        CCtrlCmn().GetIniFileString(path, KindSection(kind), kEnvKinds[kind].key, text);
    return text;
}

std::string CDefBaseInfo::ResolveRoot(const std::string& stored) const {
    std::string native = JexNativePath(stored);
    // Only a value starting with '.' is taken as relative to Base.ini; an absolute path or any
    // other text is returned after separator conversion alone.
    if (native.empty() || native.front() != '.')
        return native;
    std::string folder;
    CCtrlCmn().GetFolderFromFullPath(m_baseDefPath, folder);
    // With Base.ini at /opt/app/Base.ini and a stored root of "./data", the joined text is
    // "/opt/app/./data" before it is normalised.
    const std::string joined = folder.empty() ? native : JexJoinPath(folder, native);
    std::string normalised = JexNormalisePath(joined);
    // An empty normalised result falls back to the native text rather than returning nothing.
    return normalised.empty() ? native : normalised;
}

JEXCTRL_ERRNO CDefBaseInfo::ReadRootPath(std::string& root) const {
    // Cleared first so that both error returns leave the caller with an empty root.
    root.clear();
    if (m_baseDefPath.empty())
        return JEXCTRL_ERR_NO_BASEINI;
    const std::string stored = ReadEnvRaw(m_baseDefPath, DEFBS_ENV_ROOT_PATH);
    if (stored.empty())
        return JEXCTRL_ERR_NO_ROOTPATH;
    root = ResolveRoot(stored);
    return JEXCTRL_OK;
}

std::string CDefBaseInfo::ReadEnvName(DEFBS_TYPE_ENVSTR kind) const {
    std::string name = JexNativePath(ReadEnvRaw(m_baseDefPath, kind));
    if (name.empty())
        name = GetEnvDefault(kind);
    return name;
}

// Each key whose value reads "ON" in any letter case adds its bit; a missing key or any other
// value adds nothing. For keys {A,1},{B,4} with A=on and B=OFF, the mask is 1.
std::uint32_t CDefBaseInfo::ReadSwitches(
    const std::string& path, std::string_view section,
    std::span<const std::pair<std::string_view, std::uint32_t>> keys) {
    std::uint32_t mask = 0;
    if (path.empty() || section.empty())
        return mask;
    const CCtrlCmn cmn;
    std::string value;
    for (const auto& [key, bit] : keys) {
        // The read result is checked before the value, so text left over from an earlier key is
        // never tested again.
        if (cmn.GetIniFileString(path, section, key, value) && jexdef::EqualNoCase(value, "ON"))
            mask |= bit;
    }
    return mask;
}

std::uint32_t CDefBaseInfo::SnapshotMenu(HBSINFO handle) const {
    // A null handle rereads MENU_ENTRY, so the result may differ from what an older snapshot
    // holds.
    return handle ? handle->ctrl.menu : ReadSwitches(m_baseDefPath, kSctMenuEntry, kDefBsMenuKeys);
}

// ---- snapshot ------------------------------------------------------------------------------

JEXCTRL_ERRNO CDefBaseInfo::_Create_BsCtrl(_BaseDefinition_ControlInformation& ctrl,
                                           const std::string& path) const {
    if (path.empty())
        return JEXCTRL_ERR_NO_BASEINI;
    // Resets every other control field before the menu mask is filled in.
    ctrl = {};
    ctrl.menu = ReadSwitches(path, kSctMenuEntry, kDefBsMenuKeys);
    return JEXCTRL_OK;
}

JEXCTRL_ERRNO CDefBaseInfo::_Create_BsEnv(_BaseDefinition_EnvironmentInformation& env,
                                          const std::string& path) const {
    if (path.empty())
        return JEXCTRL_ERR_NO_BASEINI;
    env = {};
    for (int kind = 0; kind < DEFBS_ENV_COUNT; ++kind)
        env.envStr[kind] = ReadEnvRaw(path, static_cast<DEFBS_TYPE_ENVSTR>(kind));
    std::string list;
    CCtrlCmn().GetIniFileString(path, kSctInstEnv, "ECR_MODEL_LIST", list);
    CCtrlCmn().DivCSVString(list, env.ecrModels);
    return JEXCTRL_OK;
}

JEXCTRL_ERRNO CDefBaseInfo::_Create_BsExec(_BaseDefinition_ExecuteModuleInformation& exec,
                                           const std::string& path) const {
    if (path.empty())
        return JEXCTRL_ERR_NO_BASEINI;
    const CCtrlCmn cmn;
    exec = {};
    cmn.GetIniFileString(path, kSctModuleExec, "FMT_ODTTM_MNG", exec.fmtManage);
    cmn.GetIniFileString(path, kSctModuleExec, "FMT_ODTTM_EJICON", exec.fmtEjIcon);
    // A missing list offers nothing; splitting an empty text would offer a rate of 0 and a
    // port without a name.
    std::string text;
    if (cmn.GetIniFileString(path, kSctModuleExec, "KIND_BAUDRATE", text))
        cmn.DivCSVDWord(text, exec.baudRates);
    if (cmn.GetIniFileString(path, kSctModuleExec, "KIND_COMPORT", text))
        cmn.DivCSVString(text, exec.comPorts);
    return JEXCTRL_OK;
}

JEXCTRL_ERRNO CDefBaseInfo::_Create_BsVerMdl(std::vector<_BaseDefinition_VersionModuleInformation>& list,
                                             const std::string& path) const {
    // Cleared before the path check so that a failure also leaves the list empty.
    list.clear();
    if (path.empty())
        return JEXCTRL_ERR_NO_BASEINI;
    const CCtrlCmn cmn;
    CStringList keys;
    cmn.GetIniFileKeyList(path, kSctVersionModule, keys);
    std::string value;
    CStringList items;
    // Each key of VERSION_MODULE gives one record. "a.dll,1.2" gives fileName "a.dll" and
    // secondItem "1.2"; a value with one item leaves secondItem default.
    for (const std::string& key : keys) {
        cmn.GetIniFileString(path, kSctVersionModule, key, value);
        cmn.DivCSVString(value, items);
        _BaseDefinition_VersionModuleInformation rec;
        rec.fileName = items.empty() ? std::string() : items[0];
        if (items.size() > 1)
            rec.secondItem = items[1];
        list.push_back(std::move(rec));
    }
    return JEXCTRL_OK;
}

void CDefBaseInfo::_Copy_BsExec(const _BaseDefinition_ExecuteModuleInformation& from,
                                _BaseDefinition_ExecuteModuleInformation& to) {
    to = from;
}

HBSINFO CDefBaseInfo::CreateBaseInfoHdl() {
    try {
        if (m_baseDefPath.empty()) {
            m_lastError = JEXCTRL_ERR_NO_BASEINI;
            return nullptr;
        }
        // Both the nothrow check and the bad_alloc handler map running out of memory to
        // JEXCTRL_ERR_MEMORY; the handler covers strings and vectors that grow during the reads.
        std::unique_ptr<BaseInfoSnapshot> snap(new (std::nothrow) BaseInfoSnapshot);
        if (!snap) {
            m_lastError = JEXCTRL_ERR_MEMORY;
            return nullptr;
        }
        JEXCTRL_ERRNO code = _Create_BsCtrl(snap->ctrl, m_baseDefPath);
        if (code == JEXCTRL_OK)
            code = _Create_BsEnv(snap->env, m_baseDefPath);
        if (code == JEXCTRL_OK)
            code = _Create_BsExec(snap->exec, m_baseDefPath);
        if (code == JEXCTRL_OK)
            code = _Create_BsVerMdl(snap->verMdl, m_baseDefPath);
        m_lastError = code;
        // On any failed step the unique_ptr frees the partial snapshot; on success ownership
        // passes to the caller until CloseBaseInfoHdl.
        return code == JEXCTRL_OK ? snap.release() : nullptr;
    } catch (const std::bad_alloc&) {
        m_lastError = JEXCTRL_ERR_MEMORY;
        return nullptr;
    }
}

void CDefBaseInfo::CloseBaseInfoHdl(HBSINFO handle) {
    // Deleting a null handle does nothing, so closing one is harmless and still resets the error.
    delete handle;
    m_lastError = JEXCTRL_OK;
}

// ---- reading -------------------------------------------------------------------------------

void CDefBaseInfo::GetEnvStrInfo(HBSINFO handle, DEFBS_TYPE_ENVSTR kind, std::string& text) {
    m_lastError = JEXCTRL_OK;
    text.clear();
    // A kind outside the table returns an empty text with the error still JEXCTRL_OK.
    if (!ValidKind(kind))
        return;
    std::string stored;
    if (handle) {
        stored = handle->env.envStr[kind];
    } else if (m_baseDefPath.empty()) {
        m_lastError = JEXCTRL_ERR_NO_BASEINI;
        return;
    } else {
        stored = ReadEnvRaw(m_baseDefPath, kind);
    }
    // Root resolution uses this object's current Base.ini folder, even when the value comes from a
    // snapshot.
    text = kind == DEFBS_ENV_ROOT_PATH ? ResolveRoot(stored) : JexNativePath(stored);
}

void CDefBaseInfo::GetOneBsEnvFromType(std::string_view baseDefPath, DEFBS_TYPE_ENVSTR kind,
                                       std::string& text) {
    const std::string path = baseDefPath.empty() ? m_baseDefPath : std::string(baseDefPath);
    if (path.empty())
        return;
    text = ReadEnvRaw(path, kind);
}

bool CDefBaseInfo::GetExecMdlInfo(HBSINFO handle, _BaseDefinition_ExecuteModuleInformation& info) {
    if (handle) {
        _Copy_BsExec(handle->exec, info);
        m_lastError = JEXCTRL_OK;
        return true;
    }
    // Reading into a local keeps the caller's info untouched when the file cannot be read.
    _BaseDefinition_ExecuteModuleInformation read;
    m_lastError = _Create_BsExec(read, m_baseDefPath);
    if (m_lastError != JEXCTRL_OK)
        return false;
    info = std::move(read);
    return true;
}

bool CDefBaseInfo::GetVerMdlInfo(HBSINFO handle, std::vector<_BaseDefinition_VersionModuleInformation>& list) {
    list.clear();
    if (handle) {
        list = handle->verMdl;
        m_lastError = JEXCTRL_OK;
        return true;
    }
    m_lastError = _Create_BsVerMdl(list, m_baseDefPath);
    return m_lastError == JEXCTRL_OK;
}

void CDefBaseInfo::GetSlctECRList(std::string_view baseDefPath, CStringList& models) {
    models.clear();
    const std::string path = baseDefPath.empty() ? m_baseDefPath : std::string(baseDefPath);
    if (path.empty())
        return;
    std::string list;
    CCtrlCmn().GetIniFileString(path, kSctInstEnv, "ECR_MODEL_LIST", list);
    CCtrlCmn().DivCSVString(list, models);
}

void CDefBaseInfo::GetMenuInfo(std::string_view section, std::uint32_t& mask) {
    mask = ReadSwitches(m_baseDefPath, section, kDefBsMenuKeys);
}

void CDefBaseInfo::GetECROrlakMenu(std::string_view model, std::uint32_t& mask) {
    // The model name serves as the section, read with the same menu keys as MENU_ENTRY;
    // GetECROrlakFunc reads that section with the function keys.
    GetMenuInfo(model, mask);
}

void CDefBaseInfo::GetECROrlakFunc(std::string_view model, std::uint32_t& mask) {
    mask = ReadSwitches(m_baseDefPath, model, kDefBsFuncKeys);
}

void CDefBaseInfo::GetPLKindList(std::string_view model, CStringList& kinds) {
    kinds.clear();
    if (m_baseDefPath.empty())
        return;
    const CCtrlCmn cmn;
    std::string section;
    // The logo section name is derived from the model, so both logo readers look in the same
    // section.
    cmn.MakePrtLogoSct(model, section);
    cmn.GetIniFileKeyList(m_baseDefPath, section, kinds);
}

void CDefBaseInfo::GetPLOneInfo(std::string_view model, std::string_view kind, std::string& value) {
    value.clear();
    if (m_baseDefPath.empty() || kind.empty())
        return;
    const CCtrlCmn cmn;
    std::string section;
    cmn.MakePrtLogoSct(model, section);
    cmn.GetIniFileString(m_baseDefPath, section, kind, value);
}

void CDefBaseInfo::GetCnctInfo(std::string_view model, std::vector<_BaseDefinition_ConnectECRInformation>& list) {
    list.clear();
    if (m_baseDefPath.empty() || model.empty())
        return;
    const CCtrlCmn cmn;
    int count = 0;
    cmn.GetIniFileValue(m_baseDefPath, model, "DEF_IPCNCTMAXCNT", count);
    // Clamping keeps the 16-bit cast below from wrapping: a stored 70000 becomes 65535 records,
    // and a negative count gives none.
    count = std::clamp(count, 0, kMaxCnctEcr);
    std::string login;
    std::string password;
    cmn.GetIniFileString(m_baseDefPath, model, "DEF_FTPLOGINNAME", login);
    cmn.GetIniFileString(m_baseDefPath, model, "DEF_FTPPASSWORD", password);
    list.reserve(static_cast<std::size_t>(count));
    // Records are numbered from 1; ecrName is that number as text ("3" for the third), and every
    // record shares the model's login name and password.
    for (int i = 1; i <= count; ++i) {
        _BaseDefinition_ConnectECRInformation rec;
        rec.ecrNo = static_cast<std::uint16_t>(i);
        rec.inUse = 1;
        rec.ecrName = std::to_string(i);
        rec.ftpPort = kJexNoFtpPort;
        rec.loginName = login;
        rec.password = password;
        list.push_back(std::move(rec));
    }
}

// ---- writing -------------------------------------------------------------------------------

bool CDefBaseInfo::SetExecRootPath(std::string_view root) {
    // The empty-root check comes first, so an empty root reports JEXCTRL_ERR_NO_ROOTPATH even when
    // Base.ini is also missing.
    if (root.empty()) {
        m_lastError = JEXCTRL_ERR_NO_ROOTPATH;
        return false;
    }
    if (m_baseDefPath.empty()) {
        m_lastError = JEXCTRL_ERR_NO_BASEINI;
        return false;
    }
    // A line break would end the value early and start a key of its own in Base.ini.
    if (!jexdef::IniValueStorable(root) ||
        !CCtrlCmn().SetIniFileString(m_baseDefPath, kSctExecEnv, "ROOT_PATH", root)) {
        // A value refused before writing and a failed write both report JEXCTRL_ERR_WRITE.
        m_lastError = JEXCTRL_ERR_WRITE;
        return false;
    }
    m_lastError = JEXCTRL_OK;
    return true;
}
