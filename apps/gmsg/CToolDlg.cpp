/*
 * Builds the port bar's editable list once, when the bar is made (it is never refreshed), and
 * reads the operator's choice back from the list's current text.
 */
#include "CToolDlg.h"

#include "GmsgPort.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSerialPortInfo>

CToolDlg::CToolDlg(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("CToolDlg");
    m_comboPort = new QComboBox(this);
    m_comboPort->setObjectName("comboPort");
    m_comboPort->setAccessibleName("Serial port");
    m_comboPort->setEditable(true);
    // Typed text stays only as the current text; it is never added to the list as an entry.
    m_comboPort->setInsertPolicy(QComboBox::NoInsert);
    m_comboPort->addItems(GmsgComPorts());
    // The machine's own devices after the nine fixed names, unless one of those names them.
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const QString device = info.systemLocation();
        bool named = false;
        // A machine device is left out when any fixed name maps to it through GmsgPortDevice, so
        // one device never appears under two entries.
        for (const QString& com : GmsgComPorts())
            named = named || GmsgPortDevice(com) == device;
        if (!named)
            m_comboPort->addItem(device);
    }
    // Index 0 is "COM1", the first fixed name.
    m_comboPort->setCurrentIndex(0);
    m_comboPort->setMinimumContentsLength(16);
    m_comboPort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(m_comboPort);
    layout->addStretch(1);
}

QString CToolDlg::PortChoice() const
{
    // This may be typed text rather than an entry, untrimmed; GmsgPortDevice trims it.
    return m_comboPort->currentText();
}
