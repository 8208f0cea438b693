// Version texts: read back from the suite's own built files, and from hand-made files that
// hold damaged blocks, stray magics and no block at all.

#include "CVerInfo.h"
#include "TestDir.h"
#include "detail/VerBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Heap use of the whole process, so that a test can see how much a call holds at its peak.
namespace {
// Counts the bytes held at this moment through the operator new below.
std::atomic<std::size_t> g_heapLive{0};
// Holds the highest value of g_heapLive since a test last set it. A test sets it to the current
// live count before a call and reads the growth afterwards.
std::atomic<std::size_t> g_heapPeak{0};
// Each block starts with a header holding its requested size, so delete can subtract it. 16 bytes
// keep the returned pointer as aligned as malloc's.
constexpr std::size_t kHeapHeader = 16; // keeps the alignment malloc gives
} // namespace

// Replaces the global operator new for the whole test program; the default array forms call it
// too. The compare-exchange loop raises the peak only while the new live count is higher,
// reloading the peak on each failure so that another thread's higher value is kept.
void* operator new(std::size_t n)
{
    auto* p = static_cast<unsigned char*>(std::malloc(n + kHeapHeader));
    if (!p)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(p) = n;
    const std::size_t live = g_heapLive += n;
    std::size_t peak = g_heapPeak.load();
    while (live > peak && !g_heapPeak.compare_exchange_weak(peak, live)) {
    }
    return p + kHeapHeader;
}
// Reads the size back from the header in front of the pointer; a null pointer does nothing, as the
// language requires.
void operator delete(void* ptr) noexcept
{
    if (!ptr)
        return;
    auto* p = static_cast<unsigned char*>(ptr) - kHeapHeader;
    g_heapLive -= *reinterpret_cast<std::size_t*>(p);
    std::free(p);
}
// The size is already in the header, so the sized form just forwards.
void operator delete(void* ptr, std::size_t) noexcept
{
    operator delete(ptr);
}

namespace {

// The explicit length makes all 16 bytes count, embedded ones included.
const std::string kMagic("\x89JEX-VERSION\r\n\x1a\n", 16);
// The explicit length keeps the closing NUL, so the marker is 8 bytes; a plain literal constructor
// would drop it.
const std::string kEnd("JEXVEND\0", 8);
constexpr const char* kUs = "040904b0";

struct Entry {
    std::string lang, name, value;
};

// Writes little-endian, lowest byte first: Le(0x0102, 2) is "\x02\x01".
std::string Le(std::uint32_t v, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i, v >>= 8)
        out += char(v & 0xFF);
    return out;
}

// A block as the layout in CVerInfo.h describes it.
std::string MakeBlock(const std::vector<Entry>& entries)
{
    std::string body;
    for (const Entry& e : entries)
        body += e.lang + '\0' + e.name + '\0' + e.value + '\0';
    // The layout by offset is magic at 0 to 15, format byte 1 at 16, entry count in 2 bytes at 17,
    // body size in 4 bytes at 19 and body from 23, then kEnd and a 4-byte total. The total is 23 +
    // body + 12, so an empty list makes a 35-byte block.
    return kMagic + '\x01' + Le(std::uint32_t(entries.size()), 2) + Le(std::uint32_t(body.size()), 4) +
           body + kEnd + Le(std::uint32_t(23 + body.size() + 12), 4);
}

// One name lives only in the Japanese block, and the US Comments is present but empty.
const std::vector<Entry> kSample = {
    {kUs, "FileDescription", "Sample tool"},
    {kUs, "ProductVersion", "2.3.4.5"},
    {"041104b0", "Comments", "only in Japanese"},
    {kUs, "Comments", ""},
};

std::string Read(const std::string& path, const std::string& name, const std::string& lang = kUs)
{
    // The preset shows that GetContents clears the value when nothing is found.
    std::string value = "left from before";
    CVerInfo().GetContents(path, name, lang, value);
    return value;
}

