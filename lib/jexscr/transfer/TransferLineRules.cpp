/*
 * Works out, without any widget, the texts of the ECR lists and details and the starting state of
 * the three line buttons. TransferEcrEntries keeps each in-use record together with its index, so
 * that a list choice maps back to the connection vector. TransferStartLines settles FTP, then
 * Inline, then Online, and each step looks at what the earlier steps checked.
 */
#include "TransferLineRules.h"

#include "EcrTransferPlan.h"

#include <cstdio>

std::string TransferEcrText(const _BaseDefinition_ConnectECRInformation& record)
{
    if (!record.ecrName.empty())
        return record.ecrName;
    char text[16];
    // The number is padded to at least two digits, so ecrNo 7 gives "?ECR07". The 16-byte buffer
    // fits the prefix with any unsigned value.
    std::snprintf(text, sizeof text, "?ECR%02u", static_cast<unsigned>(record.ecrNo));
    return text;
}

std::string TransferIpAddressText(const _BaseDefinition_ConnectECRInformation& record)
{
    return "IP Address: " + record.ipAddress;
}

std::string TransferLoginNameText(const _BaseDefinition_ConnectECRInformation& record)
{
    return "Login Name: " + record.loginName;
}

std::vector<TransferEcrEntry> TransferEcrEntries(const std::vector<_BaseDefinition_ConnectECRInformation>& connections)
{
    std::vector<TransferEcrEntry> entries;
    for (std::size_t i = 0; i < connections.size(); ++i)
        if (connections[i].inUse & 1u)
            entries.push_back({TransferEcrText(connections[i]), static_cast<int>(i)});
    return entries;
}

TransferLineStart TransferStartLines(std::int32_t functions, std::int32_t line, bool anyEcr)
{
    TransferLineStart start;
    const bool online = functions & kTransferFuncOnline;
    const bool inlineLine = functions & kTransferFuncInline;
    if (functions & kTransferFuncFtp) {
        start.ftpEnabled = true;
        if (line == kTransferLineFtp || (!online && !inlineLine && anyEcr)) {
            start.checked = kTransferLineFtp;
            start.ftpListEnabled = true;
        }
    }
    if (inlineLine) {
        start.inlineEnabled = true;
        if (line == kTransferLineInline || (!online && start.checked != kTransferLineFtp && anyEcr)) {
            start.checked = kTransferLineInline;
            start.inlineListEnabled = true;
        }
    }
    if (online) {
        start.onlineEnabled = true;
        // Online overrides a checked line only when it is the preferred line, and it is the
        // fallback when nothing else was checked. For example, functions 0x1 with no ECR still
        // check Online.
        if (start.checked == 0 || line == kTransferLineOnline)
            start.checked = kTransferLineOnline;
    }
    return start;
}
