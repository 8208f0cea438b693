/*
 * Turns the state of the program transfer dialog and its file picker into plain values, with no
 * window involved. Load or SetForTest fills the branch name, the FTP-all-files switch, the
 * receivable files with the file 90 entry, the connections and the program folder. Start,
 * Redisplay, StartLines, LineClicked and Request then read only that state. Request turns the
 * checked line, the direction and the chosen ECR into the engine's request. PgcoResultOutcome maps
 * a result to the boxes shown, and the Pgcoef functions work only on the lists passed to them.
 */
#include "PgcoRules.h"

#include "CCutilProfile.h"
#include "CDefScrInfo.h"
#include "CJexCtrlApi.h"
#include "JexPath.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// ASCII-only folding that ignores the locale, so only a to z change.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // A prefix longer than the text never matches; an empty prefix always does.
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Upper(text[i]) != Upper(prefix[i]))
            return false;
    return true;
}

std::string Format(const char* format, unsigned value)
{
    // Holds at most 31 characters, and snprintf cuts anything longer; the formats used here give
    // short texts.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A profile key that is no number reads as file 0, which no ECR has; left in a selection it
// would also end the engine's file list early and drop the files after it.
void DropFileZero(PgcoFileList& list)
{
    std::erase_if(list, [](const _ECRFile_Information& file) { return file.fileNo == 0; });
}

bool IsFile(const std::string& path)
{
    // The error_code overload reports a missing path or a failed query as false instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

// ---- start ------------------------------------------------------------------------------------

void CPgcoRules::Load()
{
    CDefScrInfo screens;
    _ScreenDefinition_CurrentInformation current;
    // The branch name read here is the key for the file list and connection reads below, so this
    // read must come first.
    screens.GetScrCurrInfo(nullptr, current);
    m_branchName = current.branchName;
    m_ecrModel = current.ecrModel;

    _ScreenDefinition_InterfaceTable table;
    // The switch is on only when the screen's interface table is read and its select string equals
    // the tag exactly.
    m_ftpAllFiles = screens.GetScrIFTab(nullptr, DEFSCR_SCREEN_PGM, table) && table.selectString == kFtpAllFilesTag;

    const CJexCtrlApi api;
    api.GetECRFileList(kPgcoReceiveFilter, m_branchName, m_receivable);
    // File 0 must be dropped before the search below, so a zero entry is never taken as the All
    // Data entry.
    DropFileZero(m_receivable);
    m_allData.reset();
    // Searches from the back, so the last entry numbered 90 wins when the list has several.
    for (auto file = m_receivable.rbegin(); file != m_receivable.rend() && !m_allData; ++file)
        if (file->fileNo == kPgcoAllDataFileNo)
            m_allData = *file;

    CCutilProfile().GetBrnCnctInfo(m_branchName, m_connections);
    // Cleared first so an empty result from the folder lookup makes AllDataPresent false, not a
    // stale folder.
    m_programFolder.clear();
    api.GetActFolPath(DEFBS_ENV_FOLDER_PROGRAM, m_programFolder);
}

void CPgcoRules::SetForTest(std::string branchName, bool ftpAllFiles, PgcoFileList receivable,
                            PgcoCnctList connections, std::string programFolder)
{
    // Derives the All Data entry the same way Load does; m_ecrModel is left as it was.
    m_branchName = std::move(branchName);
    m_ftpAllFiles = ftpAllFiles;
    m_receivable = std::move(receivable);
    DropFileZero(m_receivable);
    m_allData.reset();
    for (auto file = m_receivable.rbegin(); file != m_receivable.rend() && !m_allData; ++file)
        if (file->fileNo == kPgcoAllDataFileNo)
            m_allData = *file;
    m_connections = std::move(connections);
    m_programFolder = std::move(programFolder);
}

bool CPgcoRules::AllDataPresent() const
{
    // All four checks must pass, and the file system is touched only after the cheap ones. The
    // path is the entry's fileName joined to the program folder.
    return m_allData && !m_programFolder.empty() && !m_allData->fileName.empty() &&
           IsFile(JexJoinPath(m_programFolder, m_allData->fileName));
}

PgcoSelection CPgcoRules::AllData(bool send) const
{
    PgcoSelection selection;
    selection.mode = PgcoMode::AllData;
    // The file list and Add stay disabled even when the selection is empty. A receive keeps file
    // 90 whenever the model has it, while a send also needs the file on disk.
    selection.listEnabled = false;
    selection.addEnabled = false;
    // A model without file 90 has nothing to select here: an empty entry would reach the
    // engine as the end of its list and a transfer of nothing would count as done.
    if (m_allData && (!send || AllDataPresent()))
        selection.files.push_back(*m_allData);
    return selection;
}

PgcoSelection CPgcoRules::Start(std::string_view command, std::int32_t direction) const
{
    // Examples: "C:\pgm\File090P.090" gives 90 and goes to AllData. "x/FILE012.DAT" gives 12, and
    // no path separator gives none.
    const std::optional<int> fileNo = PgcoCommandFileNo(command);
    if (fileNo == kPgcoAllDataFileNo)
        return AllData(direction == kPgcoSend);
    PgcoSelection selection;
    selection.mode = PgcoMode::Individually;
    // Without a number, or with a number not in m_receivable, the dialog starts Individually with
    // an empty selection and the list and Add enabled. Otherwise the last receivable entry with
    // that number is taken.
    if (fileNo) {
        const auto found = std::find_if(m_receivable.rbegin(), m_receivable.rend(),
                                        [&](const _ECRFile_Information& file) { return file.fileNo == *fileNo; });
        if (found != m_receivable.rend())
            selection.files.push_back(*found);
    }
    return selection;
}

PgcoSelection CPgcoRules::Redisplay(PgcoMode mode, bool send) const
{
    if (mode == PgcoMode::AllData)
        return AllData(send);
    PgcoSelection selection;
    selection.mode = mode;
    if (mode == PgcoMode::AllFiles) {
        selection.addEnabled = false;
        // All Files reads a fresh list for the checked direction instead of using m_receivable.
        // Individually returns no files, and the operator adds them.
        CJexCtrlApi().GetECRFileList(send ? kPgcoSendFilter : kPgcoReceiveFilter, m_branchName, selection.files);
        std::erase_if(selection.files, [](const _ECRFile_Information& file) {
            // Files 90 and 0 are dropped here as well: file 90 belongs to All Data, and 0 would
            // end the engine's list.
            return file.fileNo == kPgcoAllDataFileNo || file.fileNo == 0;
        });
    }
    return selection;
}

std::vector<TransferEcrEntry> CPgcoRules::EcrEntries() const { return TransferEcrEntries(m_connections); }

const _BaseDefinition_ConnectECRInformation* CPgcoRules::Record(int position) const
{
    // Negative and past-the-end positions both give null. The pointer is into m_connections, so it
    // is only good until the next Load or SetForTest.
    if (position < 0 || static_cast<std::size_t>(position) >= m_connections.size())
        return nullptr;
    return &m_connections[static_cast<std::size_t>(position)];
}

// ---- lines ------------------------------------------------------------------------------------

PgcoLineState CPgcoRules::StartLines(std::int32_t functions, std::int32_t line) const
{
    const TransferLineStart start = TransferStartLines(functions, line, !m_connections.empty());
    PgcoLineState state;
    state.onlineEnabled = start.onlineEnabled;
    state.inlineEnabled = start.inlineEnabled;
    state.ftpEnabled = start.ftpEnabled;
    state.checked = start.checked;
    // Example: FTP starts checked with the switch off, so all files at once starts disabled. Any
    // other checked line, or no line, leaves it enabled.
    state.allFilesEnabled = start.checked != kTransferLineFtp || m_ftpAllFiles;
    state.inlineListEnabled = start.inlineListEnabled;
    state.ftpListEnabled = start.ftpListEnabled;
    return state;
}

PgcoLineClick CPgcoRules::LineClicked(std::int32_t line, bool allFilesChecked, bool inlineHasEntries,
                                      bool ftpHasEntries) const
{
    PgcoLineClick click;
    switch (line) {
    // Online clears both ECR lists and allows OK and all files at once.
    case kTransferLineOnline:
        click.inlineList = false;
        click.ftpList = false;
        click.ok = true;
        click.allFiles = true;
        break;
    case kTransferLineInline:
        click.ftpList = false;
        click.ok = true;
        click.allFiles = true;
        // With no inline entries, the inline list field stays empty, so the list keeps its state.
        if (inlineHasEntries) {
            click.inlineList = true;
            click.showInlineDetails = true;
        }
        break;
    case kTransferLineFtp:
        click.inlineList = false;
        // With the switch on, ok stays empty: FTP leaves OK as it was.
        if (m_ftpAllFiles) {
            click.allFiles = true;
        } else {
            // All files at once is not for this line: "OK" waits for another mode.
            if (allFilesChecked)
                click.ok = false;
            click.allFiles = false;
        }
        if (ftpHasEntries) {
            click.ftpList = true;
            click.showFtpDetails = true;
        }
        break;
    // Any other value leaves every field empty, so the click changes nothing.
    default:
        break;
    }
    return click;
}

// ---- transfer ---------------------------------------------------------------------------------

PgcoTransferRequest CPgcoRules::Request(std::int32_t checkedLine, std::int32_t checkedDirection, int ecrPosition,
                                        const PgcoFileList& selection) const
{
    PgcoTransferRequest request;
    if (checkedLine != kTransferLineOnline && checkedLine != kTransferLineInline && checkedLine != kTransferLineFtp)
        return request;  // no line: nothing to do, the dialog ends
    for (const _ECRFile_Information& file : selection)
        request.files.push_back({static_cast<std::int16_t>(file.fileNo), std::nullopt});
    request.target.branchName = m_branchName;
    request.target.line = checkedLine;
    if (checkedLine != kTransferLineOnline) {
        const _BaseDefinition_ConnectECRInformation* record = Record(ecrPosition);
        if (!record) {
            // Returning here leaves line and terminal empty, so the caller keeps its values.
            request.result = kPgcoNoEcr;
            return request;
        }
        request.target.terminal = record->ecrNo;
        request.terminal = static_cast<std::int16_t>(record->ecrNo);
        if (checkedLine == kTransferLineFtp) {
            request.target.loginName = record->loginName;
            request.target.password = record->password;
        }
    }
    request.line = checkedLine;
    if (checkedDirection == kPgcoReceive) {
        request.direction = TransferDirection::Receive;
    } else if (checkedDirection == kPgcoSend) {
        request.direction = TransferDirection::Send;
    } else {
        // Line and terminal are already set here, so the caller keeps them even though nothing
        // runs.
        request.result = checkedLine == kTransferLineOnline ? -1 : kPgcoNoEcr;
        return request;
    }
    request.run = true;
    return request;
}

PgcoOutcome PgcoResultOutcome(int result)
{
    PgcoOutcome outcome;
    // 0 is success and ends the dialog; Request also returns 0 when no line is checked.
    if (result == 0) {
        outcome.endDialog = true;
        return outcome;
    }
    // Stopped by the operator: the dialog stays open for another attempt, without a word.
    if (result == kTransferCancelled)
        return outcome;
    if (result == kPgcoNoEcr)
        outcome.warnings.push_back(Format("UnKnown Error value=%u", static_cast<unsigned>(result)));
    outcome.errors.emplace_back(CPgcoRules::kMsgCommunicationError);
    return outcome;
}

PgcoOutcome PgcoResultOutcome(const TransferOutcome& transferred)
{
    PgcoOutcome outcome;
    // Only Ok ends the dialog. A cancel shows nothing, and every other code shows the
    // communication error.
    if (transferred.code == TransferCode::Ok)
        outcome.endDialog = true;
    else if (transferred.code != TransferCode::Cancelled)
        outcome.errors.emplace_back(CPgcoRules::kMsgCommunicationError);
    return outcome;
}

// ---- texts ------------------------------------------------------------------------------------

std::optional<int> PgcoCommandFileNo(std::string_view command)
{
    const std::size_t separator = command.find_last_of("\\/");
    if (separator == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = command.substr(separator + 1);
    if (!StartsWithNoCase(name, "FILE"))
        return std::nullopt;
    // Has at least 4 characters after the check above, so substr is safe. Reading stops at the
    // first non-digit: "FILE9x" gives 9, and at most 999 is possible.
    const std::string_view digits = name.substr(4, 3);
    int value = 0;
    std::size_t count = 0;
    for (; count < digits.size() && digits[count] >= '0' && digits[count] <= '9'; ++count)
        value = value * 10 + (digits[count] - '0');
    if (count == 0)
        return std::nullopt;
    return value;
}

// Example: 7 gives "007", and numbers above 999 keep all their digits.
std::string PgcoFileNoText(std::uint16_t fileNo) { return Format("%03u", fileNo); }

void PgcoDeleteFiles(PgcoFileList& selection, const std::vector<std::uint16_t>& numbers)
{
    // Each number takes out at most one entry, the first in list order, and a number with no match
    // is ignored. A number given twice removes two entries.
    for (std::uint16_t number : numbers) {
        const auto found = std::find_if(selection.begin(), selection.end(),
                                        [&](const _ECRFile_Information& file) { return file.fileNo == number; });
        if (found != selection.end())
            selection.erase(found);
    }
}

// ---- "Select Files" ---------------------------------------------------------------------------

PgcoFileList PgcoefOffered(const PgcoFileList& list, std::uint32_t filter, bool cfCard)
{
    // The send bit of the filter alone picks which deny flag applies.
    const std::uint32_t denied = (filter & ECRFILE_FILTER_SEND) ? ECRFILE_DENY_SEND : ECRFILE_DENY_RECEIVE;
    PgcoFileList offered;
    for (const _ECRFile_Information& file : list) {
        // Files ending in 16 never go on a card; file 90 is offered by "All Data" only.
        const bool left = cfCard ? file.fileNo % 100 == 16 : file.fileNo == kPgcoAllDataFileNo;
        if (left || (file.denyFlags & denied) || file.fileNo == 0)
            continue;
        offered.push_back(file);
    }
    return offered;
}

std::string PgcoefLineText(const _ECRFile_Information& file) { return PgcoFileNoText(file.fileNo) + " : " + file.title; }

std::vector<bool> PgcoefInitialChecks(const PgcoFileList& offered, const PgcoFileList& selection)
{
    std::vector<bool> checks(offered.size(), false);
    for (const _ECRFile_Information& chosen : selection) {
        // Matches by number and title text, not by file name, so a CF-card-renamed selection still
        // ticks its lines. Each chosen file ticks only the first line with its text.
        const std::string text = PgcoefLineText(chosen);
        for (std::size_t i = 0; i < offered.size(); ++i)
            if (PgcoefLineText(offered[i]) == text) {
                checks[i] = true;
                break;
            }
    }
    return checks;
}

bool PgcoefAllChecked(const std::vector<bool>& checks)
{
    // An empty list counts as all ticked.
    return std::all_of(checks.begin(), checks.end(), [](bool checked) { return checked; });
}

PgcoFileList PgcoefChosen(const PgcoFileList& offered, const std::vector<bool>& checks, bool cfCard)
{
    PgcoFileList chosen;
    // Stops at the shorter of the two lists, so extra ticks or lines are ignored.
    for (std::size_t i = 0; i < offered.size() && i < checks.size(); ++i) {
        if (!checks[i])
            continue;
        _ECRFile_Information file = offered[i];
        if (cfCard) {
            char name[32];
            // Example: file 12 is named "FILE012P.012", and any other file name is replaced.
            std::snprintf(name, sizeof name, "FILE%03uP.%03u", file.fileNo, file.fileNo);
            file.fileName = name;
        }
        chosen.push_back(std::move(file));
    }
    return chosen;
}
