/*
 * Carries out branch management without a window: it builds the rows and columns of the branch
 * list, and it adds, edits, copies, deletes and selects branches. Each operation reads the branch
 * list (CDefBrnInfo), the screen definition (CDefScrInfo) and the branch folders afresh. It checks
 * its input before changing anything, and when a list write fails after a folder step, it undoes
 * that folder step. Branch names are matched without regard to ASCII case, the way the list
 * compares them. The object's only state is the UUID maker that names the folder a deleted branch
 * leaves behind.
 */
#include "BranchManageRules.h"

#include "BranchFolders.h"
#include "CCtrlCmn.h"
#include "CCutilProfile.h"
#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"
#include "JexPath.h"
#include "TransferLog.h"

#include <QUuid>

#include <algorithm>
#include <array>
#include <climits>
#include <ctime>
#include <memory>

namespace {

// The branch list compares names as the core does: ASCII letters without regard to case.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Lengths are compared first, then bytes with only a–z folded. So "Main" equals "MAIN", but bytes
// outside ASCII letters must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// Orders by folded bytes, so "abc" sorts before "ABD". Two names that are equal after folding are
// not less than each other.
bool LessNoCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return AsciiUpper(x) < AsciiUpper(y); });
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Counts years from March so the leap day falls last. Example, 2000-01-01: y becomes 1999, era
    // 4, yoe 399, doy 306, doe 146037, so the result is 4*146097 + 146037 - 719468 = 10957. For
    // 1970-01-01 the same steps give 0.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years instead of toward
    // zero.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

// The largest customer or comment text, in bytes. It matches the 2047 named in kMsgTextTooLong.
constexpr std::size_t kMaxTextBytes = 2047;
// Upper bound applied to a stored column width in Columns.
constexpr int kMaxColumnWidth = 4096;

// A column's built-in title, width and date sorting, used wherever no stored column list overrides
// it.
struct DefaultColumn {
    std::string_view title;
    int width;
    bool dateSort;
};
// Index 2 is Customer and index 3 is Comment, the columns FitColumnWidths shrinks. Update is the
// only column sorted as a date.
constexpr std::array<DefaultColumn, CBranchManageRules::kColumnCount> kDefaultColumns{{
    {"Branch", 100, false},
    {"ECR", 50, false},
    {"Customer", 100, false},
    {"Comment", 100, false},
    {"Update", 80, true},
}};

bool TextStorable(std::string_view text)
{
    // The view is three bytes long so the NUL is searched for too. A text of 2048 bytes, or one
    // holding CR, LF or NUL, is refused.
    return text.size() <= kMaxTextBytes && text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// A UUID in its 36-character text form: it becomes part of a folder name.
bool IsUuidText(std::string_view text)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Dashes must stand at positions 8, 13, 18 and 23, the 8-4-4-4-12 grouping. Every other
        // position must be a hex digit in either case.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-')
                return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

// The WithoutBraces form is the 36-character text that IsUuidText accepts.
std::string RandomUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

} // namespace

CBranchManageRules::CBranchManageRules() : m_makeUuid(&RandomUuid) {}

// A maker that returns anything but UUID text, including an empty maker, makes every Delete fail
// before it touches a folder.
CBranchManageRules::CBranchManageRules(UuidMaker makeUuid) : m_makeUuid(std::move(makeUuid)) {}

