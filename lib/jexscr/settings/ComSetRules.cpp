#include "ComSetRules.h"

#include "CCtrlCmn.h"
#include "JexSerialPort.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

// The profile reader gives back at most this many characters of a value.
constexpr std::size_t kMaxIniValue = 2047;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool LessNoCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

bool StartsWithCom(std::string_view text)
{
    return text.size() >= 3 && Lower(text[0]) == 'c' && Lower(text[1]) == 'o' && Lower(text[2]) == 'm';
}

// The value of the leading digits (after an optional sign), as the ECR files' own "%d" wrote
// it: a number outside 32 bits saturates instead of wrapping round into another value.
std::int64_t LeadingNumber(std::string_view text)
{
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > 0xFFFFFFFFll)
            value = 0x100000000ll;
    }
    return negative ? -value : value;
}

ComPageError Error(ComField field, std::string_view message, int row = -1)
{
    return ComPageError{field, std::string(message), row};
}

// Texts the dialog compares byte for byte: a name, password or path that differs only in
// letter case is a different one, and an edit of the case alone must be stored.
bool Same(std::string_view a, std::string_view b) { return a == b; }

// A part of a dotted address: one to three decimal digits.
bool IsAddressPart(std::string_view part)
{
    if (part.empty() || part.size() > 3)
        return false;
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= 255;
}

} // namespace

std::string_view CComSetRules::PageCaption(ComPage page)
{
    switch (page) {
    case ComPage::Online:
        return "Online";
    case ComPage::Inline:
        return "Inline";
    case ComPage::Ftp:
        return "FTP";
    case ComPage::CF:
        return "CF";
    }
    return {};
}

std::vector<ComPage> CComSetRules::PagesOfMask(std::uint32_t mask)
{
    std::vector<ComPage> pages;
    for (ComPage page : kComPageOrder)
        if (mask & PageBit(page))
            pages.push_back(page);
    return pages;
}

// ---- online page ------------------------------------------------------------------------------

std::string CComSetRules::BaudText(std::uint32_t rate)
{
    // The profile keeps the rate as a signed 32-bit number; it is shown the way it reads back.
    return std::to_string(static_cast<std::int32_t>(rate));
}

bool CComSetRules::IsDevicePath(std::string_view port) { return !port.empty() && port.front() == '/'; }

std::string CComSetRules::ComText(std::string_view port)
{
    return IsDevicePath(port) ? std::string(port) : "COM" + std::string(port);
}

ComOnlineLists CComSetRules::OnlineLists(const CDWordArray& rates, const CStringList& ports,
                                         const _CommunicationSettings_OnlineInformation& stored,
                                         const CStringList& devices)
{
    ComOnlineLists lists;
    for (std::uint32_t rate : rates)
        lists.baudTexts.push_back(BaudText(rate));
    const std::string storedRate = BaudText(stored.baudRate);
    auto rate = std::find(lists.baudTexts.begin(), lists.baudTexts.end(), storedRate);
    if (rate == lists.baudTexts.end())
        rate = lists.baudTexts.insert(lists.baudTexts.end(), storedRate);
    lists.baudIndex = int(rate - lists.baudTexts.begin());

    for (const std::string& port : ports)
        lists.comTexts.push_back(ComText(port));
    // Names are matched as the operator would: "COM1" and "com1" are one port; a device path is
    // a file name, where letter case counts.
    const auto same = [](const std::string& a, const std::string& b) {
        if (IsDevicePath(a) || IsDevicePath(b))
            return a == b;
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
    };
    const auto listed = [&](const std::string& text) {
        return std::any_of(lists.comTexts.begin(), lists.comTexts.end(),
                           [&](const std::string& t) { return same(t, text); });
    };
    // The machine's serial devices come beside the COM names; one that a COM name already
    // stands for (COM1 is /dev/ttyS0) is offered once, under that name.
    for (const std::string& device : devices) {
        const std::string comName = JexComNameOfDevice(device);
        if (IsDevicePath(device) && !listed(device) && (comName.empty() || !listed(comName)))
            lists.comTexts.push_back(device);
    }
    const std::string storedPort = ComText(stored.comPort);
    const auto samePort = [&](const std::string& text) { return same(text, storedPort); };
    if (!listed(storedPort))
        lists.comTexts.push_back(storedPort);
    // COM names first, then device paths, each in the order the operator reads them.
    std::stable_sort(lists.comTexts.begin(), lists.comTexts.end(), [](const std::string& a, const std::string& b) {
        if (IsDevicePath(a) != IsDevicePath(b))
            return IsDevicePath(b);
        return LessNoCase(a, b);
    });
    // An offered name in another letter case than the stored one would store that case on
    // OK; the stored text itself is selected instead.
    const auto exact = std::find(lists.comTexts.begin(), lists.comTexts.end(), storedPort);
    if (exact != lists.comTexts.end()) {
        lists.comIndex = int(exact - lists.comTexts.begin());
    } else {
        const auto match = std::find_if(lists.comTexts.begin(), lists.comTexts.end(), samePort);
        lists.comIndex = int(match - lists.comTexts.begin());
        *match = storedPort;
    }
    return lists;
}

