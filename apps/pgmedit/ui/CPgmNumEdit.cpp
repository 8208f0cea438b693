/*
 * The spin box accepts any text, and stepping rebuilds the text from the number it reads: dots are
 * dropped, the value is clamped to the range, and the result is zero-padded to the width with the
 * decimal point put back.
 */
#include "CPgmNumEdit.h"

#include <algorithm>

CPgmNumEdit::CPgmNumEdit(std::uint32_t min, std::uint32_t max, int width, int decimals, QWidget* parent)
    : QAbstractSpinBox(parent), m_min(min), m_max(max), m_width(width), m_decimals(decimals)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
}

QValidator::State CPgmNumEdit::validate(QString&, int&) const
{
    // Any text may stand while the operator types; the form says what it makes of it.
    return QValidator::Acceptable;
}

void CPgmNumEdit::stepBy(int steps)
{
    QString digits = Text().trimmed();
    // Text made only of 'F' characters counts as undefined, so stepping starts from the least
    // value.
    const bool undefined = !digits.isEmpty() && digits.count('F') + digits.count('f') == digits.size();
    digits.remove('.');
    bool ok = false;
    const qlonglong now = undefined ? qlonglong(m_min) : digits.toLongLong(&ok);
    // Unreadable or empty text also starts from m_min. Example: width 4, two decimals, text
    // "7.50", one step up gives 750 + 1 = 751, then "0751", then "07.51".
    const qlonglong next = std::clamp<qlonglong>((ok || undefined ? now : m_min) + steps, m_min, m_max);
    QString text = QString("%1").arg(next, m_width, 10, QChar('0'));
    if (m_decimals > 0 && m_decimals <= text.size())
        text.insert(text.size() - m_decimals, '.');
    SetText(text);
}

