#pragma once
// Reads and writes an ECR model profile: the INI file that says which programming files a
// model has, which of them are data files, what every field of their records is, how tax
// tables, bitmaps and bit fields are laid out, and how the branch's ECRs are reached. Each
// branch works on its own copy of its model's base profile, made when the branch is created.
//
// Every operation reads the file afresh when it starts and keeps nothing but the few members
// below between calls; every write is on disk when the call returns. The object is meant to
// live as long as one screen or one open document.

#include "CField.h"
#include "CFileInf.h"
#include "CTitle.h"
#include "JexTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CBitField;
class CIniFileImage;

class CCutilProfile {
public:
    // The profile of the current branch of the screen definition.
    CCutilProfile();
    explicit CCutilProfile(std::string profilePath);
    virtual ~CCutilProfile();

    CCutilProfile(const CCutilProfile&) = default;
    CCutilProfile& operator=(const CCutilProfile&) = default;

    // Largest profile the suite accepts without a warning.
    static constexpr std::uintmax_t kMaxProfileSize = 65536;

    const std::string& GetProfilePath() const { return m_profilePath; }
    // The program editor's "/S" switch: show and allow editing of every field.
    void SetAllFields(bool on) { m_allFields = on ? 1 : 0; }
    bool GetAllFields() const { return m_allFields != 0; }
    std::int32_t GetRecCount() const { return m_recCount; }
    bool GetSpecialFlag() const { return m_special != 0; }
    // Bit-field identifiers collected by GetPGMField, in the order they were met.
    const std::vector<std::int32_t>& GetBitFieldIds() const { return m_bitFieldIds; }

    // --- Location and existence ---
    // The profile path of a branch (empty name = the current branch); empty, and false, when it
    // cannot be had.
    bool MakeECRInfoPath(std::string_view branch, std::string& path) const;
    void ChangeECRInfoPath(std::string_view path);
    void GetOrgPath(std::string& folder) const;
    bool ProfileExist() const;
    bool CheckCutilFileSize() const;
    [[nodiscard]] bool CreateFromBaseInfo(std::string_view branch, std::string_view model);
    bool MakeInstEnvFol(std::string& folder) const;
    bool MakeBrnFolPath(std::string_view branch, std::string& folder) const;

    // --- Files and titles ---
    void GetPGMFile(CWordArray& files) const;
    void GetDataFiles(CWordArray& files) const;
    void GetMemoryFile(CWordArray& files) const;
    void GetPGMIcon(CWordArray& icons) const;
    [[nodiscard]] bool SetPGMIcon(const CWordArray& icons) const;
    void GetPGMFileTitles(CTitleList& titles) const;
    [[nodiscard]] bool SetPGMFileTitles(const CTitleList& titles) const;
    void GetPGMIconTitles(CTitleList& titles) const;
    [[nodiscard]] bool SetPGMIconTitles(const CTitleList& titles) const;
    void GetFieldTitle(CTitleList& titles) const;
    [[nodiscard]] bool SetFieldTitle(const CTitleList& titles) const;
    bool GetPGMFileTitle(std::string_view file, std::string& title) const;
    bool GetPGMIconTitle(std::string_view file, std::string& title) const;
    bool GetXZFileTitle(std::string_view file, std::string& title) const;
    static std::string GetFileName(std::string_view file);
    static void GetFileNum(std::string_view section, std::string& number);
    bool GetFileInf(std::string_view file, CFileInf& inf) const;
    int GetScreenType(std::string_view file) const;
    bool GetBmpSize(std::string_view file, int& width, int& height) const;
    int GetRateForm(std::string_view file) const;
    int GetBPCount(std::string_view file) const;
    [[nodiscard]] bool SetBPCount(std::string_view file, int count) const;
    bool GetBPS(std::string_view file) const;
    int GetBPSNum(std::string_view file) const;
    int GetBPSCount(std::string_view file) const;
    [[nodiscard]] bool SetBPSCount(std::string_view file, int count) const;
    void GetFieldInf(std::string_view key, CWordArray& ids) const;
    void GetTaxTable(std::string_view file, CFieldList& fields) const;
    [[nodiscard]] bool SetTaxTable(std::string_view file, std::string_view key, std::string_view label) const;

    // --- Fields (a file number means "FILE%03dP.TXT") ---
    void GetPGMField(std::string_view file, CFieldList& fields);
    void GetPGMField(int fileNo, CFieldList& fields);
    void GetPGMField2(std::string_view file, CFieldList& fields) const;
    void GetPGMField2(int fileNo, CFieldList& fields) const;
    [[nodiscard]] bool SetPGMField(std::string_view file, CFieldList& fields) const;
    [[nodiscard]] bool SetPGMField(int fileNo, CFieldList& fields) const;
    [[nodiscard]] bool SetPGMField2(std::string_view file, CFieldList& fields) const;
    [[nodiscard]] bool SetPGMField2(int fileNo, CFieldList& fields) const;

    // --- Bit fields (CCutilProfileBits.cpp), called in this order when a file is opened ---
    bool IsBitInfoExists(std::string_view file, CFieldList& fields) const;
    bool IsSpecialBITFile(std::string_view file);
    bool CheckRecCount(int recCount, std::string_view file);
    bool GetBITField(std::string_view file, CBitField& model, const CFieldList& fields) const;
    void GetNibbleAttributes(int digit, int layout, CBitField& model, std::string_view section) const;
    bool GetSpecialBITFieldValues(const std::vector<std::int32_t>& ids, std::string_view section,
                                  CBitField& model, const CFieldList& fields) const;
    static void FillDigitsArray(std::string_view marks, std::vector<std::int32_t>& digits, int count);
    static int FillFieldArray(std::string_view text, std::vector<std::int32_t>& values);

    // --- Branch communication settings (CCutilProfileCom.cpp) ---
    // --- end of communication settings ---

private:
    std::int32_t m_allFields = 0;
    std::int32_t m_recCount = -1;
    std::int32_t m_special = 0;
    std::vector<std::int32_t> m_bitFieldIds;
    std::string m_profilePath;
};
