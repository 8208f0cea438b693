#pragma once
// The "Online" page of the communication settings: the serial line's baud rate and COM port,
// chosen from what the installation offers and the serial devices the machine has (a USB
// adapter is offered by its device path), and the dial-up modem with its number.

#include "CPgCom.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CPgComOn : public CPgCom {
    Q_OBJECT

public:
    explicit CPgComOn(QWidget* parent = nullptr);
    ~CPgComOn() override;

    void SetPageData(std::string_view branch, bool refresh) { SetBranch(branch, refresh); }
    void ScrDataSet() override;
    bool CheckPageUpdate() const override;
    bool CheckPageData() override;
    [[nodiscard]] bool UpdatePageData() override;
    // The settings the controls stand for; textOk (when given) is false when the dial number
    // holds characters that the code page cannot store.
    _CommunicationSettings_OnlineInformation GetNowInfo(bool* textOk = nullptr) const;

protected:
    void OnCreate() override;
    QWidget* ErrorControl(ComField field) const override;

private:
    CDWordArray m_offeredRates;
    CStringList m_offeredPorts;
    _CommunicationSettings_OnlineInformation m_loaded;

    QLabel* m_labelBaudrate = nullptr;
    QComboBox* m_cmbBaudrate = nullptr;
    QLabel* m_labelComport = nullptr;
    QComboBox* m_cmbComport = nullptr;
    QCheckBox* m_chkDialModem = nullptr;
    QLabel* m_labelDialNumber = nullptr;
    QLineEdit* m_editDialNumber = nullptr;
};
