#pragma once
// Records of the screen definition: the current branch and ECR model, the date formats shown on
// screens, and what each screen of the suite remembers (menu switches, window position, list
// columns, last selections).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Screen numbers, one section of the screen definition each. Fixed underlying type: a number
// outside the table is a valid value of the type and is refused by the operations.
enum DEFSCR_TYPE_SCRNO : int {
    DEFSCR_SCREEN_ORLAK = 0,
    DEFSCR_SCREEN_MANAGE = 1,
    DEFSCR_SUBSCR_INLINEMNG = 2,
    DEFSCR_SUBSCR_FTPMNG = 3,
    DEFSCR_SUBSCR_OPTION = 4,
    DEFSCR_SCREEN_PGM = 5,
    DEFSCR_SCREEN_EDITPGM = 6,
    DEFSCR_SCREEN_EJ = 7,
    DEFSCR_SCREEN_VIEWEJ = 8,
    DEFSCR_SCREEN_SOUND = 9,
    DEFSCR_SCREEN_PRTLOGO = 10,
    DEFSCR_SCREEN_TCHKEY = 11,
    DEFSCR_SCREEN_CHKWND = 12,
    DEFSCR_SCREEN_VERSION = 13,
};
inline constexpr int DEFSCR_SCREEN_COUNT = 14;

// Groups of keys of a screen's section (the `mask` of the interface table).
enum : std::uint32_t {
    DEFSCR_MASK_MENU = 0x0001,
    DEFSCR_MASK_POSITION = 0x0002,
    DEFSCR_MASK_COLUMNS = 0x0010,
    DEFSCR_MASK_COLUMNS2 = 0x0020,
    DEFSCR_MASK_SELECT = 0x0100,
    DEFSCR_MASK_SELECT2 = 0x0200,
    DEFSCR_MASK_ZOOM = 0x1000,
    DEFSCR_MASK_VALUE = 0x2000,
};

struct _ScreenDefinition_CurrentInformation {
    std::string branchName;
    std::string ecrModel;

    bool operator==(const _ScreenDefinition_CurrentInformation&) const = default;
};

struct _ScreenDefinition_FormatInformation {
    std::string fmtManage;  // strftime style, branch management list
    std::string fmtEjIcon;  // strftime style, electronic journal icons

    bool operator==(const _ScreenDefinition_FormatInformation&) const = default;
};

struct _ScreenDefinition_ColumnInformation {
    std::string title;
    std::int32_t width = 0;  // pixels
    std::int32_t kind = 0;   // 0, 1 or 2: the screen showing the list gives it its meaning

    bool operator==(const _ScreenDefinition_ColumnInformation&) const = default;
};

using ScreenColumnList = std::vector<_ScreenDefinition_ColumnInformation>;

// A window rectangle in pixels; stored as left, top, height, width.
struct _ScreenDefinition_Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const _ScreenDefinition_Rect&) const = default;
};

// What a screen reads and writes of its own section.
struct _ScreenDefinition_InterfaceTable {
    std::uint32_t mask = 0;  // reading: groups present; writing: groups to write
    std::uint32_t menu = 0;
    _ScreenDefinition_Rect rect;
    ScreenColumnList columns;
    ScreenColumnList columns2;
    std::string selectString;
    std::string select2String;
    std::int32_t zoomSelect = 0;
    std::int32_t selectValue = 0;

    bool operator==(const _ScreenDefinition_InterfaceTable&) const = default;
};

// The same content as kept in a snapshot; a column list that is empty is absent.
struct _ScreenDefinition_WindowInformation {
    std::uint32_t mask = 0;
    std::uint32_t menu = 0;
    _ScreenDefinition_Rect rect;
    std::optional<ScreenColumnList> columns;
    std::optional<ScreenColumnList> columns2;
    std::string selectString;
    std::string select2String;
    std::int32_t zoomSelect = 0;
    std::int32_t selectValue = 0;

    bool operator==(const _ScreenDefinition_WindowInformation&) const = default;
};
