#include "CEcrTransfer.h"

#include "CDefBaseInfo.h"
#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"
#include "CJexCtrlApi.h"
#include "CJexMsgBox.h"
#include "JexBroadcast.h"
#include "JexDisplayText.h"
#include "CCtrlCmn.h"
#include "CTransferRunner.h"
#include "JexPath.h"
#include "TransferLog.h"

#include <QLibrary>

#include <cstdio>
#include <ctime>

#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

namespace {

constexpr const char* kLibraryFile = "libJexNetlink.so";

using InitNetlinkEntry = int (*)(char*, int);
using LastMessageEntry = const char* (*)();
using ProgressCallback = int (*)(const NetlinkProgress*, void*);
using SetProgressEntry = void (*)(ProgressCallback, void*);

std::mutex g_libraryPathLock;
std::string g_libraryPath;

// The communication library for one library call: loaded when made, released when it goes.
class CNetlinkLibrary {
public:
    CNetlinkLibrary()
    {
        for (const QString& path : Candidates()) {
            m_library = std::make_unique<QLibrary>(path);
            if (m_library->load())
                return;
        }
        m_library.reset();
    }
    ~CNetlinkLibrary() { Release(); }
    CNetlinkLibrary(const CNetlinkLibrary&) = delete;
    CNetlinkLibrary& operator=(const CNetlinkLibrary&) = delete;

    bool Loaded() const { return m_library != nullptr; }
    InitNetlinkEntry Entry() const
    {
        return m_library ? reinterpret_cast<InitNetlinkEntry>(m_library->resolve("InitNETLINK")) : nullptr;
    }
    // Optional entries: the reason of a failure, and the progress of a call.
    LastMessageEntry LastMessage() const
    {
        return m_library ? reinterpret_cast<LastMessageEntry>(m_library->resolve("NetlinkLastMessage")) : nullptr;
    }
    SetProgressEntry SetProgress() const
    {
        return m_library ? reinterpret_cast<SetProgressEntry>(m_library->resolve("SetNETLINKProgress")) : nullptr;
    }
    void Release()
    {
        if (m_library) {
            m_library->unload();
            m_library.reset();
        }
    }

private:
    // By full path: a library beside the program is not found by a bare name (the program's
    // run path is not what the loader looks at for a library opened at run time).
    static QStringList Candidates()
    {
        const std::string chosen = CEcrTransfer::LibraryPath();
        if (!chosen.empty())
            return {QString::fromStdString(chosen)};
        QStringList paths;
        const std::string folder = JexProgramFolder();
        if (!folder.empty())
            paths << QString::fromStdString((std::filesystem::path(folder) / kLibraryFile).string());
        paths << QString::fromLatin1(kLibraryFile);
        return paths;
    }

    std::unique_ptr<QLibrary> m_library;
};

struct LibraryCall {
    int answer = 0;
    std::string message;  // the library's reason of a failure
    bool stopped = false;
};

// One call of the entry, off the window's thread with the progress window. The library takes
// the command as a writable text; it gets its own copy. Its message and its progress callback
// belong to the thread that calls it, so both are dealt with there.
LibraryCall CallEntry(QWidget* owner, const QString& action, const CNetlinkLibrary& library, InitNetlinkEntry entry,
                      const std::string& command)
{
    const LastMessageEntry lastMessage = library.LastMessage();
    const SetProgressEntry setProgress = library.SetProgress();
    LibraryCall call;
    const CTransferRunner::Result run = CTransferRunner::Run(owner, action, [&](CTransferProgressSink& sink) {
        if (setProgress)
            setProgress(&CTransferProgressSink::Callback, &sink);
        std::vector<char> text(command.begin(), command.end());
        text.push_back('\0');
        const int answer = entry(text.data(), 0);
        if (answer != 0 && lastMessage) {
            const char* message = lastMessage();
            call.message = BoundedPeerText(message ? message : "");
        }
        if (setProgress)
            setProgress(nullptr, nullptr);
        return answer;
    });
    call.answer = run.value;
    call.stopped = run.stopped && run.value != 0;
    while (!call.message.empty() && call.message.back() == '\n')
        call.message.pop_back();
    return call;
}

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

void CEcrTransfer::SetLibraryPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_libraryPathLock);
    g_libraryPath = path;
}

