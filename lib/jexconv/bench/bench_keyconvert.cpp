// What Convert of the touch key screen pays for a full file 910: 300 button bitmaps of the
// largest size a key image block takes, read from the work folder and written as one touch key
// file, against reading the same bitmaps and writing their bytes into one file with plain reads
// and writes (flushed to disk once, as the conversion's file is).

#include "BenchRatio.h"
#include "KeyDatFile.h"
#include "UTBmjex.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kButtons = 300;
constexpr int kWidth = 192;
constexpr int kHeight = 162;  // 192 x 168 does not fit a key image block
std::string g_folder;
std::vector<std::string> g_names;

std::string Bitmap(int seed)
{
    const std::size_t stride = (kWidth * 3 + 3) / 4 * 4;
    std::string s(54 + stride * kHeight, '\0');
    const auto le32 = [&s](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    s[0] = 'B';
    s[1] = 'M';
    le32(2, static_cast<std::uint32_t>(s.size()));
    le32(10, 54);
    le32(14, 40);
    le32(18, kWidth);
    le32(22, kHeight);
    s[26] = 1;
    s[28] = 24;
    for (std::size_t i = 54; i < s.size(); ++i)
        s[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(seed) * 7) & 0xFF);
    return s;
}

void MakeWorkFolder()
{
    g_folder = JexBenchTempFolder();
    std::filesystem::create_directories(g_folder + "/work");
    std::filesystem::create_directories(g_folder + "/program");
    for (int i = 1; i <= kButtons; ++i) {
        const std::string name = "key" + std::to_string(i) + ".bmp";
        JexBenchWriteFile(g_folder + "/work/" + name, Bitmap(i));
        g_names.push_back(name);
    }
}

void BM_ConvertTouchKeys(benchmark::State& state)
{
    for (auto _ : state) {
        if (!UTBmjex::MakeKeyDat(g_folder + "/program", g_folder + "/work", g_names, kKeyFile910, EcrLayout::Upper)) {
            state.SkipWithError("conversion failed");
            return;
        }
    }
    if (std::filesystem::file_size(g_folder + "/program/FILE910P.DAT") != 168 + kButtons * kKeyFile910.BlockSize())
        state.SkipWithError("wrong file size");
}
BENCHMARK(BM_ConvertTouchKeys)->Unit(benchmark::kMillisecond);

void BM_PlainCopies(benchmark::State& state)
{
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        const std::string target = g_folder + "/program/plain.bin";
        const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (const std::string& name : g_names) {
            const int in = ::open((g_folder + "/work/" + name).c_str(), O_RDONLY);
            ssize_t got = 0;
            while ((got = ::read(in, buffer.data(), buffer.size())) > 0)
                if (::write(out, buffer.data(), static_cast<std::size_t>(got)) != got)
                    std::abort();
            ::close(in);
        }
        ::fsync(out);
        ::close(out);
    }
}
BENCHMARK(BM_PlainCopies)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    MakeWorkFolder();
    JexBenchRatio("BM_ConvertTouchKeys", "BM_PlainCopies", 1.7);
    const int rc = JexBenchMain(argc, argv);
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
    return rc;
}
