#pragma once
// The "Communication Line:" part that the program transfer dialog and the journal receive
// dialog have in common, without a window: the entries of the two ECR lists, the details shown
// for the chosen ECR, and which line buttons and ECR lists are enabled and checked at start.
// Texts are bytes as the definition files hold them.

#include "BaseDefinitionRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// Lines a caller offers through `functions`; other bits offer nothing.
inline constexpr std::int32_t kTransferFuncOnline = 0x1;
inline constexpr std::int32_t kTransferFuncInline = 0x2;
inline constexpr std::int32_t kTransferFuncFtp = 0x4;

// One entry of an ECR list: what it shows and the position of its record in the connection list.
struct TransferEcrEntry {
    std::string text;
    int position = -1;

    bool operator==(const TransferEcrEntry&) const = default;
};

// The line buttons and ECR lists as a dialog starts.
struct TransferLineStart {
    bool onlineEnabled = false;
    bool inlineEnabled = false;
    bool ftpEnabled = false;
    std::int32_t checked = 0;  // kTransferLineOnline, kTransferLineInline, kTransferLineFtp, or 0 for none
    bool inlineListEnabled = false;
    bool ftpListEnabled = false;

    bool operator==(const TransferLineStart&) const = default;
};

// The ECR's name, or "?ECR%02d" with its number when it has none.
std::string TransferEcrText(const _BaseDefinition_ConnectECRInformation& record);
// "IP Address: %s"; "Login Name: %s".
std::string TransferIpAddressText(const _BaseDefinition_ConnectECRInformation& record);
std::string TransferLoginNameText(const _BaseDefinition_ConnectECRInformation& record);

// The entries both ECR lists show: every record in use, in list order.
std::vector<TransferEcrEntry> TransferEcrEntries(const std::vector<_BaseDefinition_ConnectECRInformation>& connections);

// The buttons and lists at start for the offered `functions`, the preferred `line` and whether
// the branch's connection list holds any record at all (in use or not). FTP is decided first,
// then Inline, then Online, which is checked when neither network line is or when preferred.
TransferLineStart TransferStartLines(std::int32_t functions, std::int32_t line, bool anyEcr);
