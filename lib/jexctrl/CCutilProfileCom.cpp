// How the head office reaches a branch's ECRs: the communication switches, the serial line,
// the network-connected ECRs, the CF card folder and the lists of programming files that may
// not be sent, received, viewed or edited, all kept in the branch's profile copy.

#include "CCutilProfile.h"

#include "CCtrlCmn.h"
#include "CDefBaseInfo.h"
#include "CIniFileImage.h"
#include "DefInfoText_p.h"
#include "JexPath.h"
#include "detail/IniText.h"

#include <charconv>

namespace {

// Holds the ON/OFF switches read by ReadSwitch and the COMMUNICATION number; both the switches and
// the number are written here by the profile's own setters.
constexpr char kSctSystem[] = "SYSTEM";
// The serial line: COM, SPEED, TEL and DIAL_COM. These are read and written both by the profile's
// own getters and setters and by the branch's online record.
constexpr char kSctOnline[] = "ONLINE";
// TARGET and ECRS of the ECR terminal; only TARGET has a setter.
constexpr char kSctInline[] = "INLINE";
// Both sections exist side by side: "TCP/IP" holds addresses and ports, "TCP_IP" the rest.
constexpr char kSctAddress[] = "TCP/IP";
constexpr char kSctEcrItems[] = "TCP_IP";
constexpr char kSctCF[] = "CF";
// Here it holds the four deny lists, which differ only by key.
constexpr char kSctFileInf[] = "FILE_INF";

// Setters write these exact texts, but ReadSwitch and the connect items compare without case, so
// "on" also reads as on and anything else reads as off.
constexpr std::string_view kOn = "ON";
constexpr std::string_view kOff = "OFF";

using IniEdit = CIniWrite;

// The characters that ParseFileNumbers strips from both ends of a deny-list item before reading
// its digits.
bool IsIniBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a'; }

// The INI reader trims blanks around a value, drops one pair of matching quotes and cuts it at
// 2047 characters; a text it would change is refused instead of being stored changed.
bool ReadsBackWhole(std::string_view value) {
    return CCtrlCmn::IsIniValueExact(value);
}

// An item of a comma-separated value: the comma would split it in two on reading.
bool ItemStorable(std::string_view item) {
    // Both tests must pass: the comma test guards the split into items, and IniValueStorable
    // guards the value as a whole.
    return item.find(',') == std::string_view::npos && jexdef::IniValueStorable(item);
}

bool ReadText(const std::string& path, std::string_view section, std::string_view key, std::string& text) {
    // An empty path fails without touching the disk. The result is whether the key was found,
    // which callers such as GetCommunication and GetDialNumber use to pick their defaults.
    return !path.empty() && CCtrlCmn().GetIniFileString(path, section, key, text);
}

bool WriteText(const std::string& path, std::string_view section, std::string_view key, std::string_view text) {
    // The checks run in order and stop at the first failure, so a text that would not read back
    // whole is refused before the file is opened for writing.
    return !path.empty() && ReadsBackWhole(text) && CCtrlCmn().SetIniFileString(path, section, key, text);
}

bool ReadSwitch(const std::string& path, std::string_view key) {
    std::string value;
    // A missing key or any value other than ON gives false. For example, "On" reads as true, while
    // "1" and "YES" read as false.
    return ReadText(path, kSctSystem, key, value) && jexdef::EqualNoCase(value, kOn);
}

int ReadNumber(const std::string& path, std::string_view section, std::string_view key) {
    std::string value;
    // The found flag is ignored; value starts empty, so a missing key gives whatever JexAtoi
    // returns for an empty text.
    ReadText(path, section, key, value);
    return JexAtoi(value);
}

// Several keys of one file in one replacement of it: another program sees all of them or none.
bool WriteAll(const std::string& path, const std::vector<IniEdit>& edits) {
    // Unlike WriteText, this does not pass the values through ReadsBackWhole; callers check what
    // they need before building the edits.
    return !path.empty() && CCtrlCmn().SetIniFileStrings(path, edits);
}

// A deny list item is a file number only when it is one: "65537" or "7x" would otherwise be
// read as another file (1 or 7) and deny or allow the wrong one.
void ParseFileNumbers(std::string_view text, CWordArray& values) {
    // Cleared first, so every item that is refused simply leaves the list shorter.
    values.clear();
    CStringList items;
    CCtrlCmn().DivCSVString(text, items);
    for (const std::string& item : items) {
        std::string_view digits(item);
        while (!digits.empty() && IsIniBlank(digits.front()))
            digits.remove_prefix(1);
        while (!digits.empty() && IsIniBlank(digits.back()))
            digits.remove_suffix(1);
        // One leading '+' is accepted, but a '-' is not, because from_chars into an unsigned type
        // fails on it. For example, "+7" gives 7, while "-3" is skipped.
        if (!digits.empty() && digits.front() == '+')
            digits.remove_prefix(1);
        unsigned long number = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The whole trimmed item must be digits and at most 0xFFFF. For example, " 12 " gives 12,
        // while "7x" stops early and "65536" is too large, so both are skipped; an empty item is
        // skipped too.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || number > 0xFFFF)
            continue;
        // The bound checked above lets the number fit in 16 bits without change.
        values.push_back(static_cast<std::uint16_t>(number));
    }
}

bool CnctStorable(const _BaseDefinition_ConnectECRInformation& info) {
    // An ECR number below 1 is refused, and so is a comma in the name, login or password. The IP
    // address and port are not checked here.
    return info.ecrNo >= 1 && ItemStorable(info.ecrName) && ItemStorable(info.loginName) &&
           ItemStorable(info.password);
}

// Adds exactly three edits per ECR, two in the address section and one in the items section, which
// is why WriteCnctList reserves three per record.
void AddCnctEdits(const _BaseDefinition_ConnectECRInformation& info, std::vector<IniEdit>& edits) {
    const CCtrlCmn cmn;
    std::string ecrKey;
    std::string portKey;
    // Both keys are derived from the ECR number, so the three values of one ECR stay tied to it on
    // reading.
    cmn.MakeECRNoStr(info.ecrNo, ecrKey);
    cmn.MakePortNoStr(info.ecrNo, portKey);
    // An empty port value is how "no port" is kept; any other port is written as the platform's
    // "%d" wrote it, so that every 32-bit value reads back as it was.
    const std::string port =
        info.ftpPort == kJexNoFtpPort ? std::string() : std::to_string(static_cast<std::int32_t>(info.ftpPort));
    std::string items;
    // Only the lowest bit of inUse counts: 3 is written as ON, and 2 as OFF. The items are name,
    // login and password, in that order, as _GetOneCnctFromECRNo reads them back.
    cmn.CmbCSVAddStr((info.inUse & 1) ? kOn : kOff, items, 1);
    cmn.CmbCSVAddStr(info.ecrName, items, 1);
    cmn.CmbCSVAddStr(info.loginName, items, 1);
    cmn.CmbCSVAddStr(info.password, items, 0);
    edits.push_back({kSctAddress, ecrKey, info.ipAddress});
    edits.push_back({kSctAddress, portKey, port});
    edits.push_back({kSctEcrItems, ecrKey, std::move(items)});
}

}  // namespace