_CommunicationSettings_OnlineInformation CComSetRules::OnlineNow(std::string_view baudText, std::string_view comText,
                                                                 bool modem, std::string dialNumber)
{
    _CommunicationSettings_OnlineInformation now;
    now.baudRate = static_cast<std::uint32_t>(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(LeadingNumber(baudText), INT32_MIN, INT32_MAX)));
    if (StartsWithCom(comText))
        comText.remove_prefix(3);
    now.comPort = comText;
    now.modem = modem ? 1 : 0;
    now.dialNumber = std::move(dialNumber);
    return now;
}

bool CComSetRules::OnlineChanged(const _CommunicationSettings_OnlineInformation& stored,
                                 const _CommunicationSettings_OnlineInformation& now)
{
    return stored.baudRate != now.baudRate || (stored.modem != 0) != (now.modem != 0) ||
           !Same(stored.comPort, now.comPort) || !Same(stored.dialNumber, now.dialNumber);
}

ComPageError CComSetRules::CheckOnline(const _CommunicationSettings_OnlineInformation& now)
{
    if (now.modem && now.dialNumber.empty())
        return Error(ComField::DialNumber, kMsgInputDialNumber);
    if (!IsStorableText(now.dialNumber, kMaxDialNumber))
        return Error(ComField::DialNumber, kMsgWrongDialNumber);
    return {};
}

// ---- CF page ----------------------------------------------------------------------------------

bool CComSetRules::CFChanged(const _CommunicationSettings_CFCardInformation& stored,
                             const _CommunicationSettings_CFCardInformation& now)
{
    return !Same(stored.autoPgmFolder, now.autoPgmFolder);
}

ComPageError CComSetRules::CheckCF(const _CommunicationSettings_CFCardInformation& now)
{
    if (now.autoPgmFolder.empty())
        return Error(ComField::CFPath, kMsgInputCFPath);
    if (!IsStorableText(now.autoPgmFolder, kMaxIniValue))
        return Error(ComField::CFPath, kMsgWrongCFPath);
    return {};
}

// ---- ECR list pages ---------------------------------------------------------------------------

bool CComSetRules::CompareCnctInfo(const std::vector<_BaseDefinition_ConnectECRInformation>& reference,
                                   const std::vector<_BaseDefinition_ConnectECRInformation>& working, int mode)
{
    if (reference.size() != working.size())
        return true;
    for (const auto& ref : reference) {
        const auto work = std::find_if(working.begin(), working.end(),
                                       [&](const auto& record) { return record.ecrNo == ref.ecrNo; });
        if (work == working.end())
            return true;
        if (ref.inUse != work->inUse || !Same(ref.ecrName, work->ecrName) || !Same(ref.ipAddress, work->ipAddress))
            return true;
        if (mode == kCnctModeFtp && (ref.ftpPort != work->ftpPort || !Same(ref.loginName, work->loginName) ||
                                     !Same(ref.password, work->password)))
            return true;
    }
    return false;
}

bool CComSetRules::IsValidIPAddress(std::string_view address)
{
    if (address.empty())
        return true;
    int parts = 0;
    while (true) {
        const std::size_t dot = address.find('.');
        if (!IsAddressPart(address.substr(0, dot)) || ++parts > 4)
            return false;
        if (dot == std::string_view::npos)
            break;
        address.remove_prefix(dot + 1);
    }
    return parts == 4;
}

bool CComSetRules::IsValidFtpPort(std::uint32_t port) { return port == kJexNoFtpPort || (port >= 1 && port <= 65535); }

ComPageError CComSetRules::CheckCnctList(const std::vector<_BaseDefinition_ConnectECRInformation>& working, int mode)
{
    const bool ftp = mode == kCnctModeFtp;
    for (std::size_t i = 0; i < working.size(); ++i) {
        const auto& record = working[i];
        const int row = int(i);
        if (!IsValidIPAddress(record.ipAddress))
            return Error(ComField::EcrList, kMsgWrongIPAddress, row);
        if (ftp && !IsValidFtpPort(record.ftpPort))
            return Error(ComField::EcrList, kMsgWrongFtpPort, row);
        if (!IsStorableItem(record.ecrName))
            return Error(ComField::EcrList, kMsgWrongEcrName, row);
        if (ftp && !IsStorableItem(record.loginName))
            return Error(ComField::EcrList, kMsgWrongLoginName, row);
        if (ftp && !IsStorableItem(record.password))
            return Error(ComField::EcrList, kMsgWrongPassword, row);
        // The four items are kept as one value: "ON" or "OFF", name, login name and password.
        const std::size_t items = (IsConnectionOn(record) ? 2 : 3) + 1 + record.ecrName.size() + 1 +
                                  record.loginName.size() + 1 + record.password.size();
        if (items > kMaxIniValue)
            return Error(ComField::EcrList, kMsgEcrTooLong, row);
    }
    return {};
}

