/*
 * Routes every box and beep through Show, which fills in the default caption and buttons and then
 * decides where the request goes. Without a GUI application the message is printed to stderr and
 * the cautious answer is returned. On a worker thread the box is handed to the GUI thread and the
 * worker blocks until it is answered. On the GUI thread the installed answerer gets the request
 * first, and otherwise MakeBox builds a real box or a beep sounds. The answerer is a single shared
 * slot that SetAnswerer swaps.
 */
#include "CJexMsgBox.h"

#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace {

// Boxes are shown and answered on the user-interface thread only, so this needs no lock.
CJexMsgBox::Answerer& CurrentAnswerer()
{
    // A function-local static, made on its first use.
    static CJexMsgBox::Answerer answerer;
    return answerer;
}

QMessageBox::Icon IconOf(JexMsgKind kind)
{
    switch (kind) {
    case JexMsgKind::Error:
        return QMessageBox::Critical;
    case JexMsgKind::Warning:
        return QMessageBox::Warning;
    case JexMsgKind::Information:
        return QMessageBox::Information;
    case JexMsgKind::Question:
        return QMessageBox::Question;
    // A beep has no box; it falls through to NoIcon.
    case JexMsgKind::Beep:
        break;
    }
    return QMessageBox::NoIcon;
}

QApplication* GuiApp() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

QMessageBox::StandardButton ShowOnGuiThread(const JexMsgBoxRequest& request)
{
    // The answerer is asked before the beep check, so a test sees beeps as well and no sound is
    // made.
    if (const CJexMsgBox::Answerer& answerer = CurrentAnswerer())
        return answerer(request);
    if (request.kind == JexMsgKind::Beep) {
        QApplication::beep();
        return QMessageBox::NoButton;
    }
    const std::unique_ptr<QMessageBox> box = CJexMsgBox::MakeBox(request);
    // exec returns the standard button value of the button pressed, which is why the cast holds.
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

QMessageBox::StandardButton Ask(JexMsgKind kind, QWidget* owner, const QString& text, const QString& caption,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    JexMsgBoxRequest request;
    request.owner = owner;
    request.kind = kind;
    request.caption = caption;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return CJexMsgBox::Show(std::move(request));
}

} // namespace

QMessageBox::StandardButton CJexMsgBox::Error(QWidget* owner, const QString& text, const QString& caption,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    return Ask(JexMsgKind::Error, owner, text, caption, buttons, defaultButton);
}

QMessageBox::StandardButton CJexMsgBox::Warning(QWidget* owner, const QString& text, const QString& caption,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return Ask(JexMsgKind::Warning, owner, text, caption, buttons, defaultButton);
}

QMessageBox::StandardButton CJexMsgBox::Information(QWidget* owner, const QString& text, const QString& caption,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton)
{
    return Ask(JexMsgKind::Information, owner, text, caption, buttons, defaultButton);
}

QMessageBox::StandardButton CJexMsgBox::Question(QWidget* owner, const QString& text, const QString& caption,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    return Ask(JexMsgKind::Question, owner, text, caption, buttons, defaultButton);
}

// The caption and buttons are left empty, so Show gives them the program's name and Ok.
QMessageBox::StandardButton CJexMsgBox::ErrorWithDetail(QWidget* owner, const QString& text, const QString& detail)
{
    JexMsgBoxRequest request;
    request.owner = owner;
    request.kind = JexMsgKind::Error;
    request.text = text;
    request.detail = detail;
    return Show(std::move(request));
}

