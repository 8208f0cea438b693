#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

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
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_times;
};

} // namespace

void JexBenchRatio(const std::string& name, const std::string& baseline, double limit)
{
    Ratios().push_back({name, baseline, limit});
}

int JexBenchMain(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    int failed = 0;
    for (const Ratio& r : Ratios()) {
        auto a = reporter.m_times.find(r.name);
        auto b = reporter.m_times.find(r.baseline);
        if (a == reporter.m_times.end() || b == reporter.m_times.end() || b->second <= 0)
            continue;
        double ratio = a->second / b->second;
        bool ok = ratio <= r.limit;
        failed += ok ? 0 : 1;
        std::printf("RATIO %-40s / %-28s = %6.2f (limit %.2f) %s\n", r.name.c_str(), r.baseline.c_str(), ratio,
                    r.limit, ok ? "ok" : "OVER");
    }
    benchmark::Shutdown();
    return failed == 0 ? 0 : 1;
}
