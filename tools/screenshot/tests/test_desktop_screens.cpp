// Each screen of the suite as a keyboard or screen-reader user meets it, on a copy of the demo
// installation: its menus reachable with Alt, its controls named, Tab in reading order.

#include "DesktopChecks.h"
#include "JexScrTest.h"
#include "JexShots.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ShotNames()
{
    std::vector<std::string> names;
    for (const JexShot& shot : JexShots())
        names.push_back(shot.name);
    return names;
}

class DesktopScreens : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_demo.isValid());
        m_before = fs::current_path();
        fs::copy(JEX_DEMO_DIR, m_demo.path().toStdString(), fs::copy_options::recursive);
        fs::current_path(m_demo.path().toStdString());
    }
    void TearDown() override { fs::current_path(m_before); }

    std::unique_ptr<QWidget> Make() const
    {
        for (const JexShot& shot : JexShots())
            if (GetParam() == shot.name)
                return shot.make();
        return nullptr;
    }

    QTemporaryDir m_demo;
    fs::path m_before;
    // Boxes a screen shows on the way are answered with the most cautious button.
    CJexMsgBoxRecorder m_boxes;
};

TEST_P(DesktopScreens, MenusControlsAndTabOrder)
{
    std::unique_ptr<QWidget> screen = Make();
    ASSERT_NE(screen, nullptr);
    screen->show();
    ASSERT_TRUE(screen->isVisible()) << "the screen ended before it was shown";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    QApplication::processEvents();
    EXPECT_EQ(JexMnemonicFaults(screen.get()).join('\n').toStdString(), "");
    EXPECT_EQ(JexUnnamedControls(screen.get()).join('\n').toStdString(), "");
    EXPECT_EQ(JexTabOrderFaults(screen.get()).join('\n').toStdString(), "");
    screen->hide();
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, DesktopScreens, ::testing::ValuesIn(ShotNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
