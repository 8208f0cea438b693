#include "CDefBrnInfo.h"

#include "CCtrlCmn.h"
#include "CIniFileImage.h"
#include "DefInfoText_p.h"
#include "JexPath.h"

#include <algorithm>
#include <memory>
#include <new>

struct BrnInfoSnapshot {
    std::vector<_BranchDefinition_ManagementInformation> branches;
};

namespace {

constexpr std::string_view kSctBranchList = "BRANCH_LIST";
constexpr std::string_view kKeyCustomer = "STRING_CUSTOMER";
constexpr std::string_view kKeyComment = "STRING_COMMENT";
constexpr std::string_view kKeyDateTime = "STRING_DATETIME";

// Direct lookups in the branch list file, for operations that read one branch: cheaper than
// parsing the whole list for a handful of keys.
struct FileLookup {
    const std::string path;
    bool GetIniFileString(std::string_view section, std::string_view key, std::string& text) const {
        return CCtrlCmn().GetIniFileString(path, section, key, text);
    }
};

std::string FormatDateTime(const CJexDateTime& time) {
    const CCtrlCmn cmn;
    std::string text;
    cmn.CmbCSVAddVal(time.GetYear(), text, 1);
    cmn.CmbCSVAddVal(time.GetMonth(), text, 1);
    cmn.CmbCSVAddVal(time.GetDay(), text, 1);
    cmn.CmbCSVAddVal(time.GetHour(), text, 1);
    cmn.CmbCSVAddVal(time.GetMinute(), text, 1);
    cmn.CmbCSVAddVal(time.GetSecond(), text, 0);
    return text;
}

}  // namespace

CDefBrnInfo::CDefBrnInfo() {
    MakeBrnInfoFullPath("", m_brnDefPath);
}

CDefBrnInfo::CDefBrnInfo(std::string baseDefPath) : CDefBaseInfo(std::move(baseDefPath)) {
    MakeBrnInfoFullPath("", m_brnDefPath);
}

bool CDefBrnInfo::IsValidBrnName(std::string_view name) {
    return jexdef::IsValidDefName(name) && !jexdef::EqualNoCase(name, kSctBranchList);
}

bool CDefBrnInfo::IsValidEcrName(std::string_view model) {
    return jexdef::IsValidDefName(model);
}

bool CDefBrnInfo::Fail(JEXCTRL_ERRNO code) {
    m_lastError = code;
    return false;
}

// ---- paths ---------------------------------------------------------------------------------

JEXCTRL_ERRNO CDefBrnInfo::MakeDefFolderPath(std::string_view root, DEFBS_TYPE_ENVSTR kind, std::string& path) {
    path.clear();
    std::string folder(root);
    if (folder.empty() && ReadRootPath(folder) != JEXCTRL_OK)
        return m_lastError = JEXCTRL_ERR_NO_ROOTPATH;
    path = JexJoinPath(folder, ReadEnvName(kind));
    return m_lastError = JEXCTRL_OK;
}

JEXCTRL_ERRNO CDefBrnInfo::MakeBrnRootPath(std::string_view root, std::string& path) {
    return MakeDefFolderPath(root, DEFBS_ENV_FOLDER_BRANCHROOT, path);
}

JEXCTRL_ERRNO CDefBrnInfo::MakeBrnInfoFullPath(std::string_view root, std::string& path) {
    return MakeDefFolderPath(root, DEFBS_ENV_FILE_DEFLIST, path);
}

// ---- reading -------------------------------------------------------------------------------

JEXCTRL_ERRNO CDefBrnInfo::GetOneBrnInfo(std::string_view brnDefPath, std::string_view name,
                                         _BranchDefinition_ManagementInformation& info) {
    info = {};
    if (!IsValidBrnName(name))
        return JEXCTRL_ERR_NO_BRNNAME;
    if (brnDefPath.empty())
        return JEXCTRL_ERR_NO_ROOTPATH;
    return ReadBranch(FileLookup{std::string(brnDefPath)}, name, info);
}

template <typename Reader>
JEXCTRL_ERRNO CDefBrnInfo::ReadBranch(const Reader& list, std::string_view name,
                                      _BranchDefinition_ManagementInformation& info) {
    info = {};
    if (!IsValidBrnName(name))
        return JEXCTRL_ERR_NO_BRNNAME;
    info.name = name;
    if (!list.GetIniFileString(kSctBranchList, name, info.ecrModel))
        return JEXCTRL_ERR_NO_ECRNAME;
    list.GetIniFileString(name, kKeyCustomer, info.customer);
    list.GetIniFileString(name, kKeyComment, info.comment);

    std::string text;
    list.GetIniFileString(name, kKeyDateTime, text);
    CDWordArray numbers;
    CCtrlCmn().DivCSVDWord(text, numbers);
    // Missing numbers count as 0; a seventh or later number takes the place of the second.
    std::int64_t parts[6] = {0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < numbers.size(); ++i)
        parts[std::min<std::size_t>(i, 5)] = numbers[i];
    if (!info.updateTime.SetDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]))
        return JEXCTRL_ERR_DATETIME;
    return JEXCTRL_OK;
}

