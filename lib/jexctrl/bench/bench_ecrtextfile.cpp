// Loading a large ECR program text file: reading it and finding header and records must cost
// little more than reading the bytes alone, and hold no more than the file's size in memory.
// Prints both times, their ratio and the peak heap use of one load.
//
// Usage: bench_ecrtextfile [--size-mb=N] [Google Benchmark flags]

#include "BenchHeap.h"
#include "BenchRatio.h"
#include "EcrTextFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::string g_path;
std::size_t g_fileSize = 0;

void MakeFile(std::size_t targetBytes)
{
    g_path = (std::filesystem::temp_directory_path() / "bench_ecrtext_XXXXXX").string();
    const int fd = ::mkstemp(g_path.data());
    if (fd < 0) {
        std::perror("mkstemp");
        std::exit(1);
    }
    std::string text = *EcrText::MakeHeaderBlock(36, 2, "n:P0002:", EcrText::DateTime{2005, 1, 1, 9, 7});
    const std::string field(80, 'a');
    for (unsigned n = 1; text.size() < targetBytes; ++n)
        text += *EcrText::MakeRecordLine(6, n % 1000000, {"00001234", "ab,cd", field});
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        std::perror("write");
        std::exit(1);
    }
    ::close(fd);
    g_fileSize = text.size();
}

// The baseline: the file's bytes into a fresh buffer with one read, nothing else.
void BM_ReadBytesOnly(benchmark::State& state)
{
    for (auto _ : state) {
        const int fd = ::open(g_path.c_str(), O_RDONLY);
        std::unique_ptr<char[]> buffer(new char[g_fileSize]);
        std::size_t got = 0;
        while (got < g_fileSize) {
            const ssize_t n = ::read(fd, buffer.get() + got, g_fileSize - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.get());
        if (got != g_fileSize)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_fileSize));
}

void BM_LoadFile(benchmark::State& state)
{
    for (auto _ : state) {
        std::string bytes;
        EcrText::Layout layout;
        if (EcrText::LoadFile(g_path, bytes, layout) != EcrText::Error::None)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(layout.recordCount);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_fileSize));
}

BENCHMARK(BM_ReadBytesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    std::size_t megabytes = 50;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--size-mb=", 10) == 0)
            megabytes = std::strtoul(argv[i] + 10, nullptr, 10);
    MakeFile(megabytes * 1024 * 1024);

    // Peak heap of one load, measured before any benchmark state exists.
    {
        JexBenchHeapResetPeak();
        const std::size_t before = JexBenchHeapLive();
        std::string bytes;
        EcrText::Layout layout;
        if (EcrText::LoadFile(g_path, bytes, layout) != EcrText::Error::None) {
            std::fprintf(stderr, "cannot load %s\n", g_path.c_str());
            return 1;
        }
        std::printf("file: %zu bytes, %zu records of %zu bytes, header %zu bytes\n", g_fileSize,
                    layout.recordCount, layout.recordLength, layout.headerLength);
        std::printf("peak heap during one load: %zu bytes = file size + %zu bytes\n",
                    JexBenchHeapPeak() - before, JexBenchHeapPeak() - before - g_fileSize);
    }

    JexBenchRatio("BM_LoadFile", "BM_ReadBytesOnly", 1.2);
    const int rc = JexBenchMain(argc, argv);
    std::filesystem::remove(g_path);
    return rc;
}
