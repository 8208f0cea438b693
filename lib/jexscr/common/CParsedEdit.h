#pragma once
// A text field that takes only the characters of the classes it is set up for (digits, letters,
// hexadecimal letters, other characters; control keys always pass) and that steps its number
// with the up and down arrow keys or the mouse wheel between a minimum and a maximum. A refused
// character or step asks the parent first (badInput) and beeps unless the parent handled it.
// Which character passes and what a step gives are the plain rules of ParsedEditRules.h.

#include "ParsedEditRules.h"

#include <QLineEdit>

#include <climits>
#include <cstdint>

class QRect;

class CParsedEdit : public QLineEdit {
    Q_OBJECT

public:
    // Scroll codes that step the number; any other code is ignored.
    enum ScrollCode { SB_LINEUP = 0, SB_LINEDOWN = 1 };
    // Window style bits honoured by Create above the character classes.
    static constexpr std::uint32_t kStyleDisabled = 0x08000000;
    static constexpr std::uint32_t kStyleVisible = 0x10000000;

    explicit CParsedEdit(QWidget* parent = nullptr);
    ~CParsedEdit() override;

    // Makes this field a child of parent at rect; the low 16 bits of style are the character
    // classes, of the high bits the visible and disabled ones count. False without a parent.
    bool Create(std::uint32_t style, const QRect& rect, QWidget* parent, int controlId);
    // Takes the place of a plain field that a dialog has already laid out: same parent, place in
    // the layout, tab order, text and settings. The old field is hidden and deleted later; use
    // this object from then on. False when field is null, this object, or has no parent.
    bool SubclassEdit(QLineEdit* field, std::uint16_t classes);

    int ControlId() const { return m_controlId; }

    // One step of the arrows (SB_LINEUP adds 1, SB_LINEDOWN takes 1 off).
    void OnVScroll(int scrollCode);

    // Set by the caller right after binding the field.
    std::uint16_t m_style = 0;
    int m_minimum = INT_MIN;
    int m_maximum = INT_MAX;
    bool m_decimalPoint = false;

signals:
    // A character or step was refused. A handler that deals with it itself sets *handled to
    // true and the field stays quiet; connect it directly (the flag lives on the sender's stack).
    void badInput(bool* handled);

protected:
    // Reaction to a refused character or step; a derived field may do something else.
    virtual void OnBadInput();
    // Whether every character of text passes; refused ones call OnBadInput once.
    bool OnChar(const QString& text);

    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    int m_controlId = 0;
    int m_wheelRemainder = 0;
};
