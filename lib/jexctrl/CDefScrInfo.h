#pragma once
// Keeps the screen definition ("Orlak.ini" in the data folder): the branch and ECR model the
// operator works on, shared by every program of the suite; the date formats shown on screens;
// and one section per screen with its menu switches, window position, list columns and last
// selections. Builds the default file of a new installation and deletes the file.
//
// Texts that could not be read back whole (a line break, more than 2047 characters, or a
// column title holding the comma that separates the column's items) are refused with
// JEXCTRL_ERR_WRITE before anything is written.

#include "CDefBaseInfo.h"
#include "ScreenDefinitionRecords.h"

#include <cstdint>
#include <string>
#include <string_view>

class CIniFileImage;

// Snapshot of the screen definition, owned by the caller from CreateScrInfoHdl to CloseScrInfoHdl.
struct ScrInfoSnapshot;
using HSCRINFO = ScrInfoSnapshot*;

class CDefScrInfo : public CDefBaseInfo {
public:
    CDefScrInfo();
    explicit CDefScrInfo(std::string baseDefPath);

    // This class's own last error; the base definition's is CDefBaseInfo::GetLastError().
    JEXCTRL_ERRNO GetLastError() const { return m_lastError; }
    const std::string& GetScrDefPath() const { return m_scrDefPath; }

    // An empty root means the data folder of the base definition.
    JEXCTRL_ERRNO MakeScrDefFullPath(std::string_view root, std::string& path);
    static bool GetSctNmFromScrNo(DEFSCR_TYPE_SCRNO scrNo, std::string& section);

    // Both names are left as they were when no path can be had (empty path = this file).
    void GetCurrBrnAndECR(std::string_view scrDefPath, std::string& branch, std::string& ecrModel);
    bool GetScrCurrInfo(HSCRINFO handle, _ScreenDefinition_CurrentInformation& info);
    [[nodiscard]] bool SetScrCurrInfo(HSCRINFO handle, const _ScreenDefinition_CurrentInformation& info);
    // A format missing from the screen definition comes from the base definition.
    bool GetScrFmtInfo(HSCRINFO handle, _ScreenDefinition_FormatInformation& info);
    [[nodiscard]] bool SetScrFmtInfo(HSCRINFO handle, const _ScreenDefinition_FormatInformation& info);

    JEXCTRL_ERRNO GetOneScrInfo(std::string_view scrDefPath, DEFSCR_TYPE_SCRNO scrNo,
                                _ScreenDefinition_WindowInformation& info);
    // keyFormat holds one "%d", replaced by index + 1; true when the value has two items or more.
    bool GetOneColInfo(std::string_view scrDefPath, std::string_view section, std::string_view keyFormat,
                       int index, _ScreenDefinition_ColumnInformation& column);
    bool GetScrIFTab(HSCRINFO handle, DEFSCR_TYPE_SCRNO scrNo, _ScreenDefinition_InterfaceTable& table);
    [[nodiscard]] bool SetScrIFTab(HSCRINFO handle, DEFSCR_TYPE_SCRNO scrNo,
                                   const _ScreenDefinition_InterfaceTable& table);
    bool IsMenuShowOn(HSCRINFO handle, std::uint32_t bits);

    [[nodiscard]] HSCRINFO CreateScrInfoHdl();
    void CloseScrInfoHdl(HSCRINFO handle);

    [[nodiscard]] bool CreateDefault();
    [[nodiscard]] bool RemoveScrInfo();

private:
    // Each reads from one parsed image of the file, so that a snapshot is one state of it.
    static JEXCTRL_ERRNO _Create_ScrCurr(_ScreenDefinition_CurrentInformation& curr, const CIniFileImage& file);
    JEXCTRL_ERRNO _Create_ScrFmt(_ScreenDefinition_FormatInformation& fmt, const CIniFileImage& file);
    JEXCTRL_ERRNO _Create_ScrWnd(ScrInfoSnapshot& snap, const CIniFileImage& file);
    static void _Init_ScrWnd(_ScreenDefinition_WindowInformation& info);
    static void _Clear_ScrWnd(ScrInfoSnapshot& snap);
    static void _Init_ScrWIF(_ScreenDefinition_InterfaceTable& table);

    JEXCTRL_ERRNO RefreshPath();
    void ReadScreen(const CIniFileImage& file, DEFSCR_TYPE_SCRNO scrNo, _ScreenDefinition_WindowInformation& info);
    static bool ReadColumn(const CIniFileImage& file, std::string_view section, std::string_view keyFormat, int index,
                           _ScreenDefinition_ColumnInformation& column);
    static void ReadColumns(const CIniFileImage& file, std::string_view section, std::string_view countKey,
                            std::string_view keyFormat, std::optional<ScreenColumnList>& columns);
    JEXCTRL_ERRNO WriteGroups(const std::string& section, const _ScreenDefinition_InterfaceTable& table);
    JEXCTRL_ERRNO WriteDefaultContent();
    bool Fail(JEXCTRL_ERRNO code);

    JEXCTRL_ERRNO m_lastError = JEXCTRL_OK;
    std::string m_scrDefPath;
};
