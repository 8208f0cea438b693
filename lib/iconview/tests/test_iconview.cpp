// The icon grid as the operator uses it, offscreen: clicks and arrow keys move the selection,
// the hidden icon cannot be clicked, commands run through Execute with its result convention,
// and the view scrolls to the icon the keys reach.

#include "CIconView.h"
#include "JexScrTest.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A view whose Execute answers as told and which counts what it is asked to draw again.
class CTestView : public CIconView {
public:
    int result = 36;
    std::vector<std::string> executed;
    int redraws = 0;

    int Execute(CIcon& icon) override
    {
        executed.push_back(icon.label);
        return result;
    }

protected:
    void RedrawIcon(const CIcon* icon) override
    {
        ++redraws;
        CIconView::RedrawIcon(icon);
    }
};

class IconViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 20; ++i)
            m_icons.push_back(std::make_unique<CIcon>("Icon " + std::to_string(i), "", "", QPixmap(), 100 + i));
        m_view.SetList(&m_icons);
        m_view.resize(500, 200);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        m_view.setFocus();
    }

    QPoint Centre(int index) const
    {
        const IconRect& r = m_icons[index]->iconRect;
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2 - m_view.ScrollY());
    }
    void Click(int index) { QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, Centre(index)); }

    CIconList m_icons;
    CTestView m_view;
};

TEST_F(IconViewTest, FirstDisplaySelectsTheFirstIconAndClicksSelect)
{
    EXPECT_EQ(m_view.selected, m_icons[0].get());
    Click(5);
    EXPECT_EQ(m_view.selected, m_icons[5].get());
    // A click beside every icon changes nothing.
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, QPoint(5, 190));
    EXPECT_EQ(m_view.selected, m_icons[5].get());
}

TEST_F(IconViewTest, ClickingTheSelectedIconNeitherRedrawsNorScrolls)
{
    Click(1);
    const int redraws = m_view.redraws;
    const int scroll = m_view.ScrollY();
    Click(1);
    EXPECT_EQ(m_view.redraws, redraws);
    EXPECT_EQ(m_view.ScrollY(), scroll);
}

TEST_F(IconViewTest, HiddenIconKeepsItsCellButCannotBeClicked)
{
    m_view.SetHiddenIcon(m_icons[3].get());
    m_view.ArrangeIcons(m_icons);
    EXPECT_EQ(m_icons[3]->iconRect.left, 362);
    Click(3);
    EXPECT_EQ(m_view.selected, m_icons[0].get());
    EXPECT_EQ(m_view.IconAt(Centre(3)), nullptr);
}

TEST_F(IconViewTest, ArrowKeysMoveTheSelectionAndScrollItIntoView)
{
    QTest::keyClick(&m_view, Qt::Key_Right);
    EXPECT_EQ(m_view.selected, m_icons[1].get());
    QTest::keyClick(&m_view, Qt::Key_Left);
    QTest::keyClick(&m_view, Qt::Key_Left);
    EXPECT_EQ(m_view.selected, m_icons[0].get());
    EXPECT_EQ(m_view.ScrollY(), 0);
    // Rows of four, 80 pixels apart, in a window 200 high: the fourth row lies out of sight.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&m_view, Qt::Key_Down);
    EXPECT_EQ(m_view.selected, m_icons[12].get());
    const IconRect bounds = m_icons[12]->Bounds();
    EXPECT_GT(m_view.ScrollY(), 0);
    EXPECT_LE(bounds.bottom - m_view.ScrollY(), m_view.viewport()->height());
    QTest::keyClick(&m_view, Qt::Key_Up);
    QTest::keyClick(&m_view, Qt::Key_Up);
    QTest::keyClick(&m_view, Qt::Key_Up);
    EXPECT_EQ(m_view.selected, m_icons[0].get());
    // Scrolled back so that the icon's top meets the window's top.
    EXPECT_EQ(m_view.ScrollY(), m_icons[0]->Bounds().top);
}

TEST_F(IconViewTest, ExecuteCommandRunsTheFirstIconOfTheCommand)
{
    CJexMsgBoxRecorder boxes;
    m_icons[7]->commandId = 105;  // two icons with 105: the first one runs
    struct Case {
        int result;
        int returned;
        const char* selected;
        const char* message;
    };
    const Case cases[] = {
        {36, 1, "Icon 5", nullptr},
        {33, 1, "Icon 5", nullptr},  // a dialog ran: success too
        {0, 0, "Icon 0", "Icon 5 cannot be executed."},
        {31, 0, "Icon 0", "Icon 5 cannot be executed."},
    };
    for (const Case& c : cases) {
        m_view.Select(m_icons[0].get());
        m_view.result = c.result;
        m_view.executed.clear();
        const int before = int(boxes.Texts().size());
        EXPECT_EQ(m_view.ExecuteCommand(105, m_icons), c.returned);
        EXPECT_EQ(m_view.executed, std::vector<std::string>{"Icon 5"});
        EXPECT_EQ(m_view.selected->label, c.selected);
        if (c.message)
            EXPECT_EQ(boxes.Texts().value(before), c.message);
        else
            EXPECT_EQ(int(boxes.Texts().size()), before);
    }
    m_view.executed.clear();
    EXPECT_EQ(m_view.ExecuteCommand(999, m_icons), 1);
    EXPECT_TRUE(m_view.executed.empty());
}

TEST(IconViewEmpty, AnEmptyListHasNoSelectionAndIgnoresKeysAndClicks)
{
    CIconList icons;
    CTestView view;
    view.SetList(&icons);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.selected, nullptr);
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(view.selected, nullptr);
    EXPECT_EQ(view.DocumentHeight(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

TEST(IconViewEmpty, CaptionWithAmpersandIsDrawnAsItIs)
{
    // "&" must not become a mnemonic: the caption needs the width of every character.
    CIconList icons;
    icons.push_back(std::make_unique<CIcon>("Mix & Match", "", "", QPixmap(), 1));
    icons.push_back(std::make_unique<CIcon>("Mix  Match", "", "", QPixmap(), 2));
    CTestView view;
    view.SetList(&icons);
    view.resize(400, 200);
    view.ArrangeIcons(icons);
    EXPECT_GT(icons[0]->labelRect.Width(), icons[1]->labelRect.Width());
}

} // namespace
