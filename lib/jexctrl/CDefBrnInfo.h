#pragma once
// Keeps the branch list ("DefList.ini" in the data folder): reads, searches, adds, changes and
// deletes the branches of the chain, and builds the paths of the branch list and of the folder
// that holds one folder per branch. The current branch is kept by the screen definition, and
// a branch's folders and profile copy are made elsewhere: this class only keeps the list.
//
// Branch names. A name is an INI key, an INI section and a folder name at once, and compares
// without regard to case. Every operation that takes a name refuses, with
// JEXCTRL_ERR_NO_BRNNAME, a name that is empty, longer than 255 bytes, equal to BRANCH_LIST in
// any case (its section would be the list itself: deleting it would delete every branch), or
// that holds a control character, one of = [ ] / \ < > : " | ? *, starts with ';' or '#',
// starts or ends with a blank, or is made of dots only. ECR model names (used as section names
// of Base.ini and as profile file names) are held to the same character rules and refused with
// JEXCTRL_ERR_NO_ECRNAME. Customer and comment texts that could not be read back whole (a line
// break, or more than 2047 characters) are refused with JEXCTRL_ERR_WRITE before anything is
// written.

#include "BranchDefinitionRecords.h"
#include "CCtrlCmn.h"
#include "CDefBaseInfo.h"

#include <string>
#include <string_view>
#include <vector>

class CIniFileImage;

// Snapshot of the branch list, owned by the caller from CreateBrnInfoHdl to CloseBrnInfoHdl.
struct BrnInfoSnapshot;
using HBRNINFO = BrnInfoSnapshot*;

class CDefBrnInfo : public CDefBaseInfo {
public:
    CDefBrnInfo();
    explicit CDefBrnInfo(std::string baseDefPath);

    // This class's own last error; the base definition's is CDefBaseInfo::GetLastError().
    JEXCTRL_ERRNO GetLastError() const { return m_lastError; }
    const std::string& GetBrnDefPath() const { return m_brnDefPath; }

    // The rules a new or changed branch name must meet.
    static bool IsValidBrnName(std::string_view name);
    // What a name already in the branch list needs to be read, opened or deleted: it stays one
    // folder name below the branch root (not empty, not "." or "..", no separator, no control
    // character) and is not the list's own section, whatever the rules for new names say.
    static bool IsListedBrnName(std::string_view name);
    static bool IsValidEcrName(std::string_view model);

    // An empty root means the data folder of the base definition.
    JEXCTRL_ERRNO MakeBrnRootPath(std::string_view root, std::string& path);
    JEXCTRL_ERRNO MakeBrnInfoFullPath(std::string_view root, std::string& path);

    [[nodiscard]] HBRNINFO CreateBrnInfoHdl();
    void CloseBrnInfoHdl(HBRNINFO handle);

    void GetBrnList(HBRNINFO handle, CStringList& names);
    bool SearchBrnInfo(HBRNINFO handle, std::string_view name, _BranchDefinition_ManagementInformation& info);
    bool GetBrnInfo(HBRNINFO handle, std::string_view name, _BranchDefinition_ManagementInformation& info);
    JEXCTRL_ERRNO GetOneBrnInfo(std::string_view brnDefPath, std::string_view name,
                                _BranchDefinition_ManagementInformation& info);

    // On success the record's update time is the time written to the file.
    [[nodiscard]] bool AddBrnInfo(HBRNINFO handle, _BranchDefinition_ManagementInformation& info);
    // Replaces (and may rename) a branch. The new record is checked before the old branch is
    // touched, so a refused change leaves the old branch as it was.
    [[nodiscard]] bool SetBrnInfo(HBRNINFO handle, std::string_view oldName,
                                  _BranchDefinition_ManagementInformation& info);
    [[nodiscard]] bool DeleteBrnInfo(HBRNINFO handle, std::string_view name);

private:
    JEXCTRL_ERRNO _Create_BrnInfo(std::vector<_BranchDefinition_ManagementInformation>& list,
                                  const std::string& brnDefPath);
    static int _Search_BrnFromArray(const std::vector<_BranchDefinition_ManagementInformation>& list,
                                    std::string_view name);

    // Reader: the parsed file (snapshots) or direct lookups in it (one branch).
    template <typename Reader>
    static JEXCTRL_ERRNO ReadBranch(const Reader& list, std::string_view name,
                                    _BranchDefinition_ManagementInformation& info);
    JEXCTRL_ERRNO MakeDefFolderPath(std::string_view root, DEFBS_TYPE_ENVSTR kind, std::string& path);
    static JEXCTRL_ERRNO CheckRecord(const _BranchDefinition_ManagementInformation& info, bool nameKept = false);
    // The edits that write a branch's record, and those that take a branch out; a change of the
    // branch list is handed to the file as one replacement, so that no crash can leave it half done.
    static void WriteEdits(const _BranchDefinition_ManagementInformation& info, const CJexDateTime& time,
                           std::vector<CIniWrite>& edits);
    static void RemoveEdits(std::string_view name, std::vector<CIniWrite>& edits);
    JEXCTRL_ERRNO Apply(const std::vector<CIniWrite>& edits);
    bool Fail(JEXCTRL_ERRNO code);

    JEXCTRL_ERRNO m_lastError = JEXCTRL_OK;
    std::string m_brnDefPath;
};
