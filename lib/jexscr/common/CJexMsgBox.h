#pragma once
// Every message box and warning beep of the screens goes through this one service, so that a
// program shows its boxes the same way everywhere and a test can answer them without a window:
// an answerer set with SetAnswerer sees each box (and each beep) and returns the button pressed.

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

enum class JexMsgKind { Error, Warning, Information, Question, Beep };

// One box as it is asked for: what the operator would see and the buttons offered.
struct JexMsgBoxRequest {
    QWidget* owner = nullptr;
    JexMsgKind kind = JexMsgKind::Error;
    QString caption;  // as shown: the program's name when the caller gave none
    QString text;
    // Shown under the text, smaller (the reason behind a failure, in the words of whatever
    // failed); empty: none.
    QString detail;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

class CJexMsgBox {
public:
    using Answerer = std::function<QMessageBox::StandardButton(const JexMsgBoxRequest&)>;

    // Each shows a modal box with the text as it stands (never read as markup) and returns the
    // button pressed; an empty caption becomes the program's name.
    static QMessageBox::StandardButton Error(QWidget* owner, const QString& text,
                                             const QString& caption = {},
                                             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton Warning(QWidget* owner, const QString& text,
                                               const QString& caption = {},
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton Information(QWidget* owner, const QString& text,
                                                   const QString& caption = {},
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton Question(QWidget* owner, const QString& text,
                                                const QString& caption = {},
                                                QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton Show(JexMsgBoxRequest request);
    // An error box whose text is followed by a detail (see JexMsgBoxRequest::detail).
    static QMessageBox::StandardButton ErrorWithDetail(QWidget* owner, const QString& text, const QString& detail);

    // The box a request shows, made but not yet shown (the screenshot tool shows one).
    static std::unique_ptr<QMessageBox> MakeBox(const JexMsgBoxRequest& request);

    // The standard warning beep.
    static void Beep();

    // Replaces what answers boxes and beeps; an empty answerer brings back the real boxes.
    // Returns the answerer that was in place, so that a caller can put it back.
    static Answerer SetAnswerer(Answerer answerer);

    // The caption a box gets when the caller names none.
    static QString DefaultCaption();

    // The answer given where no operator can be asked (no application object): the most
    // cautious button offered, so that nothing is done on the operator's behalf.
    static QMessageBox::StandardButton CautiousAnswer(QMessageBox::StandardButtons buttons);
};
