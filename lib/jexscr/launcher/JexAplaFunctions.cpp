#include "JexAplaFunctions.h"

#include <array>

namespace {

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

constexpr std::array<const char*, 8> kPictures{
    ":/jexscr/launcher/brmn.png",  ":/jexscr/launcher/pgmn.png",  ":/jexscr/launcher/ejmn.png",
    ":/jexscr/launcher/sdmn.png",  ":/jexscr/launcher/grmnl.png", ":/jexscr/launcher/grmnk.png",
    ":/jexscr/launcher/pemn.png",  ":/jexscr/launcher/vrmn.png",
};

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
    return enableMask == 0 ? kJexAplaDefaultMask : enableMask;
}

const char* JexAplaPicture(JexAplaFunc func)
{
    return kPictures[static_cast<std::size_t>(func)];
}
