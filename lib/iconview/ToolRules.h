#pragma once
// What the two tool programs (auto program maintenance and electronic journal) decide alike,
// without a window: their branch bar over the definition files, the line and ECR a transfer
// dialog starts on and what is remembered of it afterwards, and where the main window opens.

#include "ScreenDefinitionRecords.h"
#include "JexTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The branch bar as it is to be shown.
struct ToolBar {
    CStringList branches;       // sorted as the operator reads them
    int selected = -1;          // the current branch's entry, else the first; -1 when no branch
    std::string ecrModel;       // the current branch's model
    std::uint32_t functions = 0;  // the model's function mask (lines, CF card)
    bool branchListEnabled = false;  // at least two branches
};
ToolBar ToolReadBar();

enum class ToolBranchChange { Stored, NoRecord, NotStored };
struct ToolBranchChoice {
    ToolBranchChange result = ToolBranchChange::NoRecord;
    std::string ecrModel;         // the chosen branch's model (when it has a record)
    std::uint32_t functions = 0;  // its function mask (when stored)
};
// Makes a branch the current one of the whole suite, with the model its record gives it.
ToolBranchChoice ToolChangeBranch(std::string_view name);
// "Select branch name not found." / "Now select branch cannot changed." ("" for Stored).
const char* ToolBranchMessage(ToolBranchChange change);

// The line and ECR a transfer dialog starts on: the first line the model offers (Online,
// Inline, FTP), replaced by the line remembered in the screen's entry when it has one; for the
// network lines the remembered ECR number (the digits that start the remembered text, 0 when
// there are none). terminal is none when nothing was remembered.
struct ToolLine {
    std::int32_t line = 0;
    std::optional<std::int16_t> terminal;
};
ToolLine ToolPreferredLine(std::uint32_t functions, DEFSCR_TYPE_SCRNO screen);
// Remembers the line and ECR a dialog ended with (nothing else of the screen's entry).
bool ToolStoreLine(DEFSCR_TYPE_SCRNO screen, std::int32_t line, std::int16_t terminal);

// The leading decimal digits of a text as a number; 0 when it does not start with a digit.
std::int16_t ToolLeadingNumber(std::string_view text);

// The function mask of an ECR model (lines and CF card of the base definition).
std::uint32_t ToolFunctions(std::string_view model);
