/*
 * Runs one call from start to end. It parses the command, loads the list and turns its entries
 * into items, loads the settings and builds the line, then opens the line once and moves the items
 * in list order. Item i matches list entry i, and the entry alone tells whether the item is sent
 * or received. Progress, when given, hears of each file before it moves and is asked before each
 * file whether to stop. The result holds a code, the messages and the count of files moved.
 */
#include "CNetlink.h"

#include "CCfLine.h"
#include "CFtpLine.h"
#include "CProtoLine.h"
#include "JexSerialPort.h"
#include "NetlinkApi.h"
#include "proto/CSafeFolder.h"
#include "proto/NetEndpoints.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

// Accepts one to five digits with a value of at most 65535: "00042" passes, while "65536" and
// "123456" fail. The length limit keeps value from overflowing.
bool IsFileNumber(std::string_view key) {
    if (key.empty() || key.size() > 5)
        return false;
    unsigned value = 0;
    for (const char c : key) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + unsigned(c - '0');
    }
    return value <= 65535;
}

// Only '/' counts as a separator, so a path without one is returned whole.
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The first bad entry ends the loop with false, and Run then moves nothing, so no file moves
// unless every entry passes.
bool CNetlink::MakeItems(const CNetCommand& command, const CNetListFile& list, std::vector<CNetItem>& items,
                         std::string& message) {
    items.clear();
    const bool cf = command.line == NetLineKind::CfCard;
    for (const CNetListEntry& entry : list.entries) {
        const std::string where = "list line " + std::to_string(entry.lineNo) + ": ";
        CNetItem item;
        item.localPath = entry.localPath;
        item.allData = entry.allData;
        // On the CF line the key is the card file's name. On the other lines the key must be a
        // file number, but it is only checked; the ECR-side name comes from the local path.
        if (cf) {
            if (entry.kind == CNetListEntry::Kind::Journal) {
                message = where + "journal files are not received from a CF card";
                return false;
            }
            item.ecrName = entry.key;
        } else {
            if (!IsFileNumber(entry.key)) {
                message = where + "\"" + entry.key + "\" is not a file number";
                return false;
            }
            // The ECR keeps a file under the name the PC gives it locally ("FILE001P.TXT").
            item.ecrName = BaseName(entry.localPath);
        }
        // Names from both branches pass through the same leaf-name check before any line is
        // opened.
        if (!netproto::IsSafeLeafName(item.ecrName)) {
            message = where + "file name \"" + item.ecrName + "\" refused: it would lead outside the " +
                      (cf ? "card's folder" : "ECR's folder");
            return false;
        }
        items.push_back(std::move(item));
    }
    return true;
}

std::unique_ptr<CNetLine> CNetlink::MakeLine(const CNetCommand& command, const CNetSettings& settings,
                                             std::string& message) {
    switch (command.line) {
    case NetLineKind::Online: {
        // An empty device name refuses the call, and the message quotes the port as the profile
        // stores it.
        const std::string device = JexSerialDevice(settings.comPort);
        if (device.empty()) {
            message = "serial port \"" + settings.comPort + "\" is not COMn, a number or an absolute device path";
            return nullptr;
        }
        return CProtoLine::Serial(device, settings.baudRate);
    }
    // Inline connects to the fixed port, or to the port in the test variable, and never to a port
    // from the profile.
    case NetLineKind::Inline: return CProtoLine::Tcp(settings.ipAddress, InlinePort());
    case NetLineKind::Ftp:
        return std::make_unique<CFtpLine>(settings.ipAddress, settings.ftpPort, settings.loginName, settings.password);
    case NetLineKind::CfCard: return std::make_unique<CCfLine>(settings.cfFolder);
    case NetLineKind::Standard: break;
    }
    message = "the standard line (-ls) is not supported";
    return nullptr;
}

