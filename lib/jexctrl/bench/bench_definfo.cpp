// What a screen pays to read its settings: every screen's entry of the screen definition, and
// every branch of a 200-branch list, read from the file (null handle, as the programs do) and
// through a snapshot, against a bare read() of the screen definition file.

#include "BenchRatio.h"
#include "CDefBrnInfo.h"
#include "CDefScrInfo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string g_folder;
std::string g_baseIni;
constexpr int kBranches = 200;


void MakeInstallation()
{
    const std::string folder = JexBenchTempFolder();
    g_folder = folder;
    g_baseIni = g_folder + "/Base.ini";
    std::filesystem::create_directories(g_folder + "/Data");
    JexBenchWriteFile(g_baseIni, "[EXEC_ENV]\r\nROOT_PATH=" + g_folder + "/Data\r\n[MENU_ENTRY]\r\nBRANCH_MANAGE=ON\r\n"
                         "[MODULE_EXEC]\r\nFMT_ODTTM_MNG=%d/%m/%Y\r\nFMT_ODTTM_EJICON=%y%m%d\r\n");
    CDefScrInfo scr(g_baseIni);
    if (!scr.CreateDefault() || !scr.SetScrCurrInfo(nullptr, {"Shop 001", "MZ4150"}))
        std::abort();

    std::string list = "[BRANCH_LIST]\r\n";
    std::string sections;
    char line[200];
    for (int i = 1; i <= kBranches; ++i) {
        std::snprintf(line, sizeof line, "Shop %03d=%s\r\n", i, i % 2 ? "MZ4150" : "MZ3900");
        list += line;
        std::snprintf(line, sizeof line,
                      "[Shop %03d]\r\nSTRING_CUSTOMER=Orlak Foods Ltd.\r\nSTRING_COMMENT=Branch number %d\r\n"
                      "STRING_DATETIME=2026,%d,%d,10,%d,0\r\n",
                      i, i, i % 12 + 1, i % 28 + 1, i % 60);
        sections += line;
    }
    JexBenchWriteFile(g_folder + "/Data/DefList.ini", list + sections);
}

void BM_BareRead(benchmark::State& state)
{
    const std::string path = g_folder + "/Data/Orlak.ini";
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        ::close(fd);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_BareRead);

void BM_ScreensFromFile(benchmark::State& state)
{
    CDefScrInfo scr(g_baseIni);
    _ScreenDefinition_InterfaceTable table;
    for (auto _ : state) {
        for (int n = 0; n < DEFSCR_SCREEN_COUNT; ++n)
            benchmark::DoNotOptimize(scr.GetScrIFTab(nullptr, DEFSCR_TYPE_SCRNO(n), table));
    }
    if (table.mask != 0 || !scr.GetScrIFTab(nullptr, DEFSCR_SCREEN_MANAGE, table) || table.columns.size() != 5)
        state.SkipWithError("wrong screen content");
}
BENCHMARK(BM_ScreensFromFile);

void BM_ScreensFromSnapshot(benchmark::State& state)
{
    CDefScrInfo scr(g_baseIni);
    _ScreenDefinition_InterfaceTable table;
    for (auto _ : state) {
        HSCRINFO handle = scr.CreateScrInfoHdl();
        for (int n = 0; n < DEFSCR_SCREEN_COUNT; ++n)
            benchmark::DoNotOptimize(scr.GetScrIFTab(handle, DEFSCR_TYPE_SCRNO(n), table));
        scr.CloseScrInfoHdl(handle);
    }
}
BENCHMARK(BM_ScreensFromSnapshot);

void BM_BranchesFromFile(benchmark::State& state)
{
    CDefBrnInfo brn(g_baseIni);
    CStringList names;
    _BranchDefinition_ManagementInformation info;
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        brn.GetBrnList(nullptr, names);
        for (const std::string& name : names)
            found += brn.GetBrnInfo(nullptr, name, info) ? 1 : 0;
    }
    if (found != kBranches)
        state.SkipWithError("wrong branch count");
}
BENCHMARK(BM_BranchesFromFile);

void BM_BranchesFromSnapshot(benchmark::State& state)
{
    CDefBrnInfo brn(g_baseIni);
    CStringList names;
    _BranchDefinition_ManagementInformation info;
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        HBRNINFO handle = brn.CreateBrnInfoHdl();
        brn.GetBrnList(handle, names);
        for (const std::string& name : names)
            found += brn.GetBrnInfo(handle, name, info) ? 1 : 0;
        brn.CloseBrnInfoHdl(handle);
    }
    if (found != kBranches)
        state.SkipWithError("wrong branch count");
}
BENCHMARK(BM_BranchesFromSnapshot);

} // namespace

int main(int argc, char** argv)
{
    MakeInstallation();
    // A snapshot parses the file once: it must cost less than asking the file key by key, and
    // far less for a long branch list.
    JexBenchRatio("BM_ScreensFromSnapshot", "BM_ScreensFromFile", 1.0);
    JexBenchRatio("BM_BranchesFromSnapshot", "BM_BranchesFromFile", 0.45);
    // Every screen read from the file (14 parses of it), against one bare read of it.
    JexBenchRatio("BM_ScreensFromFile", "BM_BareRead", 120.0);
    int rc = JexBenchMain(argc, argv);
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
    return rc;
}
