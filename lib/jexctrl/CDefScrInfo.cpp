/*
 * Reads and writes the screen definition file. COMMON_INFO holds the active branch, ECR model and
 * two date formats; one section per screen number holds menu switches, window position, two column
 * lists, select strings, zoom and a value. Each read loads the file once into a CIniFileImage, and
 * a snapshot handle keeps one such load of every part, answering later calls without the file.
 * Writes reach the file first and update a given snapshot only on success, after the path is
 * rebuilt from the base definition's root. CreateDefault makes the file exclusively and fills in
 * defaults, deleting it if filling fails.
 */
#include "CDefScrInfo.h"

#include "CCtrlCmn.h"
#include "CIniFileImage.h"
#include "DefInfoText_p.h"
#include "JexPath.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Owned by the caller from CreateScrInfoHdl to CloseScrInfoHdl; windows holds one entry per screen
// number, filled by ReadScreen, and a column list stays an empty optional where the file had none.
struct ScrInfoSnapshot {
    _ScreenDefinition_CurrentInformation current;
    _ScreenDefinition_FormatInformation format;
    std::vector<_ScreenDefinition_WindowInformation> windows;  // screen 0 to 13
};

namespace {

constexpr std::string_view kSctCommon = "COMMON_INFO";
constexpr std::string_view kKeyActiveBranch = "ACTIVE_BRANCH";
constexpr std::string_view kKeyActiveEcr = "ACTIVE_ECR";
constexpr std::string_view kKeyFmtManage = "FMT_ODTTM_MNG";
constexpr std::string_view kKeyFmtEjIcon = "FMT_ODTTM_EJICON";
constexpr std::string_view kKeyPosition = "SCR_POSITION";
constexpr std::string_view kKeyColNum = "COL_NUM_LST";
// The number passed in for %d is the column index plus one, so column index 0 is read from the key
// built with 1.
constexpr std::string_view kKeyColInfo = "COL_INFO_LST%d";
constexpr std::string_view kKeyColNum2 = "COL_NUM2_LST";
constexpr std::string_view kKeyColInfo2 = "COL_INFO2_LST%d";
constexpr std::string_view kKeySelect = "SELECT_STRING";
constexpr std::string_view kKeySelect2 = "SELECT2_STRING";
constexpr std::string_view kKeyZoom = "ZOOM_SELECT";
constexpr std::string_view kKeyValue = "SELECT_VALUE";

// Used by WriteDefaultContent only when the base definition gives no format.
constexpr std::string_view kDefaultFmtManage = "%d/%m/%Y %H:%M:%S";
constexpr std::string_view kDefaultFmtEjIcon = "%y%m%d";

// Indexed by screen number, so the order must match DEFSCR_TYPE_SCRNO; each screen's values live
// in the section of this name.
constexpr std::array<std::string_view, DEFSCR_SCREEN_COUNT> kScreenSections{
    "SCREEN_ORLAK", "SCREEN_MANAGE", "SUBSCR_INLINEMNG", "SUBSCR_FTPMNG", "SUBSCR_OPTION",
    "SCREEN_PGM",   "SCREEN_EDITPGM", "SCREEN_EJ",      "SCREEN_VIEWEJ", "SCREEN_SOUND",
    "SCREEN_PRTLOGO", "SCREEN_TCHKEY", "SCREEN_CHKWND", "SCREEN_VERSION",
};

// SetScrIFTab keeps only these menu bits in a snapshot entry; any other bits of the given menu are
// dropped from the snapshot copy.
constexpr std::uint32_t kAllMenuBits = DEFBS_MENU_BRANCH_MANAGE | DEFBS_MENU_AUTO_PGM | DEFBS_MENU_E_JOURNAL |
                                       DEFBS_MENU_SOUND | DEFBS_MENU_G_LOGO | DEFBS_MENU_TOUCH_KEY |
                                       DEFBS_MENU_CHK_WINDOW | DEFBS_MENU_MODULE_VERSION;

// Screen numbers run from 0 to DEFSCR_SCREEN_COUNT - 1; anything else is refused before it indexes
// kScreenSections.
bool ValidScreen(DEFSCR_TYPE_SCRNO scrNo) { return scrNo >= 0 && scrNo < DEFSCR_SCREEN_COUNT; }

// Window sizes are stored, not corners: the sums and differences are taken modulo 2^32 so that
// any stored numbers give a defined rectangle and every rectangle is stored and read back exactly.
std::int32_t Wrap32(std::int64_t value) {
    // Example: a left of 2147483647 and a width of 1 give a right of 2147483648, kept as
    // -2147483648; subtracting on write gives the width 1 back.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// A title is written as the first item of a comma-separated value and split again by DivCSVString
// on reading, so a title holding a comma is refused, as is any title IniValueStorable refuses.
bool ColumnsStorable(const ScreenColumnList& columns) {
    for (const auto& column : columns)
        if (column.title.find(',') != std::string::npos || !jexdef::IniValueStorable(column.title))
            return false;
    return true;
}

std::optional<ScreenColumnList> AsOptional(const ScreenColumnList& columns) {
    // An empty list becomes no list, which is what ReadColumns gives when no column can be read
    // back, so the snapshot matches a fresh read.
    return columns.empty() ? std::nullopt : std::optional<ScreenColumnList>(columns);
}

_ScreenDefinition_ColumnInformation Column(std::string_view title, std::int32_t width, std::int32_t kind) {
    return {std::string(title), width, kind};
}

}  // namespace

// The path is computed here and again by RefreshPath in most public calls; a failure leaves
// m_scrDefPath empty.
CDefScrInfo::CDefScrInfo() {
    MakeScrDefFullPath("", m_scrDefPath);
}

CDefScrInfo::CDefScrInfo(std::string baseDefPath) : CDefBaseInfo(std::move(baseDefPath)) {
    MakeScrDefFullPath("", m_scrDefPath);
}

bool CDefScrInfo::Fail(JEXCTRL_ERRNO code) {
    m_lastError = code;
    return false;
}

// path is cleared first; an empty root means the base definition's root, and a failure to read it
// is reported as JEXCTRL_ERR_NO_ROOTPATH.
JEXCTRL_ERRNO CDefScrInfo::MakeScrDefFullPath(std::string_view root, std::string& path) {
    path.clear();
    std::string folder(root);
    if (folder.empty() && ReadRootPath(folder) != JEXCTRL_OK)
        return m_lastError = JEXCTRL_ERR_NO_ROOTPATH;
    path = JexJoinPath(folder, ReadEnvName(DEFBS_ENV_FILE_EXECDEF));
    return m_lastError = JEXCTRL_OK;
}

JEXCTRL_ERRNO CDefScrInfo::RefreshPath() {
    return MakeScrDefFullPath("", m_scrDefPath);
}

// Example: screen number 1 gives "SCREEN_MANAGE"; an out-of-range number leaves section empty and
// returns false.
bool CDefScrInfo::GetSctNmFromScrNo(DEFSCR_TYPE_SCRNO scrNo, std::string& section) {
    section.clear();
    if (!ValidScreen(scrNo))
        return false;
    section = kScreenSections[scrNo];
    return true;
}

// ---- current selection and formats ---------------------------------------------------------

void CDefScrInfo::GetCurrBrnAndECR(std::string_view scrDefPath, std::string& branch, std::string& ecrModel) {
    // An empty path means the current definition file; if that path cannot be built, the outputs
    // are left as they were and m_lastError holds the failure.
    std::string path(scrDefPath);
    if (path.empty()) {
        if (RefreshPath() != JEXCTRL_OK)
            return;
        path = m_scrDefPath;
    }
    const CCtrlCmn cmn;
    cmn.GetIniFileString(path, kSctCommon, kKeyActiveBranch, branch);
    cmn.GetIniFileString(path, kSctCommon, kKeyActiveEcr, ecrModel);
    m_lastError = JEXCTRL_OK;
}

JEXCTRL_ERRNO CDefScrInfo::_Create_ScrCurr(_ScreenDefinition_CurrentInformation& curr, const CIniFileImage& file) {
    // Always succeeds: the fields start from a reset record and then take whatever COMMON_INFO
    // holds.
    curr = {};
    file.GetIniFileString(kSctCommon, kKeyActiveBranch, curr.branchName);
    file.GetIniFileString(kSctCommon, kKeyActiveEcr, curr.ecrModel);
    return JEXCTRL_OK;
}

bool CDefScrInfo::GetScrCurrInfo(HSCRINFO handle, _ScreenDefinition_CurrentInformation& info) {
    // With a handle the snapshot's copy is returned without reading the file, so changes made to
    // the file after the snapshot are not seen.
    if (handle) {
        info = handle->current;
        m_lastError = JEXCTRL_OK;
        return true;
    }
    if (const JEXCTRL_ERRNO code = RefreshPath(); code != JEXCTRL_OK)
        return Fail(code);
    CIniFileImage file;
    file.Load(m_scrDefPath);
    _Create_ScrCurr(info, file);
    m_lastError = JEXCTRL_OK;
    return true;
}

bool CDefScrInfo::SetScrCurrInfo(HSCRINFO handle, const _ScreenDefinition_CurrentInformation& info) {
    if (const JEXCTRL_ERRNO code = RefreshPath(); code != JEXCTRL_OK)
        return Fail(code);
    // Branch and model go into the file in one replacement of it, so that another program never
    // reads a branch together with the model of the one before.
    const std::string section(kSctCommon);
    if (!CCtrlCmn().SetIniFileStrings(m_scrDefPath, {{section, std::string(kKeyActiveBranch), info.branchName},
                                                     {section, std::string(kKeyActiveEcr), info.ecrModel}}))
        return Fail(JEXCTRL_ERR_WRITE);
    // The snapshot is updated only after the file write has succeeded.
    if (handle)
        handle->current = info;
    m_lastError = JEXCTRL_OK;
    return true;
}

JEXCTRL_ERRNO CDefScrInfo::_Create_ScrFmt(_ScreenDefinition_FormatInformation& fmt, const CIniFileImage& file) {
    fmt = {};
    file.GetIniFileString(kSctCommon, kKeyFmtManage, fmt.fmtManage);
    file.GetIniFileString(kSctCommon, kKeyFmtEjIcon, fmt.fmtEjIcon);
    // Each empty format is filled from the base definition's execution module information, read by
    // a separate call; if that read fails the format stays empty and the result is still OK.
    if (fmt.fmtManage.empty() || fmt.fmtEjIcon.empty()) {
        _BaseDefinition_ExecuteModuleInformation exec;
        if (GetExecMdlInfo(nullptr, exec)) {
            if (fmt.fmtManage.empty())
                fmt.fmtManage = exec.fmtManage;
            if (fmt.fmtEjIcon.empty())
                fmt.fmtEjIcon = exec.fmtEjIcon;
        }
    }
    return JEXCTRL_OK;
}

bool CDefScrInfo::GetScrFmtInfo(HSCRINFO handle, _ScreenDefinition_FormatInformation& info) {
    if (handle) {
        info = handle->format;
        m_lastError = JEXCTRL_OK;
        return true;
    }
    if (const JEXCTRL_ERRNO code = RefreshPath(); code != JEXCTRL_OK)
        return Fail(code);
    CIniFileImage file;
    file.Load(m_scrDefPath);
    _Create_ScrFmt(info, file);
    m_lastError = JEXCTRL_OK;
    return true;
}

bool CDefScrInfo::SetScrFmtInfo(HSCRINFO handle, const _ScreenDefinition_FormatInformation& info) {
    if (const JEXCTRL_ERRNO code = RefreshPath(); code != JEXCTRL_OK)
        return Fail(code);
    // Empty formats are refused with their own codes, and texts that cannot be stored are refused
    // before either write, so no refusal writes anything; the two keys are then written one after
    // the other.
    if (info.fmtManage.empty())
        return Fail(JEXCTRL_ERR_NO_FMTMNG);
    if (info.fmtEjIcon.empty())
        return Fail(JEXCTRL_ERR_NO_FMTEJICON);
    const CCtrlCmn cmn;
    if (!jexdef::IniValueStorable(info.fmtManage) || !jexdef::IniValueStorable(info.fmtEjIcon) ||
        !cmn.SetIniFileString(m_scrDefPath, kSctCommon, kKeyFmtManage, info.fmtManage) ||
        !cmn.SetIniFileString(m_scrDefPath, kSctCommon, kKeyFmtEjIcon, info.fmtEjIcon))
        return Fail(JEXCTRL_ERR_WRITE);
    if (handle)
        handle->format = info;
    m_lastError = JEXCTRL_OK;
    return true;
}

// ---- one screen ----------------------------------------------------------------------------

void CDefScrInfo::_Init_ScrWnd(_ScreenDefinition_WindowInformation& info) {
    info = {};
}

void CDefScrInfo::_Init_ScrWIF(_ScreenDefinition_InterfaceTable& table) {
    table = {};
}

// Drops the column lists of every screen; called before a snapshot is deleted or given up.
void CDefScrInfo::_Clear_ScrWnd(ScrInfoSnapshot& snap) {
    for (auto& window : snap.windows) {
        window.columns.reset();
        window.columns2.reset();
    }
}

bool CDefScrInfo::GetOneColInfo(std::string_view scrDefPath, std::string_view section, std::string_view keyFormat,
                                int index, _ScreenDefinition_ColumnInformation& column) {
    // An empty path falls back to m_scrDefPath as it stands, without rebuilding it; the whole file
    // is loaded for this one column.
    const std::string path = scrDefPath.empty() ? m_scrDefPath : std::string(scrDefPath);
    if (path.empty())
        return false;
    CIniFileImage file;
    file.Load(path);
    return ReadColumn(file, section, keyFormat, index, column);
}

bool CDefScrInfo::ReadColumn(const CIniFileImage& file, std::string_view section, std::string_view keyFormat,
                             int index, _ScreenDefinition_ColumnInformation& column) {
    std::string key;
    // Negative indexes are refused; the index is widened before 1 is added, so INT_MAX does not
    // overflow.
    if (index < 0 || !jexdef::FormatIndexKey(keyFormat, static_cast<long long>(index) + 1, key))
        return false;
    std::string value;
    file.GetIniFileString(section, key, value);
    CStringList items;
    CCtrlCmn().DivCSVString(value, items);
    // A column needs at least a title and a width; the kind is optional and defaults to 0.
    if (items.size() < 2)
        return false;
    column.title = items[0];
    column.width = JexAtoi(items[1]);
    column.kind = items.size() > 2 ? JexAtoi(items[2]) : 0;
    // Kinds outside 0 to 2 read as 0: "Port,80,5" gives title "Port", width 80 and kind 0.
    if (column.kind < 0 || column.kind > 2)
        column.kind = 0;
    return true;
}

void CDefScrInfo::ReadColumns(const CIniFileImage& file, std::string_view section, std::string_view countKey,
                              std::string_view keyFormat, std::optional<ScreenColumnList>& columns) {
    columns.reset();
    int count = 0;
    // A missing or negative count reads no columns.
    file.GetIniFileValue(section, countKey, count);
    ScreenColumnList read;
    // The loop ends at the first missing column, so a huge stored count costs one lookup.
    for (int i = 0; i < count; ++i) {
        _ScreenDefinition_ColumnInformation column;
        if (!ReadColumn(file, section, keyFormat, i, column))
            break;
        read.push_back(std::move(column));
    }
    // When no column is read there is no list at all, never an empty one.
    if (!read.empty())
        columns = std::move(read);
}

JEXCTRL_ERRNO CDefScrInfo::GetOneScrInfo(std::string_view scrDefPath, DEFSCR_TYPE_SCRNO scrNo,
                                         _ScreenDefinition_WindowInformation& info) {
    try {
        _Init_ScrWnd(info);
        std::string path(scrDefPath);
        if (path.empty()) {
            if (const JEXCTRL_ERRNO code = RefreshPath(); code != JEXCTRL_OK)
                return code;
            path = m_scrDefPath;
        }
        // The screen number is checked only after the path, so a bad path reports its own error
        // first.
        if (!ValidScreen(scrNo))
            return m_lastError = JEXCTRL_ERR_SCRNO;
        CIniFileImage file;
        file.Load(path);
        ReadScreen(file, scrNo, info);
        return m_lastError = JEXCTRL_OK;
    } catch (const std::bad_alloc&) {
        // On an allocation failure info is reset, so no half-read screen is returned.
        _Init_ScrWnd(info);
        return m_lastError = JEXCTRL_ERR_MEMORY;
    }
}

void CDefScrInfo::ReadScreen(const CIniFileImage& file, DEFSCR_TYPE_SCRNO scrNo,
                             _ScreenDefinition_WindowInformation& info) {
    _Init_ScrWnd(info);
    // The main screen starts from the base definition's MENU_ENTRY bits, which its own ON/OFF keys
    // then override one by one; every other screen starts with none.
    if (scrNo == DEFSCR_SCREEN_ORLAK)
        GetMenuInfo("MENU_ENTRY", info.menu);

    const CCtrlCmn cmn;
    const std::string_view section = kScreenSections[scrNo];
    CStringList keys;
    file.GetIniFileKeyList(section, keys);
    std::string value;
    // Keys are handled in the order the section lists them, so a later duplicate of a key wins.
    for (const std::string& key : keys) {
        file.GetIniFileString(section, key, value);
        bool menuKey = false;
        for (const auto& [name, bit] : kDefBsMenuKeys) {
            if (jexdef::EqualNoCase(key, name)) {
                menuKey = true;
                info.mask |= DEFSCR_MASK_MENU;
                // "ON" in any case sets the bit and any other value clears it; the mask records
                // that the section held menu keys.
                if (jexdef::EqualNoCase(value, "ON"))
                    info.menu |= bit;
                else
                    info.menu &= ~bit;
            }
        }
        if (menuKey)
            continue;
        // Stored as left and top followed by two sizes: right is the first number plus the fourth,
        // and bottom is the second plus the third. Fewer than four numbers give an empty rect,
        // with the mask bit still set.
        if (jexdef::EqualNoCase(key, kKeyPosition)) {
            info.mask |= DEFSCR_MASK_POSITION;
            CStringList items;
            cmn.DivCSVString(value, items);
            info.rect = {};
            if (items.size() >= 4) {
                const std::int64_t a = JexAtoi(items[0]), b = JexAtoi(items[1]);
                const std::int64_t c = JexAtoi(items[2]), d = JexAtoi(items[3]);
                info.rect = {Wrap32(a), Wrap32(b), Wrap32(a + d), Wrap32(b + c)};
            }
        } else if (jexdef::EqualNoCase(key, kKeyColNum)) {
            ReadColumns(file, section, kKeyColNum, kKeyColInfo, info.columns);
            if (info.columns)
                info.mask |= DEFSCR_MASK_COLUMNS;
        } else if (jexdef::EqualNoCase(key, kKeyColNum2)) {
            ReadColumns(file, section, kKeyColNum2, kKeyColInfo2, info.columns2);
            if (info.columns2)
                info.mask |= DEFSCR_MASK_COLUMNS2;
        } else if (jexdef::EqualNoCase(key, kKeySelect)) {
            info.mask |= DEFSCR_MASK_SELECT;
            info.selectString = value;
        } else if (jexdef::EqualNoCase(key, kKeySelect2)) {
            info.mask |= DEFSCR_MASK_SELECT2;
            info.select2String = value;
        } else if (jexdef::EqualNoCase(key, kKeyZoom)) {
            info.mask |= DEFSCR_MASK_ZOOM;
            // Presence of the key, not its value, sets the mask bit; the text is turned into a
            // number by JexAtoi.
            info.zoomSelect = JexAtoi(value);
        } else if (jexdef::EqualNoCase(key, kKeyValue)) {
            info.mask |= DEFSCR_MASK_VALUE;
            info.selectValue = JexAtoi(value);
        }
    }
}

bool CDefScrInfo::GetScrIFTab(HSCRINFO handle, DEFSCR_TYPE_SCRNO scrNo, _ScreenDefinition_InterfaceTable& table) {
    if (const JEXCTRL_ERRNO code = RefreshPath(); code != JEXCTRL_OK)
        return Fail(code);
    _ScreenDefinition_WindowInformation read;
    const _ScreenDefinition_WindowInformation* source = nullptr;
    // The snapshot answers only for a screen number inside its windows; otherwise the file is
    // read, and GetOneScrInfo refuses a bad number.
    if (handle && scrNo >= 0 && static_cast<std::size_t>(scrNo) < handle->windows.size()) {
        source = &handle->windows[static_cast<std::size_t>(scrNo)];
    } else {
        if (const JEXCTRL_ERRNO code = GetOneScrInfo(m_scrDefPath, scrNo, read); code != JEXCTRL_OK)
            return Fail(code);
        source = &read;
    }
    _Init_ScrWIF(table);
    table.mask = source->mask;
    table.menu = source->menu;
    table.rect = source->rect;
    // An absent column list leaves the table's list as _Init_ScrWIF left it.
    if (source->columns)
        table.columns = *source->columns;
    if (source->columns2)
        table.columns2 = *source->columns2;
    table.selectString = source->selectString;
    table.select2String = source->select2String;
    table.zoomSelect = source->zoomSelect;
    table.selectValue = source->selectValue;
    m_lastError = JEXCTRL_OK;
    return true;
}

// ---- writing one screen --------------------------------------------------------------------

JEXCTRL_ERRNO CDefScrInfo::WriteGroups(const std::string& section, const _ScreenDefinition_InterfaceTable& table) {
    // Every group of the entry goes to the file in one replacement: a reader (or a crash) never
    // finds half an entry.
    const CCtrlCmn cmn;
    const std::uint32_t mask = table.mask;
    std::vector<CIniWrite> edits;
    // set only collects edits; nothing reaches the file until the single SetIniFileStrings call at
    // the end, so a failure along the way writes nothing.
    const auto set = [&](std::string_view key, std::string value) {
        edits.push_back({section, std::string(key), std::move(value)});
    };
    // Every known menu key is written, ON or OFF, so the section holds the full set of switches.
    if (mask & DEFSCR_MASK_MENU) {
        for (const auto& [key, bit] : kDefBsMenuKeys)
            set(key, (table.menu & bit) ? "ON" : "OFF");
    }
    if (mask & DEFSCR_MASK_POSITION) {
        const _ScreenDefinition_Rect& r = table.rect;
        std::string text;
        // Example: left 10, top 20, right 110 and bottom 70 are stored as "10,20,50,100", height
        // before width, which ReadScreen adds back crosswise.
        cmn.CmbCSVAddVal(r.left, text, 1);
        cmn.CmbCSVAddVal(r.top, text, 1);
        cmn.CmbCSVAddVal(Wrap32(std::int64_t{r.bottom} - r.top), text, 1);
        cmn.CmbCSVAddVal(Wrap32(std::int64_t{r.right} - r.left), text, 0);
        set(kKeyPosition, text);
    }
    const auto writeColumns = [&](const ScreenColumnList& columns, std::string_view countKey,
                                  std::string_view keyFormat) {
        set(countKey, std::to_string(static_cast<int>(columns.size())));
        std::string key;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            std::string text;
            cmn.CmbCSVAddStr(columns[i].title, text, 1);
            cmn.CmbCSVAddVal(columns[i].width, text, 1);
            cmn.CmbCSVAddVal(columns[i].kind, text, 0);
            if (!jexdef::FormatIndexKey(keyFormat, static_cast<long long>(i) + 1, key))
                return false;
            set(key, text);
        }
        return true;
    };
    if ((mask & DEFSCR_MASK_COLUMNS) && !writeColumns(table.columns, kKeyColNum, kKeyColInfo))
        return JEXCTRL_ERR_WRITE;
    if ((mask & DEFSCR_MASK_COLUMNS2) && !writeColumns(table.columns2, kKeyColNum2, kKeyColInfo2))
        return JEXCTRL_ERR_WRITE;
    if (mask & DEFSCR_MASK_SELECT)
        set(kKeySelect, table.selectString);
    if (mask & DEFSCR_MASK_SELECT2)
        set(kKeySelect2, table.select2String);
    if (mask & DEFSCR_MASK_ZOOM)
        set(kKeyZoom, std::to_string(table.zoomSelect));
    if (mask & DEFSCR_MASK_VALUE)
        set(kKeyValue, std::to_string(table.selectValue));
    return cmn.SetIniFileStrings(m_scrDefPath, edits) ? JEXCTRL_OK : JEXCTRL_ERR_WRITE;
}

