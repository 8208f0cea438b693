/*
 * Reads and writes the communication settings dialog's data through the profile and definition
 * helpers, building a new helper object for every call, so nothing is cached between calls. Branch
 * names, the current branch and a model's function mask come from the branch and screen
 * definitions. Online, CF and ECR-list settings are read and written per branch, and column lists
 * per screen. Serial devices come from Qt Serial Port unless a replacement source has been set.
 */
#include "ComSetStore.h"

#include "CCutilProfile.h"
#include "CDefBaseInfo.h"
#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <utility>

namespace {

// One function-local static shared by every CComSetStore, built on first use; a source set through
// any instance applies to all of them.
CComSetStore::DeviceSource& DeviceSourceInUse()
{
    static CComSetStore::DeviceSource source;
    return source;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

} // namespace

CStringList CComSetStore::BranchNames() const
{
    CStringList names;
    CDefBrnInfo().GetBrnList(nullptr, names);
    // Only ASCII A–Z are folded. The stable sort keeps names that differ only in case in the order
    // the branch list gave them.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return Lower(x) < Lower(y); });
    });
    return names;
}

std::string CComSetStore::CurrentBranch() const
{
    std::string branch;
    std::string model;
    CDefScrInfo().GetCurrBrnAndECR({}, branch, model);
    return branch;
}

std::uint32_t CComSetStore::CommunicationMask(std::string_view branch) const
{
    _BranchDefinition_ManagementInformation record;
    // An empty branch, an unknown branch or a record with no model yields 0 before the model's
    // functions are asked for.
    if (branch.empty() || !CDefBrnInfo().GetBrnInfo(nullptr, branch, record) || record.ecrModel.empty())
        return 0;
    std::uint32_t mask = 0;
    CDefBaseInfo().GetECROrlakFunc(record.ecrModel, mask);
    // Keeps only the four communication function bits, whatever else the model's mask holds.
    return mask & (DEFBS_FUNC_COM_ONLINE | DEFBS_FUNC_COM_INLINE | DEFBS_FUNC_COM_FTP | DEFBS_FUNC_COM_CF);
}

void CComSetStore::OfferedLines(CDWordArray& rates, CStringList& ports) const
{
    _BaseDefinition_ExecuteModuleInformation exec;
    CDefBaseInfo().GetExecMdlInfo(nullptr, exec);
    // Replaces whatever the caller's lists held with the installation's lists.
    rates = std::move(exec.baudRates);
    ports = std::move(exec.comPorts);
}

CStringList CComSetStore::SerialDevices() const
{
    // A source that has been set replaces the machine's list completely; its result is returned
    // unfiltered.
    if (const DeviceSource& source = DeviceSourceInUse())
        return source();
    CStringList devices;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        const QByteArray path = port.systemLocation().toLocal8Bit();
        // Ports without a system location are skipped.
        if (!path.isEmpty())
            devices.push_back(path.toStdString());
    }
    return devices;
}

CComSetStore::DeviceSource CComSetStore::SetDeviceSource(DeviceSource source)
{
    // Returns the previous source, so a caller can put it back afterwards.
    return std::exchange(DeviceSourceInUse(), std::move(source));
}

_CommunicationSettings_OnlineInformation CComSetStore::ReadOnline(std::string_view branch) const
{
    _CommunicationSettings_OnlineInformation info;
    // The reader's result is not checked; the record is returned as that call leaves it.
    CCutilProfile().GetBrnCOMSetOnline(branch, info);
    return info;
}

bool CComSetStore::WriteOnline(std::string_view branch, const _CommunicationSettings_OnlineInformation& info) const
{
    return CCutilProfile().SetBrnCOMSetOnline(branch, info);
}

_CommunicationSettings_CFCardInformation CComSetStore::ReadCF(std::string_view branch) const
{
    _CommunicationSettings_CFCardInformation info;
    CCutilProfile().GetBrnCOMSetCF(branch, info);
    return info;
}

bool CComSetStore::WriteCF(std::string_view branch, const _CommunicationSettings_CFCardInformation& info) const
{
    return CCutilProfile().SetBrnCOMSetCF(branch, info);
}

std::vector<_BaseDefinition_ConnectECRInformation> CComSetStore::ReadCnct(std::string_view branch) const
{
    std::vector<_BaseDefinition_ConnectECRInformation> list;
    CCutilProfile().GetBrnCnctInfo(branch, list);
    return list;
}

bool CComSetStore::WriteCnct(std::string_view branch,
                             const std::vector<_BaseDefinition_ConnectECRInformation>& list) const
{
    return CCutilProfile().SetBrnCnctInfo(branch, list);
}

std::optional<ScreenColumnList> CComSetStore::StoredColumns(DEFSCR_TYPE_SCRNO screen) const
{
    _ScreenDefinition_InterfaceTable table;
    // A screen with no table, no columns flag or an empty column list all count as keeping none,
    // so the dialog falls back to its default columns.
    if (!CDefScrInfo().GetScrIFTab(nullptr, screen, table) || !(table.mask & DEFSCR_MASK_COLUMNS) ||
        table.columns.empty())
        return std::nullopt;
    return std::move(table.columns);
}

bool CComSetStore::StoreColumns(DEFSCR_TYPE_SCRNO screen, const _ScreenDefinition_InterfaceTable& table) const
{
    return CDefScrInfo().SetScrIFTab(nullptr, screen, table);
}
