/*
 * Keeps the branch list file: a BRANCH_LIST section maps each branch name to its ECR model, and
 * one section per branch holds customer, comment and update time. One branch is read straight from
 * the file key by key, while a snapshot handle holds every branch from a single parse through
 * CIniFileImage. Searches look in the snapshot first and fall back to the file. Each public
 * operation rebuilds m_brnDefPath from the base definition's root before it starts. Writes are
 * gathered as a list of edits handed to the file in one call, and a given snapshot is then brought
 * in step.
 */
#include "CDefBrnInfo.h"

#include "CCtrlCmn.h"
#include "CIniFileImage.h"
#include "DefInfoText_p.h"
#include "JexPath.h"

#include <algorithm>
#include <memory>
#include <new>

// Reached only through HBRNINFO; branches keep the order in which the BRANCH_LIST keys were read,
// and branches added or renamed through a handle are appended at the end.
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
    // Each call makes its own lookup in the file at path, so reading one branch costs four
    // separate lookups: model, customer, comment and date.
    const std::string path;
    bool GetIniFileString(std::string_view section, std::string_view key, std::string& text) const {
        return CCtrlCmn().GetIniFileString(path, section, key, text);
    }
};

// Writes year, month, day, hour, minute and second as six comma-separated numbers, in the order
// ReadBranch reads them back into parts[0] to parts[5].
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

// m_brnDefPath is computed here and again at the start of each public operation, so a root change
// after construction is picked up; a failure here leaves the path empty and m_lastError set.
CDefBrnInfo::CDefBrnInfo() {
    MakeBrnInfoFullPath("", m_brnDefPath);
}

CDefBrnInfo::CDefBrnInfo(std::string baseDefPath) : CDefBaseInfo(std::move(baseDefPath)) {
    MakeBrnInfoFullPath("", m_brnDefPath);
}

// New names must pass the shared definition-name rules and may not equal the list's own section in
// any case, so "branch_list" is refused.
bool CDefBrnInfo::IsValidBrnName(std::string_view name) {
    return jexdef::IsValidDefName(name) && !jexdef::EqualNoCase(name, kSctBranchList);
}

// Example: "." and ".." are refused, as are "a/b" and a name holding a tab; the fuller rules of
// IsValidBrnName are not applied here.
bool CDefBrnInfo::IsListedBrnName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || jexdef::EqualNoCase(name, kSctBranchList))
        return false;
    for (const char ch : name) {
        // Compared as unsigned so that bytes of 0x80 and above, as in multibyte text, pass instead
        // of being read as negative and caught by c < 0x20.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || ch == '/' || ch == '\\')
            return false;
    }
    return true;
}

bool CDefBrnInfo::IsValidEcrName(std::string_view model) {
    return jexdef::IsValidDefName(model);
}

// Records the code and returns false, so every failing path of the bool methods reads as return
// Fail(code).
bool CDefBrnInfo::Fail(JEXCTRL_ERRNO code) {
    m_lastError = code;
    return false;
}

// ---- paths ---------------------------------------------------------------------------------

JEXCTRL_ERRNO CDefBrnInfo::MakeDefFolderPath(std::string_view root, DEFBS_TYPE_ENVSTR kind, std::string& path) {
    // path is cleared first, so on failure the caller sees an empty path rather than a stale one;
    // an empty root is taken from the base definition, and its failure is reported as
    // JEXCTRL_ERR_NO_ROOTPATH.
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
    // info is reset before the checks, so every refusal leaves an empty record; m_lastError is not
    // set here, and SearchBrnInfo stores the result.
    info = {};
    if (!IsListedBrnName(name))
        return JEXCTRL_ERR_NO_BRNNAME;
    if (brnDefPath.empty())
        return JEXCTRL_ERR_NO_ROOTPATH;
    return ReadBranch(FileLookup{std::string(brnDefPath)}, name, info);
}

template <typename Reader>
JEXCTRL_ERRNO CDefBrnInfo::ReadBranch(const Reader& list, std::string_view name,
                                      _BranchDefinition_ManagementInformation& info) {
    info = {};
    if (!IsListedBrnName(name))
        return JEXCTRL_ERR_NO_BRNNAME;
    info.name = name;
    // A branch needs its BRANCH_LIST entry; customer, comment and date are optional.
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
    // Example: a stored "1,2,3" gives parts {1,2,3,0,0,0}, and SetDateTime decides whether that is
    // a valid time; an absent date gives six zeros.
    if (!info.updateTime.SetDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]))
        return JEXCTRL_ERR_DATETIME;
    return JEXCTRL_OK;
}