bool CDefScrInfo::SetScrIFTab(HSCRINFO handle, DEFSCR_TYPE_SCRNO scrNo, const _ScreenDefinition_InterfaceTable& table) {
    const std::uint32_t mask = table.mask;
    // An empty mask succeeds at once, without building the path or checking the screen number.
    if (mask == 0) {
        m_lastError = JEXCTRL_OK;
        return true;
    }
    if (const JEXCTRL_ERRNO code = RefreshPath(); code != JEXCTRL_OK)
        return Fail(code);
    if (!ValidScreen(scrNo))
        return Fail(JEXCTRL_ERR_SCRNO);
    // With a handle, the number must also fit the snapshot, so that its entry can be updated after
    // the write.
    if (handle && static_cast<std::size_t>(scrNo) >= handle->windows.size())
        return Fail(JEXCTRL_ERR_SCRHDL);
    // Texts that would not read back as written are refused before the first write, so that a
    // refusal leaves the section as it was.
    if (((mask & DEFSCR_MASK_COLUMNS) && !ColumnsStorable(table.columns)) ||
        ((mask & DEFSCR_MASK_COLUMNS2) && !ColumnsStorable(table.columns2)) ||
        ((mask & DEFSCR_MASK_SELECT) && !jexdef::IniValueStorable(table.selectString)) ||
        ((mask & DEFSCR_MASK_SELECT2) && !jexdef::IniValueStorable(table.select2String)))
        return Fail(JEXCTRL_ERR_WRITE);
    if (const JEXCTRL_ERRNO code = WriteGroups(std::string(kScreenSections[scrNo]), table); code != JEXCTRL_OK)
        return Fail(code);

    if (handle) {
        // Leave the snapshot as a fresh read of the file would now give it.
        _ScreenDefinition_WindowInformation& entry = handle->windows[static_cast<std::size_t>(scrNo)];
        if (mask & DEFSCR_MASK_MENU)
            entry.menu = table.menu & kAllMenuBits;
        if (mask & DEFSCR_MASK_POSITION)
            entry.rect = table.rect;
        if (mask & DEFSCR_MASK_COLUMNS)
            entry.columns = AsOptional(table.columns);
        if (mask & DEFSCR_MASK_COLUMNS2)
            entry.columns2 = AsOptional(table.columns2);
        if (mask & DEFSCR_MASK_SELECT)
            entry.selectString = table.selectString;
        if (mask & DEFSCR_MASK_SELECT2)
            entry.select2String = table.select2String;
        if (mask & DEFSCR_MASK_ZOOM)
            entry.zoomSelect = table.zoomSelect;
        if (mask & DEFSCR_MASK_VALUE)
            entry.selectValue = table.selectValue;
        // The groups without a list are marked present whenever they are written; the column
        // groups depend on whether a list remains, since an empty list reads back as none.
        constexpr std::uint32_t kGroups = DEFSCR_MASK_MENU | DEFSCR_MASK_POSITION | DEFSCR_MASK_SELECT |
                                          DEFSCR_MASK_SELECT2 | DEFSCR_MASK_ZOOM | DEFSCR_MASK_VALUE;
        entry.mask |= mask & kGroups;
        if (mask & DEFSCR_MASK_COLUMNS)
            entry.mask = entry.columns ? entry.mask | DEFSCR_MASK_COLUMNS : entry.mask & ~DEFSCR_MASK_COLUMNS;
        if (mask & DEFSCR_MASK_COLUMNS2)
            entry.mask = entry.columns2 ? entry.mask | DEFSCR_MASK_COLUMNS2 : entry.mask & ~DEFSCR_MASK_COLUMNS2;
    }
    m_lastError = JEXCTRL_OK;
    return true;
}

