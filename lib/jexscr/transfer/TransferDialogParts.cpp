/*
 * Builds the named push buttons, radio buttons and labels of the transfer dialogs, each given to
 * its Qt parent. It also supplies two helpers for those dialogs: one swallows the Enter key, and
 * one shows an outcome's messages.
 */
#include "TransferDialogParts.h"

#include "CJexMsgBox.h"
#include "JexDisplayText.h"
#include "TransferOutcome.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

QPushButton* TransferPushButton(const char* text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    // A focused button would otherwise take Enter as its own click.
    button->setAutoDefault(false);
    // Both flags are cleared: autoDefault covers a button that has focus, and default keeps it
    // from being the dialog's default button from the start.
    button->setDefault(false);
    return button;
}

QRadioButton* TransferRadio(const char* text, const char* name, QWidget* parent)
{
    auto* radio = new QRadioButton(QString::fromLatin1(text), parent);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

QLabel* TransferLabel(const char* text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

void TransferUncheck(QRadioButton* button)
{
    // A checked button in an auto-exclusive group refuses to uncheck. Exclusivity is therefore
    // lifted only for the change and then restored, which leaves the group with no button checked.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

bool TransferSwallowEnter(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Accepting marks the key as handled. Any other key returns false untouched, so the caller
    // goes on with its usual handling.
    event->accept();
    return true;
}

void ShowTransferMessages(QWidget* owner, const TransferOutcome& outcome)
{
    for (const TransferMessage& message : outcome.messages) {
        // Each message gets a box of its own, in vector order, so an outcome with no messages
        // shows nothing.
        if (message.fileLeftOut)
            CJexMsgBox::Beep();
        CJexMsgBox::Error(owner, JexToDisplay(message.text));
    }
}
