#pragma once
// Helpers of the screen tests: a recorder that answers message boxes and counts beeps, and a
// driver that acts on the next modal window, so that no test ever waits for an operator.

#include "CJexMsgBox.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

// While it lives, every box is recorded and answered, first from the queued answers, then with
// the default answer (the most cautious button offered when none is set); beeps are counted.
class CJexMsgBoxRecorder {
public:
    explicit CJexMsgBoxRecorder(QMessageBox::StandardButton defaultAnswer = QMessageBox::NoButton)
        : m_defaultAnswer(defaultAnswer)
    {
        m_previous = CJexMsgBox::SetAnswerer([this](const JexMsgBoxRequest& request) { return Answer(request); });
    }
    ~CJexMsgBoxRecorder() { CJexMsgBox::SetAnswerer(std::move(m_previous)); }
    CJexMsgBoxRecorder(const CJexMsgBoxRecorder&) = delete;
    CJexMsgBoxRecorder& operator=(const CJexMsgBoxRecorder&) = delete;

    void QueueAnswer(QMessageBox::StandardButton answer) { m_answers.push_back(answer); }

    const std::vector<JexMsgBoxRequest>& Boxes() const { return m_boxes; }
    QStringList Texts() const
    {
        QStringList texts;
        for (const JexMsgBoxRequest& box : m_boxes)
            texts << box.text;
        return texts;
    }
    int Beeps() const { return m_beeps; }

private:
    QMessageBox::StandardButton Answer(const JexMsgBoxRequest& request)
    {
        if (request.kind == JexMsgKind::Beep) {
            ++m_beeps;
            return QMessageBox::NoButton;
        }
        m_boxes.push_back(request);
        if (!m_answers.empty()) {
            const QMessageBox::StandardButton answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
        return m_defaultAnswer != QMessageBox::NoButton ? m_defaultAnswer
                                                        : CJexMsgBox::CautiousAnswer(request.buttons);
    }

    QMessageBox::StandardButton m_defaultAnswer;
    std::deque<QMessageBox::StandardButton> m_answers;
    std::vector<JexMsgBoxRequest> m_boxes;
    int m_beeps = 0;
    CJexMsgBox::Answerer m_previous;
};

// While it lives, looks every few milliseconds for a modal window and hands it to the action
// until the action returns true. When the time is up with the action not done, the test fails
// and the modal window is rejected, so that its exec() returns and the test goes on.
class CModalDriver {
public:
    using Action = std::function<bool(QWidget* modal)>;

    explicit CModalDriver(Action action, int timeoutMs = 10000)
        : m_action(std::move(action)), m_deadline(timeoutMs)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
    }
    CModalDriver(const CModalDriver&) = delete;
    CModalDriver& operator=(const CModalDriver&) = delete;

    bool Done() const { return m_done; }
    // How many times a modal window was seen (0: none ever opened).
    int Seen() const { return m_seen; }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (m_deadline.hasExpired()) {
            m_timer.stop();
            ADD_FAILURE() << "a modal window was not dealt with in time";
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else if (modal)
                modal->close();
            return;
        }
        if (!modal || m_busy)
            return;
        ++m_seen;
        m_busy = true;
        const bool done = m_action(modal);
        m_busy = false;
        if (done) {
            m_done = true;
            m_timer.stop();
        }
    }

    Action m_action;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    bool m_done = false;
    bool m_busy = false;
    int m_seen = 0;
};