CNetlink::Result CNetlink::Run(std::string_view text, CNetProgress* progress) {
    Result result;
    std::string message;
    CNetCommand command;
    if (!CNetCommand::Parse(text, command, message)) {
        result.code = NETLINK_E_COMMAND;
        result.messages.push_back("command refused: " + message);
        return result;
    }
    // Refused before the list is read, so such a command never opens the list file.
    if (command.line == NetLineKind::Standard) {
        result.code = NETLINK_E_COMMAND;
        result.messages.push_back("command refused: the standard line (-ls) is not supported");
        return result;
    }
    CNetListFile list;
    std::vector<CNetItem> items;
    // A bad list is reported before any setting, because the profile is read only once the list
    // has passed.
    if (!CNetListFile::Load(command.listPath, list, message) || !MakeItems(command, list, items, message)) {
        result.code = NETLINK_E_LIST;
        result.messages.push_back(message);
        return result;
    }
    if (items.empty())
        return result;  // nothing listed, nothing to move: the line is not even opened
    CNetSettings settings;
    if (!CNetSettings::Load(command, settings, message)) {
        result.code = NETLINK_E_SETTINGS;
        result.messages.push_back(message);
        return result;
    }
    std::unique_ptr<CNetLine> line = MakeLine(command, settings, message);
    if (!line) {
        result.code = NETLINK_E_SETTINGS;
        result.messages.push_back(message);
        return result;
    }
    // Marks the result as stopped and returns a copy of it, with the files already moved counted.
    const auto stopped = [&] {
        result.code = NETLINK_E_STOPPED;
        result.messages.push_back(CNetProgress::kStoppedMessage);
        return result;
    };
    const auto begin = list.entries.begin();
    const int count = int(items.size());
    // The index is zero-based and the count is the number of items, so the last file is reported
    // as count-1 of count.
    const auto startFile = [&](std::size_t i) {
        if (!progress)
            return;
        // A file to send has its size before it moves; one to receive once the ECR tells it.
        struct stat st {};
        const bool send = begin[std::ptrdiff_t(i)].IsSend();
        const long long size = send && ::stat(items[i].localPath.c_str(), &st) == 0 ? (long long)st.st_size : -1;
        progress->StartFile(int(i), count, items[i].localPath, size);
    };
    line->SetProgress(progress);
    // The first file is announced before Open, so the caller has something to show, and a chance
    // to stop, while the line connects.
    startFile(0);
    if (progress && progress->Stop())
        return stopped();
    // An Open that fails after the caller stopped counts as stopped, not as a line error.
    if (!line->Open(message)) {
        if (progress && progress->Stopped())
            return stopped();
        result.code = NETLINK_E_LINE;
        result.messages.push_back(message);
        return result;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CNetItem& item = items[i];
        const bool send = begin[std::ptrdiff_t(i)].IsSend();
        if (i > 0)
            startFile(i);
        // A stop asked before a file ends the loop, and the files not yet tried get no message.
        if (progress && progress->Stop())
            break;
        message.clear();
        const NetFileStatus status = send ? line->Send(item, message) : line->Receive(item, message);
        if (status == NetFileStatus::Moved) {
            ++result.moved;
            continue;
        }
        // A file that fails because the caller stopped is not reported as a failure.
        if (progress && progress->Stopped())
            break;
        result.messages.push_back((send ? "not sent: " : "not received: ") + item.localPath + ": " + message);
        // A lost line ends the loop with NETLINK_E_LINE. A failed file sets NETLINK_E_FILES and
        // the loop goes on, so that code stays unless the line is lost later.
        if (status == NetFileStatus::LineLost) {
            result.code = NETLINK_E_LINE;
            break;
        }
        result.code = NETLINK_E_FILES;
    }
    // Close runs after the loop, however it ended.
    line->Close();
    // A stop that comes after every file has moved keeps the normal result: with 3 items and 3
    // moved, the result is not marked as stopped.
    if (progress && progress->Stopped() && result.moved < count)
        return stopped();
    return result;
}
