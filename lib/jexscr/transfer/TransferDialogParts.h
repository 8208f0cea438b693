#pragma once
// Small pieces the transfer dialogs build their controls from. Internal to the screens library.

struct TransferOutcome;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// A push button that never becomes the default one: Enter starts nothing in these dialogs.
QPushButton* TransferPushButton(const char* text, const char* name, QWidget* parent);
QRadioButton* TransferRadio(const char* text, const char* name, QWidget* parent);
QLabel* TransferLabel(const char* text, const char* name, QWidget* parent);

// The checked button of a group of radio buttons cannot be unchecked on its own.
void TransferUncheck(QRadioButton* button);

// True, with the event taken, for Enter or Return: the dialog's keyPressEvent then stops there,
// so that a transfer starts from "OK" only and the dialog does not end by that key.
bool TransferSwallowEnter(QKeyEvent* event);

// The engine's messages of one transfer, each in an error box over `owner` in the order they
// arose; a file that was left out is announced with a beep first.
void ShowTransferMessages(QWidget* owner, const TransferOutcome& outcome);
