#pragma once
// What the journal receive dialog decides, without a window: the journal files asked for, the
// current branch's connected ECRs and the one chosen, what the two ECR lists show, which line
// buttons are offered and checked at start, what "OK" hands the transfer engine and which
// messages follow its result.

#include "BaseDefinitionRecords.h"
#include "EcrTransferPlan.h"
#include "TransferLineRules.h"
#include "TransferOutcome.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The line button the operator has checked.
enum class RcvSelLine { None, Online, Inline, Ftp };

// The line buttons and ECR lists as the dialog opens.
struct RcvSelStart {
    bool onlineEnabled = false;
    bool onlineChecked = false;
    bool inlineEnabled = false;
    bool inlineChecked = false;
    bool inlineListEnabled = false;
    bool ftpEnabled = false;
    bool ftpChecked = false;
    bool ftpListEnabled = false;

    bool operator==(const RcvSelStart&) const = default;
};

// A box to show after "OK": a stop icon for errors, a warning otherwise.
struct RcvSelMessage {
    bool error = false;
    std::string text;

    bool operator==(const RcvSelMessage&) const = default;
};

// What "OK" does with the checked line.
struct RcvSelOk {
    enum class Action {
        Receive,        // receive with `target`, then `line` (and `terminal` when set) are the caller's
        NotSelectTerm,  // a network line without a chosen ECR: nothing starts
        NoLine,         // no line checked: nothing starts, the no-line result is reported
    };
    Action action = Action::NoLine;
    TransferTarget target;
    std::int32_t line = 0;
    bool setsTerminal = false;
    std::int16_t terminal = -1;
};

class CRcvSelRules {
public:
    // The result of "OK" when no line is checked.
    static constexpr int kNoLineResult = 0x8000;

    static constexpr std::string_view kMsgNotSelectTerm = "Not Select Term";
    static constexpr std::string_view kMsgCommunicationError = "Communication error.";

    CRcvSelRules();

    // --- journal files ---
    // Numbers below 1 are not journal files: 0 ends the list, so it would hide every number
    // added after it, and a negative number names no file.
    void AddFile(std::int16_t fileNo);
    // The numbers added, ended by number 0.
    const std::vector<TransferFile>& Files() const { return m_files; }

    // --- connected ECRs ---
    // Reads the current branch's connection list; the first record in use with the number of
    // `term` becomes the chosen ECR (none when no record matches).
    void SetTerm(const _BaseDefinition_ConnectECRInformation& term);
    // The same over a list already read.
    void SetTerm(const _BaseDefinition_ConnectECRInformation& term,
                 std::vector<_BaseDefinition_ConnectECRInformation> list);
    // The chosen ECR's whole record into `term`; `term` stays as it was when none is chosen.
    void GetTerm(_BaseDefinition_ConnectECRInformation& term) const;
    // False until SetTerm was called.
    bool HasCnctList() const { return m_hasCnctList; }
    // The record whose number is `terminal`; a negative number matches no ECR.
    static _BaseDefinition_ConnectECRInformation TermOfNumber(std::int16_t terminal);

    const std::vector<_BaseDefinition_ConnectECRInformation>& CnctList() const { return m_cnctList; }
    // A position in the connection list, -1 for none.
    int Chosen() const { return m_chosen; }
    const _BaseDefinition_ConnectECRInformation* ChosenRecord() const;

    // --- ECR lists ---
    // The entries both ECR lists show: every record in use, in list order.
    std::vector<TransferEcrEntry> EcrEntries() const { return TransferEcrEntries(m_cnctList); }
    // The choice step of an ECR list with `selected` entry (-1 none): the entry that is to be
    // selected afterwards (the first when none was), -1 when the list has no entries and
    // nothing changes. The entry's record becomes the chosen ECR.
    int ChoiceStep(int selected);

    // --- line buttons ---
    // The buttons and lists at start for the offered `functions` and the preferred `line`.
    RcvSelStart Start(std::int32_t functions, std::int32_t line) const;

    // --- "OK" ---
    RcvSelOk PlanOk(RcvSelLine checked, const std::string& branchName) const;
    // The boxes that follow a receive result (none for success), in the order shown.
    static std::vector<RcvSelMessage> ResultMessages(int result);
    static std::vector<RcvSelMessage> ResultMessages(const TransferOutcome& transferred);
    static std::string UnknownErrorText(unsigned value);

private:
    bool ValidPosition(int position) const
    {
        return position >= 0 && static_cast<std::size_t>(position) < m_cnctList.size();
    }

    std::vector<TransferFile> m_files;
    std::vector<_BaseDefinition_ConnectECRInformation> m_cnctList;
    bool m_hasCnctList = false;
    int m_chosen = -1;
};