// ---- the profile's own settings --------------------------------------------------------------

bool CCutilProfile::GetOnLine() const { return ReadSwitch(m_profilePath, "ONLINE"); }
// These setters store ON or OFF under SYSTEM, so each getter reads the same key back.
bool CCutilProfile::SetOnLine(bool on) const { return WriteText(m_profilePath, kSctSystem, "ONLINE", on ? kOn : kOff); }
bool CCutilProfile::GetSTDCom() const { return ReadSwitch(m_profilePath, "STDCOM"); }
bool CCutilProfile::SetSTDCom(bool on) const { return WriteText(m_profilePath, kSctSystem, "STDCOM", on ? kOn : kOff); }
bool CCutilProfile::GetInLine() const { return ReadSwitch(m_profilePath, "INLINE"); }
bool CCutilProfile::SetInLine(bool on) const { return WriteText(m_profilePath, kSctSystem, "INLINE", on ? kOn : kOff); }

int CCutilProfile::GetCommunication() const {
    std::string value;
    // Gives -1 only when the key is missing; a key that is present but not a number still goes
    // through JexAtoi.
    return ReadText(m_profilePath, kSctSystem, "COMMUNICATION", value) ? JexAtoi(value) : -1;
}

bool CCutilProfile::SetCommunication(int method) const {
    return WriteText(m_profilePath, kSctSystem, "COMMUNICATION", std::to_string(method));
}

