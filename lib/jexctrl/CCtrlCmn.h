#pragma once
// The small toolbox under every definition file of the suite: INI values, key listing,
// comma-separated values, the standard key names and folder helpers. The object has no
// state; create one wherever a helper is needed.

#include "JexTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One value to write with CCtrlCmn::SetIniFileStrings; with `erase`, the key is deleted instead
// (an empty key: the whole section).
struct CIniWrite {
    std::string section;
    std::string key;
    std::string value;
    bool erase = false;
};

class CCtrlCmn {
public:
    CCtrlCmn() = default;
    virtual ~CCtrlCmn() = default;

    // INI access. A missing key and an empty value both read as "not found".
    bool GetIniFileString(std::string_view file, std::string_view section, std::string_view key,
                          std::string& text) const;
    bool GetIniFileValue(std::string_view file, std::string_view section, std::string_view key,
                         int& value) const;
    // No value (nullopt) deletes the key; no key deletes the whole section.
    bool SetIniFileString(std::string_view file, std::string_view section,
                          std::optional<std::string_view> key,
                          std::optional<std::string_view> value) const;
    bool SetIniFileValue(std::string_view file, std::string_view section, std::string_view key,
                         int value) const;
    bool DelScrOrKeyIniFile(std::string_view file, std::string_view section,
                            std::optional<std::string_view> key = std::nullopt) const;
    void GetIniFileKeyList(std::string_view file, std::string_view section, CStringList& keys) const;
    // Writes several values (and deletions) in one replacement of the file, in the given order,
    // so that another program sees all of them or none, and a save of many keys costs one write.
    // Every value must read back exactly as written (IsIniValueExact); otherwise nothing is
    // written and the result is false.
    bool SetIniFileStrings(std::string_view file, const std::vector<CIniWrite>& writes) const;
    // Whether the readers give a value back exactly as written: no line break or NUL and at most
    // 2047 characters. (A value with blanks around it, or wrapped in matching quotes, is stored
    // in one more pair of quotes so that it reads back whole.)
    static bool IsIniValueExact(std::string_view value);

    // Standard key names.
    void MakeECRNoStr(std::uint16_t ecrNo, std::string& out) const;
    void MakePortNoStr(std::uint16_t portNo, std::string& out) const;
    void MakeFileNoStr(std::uint16_t fileNo, std::string& out) const;
    void MakeFldIDKeyStr(std::uint16_t fieldNo, std::string& out) const;
    void MakeFldLenKeyStr(std::uint16_t fieldNo, std::string& out) const;
    void MakePrtLogoSct(std::string_view model, std::string& out) const;
    std::int16_t GetECRNoFromStr(std::string_view text) const;

    // Comma-separated values: no quoting, blanks belong to the items.
    void DivideString(std::string_view text, char delimiter, CStringList& items) const;
    void DivCSVString(std::string_view text, CStringList& items) const;
    void DivCSVWord(std::string_view text, CWordArray& values) const;
    void DivCSVDWord(std::string_view text, CDWordArray& values) const;
    void CmbCSVAddVal(int value, std::string& text, int addComma) const;
    void CmbCSVAddStr(std::string_view item, std::string& text, int addComma) const;
    void CmbCSVWord(const CWordArray& values, std::string& text) const;
    void CmbCSVDWord(const CDWordArray& values, std::string& text) const;
    bool ChechValInArray(const CWordArray& values, std::uint16_t value) const;
    bool ChechValInArray(const CDWordArray& values, std::uint32_t value) const;

    // Paths and directories. Both '/' and '\' separate folders in paths given to these helpers.
    void GetFolderFromFullPath(std::string_view path, std::string& folder) const;
    bool GetExistFilePath(std::string_view fileName, std::string& folder) const;
    bool CheckExistDir(std::string_view path) const;
    bool CreateOneDir(std::string_view path) const;
};
