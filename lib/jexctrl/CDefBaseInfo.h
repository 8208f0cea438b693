#pragma once
// Reads and writes the installation's base definition, "Base.ini": where the data folder lies,
// the names of the files and folders in it, the ECR models the installation knows and what
// each model permits. Operations that take a snapshot handle read from it when one is given
// and from the file when the handle is null; the suite's programs pass null so that every call
// sees the file as it is now.

#include "BaseDefinitionRecords.h"
#include "JexCtrlErrno.h"
#include "JexTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Snapshot of the base definition, owned by the caller from CreateBaseInfoHdl to CloseBaseInfoHdl.
struct BaseInfoSnapshot;
using HBSINFO = BaseInfoSnapshot*;

class CDefBaseInfo {
public:
    // Finds "Base.ini" in the current directory, else in the folder of the running program.
    CDefBaseInfo();
    // Works on the given base definition; an empty path acts as one that cannot be found.
    explicit CDefBaseInfo(std::string baseDefPath);
    virtual ~CDefBaseInfo() = default;

    CDefBaseInfo(const CDefBaseInfo&) = default;
    CDefBaseInfo& operator=(const CDefBaseInfo&) = default;

    JEXCTRL_ERRNO GetLastError() const { return m_lastError; }
    const std::string& GetBaseDefPath() const { return m_baseDefPath; }

    // The built-in name of a kind when Base.ini leaves it empty ("" for kinds without one).
    static std::string_view GetEnvDefault(DEFBS_TYPE_ENVSTR kind);
    // The key of a kind in Base.ini; "" outside 0 to 15.
    static std::string_view GetEnvKey(DEFBS_TYPE_ENVSTR kind);

    [[nodiscard]] HBSINFO CreateBaseInfoHdl();
    void CloseBaseInfoHdl(HBSINFO handle);

    // The stored value of a kind, with '\' turned into '/'; a root beginning with "." is made
    // absolute against the folder of Base.ini. Empty for a kind outside 0 to 15.
    void GetEnvStrInfo(HBSINFO handle, DEFBS_TYPE_ENVSTR kind, std::string& text);
    // One stored value as it stands in the file; text is left as it was when no base
    // definition can be found. An empty path means this object's base definition.
    void GetOneBsEnvFromType(std::string_view baseDefPath, DEFBS_TYPE_ENVSTR kind, std::string& text);

    bool GetExecMdlInfo(HBSINFO handle, _BaseDefinition_ExecuteModuleInformation& info);
    bool GetVerMdlInfo(HBSINFO handle, std::vector<_BaseDefinition_VersionModuleInformation>& list);
    void GetSlctECRList(std::string_view baseDefPath, CStringList& models);

    void GetMenuInfo(std::string_view section, std::uint32_t& mask);
    void GetECROrlakMenu(std::string_view model, std::uint32_t& mask);
    void GetECROrlakFunc(std::string_view model, std::uint32_t& mask);
    void GetPLKindList(std::string_view model, CStringList& kinds);
    void GetPLOneInfo(std::string_view model, std::string_view kind, std::string& value);
    void GetCnctInfo(std::string_view model, std::vector<_BaseDefinition_ConnectECRInformation>& list);

    [[nodiscard]] bool SetExecRootPath(std::string_view root);

    // Most default connected ECRs a model may ask for: ECR numbers are 16-bit and must stay
    // distinct, since connection records are matched by number.
    static constexpr int kMaxCnctEcr = 0xFFFF;

protected:
    // The data folder as the suite uses it (resolved, native separators): JEXCTRL_OK, or
    // JEXCTRL_ERR_NO_BASEINI / JEXCTRL_ERR_NO_ROOTPATH.
    JEXCTRL_ERRNO ReadRootPath(std::string& root) const;
    // A file or folder name of Base.ini with its built-in default applied.
    std::string ReadEnvName(DEFBS_TYPE_ENVSTR kind) const;
    // The MENU_ENTRY mask held by a snapshot (read from the file for a null handle).
    std::uint32_t SnapshotMenu(HBSINFO handle) const;

private:
    static std::string _Make_BsDefFullPath();
    JEXCTRL_ERRNO _Create_BsCtrl(_BaseDefinition_ControlInformation& ctrl, const std::string& path) const;
    JEXCTRL_ERRNO _Create_BsEnv(_BaseDefinition_EnvironmentInformation& env, const std::string& path) const;
    JEXCTRL_ERRNO _Create_BsExec(_BaseDefinition_ExecuteModuleInformation& exec, const std::string& path) const;
    JEXCTRL_ERRNO _Create_BsVerMdl(std::vector<_BaseDefinition_VersionModuleInformation>& list,
                                   const std::string& path) const;
    static void _Copy_BsExec(const _BaseDefinition_ExecuteModuleInformation& from,
                             _BaseDefinition_ExecuteModuleInformation& to);

    std::string ReadEnvRaw(const std::string& path, DEFBS_TYPE_ENVSTR kind) const;
    std::string ResolveRoot(const std::string& stored) const;
    static std::uint32_t ReadSwitches(const std::string& path, std::string_view section,
                                      std::span<const std::pair<std::string_view, std::uint32_t>> keys);

    JEXCTRL_ERRNO m_lastError = JEXCTRL_OK;
    std::string m_baseDefPath;
};
