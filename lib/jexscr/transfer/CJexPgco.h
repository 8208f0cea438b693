#pragma once
// "Recieve/Send": the program transfer dialog of the auto program tool. The operator chooses
// the direction, the line (Online, or Inline or FTP with one of the branch's connected ECRs)
// and the files of the current branch ("All Data", all files, or files picked one by one), and
// "OK" runs the transfer. A failed transfer leaves the dialog open for another attempt; a
// successful one ends it. When the caller's command names a file of the model, the transfer of
// that file starts by itself once the dialog is on screen.
//
//   CJexPgco dialog(parent);
//   dialog.direction = 1;                        // 1 send, 2 receive
//   dialog.command = "/SEND \"<path>/FILE001P.TXT\"";
//   dialog.functions = 0x1 | 0x2 | 0x4;          // Online, Inline, FTP offered
//   dialog.line = 2;                             // preferred line
//   dialog.DoModal();                            // 0 after a transfer and after Cancel
//   // dialog.line, dialog.terminal: the line and ECR of the last attempt

#include "PgcoRules.h"

#include <QDialog>

#include <cstdint>
#include <string>

class CTransferLineGroup;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class CJexPgco : public QDialog {
    Q_OBJECT

public:
    explicit CJexPgco(QWidget* parent = nullptr);
    ~CJexPgco() override;

    int DoModal();

    std::int32_t direction = kPgcoSend;
    std::string command;
    std::int32_t functions = 0;
    std::int32_t line = 0;
    std::int16_t terminal = 0;

    void setVisible(bool visible) override;

protected:
    virtual void OnInitDialog();
    void keyPressEvent(QKeyEvent* event) override;
    // "Delete(&D)"; the button itself is enabled only while rows are selected.
    void OnBnClickedButtonDelFil();

private:
    enum class Button { Recieve, Send, Online, Inline, Ftp, AllData, AllFiles, Individually };

    void OnCommand(Button button);
    void OnBnClickedButtonExe();
    void OnBnClickedCancel();
    void OnBnClickedButtonAddFil();
    void OnCbnSelchangeComboInlEcr();
    void OnCbnSelchangeComboFtpEcr();
    void OnLvnItemchangedListFiles();

    void _ReDispFileList(PgcoMode mode);
    void _InsertFileList(const _ECRFile_Information& entry, int position);
    void ShowSelection();
    void ShowInlineDetails();
    void ShowFtpDetails();
    void LineClicked(std::int32_t lineClicked);
    void CheckMode(PgcoMode mode);
    void UncheckAllFiles();
    PgcoMode CheckedMode() const;
    std::int32_t CheckedDirection() const;

    CPgcoRules m_rules;
    PgcoFileList m_selection;
    bool m_initDone = false;

    QLabel* m_labelBranch = nullptr;
    QGroupBox* m_groupDirection = nullptr;
    QRadioButton* m_radioRecieve = nullptr;
    QRadioButton* m_radioSend = nullptr;
    CTransferLineGroup* m_lines = nullptr;
    QGroupBox* m_groupFile = nullptr;
    QRadioButton* m_radioAllData = nullptr;
    QRadioButton* m_radioAllFiles = nullptr;
    QRadioButton* m_radioIndividually = nullptr;
    QGroupBox* m_groupSelected = nullptr;
    QTreeWidget* m_listFiles = nullptr;
    QPushButton* m_buttonDelFil = nullptr;
    QPushButton* m_buttonAddFil = nullptr;
    QPushButton* m_buttonExe = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};