std::string CEcrTransfer::LibraryPath()
{
    std::lock_guard<std::mutex> lock(g_libraryPathLock);
    return g_libraryPath;
}

int CEcrTransfer::Receive(const TransferTarget& target, const std::vector<TransferFile>& files)
{
    return Transfer(target, files, TransferDirection::Receive);
}

int CEcrTransfer::Send(const TransferTarget& target, const std::vector<TransferFile>& files)
{
    return Transfer(target, files, TransferDirection::Send);
}

int CEcrTransfer::Transfer(const TransferTarget& target, const std::vector<TransferFile>& files,
                           TransferDirection direction)
{
    m_target = &target;
    m_lastMessage.clear();
    if (!m_profile.ProfileExist()) {
        CJexMsgBox::Error(m_owner, QStringLiteral("INI cannot be found."));
        return kNoProfile;
    }
    m_profile.GetDataFiles(m_dataFiles);
    // The library reads the line and the ECR number of a program transfer from the profile too;
    // the command carries both, so a profile that cannot be written does not stop the transfer.
    m_profile.SetCommunication(target.line);
    m_direction = direction;

    std::string branch = target.branchName;
    if (branch.empty()) {
        std::string model;
        CDefScrInfo().GetCurrBrnAndECR({}, branch, model);
    }
    _BranchDefinition_ManagementInformation record;
    if (branch.empty() || !CDefBrnInfo().GetBrnInfo(nullptr, branch, record))
        return kNoBranch;
    m_branchName = record.name.empty() ? branch : record.name;
    m_ecrModel = record.ecrModel;
    m_branchFolder.clear();
    if (!m_profile.MakeBrnFolPath(m_branchName, m_branchFolder))
        return kNoBranch;
    CDefBaseInfo().GetEnvStrInfo(nullptr, DEFBS_ENV_FOLDER_PROGRAM, m_programFolderName);
    // A branch made with "Add" has no program folder yet: files received go into a new one.
    std::error_code folderError;
    std::filesystem::create_directories(std::filesystem::path(m_branchFolder) / JexNativePath(m_programFolderName),
                                        folderError);

    m_profile.SetECRTerminal(std::to_string(TransferEcrNumber(target)));

    std::vector<TransferFile> dataPass;
    int result = Execute(files, TransferMode::Text, &dataPass);
    if (result == 0 && !dataPass.empty())
        result = Execute(dataPass, TransferMode::Data, nullptr);
    return -result;
}

int CEcrTransfer::Execute(const std::vector<TransferFile>& files, TransferMode mode,
                          std::vector<TransferFile>* dataPass)
{
    CNetlinkLibrary library;
    if (!library.Loaded()) {
        CJexMsgBox::Error(m_owner, QStringLiteral("NETLINK.DLL loading failed."));
        return -2;
    }
    const InitNetlinkEntry entry = library.Entry();
    if (!entry) {
        CJexMsgBox::Error(m_owner, QStringLiteral("InitNETLINK No Entry"));
        return 6;
    }
    CTransferListFile listFile;
    if (!listFile.Create(CTransferListFile::kProgramPrefix))
        return -5;

    std::vector<TransferFile> entries;
    bool calls = true;
    if (mode == TransferMode::Text) {
        TransferPasses passes = SplitTransfer(files, m_dataFiles);
        if (dataPass)
            *dataPass = std::move(passes.data);
        entries = std::move(passes.text);
        calls = passes.textPassCalls;
    } else {
        entries = TransferListEntries(files);
    }

    const std::filesystem::path programFolder =
        std::filesystem::path(m_branchFolder) / JexNativePath(m_programFolderName);
    const TransferPassList list = BuildTransferPassList(m_direction, m_target->line, mode, entries, programFolder);
    for (const std::string& message : list.notFound) {
        CJexMsgBox::Beep();
        CJexMsgBox::Error(m_owner, JexToDisplay(message));
    }
    if (list.error) {
        // A name or path that would break its line: nothing of this pass is handed over.
        CJexMsgBox::Error(m_owner, JexToDisplay(*list.error));
        return -5;
    }
    if (!listFile.WriteAndClose(list.text))
        return -5;
    if (!calls)
        return 0;  // every file of the list is a data file: the data pass moves them all

    const std::filesystem::path profilePath = std::filesystem::path(m_branchFolder) / (m_ecrModel + ".ini");
    const std::string command = TransferCommand(listFile.Path(), *m_target, TransferEcrNumber(*m_target),
                                                profilePath, m_direction, mode);
    const LibraryCall call = CallEntry(m_owner, ActionText(m_direction, false), library, entry, command);
    ++m_libraryCalls;
    listFile.Remove();
    library.Release();
    m_lastMessage = call.stopped ? std::string() : call.message;
    Log(profilePath.string(), m_branchFolder, list.text, false, TransferEcrNumber(*m_target), call.answer,
        call.stopped);
    // Icons of files that arrived, or of files the library replaced before it failed, change.
    if (call.answer == 0 || m_direction == TransferDirection::Receive)
        JexBroadcastMessage(QString::fromLatin1(kPgmIconMessage));
    if (call.stopped)
        return 8;
    return call.answer == 0 ? 0 : 6;
}