bool CDefScrInfo::IsMenuShowOn(HSCRINFO handle, std::uint32_t bits) {
    _ScreenDefinition_InterfaceTable table;
    // True when any of the given bits is set for the main screen; a failed read also gives false.
    return GetScrIFTab(handle, DEFSCR_SCREEN_ORLAK, table) && (table.menu & bits) != 0;
}

// ---- snapshot ------------------------------------------------------------------------------

JEXCTRL_ERRNO CDefScrInfo::_Create_ScrWnd(ScrInfoSnapshot& snap, const CIniFileImage& file) {
    snap.windows.clear();
    // One entry per screen, each parsed from the same loaded file.
    snap.windows.resize(DEFSCR_SCREEN_COUNT);
    for (int scrNo = 0; scrNo < DEFSCR_SCREEN_COUNT; ++scrNo)
        ReadScreen(file, static_cast<DEFSCR_TYPE_SCRNO>(scrNo), snap.windows[static_cast<std::size_t>(scrNo)]);
    return JEXCTRL_OK;
}

HSCRINFO CDefScrInfo::CreateScrInfoHdl() {
    try {
        if (RefreshPath() != JEXCTRL_OK)
            return nullptr;
        std::unique_ptr<ScrInfoSnapshot> snap(new (std::nothrow) ScrInfoSnapshot);
        if (!snap) {
            m_lastError = JEXCTRL_ERR_MEMORY;
            return nullptr;
        }
        CIniFileImage file;
        file.Load(m_scrDefPath);
        // All three parts come from the one load, so the snapshot shows one state of the file;
        // only the format fallback reads the base definition separately.
        JEXCTRL_ERRNO code = _Create_ScrCurr(snap->current, file);
        if (code == JEXCTRL_OK)
            code = _Create_ScrFmt(snap->format, file);
        if (code == JEXCTRL_OK)
            code = _Create_ScrWnd(*snap, file);
        m_lastError = code;
        if (code != JEXCTRL_OK) {
            // On failure the column lists are dropped before unique_ptr deletes the snapshot.
            _Clear_ScrWnd(*snap);
            return nullptr;
        }
        return snap.release();
    } catch (const std::bad_alloc&) {
        m_lastError = JEXCTRL_ERR_MEMORY;
        return nullptr;
    }
}

