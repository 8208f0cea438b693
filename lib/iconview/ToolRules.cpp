/*
 * Reads and writes the definition records shared by the tool programs: the branch bar, the change
 * of current branch, a model's function mask, and each screen's remembered line and terminal.
 * Every function creates the definition objects it needs locally and keeps no state between calls.
 * ToolReadBar and ToolChangeBranch both get their mask through ToolFunctions.
 */
#include "ToolRules.h"

#include "CDefBaseInfo.h"
#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"
#include "CJexAplaRules.h"

#include <charconv>
#include <cstdio>

ToolBar ToolReadBar()
{
    const JexAplaBar launcherBar = CJexAplaRules().ReadBar();
    ToolBar bar;
    bar.branches = launcherBar.branches;
    // When the launcher reports no current entry, the first branch is used; -1 only for an empty
    // list.
    bar.selected = launcherBar.selected >= 0 ? launcherBar.selected : (bar.branches.empty() ? -1 : 0);
    bar.ecrModel = launcherBar.ecrModel;
    bar.functions = ToolFunctions(bar.ecrModel);
    bar.branchListEnabled = bar.branches.size() >= 2;
    return bar;
}

std::uint32_t ToolFunctions(std::string_view model)
{
    std::uint32_t mask = 0;
    // The mask starts at 0 and is returned as GetECROrlakFunc leaves it.
    CDefBaseInfo().GetECROrlakFunc(model, mask);
    return mask;
}

ToolBranchChoice ToolChangeBranch(std::string_view name)
{
    ToolBranchChoice choice;
    _BranchDefinition_ManagementInformation info;
    // An invalid name or a missing record returns the default NoRecord with no model.
    if (!CDefBrnInfo::IsValidBrnName(name) || !CDefBrnInfo().GetBrnInfo(nullptr, name, info))
        return choice;
    choice.ecrModel = info.ecrModel;
    _ScreenDefinition_CurrentInformation current{std::string(name), info.ecrModel};
    // On a failed store the model is filled in but functions stays 0.
    if (!CDefScrInfo().SetScrCurrInfo(nullptr, current)) {
        choice.result = ToolBranchChange::NotStored;
        return choice;
    }
    choice.result = ToolBranchChange::Stored;
    choice.functions = ToolFunctions(info.ecrModel);
    return choice;
}

const char* ToolBranchMessage(ToolBranchChange change)
{
    switch (change) {
    case ToolBranchChange::Stored:
        return "";
    case ToolBranchChange::NoRecord:
        return "Select branch name not found.";
    case ToolBranchChange::NotStored:
        return "Now select branch cannot changed.";
    }
    return "";
}

std::int16_t ToolLeadingNumber(std::string_view text)
{
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    long long value = 0;
    // More digits than a number of an ECR can have wrap as the stored 16-bit value would.
    for (std::size_t i = 0; i < digits && i < 18; ++i)
        value = value * 10 + (text[i] - '0');
    return static_cast<std::int16_t>(value);
}

ToolLine ToolPreferredLine(std::uint32_t functions, DEFSCR_TYPE_SCRNO screen)
{
    ToolLine result;
    result.line = (functions & 0x1) ? 1 : (functions & 0x2) ? 2 : (functions & 0x4) ? 4 : 0;
    _ScreenDefinition_InterfaceTable table;
    // Without an entry the model's line is kept and terminal stays none.
    if (!CDefScrInfo().GetScrIFTab(nullptr, screen, table))
        return result;
    if (table.mask & DEFSCR_MASK_VALUE)
        result.line = table.selectValue;
    if ((result.line == 2 || result.line == 4) && (table.mask & DEFSCR_MASK_SELECT))
        result.terminal = ToolLeadingNumber(table.selectString);
    return result;
}

bool ToolStoreLine(DEFSCR_TYPE_SCRNO screen, std::int32_t line, std::int16_t terminal)
{
    _ScreenDefinition_InterfaceTable table;
    // Both mask bits are set, so the value and the text are written together.
    table.mask = DEFSCR_MASK_VALUE | DEFSCR_MASK_SELECT;
    table.selectValue = line;
    char text[16];
    // The buffer of 16 holds any 16-bit number in decimal.
    std::snprintf(text, sizeof text, "%d", int(terminal));
    table.selectString = text;
    return CDefScrInfo().SetScrIFTab(nullptr, screen, table);
}
