// Writing the four image files of a check window design (FILE796P.TXT to FILE799P.TXT) must cost
// at most three times writing the same number of bytes with one fwrite per record line.
// Prints both times and their ratio.
//
// Usage: bench_chkimage [Google Benchmark flags]

#include "BenchRatio.h"
#include "ChkImageFile.h"
#include "ChkWndGeometry.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string g_folder;
std::vector<std::uint8_t> g_pixels;
const std::string g_header = ChkWnd::ImageFileHeader(797, "", false, EcrText::DateTime{2005, 1, 1, 9, 7});

std::string FilePath(int fileNo) { return g_folder + "/FILE" + std::to_string(fileNo) + "P.TXT"; }

std::FILE* OpenOrDie(const std::string& path)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::perror(path.c_str());
        std::exit(1);
    }
    return out;
}

// The baseline: the same header and as many record lines of the same length, one fwrite each.
void BM_FwritePerRecord(benchmark::State& state)
{
    const std::string record = "000001,\"" + std::string(320, '0') + "\"\r\n";
    for (auto _ : state) {
        for (int fileNo = 796; fileNo <= 799; ++fileNo) {
            std::FILE* out = OpenOrDie(FilePath(fileNo));
            std::fwrite(g_header.data(), 1, g_header.size(), out);
            for (int n = 0; n < ChkWnd::kImageRecords; ++n)
                std::fwrite(record.data(), 1, record.size(), out);
            std::fclose(out);
        }
    }
    state.SetBytesProcessed(state.iterations() * 4 * (g_header.size() + ChkWnd::kImageRecords * record.size()));
}

void BM_WriteImageFiles(benchmark::State& state)
{
    const ChkWnd::PixelView view{g_pixels.data(), ChkWnd::kEcrWidth, ChkWnd::kEcrHeight, ChkWnd::kEcrWidth * 3};
    for (auto _ : state) {
        for (int fileNo = 796; fileNo <= 799; ++fileNo) {
            std::FILE* out = OpenOrDie(FilePath(fileNo));
            if (!ChkWnd::WriteImageFile(out, g_header, view)) {
                std::fprintf(stderr, "write failed\n");
                std::exit(1);
            }
            std::fclose(out);
        }
    }
}

BENCHMARK(BM_FwritePerRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteImageFiles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    g_folder = JexBenchTempFolder();
    // A picture with every colour channel changing, so no unit repeats its neighbour.
    g_pixels.resize(static_cast<std::size_t>(ChkWnd::kEcrWidth) * ChkWnd::kEcrHeight * 3);
    for (std::size_t i = 0; i < g_pixels.size(); ++i)
        g_pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 3072);
    JexBenchRatio("BM_WriteImageFiles", "BM_FwritePerRecord", 3.0);
    const int rc = JexBenchMain(argc, argv);
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
    return rc;
}
