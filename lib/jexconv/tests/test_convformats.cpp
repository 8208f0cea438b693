// The ECR data files of the conversions, byte for byte, and the readers of bitmaps, WAV files
// and ECR data files against broken input.

#include "BmpImage.h"
#include "ConvTestData.h"
#include "EcrDataFile.h"
#include "KeyDatFile.h"
#include "LogoDatFile.h"
#include "SoundDatFile.h"
#include "WavCheck.h"

#include <gtest/gtest.h>

#include <random>

using namespace convtest;

namespace {

// Shared by every file built below, so the time bytes of each header are the same on every run and
// whole headers can be compared byte for byte with ExpectedHeader.
const EcrStamp kStamp{2026, 3, 14, 9, 5};

// Reads a big-endian number, most significant byte first; each char goes through unsigned char so
// bytes of 0x80 and above do not sign-extend. Example: bytes 0x00 0x48 give 72. The caller keeps
// at + bytes inside s and bytes at most 4.
std::uint32_t Be(const std::string& s, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// The header blocks as the layout tables give them, written out one byte at a time.
std::string ExpectedHeader(bool upper, int fileNo, int fieldId, int recordSize, std::uint32_t records)
{
    // Upper layout is 168 bytes and lower 191; every byte not set below stays zero.
    std::string e(upper ? 168 : 191, '\0');
    char tag[16];
    // Example: fileNo 910 gives "n:P0910:" and 47 gives "n:P0047:"; exactly 8 characters are
    // copied, so the terminating zero is left out.
    std::snprintf(tag, sizeof tag, "n:P0%03d:", fileNo);
    e.replace(0, 8, tag, 8);
    e[8] = 13, e[9] = 10, e[10] = 26;
    e.replace(124, 3, "POn");
    const std::size_t h = 128;
    e.replace(h, 3, upper ? "H  " : "h$$");
    e[h + 5] = 0x26, e[h + 6] = 0x03, e[h + 7] = 0x14, e[h + 8] = 0x09, e[h + 9] = 0x05, e[h + 13] = 2;
    // Block h starts at 128; the i block follows 16 bytes later in the upper layout and 32 in the
    // lower, and the f block follows 12 or 13 bytes after that.
    const std::size_t i = h + (upper ? 16 : 32);
    e[i] = upper ? 'I' : 'i';
    e[i + 2] = upper ? 9 : 10;
    e[i + 3] = static_cast<char>(fileNo >> 8), e[i + 4] = static_cast<char>(fileNo & 0xFF);
    e[i + 6] = 1, e[i + 7] = 1;
    // Upper keeps the field id in one byte and only the low byte of the record size here; lower
    // keeps the field id in two big-endian bytes.
    if (upper) {
        e[i + 10] = static_cast<char>(fieldId), e[i + 11] = static_cast<char>(recordSize & 0xFF);
    } else {
        e[i + 10] = static_cast<char>(fieldId >> 8), e[i + 11] = static_cast<char>(fieldId & 0xFF);
        e[i + 12] = static_cast<char>(recordSize & 0xFF);
    }
    const std::size_t f = i + (upper ? 12 : 13);
    e[f] = upper ? 'F' : 'f';
    e[f + 1] = static_cast<char>(fileNo >> 8), e[f + 2] = static_cast<char>(fileNo & 0xFF);
    e[f + 3] = 1, e[f + 5] = 1;
    // Upper stores record size and count as two big-endian bytes each, so only the low 16 bits of
    // records survive: 624 gives 0x02 0x70. Lower stores both in four bytes, 624 as 00 00 02 70,
    // the last count byte landing at 190, the final byte of 191.
    if (upper) {
        e[f + 6] = static_cast<char>(recordSize >> 8), e[f + 7] = static_cast<char>(recordSize & 0xFF);
        e[f + 9] = 1;
        e[f + 10] = static_cast<char>((records >> 8) & 0xFF), e[f + 11] = static_cast<char>(records & 0xFF);
    } else {
        for (int k = 0; k < 4; ++k) {
            e[f + 6 + k] = static_cast<char>((static_cast<std::uint32_t>(recordSize) >> (24 - 8 * k)) & 0xFF);
            e[f + 14 + k] = static_cast<char>((records >> (24 - 8 * k)) & 0xFF);
        }
        e[f + 13] = 1;
    }
    return e;
}

// EXPECT rather than ASSERT lets the test carry on after a failed decode, with whatever DecodeBmp
// left in image.
RgbImage Decode(const std::string& bmp)
{
    RgbImage image;
    EXPECT_EQ(DecodeBmp(bmp, image), BmpError::None);
    return image;
}

// Seeding the generator makes a seed always give the same picture; each channel takes the low 8
// bits of one draw.
RgbImage RandomPicture(int w, int h, unsigned seed)
{
    std::mt19937 random(seed);
    return Decode(Bmp24(w, h, [&](int, int) {
        return Rgb{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
    }));
}

} // namespace

TEST(EcrDataFile, HeaderBlocksOfBothLayoutsMatchTheLayoutTables)
{
    // Each layout is compared whole against the header built by hand, then a second file number
    // checks that the tag is zero-padded to three digits.
    for (const bool upper : {true, false}) {
        EcrDataHeader header{upper ? EcrLayout::Upper : EcrLayout::Lower, 910, 30, 200, 624, kStamp};
        EXPECT_EQ(BuildEcrDataHeader(header), ExpectedHeader(upper, 910, 30, 200, 624)) << upper;
        header.fileNo = 47;
        EXPECT_EQ(BuildEcrDataHeader(header).substr(0, 8), "n:P0047:");
    }
    // The model match is case-sensitive: the lowercase spelling of the model that selects Lower
    // falls back to Upper like any other model.
    EXPECT_EQ(EcrLayoutForModel("MZ4150"), EcrLayout::Lower);
    EXPECT_EQ(EcrLayoutForModel("mz4150"), EcrLayout::Upper);
    EXPECT_EQ(EcrLayoutForModel("MZ3900"), EcrLayout::Upper);
}

TEST(EcrDataFile, ReaderGivesBackHeaderAndRecordsAndRefusesShortFiles)
{
    for (const EcrLayout layout : {EcrLayout::Upper, EcrLayout::Lower}) {
        const EcrDataHeader header{layout, 701, 7, 128, 2, kStamp};
        // Record size 128 times two records asks for exactly 256 bytes after the header. One byte
        // fewer gives RecordsBeyondFile, and a file ending before the data offset gives TooShort
        // instead.
        const std::string file = BuildEcrDataHeader(header) + std::string(256, 'x');
        EcrDataView view;
        ASSERT_EQ(ReadEcrDataFile(file, view), EcrReadError::None);
        EXPECT_EQ(view.header, header);
        EXPECT_EQ(view.records, std::string(256, 'x'));
        EXPECT_EQ(ReadEcrDataFile(file.substr(0, file.size() - 1), view), EcrReadError::RecordsBeyondFile);
        EXPECT_EQ(ReadEcrDataFile(file.substr(0, EcrDataOffset(layout) - 1), view), EcrReadError::TooShort);
    }
    EcrDataView view;
    // 200 bytes pass the length check of both layouts (168 and 191), so only the tag can refuse
    // them.
    EXPECT_EQ(ReadEcrDataFile(std::string(200, 'Q'), view), EcrReadError::BadTag);
    EXPECT_EQ(ReadEcrDataFile("", view), EcrReadError::TooShort);
    // A record count of 2^32 - 1 with 4 GB records must not wrap.
    std::string huge = BuildEcrDataHeader({EcrLayout::Lower, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, kStamp});
    EXPECT_EQ(ReadEcrDataFile(huge, view), EcrReadError::RecordsBeyondFile);
}

TEST(KeyDatFile, TwoButtonsOfFile910HaveTheSizesOfBothLayouts)
{
    // Only two pictures, yet the file gets the table's full 624 records of 200 bytes: 168 + 624 ×
    // 200 = 124968 bytes in the upper layout and 191 + 124800 = 124991 in the lower, the header
    // alone making the 23-byte difference.
    const std::vector<RgbImage> pictures{RandomPicture(40, 30, 1), RandomPicture(192, 162, 2)};
    const std::string upper = BuildKeyFile(kKeyFile910, EcrLayout::Upper, pictures, kStamp);
    const std::string lower = BuildKeyFile(kKeyFile910, EcrLayout::Lower, pictures, kStamp);
    EXPECT_EQ(upper.size(), 124968u);
    EXPECT_EQ(lower.size(), 124991u);
    EXPECT_EQ(upper.substr(0, 168), ExpectedHeader(true, 910, 30, 200, 624));
    EXPECT_EQ(lower.substr(0, 191), ExpectedHeader(false, 910, 30, 200, 624));
    EcrDataView view;
    ASSERT_EQ(ReadEcrDataFile(upper, view), EcrReadError::None);
    EXPECT_EQ(view.header.recordSize, 200u);
    EXPECT_EQ(view.header.recordCount, 624u);
}

TEST(KeyDatFile, KeyImageBlockOf909)
{
    const RgbImage picture = Decode(Bmp24Solid(72, 58, {255, 0, 0}));
    // Layout checked below: byte 0 zero, bytes 1 to 4 the end of the pixels (16 header bytes +
    // 8352), 10 to 13 width and height, and 14 to 15 bytes per row (72 × 2 = 144). Then come 72 ×
    // 58 pixels of two bytes = 8352, and 32 zero bytes up to 8400.
    const std::string block = EncodeKeyBlock(kKeyFile909, picture);
    ASSERT_EQ(block.size(), 8400u);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(Be(block, 1, 4), 8368u);
    EXPECT_EQ(Be(block, 5, 4), 0u);
    EXPECT_EQ(block[9], 0);
    EXPECT_EQ(Be(block, 10, 2), 72u);
    EXPECT_EQ(Be(block, 12, 2), 58u);
    EXPECT_EQ(Be(block, 14, 2), 144u);
    // Every pixel of the solid picture must give the same two bytes.
    for (std::size_t at = 16; at < 16 + 8352; at += 2) {
        ASSERT_EQ(static_cast<unsigned char>(block[at]), 0x00) << at;
        ASSERT_EQ(static_cast<unsigned char>(block[at + 1]), 0x7C) << at;
    }
    EXPECT_EQ(block.substr(16 + 8352), std::string(32, '\0'));
}

TEST(KeyDatFile, BlocksWrittenStraightFromBitmapRowsMatchThoseOfTheDecodedPicture)
{
    std::mt19937 random(9);
    const std::string bottomUp = Bmp24(13, 7, [&](int, int) {
        return Rgb{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
    });
    std::string topDown = bottomUp;  // the same picture, rows stored the other way round
    // 13 pixels of 3 bytes are 39 bytes, rounded up to a multiple of 4: 40. In these generated
    // bitmaps the pixels start at 54, right after the two headers.
    const std::size_t stride = 40;
    for (int r = 0; r < 7; ++r)
        topDown.replace(54 + r * stride, stride, bottomUp.substr(54 + (6 - r) * stride, stride));
    // Offset 22 is the height; a negative value marks the rows as stored top-down.
    Le32(topDown, 22, static_cast<std::uint32_t>(-7));
    const std::string mono = Bmp1(20, 9, [](int x, int y) { return (x + y) % 3 == 0; });
    // Each bitmap (24-bit in both row orders, and 1-bit) must give the same block whether written
    // straight from the file or from the decoded picture. The leading "x" shows that
    // AppendKeyBlock appends rather than replaces.
    for (const std::string* bitmap : std::initializer_list<const std::string*>{&bottomUp, &topDown, &mono}) {
        std::string block = "x";
        ASSERT_TRUE(AppendKeyBlock(kKeyFile909, *bitmap, block));
        EXPECT_EQ(block, "x" + EncodeKeyBlock(kKeyFile909, Decode(*bitmap)));
    }
    std::string untouched = "x";
    // A bitmap one byte short, and one of 100 × 50 (10000 pixel bytes at two per pixel, more than
    // the 8400-byte block), are refused, and the string keeps only its "x".
    EXPECT_FALSE(AppendKeyBlock(kKeyFile909, bottomUp.substr(0, bottomUp.size() - 1), untouched));
    EXPECT_FALSE(AppendKeyBlock(kKeyFile909, Bmp24Solid(100, 50, {0, 0, 0}), untouched));
    EXPECT_EQ(untouched, "x");
}

TEST(KeyDatFile, ReverseGivesBackEveryPixelAtFiveBitsPerColour)
{
    // For each table and layout: a picture of the table's full width, a smaller one, and a single
    // pixel.
    for (const KeyFileTable* table : {&kKeyFile910, &kKeyFile909}) {
        for (const EcrLayout layout : {EcrLayout::Upper, EcrLayout::Lower}) {
            std::vector<RgbImage> pictures{RandomPicture(table->width, 10, 3), RandomPicture(7, 5, 4), RandomPicture(1, 1, 5)};
            std::vector<RgbImage> back;
            ASSERT_TRUE(DecodeKeyFile(BuildKeyFile(*table, layout, pictures, kStamp), layout, *table, back));
            ASSERT_EQ(back.size(), pictures.size());
            for (std::size_t k = 0; k < pictures.size(); ++k) {
                ASSERT_EQ(back[k].width, pictures[k].width);
                ASSERT_EQ(back[k].height, pictures[k].height);
                // Five bits per colour keep the top five, so each channel comes back with its low
                // three bits cleared: 123 (0x7B) becomes 120 (0x78).
                for (std::size_t i = 0; i < pictures[k].rgb.size(); ++i)
                    ASSERT_EQ(back[k].rgb[i], pictures[k].rgb[i] & 0xF8) << k << " " << i;
            }
        }
    }
    // A pure red pixel comes back as red 248.
    std::vector<RgbImage> back;
    ASSERT_TRUE(DecodeKeyFile(BuildKeyFile(kKeyFile909, EcrLayout::Upper, {Decode(Bmp24Solid(1, 1, {255, 0, 0}))}, kStamp),
                              EcrLayout::Upper, kKeyFile909, back));
    EXPECT_EQ(back.at(0).rgb, (std::vector<std::uint8_t>{248, 0, 0}));
}

TEST(KeyDatFile, BrokenFilesGiveNoPictures)
{
    // Two 10 × 10 pictures. Each block is 8400 bytes, of which the picture uses 16 + 200, so the
    // rest is padding.
    const std::string good = BuildKeyFile(kKeyFile909, EcrLayout::Upper, {RandomPicture(10, 10, 6), RandomPicture(10, 10, 7)}, kStamp);
    std::string tooBig = good;
    // Offsets 10 and 12 of the first block hold the high bytes of width and height. Setting them
    // above the 10 already there gives 0x010A = 266.
    tooBig[168 + 10] = 0x01;  // 266 x 266: more than the block holds
    tooBig[168 + 12] = 0x01;
    const struct {
        const char* what;
        std::string file;
        bool ok;
        std::size_t pictures;
    } cases[] = {
        {"header blocks only", good.substr(0, 168), true, 0},
        {"shorter than the header blocks", good.substr(0, 100), true, 0},
        {"second block without its padding", good.substr(0, good.size() - 100), true, 2},
        {"image header cut short", good.substr(0, 168 + 8400 + 10), false, 0},
        {"pixel row cut short", good.substr(0, 168 + 8400 + 100), false, 0},
        {"picture larger than its block", tooBig, false, 0},
    };
    // A file ending at or before its header is no error and gives no pictures. A file cut inside
    // an image header or pixel row fails and gives none at all, not even the whole first picture.
    // Cutting only padding keeps both.
    for (const auto& c : cases) {
        std::vector<RgbImage> back;
        EXPECT_EQ(DecodeKeyFile(c.file, EcrLayout::Upper, kKeyFile909, back), c.ok) << c.what;
        EXPECT_EQ(back.size(), c.pictures) << c.what;
    }
}

TEST(LogoDatFile, ReverseOf432ColumnsOf13BytesIsA5886ByteBitmap)
{
    // Column x has its dot y black when (x + y) % 5 == 0.
    std::string data(432 * 13, '\0');
    // Each column is 13 bytes, or 104 dots. Dot y sits in byte y / 8 with the top dot in the high
    // bit: x = 0, y = 5 sets 0x04 in byte 0.
    for (int x = 0; x < 432; ++x)
        for (int y = 0; y < 104; ++y)
            if ((x + y) % 5 == 0)
                data[x * 13 + y / 8] = static_cast<char>(data[x * 13 + y / 8] | (0x80 >> (y % 8)));
    for (const EcrLayout layout : {EcrLayout::Upper, EcrLayout::Lower}) {
        const std::string file = BuildEcrDataHeader({layout, 47, 30, 13, 432, kStamp}) + data;
        std::string bitmap;
        ASSERT_EQ(DecodeLogoFile(file, layout, {13, 432, false}, bitmap), LogoReadResult::Bitmap);
        // Columns become bitmap x and dots become y, giving 432 × 104 at 1 bit. A row needs 54
        // bytes, rounded up to 56. That gives 56 × 104 = 5824 pixel bytes after 62 bytes of
        // headers and two-colour table (14 + 40 + 8), for 5886 in all.
        ASSERT_EQ(bitmap.size(), 5886u);
        BmpHeaders h;
        ASSERT_TRUE(ReadBmpHeaders(bitmap, h));
        EXPECT_EQ(h.fileSize, 5886u);
        EXPECT_EQ(h.offBits, 62u);
        EXPECT_EQ(h.width, 432);
        EXPECT_EQ(h.height, 104);
        EXPECT_EQ(h.bitCount, 1);
        EXPECT_EQ(h.sizeImage, 56u * 104);
        const RgbImage picture = Decode(bitmap);
        // Black dots must decode to 0 and every other dot to 255 in channel 0.
        for (int y = 0; y < 104; ++y)
            for (int x = 0; x < 432; ++x)
                ASSERT_EQ(picture.Pixel(x, y)[0], (x + y) % 5 == 0 ? 0 : 255) << x << "," << y;
    }
}

TEST(LogoDatFile, ReverseRefusesOversizedAndTruncatedFiles)
{
    const std::string file = BuildEcrDataHeader({EcrLayout::Upper, 47, 30, 13, 432, kStamp}) + std::string(432 * 13, '\0');
    std::string bitmap;
    // Up to the size of a logo in the lower-case layout (23 bytes more) is still read.
    EXPECT_EQ(DecodeLogoFile(file + std::string(23, '\0'), EcrLayout::Upper, {13, 432, false}, bitmap), LogoReadResult::Bitmap);
    // 24 extra bytes are refused, and so is a file one byte short.
    EXPECT_EQ(DecodeLogoFile(file + std::string(24, '\0'), EcrLayout::Upper, {13, 432, false}, bitmap), LogoReadResult::Failed);
    EXPECT_EQ(DecodeLogoFile(file.substr(0, file.size() - 1), EcrLayout::Upper, {13, 432, false}, bitmap), LogoReadResult::Failed);
    EXPECT_EQ(DecodeLogoFile(file.substr(0, 168), EcrLayout::Upper, {13, 432, false}, bitmap), LogoReadResult::NoData);
    // The first call filled bitmap, so its emptiness here shows that a refused read clears it.
    EXPECT_TRUE(bitmap.empty());
}

TEST(LogoDatFile, ConvertThenReverseKeepsABlackAndWhitePicture)
{
    const auto black = [](int x, int y) { return (x / 3 + y / 2) % 3 == 0; };
    // A bitmap row of 100 dots takes 13 bytes, so the padding bits after dot 99 must not turn into
    // dots.
    const RgbImage picture = Decode(Bmp1(100, 24, black));  // 100 columns: not a multiple of 8
    const LogoRecords records = ConvertLogo(picture, 100, 24, LogoOrder::Columns);
    // In column order each record is one column: 24 dots make 3 bytes, and 100 columns make 100
    // records.
    EXPECT_EQ(records.recordSize, 3u);
    EXPECT_EQ(records.recordCount, 100u);
    const std::string file = BuildEcrDataHeader({EcrLayout::Upper, 47, 30, 3, 100, kStamp}) + records.data;
    std::string bitmap;
    ASSERT_EQ(DecodeLogoFile(file, EcrLayout::Upper, {3, 100, false}, bitmap), LogoReadResult::Bitmap);
    const RgbImage back = Decode(bitmap);
    ASSERT_EQ(back.width, 100);
    ASSERT_EQ(back.height, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(back.Pixel(x, y)[0] == 0, black(x, y)) << x << "," << y;
}

TEST(LogoDatFile, GreyPicturesAreDitheredAndRowsArePackedLeftDotHigh)
{
    // Half grey: error diffusion prints about half of the dots.
    const LogoRecords grey = ConvertLogo(Decode(Bmp24Solid(64, 64, {128, 128, 128})), 64, 64, LogoOrder::Rows);
    int set = 0;
    for (const char c : grey.data)
        set += __builtin_popcount(static_cast<unsigned char>(c));
    // With 4096 dots the bounds are 1638 and 2457 under integer division; __builtin_popcount is a
    // GCC and Clang builtin counting set bits.
    EXPECT_GT(set, 64 * 64 * 4 / 10);
    EXPECT_LT(set, 64 * 64 * 6 / 10);
    // A picture smaller than the logo is centred, not enlarged: one black dot in a 16 x 8 area.
    const LogoRecords dot = ConvertLogo(Decode(Bmp24Solid(1, 1, {0, 0, 0})), 16, 8, LogoOrder::Rows);
    // In row order each record is one row: 16 dots in 2 bytes, and 8 rows.
    ASSERT_EQ(dot.recordSize, 2u);
    ASSERT_EQ(dot.recordCount, 8u);
    // Row 3 starts at byte 3 × 2 = 6, and since dot 0 is the high bit, dot 7 is the low bit of
    // that byte.
    std::string expected(16, '\0');
    expected[3 * 2] = 0x01;  // row 3, dot 7
    EXPECT_EQ(dot.data, expected);
}

TEST(SoundDatFile, A1000ByteWavGivesEightRecordsAndComesBackWithItsPadding)
{
    // 1000 bytes fill 8 records of 128 (1024 bytes), leaving 24 zero bytes of padding, which
    // ExtractSound gives back as part of the sound.
    const std::string wav = Wav(1000);
    for (const EcrLayout layout : {EcrLayout::Upper, EcrLayout::Lower}) {
        const std::string file = BuildSoundFile(703, layout, wav, kStamp);
        const std::size_t offset = EcrDataOffset(layout);
        ASSERT_EQ(file.size(), offset + 1024);
        // Field 7, record size 128 and 8 records, the same header in both layouts apart from its
        // own length.
        EXPECT_EQ(file.substr(0, offset), ExpectedHeader(layout == EcrLayout::Upper, 703, 7, 128, 8));
        EXPECT_EQ(file.substr(offset, 1000), wav);
        EXPECT_EQ(file.substr(offset + 1000), std::string(24, '\0'));
        std::string back;
        ASSERT_TRUE(ExtractSound(file, layout, back));
        EXPECT_EQ(back, wav + std::string(24, '\0'));
    }
    EXPECT_EQ(SoundWavName(701), "SOUND701.WAV");
}

TEST(SoundDatFile, AWavAtTheSizeLimitGoesBothWaysAndOneMoreByteDoesNot)
{
    // The two limits differ by 23 bytes, like the two headers, so header plus WAV comes to 8320000
    // bytes either way: 168 + 8319832 and 191 + 8319809.
    EXPECT_EQ(SoundSizeLimit(EcrLayout::Upper), 8319832u);
    EXPECT_EQ(SoundSizeLimit(EcrLayout::Lower), 8319809u);
    for (const EcrLayout layout : {EcrLayout::Upper, EcrLayout::Lower}) {
        const std::string wav = Wav(SoundSizeLimit(layout));
        const std::string file = BuildSoundFile(710, layout, wav, kStamp);
        EcrDataView view;
        ASSERT_EQ(ReadEcrDataFile(file, view), EcrReadError::None);
        EXPECT_LE(view.header.recordCount, kWavRecordMax);
        std::string back;
        ASSERT_TRUE(ExtractSound(file, layout, back));
        EXPECT_EQ(back.substr(0, wav.size()), wav);
        // Another 128 bytes past the limit are refused, as is a file cut before its data offset.
        EXPECT_FALSE(ExtractSound(file + std::string(128, '\0'), layout, back));
        EXPECT_FALSE(ExtractSound(file.substr(0, EcrDataOffset(layout) - 1), layout, back));
    }
}

TEST(BmpImage, BrokenBitmapsAreRefusedWithTheirReason)
{
    const std::string good = Bmp24Solid(5, 3, {1, 2, 3});
    // Overwrites a little-endian field of the good bitmap, 4 bytes or else 2.
    auto patched = [&](std::size_t at, std::uint32_t value, int bytes) {
        std::string s = good;
        if (bytes == 4)
            Le32(s, at, value);
        else
            Le16(s, at, value);
        return s;
    };
    // Offset 28 is bits per pixel and 46 the count of colour-table entries. Both bitmaps are 1-bit
    // ones edited so that the table no longer fits the bit depth.
    std::string palette8 = Bmp1(8, 2, [](int, int) { return true; });
    Le16(palette8, 28, 8);  // 8 bits, but only two colour entries before the pixels
    std::string tableTooLong = Bmp1(8, 2, [](int, int) { return true; });
    Le32(tableTooLong, 46, 3);  // three entries for a 1-bit bitmap
    const struct {
        const char* what;
        std::string bytes;
        BmpError error;
    } cases[] = {
        {"compressed", patched(30, 1, 4), BmpError::Unsupported},
        {"16 bits", patched(28, 16, 2), BmpError::Unsupported},
        {"zero width", patched(18, 0, 4), BmpError::BadSize},
        {"huge height", patched(22, 100000, 4), BmpError::BadSize},
        {"two planes", patched(26, 2, 2), BmpError::NotBitmap},
        {"colour table of the wrong length", palette8, BmpError::BadColourTable},
        {"more colours than the bits allow", tableTooLong, BmpError::BadColourTable},
        {"pixels cut short", good.substr(0, good.size() - 1), BmpError::Truncated},
        {"pixel offset past the end", patched(10, 100000, 4), BmpError::Truncated},
        {"not a bitmap", "PK" + good.substr(2), BmpError::NotBitmap},
        {"headers cut short", good.substr(0, 53), BmpError::NotBitmap},
    };
    // Patched offsets: 10 pixel offset, 18 width, 22 height, 26 planes, 28 bits per pixel, 30
    // compression; 53 bytes end inside the 54 of the headers. Every refusal must also leave the
    // image empty.
    for (const auto& c : cases) {
        RgbImage image;
        EXPECT_EQ(DecodeBmp(c.bytes, image), c.error) << c.what;
        EXPECT_TRUE(image.rgb.empty()) << c.what;
    }
}

TEST(BmpImage, TopDownRowsAndPalettesDecodeToTheSamePicture)
{
    const auto colour = [](int x, int y) { return Rgb{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60), 7}; };
    const std::string bottomUp = Bmp24(5, 3, colour);
    // The same picture stored top-down: rows in the other order and a negative height.
    std::string topDown = bottomUp;
    // 5 pixels × 3 bytes = 15, rounded up to 16.
    const std::size_t stride = 16;
    for (int r = 0; r < 3; ++r)
        topDown.replace(54 + r * stride, stride, bottomUp.substr(54 + (2 - r) * stride, stride));
    Le32(topDown, 22, static_cast<std::uint32_t>(-3));
    EXPECT_EQ(Decode(topDown).rgb, Decode(bottomUp).rgb);
    // Encoding the decoded picture again and decoding it must give back the same pixels.
    EXPECT_EQ(Decode(EncodeBmp24(Decode(bottomUp))).rgb, Decode(bottomUp).rgb);
    // Red depends only on x, so 4 × 40 = 160 shows that Pixel takes x first and that channel 0 is
    // red.
    EXPECT_EQ(Decode(bottomUp).Pixel(4, 2)[0], 160);
}

TEST(WavCheck, OnlyWellFormedWavFilesArePlayable)
{
    const std::string good = Wav(1000);
    auto patched = [&](std::size_t at, const std::string& bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    std::string beyond = good;
    // The data size at 40 holds 1000 − 44 = 956 bytes; 957 asks for one byte more than the file
    // has.
    Le32(beyond, 40, 957);  // one byte more than the file holds
    std::string stereo16 = good;
    // Offsets 22 and 34 are channel count and bits per sample.
    Le16(stereo16, 22, 2), Le16(stereo16, 34, 16);
    // A LIST chunk of 3 bytes plus one pad byte goes between the WAVE tag and the format chunk, so
    // the reader must skip unknown chunks and round odd sizes up to even.
    std::string listFirst = good.substr(0, 12) + "LIST" + std::string("\x03\0\0\0abc\0", 8) + good.substr(12);
    const struct {
        const char* what;
        std::string bytes;
        WavError error;
    } cases[] = {
        {"good", good, WavError::None},
        {"stereo 16 bits", stereo16, WavError::None},
        {"odd chunk before the format", listFirst, WavError::None},
        {"broken RIFF tag", patched(0, "RIFX"), WavError::NotRiff},
        {"not WAVE", patched(8, "AVI "), WavError::NotRiff},
        {"data size beyond the file", beyond, WavError::DataBeyondFile},
        {"no format chunk", patched(12, "junk"), WavError::NoFormat},
        {"compressed format", patched(20, std::string("\x11\0", 2)), WavError::BadFormat},
        {"no channels", patched(22, std::string("\0\0", 2)), WavError::BadFormat},
        {"no data chunk", patched(36, "dat "), WavError::NoData},
        {"cut in its header", good.substr(0, 30), WavError::BadFormat},
        {"empty", "", WavError::NotRiff},
    };
    // Patched offsets: 0 RIFF tag, 8 WAVE tag, 12 format chunk tag, 20 format code, 22 channels,
    // 36 data chunk tag. A file cut at 30 ends inside the format chunk.
    for (const auto& c : cases) {
        WavInfo info;
        EXPECT_EQ(CheckWav(c.bytes, c.bytes.size(), info), c.error) << c.what;
    }
    WavInfo info;
    ASSERT_EQ(CheckWav(good, good.size(), info), WavError::None);
    // The data chunk's 8-byte head ends at 44, and its 956 bytes run to the end of the 1000.
    EXPECT_EQ(info.dataOffset, 44u);
    EXPECT_EQ(info.dataSize, 956u);
}
