#pragma once
// A window as a person meets it who works with the keyboard or a screen reader: every menu and
// menu entry can be reached with Alt and its underlined letter (each letter once in its menu),
// every control that can be used has a name to be read out, and Tab goes through the controls in
// the order they are read. Each check returns what it found wrong, one line per fault, so that a
// test shows every fault of a window at once.

#include <QStringList>

class QWidget;

// Menus of the window's menu bars and its other menus (context menus made in advance): entries
// without a mnemonic, and mnemonics used twice in one menu.
QStringList JexMnemonicFaults(const QWidget* window);

// Buttons, fields, lists, boxes and tabs shown in the window that a screen reader would read out
// without a name (through the window's accessibility tree).
QStringList JexUnnamedControls(QWidget* window);

// Controls of one container that Tab reaches against the order they are read in (a control
// reached after one below it in its column, or after one to its right on the same row).
QStringList JexTabOrderFaults(const QWidget* window);
