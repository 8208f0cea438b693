#pragma once
// The bar across the top of the window: the serial port list. It holds "COM1" ... "COM9", then
// the serial devices this machine has; a device path (a USB adapter, a pseudo-terminal) can be
// typed in. The choice has no effect until a send command reads it.

#include <QWidget>

class QComboBox;

class CToolDlg : public QWidget {
    Q_OBJECT

public:
    explicit CToolDlg(QWidget* parent = nullptr);

    // The chosen entry (or the typed device path).
    QString PortChoice() const;
    QComboBox* PortList() const { return m_comboPort; }

private:
    QComboBox* m_comboPort = nullptr;
};
