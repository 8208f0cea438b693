#pragma once
// Where a conversion screen finds its files: the current branch and ECR model of the screen
// definition, the branch folder, and the branch's program, work and kind folders (the print
// logo, touch key or sound folder), together with the data file layout of the model.

#include "BaseDefinitionRecords.h"
#include "EcrDataFile.h"

#include <string>

struct ConvFolders {
    std::string branch;
    std::string model;
    std::string branchFolder;
    std::string programDir;
    std::string workDir;
    std::string kindDir;
    EcrLayout layout = EcrLayout::Upper;

    std::string ProgramFile(int fileNo) const;
    std::string WorkFile(const std::string& name) const;
    std::string KindFile(const std::string& name) const;
    // The console converter keeps no kind folder: it names its own work folder for both, and a
    // copy there is a working copy, not one kept for the operator.
    bool KindIsWork() const { return kindDir == workDir; }
};

// The current branch and model and the folder paths of the given kind (nothing is created);
// false when the screen definition names no current branch or a folder cannot be had.
bool ReadConvFolders(DEFBS_TYPE_ENVSTR kind, ConvFolders& out);

// The work folder of one run of a conversion screen: a folder of its own inside the branch's work
// folder (hidden, made with mkdtemp, open to its owner only), so that two screens of one branch
// at once, or a link planted under a working copy's name, never meet its working copies. It is
// removed with its files when the screen goes.
class CConvRunFolder {
public:
    explicit CConvRunFolder(const std::string& branchWorkDir);
    ~CConvRunFolder();
    CConvRunFolder(const CConvRunFolder&) = delete;
    CConvRunFolder& operator=(const CConvRunFolder&) = delete;
    // Empty when the folder could not be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The file name of a path: the text after its last separator ('/' or '\').
std::string ConvFileName(const std::string& path);

// The longest file name a list takes.
inline constexpr std::size_t kConvNameMax = 20;
