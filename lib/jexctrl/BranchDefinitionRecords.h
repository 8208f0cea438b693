#pragma once
// One branch (shop) of the chain as the branch list keeps it.

#include "CJexDateTime.h"

#include <string>

struct _BranchDefinition_ManagementInformation {
    std::string name;      // branch name: key in BRANCH_LIST, section name and folder name
    std::string ecrModel;  // ECR model name of the branch's ECRs
    std::string customer;
    std::string comment;
    CJexDateTime updateTime;  // last change; invalid when the stored time is not a real moment

    bool operator==(const _BranchDefinition_ManagementInformation&) const = default;
};
