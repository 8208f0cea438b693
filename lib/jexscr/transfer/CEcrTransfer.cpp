/*
 * Moves program files and journal files between a branch and an ECR by writing a list file,
 * building a command and calling the library's InitNETLINK entry. Transfer finds the branch, its
 * folder and its ECR model. It then calls Execute once for the text pass and, only when that pass
 * returns Ok and data files were split off, once more for the data pass. Execute and
 * ReceiveJournal each load the library and call it through CallEntry, which runs it under
 * CTransferRunner's progress window. Each then removes the list file, releases the library and
 * appends to the log through Log. Log and Execute read m_target and m_direction, so Transfer or
 * ReceiveJournal must set them first.
 */
#include "CEcrTransfer.h"

#include "CDefBaseInfo.h"
#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"
#include "CJexCtrlApi.h"
#include "JexBroadcast.h"
#include "CCtrlCmn.h"
#include "CTransferRunner.h"
#include "JexOutsideLibrary.h"
#include "JexPath.h"
#include "TransferLog.h"

#include <cstdio>
#include <ctime>

#include <filesystem>
#include <system_error>

namespace {

// The same name keys SetLibraryPath, LibraryPath and every load of the library below.
constexpr const char* kLibraryFile = "libJexNetlink.so";

using InitNetlinkEntry = int (*)(char*, int);
using LastMessageEntry = const char* (*)();
using ProgressCallback = int (*)(const NetlinkProgress*, void*);
using SetProgressEntry = void (*)(ProgressCallback, void*);

// Result of one entry call: answer 0 is success, as Execute reads it, and stopped is set only for
// a cancel that the call ended with a non-zero answer.
struct LibraryCall {
    int answer = 0;
    std::string message;  // the library's reason of a failure
    bool stopped = false;
};

// One call of the entry, off the window's thread with the progress window. The library takes
// the command as a writable text; it gets its own copy. Its message and its progress callback
// belong to the thread that calls it, so both are dealt with there.
LibraryCall CallEntry(QWidget* owner, const QString& action, const CJexOutsideLibrary& library, InitNetlinkEntry entry,
                      const std::string& command)
{
    // Optional entries: the reason of a failure, and the progress of a call.
    const auto lastMessage = library.Entry<LastMessageEntry>("NetlinkLastMessage");
    const auto setProgress = library.Entry<SetProgressEntry>("SetNETLINKProgress");
    LibraryCall call;
    // The lambda writes call.message by reference on the runner's thread; call is read only after
    // Run has returned its result.
    const CTransferRunner::Result run = CTransferRunner::Run(owner, action, [&](CTransferProgressSink& sink) {
        if (setProgress)
            setProgress(&CTransferProgressSink::Callback, &sink);
        // The entry takes a writable char*, so the command is copied with its terminating NUL,
        // e.g. "abc" becomes four bytes.
        std::vector<char> text(command.begin(), command.end());
        text.push_back('\0');
        const int answer = entry(text.data(), 0);
        // The reason is asked for only on failure, and a null pointer from the library becomes an
        // empty message.
        if (answer != 0 && lastMessage) {
            const char* message = lastMessage();
            call.message = message ? message : "";
        }
        // Cleared before the lambda returns, so no progress callback reaches the sink after this
        // call ends.
        if (setProgress)
            setProgress(nullptr, nullptr);
        return answer;
    });
    call.answer = run.value;
    // A cancel the library still finished with answer 0 counts as success, not as stopped.
    call.stopped = run.stopped && run.value != 0;
    // Trailing newlines are trimmed, e.g. "Timeout\n\n" becomes "Timeout", so the reason shown and
    // logged has no blank tail.
    while (!call.message.empty() && call.message.back() == '\n')
        call.message.pop_back();
    return call;
}

// The journal text wins over the direction.
QString ActionText(TransferDirection direction, bool journal)
{
    if (journal)
        return QStringLiteral("Receiving journal files from the ECR...");
    return direction == TransferDirection::Send ? QStringLiteral("Sending files to the ECR...")
                                                : QStringLiteral("Receiving files from the ECR...");
}

} // namespace

