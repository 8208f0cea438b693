#pragma once
// Typing into a field's edit box, the same in the record view's in-place box and in the field
// dialogs: each character passes the field's character rules (a two-byte character goes only
// into character fields), overwrite mode replaces the character under the caret (a price field
// stops at its width; a two-byte character overwritten by a one-byte one leaves a blank in its
// second place), and text from elsewhere (paste, cut, undo, redo) is refused.

#include "PgmFieldRules.h"

#include <QChar>

class QKeyEvent;
class QLineEdit;

struct PgmFieldTyping {
    int type;
    int width;
    const CLeadBytes& leads;
    bool overwrite;
};

// Which bytes open a two-byte character in the code page the screens show text in.
CLeadBytes PgmDisplayLeadBytes();

// One typed character; false when it is a control character the box handles itself.
bool PgmTypeChar(QLineEdit& edit, QChar ch, const PgmFieldTyping& field);
// The typing part of a key press, after the box's own keys: true when the event was taken
// (typed or refused), false when the box handles it as a plain line edit.
bool PgmTypeKey(QLineEdit& edit, QKeyEvent* event, const PgmFieldTyping& field);
