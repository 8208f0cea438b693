// The connected ECRs of a branch (32, as a large shop has them) in a 20 KiB profile copy:
// reading them over the model's defaults from one load of the profile, and writing the whole
// list in one replacement of the file, each against the same operation done with one INI
// helper call per key (finding the branch's profile included in both).

#include "BenchRatio.h"
#include "CCtrlCmn.h"
#include "CCutilProfile.h"
#include "CDefBaseInfo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kEcrCount = 32;
std::string g_folder;
std::string g_profile;


void MakeInstallation()
{
    const std::string folder = JexBenchTempFolder();
    g_folder = folder;
    JexBenchWriteFile(g_folder + "/Base.ini", "[EXEC_ENV]\r\nROOT_PATH=.\\Data\r\n[MZ4150]\r\nDEF_IPCNCTMAXCNT=" +
                                          std::to_string(kEcrCount) +
                                          "\r\nDEF_FTPLOGINNAME=ftpuser\r\nDEF_FTPPASSWORD=secret\r\n");
    JexBenchWriteFile(g_folder + "/Data/DefList.ini",
              "[BRANCH_LIST]\r\nShop1=MZ4150\r\n[Shop1]\r\nSTRING_DATETIME=2008,5,17,9,3,0\r\n");
    JexBenchWriteFile(g_folder + "/Data/Orlak.ini", "[COMMON_INFO]\r\nACTIVE_BRANCH=Shop1\r\nACTIVE_ECR=MZ4150\r\n");
    std::string bytes = "[SYSTEM]\r\nLOG=ECR.LOG\r\n[PGMFILES]\r\n";
    char line[160];
    for (int file = 1; bytes.size() < 20 * 1024; ++file) {
        std::snprintf(line, sizeof line, "[FILE%04d]\r\nF01N=%d,S,P\r\nF01L=3\r\nF02N=%d,P\r\nF02L=8\r\n", file, file,
                      file + 1);
        bytes += line;
    }
    g_profile = g_folder + "/Data/ECR_Def/Shop1/MZ4150.ini";
    JexBenchWriteFile(g_profile, bytes);
    std::filesystem::current_path(g_folder);
}

// Two versions of the list, written in turn, so that every write changes the file as an
// operator's change does (a write of unchanged values leaves the file alone).
std::vector<_BaseDefinition_ConnectECRInformation> Records(int version)
{
    std::vector<_BaseDefinition_ConnectECRInformation> list;
    for (int i = 1; i <= kEcrCount; ++i)
        list.push_back({static_cast<std::uint16_t>(i), 1, "Till " + std::to_string(i),
                        "192.168." + std::to_string(version) + "." + std::to_string(i), 21, "ftpuser", "secret"});
    return list;
}

void BM_CnctWriteKeyByKey(benchmark::State& state)
{
    const CCtrlCmn cmn;
    const std::vector<_BaseDefinition_ConnectECRInformation> lists[] = {Records(0), Records(1)};
    int turn = 0;
    for (auto _ : state) {
        const auto& list = lists[turn ^= 1];
        std::string path;
        bool ok = CCutilProfile(std::string()).MakeECRInfoPath("Shop1", path) && path == g_profile;
        for (const auto& info : list) {
            std::string ecrKey;
            std::string portKey;
            cmn.MakeECRNoStr(info.ecrNo, ecrKey);
            cmn.MakePortNoStr(info.ecrNo, portKey);
            ok &= cmn.SetIniFileString(path, "TCP/IP", ecrKey, info.ipAddress);
            ok &= cmn.SetIniFileString(path, "TCP/IP", portKey, std::to_string(info.ftpPort));
            ok &= cmn.SetIniFileString(path, "TCP_IP", ecrKey,
                                       "ON," + info.ecrName + "," + info.loginName + "," + info.password);
        }
        if (!ok)
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_CnctWriteKeyByKey);

void BM_SetBrnCnctInfo(benchmark::State& state)
{
    const CCutilProfile profile(g_profile);
    const std::vector<_BaseDefinition_ConnectECRInformation> lists[] = {Records(0), Records(1)};
    int turn = 0;
    for (auto _ : state)
        if (!profile.SetBrnCnctInfo("Shop1", lists[turn ^= 1]))
            state.SkipWithError("write failed");
}
BENCHMARK(BM_SetBrnCnctInfo);

void BM_CnctReadKeyByKey(benchmark::State& state)
{
    const CCtrlCmn cmn;
    for (auto _ : state) {
        std::string path;
        CCutilProfile(std::string()).MakeECRInfoPath("Shop1", path);
        std::vector<_BaseDefinition_ConnectECRInformation> list;
        CDefBaseInfo().GetCnctInfo("MZ4150", list);
        std::string value;
        for (auto& info : list) {
            std::string ecrKey;
            std::string portKey;
            cmn.MakeECRNoStr(info.ecrNo, ecrKey);
            cmn.MakePortNoStr(info.ecrNo, portKey);
            cmn.GetIniFileString(path, "TCP/IP", ecrKey, info.ipAddress);
            cmn.GetIniFileString(path, "TCP/IP", portKey, value);
            cmn.GetIniFileString(path, "TCP_IP", ecrKey, value);
        }
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_CnctReadKeyByKey);

void BM_GetBrnCnctInfo(benchmark::State& state)
{
    const CCutilProfile profile(g_profile);
    std::vector<_BaseDefinition_ConnectECRInformation> list;
    for (auto _ : state) {
        profile.GetBrnCnctInfo("Shop1", list);
        benchmark::DoNotOptimize(list.data());
    }
    if (list.size() != kEcrCount || list.back().ipAddress.empty())
        state.SkipWithError("wrong records");
}
BENCHMARK(BM_GetBrnCnctInfo);

}  // namespace

int main(int argc, char** argv)
{
    MakeInstallation();
    // One replacement of the file instead of 96.
    JexBenchRatio("BM_SetBrnCnctInfo", "BM_CnctWriteKeyByKey", 0.05);
    // One load of the profile instead of 96 reads.
    JexBenchRatio("BM_GetBrnCnctInfo", "BM_CnctReadKeyByKey", 0.4);
    const int rc = JexBenchMain(argc, argv);
    std::filesystem::current_path("/");
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
    return rc;
}