// Returns the index of the first record whose name matches without regard to case, or -1; "SHOP"
// finds "Shop".
int CDefBrnInfo::_Search_BrnFromArray(const std::vector<_BranchDefinition_ManagementInformation>& list,
                                      std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (jexdef::EqualNoCase(list[i].name, name))
            return static_cast<int>(i);
    return -1;
}

bool CDefBrnInfo::SearchBrnInfo(HBRNINFO handle, std::string_view name,
                                _BranchDefinition_ManagementInformation& info) {
    // The snapshot is tried first; a name missing from it, or no handle at all, falls through to a
    // direct read of the file, so branches written to the file after the snapshot was taken are
    // still found.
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
    if (!IsListedBrnName(name))
        return Fail(JEXCTRL_ERR_NO_BRNNAME);
    // Any failure of the search, whatever its own code, is reported as JEXCTRL_ERR_BRN_NOTFOUND.
    if (!SearchBrnInfo(handle, name, info))
        return Fail(JEXCTRL_ERR_BRN_NOTFOUND);
    return true;
}

void CDefBrnInfo::GetBrnList(HBRNINFO handle, CStringList& names) {
    names.clear();
    // With a handle the names come from the snapshot in its order and the file is not read;
    // without one the keys of BRANCH_LIST are read from the file.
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
        // A single branch that cannot be read, for example one with no model or a bad date, fails
        // the whole snapshot; CreateBrnInfoHdl then frees the partly filled list.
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
        // The nothrow new covers the snapshot itself; the catch below covers allocations while the
        // list grows.
        std::unique_ptr<BrnInfoSnapshot> snap(new (std::nothrow) BrnInfoSnapshot);
        if (!snap) {
            m_lastError = JEXCTRL_ERR_MEMORY;
            return nullptr;
        }
        m_lastError = _Create_BrnInfo(snap->branches, m_brnDefPath);
        // Ownership passes to the caller only on success; on failure unique_ptr deletes the
        // snapshot.
        return m_lastError == JEXCTRL_OK ? snap.release() : nullptr;
    } catch (const std::bad_alloc&) {
        m_lastError = JEXCTRL_ERR_MEMORY;
        return nullptr;
    }
}

void CDefBrnInfo::CloseBrnInfoHdl(HBRNINFO handle) {
    // A null handle is allowed, since delete of null does nothing.
    delete handle;
    m_lastError = JEXCTRL_OK;
}

// ---- writing -------------------------------------------------------------------------------

JEXCTRL_ERRNO CDefBrnInfo::CheckRecord(const _BranchDefinition_ManagementInformation& info, bool nameKept) {
    // A kept name needs only IsListedBrnName, so a branch already in the list can be changed even
    // when its name fails the current rules for new names.
    if (nameKept ? !IsListedBrnName(info.name) : !IsValidBrnName(info.name))
        return JEXCTRL_ERR_NO_BRNNAME;
    if (!IsValidEcrName(info.ecrModel))
        return JEXCTRL_ERR_NO_ECRNAME;
    if (!jexdef::IniValueStorable(info.customer) || !jexdef::IniValueStorable(info.comment))
        return JEXCTRL_ERR_WRITE;
    return JEXCTRL_OK;
}

void CDefBrnInfo::WriteEdits(const _BranchDefinition_ManagementInformation& info, const CJexDateTime& time,
                             std::vector<CIniWrite>& edits) {
    // The BRANCH_LIST entry names the branch and holds its model; the other three keys go into the
    // branch's own section.
    edits.push_back({std::string(kSctBranchList), info.name, info.ecrModel});
    edits.push_back({info.name, std::string(kKeyCustomer), info.customer});
    edits.push_back({info.name, std::string(kKeyComment), info.comment});
    edits.push_back({info.name, std::string(kKeyDateTime), FormatDateTime(time)});
}

void CDefBrnInfo::RemoveEdits(std::string_view name, std::vector<CIniWrite>& edits) {
    // The fourth field marks a removal: first the BRANCH_LIST key, then, with no key, the branch's
    // own section.
    edits.push_back({std::string(kSctBranchList), std::string(name), {}, true});
    edits.push_back({std::string(name), {}, {}, true});
}

