#pragma once
// What a screen reader reads out for a control, made from the texts the screen shows, so that a
// control is named once, by what is written beside it.

#include <QString>

class QLabel;
class QWidget;

// A menu, button or label text without its mnemonic marks, dots and colon:
// "Branch Management(&B)..." -> "Branch Management", "Select files(&F) :" -> "Select files".
QString JexPlainText(const QString& text);

// Makes the label the control's buddy (Alt and the label's letter go to the control) and names
// the control after the label: lists, tables and text boxes are not named by a buddy otherwise.
void JexLabelFor(QLabel* label, QWidget* control);
