#pragma once
// What the library needs from the branch's profile (given by "-d") for one line: the serial
// port and speed; the ECR's IP address, FTP port, login and password; or the CF card folder.

#include "CNetCommand.h"

#include <cstdint>
#include <string>

struct CNetSettings {
    // Online
    std::string comPort;  // as stored: "COM1", "1" or a device path
    std::uint32_t baudRate = 0;
    // Inline and FTP
    std::uint16_t ecrNo = 0;
    std::string ipAddress;
    std::uint16_t ftpPort = 21;
    std::string loginName;
    std::string password;
    // CF card
    std::string cfFolder;  // native separators; a relative folder is taken from the current folder

    // Reads what the command's line needs; false with a message when a needed value is missing
    // or unusable. Login and password of the command take the place of the profile's.
    [[nodiscard]] static bool Load(const CNetCommand& command, CNetSettings& settings, std::string& message);
};

// The fixed TCP port an ECR listens on for the Inline line.
inline constexpr std::uint16_t kInlinePort = 7460;
// Tests run the ECR simulator on a free port of their own; operators never set this.
inline constexpr char kInlinePortVariable[] = "JEX_NETLINK_INLINE_PORT";
std::uint16_t InlinePort();
