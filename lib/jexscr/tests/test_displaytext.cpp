// The display conversion: files' bytes must come back unchanged from a screen, whatever they
// hold, and the locale decides the code page only where it names one.

#include "JexDisplayText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Each case chooses its code page and puts the previous one back.
class DisplayTextTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = JexDisplayCodePage(); }
    void TearDown() override { JexSetDisplayCodePage(m_saved); }
    QByteArray m_saved;
};

std::string AllBytes()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(char(i));
    return bytes;
}

TEST_F(DisplayTextTest, Latin1ShowsEveryByteAsOneCharacterAndGivesItBack)
{
    ASSERT_TRUE(JexSetDisplayCodePage(""));
    EXPECT_EQ(JexDisplayCodePage(), "ISO-8859-1");
    const std::string bytes = AllBytes();
    const QString shown = JexToDisplay(bytes);
    ASSERT_EQ(shown.size(), 256);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(shown[i].unicode(), i);
    bool ok = false;
    EXPECT_EQ(JexFromDisplay(shown, &ok), bytes);
    EXPECT_TRUE(ok);
    EXPECT_EQ(JexToDisplay("Caf\xE9"), QString::fromUtf8("Caf\u00e9"));
}

TEST_F(DisplayTextTest, CharacterWithoutBytesIsMarkedNotSilentlyChanged)
{
    ASSERT_TRUE(JexSetDisplayCodePage(""));
    bool ok = true;
    EXPECT_EQ(JexFromDisplay(QString::fromUtf8("5 \u20ac"), &ok), "5 ?");
    EXPECT_FALSE(ok);
    EXPECT_EQ(JexFromDisplay(QString::fromUtf8("5 \u00a3"), &ok), "5 \xA3");
    EXPECT_TRUE(ok);
}

TEST_F(DisplayTextTest, TwoByteCodePageReadsItsTextAndKeepsStrayBytes)
{
    if (!JexSetDisplayCodePage("Shift_JIS"))
        GTEST_SKIP() << "this Qt has no Shift_JIS converter";
    const std::string kanji = "\x93\xfa\x96\x7b";  // two characters, two bytes each
    EXPECT_EQ(JexToDisplay(kanji), QString::fromUtf8("\u65e5\u672c"));
    EXPECT_EQ(JexFromDisplay(JexToDisplay(kanji)), kanji);

    // A lead byte with nothing after it, and bytes no Shift_JIS text has: shown escaped,
    // written back as they were.
    for (const std::string& stray : {std::string("AB\x93"), std::string("\x80\xa0\xfd\xfe\xff"), AllBytes()}) {
        bool ok = false;
        EXPECT_EQ(JexFromDisplay(JexToDisplay(stray), &ok), stray);
        EXPECT_TRUE(ok);
    }

    // After stray bytes, clean text still reads as characters, and text the code page cannot
    // write is still reported.
    EXPECT_EQ(JexToDisplay(kanji), QString::fromUtf8("\u65e5\u672c"));
    bool ok = true;
    EXPECT_EQ(JexFromDisplay(QString::fromUtf8("\u00e9"), &ok).empty(), false);
    EXPECT_FALSE(ok);
    EXPECT_EQ(JexFromDisplay(QString::fromUtf8("\u65e5"), &ok), "\x93\xfa");
    EXPECT_TRUE(ok);

    // A cut never ends between the two bytes of one character.
    EXPECT_EQ(JexCutLength(kanji, 3), 2u);
    EXPECT_EQ(JexCutLength(kanji, 2), 2u);
    EXPECT_EQ(JexCutLength(kanji, 1), 0u);
    EXPECT_EQ(JexCutLength(kanji, 10), 4u);
}

TEST_F(DisplayTextTest, Latin1CutsAtTheCapacity)
{
    ASSERT_TRUE(JexSetDisplayCodePage(""));
    EXPECT_EQ(JexCutLength("\x93\xfa\x96\x7b", 3), 3u);
    EXPECT_EQ(JexCutLength("abc", 63), 3u);
    EXPECT_EQ(JexCutLength("", 0), 0u);
}

TEST_F(DisplayTextTest, UnknownCodePageIsRefusedAndTheOldOneKept)
{
    ASSERT_TRUE(JexSetDisplayCodePage(""));
    EXPECT_FALSE(JexSetDisplayCodePage("no-such-code-page"));
    EXPECT_EQ(JexDisplayCodePage(), "ISO-8859-1");
}

// Environment variables are per process; ctest runs each case in its own process.
TEST(LocaleCodePage, TheFirstSetVariableNamesTheCharacterSet)
{
    struct Case {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "ISO-8859-1"},
        {nullptr, nullptr, "C", "ISO-8859-1"},
        {nullptr, nullptr, "C.UTF-8", "ISO-8859-1"},
        {nullptr, nullptr, "en_US.utf8", "ISO-8859-1"},
        {nullptr, nullptr, "ja_JP.SJIS", "SJIS"},
        {nullptr, nullptr, "de_DE.ISO-8859-15@euro", "ISO-8859-15"},
        {nullptr, "ja_JP.eucJP", "en_US.UTF-8", "eucJP"},
        {"", "ja_JP.eucJP", "en_US.UTF-8", "eucJP"},
        {"fr_FR.ISO-8859-1", "ja_JP.eucJP", nullptr, "ISO-8859-1"},
        {"POSIX", "ja_JP.eucJP", nullptr, "ISO-8859-1"},
    };
    for (const Case& c : cases) {
        auto set = [](const char* name, const char* value) {
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        };
        set("LC_ALL", c.lcAll);
        set("LC_CTYPE", c.lcCtype);
        set("LANG", c.lang);
        EXPECT_EQ(JexLocaleCodePage(), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " " << (c.lang ? c.lang : "-");
    }
}

} // namespace
