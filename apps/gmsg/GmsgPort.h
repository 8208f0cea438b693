#pragma once
// Which serial device a choice of the port list names. "COM1" ... "COM9" (or a bare "1" ... "9")
// are the machine's first serial ports, /dev/ttyS0 ... /dev/ttyS8; any other port number is taken
// as "COM1", as the program always did; an absolute path (a USB adapter, a pseudo-terminal) is
// used as it stands. Anything else names no device.

#include <QString>
#include <QStringList>

// The fixed entries of the port list, in order.
QStringList GmsgComPorts();

// The device to open for a choice of the port list; empty when the text names none. No choice
// at all is "COM1".
QString GmsgPortDevice(const QString& choice);
