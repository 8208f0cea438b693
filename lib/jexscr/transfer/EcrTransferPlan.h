#pragma once
// What the transfer engine hands to the communication library, built without calling it: the
// split of a transfer into the text-file pass and the data-file pass, the list file lines, the
// command texts and the temporary list file itself. Byte for byte what the library reads, so the
// engine and its dialogs only decide *what* to move, never how it is written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where a transfer goes.
struct TransferTarget {
    std::int32_t line = 1;      // 1 Online, 2 Inline, 4 FTP, 5 CF card; anything else is the "s" line
    std::int32_t terminal = 0;  // ECR number, used for Inline and FTP
    std::string loginName;      // FTP
    std::string password;       // FTP
    std::string branchName;     // empty: the current branch
};

// One file to move. A list ends at the first entry whose number is 0; anything after it is not
// part of the list.
struct TransferFile {
    std::int16_t fileNo = 0;
    std::optional<std::string> name;  // ECR-side name on the CF line (receive); none from the transfer dialog
};

enum : std::int32_t {
    kTransferLineOnline = 1,
    kTransferLineInline = 2,
    kTransferLineFtp = 4,
    kTransferLineCF = 5,
};

enum class TransferDirection : std::int32_t { Send = 1, Receive = 2 };

// The result of a transfer the operator stopped from its progress window: nothing more is shown.
inline constexpr int kTransferCancelled = -8;
enum class TransferMode { Text, Data };

// The library's letter of a line: "o", "i", "f", "c", and "s" for any other value.
char TransferLineLetter(std::int32_t line);

// The ECR number stored in the profile before a program transfer: the target's own number on
// the network lines when it is one the branch can have (1 to 33), otherwise 1.
std::int32_t TransferEcrNumber(const TransferTarget& target);

// The entries of a list up to (not including) the first file number 0.
std::vector<TransferFile> TransferListEntries(const std::vector<TransferFile>& files);

// The two passes of one transfer. An entry whose number is a data file goes to the data pass;
// each data-file number is claimed once, so a repeated entry stays in the text pass.
struct TransferPasses {
    std::vector<TransferFile> text;
    std::vector<TransferFile> data;
    // False when every entry went to the data pass (or the list is empty): the text pass then
    // makes no library call at all.
    bool textPassCalls = false;
};
TransferPasses SplitTransfer(const std::vector<TransferFile>& files, const std::vector<std::uint16_t>& dataFiles);

// "FILE%03dP.TXT" in text mode, "FILE%03dP.DAT" in data mode.
std::string TransferLocalName(std::int16_t fileNo, TransferMode mode);

// The name looked for in the program folder before a send: the entry's own name when it has
// one and the line is not CF, otherwise the local name of its number.
std::string TransferCheckName(const TransferFile& file, std::int32_t line, TransferMode mode);

// One list file line with its line feed, or nothing with `message` set when the entry cannot be
// written safely (a negative file number, a path or name that would break the line).
//   receive  R,%04d,"<path>"          send  S,0000,"<path>"  (file 90: S0,0000,"<path>")
//   CF       the number is replaced by the ECR-side name
// The local path is always program folder / FILE%03dP + extension, whatever the entry's name.
[[nodiscard]] std::optional<std::string> TransferListLine(TransferDirection direction, std::int32_t line, TransferMode mode,
                                            const TransferFile& file, const std::filesystem::path& programFolder,
                                            std::string& message);

// The whole list file text of one pass. On a send, an entry whose file (program folder / its
// check name) is missing is left out and reported as "Not Found <full path>"; the pass still
// goes on, so a send whose files are all missing hands the library an empty list. An entry that
// cannot be written safely fails the whole pass (`error`), so that nothing half-listed moves.
struct TransferPassList {
    std::string text;
    std::vector<std::string> notFound;  // "Not Found %s" messages, in list order
    std::optional<std::string> error;
};
TransferPassList BuildTransferPassList(TransferDirection direction, std::int32_t line, TransferMode mode,
                                       const std::vector<TransferFile>& entries,
                                       const std::filesystem::path& programFolder);

// The journal list line "Z,%04d,<journal folder>/FILE%04dP.DAT" with its line feed (path not
// quoted), or nothing with `message` set.
[[nodiscard]] std::optional<std::string> JournalListLine(std::int16_t fileNo, const std::filesystem::path& journalFolder,
                                           std::string& message);

// The program transfer command:
//   "<list>" -l<letter> -d"<profile>" [-t<ecr> [-n<login> -p<password>]] [-i] [ -T]
// -t on Inline and FTP, -n/-p on FTP, -i except on CF, " -T" for a receive of text files.
std::string TransferCommand(const std::filesystem::path& listPath, const TransferTarget& target,
                            std::int32_t ecrNumber, const std::filesystem::path& profilePath,
                            TransferDirection direction, TransferMode mode);

// The journal receive command (nothing quoted; the terminal is taken as it is).
std::string JournalCommand(const std::filesystem::path& listPath, const TransferTarget& target,
                           const std::filesystem::path& profilePath);

// The list file of one library call: created under a unique name with the given prefix
// ("_$C1_" program transfer, "_$C6_" journal) in the system's temporary folder, or in the current
// folder when that cannot be used; removed when the object goes.
class CTransferListFile {
public:
    static constexpr std::string_view kProgramPrefix = "_$C1_";
    static constexpr std::string_view kJournalPrefix = "_$C6_";

    CTransferListFile() = default;
    ~CTransferListFile();
    CTransferListFile(const CTransferListFile&) = delete;
    CTransferListFile& operator=(const CTransferListFile&) = delete;

    // False when no file could be created in either folder. `tempFolder` replaces the system's
    // temporary folder (empty: the system's).
    [[nodiscard]] bool Create(std::string_view prefix, const std::filesystem::path& tempFolder = {});
    // Writes the whole text and closes the file; false when any byte did not reach it.
    [[nodiscard]] bool WriteAndClose(std::string_view text);
    void Remove();

    const std::filesystem::path& Path() const { return m_path; }

private:
    bool CreateIn(const std::filesystem::path& folder, std::string_view prefix);

    std::filesystem::path m_path;
    int m_fd = -1;
};
