/*
 * Show either hands the box to the installed answerer or runs a modal QMessageBox with plain text.
 * SetAnswerer swaps a function-local static and returns the previous answerer. A test can
 * therefore install its own, then restore what it got back.
 */
#include "CGmsgMsgBox.h"

#include <utility>

namespace {

// Boxes are shown only on the user-interface thread, so this needs no lock.
CGmsgMsgBox::Answerer& CurrentAnswerer()
{
    static CGmsgMsgBox::Answerer answerer;
    return answerer;
}

QMessageBox::Icon IconOf(GmsgIcon icon)
{
    switch (icon) {
    case GmsgIcon::Question:
        return QMessageBox::Question;
    case GmsgIcon::Information:
        return QMessageBox::Information;
    case GmsgIcon::Error:
        return QMessageBox::Critical;
    case GmsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QMessageBox::StandardButton CGmsgMsgBox::Show(QWidget* owner, const GmsgBox& box)
{
    // A non-empty std::function converts to true, so the real box is shown only when no answerer
    // is set.
    if (const Answerer& answerer = CurrentAnswerer())
        return answerer(box);
    QMessageBox dialog(IconOf(box.icon), box.caption, box.text, box.buttons, owner);
    dialog.setTextFormat(Qt::PlainText);
    // For a box built from standard buttons, exec returns the standard button that was pressed.
    return static_cast<QMessageBox::StandardButton>(dialog.exec());
}

CGmsgMsgBox::Answerer CGmsgMsgBox::SetAnswerer(Answerer answerer)
{
    return std::exchange(CurrentAnswerer(), std::move(answerer));
}
