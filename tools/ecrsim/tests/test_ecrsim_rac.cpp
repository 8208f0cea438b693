// The simulator's receiving of RAC packages: a package however the line cuts it, noise around
// it, packages back to back, one left unfinished, and directories that lie.

#include "CRacReceiver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// A package as the graphic message sender writes it, with dataLength bytes of data; the
// directory may be given other values by the test.
Bytes Package(std::uint32_t dataLength, std::uint8_t seed = 1)
{
    Bytes b(1024 + dataLength, 0xFF);
    std::memcpy(b.data(), "VELMO000PAK", 11);
    Put16(b, 11, 64);
    Put16(b, 64, 29);
    b[96] = 1;
    std::memcpy(b.data() + 97, "FILE0969   ", 11);
    b[108] = 'P';
    Put32(b, 109, 1024);
    Put16(b, 113, 48);
    Put32(b, 115, dataLength / 48);
    Put32(b, 119, dataLength);
    for (std::uint32_t i = 0; i < dataLength; ++i)
        b[1024 + i] = std::uint8_t(i * 3 + seed);
    return b;
}

std::vector<CRacReceiver::Result> FeedInPieces(CRacReceiver& receiver, const Bytes& bytes, std::size_t piece)
{
    std::vector<CRacReceiver::Result> results;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        receiver.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
        for (auto& r : receiver.Take())
            results.push_back(std::move(r));
    }
    return results;
}

} // namespace

TEST(EcrSimRac, APackageArrivesWhateverTheLineCutsIt)
{
    const Bytes package = Package(18816);
    for (const std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(256), package.size()}) {
        SCOPED_TRACE(piece);
        CRacReceiver receiver;
        const auto results = FeedInPieces(receiver, package, piece);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].complete);
        EXPECT_EQ(results[0].package, package);
        ASSERT_EQ(results[0].entries.size(), 1u);
        const CRacReceiver::Entry& entry = results[0].entries[0];
        EXPECT_EQ(entry.name, "FILE0969");
        EXPECT_EQ(entry.type, 'P');
        EXPECT_EQ(entry.offset, 1024u);
        EXPECT_EQ(entry.length, 18816u);
        EXPECT_EQ(entry.rowBytes, 48u);
        EXPECT_EQ(entry.rows, 392u);
        EXPECT_FALSE(receiver.Busy());
    }
}

// Line noise before, between and after packages is skipped; back-to-back packages stay apart.
TEST(EcrSimRac, NoiseAndPackagesBackToBack)
{
    Bytes line = {0x00, 'V', 'E', 'L', 0x13, 0xFF};
    const Bytes first = Package(480, 1);
    const Bytes second = Package(96, 9);
    line.insert(line.end(), first.begin(), first.end());
    line.insert(line.end(), second.begin(), second.end());
    line.insert(line.end(), {'x', 'y'});
    CRacReceiver receiver;
    const auto results = FeedInPieces(receiver, line, 100);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].package, first);
    EXPECT_EQ(results[1].package, second);
    EXPECT_FALSE(receiver.Busy());
}

// A send that stopped half-way is dropped when the line goes quiet; the next one is taken.
TEST(EcrSimRac, AnUnfinishedPackageIsDroppedWhenTheLineIsQuiet)
{
    const Bytes package = Package(18816);
    CRacReceiver receiver;
    receiver.Feed(package.data(), 5000);
    EXPECT_TRUE(receiver.Take().empty());
    EXPECT_TRUE(receiver.Busy());
    receiver.Idle();
    const auto dropped = receiver.Take();
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_FALSE(dropped[0].complete);
    EXPECT_EQ(dropped[0].reason, "unfinished: 5000 bytes of 19840");
    EXPECT_FALSE(receiver.Busy());
    receiver.Feed(package.data(), package.size());
    const auto taken = receiver.Take();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_TRUE(taken[0].complete);
}

// A directory that lies is not believed: the receiver neither waits for gigabytes nor writes
// outside its folder, and goes on to the next package.
TEST(EcrSimRac, DirectoriesThatLie)
{
    struct Case {
        const char* what;
        void (*change)(Bytes&);
    };
    const Case cases[] = {
        {"huge length", [](Bytes& b) { Put32(b, 119, 0xFFFFFF00u); }},
        {"offset plus length wraps", [](Bytes& b) { Put32(b, 109, 0xFFFFFF00u); Put32(b, 119, 0x200u); }},
        {"data inside the header", [](Bytes& b) { Put32(b, 109, 100); }},
        {"name that climbs", [](Bytes& b) { std::memcpy(b.data() + 97, "../../x    ", 11); }},
        {"blank name", [](Bytes& b) { std::memcpy(b.data() + 97, "           ", 11); }},
        {"no entries", [](Bytes& b) { Put16(b, 64, 0); }},
        {"more entries than the directory holds", [](Bytes& b) { Put16(b, 64, 30); }},
        {"only unused entries", [](Bytes& b) { b[96] = 0xFF; }},
        {"other header size", [](Bytes& b) { Put16(b, 11, 65); }},
    };
    const Bytes good = Package(96, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = Package(96);
        c.change(bad);
        Bytes line = bad;
        line.insert(line.end(), good.begin(), good.end());
        CRacReceiver receiver;
        receiver.Feed(line.data(), line.size());
        const auto results = receiver.Take();
        ASSERT_GE(results.size(), 2u);
        EXPECT_FALSE(results.front().complete);
        EXPECT_FALSE(results.front().reason.empty());
        EXPECT_TRUE(results.back().complete);
        EXPECT_EQ(results.back().package, good);
    }
}
