#pragma once
// The "CF Data" dialog: programming files travel between the current branch's program folder
// and a CF card. The operator lists files and copies them from the card into the program
// folder ("CF Data to Branch") or from the program folder onto the card ("CF Data from
// Branch"); the copy is made by the transfer engine on the CF line. A caller may name one file
// to start with in `command`, which then starts the dialog on "from branch" with that file.
// A failed copy leaves the dialog open with its rows; a successful one ends it with Accepted.

#include "PgcfRules.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class CJexPgcf : public QDialog {
    Q_OBJECT

public:
    explicit CJexPgcf(QWidget* parent = nullptr);
    ~CJexPgcf() override;

    // Empty, "/SEND" followed by blanks and a path, or a bare path (not quoted).
    std::string command;

    // Accepted after a successful copy, Rejected after "Cancel".
    int DoModal() { return exec(); }

    // See PgcfRules.h; the title is looked up in the current branch's profile.
    static bool GetLogicalFile(std::string* number, std::string* title, std::string* cfName, const std::string* command);
    static std::int16_t GetFileNoFromCHeader(const std::string& path);

    std::uint32_t Direction() const { return m_direction; }
    const std::vector<PgcfRow>& Rows() const { return m_rows.Rows(); }

    void setVisible(bool visible) override;

    // Column widths of the file list.
    static constexpr int kColumnNoWidth = 48;
    static constexpr int kColumnTitleWidth = 128;
    static constexpr int kColumnPathWidth = 128;

protected:
    // Runs on the first showing: the command's file, the branch, the direction, the list.
    virtual void OnInitDialog();
    // Radio buttons from the direction (save false) or the direction from them (save true).
    void DoDataExchange(bool save);

private:
    void OnBnClickedRadioPgcfTo();
    void OnBnClickedRadioPgcfFr();
    void OnBnClickedButtonPgcfAd();
    void OnBnClickedButtonPgcfDe();
    void OnBnClickedOk();

    void ChangeDirection(std::uint32_t direction);
    void AddFromBranch(const std::string& branch);
    void AddToBranch(const std::string& branch);
    void ShowRows();

    CPgcfRows m_rows;
    std::uint32_t m_direction = kPgcfToBranch;
    bool m_initDone = false;

    QLineEdit* m_editBranch = nullptr;
    QRadioButton* m_radioPgcfTo = nullptr;
    QRadioButton* m_radioPgcfFr = nullptr;
    QTreeWidget* m_listPgcf = nullptr;
    QPushButton* m_buttonPgcfAd = nullptr;
    QPushButton* m_buttonPgcfDe = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};
