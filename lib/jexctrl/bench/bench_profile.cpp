// Reading the fields of a programming file with 99 fields from a 60 KiB model profile, against
// one read-and-parse of the same profile. The profile is read once per operation, so the
// field reader may cost only a small multiple of that.

#include "BenchRatio.h"
#include "CCutilProfile.h"
#include "CIniFileImage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

std::string g_folder;
std::string g_path;

constexpr int kFields = 99;
constexpr std::size_t kProfileSize = 60 * 1024;

// A profile shaped like a model's: class lists and titles, then the file with 99 fields
// (hidden, read-only and bit fields among them), then many other files until 60 KiB.
void MakeProfile()
{
    const std::string folder = JexBenchTempFolder();
    g_folder = folder;
    g_path = g_folder + "/MZ4150.ini";
    std::string bytes = "[SYSTEM]\r\nLOG=ECR.LOG\r\n[FILE_INF]\r\nDATAFILES=101,102,103\r\n";
    bytes += "[FIELD_INF]\r\nQTYFIELDS=3,13,23\r\nCHARFIELDS=2,12,22,32\r\nPRICEFIELDS=4,14\r\n"
             "PLUCODEFIELDS=5\r\nBITFIELDS=6,16,26,36\r\n[FIELD_TITLES]\r\n";
    char line[160];
    for (int id = 1; id <= kFields; ++id) {
        std::snprintf(line, sizeof line, "%02d=Field title %d\r\n", id, id);
        bytes += line;
    }
    bytes += "[FILE0001]\r\n";
    for (int n = 1; n <= kFields; ++n) {
        std::snprintf(line, sizeof line, "F%02dN=%02d,S,P\r\nF%02dL=%d\r\nF%02dM=%d\r\n", n, n, n, 1 + n % 8, n, n * 7);
        bytes += line;
        if (n % 10 == 0) {
            std::snprintf(line, sizeof line, "F%02dD=OFF\r\nF%02dE=OFF\r\n", n, n);
            bytes += line;
        }
    }
    for (int file = 2; bytes.size() < kProfileSize - 200; ++file) {
        std::snprintf(line, sizeof line, "[FILE%04d]\r\nSCREEN_TYPE=0\r\n", file);
        bytes += line;
        for (int n = 1; n <= 12 && bytes.size() < kProfileSize - 200; ++n) {
            std::snprintf(line, sizeof line, "F%02dN=%02d,P\r\nF%02dL=%d\r\n", n, n, n, n % 6 + 1);
            bytes += line;
        }
    }
    JexBenchWriteFile(g_path, bytes);
}

void BM_ProfileLoad(benchmark::State& state)
{
    for (auto _ : state) {
        CIniFileImage image;
        bool ok = image.Load(g_path);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_ProfileLoad);

void BM_GetPGMField99(benchmark::State& state)
{
    std::size_t count = 0;
    for (auto _ : state) {
        CCutilProfile profile(g_path);
        CFieldList fields;
        profile.GetPGMField("FILE001P.TXT", fields);
        count = fields.size();
        benchmark::DoNotOptimize(fields.data());
    }
    // Every tenth field is hidden.
    if (count != kFields - kFields / 10)
        state.SkipWithError("wrong field count");
}
BENCHMARK(BM_GetPGMField99);

} // namespace

int main(int argc, char** argv)
{
    MakeProfile();
    JexBenchRatio("BM_GetPGMField99", "BM_ProfileLoad", 2.5);
    int rc = JexBenchMain(argc, argv);
    std::remove(g_path.c_str());
    ::rmdir(g_folder.c_str());
    return rc;
}
