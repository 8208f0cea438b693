#pragma once
// How the head office reaches a branch's ECRs, as the branch's profile copy keeps it: the
// serial (online) line and the CF card exchange folder. The network-connected ECRs of a branch
// are _BaseDefinition_ConnectECRInformation records (BaseDefinitionRecords.h), since a new
// branch takes their defaults from the base definition.

#include "BaseDefinitionRecords.h"

#include <cstdint>
#include <string>

// The serial line of a branch (section ONLINE of the profile).
struct _CommunicationSettings_OnlineInformation {
    std::uint32_t baudRate = 0;  // SPEED
    std::string comPort;         // COM, kept as text ("COM1", "1" or a device path)
    std::uint32_t modem = 0;     // 1 when TEL is not 0
    std::string dialNumber;      // DIAL_COM

    bool operator==(const _CommunicationSettings_OnlineInformation&) const = default;
};

// The folder a branch's CF card data is exchanged through (section CF of the profile).
struct _CommunicationSettings_CFCardInformation {
    std::string autoPgmFolder;  // FOLDER_AUTOPGM

    bool operator==(const _CommunicationSettings_CFCardInformation&) const = default;
};
