#pragma once
// The "ECR Communication" dialog: one network-connected ECR of a branch, its connection switch,
// name and IP address, and in FTP mode the FTP port (or none, for the service's default port),
// login name and password. It hands the edited record back; the IP address and port are
// checked by the page that opened it, when the settings are stored.

#include "BaseDefinitionRecords.h"

#include <QDialog>

class CParsedEdit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class CDlgIPPort : public QDialog {
    Q_OBJECT

public:
    explicit CDlgIPPort(QWidget* parent = nullptr);
    ~CDlgIPPort() override;

    // Before opening: ftpMode non-zero shows the FTP fields.
    void SetData(int ftpMode, const _BaseDefinition_ConnectECRInformation& record);
    // After OK: the record as edited.
    void GetData(_BaseDefinition_ConnectECRInformation& record) const;
    void EnableCtrlForChkPortNo(bool enable);

    void setVisible(bool visible) override;

protected:
    virtual void OnInitDialog();

private:
    void OnBnClickedChkPortno();
    void OnOK();
    void OnPortUp();
    void OnPortDown();

    int m_ftpMode = 0;
    _BaseDefinition_ConnectECRInformation m_record;
    bool m_initDone = false;

    QCheckBox* m_chkConnect = nullptr;
    QLabel* m_labelEcrName = nullptr;
    QLineEdit* m_editEcrName = nullptr;
    QLabel* m_labelIPAddress = nullptr;
    QLineEdit* m_editIPAddress = nullptr;
    QGroupBox* m_groupFtp = nullptr;
    QCheckBox* m_chkPortNo = nullptr;
    QLabel* m_labelPortNo = nullptr;
    CParsedEdit* m_editPortNo = nullptr;
    QToolButton* m_spinPortUp = nullptr;
    QToolButton* m_spinPortDown = nullptr;
    QLabel* m_labelLoginName = nullptr;
    QLineEdit* m_editLoginName = nullptr;
    QLabel* m_labelPassword = nullptr;
    QLineEdit* m_editPassword = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};
