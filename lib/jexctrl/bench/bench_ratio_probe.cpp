// A benchmark program whose measured case misbehaves on request, for the tests of the ratio
// harness: every way a figure can be wrong or absent must fail the run.
//   ok          both sides measured, within the limit
//   over        both measured, the limit far below the ratio
//   error       the measured case stops with an error every time
//   error-once  it stops with an error in one repetition only
//   absent      a pair names a case that does not exist

#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::string g_mode;

void Spin(benchmark::State& state)
{
    for (auto _ : state) {
        unsigned sum = 0;
        for (unsigned i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(sum += i);
    }
}

void BM_Baseline(benchmark::State& state) { Spin(state); }
BENCHMARK(BM_Baseline);

void BM_Work(benchmark::State& state)
{
    static int calls = 0;
    Spin(state);
    ++calls;
    if (g_mode == "error" || (g_mode == "error-once" && calls == 3))
        state.SkipWithError("wrong answer");
}
BENCHMARK(BM_Work);

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    if (args.size() > 1) {
        g_mode = args[1];
        args.erase(args.begin() + 1);
    }
    JexBenchRatio("BM_Work", "BM_Baseline", g_mode == "over" ? 0.01 : 100.0);
    if (g_mode == "absent")
        JexBenchRatio("BM_NotThere", "BM_Baseline", 100.0);
    int count = static_cast<int>(args.size());
    return JexBenchMain(count, args.data());
}
