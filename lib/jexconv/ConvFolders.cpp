/*
 * Finds the current branch and model from the screen definition and resolves its folders;
 * ConvFolders then joins file names onto them.
 */
#include "ConvFolders.h"

#include "CCutilProfile.h"
#include "CDefScrInfo.h"
#include "CJexCtrlApi.h"
#include "JexPath.h"

std::string ConvFolders::ProgramFile(int fileNo) const
{
    // File number 7 gives FILE007P.DAT inside the program folder.
    return JexJoinPath(programDir, EcrDataFileName(fileNo));
}

std::string ConvFolders::WorkFile(const std::string& name) const
{
    return JexJoinPath(workDir, name);
}

std::string ConvFolders::KindFile(const std::string& name) const
{
    return JexJoinPath(kindDir, name);
}

bool ReadConvFolders(DEFBS_TYPE_ENVSTR kind, ConvFolders& out)
{
    out = {};
    CDefScrInfo screen;
    _ScreenDefinition_CurrentInformation current;
    if (!screen.GetScrCurrInfo(nullptr, current) || current.branchName.empty())
        return false;
    out.branch = current.branchName;
    out.model = current.ecrModel;
    out.layout = EcrLayoutForModel(out.model);
    CCutilProfile profile;
    CJexCtrlApi api;
    // The calls stop at the first failure; out may then already hold the branch, model and some
    // folders.
    return profile.MakeBrnFolPath(out.branch, out.branchFolder) &&
           api.GetBrnFolPath(out.branch, DEFBS_ENV_FOLDER_PROGRAM, out.programDir) &&
           api.GetBrnFolPath(out.branch, DEFBS_ENV_FOLDER_TEMP, out.workDir) &&
           api.GetBrnFolPath(out.branch, kind, out.kindDir);
}

std::string ConvFileName(const std::string& path)
{
    // a/b\c.bmp gives c.bmp; a path without a separator is returned whole.
    const std::size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}
