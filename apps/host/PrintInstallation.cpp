/*
 * Finds the installation, reads its data folder, current branch and branch list through the
 * definition classes, and prints them with printf. A missing Base.ini or an empty data folder
 * prints the reason and returns 1. A branch that cannot be read prints its error code and the list
 * goes on. Otherwise it returns 0.
 */
#include "PrintInstallation.h"

#include "CDefBaseInfo.h"
#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"
#include "JexInstallation.h"

#include <cstdio>

int JexPrintInstallation()
{
    const JexInstallLookup installation = JexStartInInstallation({});
    if (installation.folder.empty()) {
        std::printf("No Base.ini was found. Looked in:\n%s", JexLookedInText(installation).c_str());
        return 1;
    }
    CDefBaseInfo base;
    std::string root;
    base.GetEnvStrInfo(nullptr, DEFBS_ENV_ROOT_PATH, root);
    if (root.empty()) {
        std::printf("No data folder is set in %s.\n", base.GetBaseDefPath().c_str());
        return 1;
    }
    std::printf("Installation:   %s\n", installation.folder.c_str());
    std::printf("Data folder:    %s\n", root.c_str());

    CDefScrInfo screens;
    _ScreenDefinition_CurrentInformation current;
    // The current-branch line is printed only when it can be read; leaving it out does not change
    // the exit code.
    if (screens.GetScrCurrInfo(nullptr, current))
        std::printf("Current branch: %s (%s)\n", current.branchName.c_str(), current.ecrModel.c_str());

    CDefBrnInfo branches;
    CStringList names;
    branches.GetBrnList(nullptr, names);
    std::printf("Branches:       %zu\n", names.size());
    for (const std::string& name : names) {
        _BranchDefinition_ManagementInformation info;
        if (!branches.GetBrnInfo(nullptr, name, info)) {
            std::printf("  %-20s (cannot be read: error 0x%X)\n", name.c_str(), unsigned(branches.GetLastError()));
            continue;
        }
        const CJexDateTime& t = info.updateTime;
        std::printf("  %-20s %-8s %-24s %04d-%02d-%02d %02d:%02d  %s\n", info.name.c_str(), info.ecrModel.c_str(),
                    info.customer.c_str(), t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(),
                    info.comment.c_str());
    }
    return 0;
}
