/*
 * Holds the fixed table of the launcher's eight functions and answers lookups on it. JexAplaFuncOf
 * and JexAplaPicture index kFunctions and kPictures by the enum value, so both arrays must stay in
 * enum order. The built mask combines the table's bits with the build switches, and the effective
 * mask replaces an empty branch mask with the default.
 */
#include "JexAplaFunctions.h"

#include <array>

namespace {

// The bits are not contiguous: 0x008, 0x080 and 0x200 belong to no function, and row 2, column 1
// has no entry. An empty program string marks a screen of this library.
constexpr std::array<JexAplaFuncInfo, 8> kFunctions{{
    {JexAplaFunc::Brmn, 0x001, 0, 0, JexAplaMenu::Function, "Branch Management(&B)...", "", "Brmn"},
    {JexAplaFunc::Pgmn, 0x002, 0, 1, JexAplaMenu::Function, "Auto Pgm Maintenance(&P)...", "Jex_Autopgm", "Pgmn"},
    {JexAplaFunc::Ejmn, 0x004, 0, 2, JexAplaMenu::Function, "Electronic Journal Z(&E)...", "Jex_Ej", "Ejmn"},
    {JexAplaFunc::Sdmn, 0x010, 1, 0, JexAplaMenu::Function, "Sound(&S)...", "", "Sdmn"},
    {JexAplaFunc::Grmnl, 0x020, 1, 1, JexAplaMenu::Function, "Graphic LOGO(&G)...", "", "Grmnl"},
    {JexAplaFunc::Grmnk, 0x040, 1, 2, JexAplaMenu::Function, "Touch Key(&T)...", "", "Grmnk"},
    {JexAplaFunc::Pemn, 0x100, 2, 0, JexAplaMenu::Function, "Full Check Window(&C)...", "Jex_FullChkWnd", "Pemn"},
    {JexAplaFunc::Vrmn, 0x400, 2, 2, JexAplaMenu::Help, "About Orlak(&A)...", "", "Vrmn"},
}};

// Indexed by enum value, so each picture sits in the same position as its function in kFunctions.
constexpr std::array<const char*, 8> kPictures{
    ":/jexscr/launcher/brmn.png",  ":/jexscr/launcher/pgmn.png",  ":/jexscr/launcher/ejmn.png",
    ":/jexscr/launcher/sdmn.png",  ":/jexscr/launcher/grmnl.png", ":/jexscr/launcher/grmnk.png",
    ":/jexscr/launcher/pemn.png",  ":/jexscr/launcher/vrmn.png",
};

// Set by the build for each tool program it makes (1) or not (0).
#ifndef JEX_BUILT_AUTOPGM
#define JEX_BUILT_AUTOPGM 1
#endif
#ifndef JEX_BUILT_EJ
#define JEX_BUILT_EJ 1
#endif
#ifndef JEX_BUILT_FULLCHKWND
#define JEX_BUILT_FULLCHKWND 1
#endif
#ifndef JEX_BUILT_GMSG
#define JEX_BUILT_GMSG 1
#endif

// Only the three functions with a tool program depend on the build switches; every other function
// counts as built.
bool Built(JexAplaFunc func)
{
    switch (func) {
    case JexAplaFunc::Pgmn:
        return JEX_BUILT_AUTOPGM != 0;
    case JexAplaFunc::Ejmn:
        return JEX_BUILT_EJ != 0;
    case JexAplaFunc::Pemn:
        return JEX_BUILT_FULLCHKWND != 0;
    default:
        return true;  // a screen of this library
    }
}

} // namespace

std::span<const JexAplaFuncInfo> JexAplaFunctions()
{
    return kFunctions;
}

const JexAplaFuncInfo& JexAplaFuncOf(JexAplaFunc func)
{
    return kFunctions[static_cast<std::size_t>(func)];
}

std::uint32_t JexAplaEffectiveMask(std::uint32_t enableMask)
{
    // A mask of 0 becomes 0x401, which by the table's bits is Brmn and Vrmn. Any other mask is
    // used as given, including bits that no function has.
    return enableMask == 0 ? kJexAplaDefaultMask : enableMask;
}

std::uint32_t JexAplaBuiltMask()
{
    // With every switch at 1 the result is 0x577, the OR of all eight bits in the table.
    std::uint32_t mask = 0;
    for (const JexAplaFuncInfo& info : kFunctions)
        if (Built(info.func))
            mask |= info.bit;
    return mask;
}

bool JexAplaHasGraphicMessageTool()
{
    // The graphic message sender has no entry in the table, so it has no bit and no button.
    return JEX_BUILT_GMSG != 0;
}

const char* JexAplaPicture(JexAplaFunc func)
{
    return kPictures[static_cast<std::size_t>(func)];
}
