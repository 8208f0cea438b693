#pragma once
// Records and enumerations of the base definition ("Base.ini"): the installation's environment
// strings, the menu and function switches, the module launch settings, the version modules and
// the default network-connected ECRs of a new branch.

#include "JexTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// Kinds of environment strings. 0 to 13 live in section EXEC_ENV, 14 and 15 in INST_ENV.
// The fixed underlying type keeps any number a caller passes a valid value of the type, so an
// out-of-range kind can be told apart instead of being undefined.
enum DEFBS_TYPE_ENVSTR : int {
    DEFBS_ENV_ROOT_PATH = 0,
    DEFBS_ENV_FILE_EXECDEF = 1,
    DEFBS_ENV_FILE_DEFLIST = 2,
    DEFBS_ENV_FILE_LOG = 3,
    DEFBS_ENV_FOLDER_BRANCHROOT = 4,
    DEFBS_ENV_FOLDER_PRTLOGO = 5,
    DEFBS_ENV_FOLDER_TCHKEY = 6,
    DEFBS_ENV_FOLDER_FULLSCR = 7,
    DEFBS_ENV_FOLDER_CHKICON = 8,
    DEFBS_ENV_FOLDER_ECRSOUND = 9,
    DEFBS_ENV_FOLDER_PROGRAM = 10,
    DEFBS_ENV_FOLDER_EJ = 11,
    DEFBS_ENV_FOLDER_TEMP = 12,
    DEFBS_ENV_FOLDER_ALLENVROOT = 13,
    DEFBS_ENV_FOLDER_BIN = 14,
    DEFBS_ENV_FOLDER_ENV = 15,
};
inline constexpr int DEFBS_ENV_COUNT = 16;

// Menu mask: one bit per suite function. 0x008, 0x080 and 0x200 never come from Base.ini.
enum : std::uint32_t {
    DEFBS_MENU_BRANCH_MANAGE = 0x001,
    DEFBS_MENU_AUTO_PGM = 0x002,
    DEFBS_MENU_E_JOURNAL = 0x004,
    DEFBS_MENU_SOUND = 0x010,
    DEFBS_MENU_G_LOGO = 0x020,
    DEFBS_MENU_TOUCH_KEY = 0x040,
    DEFBS_MENU_CHK_WINDOW = 0x100,
    DEFBS_MENU_MODULE_VERSION = 0x400,
};

// Function mask of an ECR model: the lines it can be reached on and its print-logo abilities.
enum : std::uint32_t {
    DEFBS_FUNC_COM_ONLINE = 0x00001,
    DEFBS_FUNC_COM_INLINE = 0x00002,
    DEFBS_FUNC_COM_FTP = 0x00004,
    DEFBS_FUNC_COM_CF = 0x00008,
    DEFBS_FUNC_RVS_PRTLOGO = 0x10000,
};

// The eight menu keys in the order they are written.
inline constexpr std::array<std::pair<std::string_view, std::uint32_t>, 8> kDefBsMenuKeys{{
    {"BRANCH_MANAGE", DEFBS_MENU_BRANCH_MANAGE},
    {"AUTO_PGM", DEFBS_MENU_AUTO_PGM},
    {"E_JOURNAL", DEFBS_MENU_E_JOURNAL},
    {"SOUND", DEFBS_MENU_SOUND},
    {"G_LOGO", DEFBS_MENU_G_LOGO},
    {"TOUCH_KEY", DEFBS_MENU_TOUCH_KEY},
    {"CHK_WINDOW", DEFBS_MENU_CHK_WINDOW},
    {"MODULE_VERSION", DEFBS_MENU_MODULE_VERSION},
}};

inline constexpr std::array<std::pair<std::string_view, std::uint32_t>, 5> kDefBsFuncKeys{{
    {"FUNC_COM_ONLINE", DEFBS_FUNC_COM_ONLINE},
    {"FUNC_COM_INLINE", DEFBS_FUNC_COM_INLINE},
    {"FUNC_COM_FTP", DEFBS_FUNC_COM_FTP},
    {"FUNC_COM_CF", DEFBS_FUNC_COM_CF},
    {"FUNC_RVS_PRTLOGO", DEFBS_FUNC_RVS_PRTLOGO},
}};

// FTP port value that means "no port set": the FTP service's default port applies.
inline constexpr std::uint32_t kJexNoFtpPort = 0x88880000u;

struct _BaseDefinition_ControlInformation {
    std::uint32_t menu = 0;  // menu mask of section MENU_ENTRY

    bool operator==(const _BaseDefinition_ControlInformation&) const = default;
};

struct _BaseDefinition_EnvironmentInformation {
    std::array<std::string, DEFBS_ENV_COUNT> envStr;  // as stored, indexed by DEFBS_TYPE_ENVSTR
    CStringList ecrModels;                             // ECR_MODEL_LIST split at commas

    bool operator==(const _BaseDefinition_EnvironmentInformation&) const = default;
};

struct _BaseDefinition_ExecuteModuleInformation {
    std::string fmtManage;  // FMT_ODTTM_MNG
    std::string fmtEjIcon;  // FMT_ODTTM_EJICON
    CDWordArray baudRates;  // KIND_BAUDRATE
    CStringList comPorts;   // KIND_COMPORT

    bool operator==(const _BaseDefinition_ExecuteModuleInformation&) const = default;
};

struct _BaseDefinition_VersionModuleInformation {
    std::string fileName;    // module file in the program folder
    std::string secondItem;  // second item of the value, empty when there is none

    bool operator==(const _BaseDefinition_VersionModuleInformation&) const = default;
};

// One network-connected ECR of a branch.
struct _BaseDefinition_ConnectECRInformation {
    std::uint16_t ecrNo = 0;  // from 1
    std::uint32_t inUse = 0;  // bit 0: the ECR takes part in network transfers
    std::string ecrName;
    std::string ipAddress;
    std::uint32_t ftpPort = kJexNoFtpPort;
    std::string loginName;
    std::string password;

    bool operator==(const _BaseDefinition_ConnectECRInformation&) const = default;
};