CEcrTransfer::CEcrTransfer(QWidget* owner)
    : m_owner(owner)
{
}

CEcrTransfer::CEcrTransfer(QWidget* owner, const std::string& branch)
    : m_owner(owner)
    , m_profile(std::string())
    , m_profileBranch(branch)
{
    // A branch that cannot be found has no profile: "INI cannot be found." rather than the
    // current branch's profile taking its line.
    std::string path;
    if (m_profile.MakeECRInfoPath(branch, path))
        m_profile.ChangeECRInfoPath(path);
}

void CEcrTransfer::SetLibraryPath(const std::string& path) { CJexOutsideLibrary::SetPath(kLibraryFile, path); }

std::string CEcrTransfer::LibraryPath() { return CJexOutsideLibrary::Path(kLibraryFile); }

TransferOutcome CEcrTransfer::Receive(const TransferTarget& target, const std::vector<TransferFile>& files)
{
    return Transfer(target, files, TransferDirection::Receive);
}

TransferOutcome CEcrTransfer::Send(const TransferTarget& target, const std::vector<TransferFile>& files)
{
    return Transfer(target, files, TransferDirection::Send);
}

// Only the address of target is kept in m_target; Execute and Log read it while this call runs.
TransferOutcome CEcrTransfer::Transfer(const TransferTarget& target, const std::vector<TransferFile>& files,
                                       TransferDirection direction)
{
    m_target = &target;
    TransferOutcome outcome;
    // Without a profile nothing else is looked up, and no library call is made.
    if (!m_profile.ProfileExist()) {
        outcome.code = TransferCode::NoProfile;
        outcome.messages.push_back({"INI cannot be found."});
        return outcome;
    }
    // The data-file numbers are reloaded on each transfer; SplitTransfer uses them to pick out the
    // data pass.
    m_profile.GetDataFiles(m_dataFiles);
    // The library reads the line and the ECR number of a program transfer from the profile too;
    // the command carries both, so a profile that cannot be written does not stop the transfer.
    m_profile.SetCommunication(target.line);
    m_direction = direction;

    std::string branch = target.branchName;
    // An empty branch name in the target means the current branch and model from the screen
    // information.
    if (branch.empty()) {
        std::string model;
        CDefScrInfo().GetCurrBrnAndECR({}, branch, model);
    }
    _BranchDefinition_ManagementInformation record;
    // An unknown or empty branch returns NoBranch with no message for the operator.
    if (branch.empty() || !CDefBrnInfo().GetBrnInfo(nullptr, branch, record)) {
        outcome.code = TransferCode::NoBranch;
        return outcome;
    }
    // The record's own name is preferred, and the requested name is used when the record's is
    // empty.
    m_branchName = record.name.empty() ? branch : record.name;
    m_ecrModel = record.ecrModel;
    m_branchFolder.clear();
    if (!m_profile.MakeBrnFolPath(m_branchName, m_branchFolder)) {
        outcome.code = TransferCode::NoBranch;
        return outcome;
    }
    CDefBaseInfo().GetEnvStrInfo(nullptr, DEFBS_ENV_FOLDER_PROGRAM, m_programFolderName);
    // A branch made with "Add" has no program folder yet: files received go into a new one.
    std::error_code folderError;
    // The error_code overload does not throw, and a folder that already exists is no error, so the
    // result is not checked.
    std::filesystem::create_directories(std::filesystem::path(m_branchFolder) / JexNativePath(m_programFolderName),
                                        folderError);

    // The ECR number is written to the profile as decimal text, e.g. 3 as "3".
    m_profile.SetECRTerminal(std::to_string(TransferEcrNumber(target)));

    std::vector<TransferFile> dataPass;
    // Example: three text files and one data file give a text call followed by a data call, and
    // LibraryCalls grows by two. If every file is a data file, the text pass makes no call and
    // only the data pass calls the library.
    outcome.code = Execute(files, TransferMode::Text, &dataPass, outcome);
    if (outcome.code == TransferCode::Ok && !dataPass.empty())
        outcome.code = Execute(dataPass, TransferMode::Data, nullptr, outcome);
    return outcome;
}

