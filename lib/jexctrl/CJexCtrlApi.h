#pragma once
// The facade through which the programs of the suite ask where a well-known folder or file of
// the data tree lies (for the installation, a branch or the current ECR model), which suite
// functions a branch may use, and what a branch's ECR model offers (programming files and
// print-logo kinds). It keeps nothing: every call reads the definition files as they are now.

#include "BaseDefinitionRecords.h"
#include "EcrFileRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CJexCtrlApi {
public:
    CJexCtrlApi() = default;
    virtual ~CJexCtrlApi() = default;

    // The full path of a well-known folder or file; true when it is not empty. Kinds 5 to 12
    // are the current branch's working folders, 14 the program folder, 15 the installation
    // environment folder beside it.
    bool GetActFolPath(DEFBS_TYPE_ENVSTR kind, std::string& path) const;
    // A branch's working folder (kinds 5 to 12); an empty branch name means the current branch.
    // The folder is not created.
    bool GetBrnFolPath(std::string_view branch, DEFBS_TYPE_ENVSTR kind, std::string& path) const;
    // The current ECR model's input folder of a kind 5 to 9.
    bool GetInDataFolPath(DEFBS_TYPE_ENVSTR kind, std::string& path) const;
    // The menu functions both the branch's ECR model and the launcher's screen entry enable;
    // 0 for a branch that is not in the branch list.
    void GetEnableMenu(std::string_view branch, std::uint32_t& mask) const;

    // The programming files of a branch's ECR model (empty name = the current branch and the
    // current model) in the profile's order, with the branch's deny flags, less those the
    // ECRFILE_FILTER_* bits of filter leave out. Empty for a branch without profile.
    void GetECRFileList(std::uint32_t filter, std::string_view branch, std::vector<_ECRFile_Information>& list) const;
    // The print-logo kinds of a branch's ECR model (empty name = the current branch) in the
    // base definition's order, with the sizes the branch's profile gives them. A kind whose
    // value lacks the logo number, name and type is left out. Empty for an unknown branch.
    void GetBrnPLList(std::string_view branch, std::vector<_ECRPrintLogo_Information>& list) const;
};
