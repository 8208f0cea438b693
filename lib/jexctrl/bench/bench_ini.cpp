// Reading one key of a 64 KiB model profile, and listing a 1000-key section of it, against a
// bare read() of the same file into memory.

#include "BenchRatio.h"
#include "CCtrlCmn.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Set by MakeProfile before any benchmark runs, and read by all three cases; main removes the file
// and its folder once JexBenchMain returns.
std::string g_path;

// A profile shaped like the suite's: many small file sections, one PLU-like section with 1000
// keys, and the asked key in the last section.
void MakeProfile()
{
    const std::string folder = JexBenchTempFolder();
    g_path = folder + "/MZ4150.ini";
    std::string bytes = "[PROFILE]\r\nMODEL=MZ4150\r\n";
    char line[160];
    std::snprintf(line, sizeof line, "[FILE_LIST]\r\n");
    bytes += line;
    int file = 1;
    // Adds file sections of a header plus 24 field lines until the text reaches 20 KiB; file is
    // kept after the loop so the padding sections below continue the numbering without repeating a
    // name.
    for (; bytes.size() < 20 * 1024; ++file) {
        std::snprintf(line, sizeof line, "[FILE%04d]\r\nTITLE=Programming file %d\r\nSCREEN_TYPE=0\r\nFLD_CNT=12\r\n", file, file);
        bytes += line;
        for (int f = 1; f <= 12; ++f) {
            std::snprintf(line, sizeof line, "F%02dN=Field %d,%d,%d\r\nF%02dL=%d\r\n", f, f, f * 3, f % 4, f, f * 2);
            bytes += line;
        }
    }
    bytes += "[PLU_KEYS]\r\n";
    for (int k = 1; k <= 1000; ++k) {
        std::snprintf(line, sizeof line, "PLU%05d=Article %d,%d,0\r\n", k, k, k * 10);
        bytes += line;
    }
    // Pads with short file sections until the profile is within 64 bytes of 64 KiB, so the key
    // asked for lands near the end.
    while (bytes.size() < 64 * 1024 - 64) {
        std::snprintf(line, sizeof line, "[FILE%04d]\r\nTITLE=Programming file %d\r\n", file, file);
        bytes += line;
        ++file;
    }
    // The asked key is in the last section, so a lookup has to pass over every earlier line.
    bytes += "[G_LOGO]\r\nDOTS=576,200\r\n";
    JexBenchWriteFile(g_path, bytes);
}

void BM_BareRead(benchmark::State& state)
{
    // Twice the profile's size, so one read() takes the whole file.
    std::vector<char> buffer(128 * 1024);
    for (auto _ : state) {
        int fd = ::open(g_path.c_str(), O_RDONLY | O_CLOEXEC);
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        ::close(fd);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_BareRead);

void BM_GetIniFileString(benchmark::State& state)
{
    CCtrlCmn cmn;
    std::string value;
    for (auto _ : state) {
        bool ok = cmn.GetIniFileString(g_path, "G_LOGO", "DOTS", value);
        benchmark::DoNotOptimize(ok);
    }
    // Checks only the value from the last iteration, after timing has ended.
    if (value != "576,200")
        state.SkipWithError("wrong value");
}
BENCHMARK(BM_GetIniFileString);

void BM_GetIniFileKeyList1000(benchmark::State& state)
{
    CCtrlCmn cmn;
    CStringList keys;
    for (auto _ : state) {
        cmn.GetIniFileKeyList(g_path, "PLU_KEYS", keys);
        benchmark::DoNotOptimize(keys.data());
    }
    if (keys.size() != 1000)
        state.SkipWithError("wrong key count");
}
BENCHMARK(BM_GetIniFileKeyList1000);

} // namespace

int main(int argc, char** argv)
{
    MakeProfile();
    // Each measured case is paired with the bare read as its baseline, with limits of 3.0 and 5.0.
    JexBenchRatio("BM_GetIniFileString", "BM_BareRead", 3.0);
    JexBenchRatio("BM_GetIniFileKeyList1000", "BM_BareRead", 5.0);
    int rc = JexBenchMain(argc, argv);
    // Cuts at the last '/', so ".../x/MZ4150.ini" gives ".../x"; the file is removed first because
    // rmdir only removes an empty folder.
    std::string folder = g_path.substr(0, g_path.rfind('/'));
    std::remove(g_path.c_str());
    ::rmdir(folder.c_str());
    return rc;
}