int CCutilProfile::GetComPort() const { return ReadNumber(m_profilePath, kSctOnline, "COM"); }
bool CCutilProfile::SetComPort(int port) const {
    return WriteText(m_profilePath, kSctOnline, "COM", std::to_string(port));
}
int CCutilProfile::GetBaudRate() const { return ReadNumber(m_profilePath, kSctOnline, "SPEED"); }
bool CCutilProfile::SetBaudRate(int rate) const {
    return WriteText(m_profilePath, kSctOnline, "SPEED", std::to_string(rate));
}
int CCutilProfile::GetModemOnOff() const { return ReadNumber(m_profilePath, kSctOnline, "TEL"); }
bool CCutilProfile::SetModemOnOff(int modem) const {
    return WriteText(m_profilePath, kSctOnline, "TEL", std::to_string(modem));
}

std::string CCutilProfile::GetDialNumber() const {
    std::string number;
    if (!ReadText(m_profilePath, kSctOnline, "DIAL_COM", number))
        return "0";
    // A longer value written by another program is cut to the same length the setter keeps, so a
    // value of 200 characters reads back as its first 127.
    if (number.size() > kMaxDialNumber)
        number.resize(kMaxDialNumber);
    return number;
}

bool CCutilProfile::SetDialNumber(std::string_view number) const {
    // The text is cut before the read-back check, so an over-long number stores its first 127
    // characters instead of being refused.
    return WriteText(m_profilePath, kSctOnline, "DIAL_COM", number.substr(0, kMaxDialNumber));
}

void CCutilProfile::GetECRTerminal(std::string& terminal) const {
    // Cleared first, so a missing key gives an empty terminal.
    terminal.clear();
    ReadText(m_profilePath, kSctInline, "TARGET", terminal);
}

bool CCutilProfile::SetECRTerminal(std::string_view terminal) const {
    return WriteText(m_profilePath, kSctInline, "TARGET", terminal);
}

void CCutilProfile::GetECRTerminalcount(std::string& count) const {
    count.clear();
    ReadText(m_profilePath, kSctInline, "ECRS", count);
}

// ---- a branch's settings ---------------------------------------------------------------------

bool CCutilProfile::BrnProfile(std::string_view branch, std::string& path, std::string& model) const {
    path.clear();
    model.clear();
    // Fails when there is no path or it is empty; in that case path and model have both been
    // cleared.
    if (!MakeECRInfoPath(branch, path) || path.empty())
        return false;
    // The copy is named after the model it was made from; taking the model from the name keeps
    // the defaults and the file from disagreeing about which model the branch runs.
    const std::size_t slash = path.find_last_of('/');
    // Only '/' is taken as a separator. For example, "/data/B1/MODEL7.INI" gives the name
    // "MODEL7.INI".
    std::string_view name = slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    constexpr std::string_view kExt = ".ini";
    // The extension is matched without case and only when the name is longer than it, so
    // "MODEL7.INI" becomes "MODEL7", while a name that is just ".ini" stays as it is.
    if (name.size() > kExt.size() && jexdef::EqualNoCase(name.substr(name.size() - kExt.size()), kExt))
        name.remove_suffix(kExt.size());
    model = name;
    return true;
}

void CCutilProfile::_GetOneCnctFromECRNo(const CIniFileImage& profile, _BaseDefinition_ConnectECRInformation& info) {
    const CCtrlCmn cmn;
    std::string ecrKey;
    std::string portKey;
    cmn.MakeECRNoStr(info.ecrNo, ecrKey);
    cmn.MakePortNoStr(info.ecrNo, portKey);
    profile.GetIniFileString(kSctAddress, ecrKey, info.ipAddress);
    std::string port;
    // A missing port key gives kJexNoFtpPort. A present port is read as signed and cast, so "-1"
    // comes back as 0xFFFFFFFF, matching how AddCnctEdits writes it.
    info.ftpPort = profile.GetIniFileString(kSctAddress, portKey, port) ? static_cast<std::uint32_t>(JexAtoi(port))
                                                                         : kJexNoFtpPort;
    std::string value;
    if (!profile.GetIniFileString(kSctEcrItems, ecrKey, value))
        return;
    CStringList items;
    cmn.DivCSVString(value, items);
    if (items.empty())
        return;
    // With fewer than four items, the fields past the last item also keep their defaults.
    info.inUse = jexdef::EqualNoCase(items[0], kOn) ? 1 : 0;
    if (items.size() > 1)
        info.ecrName = items[1];
    if (items.size() > 2)
        info.loginName = items[2];
    if (items.size() > 3)
        info.password = items[3];
}