int CDefBrnInfo::_Search_BrnFromArray(const std::vector<_BranchDefinition_ManagementInformation>& list,
                                      std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (jexdef::EqualNoCase(list[i].name, name))
            return static_cast<int>(i);
    return -1;
}

bool CDefBrnInfo::SearchBrnInfo(HBRNINFO handle, std::string_view name,
                                _BranchDefinition_ManagementInformation& info) {
    m_lastError = JEXCTRL_OK;
    if (handle) {
        const int index = _Search_BrnFromArray(handle->branches, name);
        if (index >= 0) {
            info = handle->branches[static_cast<std::size_t>(index)];
            return true;
        }
    }
    m_lastError = GetOneBrnInfo(m_brnDefPath, name, info);
    return m_lastError == JEXCTRL_OK;
}

bool CDefBrnInfo::GetBrnInfo(HBRNINFO handle, std::string_view name,
                             _BranchDefinition_ManagementInformation& info) {
    if (const JEXCTRL_ERRNO code = MakeBrnInfoFullPath("", m_brnDefPath); code != JEXCTRL_OK)
        return Fail(code);
    if (!IsValidBrnName(name))
        return Fail(JEXCTRL_ERR_NO_BRNNAME);
    if (!SearchBrnInfo(handle, name, info))
        return Fail(JEXCTRL_ERR_BRN_NOTFOUND);
    return true;
}

void CDefBrnInfo::GetBrnList(HBRNINFO handle, CStringList& names) {
    names.clear();
    if (handle) {
        for (const auto& branch : handle->branches)
            names.push_back(branch.name);
        m_lastError = JEXCTRL_OK;
        return;
    }
    if (MakeBrnInfoFullPath("", m_brnDefPath) != JEXCTRL_OK)
        return;
    CCtrlCmn().GetIniFileKeyList(m_brnDefPath, kSctBranchList, names);
}

// ---- snapshot ------------------------------------------------------------------------------

JEXCTRL_ERRNO CDefBrnInfo::_Create_BrnInfo(std::vector<_BranchDefinition_ManagementInformation>& list,
                                           const std::string& brnDefPath) {
    list.clear();
    // One reading of the file for the whole list: the snapshot is one state of the file, and
    // taking it costs one parse rather than one per key.
    CIniFileImage image;
    image.Load(brnDefPath);
    CStringList names;
    image.GetIniFileKeyList(kSctBranchList, names);
    for (const std::string& name : names) {
        _BranchDefinition_ManagementInformation info;
        if (const JEXCTRL_ERRNO code = ReadBranch(image, name, info); code != JEXCTRL_OK)
            return code;
        list.push_back(std::move(info));
    }
    return JEXCTRL_OK;
}

HBRNINFO CDefBrnInfo::CreateBrnInfoHdl() {
    try {
        if (const JEXCTRL_ERRNO code = MakeBrnInfoFullPath("", m_brnDefPath); code != JEXCTRL_OK)
            return nullptr;
        std::unique_ptr<BrnInfoSnapshot> snap(new (std::nothrow) BrnInfoSnapshot);
        if (!snap) {
            m_lastError = JEXCTRL_ERR_MEMORY;
            return nullptr;
        }
        m_lastError = _Create_BrnInfo(snap->branches, m_brnDefPath);
        return m_lastError == JEXCTRL_OK ? snap.release() : nullptr;
    } catch (const std::bad_alloc&) {
        m_lastError = JEXCTRL_ERR_MEMORY;
        return nullptr;
    }
}

void CDefBrnInfo::CloseBrnInfoHdl(HBRNINFO handle) {
    delete handle;
    m_lastError = JEXCTRL_OK;
}

// ---- writing -------------------------------------------------------------------------------

JEXCTRL_ERRNO CDefBrnInfo::CheckRecord(const _BranchDefinition_ManagementInformation& info) {
    if (!IsValidBrnName(info.name))
        return JEXCTRL_ERR_NO_BRNNAME;
    if (!IsValidEcrName(info.ecrModel))
        return JEXCTRL_ERR_NO_ECRNAME;
    if (!jexdef::IniValueStorable(info.customer) || !jexdef::IniValueStorable(info.comment))
        return JEXCTRL_ERR_WRITE;
    return JEXCTRL_OK;
}

JEXCTRL_ERRNO CDefBrnInfo::WriteBranch(const _BranchDefinition_ManagementInformation& info,
                                       const CJexDateTime& time) {
    const CCtrlCmn cmn;
    const std::string& path = m_brnDefPath;
    if (!cmn.SetIniFileString(path, kSctBranchList, info.name, info.ecrModel) ||
        !cmn.SetIniFileString(path, info.name, kKeyCustomer, info.customer) ||
        !cmn.SetIniFileString(path, info.name, kKeyComment, info.comment) ||
        !cmn.SetIniFileString(path, info.name, kKeyDateTime, FormatDateTime(time)))
        return JEXCTRL_ERR_WRITE;
    return JEXCTRL_OK;
}

