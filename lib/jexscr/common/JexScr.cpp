#include "JexScr.h"

#include "CJexMsgBox.h"
#include "JexDisplayText.h"
#include "JexFunc.h"

#include <QWidget>

namespace {

void ShowCoreMessage(void* ownerWindow, const std::string& text)
{
    // The core passes back whatever owner its caller gave it; the screens always give a widget.
    CJexMsgBox::Error(static_cast<QWidget*>(ownerWindow), JexToDisplay(text));
}

} // namespace

void JexScrInit()
{
    JexSetMessageHandler(&ShowCoreMessage);
}
