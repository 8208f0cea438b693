#pragma once
// The branch's transfer log: one line for every pass of a transfer that reached the
// communication library, appended to the file named by `LOG` of the branch profile's `SYSTEM`
// section. A line holds, separated by tabs: the local time, the line, the ECR, the direction
// with the files handed to the library, the result, and the library's own message:
//
//   2026-12-13 01:10:22<TAB>Inline<TAB>ECR 3<TAB>send FILE001P.TXT FILE047P.DAT<TAB>failed (4)<TAB>cannot ...
//
// The log is only ever appended to (one write per line), never rewritten; a log that cannot be
// written never stops a transfer.

#include "EcrTransferPlan.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct TransferLogEntry {
    std::time_t time = 0;
    std::int32_t line = kTransferLineOnline;
    std::int32_t ecr = 1;
    TransferDirection direction = TransferDirection::Send;
    bool journal = false;
    std::vector<std::string> files;  // names of the files handed to the library
    int answer = 0;                  // the library's result (0: every file moved)
    bool cancelled = false;          // the operator stopped it
    std::string message;             // the library's message, or the engine's own
};

// Text that comes from a peer (the library's reason for a failure often quotes the ECR's or the
// server's own words) is kept to this many characters wherever it is shown or logged, and marked
// where it was cut, so that a peer that answers with a flood cannot fill a table or a log.
inline constexpr std::size_t kPeerTextMax = 300;
inline constexpr std::string_view kPeerTextCut = " [cut]";
std::string BoundedPeerText(std::string_view text);

// The line with its CR LF, as appended to the log.
std::string TransferLogLine(const TransferLogEntry& entry);

// The file names a list file hands to the library, in list order.
std::vector<std::string> TransferLogFiles(std::string_view listText);

// The log file of a branch: the stored `LOG` value (either separator). A value that lies in
// another branch's folder (next to this branch's folder) is a stale one from before the branch
// was renamed or copied: the log follows the branch's folder. An empty value gives the base
// definition's log file name in the branch folder, or nothing when that is not set either.
std::filesystem::path TransferLogPath(std::string_view storedLog, const std::filesystem::path& branchFolder,
                                      std::string_view logFileName);

// Appends the line; false with a message when the file cannot be written.
bool AppendTransferLog(const std::filesystem::path& path, std::string_view line, std::string& message);

// `LOG` of a profile copy after its branch folder moved from `oldFolder` to `newFolder` (a
// renamed or copied branch): the value with the new folder when it lay in the old one,
// otherwise nothing (the value stays as it is).
std::optional<std::string> RelocatedBranchLog(std::string_view storedLog, const std::filesystem::path& oldFolder,
                                              const std::filesystem::path& newFolder);