void CEcrTransfer::Log(const std::string& profilePath, const std::string& branchFolder, const std::string& listText,
                       bool journal, std::int32_t ecr, int answer, bool cancelled) const
{
    std::string stored;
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
    entry.message = cancelled ? std::string() : m_lastMessage;
    std::string message;
    if (!AppendTransferLog(path, TransferLogLine(entry), message))
        std::fprintf(stderr, "%s\n", message.c_str());
}

int CEcrTransfer::ReceiveJournal(const TransferTarget& target, const std::vector<TransferFile>& files,
                                 const std::string& intoFolder)
{
    m_target = &target;
    m_lastMessage.clear();
    if (!m_profile.ProfileExist()) {
        CJexMsgBox::Error(m_owner, QStringLiteral("INI cannot be found."));
        return kJournalNoProfile;
    }
    m_direction = TransferDirection::Receive;
    CNetlinkLibrary library;
    if (!library.Loaded()) {
        CJexMsgBox::Error(m_owner, QStringLiteral("Netlink.DLL loading failed."));
        return kJournalNotLoaded;
    }
    const InitNetlinkEntry entry = library.Entry();
    if (!entry) {
        CJexMsgBox::Error(m_owner, QStringLiteral("InitNETLINK No Entry"));
        return kJournalNotLoaded;
    }
    CTransferListFile listFile;
    if (!listFile.Create(CTransferListFile::kJournalPrefix))
        return kJournalNoListFile;

    std::string journalFolder;
    if (m_profileBranch.empty())
        CJexCtrlApi().GetActFolPath(DEFBS_ENV_FOLDER_EJ, journalFolder);
    else
        CJexCtrlApi().GetBrnFolPath(m_profileBranch, DEFBS_ENV_FOLDER_EJ, journalFolder);
    if (journalFolder.empty()) {
        CJexMsgBox::Error(m_owner, QStringLiteral("EJ folder not found."));
        return kJournalNoProfile;
    }
    // A branch's first collection: its journal folder may not be there yet.
    std::error_code error;
    std::filesystem::create_directories(journalFolder, error);
    if (!intoFolder.empty())
        journalFolder = intoFolder;

    std::string text;
    for (const TransferFile& file : TransferListEntries(files)) {
        std::string message;
        const auto line = JournalListLine(file.fileNo, journalFolder, message);
        if (!line) {
            CJexMsgBox::Error(m_owner, JexToDisplay(message));
            return kJournalNoListFile;
        }
        text += *line;
    }
    if (!listFile.WriteAndClose(text))
        return kJournalNoListFile;

    std::string profilePath;
    m_profile.MakeECRInfoPath(m_profileBranch, profilePath);
    const std::string command = JournalCommand(listFile.Path(), target, profilePath);
    const LibraryCall call = CallEntry(m_owner, ActionText(m_direction, true), library, entry, command);
    ++m_libraryCalls;
    library.Release();
    listFile.Remove();
    m_lastMessage = call.stopped ? std::string() : call.message;
    const bool network = target.line == kTransferLineInline || target.line == kTransferLineFtp;
    Log(profilePath, std::filesystem::path(profilePath).parent_path().string(), text, true,
        network ? target.terminal : 1, call.answer, call.stopped);
    if (call.stopped)
        return kJournalCancelled;
    return call.answer == 0 ? 0 : static_cast<int>(kJournalFailed);
}
