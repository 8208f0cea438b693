// The filtered edit field: which characters pass, what the arrows do, and who hears about a
// refused entry; the rules on their own, then the widget driven by key presses.

#include "CParsedEdit.h"
#include "JexScrTest.h"
#include "ParsedEditRules.h"

#include <QDialog>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

TEST(ParsedEditRules, CharacterClassesDecideWhatAFieldTakes)
{
    struct Case {
        std::uint16_t style;
        char32_t c;
        bool decimalPoint;
        bool textHasPoint;
        bool accepted;
    };
    // Control codes, 0x7f among them, pass under any style, even style 0, which takes nothing
    // else. With decimalPoint set and no point in the text yet, a point counts as a digit:
    // PES_NUMBERS takes it and PES_OTHERCHARS does not. Once the text has a point, the two swap.
    // Hex letters need PES_HEXNUMBERS alongside PES_NUMBERS and stop at f and F. Letters are ASCII
    // only, so é is refused by PES_LETTERS but taken by PES_OTHERCHARS.
    const Case cases[] = {
        {PES_NUMBERS, U'7', false, false, true},
        {PES_NUMBERS, U'a', false, false, false},
        {PES_NUMBERS, U'\b', false, false, true},  // control codes always pass
        {0, U'\x01', false, false, true},
        {0, U'\x7f', false, false, true},          // the Delete key
        {0, U'5', false, false, false},             // style 0 takes no characters
        {PES_NUMBERS, U'.', false, false, false},
        {PES_NUMBERS, U'.', true, false, true},     // first point counts as a digit
        {PES_NUMBERS, U'.', true, true, false},     // a second one does not
        {PES_OTHERCHARS, U'.', true, true, true},
        {PES_OTHERCHARS, U'.', true, false, false},
        {PES_NUMBERS | PES_HEXNUMBERS, U'a', false, false, true},
        {PES_NUMBERS | PES_HEXNUMBERS, U'F', false, false, true},
        {PES_NUMBERS | PES_HEXNUMBERS, U'g', false, false, false},
        {PES_NUMBERS | PES_HEXNUMBERS, U'G', false, false, false},
        {PES_LETTERS, U'f', false, false, true},
        {PES_LETTERS, U'z', false, false, true},
        {PES_LETTERS, U'Z', false, false, true},
        {PES_LETTERS, U'1', false, false, false},
        {PES_LETTERS, U'@', false, false, false},  // next to "A"
        {PES_LETTERS, U'[', false, false, false},  // next to "Z"
        {PES_LETTERS, U'\u00e9', false, false, false},
        {PES_OTHERCHARS, U'\u00e9', false, false, true},
        {PES_OTHERCHARS, U' ', false, false, true},
        {PES_OTHERCHARS, U'-', false, false, true},
        {PES_OTHERCHARS, U'5', false, false, false},
        {PES_ALL, U'\u65e5', false, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsedEditAccepts(c.style, c.c, c.decimalPoint, c.textHasPoint), c.accepted)
            << "style " << c.style << " char " << unsigned(c.c) << " point " << c.decimalPoint << c.textHasPoint;
}

TEST(ParsedEditRules, AStepGivesTheNextNumberWithinTheRangeOnly)
{
    struct Case {
        const char* text;
        int step;
        int minimum;
        int maximum;
        std::optional<int> expected;
    };
    // The text must read as an optional sign and digits; surrounding spaces are allowed, so "  8 "
    // steps to 9. A lone sign, two signs, a point or other characters give nullopt. The result
    // must lie in [minimum, maximum]: 9 + 1 = 10 is allowed at maximum 10, but 10 + 1 is not, and
    // neither is 42 + 1. Stepping past INT_MAX or INT_MIN, or text beyond int, gives nullopt
    // instead of wrapping, while 2147483646 + 1 reaches INT_MAX.
    const Case cases[] = {
        {"5", 1, 0, 10, 6},
        {"5", -1, 0, 10, 4},
        {"10", 1, 0, 10, std::nullopt},  // up from the maximum
        {"0", -1, 0, 10, std::nullopt},  // down from the minimum
        {"9", 1, 0, 10, 10},
        {"-3", 1, -5, 5, -2},
        {"+7", -1, 0, 10, 6},
        {"  8 ", 1, 0, 10, 9},
        {"42", 1, 0, 10, std::nullopt},  // already outside: a step must land inside
        {"", 1, 0, 10, std::nullopt},
        {"abc", 1, 0, 10, std::nullopt},
        {"5x", 1, 0, 10, std::nullopt},
        {"1.5", 1, 0, 10, std::nullopt},
        {"-", 1, -5, 5, std::nullopt},
        {"+", 1, -5, 5, std::nullopt},
        {"+-1", 1, -5, 5, std::nullopt},
        {"2147483647", 1, INT_MIN, INT_MAX, std::nullopt},  // no wrap past the end of int
        {"-2147483648", -1, INT_MIN, INT_MAX, std::nullopt},
        {"2147483646", 1, INT_MIN, INT_MAX, INT_MAX},
        {"99999999999", -1, INT_MIN, INT_MAX, std::nullopt},  // does not fit an int
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsedEditStep(c.text, c.step, c.minimum, c.maximum), c.expected)
            << '"' << c.text << "\" step " << c.step;
}

// A field in a window of its own, with beeps counted.
class ParsedEditTest : public ::testing::Test {
protected:
    // Declared first, so it is built before and destroyed after the window and its field.
    CJexMsgBoxRecorder m_recorder;
    QWidget m_window;
    // Owned by m_window as its Qt parent, which deletes it. Each test sets m_style and the other
    // public fields before typing.
    CParsedEdit* m_edit = new CParsedEdit(&m_window);
};

TEST_F(ParsedEditTest, DigitsOnlyFieldRefusesLettersWithABeepAndTakesBackspace)
{
    m_edit->m_style = PES_NUMBERS;
    // The refused 'a' costs one beep and leaves "123".
    QTest::keyClicks(m_edit, "12a3");
    EXPECT_EQ(m_edit->text(), "123");
    EXPECT_EQ(m_recorder.Beeps(), 1);

    // Backspace and Delete are editing keys: they are not refused and do not beep. Delete at Home
    // removes the leading "1".
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    EXPECT_EQ(m_edit->text(), "12");
    QTest::keyClick(m_edit, Qt::Key_Home);
    QTest::keyClick(m_edit, Qt::Key_Delete);
    EXPECT_EQ(m_edit->text(), "2");
    EXPECT_EQ(m_recorder.Beeps(), 1);
    EXPECT_TRUE(m_recorder.Boxes().empty());
}

TEST_F(ParsedEditTest, DecimalPointIsTakenOnce)
{
    m_edit->m_style = PES_NUMBERS;
    m_edit->m_decimalPoint = true;
    // The second point is refused with one beep, giving "1.52".
    QTest::keyClicks(m_edit, "1.5.2");
    EXPECT_EQ(m_edit->text(), "1.52");
    EXPECT_EQ(m_recorder.Beeps(), 1);

    // Without the flag a point is another character.
    m_edit->clear();
    m_edit->m_decimalPoint = false;
    // The beep count carries over from above, so the refused point here makes it 2.
    QTest::keyClicks(m_edit, "1.5");
    EXPECT_EQ(m_edit->text(), "15");
    EXPECT_EQ(m_recorder.Beeps(), 2);
}

TEST_F(ParsedEditTest, HexadecimalFieldTakesAToFButNotG)
{
    m_edit->m_style = PES_NUMBERS | PES_HEXNUMBERS;
    // g and G are refused with one beep each.
    QTest::keyClicks(m_edit, "09afAFgG");
    EXPECT_EQ(m_edit->text(), "09afAF");
    EXPECT_EQ(m_recorder.Beeps(), 2);
}

TEST_F(ParsedEditTest, ArrowsStepWithinTheRangeAndSelectTheText)
{
    m_edit->m_style = PES_NUMBERS;
    m_edit->m_minimum = 0;
    m_edit->m_maximum = 10;
    m_edit->setText("9");
    // 9 steps up to 10 and the whole text is selected, so the next typed character replaces it.
    QTest::keyClick(m_edit, Qt::Key_Up);
    EXPECT_EQ(m_edit->text(), "10");
    EXPECT_EQ(m_edit->selectedText(), "10");
    EXPECT_EQ(m_recorder.Beeps(), 0);

    // Up from the maximum: the value stays and the field beeps.
    QTest::keyClick(m_edit, Qt::Key_Up);
    EXPECT_EQ(m_edit->text(), "10");
    EXPECT_EQ(m_edit->selectedText(), "10");
    EXPECT_EQ(m_recorder.Beeps(), 1);

    QTest::keyClick(m_edit, Qt::Key_Down);
    EXPECT_EQ(m_edit->text(), "9");
    EXPECT_EQ(m_recorder.Beeps(), 1);

    // Scroll codes other than a single step change nothing.
    m_edit->OnVScroll(5);
    EXPECT_EQ(m_edit->text(), "9");
    EXPECT_EQ(m_recorder.Beeps(), 1);
}

TEST_F(ParsedEditTest, StepOnTextThatIsNoNumberBeepsAndKeepsTheText)
{
    m_edit->m_style = PES_ALL;
    // PES_ALL lets any text be set. None of these texts parses as a whole number, so Down beeps
    // once, keeps the text and still selects it.
    for (const char* text : {"abc", "", "1.5"}) {
        const int before = m_recorder.Beeps();
        m_edit->setText(text);
        QTest::keyClick(m_edit, Qt::Key_Down);
        EXPECT_EQ(m_edit->text(), text);
        EXPECT_EQ(m_edit->selectedText(), text);
        EXPECT_EQ(m_recorder.Beeps(), before + 1) << text;
    }
}

TEST_F(ParsedEditTest, WheelStepsOncePerNotch)
{
    m_edit->m_style = PES_NUMBERS;
    m_edit->setText("5");
    // Builds a vertical wheel event with the given angle delta at a point inside the field and
    // delivers it straight to the field.
    auto wheel = [this](int delta) {
        const QPointF at(5, 5);
        QWheelEvent event(at, m_edit->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_edit, &event);
    };
    // One notch is 120. Two half notches of 60 add up to a single step (6 to 7), and -240 steps
    // down twice (7 to 5).
    wheel(120);
    EXPECT_EQ(m_edit->text(), "6");
    wheel(60);
    EXPECT_EQ(m_edit->text(), "6");
    wheel(60);
    EXPECT_EQ(m_edit->text(), "7");
    wheel(-240);
    EXPECT_EQ(m_edit->text(), "5");
}

TEST_F(ParsedEditTest, ParentThatHandlesBadInputSilencesTheBeep)
{
    m_edit->m_style = PES_NUMBERS;
    int notices = 0;
    bool handle = true;
    // The handler receives a flag to set. Setting it to true marks the refusal as handled.
    QObject::connect(m_edit, &CParsedEdit::badInput, &m_window, [&](bool* handled) {
        ++notices;
        *handled = handle;
    });
    // Handled, so the notice arrives but no beep follows.
    QTest::keyClicks(m_edit, "x");
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(m_recorder.Beeps(), 0);

    // A parent that looks but does not handle it: the field still beeps.
    handle = false;
    QTest::keyClicks(m_edit, "y");
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(m_recorder.Beeps(), 1);
    // Both refused letters left the field empty.
    EXPECT_TRUE(m_edit->text().isEmpty());
}

// A derived field whose override replaces the beep that follows a refused character.
class QuietEdit : public CParsedEdit {
public:
    int m_bad = 0;

protected:
    // Counts refusals instead of beeping.
    void OnBadInput() override { ++m_bad; }
};

TEST(ParsedEdit, DerivedFieldReplacesTheReaction)
{
    CJexMsgBoxRecorder recorder;
    QuietEdit edit;
    edit.m_style = PES_LETTERS;
    // The digit is refused once, counted in m_bad, and nothing beeps.
    QTest::keyClicks(&edit, "a1b");
    EXPECT_EQ(edit.text(), "ab");
    EXPECT_EQ(edit.m_bad, 1);
    EXPECT_EQ(recorder.Beeps(), 0);
}

TEST_F(ParsedEditTest, InputMethodTextIsFilteredToo)
{
    m_edit->m_style = PES_NUMBERS;
    // A commit string is filtered as a whole: "12" is taken, and "3x" is dropped entirely, not cut
    // to "3", with one beep.
    QInputMethodEvent good;
    good.setCommitString("12");
    QCoreApplication::sendEvent(m_edit, &good);
    QInputMethodEvent bad;
    bad.setCommitString("3x");
    QCoreApplication::sendEvent(m_edit, &bad);
    EXPECT_EQ(m_edit->text(), "12");
    EXPECT_EQ(m_recorder.Beeps(), 1);
}

TEST(ParsedEdit, CreateTakesTheClassesFromTheLowBitsOfTheStyle)
{
    CJexMsgBoxRecorder recorder;
    QWidget window;
    CParsedEdit edit;
    EXPECT_EQ(edit.m_style, 0);
    // Without a parent, Create fails.
    EXPECT_FALSE(edit.Create(CParsedEdit::kStyleVisible | PES_NUMBERS, QRect(1, 2, 80, 20), nullptr, 1001));

    // kStyleVisible and the PES bits share one style word, and only the PES bits end up in
    // m_style. The last argument becomes the control id.
    ASSERT_TRUE(edit.Create(CParsedEdit::kStyleVisible | PES_NUMBERS | PES_HEXNUMBERS, QRect(1, 2, 80, 20), &window,
                            1001));
    EXPECT_EQ(edit.parentWidget(), &window);
    EXPECT_EQ(edit.geometry(), QRect(1, 2, 80, 20));
    EXPECT_EQ(edit.m_style, PES_NUMBERS | PES_HEXNUMBERS);
    EXPECT_EQ(edit.ControlId(), 1001);
    EXPECT_TRUE(edit.isVisibleTo(&window));
    EXPECT_TRUE(edit.isEnabled());

    CParsedEdit hidden;
    // Without kStyleVisible the field stays hidden, and kStyleDisabled disables it.
    ASSERT_TRUE(hidden.Create(CParsedEdit::kStyleDisabled | PES_LETTERS, QRect(), &window, 1002));
    EXPECT_FALSE(hidden.isVisibleTo(&window));
    EXPECT_FALSE(hidden.isEnabled());
    EXPECT_EQ(hidden.m_style, PES_LETTERS);
    // Both fields are stack objects. They are detached here, so window, destroyed last, has no
    // children of its own to delete.
    hidden.setParent(nullptr);
    edit.setParent(nullptr);
}

TEST(ParsedEdit, SubclassEditTakesThePlaceOfADialogsField)
{
    CJexMsgBoxRecorder recorder;
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* before = new QLineEdit("first", &dialog);
    auto* field = new QLineEdit("42", &dialog);
    field->setObjectName("editPrice");
    field->setMaxLength(6);
    auto* after = new QLineEdit(&dialog);
    layout->addWidget(before);
    layout->addWidget(field);
    layout->addWidget(after);
    QPointer<QLineEdit> old(field);

    // Created without a parent; SubclassEdit gives it the replaced field's place.
    auto* edit = new CParsedEdit;
    // A null field, or one without a parent, cannot be replaced.
    EXPECT_FALSE(edit->SubclassEdit(nullptr, PES_NUMBERS));
    QLineEdit orphan;
    EXPECT_FALSE(edit->SubclassEdit(&orphan, PES_NUMBERS));
    // The new field takes the old one's parent, its slot in the layout, its object name, text and
    // maximum length, so a lookup by name in the dialog now finds it.
    ASSERT_TRUE(edit->SubclassEdit(field, PES_NUMBERS));

    EXPECT_EQ(edit->parentWidget(), &dialog);
    EXPECT_EQ(layout->indexOf(edit), 1);
    EXPECT_EQ(layout->indexOf(field), -1);
    EXPECT_EQ(edit->objectName(), "editPrice");
    EXPECT_EQ(edit->text(), "42");
    EXPECT_EQ(edit->maxLength(), 6);
    EXPECT_EQ(dialog.findChild<CParsedEdit*>("editPrice"), edit);

    // Moves the cursor to the end without selecting, so the typed "7" is appended to "42" and the
    // refused z beeps once.
    edit->end(false);
    QTest::keyClicks(edit, "7z");
    EXPECT_EQ(edit->text(), "427");
    EXPECT_EQ(recorder.Beeps(), 1);

    // The old field is deleted only through a posted deferred delete, so the guard turns null once
    // these events run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    // Tab goes from the field before to the new field, and on to the one after.
    EXPECT_EQ(before->nextInFocusChain(), edit);
    EXPECT_EQ(edit->nextInFocusChain(), after);
}

} // namespace