std::string CBranchManageRules::WithName(std::string_view message, std::string_view name)
{
    std::string text(message);
    // Only the first %s is replaced. A %s inside the inserted name therefore stays as written.
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

// ---- the list ---------------------------------------------------------------------------------

std::string CBranchManageRules::DateFormat() const
{
    _ScreenDefinition_FormatInformation formats;
    // Falls back to kDefaultDateFormat when the screen definition cannot be read or holds no
    // management format.
    if (CDefScrInfo().GetScrFmtInfo(nullptr, formats) && !formats.fmtManage.empty())
        return formats.fmtManage;
    return std::string(kDefaultDateFormat);
}

std::int32_t CBranchManageRules::SortKey(const CJexDateTime& time)
{
    // Only invalid times get INT32_MIN, because the clamp below stops at INT32_MIN + 1. Damaged
    // rows therefore sort before every valid one.
    if (!time.IsValid())
        return kDamagedSortKey;
    // Days since 2000-01-01 turned into seconds. For example, 2000-01-02 00:00:01 gives 1*86400 +
    // 1 = 86401.
    const std::int64_t days = DaysFromCivil(time.GetYear(), unsigned(time.GetMonth()), unsigned(time.GetDay())) -
                              DaysFromCivil(2000, 1, 1);
    const std::int64_t seconds = days * 86400 + time.GetHour() * 3600 + time.GetMinute() * 60 + time.GetSecond();
    // Times past 2068 or before 1932 do not fit: they keep their place at either end instead
    // of wrapping round to the other.
    return std::int32_t(std::clamp<std::int64_t>(seconds, INT32_MIN + 1, INT32_MAX));
}

std::string CBranchManageRules::FormatTime(const CJexDateTime& time, std::string_view format)
{
    if (!time.IsValid() || format.empty())
        return {};
    std::tm tm{};
    tm.tm_year = time.GetYear() - 1900;
    tm.tm_mon = time.GetMonth() - 1;
    tm.tm_mday = time.GetDay();
    tm.tm_hour = time.GetHour();
    tm.tm_min = time.GetMinute();
    tm.tm_sec = time.GetSecond();
    const std::int64_t days = DaysFromCivil(time.GetYear(), unsigned(time.GetMonth()), unsigned(time.GetDay()));
    // Before 1970, days % 7 is negative; adding 11 and taking % 7 again maps it into 0..6, with 0
    // as Sunday. Day 0 gives 4 (Thursday); day -1 gives 3 (Wednesday).
    tm.tm_wday = int(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    tm.tm_yday = int(days - DaysFromCivil(time.GetYear(), 1, 1));
    // Weekday and day of year are filled in by hand, so strftime can print them without calling
    // mktime.
    tm.tm_isdst = -1;
    const std::string pattern(format);  // strftime wants it NUL-ended
    // A pattern may expand a lot (or to nothing at all): grow the buffer a few times.
    for (std::size_t size = 128; size <= 16384; size *= 4) {
        std::string out(size, '\0');
        const std::size_t n = std::strftime(out.data(), out.size(), pattern.c_str(), &tm);
        if (n > 0) {
            out.resize(n);
            return out;
        }
    }
    return {};
}

std::vector<BranchListRow> CBranchManageRules::ReadRows() const
{
    std::vector<BranchListRow> rows;
    CDefBrnInfo branches;
    // One reading of the list for every row. A list with a damaged record has no snapshot:
    // then each branch is read on its own, which costs a reading of the file per branch.
    const HBRNINFO snapshot = branches.CreateBrnInfoHdl();
    // The closer calls CloseBrnInfoHdl on every return path. unique_ptr skips its deleter for a
    // null snapshot, so a handle that was never made is never closed.
    const std::unique_ptr<BrnInfoSnapshot, std::function<void(HBRNINFO)>> closer(
        snapshot, [&branches](HBRNINFO handle) { branches.CloseBrnInfoHdl(handle); });
    CStringList names;
    branches.GetBrnList(snapshot, names);
    const std::string listPath = branches.GetBrnDefPath();
    _ScreenDefinition_CurrentInformation current;
    ReadCurrent(current);
    const std::string format = DateFormat();
    for (const std::string& name : names) {
        _BranchDefinition_ManagementInformation info;
        // With no snapshot, or a snapshot that lacks the name, the single record is read from the
        // list file instead. A failed read leaves info with its defaults.
        if (!snapshot || !branches.SearchBrnInfo(snapshot, name, info))
            branches.GetOneBrnInfo(listPath, name, info);
        BranchListRow row;
        row.name = name;
        row.ecrModel = info.ecrModel;
        row.customer = info.customer;
        row.comment = info.comment;
        row.updateText = FormatTime(info.updateTime, format);
        row.sortKey = SortKey(info.updateTime);
        // When no current branch is set, no row is marked current.
        row.current = !current.branchName.empty() && EqualNoCase(name, current.branchName);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<BranchListColumn> CBranchManageRules::Columns(const ScreenColumnList* stored)
{
    std::vector<BranchListColumn> columns;
    for (std::size_t i = 0; i < kDefaultColumns.size(); ++i) {
        BranchListColumn column;
        column.title = kDefaultColumns[i].title;
        column.width = kDefaultColumns[i].width;
        column.dateSort = kDefaultColumns[i].dateSort;
        // Stored entries override by position. Entries past the fifth are ignored, and missing
        // ones leave the defaults in place.
        if (stored && i < stored->size()) {
            const _ScreenDefinition_ColumnInformation& from = (*stored)[i];
            // Older installations wrote the first title misspelt.
            column.title = (i == 0 && from.title == "Brabch") ? std::string("Branch") : from.title;
            // A negative stored width keeps the default, and a width of 9000 becomes 4096.
            if (from.width >= 0)
                column.width = std::min(from.width, kMaxColumnWidth);
            // Any stored kind other than 1 or 2 shows the column left-aligned.
            column.alignment = (from.kind == 1 || from.kind == 2) ? from.kind : 0;
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

_ScreenDefinition_InterfaceTable CBranchManageRules::ClosingTable(const _ScreenDefinition_Rect& rect,
                                                                  const std::optional<ScreenColumnList>& kept,
                                                                  const std::vector<int>& widths)
{
    _ScreenDefinition_InterfaceTable table;
    table.mask = DEFSCR_MASK_POSITION;
    table.rect = rect;
    // Columns are written only when the window opened with a non-empty stored list. Otherwise only
    // the position is written, and the defaults stay in effect next time.
    if (kept && !kept->empty()) {
        table.mask |= DEFSCR_MASK_COLUMNS;
        table.columns = *kept;
        // Pairs columns and widths up to the shorter of the two lists. Extra widths are dropped,
        // and extra columns keep their stored widths.
        for (std::size_t i = 0; i < table.columns.size() && i < widths.size(); ++i)
            table.columns[i].width = widths[i];
    }
    return table;
}

std::vector<int> CBranchManageRules::FitColumnWidths(std::vector<int> wanted, int available, int floor)
{
    int total = 0;
    for (int width : wanted)
        total += width;
    // Free texts give way first: the comment, then the customer.
    for (std::size_t column : {std::size_t(3), std::size_t(2)}) {
        if (total <= available || column >= wanted.size())
            continue;
        // A column already at or under the floor has no room and gives nothing.
        const int room = std::max(0, wanted[column] - floor);
        const int give = std::min(room, total - available);
        wanted[column] -= give;
        total -= give;
    }
    return wanted;
}

std::optional<_ScreenDefinition_Rect> CBranchManageRules::WindowRect(const _ScreenDefinition_Rect& stored,
                                                                     int minWidth, int minHeight,
                                                                     std::span<const _ScreenDefinition_Rect> screens)
{
    // Computed in long, so the difference of two extreme int coordinates cannot overflow.
    const long width = long(stored.right) - stored.left;
    const long height = long(stored.bottom) - stored.top;
    if (stored.IsEmpty() || width < minWidth || height < minHeight)
        return std::nullopt;
    for (const _ScreenDefinition_Rect& screen : screens) {
        const bool fits = width <= long(screen.right) - screen.left && height <= long(screen.bottom) - screen.top;
        // The comparisons are strict, so a rectangle that only touches a screen's edge does not
        // count as lying on it.
        const bool meets = stored.left < screen.right && screen.left < stored.right && stored.top < screen.bottom &&
                           screen.top < stored.bottom;
        // The first screen that both holds the size and overlaps the rectangle returns it
        // unchanged; it is not moved onto that screen.
        if (fits && meets)
            return stored;
    }
    return std::nullopt;
}

// ---- reading ----------------------------------------------------------------------------------

bool CBranchManageRules::ReadCurrent(_ScreenDefinition_CurrentInformation& current) const
{
    // Reset first, so a failed read leaves an empty branch name, which the callers treat as no
    // current branch.
    current = {};
    return CDefScrInfo().GetScrCurrInfo(nullptr, current);
}

bool CBranchManageRules::BranchListed(std::string_view name) const
{
    CStringList names;
    // A new CDefBrnInfo is asked on every call, so the free-name tests in Edit and Copy read the
    // list once per candidate name.
    CDefBrnInfo().GetBrnList(nullptr, names);
    return std::any_of(names.begin(), names.end(), [name](const std::string& n) { return EqualNoCase(n, name); });
}

bool CBranchManageRules::CurrentBranchExists() const
{
    _ScreenDefinition_CurrentInformation current;
    return ReadCurrent(current) && !current.branchName.empty() && BranchListed(current.branchName);
}

bool CBranchManageRules::ReadBranch(std::string_view name, _BranchDefinition_ManagementInformation& info) const
{
    CDefBrnInfo branches;
    // Any code other than these two counts as the branch not being there.
    const JEXCTRL_ERRNO code = branches.GetOneBrnInfo(branches.GetBrnDefPath(), name, info);
    // A damaged update time leaves the rest of the record read; the branch is still there.
    return code == JEXCTRL_OK || code == JEXCTRL_ERR_DATETIME;
}

std::vector<std::string> CBranchManageRules::EcrModels() const
{
    CStringList models;
    CDefBaseInfo().GetSlctECRList({}, models);
    // Empty model names are dropped.
    models.erase(std::remove(models.begin(), models.end(), std::string()), models.end());
    // The sort is stable, so models that differ only in case keep their list order.
    std::stable_sort(models.begin(), models.end(), LessNoCase);
    return models;
}

std::string CBranchManageRules::FolderPath(std::string_view name) const
{
    std::string folder;
    // An empty name returns empty without asking the profile.
    if (name.empty() || !CCutilProfile(std::string()).MakeBrnFolPath(name, folder))
        return {};
    return folder;
}

bool CBranchManageRules::WriteCurrent(std::string_view name, std::string_view ecrModel) const
{
    _ScreenDefinition_CurrentInformation current;
    current.branchName = name;
    current.ecrModel = ecrModel;
    return CDefScrInfo().SetScrCurrInfo(nullptr, current);
}

bool CBranchManageRules::RepairRecord(std::string_view name) const
{
    _BranchDefinition_ManagementInformation info;
    if (!ReadBranch(name, info))
        return false;
    // A readable record with a valid time needs no rewrite.
    if (info.updateTime.IsValid())
        return true;
    // The branch list does not find a record it cannot read whole, so adding it again writes
    // the same texts over it with the time of now.
    CDefBrnInfo branches;
    if (!branches.AddBrnInfo(nullptr, info))
        return false;
    _BranchDefinition_ManagementInformation again;
    // Succeeds only when the rewritten record reads back with JEXCTRL_OK, not the damaged-time
    // code that ReadBranch also accepts.
    return branches.GetOneBrnInfo(branches.GetBrnDefPath(), name, again) == JEXCTRL_OK;
}

// ---- changes ----------------------------------------------------------------------------------

std::string CBranchManageRules::CheckFields(const BranchFields& fields)
{
    if (fields.name.size() < kMinNameBytes || fields.name.size() > kMaxNameBytes)
        return "Please input branch name from " + std::to_string(kMinNameBytes) + " to " +
               std::to_string(kMaxNameBytes) + " bytes.";
    if (!CDefBrnInfo::IsValidBrnName(fields.name))
        return std::string(kMsgNameChars);
    if (!TextStorable(fields.customer) || !TextStorable(fields.comment))
        return std::string(kMsgTextTooLong);
    return {};
}

BranchResult CBranchManageRules::Add(const BranchFields& fields)
{
    BranchResult result;
    result.name = fields.name;
    // Steps in order: fields, model, name taken, profile folder, list record, current selection.
    // Each failure returns its message with done false.
    if (std::string message = CheckFields(fields); !message.empty()) {
        result.message = std::move(message);
        return result;
    }
    if (!CDefBrnInfo::IsValidEcrName(fields.ecrModel)) {
        result.message = kMsgNoModel;
        return result;
    }
    // Also a branch whose record is damaged: taking its name would overwrite its profile copy.
    if (BranchListed(fields.name)) {
        result.message = kMsgExists;
        return result;
    }
    const std::string folder = FolderPath(fields.name);
    // Recorded before the profile is created, so cleanup after a failure removes only a folder
    // this call made.
    const bool existed = branchfolders::Exists(folder);
    if (folder.empty() || !CCutilProfile(std::string()).CreateFromBaseInfo(fields.name, fields.ecrModel)) {
        if (!folder.empty() && !existed)
            branchfolders::RemoveAll(folder);
        result.message = WithName(kMsgFolderCreate, fields.name);
        return result;
    }
    _BranchDefinition_ManagementInformation record;
    record.name = fields.name;
    record.ecrModel = fields.ecrModel;
    record.customer = fields.customer;
    record.comment = fields.comment;
    if (!CDefBrnInfo().AddBrnInfo(nullptr, record)) {
        if (!existed)
            branchfolders::RemoveAll(folder);
        result.message = WithName(kMsgListWrite, fields.name);
        return result;
    }
    result.done = true;
    // The branch counts as added even if writing the current selection fails. Then done is true
    // and the message says what failed.
    _ScreenDefinition_CurrentInformation current;
    ReadCurrent(current);
    // A new branch becomes current only when no current branch is set.
    if (current.branchName.empty() && !WriteCurrent(fields.name, fields.ecrModel))
        result.message = WithName(kMsgCurrentWrite, fields.name);
    return result;
}

BranchResult CBranchManageRules::Edit(std::string_view formerName, const BranchFields& fields)
{
    BranchResult result;
    result.name = formerName;
    if (std::string message = CheckFields(fields); !message.empty()) {
        result.message = std::move(message);
        return result;
    }
    _BranchDefinition_ManagementInformation former;
    if (!ReadBranch(formerName, former)) {
        result.message = WithName(kMsgListWrite, formerName);
        return result;
    }
    const bool sameNoCase = EqualNoCase(fields.name, formerName);
    // A case-only change skips the taken-name check, since the list would find the branch itself.
    if (!sameNoCase && BranchListed(fields.name)) {
        result.message = kMsgExists;
        return result;
    }

    std::string newName = fields.name;
    std::string oldFolder;
    std::string newFolder;
    // The comparison is case-sensitive, so "main" to "Main" still renames the folder.
    const bool rename = fields.name != formerName;
    if (rename) {
        oldFolder = FolderPath(formerName);
        newFolder = FolderPath(newName);
        if (!oldFolder.empty() && !newFolder.empty() && branchfolders::Exists(newFolder)) {
            // A folder without a branch holds the name: the branch takes a free variant of it.
            newName = branchfolders::FreeVariant(fields.name, [this](const std::string& name) {
                return CDefBrnInfo::IsValidBrnName(name) && !branchfolders::Exists(FolderPath(name)) &&
                       !BranchListed(name);
            });
            newFolder = FolderPath(newName);
        }
        if (oldFolder.empty() || newFolder.empty() || !branchfolders::RenameNoReplace(oldFolder, newFolder)) {
            result.message = WithName(kMsgFolderRename, formerName);
            return result;
        }
    }
    // Runs only on the later failures, and its own result is ignored.
    const auto undoRename = [&] {
        if (rename)
            branchfolders::RenameNoReplace(newFolder, oldFolder);
    };

    // Repaired before SetBrnInfo, because the list cannot change a damaged record. It comes after
    // the rename, so undoRename also covers a failed repair.
    if (!former.updateTime.IsValid() && !RepairRecord(formerName)) {
        undoRename();
        result.message = WithName(kMsgListWrite, formerName);
        return result;
    }
    _BranchDefinition_ManagementInformation record;
    record.name = newName;
    // The model cannot change: the branch's profile copy is of this model.
    record.ecrModel = former.ecrModel;
    record.customer = fields.customer;
    record.comment = fields.comment;
    if (!CDefBrnInfo().SetBrnInfo(nullptr, formerName, record)) {
        undoRename();
        result.message = WithName(kMsgListWrite, formerName);
        return result;
    }
    result.done = true;
    // The result name may differ from the typed name when a free variant was taken.
    result.name = newName;
    // Runs after the list write, so the log path moves only once the rename has taken hold.
    if (rename)
        MoveBranchLog(oldFolder, newFolder, former.ecrModel);
    _ScreenDefinition_CurrentInformation current;
    // The current selection follows only when it named the former branch (in any case). It keeps
    // its own stored ECR model.
    if (rename && ReadCurrent(current) && EqualNoCase(current.branchName, formerName) &&
        !WriteCurrent(newName, current.ecrModel))
        result.message = WithName(kMsgCurrentWrite, newName);
    return result;
}

BranchResult CBranchManageRules::Copy(std::string_view name)
{
    BranchResult result;
    result.name = name;
    _BranchDefinition_ManagementInformation info;
    // An unreadable branch gives done false with an empty message.
    if (!ReadBranch(name, info))
        return result;
    // The failure message is set up front and cleared only on success.
    result.message = WithName(kMsgCopyFailed, name);
    const std::string from = FolderPath(name);
    if (!branchfolders::IsFolder(from))
        return result;
    // Candidates run "Copy of name", "Copy (2) of name" and so on. An empty result gives an empty
    // path, and the copy fails below.
    const std::string newName = branchfolders::FreeCopyName(name, [this](const std::string& candidate) {
        return CDefBrnInfo::IsValidBrnName(candidate) && !branchfolders::Exists(FolderPath(candidate)) &&
               !BranchListed(candidate);
    });
    const std::string to = FolderPath(newName);
    if (to.empty() || !branchfolders::CopyFolder(from, to))
        return result;
    _BranchDefinition_ManagementInformation record;
    record.name = newName;
    record.ecrModel = info.ecrModel;
    record.customer = info.customer;
    record.comment = info.comment;
    // If the list write fails, the copied folder is removed, so no folder without a branch
    // remains.
    if (!CDefBrnInfo().AddBrnInfo(nullptr, record)) {
        branchfolders::RemoveAll(to);
        return result;
    }
    // Points the copy's profile log path from the source folder to the copy's folder.
    MoveBranchLog(from, to, info.ecrModel);
    result.done = true;
    result.message.clear();
    result.name = newName;
    return result;
}

void CBranchManageRules::MoveBranchLog(const std::string& oldFolder, const std::string& newFolder,
                                       const std::string& ecrModel) const
{
    // The profile copy names its log file by a full path; a log that lay in the branch's old
    // folder is now in the new one (the folder moved or was copied with it).
    const std::string profile = JexJoinPath(newFolder, ecrModel + ".ini");
    CCtrlCmn ini;
    std::string stored;
    // A missing profile or LOG entry leaves everything as it is. A failed write below is ignored
    // as well.
    if (!ini.GetIniFileString(profile, "SYSTEM", "LOG", stored))
        return;
    // Written only when RelocatedBranchLog yields a new value.
    if (const std::optional<std::string> moved = RelocatedBranchLog(stored, oldFolder, newFolder))
        ini.SetIniFileString(profile, "SYSTEM", "LOG", *moved);
}

BranchResult CBranchManageRules::MakeCurrent(std::string_view name)
{
    BranchResult result;
    result.name = name;
    _BranchDefinition_ManagementInformation info;
    // A branch that cannot be read is not made current, and no message is given.
    if (!ReadBranch(name, info))
        return result;
    if (!WriteCurrent(name, info.ecrModel)) {
        result.message = WithName(kMsgCurrentWrite, name);
        return result;
    }
    result.done = true;
    return result;
}

BranchDeleteCheck CBranchManageRules::CheckDelete(std::string_view name) const
{
    BranchDeleteCheck check;
    _ScreenDefinition_CurrentInformation current;
    // Without a readable current selection, the delete is refused outright and ask stays false.
    if (!ReadCurrent(current)) {
        check.message = WithName(kMsgDeleteFailed, name);
        return check;
    }
    // Without regard to case, as the branch list names branches: otherwise the current
    // selection could be left naming a branch that is gone.
    if (EqualNoCase(current.branchName, name)) {
        check.message = kMsgCurrentDelete;
        return check;
    }
    check.ask = true;
    check.message = WithName(kMsgDeleteAsk, name);
    return check;
}

BranchResult CBranchManageRules::Delete(std::string_view name)
{
    BranchResult result;
    result.name = name;
    result.message = WithName(kMsgDeleteFailed, name);
    _BranchDefinition_ManagementInformation info;
    // Repaired before deleting, because the list can only change a record it reads whole.
    if (!ReadBranch(name, info) || !RepairRecord(name))
        return result;
    const std::string uuid = m_makeUuid ? m_makeUuid() : std::string();
    const std::string folder = FolderPath(name);
    if (!IsUuidText(uuid) || folder.empty())
        return result;
    // The folder and its files stay beside the others under a name of their own; a branch
    // whose folder is already gone can still be deleted.
    const std::string kept = folder + "_" + uuid;
    // A folder that is already gone is not renamed, and the list entry is still deleted.
    const bool moved = branchfolders::Exists(folder);
    if (moved && !branchfolders::RenameNoReplace(folder, kept))
        return result;
    if (!CDefBrnInfo().DeleteBrnInfo(nullptr, name)) {
        // A failed list delete moves the folder back under its branch name.
        if (moved)
            branchfolders::RenameNoReplace(kept, folder);
        return result;
    }
    result.done = true;
    result.message.clear();
    return result;
}
