/*
 * Holds the state of the journal receive dialog as plain values. AddFile builds the engine's file
 * list and keeps its ending entry last. SetTerm loads the connection list and picks the ECR to
 * match, ChoiceStep moves that choice to a list entry, and GetTerm and PlanOk read the chosen
 * record. Start derives the line buttons from the same list, and ResultMessages maps a receive
 * result to message boxes.
 */
#include "RcvSelRules.h"

#include "CCutilProfile.h"

#include <utility>

// The list starts with one default TransferFile, which AddFile keeps last as the end of the list.
CRcvSelRules::CRcvSelRules() : m_files{TransferFile{}} {}

void CRcvSelRules::AddFile(std::int16_t fileNo)
{
    if (fileNo < 1)
        return;
    // Inserted before the last element so the end entry stays last. Adds keep their order, and
    // duplicates are kept.
    m_files.insert(m_files.end() - 1, TransferFile{fileNo, std::nullopt});
}

void CRcvSelRules::SetTerm(const _BaseDefinition_ConnectECRInformation& term)
{
    std::vector<_BaseDefinition_ConnectECRInformation> list;
    // Reads the list, then hands it to the other overload so both share the same matching.
    CCutilProfile(std::string()).GetBrnCnctInfo("", list);
    SetTerm(term, std::move(list));
}

void CRcvSelRules::SetTerm(const _BaseDefinition_ConnectECRInformation& term,
                           std::vector<_BaseDefinition_ConnectECRInformation> list)
{
    // Replacing the list makes any earlier choice meaningless, so the choice is reset before the
    // match.
    m_cnctList = std::move(list);
    m_hasCnctList = true;
    m_chosen = -1;
    for (std::size_t i = 0; i < m_cnctList.size(); ++i) {
        // Only a record with bit 0 of inUse set and the same number counts. Example: [3 not in
        // use, 3 in use] chooses position 1.
        if ((m_cnctList[i].inUse & 1u) && m_cnctList[i].ecrNo == term.ecrNo) {
            m_chosen = static_cast<int>(i);
            break;
        }
    }
}

void CRcvSelRules::GetTerm(_BaseDefinition_ConnectECRInformation& term) const
{
    if (const auto* record = ChosenRecord())
        term = *record;
}

_BaseDefinition_ConnectECRInformation CRcvSelRules::TermOfNumber(std::int16_t terminal)
{
    _BaseDefinition_ConnectECRInformation term;
    // ECR numbers start at 1, so number 0 is in no connection list.
    term.ecrNo = terminal < 0 ? 0 : static_cast<std::uint16_t>(terminal);
    return term;
}

const _BaseDefinition_ConnectECRInformation* CRcvSelRules::ChosenRecord() const
{
    return ValidPosition(m_chosen) ? &m_cnctList[static_cast<std::size_t>(m_chosen)] : nullptr;
}

int CRcvSelRules::ChoiceStep(int selected)
{
    // Entry positions index m_cnctList. Example: entries for records 0 and 2 with selected 1
    // choose record 2 and return 1.
    const std::vector<TransferEcrEntry> entries = EcrEntries();
    if (entries.empty())
        return -1;
    // An out-of-range selection, including -1, falls back to the first entry.
    if (selected < 0 || static_cast<std::size_t>(selected) >= entries.size())
        selected = 0;
    m_chosen = entries[static_cast<std::size_t>(selected)].position;
    return selected;
}

RcvSelStart CRcvSelRules::Start(std::int32_t functions, std::int32_t line) const
{
    const TransferLineStart lines = TransferStartLines(functions, line, !m_cnctList.empty());
    RcvSelStart start;
    start.onlineEnabled = lines.onlineEnabled;
    start.onlineChecked = lines.checked == kTransferLineOnline;
    start.inlineEnabled = lines.inlineEnabled;
    start.inlineChecked = lines.checked == kTransferLineInline;
    start.inlineListEnabled = lines.inlineListEnabled;
    start.ftpEnabled = lines.ftpEnabled;
    start.ftpChecked = lines.checked == kTransferLineFtp;
    start.ftpListEnabled = lines.ftpListEnabled;
    return start;
}

RcvSelOk CRcvSelRules::PlanOk(RcvSelLine checked, const std::string& branchName) const
{
    RcvSelOk ok;
    ok.target.branchName = branchName;
    switch (checked) {
    case RcvSelLine::None:
        ok.action = RcvSelOk::Action::NoLine;
        return ok;
    case RcvSelLine::Online:
        // Online needs no ECR, so the terminal is left unset.
        ok.action = RcvSelOk::Action::Receive;
        ok.target.line = ok.line = kTransferLineOnline;
        return ok;
    case RcvSelLine::Inline:
    case RcvSelLine::Ftp:
        break;
    }
    // With no ECR in use both lists are empty and nothing can be chosen: the receive would go
    // to no ECR at all, so it is refused the same way as a list left without a choice.
    const auto* record = ChosenRecord();
    // Covers both an empty list and a list left without a choice.
    if (!record) {
        ok.action = RcvSelOk::Action::NotSelectTerm;
        return ok;
    }
    ok.action = RcvSelOk::Action::Receive;
    ok.target.line = ok.line = checked == RcvSelLine::Ftp ? kTransferLineFtp : kTransferLineInline;
    ok.target.terminal = record->ecrNo;
    if (checked == RcvSelLine::Ftp) {
        ok.target.loginName = record->loginName;
        ok.target.password = record->password;
    }
    // Only a network line passes its ECR number back to the caller as the terminal.
    ok.setsTerminal = true;
    ok.terminal = static_cast<std::int16_t>(record->ecrNo);
    return ok;
}

std::vector<RcvSelMessage> CRcvSelRules::ResultMessages(int result)
{
    if (result == 0 || result == kTransferCancelled)
        return {};
    std::vector<RcvSelMessage> messages;
    // The no-line result gets a warning with its value, for example "UnKnown Error value=32768",
    // before the error box.
    if (result == kNoLineResult)
        messages.push_back({false, UnknownErrorText(static_cast<unsigned>(result))});
    messages.push_back({true, std::string(kMsgCommunicationError)});
    return messages;
}

std::vector<RcvSelMessage> CRcvSelRules::ResultMessages(const TransferOutcome& transferred)
{
    // Success and cancel show nothing, and every other code shows only the communication error.
    if (transferred.code == TransferCode::Ok || transferred.code == TransferCode::Cancelled)
        return {};
    return {{true, std::string(kMsgCommunicationError)}};
}

std::string CRcvSelRules::UnknownErrorText(unsigned value)
{
    return "UnKnown Error value=" + std::to_string(value);
}
