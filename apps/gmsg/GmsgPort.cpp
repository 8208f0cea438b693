#include "GmsgPort.h"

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
    if (text.startsWith(u'/'))
        return text;
    QString digits = text;
    if (text.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        digits = text.mid(3);
    bool ok = false;
    const int number = digits.toInt(&ok);
    if (!ok || digits.isEmpty() || !digits.front().isDigit())
        return {};
    return QStringLiteral("/dev/ttyS%1").arg(number >= 2 && number <= 9 ? number - 1 : 0);
}
