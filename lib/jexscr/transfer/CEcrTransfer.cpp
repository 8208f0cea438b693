#include "CEcrTransfer.h"

#include "CDefBaseInfo.h"
#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"
#include "CJexCtrlApi.h"
#include "CJexMsgBox.h"
#include "JexBroadcast.h"
#include "JexDisplayText.h"
#include "JexPath.h"

#include <QLibrary>

#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

namespace {

constexpr const char* kLibraryFile = "libJexNetlink.so";

using InitNetlinkEntry = int (*)(char*, int);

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

// The library takes the command as a writable text; it gets its own copy.
int CallEntry(InitNetlinkEntry entry, const std::string& command)
{
    std::vector<char> text(command.begin(), command.end());
    text.push_back('\0');
    return entry(text.data(), 0);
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

    const std::filesystem::path programFolder = std::filesystem::path(m_branchFolder) / m_programFolderName;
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
    const int answer = CallEntry(entry, command);
    ++m_libraryCalls;
    listFile.Remove();
    library.Release();
    // Icons of files that arrived, or of files the library replaced before it failed, change.
    if (answer == 0 || m_direction == TransferDirection::Receive)
        JexBroadcastMessage(QString::fromLatin1(kPgmIconMessage));
    return answer == 0 ? 0 : 6;
}

int CEcrTransfer::ReceiveJournal(const TransferTarget& target, const std::vector<TransferFile>& files)
{
    m_target = &target;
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
    const int answer = CallEntry(entry, command);
    ++m_libraryCalls;
    library.Release();
    listFile.Remove();
    return answer == 0 ? 0 : static_cast<int>(kJournalFailed);
}
