#pragma once
// Which serial device a choice of the port list names: the suite's one rule (JexSerialPort.h,
// "COM1" is /dev/ttyS0, an absolute path is used as it stands), and no choice at all is "COM1".

#include <QString>
#include <QStringList>

// The fixed entries of the port list, in order.
QStringList GmsgComPorts();

// The device to open for a choice of the port list; empty when the text names none. No choice
// at all is "COM1".
QString GmsgPortDevice(const QString& choice);
