#pragma once
// The "Communication Line:" group of the transfer dialogs: the line buttons "Online(&O)",
// "Inline(&I):" and "FTP(&F):", the two ECR lists of the network lines and the details of the
// chosen ECR. The dialogs connect to the buttons and lists themselves; what a click does differs
// between them.

#include "TransferLineRules.h"

#include <QGroupBox>

#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QRadioButton;

class CTransferLineGroup : public QGroupBox {
public:
    explicit CTransferLineGroup(QWidget* parent);

    QRadioButton* RadioOnline() const { return m_radioOnline; }
    QRadioButton* RadioInline() const { return m_radioInline; }
    QRadioButton* RadioFtp() const { return m_radioFtp; }
    QComboBox* ComboInlEcr() const { return m_comboInlEcr; }
    QComboBox* ComboFtpEcr() const { return m_comboFtpEcr; }

    // Both ECR lists emptied, filled alike and disabled; each entry keeps its record's position.
    // With `selectFirst` a list with entries starts on its first one, otherwise on none.
    void FillEcrLists(const std::vector<TransferEcrEntry>& entries, bool selectFirst);
    // The position kept by a list's selected entry, -1 when none is selected.
    static int EcrPosition(const QComboBox* combo);

    // The detail labels as they read before any ECR is shown.
    void ResetDetails();
    void ShowInlineDetails(const _BaseDefinition_ConnectECRInformation& record);
    void ShowFtpDetails(const _BaseDefinition_ConnectECRInformation& record);

    void EnableLines(bool online, bool inlineLine, bool ftp);
    // Checks the button of `line` (kTransferLineOnline, kTransferLineInline or kTransferLineFtp);
    // any other value leaves the buttons as they are.
    void CheckLine(std::int32_t line);
    void UncheckLines();
    // The checked line, 0 when none is.
    std::int32_t CheckedLine() const;

private:
    QRadioButton* m_radioOnline = nullptr;
    QRadioButton* m_radioInline = nullptr;
    QRadioButton* m_radioFtp = nullptr;
    QComboBox* m_comboInlEcr = nullptr;
    QLabel* m_labelInlIp = nullptr;
    QComboBox* m_comboFtpEcr = nullptr;
    QLabel* m_labelFtpIp = nullptr;
    QLabel* m_labelFtpLogin = nullptr;
};
