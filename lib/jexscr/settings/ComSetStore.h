#pragma once
// Where the communication settings dialog reads and writes: the branch list, the current branch
// of the screen definition, a model's function mask, the rates and ports the installation
// offers, a branch's settings in its profile copy and the column lists of the two ECR lists.
// Every call reads or writes the files at once; nothing is kept between calls.

#include "BaseDefinitionRecords.h"
#include "CommunicationRecords.h"
#include "ScreenDefinitionRecords.h"
#include "JexTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CComSetStore {
public:
    // Every branch of the list, sorted without regard to case.
    CStringList BranchNames() const;
    std::string CurrentBranch() const;
    // The low four bits of the function mask of the branch's ECR model; 0 when the branch is
    // not in the list.
    std::uint32_t CommunicationMask(std::string_view branch) const;
    void OfferedLines(CDWordArray& rates, CStringList& ports) const;
    // The serial devices this machine has now (their paths, "/dev/ttyUSB0"), as Qt Serial Port
    // lists them.
    CStringList SerialDevices() const;
    // Replaces where SerialDevices looks (an empty source brings back the machine's own list);
    // returns the source that was in place.
    using DeviceSource = std::function<CStringList()>;
    static DeviceSource SetDeviceSource(DeviceSource source);

    _CommunicationSettings_OnlineInformation ReadOnline(std::string_view branch) const;
    [[nodiscard]] bool WriteOnline(std::string_view branch, const _CommunicationSettings_OnlineInformation& info) const;
    _CommunicationSettings_CFCardInformation ReadCF(std::string_view branch) const;
    [[nodiscard]] bool WriteCF(std::string_view branch, const _CommunicationSettings_CFCardInformation& info) const;
    std::vector<_BaseDefinition_ConnectECRInformation> ReadCnct(std::string_view branch) const;
    [[nodiscard]] bool WriteCnct(std::string_view branch,
                                 const std::vector<_BaseDefinition_ConnectECRInformation>& list) const;

    // The column list a screen keeps; nothing when it keeps none.
    std::optional<ScreenColumnList> StoredColumns(DEFSCR_TYPE_SCRNO screen) const;
    [[nodiscard]] bool StoreColumns(DEFSCR_TYPE_SCRNO screen, const _ScreenDefinition_InterfaceTable& table) const;
};