bool CCutilProfile::WriteCnctList(const std::string& path,
                                  const std::vector<_BaseDefinition_ConnectECRInformation>& list) {
    std::vector<IniEdit> edits;
    edits.reserve(list.size() * 3);
    // Every record is checked before any edit is kept, so a bad record in the middle writes
    // nothing.
    for (const auto& info : list) {
        if (!CnctStorable(info))
            return false;
        AddCnctEdits(info, edits);
    }
    return WriteAll(path, edits);
}

void CCutilProfile::GetBrnCnctInfo(std::string_view branch,
                                   std::vector<_BaseDefinition_ConnectECRInformation>& list) const {
    list.clear();
    std::string path;
    std::string model;
    if (!BrnProfile(branch, path, model))
        return;
    // The number and order of the ECRs come from the model's defaults, not from the profile; an
    // ECR that appears only in the file is never read. A model with no defaults returns before the
    // file is loaded.
    CDefBaseInfo().GetCnctInfo(model, list);
    if (list.empty())
        return;
    CIniFileImage profile;
    // Loaded once and then shared by every record of the list.
    profile.Load(path);
    for (auto& info : list)
        _GetOneCnctFromECRNo(profile, info);
}

bool CCutilProfile::SetBrnCnctInfo(std::string_view branch,
                                   const std::vector<_BaseDefinition_ConnectECRInformation>& list) const {
    std::string path;
    std::string model;
    // An empty list is refused before the branch path is looked up.
    return !list.empty() && BrnProfile(branch, path, model) && WriteCnctList(path, list);
}

bool CCutilProfile::GetBrnOneCnctInfo(std::string_view branch, int ecrNo,
                                      _BaseDefinition_ConnectECRInformation& info) const {
    std::string path;
    std::string model;
    if (ecrNo < 1 || !BrnProfile(branch, path, model))
        return false;
    std::vector<_BaseDefinition_ConnectECRInformation> defaults;
    CDefBaseInfo().GetCnctInfo(model, defaults);
    // The ECR number is a 1-based index into the defaults; for example, 3 takes defaults[2], and
    // anything past the defaults' count fails.
    if (static_cast<std::size_t>(ecrNo) > defaults.size())
        return false;
    CIniFileImage profile;
    profile.Load(path);
    // The default record is moved out of the local list and then overlaid with what the profile
    // holds.
    info = std::move(defaults[static_cast<std::size_t>(ecrNo) - 1]);
    _GetOneCnctFromECRNo(profile, info);
    return true;
}

bool CCutilProfile::SetBrnOneCnctInfo(std::string_view branch, const _BaseDefinition_ConnectECRInformation& info) const {
    std::string path;
    std::string model;
    // A single record goes through the same check and the same single write as a whole list.
    return BrnProfile(branch, path, model) && WriteCnctList(path, {info});
}

void CCutilProfile::GetBrnCOMSetOnline(std::string_view branch, _CommunicationSettings_OnlineInformation& info) const {
    // Reset first, so a branch without a profile gives an empty record.
    info = {};
    std::string path;
    std::string model;
    if (!BrnProfile(branch, path, model))
        return;
    CIniFileImage profile;
    profile.Load(path);
    std::string value;
    profile.GetIniFileString(kSctOnline, "SPEED", value);
    info.baudRate = static_cast<std::uint32_t>(JexAtoi(value));
    profile.GetIniFileString(kSctOnline, "COM", info.comPort);
    profile.GetIniFileString(kSctOnline, "TEL", value);
    // Any non-zero TEL counts as a modem: for example, TEL=2 reads as 1.
    info.modem = JexAtoi(value) != 0 ? 1 : 0;
    profile.GetIniFileString(kSctOnline, "DIAL_COM", info.dialNumber);
}

