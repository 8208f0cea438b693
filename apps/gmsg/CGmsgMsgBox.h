#pragma once
// Every message box of the graphic message sender goes through this one service, so that a test
// can see and answer each box without a window. The program links no screens of the suite (of it
// only the core library, the whole-file replacement and the serial port rule), so it keeps this
// small service of its own.

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

enum class GmsgIcon { None, Question, Information, Error };

// One box as the operator would see it.
struct GmsgBox {
    GmsgIcon icon = GmsgIcon::Question;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

class CGmsgMsgBox {
public:
    using Answerer = std::function<QMessageBox::StandardButton(const GmsgBox&)>;

    // Shows the box modally over owner (on the user-interface thread) and returns the button
    // pressed; the text is shown as it stands, never read as markup.
    static QMessageBox::StandardButton Show(QWidget* owner, const GmsgBox& box);

    // Replaces what answers the boxes; an empty answerer brings back the real boxes. Returns
    // the answerer that was in place.
    static Answerer SetAnswerer(Answerer answerer);
};
