#pragma once
// What the program transfer dialog ("Recieve/Send") and its file picker ("Select Files")
// decide, without a window: the file the caller asks to start with, the selection each mode
// gives, which line and ECR list the dialog starts on, what a click on a line button enables,
// what "OK" hands to the transfer engine and what a transfer's result shows, and which files
// the picker offers, ticks and hands back. Texts are bytes as the definition files hold them.

#include "BaseDefinitionRecords.h"
#include "EcrFileRecords.h"
#include "EcrTransferPlan.h"
#include "TransferLineRules.h"
#include "TransferOutcome.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using PgcoFileList = std::vector<_ECRFile_Information>;
using PgcoCnctList = std::vector<_BaseDefinition_ConnectECRInformation>;

// How the files of a transfer are chosen.
enum class PgcoMode { AllData, AllFiles, Individually };

// What the caller passes as `direction`.
inline constexpr std::int32_t kPgcoSend = 1;
inline constexpr std::int32_t kPgcoReceive = 2;

// File lists: what may be sent and is present in the program folder, or what may be received.
inline constexpr std::uint32_t kPgcoSendFilter = ECRFILE_FILTER_PRESENT | ECRFILE_FILTER_SEND;
inline constexpr std::uint32_t kPgcoReceiveFilter = ECRFILE_FILTER_RECEIVE;

// The file that holds all of an ECR's data at once.
inline constexpr std::uint16_t kPgcoAllDataFileNo = 90;

// Result of a network transfer that found no ECR to go to (or no direction to go in).
inline constexpr int kPgcoNoEcr = 0x8000;

// The line buttons and ECR lists as the dialog starts, with "Select all files(&L)".
struct PgcoLineState {
    bool onlineEnabled = false;
    bool inlineEnabled = false;
    bool ftpEnabled = false;
    std::int32_t checked = 0;  // 1, 2, 4, or 0 when none is
    bool allFilesEnabled = true;
    bool inlineListEnabled = false;
    bool ftpListEnabled = false;

    bool operator==(const PgcoLineState&) const = default;
};

// What a click on a line button changes; an empty field stays as it is.
struct PgcoLineClick {
    std::optional<bool> ok;
    std::optional<bool> allFiles;
    std::optional<bool> inlineList;
    std::optional<bool> ftpList;
    bool showInlineDetails = false;
    bool showFtpDetails = false;

    bool operator==(const PgcoLineClick&) const = default;
};

// The selection of a mode, and what the file list and "Add(&A)" allow with it.
struct PgcoSelection {
    PgcoMode mode = PgcoMode::Individually;
    PgcoFileList files;
    bool listEnabled = true;
    bool addEnabled = true;
};

// What "OK" hands to the engine; without `run`, `result` is the transfer's result at once.
struct PgcoTransferRequest {
    bool run = false;
    int result = 0;
    TransferDirection direction = TransferDirection::Send;
    TransferTarget target;
    std::vector<TransferFile> files;
    std::optional<std::int32_t> line;      // the caller's `line` after this attempt
    std::optional<std::int16_t> terminal;  // the caller's `terminal` after this attempt
};

// What a transfer's result shows, in order, and whether the dialog ends.
struct PgcoOutcome {
    bool endDialog = false;
    std::vector<std::string> warnings;  // shown first, each with the warning icon
    std::vector<std::string> errors;    // then these, with the stop icon

    bool operator==(const PgcoOutcome&) const = default;
};

class CPgcoRules {
public:
    static constexpr std::string_view kMsgSelectFiles = "Please select files.";
    static constexpr std::string_view kMsgNoFile = "nofile";
    static constexpr std::string_view kMsgCommunicationError = "Communication error.";
    static constexpr std::string_view kFtpAllFilesTag = "FTP_AF";

    // Reads what the dialog shows at start: the current branch and model, the FTP-all-files
    // switch of the program transfer screen, the receivable files with the "All Data" entry, the
    // branch's connected ECRs and the current branch's program folder.
    void Load();

