#pragma once
// The suite's functions as the launcher offers them. Each has one bit of the function mask, one
// picture button of the launcher's 3 x 3 grid and one menu item; the table below is the one
// place that ties them together, in the order the launcher applies a mask.

#include <cstdint>
#include <span>
#include <string_view>

enum class JexAplaFunc { Brmn, Pgmn, Ejmn, Sdmn, Grmnl, Grmnk, Pemn, Vrmn };

enum class JexAplaMenu { Function, Help };

struct JexAplaFuncInfo {
    JexAplaFunc func;
    std::uint32_t bit;
    int row;     // grid cell, counted from 0
    int column;
    JexAplaMenu menu;
    std::string_view menuText;
    std::string_view program;  // tool program in the launcher's folder; empty for a screen
    std::string_view name;     // "Brmn": names the button, the menu item and the picture
};

// Functions in table order (the order in which the launcher applies a mask).
std::span<const JexAplaFuncInfo> JexAplaFunctions();
const JexAplaFuncInfo& JexAplaFuncOf(JexAplaFunc func);

// Cell of the ninth button, which is never shown and does nothing: the grid keeps its place.
inline constexpr int kJexAplaUnusedRow = 2;
inline constexpr int kJexAplaUnusedColumn = 1;

// Branch management and version information: offered when a branch enables nothing, so that
// the operator can always reach branch management.
inline constexpr std::uint32_t kJexAplaDefaultMask = 0x401;

// The mask the launcher applies for a branch's enable mask.
std::uint32_t JexAplaEffectiveMask(std::uint32_t enableMask);

// The functions this build has: every screen of the library, and each tool program that the
// build makes. A function it lacks is never offered, whatever a branch enables.
std::uint32_t JexAplaBuiltMask();
// Whether this build makes the graphic message sender.
bool JexAplaHasGraphicMessageTool();
inline constexpr std::string_view kJexAplaGmsgProgram = "GMSG_TOOL";

// Picture of a function's button and the suite's icon, as resource paths.
const char* JexAplaPicture(JexAplaFunc func);
inline constexpr const char* kJexAplaSuiteIcon = ":/jexscr/launcher/orlak.png";
