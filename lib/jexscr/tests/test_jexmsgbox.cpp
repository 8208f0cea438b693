// The message-box service: what a box carries, how an answerer takes the place of the
// operator, the real box it shows otherwise, and the core library's messages.

#include "CJexMsgBox.h"
#include "JexFunc.h"
#include "JexScrTest.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(JexMsgBox, AnswererSeesEveryBoxAndItsAnswerIsReturned)
{
    // Queued answers are used in the order the boxes arrive. The recorder answers only while it is
    // alive (see the nesting test).
    CJexMsgBoxRecorder recorder;
    recorder.QueueAnswer(QMessageBox::Yes);
    recorder.QueueAnswer(QMessageBox::Cancel);

    QWidget owner;
    // The first queued answer, Yes, goes to the first box.
    EXPECT_EQ(CJexMsgBox::Question(&owner, "Delete the branch?"), QMessageBox::Yes);
    // A caption and buttons are passed explicitly, and the second queued answer, Cancel, is
    // returned.
    EXPECT_EQ(CJexMsgBox::Warning(nullptr, "Disk full.", "Save", QMessageBox::Ok | QMessageBox::Cancel),
              QMessageBox::Cancel);
    // Queue used up: the most cautious button offered.
    EXPECT_EQ(CJexMsgBox::Question(nullptr, "Overwrite?", {}, QMessageBox::Yes | QMessageBox::No),
              QMessageBox::No);
    // An error box is offered Ok alone (checked below), so even with the queue empty its cautious
    // answer is Ok.
    EXPECT_EQ(CJexMsgBox::Error(nullptr, "Communication error."), QMessageBox::Ok);
    EXPECT_EQ(CJexMsgBox::Information(nullptr, "Done."), QMessageBox::Ok);

    const std::vector<JexMsgBoxRequest>& boxes = recorder.Boxes();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].owner, &owner);
    EXPECT_EQ(boxes[0].kind, JexMsgKind::Question);
    // A question given no buttons is offered Yes and No.
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boxes[1].kind, JexMsgKind::Warning);
    EXPECT_EQ(boxes[1].caption, "Save");
    EXPECT_EQ(boxes[3].kind, JexMsgKind::Error);
    EXPECT_EQ(boxes[3].buttons, QMessageBox::Ok);
    EXPECT_EQ(boxes[4].kind, JexMsgKind::Information);
    // Texts() gives the box texts in call order, answered or not.
    EXPECT_EQ(recorder.Texts(),
              QStringList({"Delete the branch?", "Disk full.", "Overwrite?", "Communication error.", "Done."}));
    // No caption given: the program's name.
    EXPECT_FALSE(boxes[0].caption.isEmpty());
    // The default caption is not empty and equals the application name.
    EXPECT_EQ(boxes[0].caption, CJexMsgBox::DefaultCaption());
    EXPECT_EQ(boxes[0].caption, QCoreApplication::applicationName());
}

TEST(JexMsgBox, BeepsGoThroughTheAnswererAndAreNotBoxes)
{
    CJexMsgBoxRecorder recorder;
    CJexMsgBox::Beep();
    CJexMsgBox::Beep();
    // Each Beep is counted by the answerer, and no box is recorded for it.
    EXPECT_EQ(recorder.Beeps(), 2);
    EXPECT_TRUE(recorder.Boxes().empty());
}

TEST(JexMsgBox, RecordersNestAndPutThePreviousAnswererBack)
{
    // A recorder built with a button answers with it.
    CJexMsgBoxRecorder outer(QMessageBox::Yes);
    {
        // The inner recorder takes over as answerer. When it goes out of scope, the outer one is
        // answering again.
        CJexMsgBoxRecorder inner(QMessageBox::No);
        EXPECT_EQ(CJexMsgBox::Question(nullptr, "inner"), QMessageBox::No);
        EXPECT_EQ(inner.Boxes().size(), 1u);
    }
    EXPECT_EQ(CJexMsgBox::Question(nullptr, "outer"), QMessageBox::Yes);
    // The outer recorder never saw "inner", so only the innermost recorder gets each box.
    EXPECT_EQ(outer.Texts(), QStringList{"outer"});
}

