#pragma once
// What the communication settings dialog decides, without a window: which pages a model's
// function mask shows, what the online page offers and selects, when a page holds changes,
// which entries are refused (and with which message), what the ECR lists show and what the ECR
// property dialog hands back. Texts are bytes as the profile holds them; messages are ready to
// show.

#include "BaseDefinitionRecords.h"
#include "CommunicationRecords.h"
#include "ScreenDefinitionRecords.h"
#include "JexTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The pages in the order they are shown, validated and written.
enum class ComPage : int { Online = 0, Inline = 1, Ftp = 2, CF = 3 };
inline constexpr std::array<ComPage, 4> kComPageOrder{ComPage::Online, ComPage::Inline, ComPage::Ftp, ComPage::CF};

// How an ECR list page and the ECR property dialog show a connection record.
inline constexpr int kCnctModeInline = 1;
inline constexpr int kCnctModeFtp = 2;

// The control that takes the focus after a refused entry.
enum class ComField { None, DialNumber, CFPath, EcrList };

struct ComPageError {
    ComField field = ComField::None;
    std::string message;
    int row = -1;  // the faulty record of an ECR list, -1 for none

    bool IsError() const { return field != ComField::None; }
    bool operator==(const ComPageError&) const = default;
};

// The two lists of the online page and the entries selected in them.
struct ComOnlineLists {
    CStringList baudTexts;  // in the offered order
    int baudIndex = -1;
    CStringList comTexts;  // sorted
    int comIndex = -1;

    bool operator==(const ComOnlineLists&) const = default;
};

// A column of an ECR list.
struct CnctColumn {
    std::string title;
    int width = 80;
    int alignment = 0;  // 1 centred, 2 right-aligned, anything else left-aligned

    bool operator==(const CnctColumn&) const = default;
};

// The fields of the ECR property dialog as text, the way the operator sees and types them.
struct IPPortFields {
    bool connection = false;
    std::string ecrName;
    std::string ipAddress;
    bool portOn = false;
    std::string portText;
    std::string loginName;
    std::string password;

    bool operator==(const IPPortFields&) const = default;
};

class CComSetRules {
public:
    static constexpr std::string_view kMsgInputDialNumber = "Input dial number.";
    static constexpr std::string_view kMsgInputCFPath = "Input CF file path.";
    static constexpr std::string_view kMsgWrongIPAddress = "Wrong IP address.";
    static constexpr std::string_view kMsgCannotUpdate = "Can not update communication setting.";
    static constexpr std::string_view kMsgClearQuestion = "Current setting will be cleared.\n\nDo you want to continue?";
    // Entries the profile could not give back as they were typed.
    static constexpr std::string_view kMsgNotStorable =
        "The text holds characters that cannot be stored in the definition files.";
    static constexpr std::string_view kMsgWrongFtpPort = "Wrong FTP port number. Give a port from 1 to 65535.";
    static constexpr std::string_view kMsgWrongDialNumber =
        "Wrong dial number. It may hold at most 127 characters and no line break.";
    static constexpr std::string_view kMsgWrongCFPath =
        "Wrong CF file path. It may hold at most 2047 characters and no line break.";
    static constexpr std::string_view kMsgWrongEcrName = "Wrong ECR name. It may hold no comma and no line break.";
    static constexpr std::string_view kMsgWrongLoginName =
        "Wrong login name. It may hold no comma and no line break.";
    static constexpr std::string_view kMsgWrongPassword = "Wrong password. It may hold no comma and no line break.";
    static constexpr std::string_view kMsgEcrTooLong =
        "Wrong ECR settings. The ECR name, login name and password together are too long.";

    static constexpr std::uint32_t kAllPages = 0xF;
    static constexpr std::size_t kMaxDialNumber = 127;
    static constexpr int kPortFieldMaximum = 999999;

    static std::uint32_t PageBit(ComPage page) { return 1u << static_cast<int>(page); }
    static std::string_view PageCaption(ComPage page);
    // The pages a mask shows, in their order.
    static std::vector<ComPage> PagesOfMask(std::uint32_t mask);

