#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string_view>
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
    // Colours only on a terminal: scripts read the RATIO lines.
    RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    // The machine and the table's head once, not once a pass.
    bool ReportContext(const Context& context) override
    {
        if (m_contextShown)
            return true;
        m_contextShown = true;
        return ConsoleReporter::ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            m_units[run.benchmark_name()] = run.time_unit;
            if (run.error_occurred)
                m_errors.emplace(run.benchmark_name(), run.error_message);
            else if (run.run_type == Run::RT_Iteration)
                m_samples[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The median of the repetitions of each case, so that one disturbed run does not decide.
    // Negative when the case has no figure, or when any of its repetitions stopped with an error.
    double Median(const std::string& name) const
    {
        if (m_errors.count(name) != 0)
            return -1;
        auto it = m_samples.find(name);
        if (it == m_samples.end() || it->second.empty())
            return -1;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    // Why a case has no figure: the error it stopped with, or that it did not run.
    std::string Missing(const std::string& name) const
    {
        if (auto it = m_errors.find(name); it != m_errors.end())
            return name + " stopped: " + it->second;
        return name + " did not run";
    }
    // The unit the case was reported in, so that the printed times read as the table above them.
    std::string Time(const std::string& name, double value) const
    {
        char text[64];
        std::snprintf(text, sizeof text, value >= 100 ? "%.0f %s" : "%.3g %s", value, Unit(name));
        return text;
    }
private:
    const char* Unit(const std::string& name) const
    {
        auto it = m_units.find(name);
        return benchmark::GetTimeUnitString(it == m_units.end() ? benchmark::kNanosecond : it->second);
    }

    std::map<std::string, std::vector<double>> m_samples;
    std::map<std::string, std::string> m_errors;
    std::map<std::string, benchmark::TimeUnit> m_units;
    bool m_contextShown = false;
};

} // namespace

void JexBenchRatio(const std::string& name, const std::string& baseline, double limit)
{
    Ratios().push_back({name, baseline, limit});
}

bool JexBenchReport(const std::string& work, const std::string& baseline, double ratio, double limit,
                    const std::string& ours, const std::string& peer)
{
    const bool ok = ratio <= limit;
    std::printf("RATIO %-40s / %-28s = %6.2f (limit %.2f) %s [%s / %s]\n", work.c_str(), baseline.c_str(), ratio,
                limit, ok ? "ok" : "OVER", ours.c_str(), peer.c_str());
    std::fflush(stdout);
    return ok;
}

int JexBenchMain(int argc, char** argv)
{
    // The repetitions are whole passes over every case, run here rather than by the library:
    // its statistics over repetitions crash when only some of them stopped with an error, and
    // interleaved passes spread a disturbance of the machine over all cases alike.
    // --benchmark_repetitions=N sets their number (5 by default).
    int repetitions = 5;
    std::vector<char*> args{argv[0]};
    constexpr std::string_view kRepetitions = "--benchmark_repetitions=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, kRepetitions.size()) == kRepetitions)
            repetitions = std::max(1, std::atoi(argv[i] + kRepetitions.size()));
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    for (int pass = 0; pass < repetitions; ++pass)
        benchmark::RunSpecifiedBenchmarks(&reporter);
    std::cout.flush();
    int failed = 0;
    for (const Ratio& r : Ratios()) {
        const double a = reporter.Median(r.name);
        const double b = reporter.Median(r.baseline);
        if (a < 0 || b <= 0) {
            // A side without a figure fails the pair: a wrong answer must never pass as fast.
            const std::string why = a < 0 ? reporter.Missing(r.name) : reporter.Missing(r.baseline);
            std::printf("RATIO %-40s / %-28s = %6s (limit %.2f) MISSING [%s]\n", r.name.c_str(), r.baseline.c_str(),
                        "-", r.limit, why.c_str());
            ++failed;
            continue;
        }
        if (!JexBenchReport(r.name, r.baseline, a / b, r.limit, reporter.Time(r.name, a), reporter.Time(r.baseline, b)))
            ++failed;
    }
    std::fflush(stdout);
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
