#pragma once
// What branch management does, without a window: the rows and columns of the branch list,
// and adding, changing, copying, deleting a branch and making it the current one, with the
// branch list, the branch folders and the current selection kept in step. Every operation
// reads the definition files afresh and writes at once; the object keeps nothing else.
//
// Texts are bytes as the definition files hold them; messages are ready to show (bytes too).

#include "BranchDefinitionRecords.h"
#include "ScreenDefinitionRecords.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One row of the branch list.
struct BranchListRow {
    std::string name;
    std::string ecrModel;
    std::string customer;
    std::string comment;
    std::string updateText;    // empty when the stored update time is damaged
    std::int32_t sortKey = 0;  // seconds from 2000-01-01 00:00:00 to the update time
    bool current = false;      // the current branch, named without regard to case

    bool operator==(const BranchListRow&) const = default;
};

// One column of the branch list as shown.
struct BranchListColumn {
    std::string title;
    int width = 0;
    int alignment = 0;  // 0 left, 1 centred, 2 right
    bool dateSort = false;

    bool operator==(const BranchListColumn&) const = default;
};

// The four texts of the branch property dialog.
struct BranchFields {
    std::string name;
    std::string ecrModel;
    std::string customer;
    std::string comment;
};

// The end of one operation: whether it was done, what to tell the operator (may be empty),
// and the branch's name afterwards.
struct BranchResult {
    bool done = false;
    std::string message;
    std::string name;
};

// What delete must do before it acts: stop with a message, or ask.
struct BranchDeleteCheck {
    bool ask = false;
    std::string message;  // the box to show (the question when ask is true)
};

class CBranchManageRules {
public:
    using UuidMaker = std::function<std::string()>;

    static constexpr std::size_t kMinNameBytes = 1;
    static constexpr std::size_t kMaxNameBytes = 128;
    static constexpr int kColumnCount = 5;
    static constexpr std::int32_t kDamagedSortKey = INT32_MIN;
    static constexpr std::string_view kDefaultDateFormat = "%d/%m/%Y %H:%M:%S";

    static constexpr std::string_view kMsgNameLength = "Please input branch name from %d to %d bytes.";
    static constexpr std::string_view kMsgExists = "The branch is already exist.";
    static constexpr std::string_view kMsgCurrentDelete = "Current branch can not be deleted.";
    static constexpr std::string_view kMsgDeleteAsk = "Branch %s\n\nAre you sure to delete?";
    static constexpr std::string_view kMsgDeleteFailed = "Branch %s\n\nDeletion failure.";
    static constexpr std::string_view kMsgNameChars =
        "A branch name cannot hold control characters or any of = [ ] / \\ < > : \" | ? *, "
        "cannot begin with ; or #, cannot begin or end with a blank, cannot be made of dots "
        "only and cannot be BRANCH_LIST.";
    static constexpr std::string_view kMsgTextTooLong =
        "Customer and comment can hold at most 2047 bytes each and no line break.";
    static constexpr std::string_view kMsgNoModel = "Please select an ECR model.";
    static constexpr std::string_view kMsgFolderCreate = "Branch %s\n\nThe branch folder could not be created.";
    static constexpr std::string_view kMsgFolderRename = "Branch %s\n\nThe branch folder could not be renamed.";
    static constexpr std::string_view kMsgListWrite = "Branch %s\n\nThe branch list could not be written.";
    static constexpr std::string_view kMsgCurrentWrite =
        "Branch %s\n\nThe current branch could not be written to the screen definition.";
    static constexpr std::string_view kMsgCopyFailed = "Branch %s\n\nThe branch could not be copied.";

    // UUIDs for deleted folders come from the given maker; by default a random one.
    CBranchManageRules();
    explicit CBranchManageRules(UuidMaker makeUuid);

    // --- The list ---
    // The management date format of the screen definition, or the built-in one.
    std::string DateFormat() const;
    // One row per branch of the branch list, in list order. A branch whose record is damaged
    // (its update time, say) is listed with what could be read.
    std::vector<BranchListRow> ReadRows() const;
    static std::int32_t SortKey(const CJexDateTime& time);
    // The time in the strftime-style format; empty for an invalid time.
    static std::string FormatTime(const CJexDateTime& time, std::string_view format);
    // The five columns: the defaults, overridden in order by a stored column list.
    static std::vector<BranchListColumn> Columns(const ScreenColumnList* stored);
    // The entry written when the window closes: its rectangle and, when the window opened with
    // a stored column list, that list with the widths the list has now.
    static _ScreenDefinition_InterfaceTable ClosingTable(const _ScreenDefinition_Rect& rect,
                                                         const std::optional<ScreenColumnList>& kept,
                                                         const std::vector<int>& widths);

    // Column widths that show the last column (the update time) whole in `available` pixels:
    // `wanted` holds each column's width (at least its set width, more where its texts need it);
    // when they do not fit together, the comment and then the customer column give up room, each
    // down to `floor`. Columns narrower than `floor` keep their width.
    static std::vector<int> FitColumnWidths(std::vector<int> wanted, int available, int floor);
    static constexpr int kShrinkFloor = 80;
    // Where and how large the window opens: the stored rectangle when it is at least the given
    // minimum size and fits on one of the screens where it lies; none otherwise.
    static std::optional<_ScreenDefinition_Rect> WindowRect(const _ScreenDefinition_Rect& stored, int minWidth,
                                                            int minHeight,
                                                            std::span<const _ScreenDefinition_Rect> screens);

    // --- Reading ---
    bool ReadCurrent(_ScreenDefinition_CurrentInformation& current) const;
    // Whether the current branch names a branch of the list.
    bool CurrentBranchExists() const;
    // A branch's record; also one whose stored update time is damaged (then invalid).
    bool ReadBranch(std::string_view name, _BranchDefinition_ManagementInformation& info) const;
    // The selectable ECR models, sorted.
    std::vector<std::string> EcrModels() const;
    // The folder of a branch; empty when none can be had.
    std::string FolderPath(std::string_view name) const;

    // --- Changes ---
    // The checks of the property dialog's fields; a message when one fails.
    static std::string CheckFields(const BranchFields& fields);
    BranchResult Add(const BranchFields& fields);
    BranchResult Edit(std::string_view formerName, const BranchFields& fields);
    BranchResult Copy(std::string_view name);
    BranchResult MakeCurrent(std::string_view name);
    BranchDeleteCheck CheckDelete(std::string_view name) const;
    BranchResult Delete(std::string_view name);

    // The message with %s replaced by the name (as it stands, never read as a format).
    static std::string WithName(std::string_view message, std::string_view name);

private:
    // Whether a branch of that name (any case) is in the list, also a damaged one.
    bool BranchListed(std::string_view name) const;
    // Rewrites a record whose update time is damaged, so that the branch list can change it.
    bool RepairRecord(std::string_view name) const;
    bool WriteCurrent(std::string_view name, std::string_view ecrModel) const;
    // The profile copy's transfer log follows a branch folder that was renamed or copied.
    void MoveBranchLog(const std::string& oldFolder, const std::string& newFolder, const std::string& ecrModel) const;

    UuidMaker m_makeUuid;
};