JEXCTRL_ERRNO CDefBrnInfo::RemoveBranch(std::string_view name) {
    const CCtrlCmn cmn;
    if (!cmn.DelScrOrKeyIniFile(m_brnDefPath, kSctBranchList, name) ||
        !cmn.DelScrOrKeyIniFile(m_brnDefPath, name, std::nullopt))
        return JEXCTRL_ERR_WRITE;
    return JEXCTRL_OK;
}

bool CDefBrnInfo::AddBrnInfo(HBRNINFO handle, _BranchDefinition_ManagementInformation& info) {
    if (const JEXCTRL_ERRNO code = MakeBrnInfoFullPath("", m_brnDefPath); code != JEXCTRL_OK)
        return Fail(code);
    if (const JEXCTRL_ERRNO code = CheckRecord(info); code != JEXCTRL_OK)
        return Fail(code);
    _BranchDefinition_ManagementInformation existing;
    if (SearchBrnInfo(handle, info.name, existing))
        return Fail(JEXCTRL_ERR_BRN_EXIST);
    const CJexDateTime now = CJexDateTime::Now();
    if (!now.IsValid())
        return Fail(JEXCTRL_ERR_WRITE);
    if (const JEXCTRL_ERRNO code = WriteBranch(info, now); code != JEXCTRL_OK)
        return Fail(code);
    info.updateTime = now;
    if (handle) {
        try {
            handle->branches.push_back(info);
        } catch (const std::bad_alloc&) {
            return Fail(JEXCTRL_ERR_MEMORY);
        }
    }
    m_lastError = JEXCTRL_OK;
    return true;
}

bool CDefBrnInfo::DeleteBrnInfo(HBRNINFO handle, std::string_view name) {
    if (const JEXCTRL_ERRNO code = MakeBrnInfoFullPath("", m_brnDefPath); code != JEXCTRL_OK)
        return Fail(code);
    if (!IsValidBrnName(name))
        return Fail(JEXCTRL_ERR_NO_BRNNAME);
    _BranchDefinition_ManagementInformation existing;
    if (!SearchBrnInfo(handle, name, existing))
        return Fail(JEXCTRL_ERR_BRN_EXIST);
    if (const JEXCTRL_ERRNO code = RemoveBranch(name); code != JEXCTRL_OK)
        return Fail(code);
    m_lastError = JEXCTRL_OK;
    return true;
}

bool CDefBrnInfo::SetBrnInfo(HBRNINFO handle, std::string_view oldName,
                             _BranchDefinition_ManagementInformation& info) {
    if (const JEXCTRL_ERRNO code = MakeBrnInfoFullPath("", m_brnDefPath); code != JEXCTRL_OK)
        return Fail(code);
    if (!IsValidBrnName(oldName))
        return Fail(JEXCTRL_ERR_NO_BRNNAME);
    // Everything that could make the add step fail is checked while the old branch is still
    // in place: deleting first and failing afterwards would lose the branch.
    if (const JEXCTRL_ERRNO code = CheckRecord(info); code != JEXCTRL_OK)
        return Fail(code);
    _BranchDefinition_ManagementInformation old;
    if (!SearchBrnInfo(handle, oldName, old))
        return Fail(JEXCTRL_ERR_BRN_EXIST);
    const bool renamed = !jexdef::EqualNoCase(oldName, info.name);
    _BranchDefinition_ManagementInformation other;
    if (renamed && SearchBrnInfo(handle, info.name, other))
        return Fail(JEXCTRL_ERR_BRN_EXIST);
    const CJexDateTime now = CJexDateTime::Now();
    if (!now.IsValid())
        return Fail(JEXCTRL_ERR_WRITE);

    JEXCTRL_ERRNO code = RemoveBranch(oldName);
    if (code == JEXCTRL_OK)
        code = WriteBranch(info, now);
    if (code != JEXCTRL_OK) {
        // Put the old branch back as well as the file lets us; the failure is reported anyway.
        if (renamed)
            RemoveBranch(info.name);
        WriteBranch(old, old.updateTime);
        return Fail(code);
    }
    info.updateTime = now;
    if (handle) {
        // Keep the snapshot in step with the file: the old entry goes, the new one is last.
        auto& list = handle->branches;
        if (const int index = _Search_BrnFromArray(list, oldName); index >= 0)
            list.erase(list.begin() + index);
        try {
            list.push_back(info);
        } catch (const std::bad_alloc&) {
            return Fail(JEXCTRL_ERR_MEMORY);
        }
    }
    m_lastError = JEXCTRL_OK;
    return true;
}
