#pragma once
// The graphic logo screen: one bitmap turned into the print logo file of the chosen logo kind
// through the logo conversion library, and, for models that allow it, the logo file 47 turned
// back into a bitmap.

#include "CBmpMonoLib.h"
#include "CJexGrmn.h"
#include "EcrFileRecords.h"

#include <vector>

class CJexGrmnl : public CJexGrmn {
    Q_OBJECT

public:
    static constexpr const char* kMsgConvertFailed = "Unusual problem occures for the conversion of displaying file.";
    static constexpr std::uint32_t kFuncRvsPrtLogo = 0x10000;

    explicit CJexGrmnl(int mode = 2, QWidget* parent = nullptr);
    ~CJexGrmnl() override;

    const std::vector<_ECRPrintLogo_Information>& Kinds() const { return m_kinds; }
    std::uint32_t LargestHeight() const { return m_largestHeight; }
    // Setting 57 for a kind of type 1: (kind height ÷ largest height) × kind width.
    static std::int32_t RecordsOfKind(const _ECRPrintLogo_Information& kind, std::uint32_t largestHeight);

protected:
    bool OnInitDialog() override;
    void Convert() override;
    void ChangeFile() override;
    void Reverse() override;
    void ShowGuide() override;

private:
    const _ECRPrintLogo_Information* ChosenKind() const;
    void LoadSettings();

    CBmpMonoLib m_library;
    std::vector<_ECRPrintLogo_Information> m_kinds;
    std::uint32_t m_largestHeight = 0;
    std::string m_envFolder;
};