TEST(JexMsgBox, CautiousAnswerPrefersTheButtonThatDoesNothing)
{
    struct Case {
        QMessageBox::StandardButtons offered;
        QMessageBox::StandardButton expected;
    };
    // Preference shown by the cases: Cancel over No over Yes, Cancel over Ok, Abort over Retry,
    // and Save over Yes. A lone Ok is kept, and NoButton gives NoButton.
    const Case cases[] = {
        {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel},
        {QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
        {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel},
        {QMessageBox::Retry | QMessageBox::Abort, QMessageBox::Abort},
        {QMessageBox::Ok, QMessageBox::Ok},
        {QMessageBox::Yes | QMessageBox::Save, QMessageBox::Save},
        {QMessageBox::NoButton, QMessageBox::NoButton},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CJexMsgBox::CautiousAnswer(c.offered), c.expected) << int(c.offered);
}

TEST(JexMsgBox, CoreMessagesBecomeErrorBoxesWithTheirBytesShown)
{
    CJexMsgBoxRecorder recorder;
    QWidget owner;
    // The text holds a single high byte. The expected text shows the character it must appear as,
    // so the bytes are converted rather than dropped.
    JexShowError(&owner, "File copy failed: caf\xE9.txt");
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    const JexMsgBoxRequest& box = recorder.Boxes()[0];
    EXPECT_EQ(box.kind, JexMsgKind::Error);
    EXPECT_EQ(box.owner, &owner);
    EXPECT_EQ(box.text, QString::fromUtf8("File copy failed: caf\u00e9.txt"));
}

TEST(JexMsgBox, BoxAskedForOnAWorkerThreadIsAnsweredOnTheScreenThread)
{
    CJexMsgBoxRecorder recorder(QMessageBox::Retry);
    Qt::HANDLE answeredOn = nullptr;
    // SetAnswerer returns the answerer it replaces. Passing nullptr takes the recorder out so that
    // it can be wrapped.
    const CJexMsgBox::Answerer recording = CJexMsgBox::SetAnswerer(nullptr);
    // The wrapper notes which thread it is called on and forwards to the recorder, so the recorder
    // still collects the box.
    CJexMsgBox::SetAnswerer([&](const JexMsgBoxRequest& request) {
        answeredOn = QThread::currentThreadId();
        return recording(request);
    });

    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    // The lambda runs on a new thread; its Warning call is what must be handed over to the screen
    // thread.
    QThread* worker = QThread::create([&answer] {
        answer = CJexMsgBox::Warning(nullptr, "Line busy.", {}, QMessageBox::Retry | QMessageBox::Cancel);
    });
    worker->start();
    // qWaitFor keeps processing events on this thread while polling, so this thread stays able to
    // answer the worker's request. The 5000 ms limit stops the test waiting forever.
    EXPECT_TRUE(QTest::qWaitFor([worker] { return worker->isFinished(); }, 5000));
    // The thread has already finished; wait() makes sure it has fully ended before the QThread
    // object is deleted.
    worker->wait();
    delete worker;
    // The recorder is put back as answerer before it is destroyed at the end of the test.
    CJexMsgBox::SetAnswerer(recording);

    EXPECT_EQ(answer, QMessageBox::Retry);
    // The answer was produced on the test's own thread, not on the worker.
    EXPECT_EQ(answeredOn, QThread::currentThreadId());
    EXPECT_EQ(recorder.Texts(), QStringList{"Line busy."});
}

// Without an answerer the service shows a real QMessageBox; drive it like an operator would.
TEST(JexMsgBox, RealBoxShowsTheTextAsItStandsAndReturnsTheButtonClicked)
{
    // Removing the answerer makes the service show a real box. The previous answerer is restored
    // right after the call, before any expectation is checked.
    const CJexMsgBox::Answerer previous = CJexMsgBox::SetAnswerer(nullptr);
    QString shownText;
    QString shownCaption;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    CModalDriver driver([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        shownText = box->text();
        shownCaption = box->windowTitle();
        format = box->textFormat();
        icon = box->icon();
        // The answer must be whichever button was clicked, here No.
        box->button(QMessageBox::No)->click();
        return true;
    });
    const QMessageBox::StandardButton answer =
        CJexMsgBox::Question(nullptr, "<b>FILE001P.TXT</b> exists. Replace?", "Copy");
    CJexMsgBox::SetAnswerer(previous);

    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_EQ(shownText, "<b>FILE001P.TXT</b> exists. Replace?");
    // Plain-text format keeps the tags visible as characters instead of being rendered as bold.
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shownCaption, "Copy");
    // A question box carries the question icon.
    EXPECT_EQ(icon, QMessageBox::Question);
}

TEST(JexMsgBox, ADetailStandsUnderTheTextAsItIsAndALongOneIsCut)
{
    JexMsgBoxRequest request;
    request.text = "Communication error.";
    request.detail = "not received: /d/<b>FILE001P.TXT</b>: file not found";
    // MakeBox builds the box from a request without showing it, so its texts can be inspected
    // directly.
    auto box = CJexMsgBox::MakeBox(request);
    EXPECT_EQ(box->text(), "Communication error.");
    EXPECT_EQ(box->informativeText(), request.detail);
    // A short detail goes only into the informative text; there is no expandable detailed text.
    EXPECT_TRUE(box->detailedText().isEmpty());
    bool plain = false;
    // The label holding the detail is found among the box's children, and its format must be plain
    // text.
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->text() == request.detail)
            plain = label->textFormat() == Qt::PlainText;
    EXPECT_TRUE(plain) << "a reason's bytes must not turn into markup";

    QStringList lines;
    // Builds 20 lines; arg(n, 3, 10, '0') pads the number to three digits, as in FILE007P.TXT.
    for (int n = 1; n <= 20; ++n)
        lines << QString("not received: FILE%1P.TXT").arg(n, 3, 10, QLatin1Char('0'));
    request.detail = lines.join('\n');
    box = CJexMsgBox::MakeBox(request);
    // Of the 20 lines, the informative text keeps the first 12 followed by a line of three dots.
    // The detailed text holds all 20.
    EXPECT_EQ(box->informativeText(), lines.mid(0, 12).join('\n') + "\n...");
    EXPECT_EQ(box->detailedText(), request.detail);

    // A box without a detail is as it always was.
    request.detail.clear();
    // Clearing the detail gives an empty informative text again.
    EXPECT_TRUE(CJexMsgBox::MakeBox(request)->informativeText().isEmpty());
}

} // namespace
