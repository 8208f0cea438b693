// Fuzz target of the branch list and screen definition readers. The input is the branch list
// file, a NUL byte, then the screen definition file. Every branch and screen is read (snapshots
// and direct reads); every screen section that was read is written to a fresh file and must
// read back exactly as it was read.

#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"
#include "FuzzScratch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

struct Installation {
    std::string root;
    std::string baseIni;   // data folder: root/Data
    std::string echoIni;   // data folder: root/Echo, where sections are written back

    Installation()
    {
        root = fuzzscratch::MakeFolder("jexfuzz");
        std::filesystem::create_directories(root + "/Data");
        std::filesystem::create_directories(root + "/Echo");
        baseIni = root + "/Base.ini";
        echoIni = root + "/Echo.ini";
        Write(baseIni, "[EXEC_ENV]\r\nROOT_PATH=" + root + "/Data\r\n[MENU_ENTRY]\r\nSOUND=ON\r\n"
                       "[MODULE_EXEC]\r\nFMT_ODTTM_MNG=%H\r\n");
        Write(echoIni, "[EXEC_ENV]\r\nROOT_PATH=" + root + "/Echo\r\n");
    }
    ~Installation()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    static void Write(const std::string& path, std::string_view bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
};

bool HasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// The INI reader trims blanks around a value and takes one pair of matching quotes off it, as
// the platform's did, so a text that begins or ends with either reads back without it.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a'; }
bool Faithful(std::string_view text)
{
    if (text.empty())
        return true;
    if (Blank(text.front()) || Blank(text.back()))
        return false;
    return !(text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.front() == text.back());
}
bool FaithfulTable(const _ScreenDefinition_InterfaceTable& table)
{
    bool ok = Faithful(table.selectString) && Faithful(table.select2String);
    for (const auto* list : {&table.columns, &table.columns2})
        for (const auto& col : *list)
            ok = ok && (col.title.empty() || !Blank(col.title.front()));
    return ok;
}

void CheckScreens(const Installation& inst)
{
    CDefScrInfo scr(inst.baseIni);
    const HSCRINFO handle = scr.CreateScrInfoHdl();
    if (!handle)
        std::abort();  // nothing in the file can make a snapshot fail
    _ScreenDefinition_CurrentInformation curr;
    _ScreenDefinition_FormatInformation fmt;
    if (!scr.GetScrCurrInfo(handle, curr) || !scr.GetScrFmtInfo(nullptr, fmt))
        std::abort();

    CDefScrInfo echo(inst.echoIni);
    for (int n = 0; n < DEFSCR_SCREEN_COUNT; ++n) {
        const auto scrNo = DEFSCR_TYPE_SCRNO(n);
        _ScreenDefinition_InterfaceTable fromHdl, fromFile;
        if (!scr.GetScrIFTab(handle, scrNo, fromHdl) || !scr.GetScrIFTab(nullptr, scrNo, fromFile))
            std::abort();
        if (!(fromHdl == fromFile))
            std::abort();

        std::filesystem::remove(inst.root + "/Echo/Orlak.ini");
        if (!echo.SetScrIFTab(nullptr, scrNo, fromFile)) {
            // Only a text the file cannot hold may be refused.
            bool nul = HasNul(fromFile.selectString) || HasNul(fromFile.select2String);
            for (const auto& col : fromFile.columns)
                nul = nul || HasNul(col.title);
            for (const auto& col : fromFile.columns2)
                nul = nul || HasNul(col.title);
            if (!nul || echo.GetLastError() != JEXCTRL_ERR_WRITE)
                std::abort();
            continue;
        }
        _ScreenDefinition_InterfaceTable back;
        if (!echo.GetScrIFTab(nullptr, scrNo, back))
            std::abort();
        if (!FaithfulTable(fromFile))
            continue;
        // Screen 0 starts from the installation menu, which differs between the two folders
        // when the section holds no menu key.
        if (scrNo == DEFSCR_SCREEN_ORLAK && !(fromFile.mask & DEFSCR_MASK_MENU))
            back.menu = fromFile.menu;
        if (!(back == fromFile))
            std::abort();
    }
    scr.CloseScrInfoHdl(handle);
}

void CheckBranches(const Installation& inst)
{
    CDefBrnInfo brn(inst.baseIni);
    const HBRNINFO handle = brn.CreateBrnInfoHdl();
    CStringList names;
    brn.GetBrnList(nullptr, names);
    for (const std::string& name : names) {
        _BranchDefinition_ManagementInformation info;
        const bool found = brn.GetBrnInfo(handle, name, info);
        if (found && (!CDefBrnInfo::IsValidBrnName(info.name) || !info.updateTime.IsValid() || info.ecrModel.empty()))
            std::abort();
    }
    brn.CloseBrnInfoHdl(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Installation inst;
    if (size > 64 * 1024)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view brnList = input.substr(0, split);
    const std::string_view scrDef = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    Installation::Write(inst.root + "/Data/DefList.ini", brnList);
    Installation::Write(inst.root + "/Data/Orlak.ini", scrDef);
    CheckBranches(inst);
    CheckScreens(inst);
    return 0;
}
