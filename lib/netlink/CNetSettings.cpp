/*
 * Turns a parsed command, and the profile it names, into the settings that one kind of line needs.
 * Load resets the settings and reads the profile as an ini image. It then takes the serial port
 * and speed for Online, hands Inline and FTP to LoadNetwork, or takes and converts the card folder
 * for CF, and refuses Standard. LoadNetwork takes the ECR number from -t or from the profile and
 * derives the profile keys from it. The command's login and password replace the profile's.
 */
#include "CNetSettings.h"

#include "CCtrlCmn.h"
#include "CIniFileImage.h"
#include "JexPath.h"

#include <charconv>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Accepts only a decimal number from 1 to 65535 after leading blanks or tabs, and leaves port
// untouched otherwise. " 21" gives 21, while "21x", "0", "-5" and an empty value fail. It also
// reads the ECR number.
bool ParsePort(std::string_view text, std::uint16_t& port) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535)
        return false;
    port = std::uint16_t(value);
    return true;
}

bool LoadNetwork(const CNetCommand& command, const CIniFileImage& profile, CNetSettings& settings,
                 std::string& message) {
    // -t wins; the profile's INLINE TARGET is read only when -t is absent.
    if (command.ecrNo) {
        settings.ecrNo = *command.ecrNo;
    } else {
        // The transfer engine stores the ECR number in the profile before every transfer.
        std::string target;
        profile.GetIniFileString("INLINE", "TARGET", target);
        std::uint16_t number = 0;
        if (!ParsePort(target, number)) {
            message = "no ECR number given (-t) and none stored in the profile";
            return false;
        }
        settings.ecrNo = number;
    }
    const CCtrlCmn cmn;
    std::string ecrKey;
    std::string portKey;
    cmn.MakeECRNoStr(settings.ecrNo, ecrKey);
    cmn.MakePortNoStr(settings.ecrNo, portKey);
    // The IP address is required. Its key, like the FTP port's, is built by CCtrlCmn from the ECR
    // number.
    if (!profile.GetIniFileString("TCP/IP", ecrKey, settings.ipAddress)) {
        message = "no IP address set for ECR " + std::to_string(settings.ecrNo) + " (" + ecrKey + ")";
        return false;
    }
    std::string port;
    // An FTP port that is absent keeps the default of 21, and one that is present but not a port
    // refuses the call. Inline never reads this key and takes InlinePort() instead.
    if (command.line == NetLineKind::Ftp && profile.GetIniFileString("TCP/IP", portKey, port) &&
        !ParsePort(port, settings.ftpPort)) {
        message = "FTP port \"" + port + "\" of ECR " + std::to_string(settings.ecrNo) + " is not a port number";
        return false;
    }
    std::string items;
    // The login is the third field of this CSV value and the password the fourth; with fewer
    // fields they stay empty, as Load reset them.
    if (profile.GetIniFileString("TCP_IP", ecrKey, items)) {
        CStringList parts;
        cmn.DivCSVString(items, parts);
        if (parts.size() > 2)
            settings.loginName = parts[2];
        if (parts.size() > 3)
            settings.password = parts[3];
    }
    if (command.loginName)
        settings.loginName = *command.loginName;
    if (command.password)
        settings.password = *command.password;
    return true;
}

}  // namespace

std::uint16_t InlinePort() {
    std::uint16_t port = kInlinePort;
    // An unset variable keeps kInlinePort, and a value that is set but not a port falls back to it
    // too.
    if (const char* text = std::getenv(kInlinePortVariable); text && !ParsePort(text, port))
        port = kInlinePort;
    return port;
}

bool CNetSettings::Load(const CNetCommand& command, CNetSettings& settings, std::string& message) {
    settings = CNetSettings{};
    struct stat st {};
    CIniFileImage profile;
    // stat comes first, so a directory or device given as the profile is refused before the ini
    // reader sees it.
    if (::stat(command.profilePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !profile.Load(command.profilePath)) {
        message = "cannot read the profile " + command.profilePath;
        return false;
    }
    switch (command.line) {
    case NetLineKind::Online: {
        profile.GetIniFileString("ONLINE", "COM", settings.comPort);
        std::string speed;
        profile.GetIniFileString("ONLINE", "SPEED", speed);
        settings.baudRate = std::uint32_t(JexAtoi(speed));
        // An empty port, a port of "0", or a speed that JexAtoi reads as zero or less refuses the
        // call.
        if (settings.comPort.empty() || settings.comPort == "0") {
            message = "no serial port set in the profile";
            return false;
        }
        if (JexAtoi(speed) <= 0) {
            message = "no serial speed set in the profile";
            return false;
        }
        return true;
    }
    case NetLineKind::Inline:
    case NetLineKind::Ftp: return LoadNetwork(command, profile, settings, message);
    case NetLineKind::CfCard:
        if (!profile.GetIniFileString("CF", "FOLDER_AUTOPGM", settings.cfFolder)) {
            message = "no CF card folder set in the profile";
            return false;
        }
        // The folder is converted to native separators only once it has been found.
        settings.cfFolder = JexNativePath(settings.cfFolder);
        return true;
    // Standard leaves the switch and reaches the refusal below, as would any value not listed.
    case NetLineKind::Standard: break;
    }
    message = "the standard line (-ls) is not supported";
    return false;
}
