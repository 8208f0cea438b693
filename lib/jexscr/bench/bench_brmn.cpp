// What the branch management window pays to fill its list from a long branch list: the rows as
// the window reads them, against one snapshot of the same list (a single parse of the file), and
// the rows of a list with one damaged record, which has no snapshot and is read branch by branch.

#include "BenchRatio.h"
#include "BranchManageRules.h"
#include "CDefBrnInfo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int kBranches = 2000;
std::string g_folder;


// Two installations side by side: "good" and "damaged" (one update time that is no date).
void MakeInstallations()
{
    const std::string folder = JexBenchTempFolder();
    g_folder = folder;
    for (const char* which : {"good", "damaged"}) {
        const std::string root = g_folder + "/" + which;
        std::filesystem::create_directories(root + "/Data");
        JexBenchWriteFile(root + "/Base.ini", "[EXEC_ENV]\r\nROOT_PATH=.\\Data\r\n[MODULE_EXEC]\r\n"
                                      "FMT_ODTTM_MNG=%d/%m/%Y %H:%M:%S\r\nFMT_ODTTM_EJICON=%y%m%d\r\n");
        JexBenchWriteFile(root + "/Data/Orlak.ini", "[COMMON_INFO]\r\nACTIVE_BRANCH=Shop 0001\r\nACTIVE_ECR=MZ4150\r\n");
        std::string list = "[BRANCH_LIST]\r\n";
        std::string sections;
        char line[256];
        for (int i = 1; i <= kBranches; ++i) {
            std::snprintf(line, sizeof line, "Shop %04d=%s\r\n", i, i % 2 ? "MZ4150" : "MZ3900");
            list += line;
            const bool broken = std::string(which) == "damaged" && i == kBranches / 2;
            std::snprintf(line, sizeof line,
                          "[Shop %04d]\r\nSTRING_CUSTOMER=Orlak Foods Ltd.\r\nSTRING_COMMENT=Branch number %d\r\n"
                          "STRING_DATETIME=%s\r\n",
                          i, i, broken ? "2008,2,30,0,0,0" : "2026,3,14,9,30,0");
            sections += line;
        }
        JexBenchWriteFile(root + "/Data/DefList.ini", list + sections);
    }
}

void Enter(const char* which)
{
    if (::chdir((g_folder + "/" + which).c_str()) != 0)
        std::abort();
}

void BM_Rows(benchmark::State& state)
{
    Enter("good");
    std::size_t count = 0;
    for (auto _ : state)
        count = CBranchManageRules().ReadRows().size();
    if (count != kBranches)
        state.SkipWithError("wrong row count");
}
BENCHMARK(BM_Rows)->Unit(benchmark::kMillisecond);

void BM_Snapshot(benchmark::State& state)
{
    Enter("good");
    std::size_t found = 0;
    for (auto _ : state) {
        CDefBrnInfo branches;
        HBRNINFO handle = branches.CreateBrnInfoHdl();
        CStringList names;
        branches.GetBrnList(handle, names);
        found = 0;
        _BranchDefinition_ManagementInformation info;
        for (const std::string& name : names)
            found += branches.SearchBrnInfo(handle, name, info) ? 1 : 0;
        branches.CloseBrnInfoHdl(handle);
    }
    if (found != kBranches)
        state.SkipWithError("wrong branch count");
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond);

void BM_RowsOfDamagedList(benchmark::State& state)
{
    Enter("damaged");
    std::size_t count = 0;
    for (auto _ : state)
        count = CBranchManageRules().ReadRows().size();
    if (count != kBranches)
        state.SkipWithError("wrong row count");
}
BENCHMARK(BM_RowsOfDamagedList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    MakeInstallations();
    // The rows also read the current branch and the date format and format every time; beyond
    // that they must cost what one snapshot of the list costs, not a parse per branch.
    JexBenchRatio("BM_Rows", "BM_Snapshot", 1.6);
    // A damaged list still opens, at the price of one parse per branch.
    JexBenchRatio("BM_RowsOfDamagedList", "BM_Snapshot", 25.0);
    const int rc = JexBenchMain(argc, argv);
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
    return rc;
}