QMessageBox::StandardButton CJexMsgBox::Show(JexMsgBoxRequest request)
{
    // Beeps keep NoButton and no caption.
    if (request.kind != JexMsgKind::Beep) {
        if (request.caption.isEmpty())
            request.caption = DefaultCaption();
        if (request.buttons == QMessageBox::NoButton)
            request.buttons = QMessageBox::Ok;
    }
    QApplication* app = GuiApp();
    if (!app) {
        // A program without windows (or one that has not made its application object yet)
        // still has its message read somewhere.
        if (request.kind != JexMsgKind::Beep)
            std::fprintf(stderr, "%s: %s%s%s\n", request.caption.toLocal8Bit().constData(),
                         request.text.toLocal8Bit().constData(), request.detail.isEmpty() ? "" : "\n",
                         request.detail.toLocal8Bit().constData());
        // With no application the answer comes from CautiousAnswer, so Yes|No returns No.
        return CautiousAnswer(request.buttons);
    }
    if (QThread::currentThread() == app->thread())
        return ShowOnGuiThread(request);
    // A worker thread may not touch widgets: the box is shown by the user-interface thread
    // while the worker waits for the answer.
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    // BlockingQueuedConnection runs the lambda on the application's thread and waits for it.
    // Because of that wait, request can be captured by reference and answer written back.
    QMetaObject::invokeMethod(
        app, [&request] { return ShowOnGuiThread(request); }, Qt::BlockingQueuedConnection, &answer);
    return answer;
}

std::unique_ptr<QMessageBox> CJexMsgBox::MakeBox(const JexMsgBoxRequest& request)
{
    auto box = std::make_unique<QMessageBox>(IconOf(request.kind), request.caption, request.text, request.buttons,
                                             request.owner);
    // A message may quote a file's bytes; "<" in them must not turn into markup.
    box->setTextFormat(Qt::PlainText);
    // The detail is shown as informative text. A detail of 20 lines shows its first 12 plus "...",
    // and all 20 go into the detailed text. Up to 12 lines are shown whole, with no details
    // button.
    if (!request.detail.isEmpty()) {
        // A long reason (one line per file) is cut to its first lines; the whole of it stays
        // behind "Show Details...".
        constexpr int kDetailLines = 12;
        const QStringList lines = request.detail.split(QLatin1Char('\n'));
        QString shown = request.detail;
        if (lines.size() > kDetailLines) {
            shown = lines.mid(0, kDetailLines).join(QLatin1Char('\n')) + QStringLiteral("\n...");
            box->setDetailedText(request.detail);
        }
        box->setInformativeText(shown);
        // The label that shows the informative text is found by comparing each child label's text
        // with the shown string.
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text() != shown)
                continue;
            label->setTextFormat(Qt::PlainText);
            // Wide enough for a reason's line (a path, an address) to stay on one line, up to
            // about seventy characters.
            int widest = 0;
            for (const QString& line : shown.split(QLatin1Char('\n')))
                widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
            // The width is the widest line plus 2 pixels, capped at 70 average characters. With
            // 7-pixel characters a 600-pixel line gives 490.
            label->setMinimumWidth(std::min(widest + 2, label->fontMetrics().averageCharWidth() * 70));
        }
    }
    if (request.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(request.defaultButton);
    return box;
}

void CJexMsgBox::Beep()
{
    JexMsgBoxRequest request;
    request.kind = JexMsgKind::Beep;
    // NoButton together with the Beep kind keeps Show from adding Ok or a caption.
    request.buttons = QMessageBox::NoButton;
    Show(std::move(request));
}

CJexMsgBox::Answerer CJexMsgBox::SetAnswerer(Answerer answerer)
{
    // Returns the old answerer so a test can restore it.
    return std::exchange(CurrentAnswerer(), std::move(answerer));
}

QString CJexMsgBox::DefaultCaption()
{
    // Falls back to the application name when no display name is set.
    QString name = QGuiApplication::applicationDisplayName();
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    return name;
}

QMessageBox::StandardButton CJexMsgBox::CautiousAnswer(QMessageBox::StandardButtons buttons)
{
    static constexpr std::array kOrder{QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort,
                                       QMessageBox::Close, QMessageBox::Ok};
    // Cancel, No, Abort, Close and Ok are tried in that order. Ok|Cancel gives Cancel. A set with
    // none of them gives its lowest-valued button, so Yes|Save gives Save. An empty set gives
    // NoButton.
    for (QMessageBox::StandardButton button : kOrder)
        if (buttons.testFlag(button))
            return button;
    // Otherwise the lowest button offered.
    for (unsigned bit = QMessageBox::FirstButton; bit && bit <= QMessageBox::LastButton; bit <<= 1)
        if (buttons.testFlag(static_cast<QMessageBox::StandardButton>(bit)))
            return static_cast<QMessageBox::StandardButton>(bit);
    return QMessageBox::NoButton;
}
