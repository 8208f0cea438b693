#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include <unistd.h>

namespace {

struct Ratio {
    std::string name, baseline;
    double limit;
};

std::vector<Ratio>& Ratios()
{
    static std::vector<Ratio> ratios;
    return ratios;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_samples[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The median of the repetitions of each case, so that one disturbed run does not decide.
    double Median(const std::string& name) const
    {
        auto it = m_samples.find(name);
        if (it == m_samples.end() || it->second.empty())
            return -1;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    std::map<std::string, std::vector<double>> m_samples;
};

} // namespace

void JexBenchRatio(const std::string& name, const std::string& baseline, double limit)
{
    Ratios().push_back({name, baseline, limit});
}

int JexBenchMain(int argc, char** argv)
{
    // Several repetitions by default; a command-line flag still overrides it.
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=5";
    args.insert(args.begin() + 1, reps.data());
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    int failed = 0;
    for (const Ratio& r : Ratios()) {
        double a = reporter.Median(r.name);
        double b = reporter.Median(r.baseline);
        if (a < 0 || b <= 0)
            continue;
        double ratio = a / b;
        bool ok = ratio <= r.limit;
        failed += ok ? 0 : 1;
        std::printf("RATIO %-40s / %-28s = %6.2f (limit %.2f) %s\n", r.name.c_str(), r.baseline.c_str(), ratio,
                    r.limit, ok ? "ok" : "OVER");
    }
    benchmark::Shutdown();
    return failed == 0 ? 0 : 1;
}

std::string JexBenchTempFolder()
{
    char folder[] = "/tmp/jexbench.XXXXXX";
    if (!::mkdtemp(folder)) {
        std::perror("jexbench: temporary folder");
        std::exit(2);
    }
    return folder;
}

void JexBenchWriteFile(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!file || std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "jexbench: cannot write %s\n", path.c_str());
        std::exit(2);
    }
}
