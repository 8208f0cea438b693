#pragma once
// The classic editor's settings: its folders from the core library, its window place and canvas
// size from screen 12 of the screen definition, the current branch and model; what it writes back
// to screen 12 on exit; and the files it leaves in the branch's work folder, removed on exit.

#include <set>
#include <string>

namespace Tablemap {

struct TablemapSettings {
    int left = 0;
    int top = 18;
    int width = 1224;
    int height = 916;
    int canvasWidth = 1024;
    int canvasHeight = 768;
    int newRecordCount = 240;
    std::string branch;
    std::string model = "MZ4150";
    std::string branchFolder;
    std::string workFolder;
    std::string programFolder;
    std::string chkIconFolder;
    std::string fullScrFolder;
    bool backToDesigner = false;

    TablemapSettings();
};

// Reads the settings: 0, or -1 to -5 for the first folder (branch root, program, work, check
// icon, full screen) the core library cannot name; the screen entry and the current branch are
// read only after all five folders.
int ReadSettings(TablemapSettings& settings);

// The four folders the editor works in (program, full screen, check icon, work).
bool FoldersExist(const TablemapSettings& settings);
// Creates the branch folder, level by level, and the four folders; false when one is missing after.
bool MakeFolders(const TablemapSettings& settings);
// The question asked when the settings could not be read and the folders are missing.
std::string MissingFoldersQuestion(int result, const std::string& branchFolder);

// The title of the main window.
std::string WindowTitle(const std::string& caption, const TablemapSettings& settings);

// Writes screen 12 on exit: the window's place, and, after "Chage to new", an empty selection that
// brings the designer back at its next start. A rectangle with a coordinate below 1 is not taken.
bool WriteExitScreen(TablemapSettings& settings, int left, int top, int width, int height);

// The files the editor keeps while it runs. They live in a folder of this run's own inside the
// branch's work folder (made with mkdtemp, hidden, open to its owner only), so that another
// editor of the same branch, or a link planted under one of their names, never meets them. On
// exit the files and the folder are removed; the files of other programs stay.
class CWorkFiles {
public:
    explicit CWorkFiles(std::string folder = {}) : m_folder(std::move(folder)) {}
    ~CWorkFiles();
    CWorkFiles(const CWorkFiles&) = delete;
    CWorkFiles& operator=(const CWorkFiles&) = delete;
    void SetFolder(const std::string& folder);
    // The path of a file in this run's folder (made at the first call), noted for removal; empty
    // when the folder cannot be made.
    std::string Path(const std::string& name);
    // Removes every noted file that is there and this run's folder; returns how many files were
    // removed.
    int RemoveAll();
    // This run's folder; empty until the first Path.
    const std::string& RunFolder() const { return m_run; }

private:
    std::string m_folder;
    std::string m_run;
    std::set<std::string> m_names;
};

} // namespace Tablemap
