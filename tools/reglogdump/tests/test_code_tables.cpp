// The code lists: their sizes, keys that agree with their texts, padding, and the
// first-match rule where a key appears twice.
#include "CodeTables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

std::string TextOf(const CCodeTable& table, std::int32_t key)
{
    const SCodeEntry* entry = table.Find(key);
    return entry ? std::string(entry->text) : std::string("<none>");
}

// The number a decimal-keyed text begins with.
std::int32_t LeadingNumber(std::string_view text)
{
    // Blanks that pad the texts are skipped, so "  84 INIT(1)..." gives 84 and "-15 " gives -15.
    // stoi throws when no number starts the text, and that fails the test.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return std::stoi(std::string(text.substr(i)));
}

struct STableCase {
    const char* name;
    const CCodeTable& table;
    // The expected length of the whole list, with keys that appear twice counted twice.
    std::size_t entries;
};

TEST(RegLogDumpCodeTables, EveryListHasItsEntriesAndDecimalKeysMatchTheirTexts)
{
    const STableCase cases[] = {
        {"event", CodeTables::Event(), 24},
        {"inline command", CodeTables::InlineCommand(), 111},
        {"operation function", CodeTables::OperationFunction(), 87},
        {"function key", CodeTables::FunctionKey(), 251},
        {"error", CodeTables::Error(), 165},
    };
    for (const STableCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.table.Entries().size(), c.entries);
        for (const SCodeEntry& e : c.table.Entries()) {
            // Every pair's key must equal the number its text starts with, and no text may be
            // longer than kMaxText.
            EXPECT_EQ(e.key, LeadingNumber(e.text)) << '"' << e.text << '"';
            EXPECT_LE(e.text.size(), CCodeTable::kMaxText);
        }
    }
}

TEST(RegLogDumpCodeTables, LineAndUseKeysAreTheHexadecimalNumbersInParentheses)
{
    const std::size_t useEntries[] = {11, 8, 9, 28, 14, 0, 15, 0, 6, 0, 8};
    EXPECT_EQ(CodeTables::Line().Entries().size(), 11u);
    for (int line = 1; line <= 11; ++line) {
        SCOPED_TRACE(line);
        const CCodeTable* use = CodeTables::Use(line);
        ASSERT_NE(use, nullptr);
        EXPECT_EQ(use->Entries().size(), useEntries[line - 1]);
        for (const SCodeEntry& e : use->Entries()) {
            // Use texts begin with "(hh)", so characters 1 and 2 are the key in hexadecimal; "(21)
            // Client ClCon" gives 0x21.
            const std::int32_t inText = std::stoi(std::string(e.text.substr(1, 2)), nullptr, 16);
            // The one text whose key differs from its own number, as the ECR documents it.
            const bool exception = line == 4 && e.text == "(27) PrnBuf Close";
            EXPECT_EQ(e.key, exception ? 0x2F : inText) << e.text;
        }
        EXPECT_EQ(TextOf(CodeTables::Line(), line).substr(1, 2),
                  std::string("0") + "0123456789AB"[line]);
    }
    EXPECT_EQ(CodeTables::Use(0), nullptr);
    EXPECT_EQ(CodeTables::Use(12), nullptr);
    EXPECT_EQ(CodeTables::Use(-1), nullptr);
}

