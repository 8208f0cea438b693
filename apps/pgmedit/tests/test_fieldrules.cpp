// The rules by which typed text becomes a field's stored value, and the clipboard block.

#include "CField.h"
#include "PgmFieldRules.h"

#include <gtest/gtest.h>

namespace {

using namespace PgmRules;

// Shift-JIS style lead bytes, for the cases of two-byte characters.
CLeadBytes TwoByteLeads()
{
    CLeadBytes leads;
    for (int b = 0x81; b <= 0x9F; ++b)
        leads.SetLead(static_cast<unsigned char>(b), true);
    return leads;
}

// PaddingFor matches the type name without regard to case, but only as a whole name, so "MZ39000"
// gets Standard. In the table, character fields are cut or blank-padded on the right. Standard
// numeric classes are zero-filled on the left with an inner blank read as 0: "1 2" in width 4
// gives "0102", and an empty value gives all zeros. Under Mz3900 a price is filled the same way,
// while a quantity is blank-padded on the right like text.
TEST(PgmFieldRules, PaddingFollowsTheEcrType)
{
    EXPECT_EQ(PaddingFor("mz3900"), Padding::Mz3900);
    EXPECT_EQ(PaddingFor("MZ3900"), Padding::Mz3900);
    EXPECT_EQ(PaddingFor("MZ39000"), Padding::Standard);
    EXPECT_EQ(PaddingFor("MZ4150"), Padding::Standard);
    struct Case {
        Padding padding;
        int type;
        const char* value;
        std::size_t width;
        const char* stored;
    } cases[] = {
        {Padding::Standard, FIELD_CLASS_CHAR, "AB", 4, "AB  "},
        {Padding::Standard, FIELD_CLASS_CHAR, "ABCDEF", 4, "ABCD"},
        {Padding::Standard, FIELD_CLASS_QTY, "1 2", 4, "0102"},
        {Padding::Standard, FIELD_CLASS_PRICE, "12", 6, "000012"},
        {Padding::Standard, FIELD_CLASS_NUMERIC, "", 2, "00"},
        {Padding::Mz3900, FIELD_CLASS_PRICE, "1 2", 6, "000102"},
        {Padding::Mz3900, FIELD_CLASS_QTY, "12", 4, "12  "},
        {Padding::Mz3900, FIELD_CLASS_CHAR, "AB", 4, "AB  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadValue(c.value, c.width, c.type, c.padding), c.stored) << c.value;
}

// StoreText gets the typed text, the field's stored value, its width, class, mask and lead bytes.
// A price is right-aligned and keeps its last six characters, and an empty price clears to zeros.
// The two mask cases give typed bits where the mask digit has them and stored bits elsewhere. With
// mask F0, typed 9 replaces stored 3 while stored 7 stays, giving "97". Typed F under mask digits
// 7 and 3, with stored zeros, gives 7 and 3. "ABC" in a width-2 numeric field comes back as "ab".
TEST(PgmFieldRules, StoringTheEditBox)
{
    const CLeadBytes none;
    struct Case {
        int type;
        const char* text;
        const char* stored;
        const char* mask;
        std::size_t width;
        const char* result;
    } cases[] = {
        {FIELD_CLASS_PRICE, "12", "000000", "FFFFFF", 6, "000012"},
        {FIELD_CLASS_PRICE, "1234567", "000000", "FFFFFF", 6, "234567"},
        {FIELD_CLASS_PRICE, "", "000100", "FFFFFF", 6, "000000"},
        {FIELD_CLASS_QTY, "1 2", "0000", "FFFF", 4, "102"},
        {FIELD_CLASS_NUMERIC, "9a", "37", "F0", 2, "97"},      // the mask keeps the second digit
        {FIELD_CLASS_NUMERIC, "FF", "00", "73", 2, "73"},
        {FIELD_CLASS_NUMERIC, "ABC", "00", "FF", 2, "ab"},
        {FIELD_CLASS_PLUCODE, "a1", "00", "FF", 2, "A1"},
        {FIELD_CLASS_BIT, "ff", "00", "", 2, "ff"},            // no mask: fully editable
        {FIELD_CLASS_CHAR, "abcdef", "    ", "FFFF", 4, "abcdef"},  // Set field takes the first four
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoreText(c.text, c.stored, c.width, c.type, c.mask, none), c.result) << c.text;

    // A two-byte character that the width cuts in half becomes a blank.
    EXPECT_EQ(StoreText("AB\x82\xA0", "    ", 3, FIELD_CLASS_CHAR, "FFF", TwoByteLeads()), "AB \xA0");
    // Here the pair ends exactly at the width, so it is kept whole.
    EXPECT_EQ(StoreText("A\x82\xA0", "    ", 3, FIELD_CLASS_CHAR, "FFF", TwoByteLeads()), "A\x82\xA0");
}

// CheckChar takes the character by reference and may rewrite it, as a PLU code's 'a' becomes 'A'.
// A price refuses 'a' but a quantity accepts 'F'. A character field takes letters and commas but
// refuses the double quote. A lead byte is accepted only in the character field, and backspace is
// reported as Control rather than accepted or refused.
TEST(PgmFieldRules, TypedCharacters)
{
    const CLeadBytes leads = TwoByteLeads();
    struct Case {
        int type;
        char typed;
        CharVerdict verdict;
        char result;
    } cases[] = {
        {FIELD_CLASS_PLUCODE, 'a', CharVerdict::Accept, 'A'},
        {FIELD_CLASS_NUMERIC, 'g', CharVerdict::Refuse, 'g'},
        {FIELD_CLASS_QTY, 'F', CharVerdict::Accept, 'F'},
        {FIELD_CLASS_PRICE, 'a', CharVerdict::Refuse, 'a'},
        {FIELD_CLASS_PRICE, '7', CharVerdict::Accept, '7'},
        {FIELD_CLASS_CHAR, 'g', CharVerdict::Accept, 'g'},
        {FIELD_CLASS_CHAR, ',', CharVerdict::Accept, ','},
        {FIELD_CLASS_CHAR, '"', CharVerdict::Refuse, '"'},
        {FIELD_CLASS_CHAR, '\x82', CharVerdict::Accept, '\x82'},
        {FIELD_CLASS_NUMERIC, '\x82', CharVerdict::Refuse, '\x82'},
        {FIELD_CLASS_NUMERIC, '\b', CharVerdict::Control, '\b'},
    };
    for (const Case& c : cases) {
        char ch = c.typed;
        // ch starts as each case's own typed byte; the next check sees whatever CheckChar wrote
        // back into it.
        EXPECT_EQ(CheckChar(c.type, ch, leads), c.verdict) << c.typed;
        EXPECT_EQ(ch, c.result);
    }
}

TEST(PgmFieldRules, CutAndPasteInsideAField)
{
    // Positions 1 and 2 are removed ("BC") and the rest moves left, padded with blanks for text;
    // for a price, an end past the width is taken as the width and zeros fill the right.
    EXPECT_EQ(CutChars("ABCDEF", 1, 3, FIELD_CLASS_CHAR), "ADEF  ");
    EXPECT_EQ(CutChars("123456", 4, 9, FIELD_CLASS_PRICE), "123400");
    const CLeadBytes none;
    // Pasting overwrites from the position instead of inserting; text past the field's end is
    // dropped, and a position past the width leaves the value unchanged.
    EXPECT_EQ(PasteChars("ABCDEF", 2, "xy", none), "ABxyEF");
    EXPECT_EQ(PasteChars("ABCDEF", 4, "xyz", none), "ABCDxy");
    EXPECT_EQ(PasteChars("ABCDEF", 9, "xyz", none), "ABCDEF");
    const CLeadBytes leads = TwoByteLeads();
    // A pair of the text cut by the field's end, and pairs of the value cut at either end.
    EXPECT_EQ(PasteChars("ABCD", 2, "x\x82\xA0", leads), "ABx ");
    // Position 2 is the pair's trail byte, so "x" overwrites it and the orphaned lead byte at 1
    // becomes a blank.
    EXPECT_EQ(PasteChars("A\x82\xA0" "D", 2, "x", leads), "A x" "D");
    EXPECT_EQ(PasteChars("A\x82\xA0" "D", 0, "x", leads), "x\x82\xA0" "D");
    // "xy" overwrites "A" and the lead byte 0x82, so the trail byte left at position 2 becomes a
    // blank.
    EXPECT_EQ(PasteChars("A\x82\xA0" "D", 0, "xy", leads), "xy D");
}

TEST(PgmFieldRules, ClipboardBlock)
{
    const ClipBlock field{12, 3, kClipField, "ABC"};
    const std::string bytes = EncodeClip(field);
    // Decoding fails at 11 bytes and a 14-byte prefix yields "AB", so 12 bytes precede the text,
    // and the 16 are those plus "ABC" and a zero.
    EXPECT_EQ(bytes.size(), 12u + 4u);
    EXPECT_EQ(DecodeClip(bytes), field);
    EXPECT_FALSE(DecodeClip(bytes.substr(0, 11)));
    EXPECT_EQ(DecodeClip(bytes.substr(0, 14))->text, "AB");  // no terminating zero
    EXPECT_FALSE(DecodeClip(EncodeClip({1, -4, 0, "x"})));
    EXPECT_TRUE(DecodeClip(EncodeClip({1, 0, kClipRecord, "a,b,"}))->IsRecord());

    // Each value is followed by a comma, the last one too. Splitting needs exactly the given
    // count, so a value holding a comma (four parts for three) and too few parts are both refused.
    EXPECT_EQ(RecordClipText({"00A1", "ROLLS ", "000249"}), "00A1,ROLLS ,000249,");
    EXPECT_EQ(SplitRecordText("00A1,ROLLS ,000249,", 3),
              (std::vector<std::string>{"00A1", "ROLLS ", "000249"}));
    EXPECT_FALSE(SplitRecordText("00A1,MILK,1,000249,", 3));  // the comma of a value
    EXPECT_FALSE(SplitRecordText("00A1,", 3));
}

TEST(PgmFieldRules, ColumnTitles)
{
    // Titles are blank-padded or cut to the width, and a two-byte pair cut by the width becomes a
    // blank.
    EXPECT_EQ(HeaderTitle("Price", 8, CLeadBytes()), "Price   ");
    EXPECT_EQ(HeaderTitle("Description", 4, CLeadBytes()), "Desc");
    EXPECT_EQ(HeaderTitle("AB\x82\xA0", 3, TwoByteLeads()), "AB ");
}

}  // namespace
