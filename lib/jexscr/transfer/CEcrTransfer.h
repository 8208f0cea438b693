#pragma once
// The transfer engine: moves programming files between a branch's program folder and one of
// its ECRs, and journal files from an ECR into the branch's journal folder, through the
// communication library (libJexNetlink.so, entry InitNETLINK). A transfer is split into a pass
// for program text files and a pass for data files; each pass writes a list file, builds the
// command, loads the library, calls it once and releases it. The library call runs off the
// window's thread with the progress window and its "Cancel" (CTransferRunner); everything else
// runs on the calling (user-interface) thread.
//
// What is written to the list file and the command is built by EcrTransferPlan; this class
// decides what to move and checks the profile. It shows nothing: each transfer returns its
// outcome (TransferOutcome.h), with the messages for the operator and the library's own reason
// for a failure, and the dialog or the batch worker decides what to do with it. Every pass that
// reached the library is appended to the branch's transfer log (TransferLog.h).

#include "CCutilProfile.h"
#include "EcrTransferPlan.h"
#include "JexTypes.h"
#include "TransferOutcome.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QWidget;

class CEcrTransfer {
public:
    // The progress window of a library call is shown over `owner` (none: no owner window).
    explicit CEcrTransfer(QWidget* owner = nullptr);
    // Works on the named branch instead of the current one: its profile is checked and takes the
    // line and ECR number, and its journal folder takes journals. The dialogs work on the current
    // branch; the batch transfer names each branch it reaches.
    CEcrTransfer(QWidget* owner, const std::string& branch);
    CEcrTransfer(const CEcrTransfer&) = delete;
    CEcrTransfer& operator=(const CEcrTransfer&) = delete;

    // Program files, numbers of a list that ends at the first file number 0 (a list without
    // that entry ends with the vector).
    [[nodiscard]] TransferOutcome Receive(const TransferTarget& target, const std::vector<TransferFile>& files);
    [[nodiscard]] TransferOutcome Send(const TransferTarget& target, const std::vector<TransferFile>& files);
    // Journal files "FILE%04dP.DAT" of the current branch's journal folder.
    [[nodiscard]] TransferOutcome ReceiveJournal(const TransferTarget& target, const std::vector<TransferFile>& files);

    // How many times the library was called by this object (0, 1 or 2 per transfer).
    int LibraryCalls() const { return m_libraryCalls; }
    // The communication library is looked for in the program folder, then on the system's
    // search path. A full path set here is the only place looked at instead; empty (the
    // default) goes back to the usual places. Tests point it at a library of their own.
    static void SetLibraryPath(const std::string& path);
    static std::string LibraryPath();

    // The name of the registered message every transfer window listens to.
    static constexpr const char* kPgmIconMessage = "JEXW PGMICON";

private:
    TransferOutcome Transfer(const TransferTarget& target, const std::vector<TransferFile>& files,
                             TransferDirection direction);
    // One library call over `files` in `mode`; its messages are added to `outcome`. In text mode
    // the entries that belong to the data pass are left out and returned in `dataPass`.
    TransferCode Execute(const std::vector<TransferFile>& files, TransferMode mode, std::vector<TransferFile>* dataPass,
                         TransferOutcome& outcome);
    // Appends one pass to the branch's transfer log (the profile at `profilePath`).
    void Log(const std::string& profilePath, const std::string& branchFolder, const std::string& listText,
             bool journal, std::int32_t ecr, int answer, bool cancelled, const std::string& reason) const;

    QWidget* m_owner = nullptr;
    std::string m_branchName;
    std::string m_ecrModel;
    std::string m_branchFolder;
    std::string m_programFolderName;
    CCutilProfile m_profile;
    std::string m_profileBranch;  // empty: the current branch
    const TransferTarget* m_target = nullptr;
    CWordArray m_dataFiles;
    TransferDirection m_direction = TransferDirection::Send;
    int m_libraryCalls = 0;
};
