#pragma once
// A folder of one journal collection's own inside the branch's journal folder: the ECR's journal
// data file is received into it, read, and filed from it, so that two collections of one branch
// at once (two batch runs, or a batch run and the journal tool) never receive into one file.
// The folder is hidden (".receive.<pid>.XXXXXX", made with mkdtemp, open to its owner only) and
// removed with whatever is left in it when the collection ends; folders that a collection which
// was killed left behind are removed when the journal folder is next used.

#include <string>

class EjReceiveFolder {
public:
    explicit EjReceiveFolder(const std::string& journalFolder);
    ~EjReceiveFolder();
    EjReceiveFolder(const EjReceiveFolder&) = delete;
    EjReceiveFolder& operator=(const EjReceiveFolder&) = delete;

    // False when the folder could not be made (errno says why).
    bool Made() const { return !m_path.empty(); }
    int Error() const { return m_error; }
    const std::string& Path() const { return m_path; }
    // Where the journal data file arrives.
    std::string DataFile() const;

private:
    std::string m_path;
    int m_error = 0;
};

// Removes the receive folders of the journal folder whose collection has ended (its process is
// gone); the number removed.
int EjSweepReceiveFolders(const std::string& journalFolder);