CStringList CComSetRules::CnctRowTexts(const _BaseDefinition_ConnectECRInformation& record, int mode)
{
    CStringList texts{record.ecrName, record.ipAddress};
    if (mode == kCnctModeFtp) {
        texts.push_back(record.ftpPort == kJexNoFtpPort ? std::string() : std::to_string(record.ftpPort));
        texts.push_back(record.loginName);
        texts.push_back(record.password);
    }
    return texts;
}

std::vector<CnctColumn> CComSetRules::CnctColumns(int mode, const ScreenColumnList* stored)
{
    std::vector<CnctColumn> columns{{"ECR Name", 80, 0}, {"IP Address", 80, 0}};
    if (mode == kCnctModeFtp) {
        columns.push_back({"FTP Port No.", 80, 2});
        columns.push_back({"Login Name", 80, 0});
        columns.push_back({"Password", 80, 0});
    }
    if (!stored)
        return columns;
    for (std::size_t i = 0; i < columns.size() && i < stored->size(); ++i) {
        const _ScreenDefinition_ColumnInformation& kept = (*stored)[i];
        columns[i].title = kept.title;
        if (kept.width > 0)
            columns[i].width = kept.width;
        columns[i].alignment = kept.kind;
    }
    return columns;
}

_ScreenDefinition_InterfaceTable CComSetRules::ClosingTable(const std::vector<CnctColumn>& columns,
                                                            const std::vector<int>& widths)
{
    _ScreenDefinition_InterfaceTable table;
    table.mask = DEFSCR_MASK_COLUMNS;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int width = i < widths.size() && widths[i] > 0 ? widths[i] : columns[i].width;
        table.columns.push_back({columns[i].title, width, columns[i].alignment});
    }
    return table;
}

DEFSCR_TYPE_SCRNO CComSetRules::ScreenOfMode(int mode)
{
    return mode == kCnctModeFtp ? DEFSCR_SUBSCR_FTPMNG : DEFSCR_SUBSCR_INLINEMNG;
}

// ---- ECR property dialog ----------------------------------------------------------------------

IPPortFields CComSetRules::IPPortShown(const _BaseDefinition_ConnectECRInformation& record)
{
    IPPortFields fields;
    fields.connection = IsConnectionOn(record);
    fields.ecrName = record.ecrName;
    fields.ipAddress = record.ipAddress;
    fields.portOn = record.ftpPort != kJexNoFtpPort;
    if (fields.portOn)
        fields.portText = std::to_string(record.ftpPort);
    fields.loginName = record.loginName;
    fields.password = record.password;
    return fields;
}

_BaseDefinition_ConnectECRInformation CComSetRules::IPPortResult(const _BaseDefinition_ConnectECRInformation& record,
                                                                 const IPPortFields& fields, int mode)
{
    _BaseDefinition_ConnectECRInformation result = record;
    result.inUse = (record.inUse & ~1u) | (fields.connection ? 1u : 0u);
    result.ecrName = fields.ecrName;
    result.ipAddress = fields.ipAddress;
    // The FTP fields are not shown in inline mode: what the profile holds for them stays.
    if (mode != kCnctModeFtp)
        return result;
    if (fields.portOn) {
        const std::int64_t value = LeadingNumber(fields.portText);
        // A typed number that happens to be the no-port value must not switch the port off;
        // too large a number stays too large, so that the page refuses it.
        if (value < 0 || value > 0xFFFFFFFFll || std::uint32_t(value) == kJexNoFtpPort)
            result.ftpPort = 0xFFFFFFFFu;
        else
            result.ftpPort = std::uint32_t(value);
    } else {
        result.ftpPort = kJexNoFtpPort;
    }
    result.loginName = fields.loginName;
    result.password = fields.password;
    return result;
}

// ---- texts the profile keeps ------------------------------------------------------------------

bool CComSetRules::IsStorableText(std::string_view text, std::size_t maxLength)
{
    return text.size() <= maxLength && CCtrlCmn::IsIniValueExact(text);
}

bool CComSetRules::IsStorableItem(std::string_view text)
{
    return text.find(',') == std::string_view::npos && CCtrlCmn::IsIniValueExact(text);
}
