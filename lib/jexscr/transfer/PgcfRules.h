#pragma once
// What the "CF Data" dialog decides, without a window: which file a caller's command names,
// which number a card file carries in its first line, the rows of the file list (kept in the
// order of their number text), which card files may be copied into the branch and what is said
// about the others, and the file list handed to the transfer engine on OK. Texts are bytes as
// files and profiles hold them; messages are ready to show.

#include "EcrFileRecords.h"
#include "EcrTransferPlan.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CCutilProfile;

// Directions of the dialog.
enum : std::uint32_t {
    kPgcfToBranch = 0,    // card -> program folder (receive)
    kPgcfFromBranch = 1,  // program folder -> card (send)
};

inline constexpr std::string_view kPgcfMsgNoFiles = "Please select files.";
inline constexpr std::string_view kPgcfMsgUnknownError = "Unkown error";
inline constexpr std::string_view kPgcfMsgCommError = "Communication error.";
inline constexpr std::string_view kPgcfMsgWrongFile = "Wrong file specified";
inline constexpr std::string_view kPgcfMsgNotInList = "Some file isn't in list";

// Text limits of a row, as the transfer list holds them: a number shorter than 8 characters and
// a CF name shorter than 260.
inline constexpr std::size_t kPgcfNumberRoom = 8;
inline constexpr std::size_t kPgcfNameRoom = 260;

// The filter the "from branch" choice of files uses: files that may be sent and are present.
inline constexpr std::uint32_t kPgcfSendFilter = ECRFILE_FILTER_PRESENT | ECRFILE_FILTER_SEND;

// One row of the file list.
struct PgcfRow {
    std::string number;  // "%03d"
    std::string title;
    std::string cfName;  // the file's name on the card

    bool operator==(const PgcfRow&) const = default;
};

// Resolves a caller's command: empty, "/SEND" followed by blanks and a path, or a bare path.
// A missing argument (other than the CF name) gives false. Nothing after "/SEND" gives true with
// an empty number and title and the CF name ".". Otherwise the path must name an existing file
// whose name (without folder and extension) carries three digits at its 5th to 7th character:
// number = those digits, title = the profile's title of that file, CF name = name + "." +
// number. A name too short to carry them, or carrying anything but digits there, is not
// resolved (false), so that no other file than the one named is ever listed.
bool GetLogicalFile(const CCutilProfile& profile, std::string* number, std::string* title, std::string* cfName,
                    const std::string* command);
// The same in the current branch's profile.
bool GetLogicalFile(std::string* number, std::string* title, std::string* cfName, const std::string* command);

// The file number in a card file's first line ("n:P0795:" gives 795), -1 when there is none.
// A program text file carries the same header in its C line, "C","n:P0795:", and gives the
// same number. The header needs at least 8 characters, a colon second, P, X or Z (either case) third, and a run of digits
// from the fourth character whose first occurrence in the line is there. A number beyond the
// 16-bit file numbers is no number (-1).
std::int16_t FileNoFromCHeaderLine(std::string_view line);
// The same from the first bytes of a card file: its first line ends at a line feed (a CR before
// it belongs to the line end) or at a NUL byte.
std::int16_t FileNoFromCHeaderBytes(std::string_view bytes);
// The same from the file at `path` (-1 when it cannot be read or is empty). Only the start of
// the first line is read, so a large card file that is no programming file costs nothing.
std::int16_t GetFileNoFromCHeader(const std::string& path);

// How a text command starts the dialog.
struct PgcfStart {
    std::uint32_t direction = kPgcfToBranch;
    std::optional<PgcfRow> row;  // the one row listed at start ("from branch" only)
    bool unresolved = false;     // a command was given but names no usable file
};
PgcfStart PgcfStartFromCommand(const CCutilProfile& profile, const std::string& command);

// The rows, kept in ascending order of their number text; a row whose number equals others'
// goes after them.
class CPgcfRows {
public:
    // Returns the position the row took.
    std::size_t Add(PgcfRow row);
    // False when there is no row at index.
    bool Remove(std::size_t index);
    void Clear() { m_rows.clear(); }
    const std::vector<PgcfRow>& Rows() const { return m_rows; }
    bool Empty() const { return m_rows.empty(); }

private:
    std::vector<PgcfRow> m_rows;
};

// A file chosen in "Select Files" for the card: "%03d" of its number, its title, and the name
// the card keeps it under, "FILE%03dP.%03d".
PgcfRow PgcfRowFromSelection(const _ECRFile_Information& file);

// A card file name that may be handed to the communication library: not empty, no folder part
// ('/', '\' or ".."), nothing that would split or end its list line.
bool IsSafeCardName(std::string_view name);

// Card files chosen for "to branch": the rows of those accepted, in the order chosen, and the
// messages to show after all were examined.
struct PgcfCardChoice {
    std::vector<PgcfRow> rows;
    bool rejected = false;   // "Wrong file specified"
    bool notInList = false;  // "Some file isn't in list"

    std::vector<std::string_view> Messages() const;
};
// The card's folder of a branch's CF settings (FOLDER_AUTOPGM) as the communication library
// finds it: '\' read as a separator, a relative folder taken from the current folder. Empty
// when none is set.
std::string PgcfCardFolder(std::string_view folderValue);

// `paths` are the chosen files as the file system names them; `receivable` the branch's files
// that may be received; `cardFolder` the card's folder (PgcfCardFolder; empty: not checked).
// A file is refused when its first line carries no number, when the number ends in 16, when it
// is no receivable file, when its name cannot be listed safely, or when it lies outside the
// card's folder: the library copies the card's file of that name, which would be another file
// than the one the operator chose. A file without a name also counts as not in the list.
PgcfCardChoice AcceptCardFiles(const std::vector<std::string>& paths,
                               const std::vector<_ECRFile_Information>& receivable,
                               const std::string& cardFolder = {});

// The transfer list of OK, one entry per row in row order, ended by file number 0; nothing, with
// `message` set, when a row's number is not a file number of fewer than 8 digits or its CF name
// is 260 characters or more.
[[nodiscard]] std::optional<std::vector<TransferFile>> PgcfTransferFiles(const std::vector<PgcfRow>& rows,
                                                                         std::string& message);

// Where OK copies: the CF line of the current branch.
TransferTarget PgcfTarget();
