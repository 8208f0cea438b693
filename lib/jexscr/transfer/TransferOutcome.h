#pragma once
// What one transfer of the engine came to: a named code, the messages for the operator in the
// order they arose, and the communication library's own reason of a failure. The engine shows
// nothing itself; a dialog shows the messages as boxes (ShowTransferMessages), the batch worker
// writes them into its result.

#include <string>
#include <string_view>
#include <vector>

enum class TransferCode {
    Ok,          // every pass went through (files that were not found may have been left out)
    NoProfile,   // the branch's profile, or its journal folder, cannot be found
    NoBranch,    // the branch record cannot be read (no message)
    NotLoaded,   // the communication library could not be loaded
    NoEntry,     // the library has no InitNETLINK
    NoListFile,  // the list file could not be written, or a name would break its line
    Failed,      // the library reported a failure
    Cancelled,   // the operator stopped it (no message)
};

// The code's name in results written for other programs: "ok", "no-profile", "no-branch",
// "not-loaded", "no-entry", "no-list-file", "failed", "cancelled".
std::string_view TransferCodeName(TransferCode code);

struct TransferMessage {
    std::string text;
    bool fileLeftOut = false;  // a file of the list was not found and left out (a beep comes first)

    bool operator==(const TransferMessage&) const = default;
};

struct TransferOutcome {
    TransferCode code = TransferCode::Ok;
    std::vector<TransferMessage> messages;
    std::string reason;  // the library's words, one line per problem; empty after a success or a stop

    bool Succeeded() const { return code == TransferCode::Ok; }
    // A success that left out files it could not find: the ECR did not get all it was to get.
    bool Incomplete() const;
    // The library was reached and the transfer failed on the line: worth another attempt.
    bool FailedOnTheLine() const { return code == TransferCode::Failed; }
    std::vector<std::string> Texts() const;
};
