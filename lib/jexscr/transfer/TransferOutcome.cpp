/*
 * Gives each TransferCode its result name and answers two questions about a TransferOutcome from
 * its message list.
 */
#include "TransferOutcome.h"

#include <algorithm>

std::string_view TransferCodeName(TransferCode code)
{
    switch (code) {
    case TransferCode::Ok: return "ok";
    case TransferCode::NoProfile: return "no-profile";
    case TransferCode::NoBranch: return "no-branch";
    case TransferCode::NotLoaded: return "not-loaded";
    case TransferCode::NoEntry: return "no-entry";
    case TransferCode::NoListFile: return "no-list-file";
    case TransferCode::Failed: return "failed";
    case TransferCode::Cancelled: return "cancelled";
    }
    // Reached only for a value outside the enumerators, which then reads as "failed".
    return "failed";
}

bool TransferOutcome::Incomplete() const
{
    // Only a success can be incomplete; a failed outcome with left-out-file messages still answers
    // false.
    return Succeeded() &&
           std::any_of(messages.begin(), messages.end(), [](const TransferMessage& m) { return m.fileLeftOut; });
}

std::vector<std::string> TransferOutcome::Texts() const
{
    // Only the texts are kept, in message order; the fileLeftOut flags are dropped.
    std::vector<std::string> texts;
    for (const TransferMessage& message : messages)
        texts.push_back(message.text);
    return texts;
}
