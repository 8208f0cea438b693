/*
 * Turns the texts shown beside controls into the names a screen reader reads, and ties a label to
 * the control it describes.
 */
#include "JexAccessible.h"

#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

QString JexPlainText(const QString& text)
{
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
    QString plain = text;
    plain.remove(mnemonic);
    // A doubled "&&" is parked as \x01 while single marks are removed, then restored: "Save &&
    // Exit(&S)..." becomes "Save & Exit".
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    plain = plain.trimmed();
    while (plain.endsWith(QLatin1Char('.')) || plain.endsWith(QLatin1Char(':')))
        plain = plain.left(plain.size() - 1).trimmed();
    return plain;
}

void JexLabelFor(QLabel* label, QWidget* control)
{
    label->setBuddy(control);
    control->setAccessibleName(JexPlainText(label->text()));
}