void CDefScrInfo::CloseScrInfoHdl(HSCRINFO handle) {
    // A null handle is allowed.
    if (handle)
        _Clear_ScrWnd(*handle);
    delete handle;
    m_lastError = JEXCTRL_OK;
}

// ---- default file and removal --------------------------------------------------------------

JEXCTRL_ERRNO CDefScrInfo::WriteDefaultContent() {
    struct BaseHdlGuard {
        CDefBaseInfo& owner;
        HBSINFO handle;
        // Closes the base handle on every return below.
        ~BaseHdlGuard() { owner.CloseBaseInfoHdl(handle); }
    };
    const BaseHdlGuard base{*this, CreateBaseInfoHdl()};
    if (!base.handle)
        return CDefBaseInfo::GetLastError();
    _BaseDefinition_ExecuteModuleInformation exec;
    GetExecMdlInfo(base.handle, exec);

    // The active branch and model are written empty.
    if (!SetScrCurrInfo(nullptr, {}))
        return m_lastError;
    _ScreenDefinition_FormatInformation fmt{exec.fmtManage, exec.fmtEjIcon};
    // Formats come from the base definition, or from the built-in defaults where it has none.
    if (fmt.fmtManage.empty())
        fmt.fmtManage = kDefaultFmtManage;
    if (fmt.fmtEjIcon.empty())
        fmt.fmtEjIcon = kDefaultFmtEjIcon;
    if (!SetScrFmtInfo(nullptr, fmt))
        return m_lastError;

    std::array<_ScreenDefinition_InterfaceTable, DEFSCR_SCREEN_COUNT> screens;
    screens[DEFSCR_SCREEN_ORLAK].mask = DEFSCR_MASK_MENU;
    screens[DEFSCR_SCREEN_ORLAK].menu = SnapshotMenu(base.handle);
    screens[DEFSCR_SCREEN_MANAGE].mask = DEFSCR_MASK_POSITION | DEFSCR_MASK_COLUMNS;
    screens[DEFSCR_SCREEN_MANAGE].columns = {Column("Branch", 100, 0), Column("ECR", 50, 0),
                                             Column("Customer", 100, 0), Column("Comment", 100, 0),
                                             Column("Update", 80, 0)};
    screens[DEFSCR_SUBSCR_INLINEMNG].mask = DEFSCR_MASK_COLUMNS;
    screens[DEFSCR_SUBSCR_INLINEMNG].columns = {Column("ECR Name", 100, 0), Column("IP Address", 100, 0)};
    screens[DEFSCR_SUBSCR_FTPMNG].mask = DEFSCR_MASK_COLUMNS;
    screens[DEFSCR_SUBSCR_FTPMNG].columns = {Column("ECR Name", 100, 0), Column("IP Address", 100, 0),
                                             Column("FTP Port No.", 80, 2), Column("Login Name", 80, 0),
                                             Column("Password", 80, 0)};
    screens[DEFSCR_SUBSCR_OPTION].mask = DEFSCR_MASK_SELECT | DEFSCR_MASK_SELECT2;
    // These screens get a position group only, written from the table's default rect.
    for (const DEFSCR_TYPE_SCRNO scrNo : {DEFSCR_SCREEN_PGM, DEFSCR_SCREEN_EDITPGM, DEFSCR_SCREEN_EJ,
                                          DEFSCR_SCREEN_VIEWEJ, DEFSCR_SCREEN_CHKWND})
        screens[scrNo].mask = DEFSCR_MASK_POSITION;
    // Screens are written in number order; the first refusal stops the run and its code is
    // returned.
    for (int scrNo = 0; scrNo < DEFSCR_SCREEN_COUNT; ++scrNo)
        if (!SetScrIFTab(nullptr, static_cast<DEFSCR_TYPE_SCRNO>(scrNo), screens[scrNo]))
            return m_lastError;
    return JEXCTRL_OK;
}