TEST(RegLogDumpCodeTables, TextsKeepTheirPaddingAndOddCharacters)
{
    struct SCase {
        const CCodeTable& table;
        std::int32_t key;
        const char* text;
    };
    // Texts are compared whole, including trailing blanks, the tab after "ClCon" and the text
    // "(27)" stored under key 0x2F.
    const SCase cases[] = {
        {CodeTables::Event(), 84, "  84 INIT(1) FC(2) MEM(3) "},
        {CodeTables::Event(), 600, " 600 CFIN(1) OUT(0)"},
        {CodeTables::Event(), 999, " 999 ASSERT        "},
        {CodeTables::InlineCommand(), 0, "  0 Info"},
        {CodeTables::InlineCommand(), 132, "132 Set Invoice No.Z"},
        {CodeTables::OperationFunction(), 0, " 0 INIT"},
        {CodeTables::OperationFunction(), 97, "97 "},
        {CodeTables::FunctionKey(), 1, "  1 CASH          "},
        {CodeTables::FunctionKey(), 6004, "6004 SP:SLIP PAPER"},
        {CodeTables::FunctionKey(), 9103, "9103 SP:FTP JOB   "},
        {CodeTables::Error(), 1, " 1 target closed.(FIN)"},
        {CodeTables::Error(), 59, "59 'C' receive retry over"},
        {CodeTables::Error(), 111, "111 PC Server communication error. "},
        {CodeTables::Error(), 255, "255 General "},
        {CodeTables::Error(), -15, "-15 "},
        {CodeTables::Error(), -10, "-10 SOCKET Device"},
        {*CodeTables::Use(5), 0x21, "(21) Client ClCon\t"},
        {*CodeTables::Use(4), 0x2F, "(27) PrnBuf Close"},
        {CodeTables::MemoryFileName(), 901, "SYSTEM CONNECT"},
        {CodeTables::MemoryFileName(), 938, "OPE LOG       "},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(TextOf(c.table, c.key), c.text) << c.key;
}

TEST(RegLogDumpCodeTables, FirstPairWinsWhereAKeyAppearsTwice)
{
    struct SCase {
        const CCodeTable& table;
        std::int32_t key;
        const char* text;
    };
    // Each case is the first of two pairs with that key; Find must return it and not the later
    // pair.
    const SCase cases[] = {
        {CodeTables::Error(), 44, "44 KP controller buffer full."},
        {CodeTables::Error(), 57, "57 Auto range full"},
        {CodeTables::Error(), 112, "112 Wrong client NB/Purge access."},
        {CodeTables::Error(), 173, "173 File duplicate open."},
        {CodeTables::Error(), 174, "174 No file."},
        {CodeTables::Error(), 179, "179 Release Mail box error."},
        {CodeTables::FunctionKey(), 211, "211 ESC           "},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(TextOf(c.table, c.key), c.text) << c.key;
    // The second pair of key 211 sits far down the list, after 205.
    const auto keys = CodeTables::FunctionKey().Entries();
    int count211 = 0;
    for (const SCodeEntry& e : keys)
        count211 += e.key == 211;
    EXPECT_EQ(count211, 2);
}

TEST(RegLogDumpCodeTables, KeysOutsideAListFindNothing)
{
    // A key can miss even inside a list's range, as 0 and 5 do here. INT32_MIN and INT32_MAX check
    // that Find's 64-bit subtraction does not wrap into a valid slot.
    EXPECT_EQ(CodeTables::Error().Find(0), nullptr);
    EXPECT_EQ(CodeTables::Error().Find(-16), nullptr);
    EXPECT_EQ(CodeTables::Error().Find(5), nullptr);
    EXPECT_EQ(CodeTables::Error().Find(INT32_MIN), nullptr);
    EXPECT_EQ(CodeTables::Error().Find(INT32_MAX), nullptr);
    EXPECT_EQ(CodeTables::InlineCommand().Find(52), nullptr);
    EXPECT_EQ(CodeTables::Use(6)->Find(0x11), nullptr);
}

TEST(RegLogDumpCodeTables, MemoryFileNamesAreFourteenCharactersWithTheirOwnKeys)
{
    const auto names = CodeTables::MemoryFileName().Entries();
    // All 152 names are padded to exactly 14 characters. Key 8 has no name even though it lies
    // between the listed keys 1 and 138.
    EXPECT_EQ(names.size(), 152u);
    for (const SCodeEntry& e : names)
        EXPECT_EQ(e.text.size(), 14u) << e.key;
    EXPECT_EQ(TextOf(CodeTables::MemoryFileName(), 1), "FIX TTL       ");
    EXPECT_EQ(TextOf(CodeTables::MemoryFileName(), 138), "ARRANGE2      ");
    EXPECT_EQ(TextOf(CodeTables::MemoryFileName(), 999), "SYS LOG       ");
    EXPECT_EQ(CodeTables::MemoryFileName().Find(8), nullptr);
}

} // namespace
