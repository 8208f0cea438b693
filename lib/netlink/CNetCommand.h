#pragma once
// The command text the suite hands to the communication library, taken apart:
//   "list path" -l<line> -d"profile path" [-t<ECR>] [-n<login>] [-p<password>] [-i] [-T]
// The list and profile paths may be quoted (paths with blanks) or bare, as the journal
// receive writes them; a bare value runs up to the next blank followed by "-" and a letter.
// Anything else (an unknown or repeated option, a malformed value) is refused as a whole.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class NetLineKind { Online, Inline, Ftp, CfCard, Standard };

struct CNetCommand {
    std::string listPath;
    NetLineKind line = NetLineKind::Online;
    std::string profilePath;
    std::optional<std::uint16_t> ecrNo;        // -t
    std::optional<std::string> loginName;      // -n
    std::optional<std::string> password;       // -p
    bool initialize = false;                   // -i
    bool textFiles = false;                    // -T

    // False with a message for the operator's log when the text is not a command of ours.
    [[nodiscard]] static bool Parse(std::string_view text, CNetCommand& command, std::string& message);
};