std::string ReadBytes(const std::string& bytes, const std::string& name, std::size_t chunk = VerBlock::kChunkSize)
{
    std::string value = "untouched";
    if (VerBlock::FindTextInBytes(bytes, kUs, name, value, chunk) != VerBlock::Lookup::Found)
        return "<none>";
    return value;
}

// Bytes that hold no magic but plenty of its first byte and of its beginnings.
std::string Noise(std::size_t size, std::uint32_t seed)
{
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // Each step of a linear congruential generator outputs its top byte. About one step in 64
        // (low six bits zero) writes the first five bytes of the magic, cut short at the end of
        // the buffer.
        seed = seed * 1664525u + 1013904223u;
        out[i] = char(seed >> 24);
        if ((seed & 0x3F) == 0)
            out.replace(i, std::min<std::size_t>(5, size - i), kMagic.substr(0, 5));
    }
    return out;
}

std::string Version4(std::string projectVersion)
{
    int dots = int(std::count(projectVersion.begin(), projectVersion.end(), '.'));
    for (; dots < 3; ++dots)
        projectVersion += ".0";
    return projectVersion;
}

// ---- the suite's own files ---------------------------------------------------------------

TEST(VerInfoBuilt, EachDeliverableCarriesItsTexts)
{
    struct Case {
        const char* path;
        const char* internalName;
        const char* description;
    };
    const Case cases[] = {
        {JEX_VERINFO_JEXCTRL, "JexCtrl", "Jex core configuration library"},
        {JEX_VERINFO_ORLAK, "Jex_Orlak", "Jex suite launcher"},
        {JEX_VERINFO_REGLOGDUMP, "RegLogDump", "Jex ECR log analyzer"},
    };
    const std::string version = Version4(JEX_PROJECT_VERSION);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Read(c.path, "FileDescription"), c.description);
        EXPECT_EQ(Read(c.path, "OriginalFilename"), std::filesystem::path(c.path).filename().string());
        EXPECT_EQ(Read(c.path, "InternalName"), c.internalName);
        EXPECT_EQ(Read(c.path, "ProductVersion"), version);
        EXPECT_EQ(Read(c.path, "FileVersion"), version);
        EXPECT_EQ(Read(c.path, "ProductName"), "Jex");
        EXPECT_EQ(Read(c.path, "CompanyName"), "Jex Project");
        EXPECT_EQ(Read(c.path, "LegalCopyright"), "Copyright (C) Jex Project");
        EXPECT_EQ(Read(c.path, "Comments"), "");
        // Looked up like the platform did: letter case does not matter.
        EXPECT_EQ(Read(c.path, "productversion", "040904B0"), version);
        EXPECT_EQ(Read(c.path, "ProductVersion", "041104b0"), "");
        EXPECT_EQ(Read(c.path, "NoSuchName"), "");
    }
}

TEST(VerInfoBuilt, EveryStandardNameIsInTheBlock)
{
    CStringList names;
    CVerInfo().GetVerStrList(names);
    std::ifstream in(JEX_VERINFO_ORLAK, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Finds the start of the first header with format 1. Each name is searched from there on as
    // the US language block, a NUL, the name and a NUL.
    const std::size_t at = file.find(kMagic + '\x01');
    ASSERT_NE(at, std::string::npos);
    for (const std::string& name : names)
        EXPECT_NE(file.find(std::string(kUs) + '\0' + name + '\0', at), std::string::npos) << name;
}

TEST(VerInfoList, ReplacesWhatTheListHeld)
{
    CStringList names = {"stale", "FileVersion"};
    // The twelve names in alphabetical order replace "stale" and the duplicate "FileVersion".
    CVerInfo().GetVerStrList(names);
    const CStringList expected = {"Comments",       "CompanyName",    "FileDescription", "FileVersion",
                                  "InternalName",   "LegalCopyright", "LegalTrademarks", "OriginalFilename",
                                  "PrivateBuild",   "ProductName",    "ProductVersion",  "SpecialBuild"};
    EXPECT_EQ(names, expected);
}

// ---- hand-made files ---------------------------------------------------------------------

class VerInfoFile : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_dir / name;
        TestDir::Write(path, bytes);
        return path;
    }
    TestDir m_dir;
};

