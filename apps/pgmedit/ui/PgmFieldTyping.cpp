/*
 * Applies a field's character rules to typing in a line edit: each character is turned into its
 * screen bytes, checked, then inserted or written over the one at the caret.
 */
#include "PgmFieldTyping.h"

#include "CJexMsgBox.h"
#include "CTxtDoc.h"
#include "JexDisplayText.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

#include <algorithm>
#include <string>

CLeadBytes PgmDisplayLeadBytes()
{
    CLeadBytes leads;
    // A byte counts as a lead when cutting it, paired with 'A', to one byte keeps nothing; bytes
    // below 0x80 are never leads.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char pair[2] = {static_cast<char>(b), 'A'};
        if (JexCutLength(std::string_view(pair, 2), 1) == 0)
            leads.SetLead(static_cast<unsigned char>(b), true);
    }
    return leads;
}

bool PgmTypeChar(QLineEdit& edit, QChar ch, const PgmFieldTyping& field)
{
    const std::string bytes = JexFromDisplay(QString(ch));
    // More than one byte means a two-byte character, which only a character field takes, and it
    // skips CheckChar.
    if (bytes.size() != 1) {
        if (field.type != FIELD_CLASS_CHAR) {
            CJexMsgBox::Beep();
            return true;
        }
    } else {
        char c = bytes[0];
        switch (PgmRules::CheckChar(field.type, c, field.leads)) {
        case PgmRules::CharVerdict::Refuse:
            CJexMsgBox::Beep();
            return true;
        case PgmRules::CharVerdict::Control:
            return false;
        case PgmRules::CharVerdict::Accept:
            // ch is rebuilt from c, so whatever byte the rules leave in c is what gets typed.
            ch = JexToDisplay(std::string_view(&c, 1)).at(0);
            break;
        }
    }
    if (field.overwrite && !edit.hasSelectedText()) {
        const int at = edit.cursorPosition();
        if (field.type == FIELD_CLASS_PRICE && at >= field.width) {
            CJexMsgBox::Beep();
            return true;
        }
        QString text = edit.text();
        QString put(ch);
        // Keeps the byte width: typing 'A' over a two-byte character puts "A " in its place.
        if (at < text.size() && JexFromDisplay(text.mid(at, 1)).size() > JexFromDisplay(put).size())
            put += ' ';
        // At the end of the text the count is 0, so the character is appended.
        text.replace(at, std::min<int>(1, int(text.size()) - at), put);
        edit.setText(text);
        edit.setCursorPosition(at + 1);
    } else {
        edit.insert(QString(ch));
    }
    return true;
}

bool PgmTypeKey(QLineEdit& edit, QKeyEvent* event, const PgmFieldTyping& field)
{
    // These are swallowed without acting, so the line edit never performs them.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return true;
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & Qt::ControlModifier))
        return false;
    bool handled = true;
    for (const QChar ch : text)
        handled = PgmTypeChar(edit, ch, field) && handled;
    return handled;
}