    const std::string& BranchName() const { return m_branchName; }
    const std::string& EcrModel() const { return m_ecrModel; }
    bool FtpAllFiles() const { return m_ftpAllFiles; }
    const PgcoFileList& Receivable() const { return m_receivable; }
    // None when the model has no file 90: "All Data" then selects nothing.
    const std::optional<_ECRFile_Information>& AllDataEntry() const { return m_allData; }
    const PgcoCnctList& Connections() const { return m_connections; }

    // The selection the dialog starts with, from the caller's `command` and `direction`.
    PgcoSelection Start(std::string_view command, std::int32_t direction) const;
    // The selection of a mode chosen by the operator; `send` is the checked direction.
    PgcoSelection Redisplay(PgcoMode mode, bool send) const;
    // The ECRs in use, for both ECR lists.
    std::vector<TransferEcrEntry> EcrEntries() const;
    // The record behind a list entry's position, or none for a position outside the list.
    const _BaseDefinition_ConnectECRInformation* Record(int position) const;

    // The common start of the lines; all files at once is left out when FTP starts checked
    // without the FTP-all-files switch.
    PgcoLineState StartLines(std::int32_t functions, std::int32_t line) const;
    // `line` is the button clicked (1, 2 or 4).
    PgcoLineClick LineClicked(std::int32_t line, bool allFilesChecked, bool inlineHasEntries,
                              bool ftpHasEntries) const;

    // "OK" with the checked line (0 for none), the checked direction (0 for none) and the
    // position behind the chosen ECR list entry (-1 for none).
    PgcoTransferRequest Request(std::int32_t checkedLine, std::int32_t checkedDirection, int ecrPosition,
                                const PgcoFileList& selection) const;

    // Test access: the dialog's rules over given values instead of the definition files.
    void SetForTest(std::string branchName, bool ftpAllFiles, PgcoFileList receivable, PgcoCnctList connections,
                    std::string programFolder);

private:
    // Whether the file of the "All Data" entry is in the current branch's program folder.
    bool AllDataPresent() const;
    PgcoSelection AllData(bool send) const;

    std::string m_branchName;
    std::string m_ecrModel;
    bool m_ftpAllFiles = false;
    PgcoFileList m_receivable;
    std::optional<_ECRFile_Information> m_allData;
    PgcoCnctList m_connections;
    std::string m_programFolder;
};

// The file number named by a command: the text after its last path separator ('\' or '/')
// begins with "FILE" in any case and the number is read from the three characters after it.
// None when there is no separator, no "FILE" or no digit.
std::optional<int> PgcoCommandFileNo(std::string_view command);

// "%03d" of a file number, as the first column of the file list shows it.
std::string PgcoFileNoText(std::uint16_t fileNo);

// "Delete(&D)": takes one entry of the selection out for each number, first match first.
void PgcoDeleteFiles(PgcoFileList& selection, const std::vector<std::uint16_t>& numbers);

// What the dialog shows when "OK" ends without a transfer, with the request's result.
PgcoOutcome PgcoResultOutcome(int result);
// What the dialog shows after the engine's messages of a transfer.
PgcoOutcome PgcoResultOutcome(const TransferOutcome& transferred);

// ---- "Select Files" -----------------------------------------------------------------------

// The files offered: the list less file 90 (with the CF card: less every number ending in 16
// instead) and less every file denied in the list's direction (sending for the send filter,
// receiving otherwise).
PgcoFileList PgcoefOffered(const PgcoFileList& list, std::uint32_t filter, bool cfCard);
// "%03d : %s" of number and title.
std::string PgcoefLineText(const _ECRFile_Information& file);
// Which lines start ticked: those whose text is the text of a file of the selection.
std::vector<bool> PgcoefInitialChecks(const PgcoFileList& offered, const PgcoFileList& selection);
// "Checking all files(&C)" follows the lines: ticked when every line is (an empty list counts).
bool PgcoefAllChecked(const std::vector<bool>& checks);
// The new selection: the ticked files in line order; with the CF card each is named
// "FILE%03dP.%03d" after its number.
PgcoFileList PgcoefChosen(const PgcoFileList& offered, const std::vector<bool>& checks, bool cfCard);