TEST_F(VerInfoFile, TextsAreFiledByLanguageBlock)
{
    // Noise on both sides puts the block in the middle of a file.
    const std::string path = Write("tool", Noise(3000, 1) + MakeBlock(kSample) + Noise(500, 2));
    EXPECT_EQ(Read(path, "FileDescription"), "Sample tool");
    EXPECT_EQ(Read(path, "ProductVersion"), "2.3.4.5");
    // Present only in another language block.
    EXPECT_EQ(Read(path, "FileDescription", "041104b0"), "");
    EXPECT_EQ(Read(path, "Comments", "041104b0"), "only in Japanese");
    EXPECT_EQ(Read(path, "Comments"), "");
    EXPECT_EQ(Read(path, "LegalCopyright"), "");
    // An empty name and an empty language block both find nothing.
    EXPECT_EQ(Read(path, ""), "");
    EXPECT_EQ(Read(path, "FileDescription", ""), "");
}

TEST_F(VerInfoFile, PathsWithoutAReadableFileGiveEmpty)
{
    const std::string sub = m_dir / "folder";
    std::filesystem::create_directory(sub);
    // The paths are a missing file, a folder, an empty path, an empty file and 70000 bytes with no
    // block.
    for (const std::string& path : {m_dir / "missing", sub, std::string(), Write("empty", ""),
                                    Write("plain", Noise(70000, 3))}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Read(path, "FileDescription"), "");
    }
}

