#pragma once
// Reads and writes an ECR model profile: the INI file that says which programming files a
// model has, which of them are data files, what every field of their records is, how tax
// tables, bitmaps and bit fields are laid out, and how the branch's ECRs are reached. Each
// branch works on its own copy of its model's base profile, made when the branch is created.
//
// Every operation reads the file afresh when it starts and keeps nothing but the few members
// below between calls; every write is on disk when the call returns. The object is meant to
// live as long as one screen or one open document. A caller that asks many questions at once
// (opening a programming file: its kind, fields and bit fields) holds a CReadOnce meanwhile, so
// that they are all answered from one reading of the file.

#include "CField.h"
#include "CFileInf.h"
#include "CTitle.h"
#include "CommunicationRecords.h"
#include "JexTypes.h"

#include <cstdint>
#include <memory>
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

    // While it lives, this object's reads of the programming files' descriptions (kinds, titles,
    // fields, bit fields, tax tables) are answered from one reading of the file made when it was
    // created. Writes still read and change the file itself, and are not seen by those reads
    // until it ends: hold one only for a run of reads. A copy of the profile made meanwhile
    // reads the file as usual.
    class CReadOnce {
    public:
        explicit CReadOnce(const CCutilProfile& profile);
        ~CReadOnce();
        CReadOnce(const CReadOnce&) = delete;
        CReadOnce& operator=(const CReadOnce&) = delete;

    private:
        const CCutilProfile& m_profile;
        const CIniFileImage* m_previous;
        std::unique_ptr<CIniFileImage> m_image;
    };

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
    // Copies the model's base profile into the branch folder (made when missing) and points its
    // log at the branch folder. Branch and model names that could lead out of their folders are
    // refused.
    [[nodiscard]] bool CreateFromBaseInfo(std::string_view branch, std::string_view model);
    // The folder of the installation's base profiles: FOLDER_ENV of Base.ini (default "Env")
    // beside the program folder, as program folder/../Env; an absolute FOLDER_ENV is used as it
    // stands.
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
    // On this profile's own path. Reads never fail: a missing key gives its default. A setter
    // reports whether its value was written; a text that would not read back as it was given
    // (a line break, a blank at either end, more than 2047 characters) is refused.
    bool GetOnLine() const;
    bool SetOnLine(bool on) const;
    bool GetSTDCom() const;
    bool SetSTDCom(bool on) const;
    bool GetInLine() const;
    bool SetInLine(bool on) const;
    int GetCommunication() const;  // -1 when not set
    bool SetCommunication(int method) const;
    int GetComPort() const;
    bool SetComPort(int port) const;
    int GetBaudRate() const;
    bool SetBaudRate(int rate) const;
    int GetModemOnOff() const;
    bool SetModemOnOff(int modem) const;
    std::string GetDialNumber() const;  // "0" when not set
    // Only the first kMaxDialNumber characters are kept.
    bool SetDialNumber(std::string_view number) const;
    void GetECRTerminal(std::string& terminal) const;
    bool SetECRTerminal(std::string_view terminal) const;
    void GetECRTerminalcount(std::string& count) const;
    static constexpr std::size_t kMaxDialNumber = 127;

    // On a branch's profile copy; an empty branch name means the current branch. A record or
    // list is checked whole before anything is written, and is written in one replacement of
    // the file: a refused or failed write leaves the profile as it was. Refused: ECR number 0,
    // a comma in an ECR name, login name or password (it would shift the items that follow),
    // and texts that would not read back as given.
    void GetBrnCnctInfo(std::string_view branch, std::vector<_BaseDefinition_ConnectECRInformation>& list) const;
    [[nodiscard]] bool SetBrnCnctInfo(std::string_view branch,
                                      const std::vector<_BaseDefinition_ConnectECRInformation>& list) const;
    bool GetBrnOneCnctInfo(std::string_view branch, int ecrNo, _BaseDefinition_ConnectECRInformation& info) const;
    [[nodiscard]] bool SetBrnOneCnctInfo(std::string_view branch,
                                         const _BaseDefinition_ConnectECRInformation& info) const;
    void GetBrnCOMSetOnline(std::string_view branch, _CommunicationSettings_OnlineInformation& info) const;
    [[nodiscard]] bool SetBrnCOMSetOnline(std::string_view branch,
                                          const _CommunicationSettings_OnlineInformation& info) const;
    void GetBrnCOMSetCF(std::string_view branch, _CommunicationSettings_CFCardInformation& info) const;
    [[nodiscard]] bool SetBrnCOMSetCF(std::string_view branch, const _CommunicationSettings_CFCardInformation& info) const;
    // File numbers that may not be sent, received, viewed or edited. An item that is not a
    // file number (0 to 65535) is passed over rather than read as some other file.
    void GetDenyPGMSend(std::string_view branch, CWordArray& files) const;
    void GetDenyPGMRecv(std::string_view branch, CWordArray& files) const;
    void GetDenyPGMView(std::string_view branch, CWordArray& files) const;
    void GetDenyPGMEdit(std::string_view branch, CWordArray& files) const;
    [[nodiscard]] bool SetDenyPGMSend(std::string_view branch, const CWordArray& files) const;
    [[nodiscard]] bool SetDenyPGMRecv(std::string_view branch, const CWordArray& files) const;
    [[nodiscard]] bool SetDenyPGMView(std::string_view branch, const CWordArray& files) const;
    [[nodiscard]] bool SetDenyPGMEdit(std::string_view branch, const CWordArray& files) const;

private:
    // The profile copy of a branch and its ECR model; false when the branch has none.
    bool BrnProfile(std::string_view branch, std::string& path, std::string& model) const;
    void _GetCmnValArray(std::string_view branch, std::string_view section, std::string_view key,
                         CWordArray& values) const;
    bool _SetCmnValArray(std::string_view branch, std::string_view section, std::string_view key,
                         const CWordArray& values) const;
    static void _GetOneCnctFromECRNo(const CIniFileImage& profile, _BaseDefinition_ConnectECRInformation& info);
    // Checks every record, then writes all of them in one replacement of the file.
    static bool WriteCnctList(const std::string& path, const std::vector<_BaseDefinition_ConnectECRInformation>& list);
public:
    // --- end of communication settings ---

private:
    bool WriteFields(std::string_view file, CFieldList& fields, bool withShown) const;
    // One key of this profile, from the held reading when there is one.
    std::string ReadKey(std::string_view section, std::string_view key, std::size_t limit = std::size_t(-1)) const;
    // The held reading, or the file read into local.
    const CIniFileImage& Image(CIniFileImage& local) const;

    // The reading a CReadOnce holds; never copied with the object.
    struct CHeldImage {
        const CIniFileImage* image = nullptr;
        CHeldImage() = default;
        CHeldImage(const CHeldImage&) {}
        CHeldImage& operator=(const CHeldImage&) { return *this; }
    };

    std::int32_t m_allFields = 0;
    std::int32_t m_recCount = -1;
    std::int32_t m_special = 0;
    std::vector<std::int32_t> m_bitFieldIds;
    std::string m_profilePath;
    mutable CHeldImage m_held;
};
