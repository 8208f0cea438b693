/*
 * Lists the nine fixed port names and maps a choice to its device through the suite's rule.
 */
#include "GmsgPort.h"

#include "JexSerialPort.h"

#include <QFile>

QStringList GmsgComPorts()
{
    QStringList ports;
    for (int n = 1; n <= 9; ++n)
        ports << QStringLiteral("COM%1").arg(n);
    return ports;
}

QString GmsgPortDevice(const QString& choice)
{
    const QString text = choice.trimmed();
    if (text.isEmpty())
        return QStringLiteral("/dev/ttyS0");
    // The text goes through the file system's 8-bit encoding both ways.
    return QFile::decodeName(QByteArray::fromStdString(JexSerialDevice(QFile::encodeName(text).toStdString())));
}