TransferCode CEcrTransfer::Execute(const std::vector<TransferFile>& files, TransferMode mode,
                                   std::vector<TransferFile>* dataPass, TransferOutcome& outcome)
{
    // The library is loaded fresh for each pass and released once the call ends.
    CJexOutsideLibrary library(kLibraryFile);
    if (!library.Loaded()) {
        outcome.messages.push_back({"NETLINK.DLL loading failed."});
        return TransferCode::NotLoaded;
    }
    const auto entry = library.Entry<InitNetlinkEntry>("InitNETLINK");
    if (!entry) {
        outcome.messages.push_back({"InitNETLINK No Entry"});
        return TransferCode::NoEntry;
    }
    // The list file is made before the entries are known; a failure here returns NoListFile with
    // no message.
    CTransferListFile listFile;
    if (!listFile.Create(CTransferListFile::kProgramPrefix))
        return TransferCode::NoListFile;

    std::vector<TransferFile> entries;
    bool calls = true;
    if (mode == TransferMode::Text) {
        TransferPasses passes = SplitTransfer(files, m_dataFiles);
        if (dataPass)
            *dataPass = std::move(passes.data);
        entries = std::move(passes.text);
        calls = passes.textPassCalls;
    } else {
        // In data mode the entries are taken as listed, with no split.
        entries = TransferListEntries(files);
    }

    const std::filesystem::path programFolder =
        std::filesystem::path(m_branchFolder) / JexNativePath(m_programFolderName);
    const TransferPassList list = BuildTransferPassList(m_direction, m_target->line, mode, entries, programFolder);
    // Files that were not found are reported but do not stop the pass.
    for (const std::string& message : list.notFound)
        outcome.messages.push_back({message, true});
    if (list.error) {
        // A name or path that would break its line: nothing of this pass is handed over.
        outcome.messages.push_back({*list.error});
        return TransferCode::NoListFile;
    }
    if (!listFile.WriteAndClose(list.text))
        return TransferCode::NoListFile;
    // The list is still written when no call follows.
    if (!calls)
        return TransferCode::Ok;  // every file of the list is a data file: the data pass moves them all

    // The profile sits in the branch folder and is named after the ECR model, e.g. model "X" gives
    // "<branch folder>/X.ini".
    const std::filesystem::path profilePath = std::filesystem::path(m_branchFolder) / (m_ecrModel + ".ini");
    const std::string command = TransferCommand(listFile.Path(), *m_target, TransferEcrNumber(*m_target),
                                                profilePath, m_direction, mode);
    const LibraryCall call = CallEntry(m_owner, ActionText(m_direction, false), library, entry, command);
    // Only calls that were actually made are counted.
    ++m_libraryCalls;
    listFile.Remove();
    library.Release();
    // A cancelled call keeps no reason, so only the operator's stop is reported.
    outcome.reason = call.stopped ? std::string() : call.message;
    Log(profilePath.string(), m_branchFolder, list.text, false, TransferEcrNumber(*m_target), call.answer,
        call.stopped, outcome.reason);
    // Icons of files that arrived, or of files the library replaced before it failed, change.
    if (call.answer == 0 || m_direction == TransferDirection::Receive)
        JexBroadcastMessage(QString::fromLatin1(kPgmIconMessage));
    // Cancelled is checked before the answer, so a stopped call never reports Failed.
    if (call.stopped)
        return TransferCode::Cancelled;
    return call.answer == 0 ? TransferCode::Ok : TransferCode::Failed;
}