    // --- online page ---
    // Offered rates and ports with the stored ones selected. A stored value that is not
    // offered is added and selected, so that the page shows what the profile holds. `devices`
    // are the serial devices of this machine (absolute paths), offered after the COM names.
    static ComOnlineLists OnlineLists(const CDWordArray& rates, const CStringList& ports,
                                      const _CommunicationSettings_OnlineInformation& stored,
                                      const CStringList& devices = {});
    static std::string BaudText(std::uint32_t rate);
    // How a stored port is shown: "COM" + the port, or a device path as it stands.
    static std::string ComText(std::string_view port);
    // A port given as a device path ("/dev/ttyUSB0") rather than a COM name or number.
    static bool IsDevicePath(std::string_view port);
    // The record the controls stand for: the rate as the decimal value of its text, the port
    // without a leading "COM" in any case.
    static _CommunicationSettings_OnlineInformation OnlineNow(std::string_view baudText, std::string_view comText,
                                                              bool modem, std::string dialNumber);
    static bool OnlineChanged(const _CommunicationSettings_OnlineInformation& stored,
                              const _CommunicationSettings_OnlineInformation& now);
    static ComPageError CheckOnline(const _CommunicationSettings_OnlineInformation& now);

    // --- CF page ---
    static bool CFChanged(const _CommunicationSettings_CFCardInformation& stored,
                          const _CommunicationSettings_CFCardInformation& now);
    static ComPageError CheckCF(const _CommunicationSettings_CFCardInformation& now);

    // --- ECR list pages ---
    // Whether the working list differs from the reference in what the page of that mode shows.
    static bool CompareCnctInfo(const std::vector<_BaseDefinition_ConnectECRInformation>& reference,
                                const std::vector<_BaseDefinition_ConnectECRInformation>& working, int mode);
    // The first record the page of that mode must refuse.
    static ComPageError CheckCnctList(const std::vector<_BaseDefinition_ConnectECRInformation>& working, int mode);
    // Empty, or four parts of one to three decimal digits, each at most 255.
    static bool IsValidIPAddress(std::string_view address);
    // The no-port value, or a port a connection can be made to.
    static bool IsValidFtpPort(std::uint32_t port);
    static CStringList CnctRowTexts(const _BaseDefinition_ConnectECRInformation& record, int mode);
    static bool IsConnectionOn(const _BaseDefinition_ConnectECRInformation& record) { return record.inUse & 1u; }
    static void ChgCnctOnOff(_BaseDefinition_ConnectECRInformation& record) { record.inUse ^= 1u; }
    // The columns of a mode: the defaults, replaced column by column by a stored list. A
    // stored list damaged by hand (too few or too many columns, no width) does not change
    // how many columns the page shows.
    static std::vector<CnctColumn> CnctColumns(int mode, const ScreenColumnList* stored);
    // What the page stores of its list when the dialog closes.
    static _ScreenDefinition_InterfaceTable ClosingTable(const std::vector<CnctColumn>& columns,
                                                         const std::vector<int>& widths);
    static DEFSCR_TYPE_SCRNO ScreenOfMode(int mode);

    // --- ECR property dialog ---
    static IPPortFields IPPortShown(const _BaseDefinition_ConnectECRInformation& record);
    // The record after OK: the other bits of inUse, the ECR number and the fields the dialog
    // does not show stay as they were.
    static _BaseDefinition_ConnectECRInformation IPPortResult(const _BaseDefinition_ConnectECRInformation& record,
                                                              const IPPortFields& fields, int mode);

    // A value the profile gives back as it was stored: no line break or NUL, not longer than
    // maxLength nor than the profile reads.
    static bool IsStorableText(std::string_view text, std::size_t maxLength);
    // An item inside a comma-separated value: the same, and no comma.
    static bool IsStorableItem(std::string_view text);
};