JEXCTRL_ERRNO CDefBrnInfo::Apply(const std::vector<CIniWrite>& edits) {
    return CCtrlCmn().SetIniFileStrings(m_brnDefPath, edits) ? JEXCTRL_OK : JEXCTRL_ERR_WRITE;
}

bool CDefBrnInfo::AddBrnInfo(HBRNINFO handle, _BranchDefinition_ManagementInformation& info) {
    if (const JEXCTRL_ERRNO code = MakeBrnInfoFullPath("", m_brnDefPath); code != JEXCTRL_OK)
        return Fail(code);
    if (const JEXCTRL_ERRNO code = CheckRecord(info); code != JEXCTRL_OK)
        return Fail(code);
    _BranchDefinition_ManagementInformation existing;
    // Duplicates are looked for in the snapshot and then in the file without regard to case, so
    // adding "SHOP" beside "Shop" is refused.
    if (SearchBrnInfo(handle, info.name, existing))
        return Fail(JEXCTRL_ERR_BRN_EXIST);
    const CJexDateTime now = CJexDateTime::Now();
    // The time is taken once, then written to the file and returned in info.updateTime, so the
    // caller's record matches the file.
    if (!now.IsValid())
        return Fail(JEXCTRL_ERR_WRITE);
    std::vector<CIniWrite> edits;
    WriteEdits(info, now, edits);
    if (const JEXCTRL_ERRNO code = Apply(edits); code != JEXCTRL_OK)
        return Fail(code);
    info.updateTime = now;
    // The snapshot is changed only after the file write has succeeded.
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
    if (!IsListedBrnName(name))
        return Fail(JEXCTRL_ERR_NO_BRNNAME);
    _BranchDefinition_ManagementInformation existing;
    // A name found neither in the snapshot nor in the file is refused before anything is written.
    if (!SearchBrnInfo(handle, name, existing))
        return Fail(JEXCTRL_ERR_BRN_EXIST);
    std::vector<CIniWrite> edits;
    RemoveEdits(name, edits);
    if (const JEXCTRL_ERRNO code = Apply(edits); code != JEXCTRL_OK)
        return Fail(code);
    m_lastError = JEXCTRL_OK;
    return true;
}

bool CDefBrnInfo::SetBrnInfo(HBRNINFO handle, std::string_view oldName,
                             _BranchDefinition_ManagementInformation& info) {
    if (const JEXCTRL_ERRNO code = MakeBrnInfoFullPath("", m_brnDefPath); code != JEXCTRL_OK)
        return Fail(code);
    if (!IsListedBrnName(oldName))
        return Fail(JEXCTRL_ERR_NO_BRNNAME);
    // The name rules hold for a name being given; a branch that keeps the name it has in the
    // list keeps it, whatever the rules now say.
    if (const JEXCTRL_ERRNO code = CheckRecord(info, info.name == oldName); code != JEXCTRL_OK)
        return Fail(code);
    _BranchDefinition_ManagementInformation old;
    if (!SearchBrnInfo(handle, oldName, old))
        return Fail(JEXCTRL_ERR_BRN_EXIST);
    // A change of case alone is not a rename: oldName "Shop" with info.name "SHOP" skips the
    // duplicate search, which would otherwise find the branch itself. It is still checked by the
    // new-name rules above, because that check compares exactly.
    const bool renamed = !jexdef::EqualNoCase(oldName, info.name);
    _BranchDefinition_ManagementInformation other;
    if (renamed && SearchBrnInfo(handle, info.name, other))
        return Fail(JEXCTRL_ERR_BRN_EXIST);
    const CJexDateTime now = CJexDateTime::Now();
    if (!now.IsValid())
        return Fail(JEXCTRL_ERR_WRITE);

    // The old entry goes and the new one comes in one replacement of the file: a failure
    // leaves the branch list exactly as it was.
    std::vector<CIniWrite> edits;
    // The edits are ordered removal first and record second, so when the name is unchanged the new
    // values are the last ones listed.
    RemoveEdits(oldName, edits);
    WriteEdits(info, now, edits);
    if (const JEXCTRL_ERRNO code = Apply(edits); code != JEXCTRL_OK)
        return Fail(code);
    info.updateTime = now;
    if (handle) {
        // Keep the snapshot in step with the file: the old entry goes, the new one is last.
        auto& list = handle->branches;
        // The old record is found without regard to case, in the same way the search above found
        // it.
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