bool CDefScrInfo::CreateDefault() {
    if (const JEXCTRL_ERRNO code = RefreshPath(); code != JEXCTRL_OK)
        return Fail(code);
    const std::string path = m_scrDefPath;
    struct stat st {};
    // An existing file is never overwritten; it is reported as JEXCTRL_ERR_SCRDEF_EXIST.
    if (::stat(path.c_str(), &st) == 0)
        return Fail(JEXCTRL_ERR_SCRDEF_EXIST);
    std::string folder;
    CCtrlCmn().GetFolderFromFullPath(path, folder);
    // The folder is created only when the path names one.
    if (!folder.empty() && !CCtrlCmn().CreateOneDir(folder))
        return Fail(JEXCTRL_ERR_SCRDEF_FOLDER);
    // O_EXCL: another program that made the file a moment ago keeps its file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // The file is made empty and closed here; WriteDefaultContent then fills it through the INI
    // writes.
    if (fd < 0)
        return Fail(errno == EEXIST ? JEXCTRL_ERR_SCRDEF_EXIST : JEXCTRL_ERR_SCRDEF_CREATE);
    ::close(fd);

    // Starts as a memory error, so that only a completed WriteDefaultContent can set another code.
    JEXCTRL_ERRNO code = JEXCTRL_ERR_MEMORY;
    try {
        code = WriteDefaultContent();
    } catch (const std::bad_alloc&) {
        code = JEXCTRL_ERR_MEMORY;
    }
    if (code != JEXCTRL_OK) {
        // Half a default file would block the next attempt (the file exists) and lack screens;
        // the file is our own from a moment ago, so nothing of the user's is lost.
        ::unlink(path.c_str());
        return Fail(code);
    }
    m_lastError = JEXCTRL_OK;
    return true;
}

bool CDefScrInfo::RemoveScrInfo() {
    if (const JEXCTRL_ERRNO code = RefreshPath(); code != JEXCTRL_OK)
        return Fail(code);
    // A missing file also counts as a failure: unlink fails and JEXCTRL_ERR_REMOVE is returned.
    if (::unlink(m_scrDefPath.c_str()) != 0)
        return Fail(JEXCTRL_ERR_REMOVE);
    m_lastError = JEXCTRL_OK;
    return true;
}
