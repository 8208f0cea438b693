// The journal viewer: lines of a text journal whatever its line ends, search with and without
// case and around the end, a journal that cannot be shown, and the window that scrolls to
// what it found.

#include "CEjViewerFrame.h"
#include "CJournalView.h"
#include "JexScrTest.h"
#include "TestDir.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// CR LF and LF both end a line, and a blank line between two CR LFs is kept. Empty input gives no
// lines, a lone LF gives one empty line, and an embedded NUL stays inside its line.
TEST(JournalText, LinesWhateverTheirEnds)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo", {"one", "two"}},
        {"one\r\n\r\nthree", {"one", "", "three"}},
        {"", {}},
        {"\n", {""}},
        {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) {
        // A fresh text for each case, so no lines carry over from the case before.
        CJournalText text;
        text.SetBytes(c.bytes);
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < text.LineCount(); ++i)
            lines.emplace_back(text.Line(i));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(JournalText, FindFromAPlaceWithCaseAndWrap)
{
    CJournalText text;
    text.SetBytes("COFFEE 2.50\r\ntea 1.80\r\nCoffee 2.50\r\n");
    struct Case {
        const char* needle;
        JournalPlace from;
        bool matchCase;
        bool wrap;
        std::optional<JournalPlace> found;
    };
    const Case cases[] = {
        {"coffee", {0, 0}, false, true, JournalPlace{0, 0}},
        {"coffee", {0, 1}, false, true, JournalPlace{2, 0}},
        {"coffee", {2, 1}, false, true, JournalPlace{0, 0}},   // around the end
        {"coffee", {2, 1}, false, false, std::nullopt},
        {"Coffee", {0, 0}, true, true, JournalPlace{2, 0}},
        {"2.50", {1, 0}, true, true, JournalPlace{2, 7}},
        {"milk", {0, 0}, false, true, std::nullopt},
        {"", {0, 0}, false, true, std::nullopt},
        {"tea", {99, 0}, false, true, JournalPlace{1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text.Find(c.needle, c.from, c.matchCase, c.wrap), c.found) << c.needle;
}

TEST(EjViewer, ShowsTheJournalAndScrollsToWhatItFinds)
{
    TestDir dir;
    std::string journal;
    for (int i = 0; i < 5000; ++i)
        journal += "LINE " + std::to_string(i) + "  BREAD 1.20\r\n";
    journal += "TOTAL 99.99\r\n";
    TestDir::Write(dir / "260314.01t", journal);
    CEjViewerFrame frame;
    frame.resize(500, 300);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_TRUE(frame.OpenJournal(dir / "260314.01t"));
    EXPECT_EQ(frame.Text().LineCount(), 5001u);
    EXPECT_TRUE(frame.windowTitle().startsWith("260314.01t"));
    EXPECT_EQ(frame.View()->TopLine(), 0u);

    ASSERT_TRUE(frame.FindNext("total", false));
    EXPECT_EQ(frame.View()->Marked(), (JournalPlace{5000, 0}));
    const std::size_t top = frame.View()->TopLine();
    EXPECT_LE(top, 5000u);
    // The match must lie within [top, top + lines in sight).
    EXPECT_GT(top + std::size_t(frame.View()->LinesInSight()), 5000u);
    // Find next goes around to the same, the only match.
    ASSERT_TRUE(frame.FindNext("total", false));
    EXPECT_EQ(frame.View()->Marked(), (JournalPlace{5000, 0}));

    // The recorder captures the boxes instead of showing them modally, so their texts can be
    // compared.
    CJexMsgBoxRecorder boxes;
    EXPECT_FALSE(frame.FindNext("MILK", false));
    EXPECT_EQ(boxes.Texts(), QStringList{"Cannot find \"MILK\"."});
}

TEST(EjViewer, JournalThatCannotBeShownIsNamed)
{
    TestDir dir;
    CEjViewerFrame frame;
    CJexMsgBoxRecorder boxes;
    // A missing file shows one box naming the path and leaves the text with no lines.
    EXPECT_FALSE(frame.OpenJournal(dir / "missing.01t"));
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromStdString("The journal " + (dir / "missing.01t") +
                                                                " cannot be shown: it cannot be opened.")});
    EXPECT_EQ(frame.Text().LineCount(), 0u);
    // The arguments are joined with one space, so a path split across arguments is rebuilt. No
    // arguments give an empty path.
    EXPECT_EQ(EjViewerPathOf({"/shop", "data/EJ/260314.01t"}), "/shop data/EJ/260314.01t");
    EXPECT_EQ(EjViewerPathOf({}), "");
}

} // namespace
