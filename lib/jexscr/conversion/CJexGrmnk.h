#pragma once
// The touch key screen: a list of button bitmaps, in button order, turned into the touch key
// file 910 (up to 300 buttons of at most 192 × 168 pixels) or 909 (up to 700 buttons of at
// most 72 × 58), and such a file turned back into bitmaps.

#include "CJexGrmn.h"
#include "KeyDatFile.h"

class CJexGrmnk : public CJexGrmn {
    Q_OBJECT

public:
    static constexpr const char* kMsgConvertFailed = "Unusual problem occures for the conversion of displaying file button.";

    explicit CJexGrmnk(int mode = 1, QWidget* parent = nullptr);

    const KeyFileTable& Table() const { return *m_table; }
    // Loads the settings of a file table into the frame.
    static void LoadTable(CGrmnRules& rules, const KeyFileTable& table);

protected:
    bool OnInitDialog() override;
    void Convert() override;
    void ChangeFile() override;
    void Reverse() override;
    void ShowGuide() override;

private:
    const KeyFileTable* m_table = &kKeyFile910;
};