void CEcrTransfer::Log(const std::string& profilePath, const std::string& branchFolder, const std::string& listText,
                       bool journal, std::int32_t ecr, int answer, bool cancelled, const std::string& reason) const
{
    std::string stored;
    // The stored LOG value of the profile's SYSTEM section and the environment's log name decide
    // the log file; an empty path from TransferLogPath turns logging off.
    CCtrlCmn().GetIniFileString(profilePath, "SYSTEM", "LOG", stored);
    std::string logName;
    CDefBaseInfo().GetEnvStrInfo(nullptr, DEFBS_ENV_FILE_LOG, logName);
    const std::filesystem::path path = TransferLogPath(stored, branchFolder, logName);
    if (path.empty())
        return;
    TransferLogEntry entry;
    entry.time = std::time(nullptr);
    entry.line = m_target->line;
    entry.ecr = ecr;
    entry.direction = m_direction;
    entry.journal = journal;
    entry.files = TransferLogFiles(listText);
    entry.answer = answer;
    entry.cancelled = cancelled;
    entry.message = cancelled ? std::string() : reason;
    std::string message;
    // A log that cannot be appended is only printed to stderr; the transfer's outcome stays as it
    // was.
    if (!AppendTransferLog(path, TransferLogLine(entry), message))
        std::fprintf(stderr, "%s\n", message.c_str());
}

TransferOutcome CEcrTransfer::ReceiveJournal(const TransferTarget& target, const std::vector<TransferFile>& files)
{
    m_target = &target;
    TransferOutcome outcome;
    // fail sets the code, adds the message only when it is not empty, and returns a copy of
    // outcome.
    const auto fail = [&outcome](TransferCode code, std::string message) {
        outcome.code = code;
        if (!message.empty())
            outcome.messages.push_back({std::move(message)});
        return outcome;
    };
    if (!m_profile.ProfileExist())
        return fail(TransferCode::NoProfile, "INI cannot be found.");
    // Set before any return that follows, because Log reads m_direction.
    m_direction = TransferDirection::Receive;
    CJexOutsideLibrary library(kLibraryFile);
    if (!library.Loaded())
        return fail(TransferCode::NotLoaded, "Netlink.DLL loading failed.");
    const auto entry = library.Entry<InitNetlinkEntry>("InitNETLINK");
    if (!entry)
        return fail(TransferCode::NoEntry, "InitNETLINK No Entry");
    CTransferListFile listFile;
    if (!listFile.Create(CTransferListFile::kJournalPrefix))
        return fail(TransferCode::NoListFile, {});

    std::string journalFolder;
    // An empty m_profileBranch takes the active branch's journal folder; otherwise the named
    // branch's folder is used.
    if (m_profileBranch.empty())
        CJexCtrlApi().GetActFolPath(DEFBS_ENV_FOLDER_EJ, journalFolder);
    else
        CJexCtrlApi().GetBrnFolPath(m_profileBranch, DEFBS_ENV_FOLDER_EJ, journalFolder);
    if (journalFolder.empty())
        return fail(TransferCode::NoProfile, "EJ folder not found.");
    // A branch's first collection: its journal folder may not be there yet.
    std::error_code error;
    std::filesystem::create_directories(journalFolder, error);

    std::string text;
    // Each file number gives one list line; the first number that cannot be turned into a line
    // stops the whole journal transfer before the library is called.
    for (const TransferFile& file : TransferListEntries(files)) {
        std::string message;
        const auto line = JournalListLine(file.fileNo, journalFolder, message);
        if (!line)
            return fail(TransferCode::NoListFile, message);
        text += *line;
    }
    if (!listFile.WriteAndClose(text))
        return fail(TransferCode::NoListFile, {});

    std::string profilePath;
    m_profile.MakeECRInfoPath(m_profileBranch, profilePath);
    const std::string command = JournalCommand(listFile.Path(), target, profilePath);
    const LibraryCall call = CallEntry(m_owner, ActionText(m_direction, true), library, entry, command);
    ++m_libraryCalls;
    library.Release();
    listFile.Remove();
    outcome.reason = call.stopped ? std::string() : call.message;
    // Network lines log the target's terminal; any other line logs ECR 1.
    const bool network = target.line == kTransferLineInline || target.line == kTransferLineFtp;
    // The log goes to the folder that holds the profile.
    Log(profilePath, std::filesystem::path(profilePath).parent_path().string(), text, true,
        network ? target.terminal : 1, call.answer, call.stopped, outcome.reason);
    if (call.stopped)
        outcome.code = TransferCode::Cancelled;
    else if (call.answer != 0)
        outcome.code = TransferCode::Failed;
    return outcome;
}
