#pragma once
// An INI file read and parsed once, for readers that ask many keys of the same file in one
// operation (a model profile's fields, a branch's settings). It answers exactly as CCtrlCmn's
// readers do on the file as it was when loaded; it is never refreshed, so create one per
// operation and drop it. Writes still go through CCtrlCmn.

#include "JexTypes.h"

#include <memory>
#include <string>
#include <string_view>

class CIniFileImage {
public:
    CIniFileImage();
    ~CIniFileImage();
    CIniFileImage(CIniFileImage&&) noexcept;
    CIniFileImage& operator=(CIniFileImage&&) noexcept;

    // Reads and parses the file; false (and an empty image) when it cannot be read.
    bool Load(std::string_view path);
    // Parses bytes already in memory.
    void Parse(std::string bytes);

    // The same results as CCtrlCmn::GetIniFileString / GetIniFileValue / GetIniFileKeyList.
    bool GetIniFileString(std::string_view section, std::string_view key, std::string& text) const;
    bool GetIniFileValue(std::string_view section, std::string_view key, int& value) const;
    void GetIniFileKeyList(std::string_view section, CStringList& keys) const;
    bool HasSection(std::string_view section) const;

private:
    struct Data;
    std::unique_ptr<Data> m_data;
};