bool CCutilProfile::SetBrnCOMSetOnline(std::string_view branch,
                                       const _CommunicationSettings_OnlineInformation& info) const {
    std::string path;
    std::string model;
    if (!BrnProfile(branch, path, model))
        return false;
    // All four keys go into one replacement of the file. The baud rate is written as a signed
    // 32-bit value so that the unsigned cast in the getter restores it; TEL is normalised to 1 or
    // 0.
    return WriteAll(path, {
                              {kSctOnline, "SPEED", std::to_string(static_cast<std::int32_t>(info.baudRate))},
                              {kSctOnline, "COM", info.comPort},
                              {kSctOnline, "TEL", info.modem != 0 ? "1" : "0"},
                              {kSctOnline, "DIAL_COM", info.dialNumber},
                          });
}

void CCutilProfile::GetBrnCOMSetCF(std::string_view branch, _CommunicationSettings_CFCardInformation& info) const {
    // Reset first; only the automatic programming folder is read from the CF section.
    info = {};
    std::string path;
    std::string model;
    if (BrnProfile(branch, path, model))
        ReadText(path, kSctCF, "FOLDER_AUTOPGM", info.autoPgmFolder);
}

bool CCutilProfile::SetBrnCOMSetCF(std::string_view branch, const _CommunicationSettings_CFCardInformation& info) const {
    std::string path;
    std::string model;
    // The folder passes through WriteText, so a folder name that would not read back as given is
    // refused.
    return BrnProfile(branch, path, model) && WriteText(path, kSctCF, "FOLDER_AUTOPGM", info.autoPgmFolder);
}

// ---- deny lists ------------------------------------------------------------------------------

void CCutilProfile::_GetCmnValArray(std::string_view branch, std::string_view section, std::string_view key,
                                    CWordArray& values) const {
    // Cleared first, so a missing branch or a missing key both give an empty list.
    values.clear();
    std::string path;
    std::string model;
    std::string text;
    if (BrnProfile(branch, path, model) && ReadText(path, section, key, text))
        ParseFileNumbers(text, values);
}

bool CCutilProfile::_SetCmnValArray(std::string_view branch, std::string_view section, std::string_view key,
                                    const CWordArray& values) const {
    std::string path;
    std::string model;
    if (!BrnProfile(branch, path, model))
        return false;
    std::string text;
    // The numbers are joined into one comma-separated text, and WriteText then applies the
    // read-back check to it.
    CCtrlCmn().CmbCSVWord(values, text);
    return WriteText(path, section, key, text);
}

// The four deny lists share this helper and the FILE_INF section, and differ only by key.
void CCutilProfile::GetDenyPGMSend(std::string_view branch, CWordArray& files) const {
    _GetCmnValArray(branch, kSctFileInf, "PGM_DENYSEND", files);
}
void CCutilProfile::GetDenyPGMRecv(std::string_view branch, CWordArray& files) const {
    _GetCmnValArray(branch, kSctFileInf, "PGM_DENYRECEIVE", files);
}
void CCutilProfile::GetDenyPGMView(std::string_view branch, CWordArray& files) const {
    _GetCmnValArray(branch, kSctFileInf, "PGM_DENYVIEW", files);
}
void CCutilProfile::GetDenyPGMEdit(std::string_view branch, CWordArray& files) const {
    _GetCmnValArray(branch, kSctFileInf, "PGM_DENYEDIT", files);
}
// Each setter replaces the whole list for its key with the given numbers.
bool CCutilProfile::SetDenyPGMSend(std::string_view branch, const CWordArray& files) const {
    return _SetCmnValArray(branch, kSctFileInf, "PGM_DENYSEND", files);
}
bool CCutilProfile::SetDenyPGMRecv(std::string_view branch, const CWordArray& files) const {
    return _SetCmnValArray(branch, kSctFileInf, "PGM_DENYRECEIVE", files);
}
bool CCutilProfile::SetDenyPGMView(std::string_view branch, const CWordArray& files) const {
    return _SetCmnValArray(branch, kSctFileInf, "PGM_DENYVIEW", files);
}
bool CCutilProfile::SetDenyPGMEdit(std::string_view branch, const CWordArray& files) const {
    return _SetCmnValArray(branch, kSctFileInf, "PGM_DENYEDIT", files);
}
