// Start-up decisions: the command line, the editor kind, the editor font's face and size.

#include "PgmStartup.h"

#include <gtest/gtest.h>

namespace {

// Each case gives ParsePgmCommandLine a token list and expects the path without its quotes and
// whether an /S switch, in either case, was given. The switch may stand before the quoted path,
// after it behind a blank, or as a token of its own. In the last case the empty quoted token and
// the blank one are passed over, so "/x" becomes the path.
TEST(PgmStartup, CommandLine)
{
    const struct {
        std::vector<std::string> args;
        PgmCommandLine expected;
    } cases[] = {
        {{}, {"", false}},
        {{"/data/PROGRAM/FILE004P.TXT"}, {"/data/PROGRAM/FILE004P.TXT", false}},
        {{"\"/data/My Shop/FILE004P.TXT\""}, {"/data/My Shop/FILE004P.TXT", false}},
        {{"/S\"/data/FILE004P.TXT\""}, {"/data/FILE004P.TXT", true}},       // switch before the quote
        {{"\"/data/FILE004P.TXT\" /s"}, {"/data/FILE004P.TXT", true}},      // after it, with a blank
        {{"/S", "/data/My Shop/FILE004P.TXT"}, {"/data/My Shop/FILE004P.TXT", true}},  // the auto program tool
        {{"/S \"/data/FILE004P.TXT\""}, {"/data/FILE004P.TXT", true}},
        {{"a", "b", "c", "/S"}, {"c", false}},  // only three tokens count
        {{"\"\"", "  ", "/x"}, {"/x", false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePgmCommandLine(c.args), c.expected) << (c.args.empty() ? "" : c.args[0]);
}

// Screen types 0, 1 and 2 choose the program, tax table and logo editors, and 3 chooses none.
TEST(PgmStartup, EditorKindByScreenType)
{
    EXPECT_EQ(PgmDocKindFor(0), PgmDocKind::Program);
    EXPECT_EQ(PgmDocKindFor(1), PgmDocKind::TaxTable);
    EXPECT_EQ(PgmDocKindFor(2), PgmDocKind::Logo);
    EXPECT_EQ(PgmDocKindFor(3), PgmDocKind::None);
    EXPECT_STREQ(PgmDocKindTitle(PgmDocKind::Program), "Auto Program Edit");
}

TEST(PgmStartup, EditorFontFace)
{
    CIniFileImage definition;
    definition.Parse("[LANGUAGE]\r\nJP=0411,MS Gothic\r\nKR=041b,Gulim\r\nUS=0409,Lucida Console\r\n");
    EXPECT_EQ(PgmEditorFontFace(definition, "0411"), "MS Gothic");
    EXPECT_EQ(PgmEditorFontFace(definition, "0409"), "Lucida Console");
    EXPECT_EQ(PgmEditorFontFace(definition, "041B"), "Courier");  // lower-case identifiers never match
    // Only the [LANGUAGE] section is searched, so the same entry under another section still gives
    // the default face.
    definition.Parse("[OTHER]\r\nA=0409,Lucida Console\r\n");
    EXPECT_EQ(PgmEditorFontFace(definition, "0409"), "Courier");

    EXPECT_EQ(PgmLanguageId("ja_JP.UTF-8"), "0411");
    EXPECT_EQ(PgmLanguageId("en_US.UTF-8"), "0409");
    EXPECT_EQ(PgmLanguageId("en_GB"), "0809");
    EXPECT_EQ(PgmLanguageId("C"), "0409");
    EXPECT_EQ(PgmLanguageId("eng"), "0409");
}

// Sizes are in tenths of a point. The stored value is the size for the next zoom, so the start
// size is the other one of 120 and 240, and any other stored value starts at 120.
TEST(PgmStartup, FontSizeIsKeptAsTheNextZoom)
{
    EXPECT_EQ(PgmStartFontSize(0), 120);  // nothing stored: 12 points
    EXPECT_EQ(PgmStartFontSize(240), 120);
    EXPECT_EQ(PgmStartFontSize(120), 240);
    EXPECT_EQ(PgmStartFontSize(77), 120);
    EXPECT_EQ(PgmZoomToggle(120), 240);
    EXPECT_EQ(PgmZoomToggle(240), 120);
    EXPECT_EQ(PgmZoomToggle(99), 120);
    for (const int size : {120, 240})
        EXPECT_EQ(PgmStartFontSize(PgmStoredFontValue(size)), size);
}

}  // namespace