TEST_F(VerInfoFile, DamagedBlocksArePassedOver)
{
    const std::string good = MakeBlock(kSample);
    // endAt is the offset of kEnd; the byte before it is the NUL that closes the last value.
    const std::size_t endAt = good.size() - 12;
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // The body size is b.size() - 35 (see MakeBlock), so the "one short" and "one over" cases
    // claim one byte less and one byte more. A claim of 70000 is more than a block may hold, since
    // the largest block used below is 65536 bytes. Offset 23 is the first byte of the first
    // entry's language block.
    const std::vector<Case> cases = {
        {"format 2", [](std::string& b) { b[16] = 2; }},
        {"entry bytes past the end of the file", [](std::string& b) { b.replace(19, 4, Le(0xFFFFFFF0u, 4)); }},
        {"entry bytes above the block limit", [](std::string& b) { b.replace(19, 4, Le(70000, 4)); }},
        {"entry bytes one short", [](std::string& b) { b.replace(19, 4, Le(std::uint32_t(b.size() - 36), 4)); }},
        {"entry bytes one over", [](std::string& b) { b.replace(19, 4, Le(std::uint32_t(b.size() - 34), 4)); }},
        {"one entry more than held", [](std::string& b) { b.replace(17, 2, Le(5, 2)); }},
        {"one entry fewer than held", [](std::string& b) { b.replace(17, 2, Le(3, 2)); }},
        {"end marker changed", [endAt](std::string& b) { b[endAt] = 'X'; }},
        {"total length changed", [](std::string& b) { b[b.size() - 4] ^= 1; }},
        {"last text not ended", [endAt](std::string& b) { b[endAt - 1] = 'x'; }},
        {"language block not hexadecimal", [](std::string& b) { b[23] = 'g'; }},
        {"language block too short",
         [](std::string& b) { b = MakeBlock({{"040904b", "FileDescription", "Sample tool"}}); }},
        {"empty name", [](std::string& b) { b = MakeBlock({{kUs, "", "x"}, kSample[0]}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        c.damage(bad);
        const std::string alone = Write("alone", Noise(100, 4) + bad);
        EXPECT_EQ(Read(alone, "FileDescription"), "");
        // The damaged block is a false match: the good one after it is still found.
        const std::string both = Write("both", bad + good);
        EXPECT_EQ(Read(both, "FileDescription"), "Sample tool");
    }
}

TEST_F(VerInfoFile, StrayMagicsBeforeTheBlockAreSkipped)
{
    const std::string good = MakeBlock(kSample);
    // A header whose lengths would swallow the real block, and one that claims the largest
    // block and reaches past the file.
    std::string swallowing = kMagic + '\x01' + Le(4, 2) + Le(std::uint32_t(good.size() + 40), 4);
    // A body of 65536 - 35 makes the claimed block exactly 65536 bytes.
    std::string huge = kMagic + '\x01' + Le(1, 2) + Le(65536 - 35, 4);
    // The file holds a full magic, then only its first 15 bytes, then the swallowing header, so
    // the scanner has to resume after each false start.
    const std::string path = Write("stray", kMagic + kMagic.substr(0, 15) + swallowing + Noise(20, 5) + good +
                                                huge + Noise(100, 6));
    EXPECT_EQ(Read(path, "ProductVersion"), "2.3.4.5");
    // Here every byte the huge header claims is present, but its end marker is noise, so the file
    // gives nothing.
    EXPECT_EQ(Read(Write("huge", huge + Noise(65536, 7)), "ProductVersion"), "");
}

TEST_F(VerInfoFile, TheFirstWellFormedBlockCounts)
{
    // Inside a block, the first of two equal names wins.
    const std::string first = MakeBlock({{kUs, "FileVersion", "1"}, {kUs, "FileVersion", "shadowed"}});
    const std::string second = MakeBlock(kSample);
    const std::string path = Write("two", first + second);
    EXPECT_EQ(Read(path, "FileVersion"), "1");
    // FileDescription is only in the second block, so the search ends at the first well-formed
    // block.
    EXPECT_EQ(Read(path, "FileDescription"), "");
}

TEST(VerBlockScan, EveryTruncationGivesNothing)
{
    const std::string good = MakeBlock(kSample);
    // Tries every prefix shorter than the whole block, from 0 bytes on, after 40 noise bytes.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_EQ(ReadBytes(Noise(40, 8) + good.substr(0, cut), "FileDescription"), "<none>") << cut;
}

TEST(VerBlockScan, FindsTheBlockAcrossChunkEdges)
{
    const std::string good = MakeBlock(kSample);
    // Crossing these chunk sizes with leads of 0 to 119 puts the magic and the block at every
    // offset across a chunk edge, down to one-byte chunks.
    for (std::size_t chunk : {std::size_t(1), std::size_t(32), std::size_t(33), std::size_t(100)}) {
        for (std::size_t lead = 0; lead < 120; ++lead) {
            EXPECT_EQ(ReadBytes(Noise(lead, 9) + good, "ProductVersion", chunk), "2.3.4.5")
                << "chunk " << chunk << ", lead " << lead;
        }
    }
}

TEST_F(VerInfoFile, LargeFilesAreScannedInBoundedMemory)
{
    // False matches spread through the file, each claiming a large block that fails at its end.
    std::string stray = kMagic + '\x01' + Le(1, 2) + Le(60000, 4);
    // 6 << 20 is 6 MiB. Strays go at 1000 and every 700000 bytes after it while 70000 bytes of
    // room remain, nine in all.
    std::string bulk = Noise(6 << 20, 10);
    for (std::size_t at = 1000; at + 70000 < bulk.size(); at += 700000)
        bulk.replace(at, stray.size(), stray);
    const std::string without = Write("large", bulk);
    const std::string with = Write("large-with-block", bulk + MakeBlock(kSample));

    for (const auto& [path, expected] : {std::pair{without, ""}, std::pair{with, "Sample tool"}}) {
        std::string value;
        const std::size_t before = g_heapLive.load();
        // Resetting the peak to what is live now makes the check measure only this call's growth.
        g_heapPeak = before;
        CVerInfo().GetContents(path, "FileDescription", kUs, value);
        EXPECT_EQ(value, expected);
        // Staying under 512 KiB for a 6 MiB file shows that the file is never held whole.
        EXPECT_LT(g_heapPeak.load() - before, std::size_t(512 * 1024)) << path;
    }
}

} // namespace
