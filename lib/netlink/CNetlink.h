#pragma once
// One call of the communication library: reads the command and its list file, checks every
// line of the list before anything moves, opens the chosen line once and moves the files in
// list order. A file that cannot be moved is reported and the others still go; a line that
// is lost ends the call.

#include "CNetCommand.h"
#include "CNetLine.h"
#include "CNetListFile.h"
#include "CNetProgress.h"
#include "CNetSettings.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CNetlink {
public:
    struct Result {
        int code = 0;
        std::vector<std::string> messages;
        int moved = 0;
    };

    // `progress`, when given, hears of every file and its bytes and can stop the call between
    // and within files (result NETLINK_E_STOPPED).
    Result Run(std::string_view command, CNetProgress* progress = nullptr);

    // The ECR-side names of the list's files; false and a message for a line that names a file
    // outside the ECR's or card's folder, or a number that is not one.
    [[nodiscard]] static bool MakeItems(const CNetCommand& command, const CNetListFile& list,
                                        std::vector<CNetItem>& items, std::string& message);
    // The line of a command with its settings; null and a message when it cannot be had.
    static std::unique_ptr<CNetLine> MakeLine(const CNetCommand& command, const CNetSettings& settings,
                                              std::string& message);
};
