#pragma once
// Answers the program's message boxes while it lives: first from the queued answers, then with
// OK; every box is kept so that a test can check the words the operator saw.

#include "CGmsgMsgBox.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class CGmsgBoxRecorder {
public:
    CGmsgBoxRecorder()
    {
        m_previous = CGmsgMsgBox::SetAnswerer([this](const GmsgBox& box) {
            m_boxes.push_back(box);
            if (m_onBox)
                m_onBox(box);
            if (!m_answers.empty()) {
                const auto answer = m_answers.front();
                m_answers.pop_front();
                return answer;
            }
            return QMessageBox::Ok;
        });
    }
    ~CGmsgBoxRecorder() { CGmsgMsgBox::SetAnswerer(std::move(m_previous)); }
    CGmsgBoxRecorder(const CGmsgBoxRecorder&) = delete;
    CGmsgBoxRecorder& operator=(const CGmsgBoxRecorder&) = delete;

    void QueueAnswer(QMessageBox::StandardButton answer) { m_answers.push_back(answer); }
    // Called with each box before it is answered.
    void OnBox(std::function<void(const GmsgBox&)> onBox) { m_onBox = std::move(onBox); }

    const std::vector<GmsgBox>& Boxes() const { return m_boxes; }
    QStringList Texts() const
    {
        QStringList texts;
        for (const GmsgBox& box : m_boxes)
            texts << (box.text.isEmpty() ? box.caption : box.text);
        return texts;
    }
    void Clear() { m_boxes.clear(); }

private:
    std::deque<QMessageBox::StandardButton> m_answers;
    std::vector<GmsgBox> m_boxes;
    std::function<void(const GmsgBox&)> m_onBox;
    CGmsgMsgBox::Answerer m_previous;
};
