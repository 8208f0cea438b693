// Looking up a version text in a large file without a block: the scan must cost little more
// than reading the file's bytes in the same pieces. The file is filled like machine code, with
// the magic's first byte (an x86 "mov" opcode) every few dozen bytes and many beginnings of
// the magic, so that the candidate checks are paid for.
//
// Usage: bench_verinfo [--size-mb=N] [Google Benchmark flags]

#include "BenchRatio.h"
#include "CVerInfo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::string g_path;
std::size_t g_fileSize = 0;

void MakeFile(std::size_t size)
{
    g_path = (std::filesystem::temp_directory_path() / "bench_verinfo_XXXXXX").string();
    const int fd = ::mkstemp(g_path.data());
    if (fd < 0) {
        std::perror("mkstemp");
        std::exit(1);
    }
    std::string bytes(size, '\0');
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = (seed >> 27) == 0 ? char(0x89) : char(seed >> 16);
        if ((seed & 0x3FF) == 0 && i + 8 < size)
            std::memcpy(&bytes[i], "\x89JEX-VER", 8);
    }
    if (::write(fd, bytes.data(), size) != ssize_t(size)) {
        std::perror("write");
        std::exit(1);
    }
    ::close(fd);
    g_fileSize = size;
}

// The baseline: the file's bytes in 64 KiB pieces, nothing else.
void BM_ReadInChunks(benchmark::State& state)
{
    std::vector<char> chunk(64 * 1024);
    for (auto _ : state) {
        const int fd = ::open(g_path.c_str(), O_RDONLY);
        std::size_t got = 0;
        for (ssize_t n; (n = ::pread(fd, chunk.data(), chunk.size(), off_t(got))) > 0;)
            got += std::size_t(n);
        ::close(fd);
        benchmark::DoNotOptimize(chunk.data());
        if (got != g_fileSize)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * g_fileSize));
}

void BM_GetContentsNoBlock(benchmark::State& state)
{
    for (auto _ : state) {
        std::string value;
        CVerInfo().GetContents(g_path, "FileVersion", "040904b0", value);
        benchmark::DoNotOptimize(value.data());
        if (!value.empty())
            state.SkipWithError("found a block in noise");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * g_fileSize));
}

BENCHMARK(BM_ReadInChunks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetContentsNoBlock)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::size_t megabytes = 16;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--size-mb=", 10) == 0)
            megabytes = std::strtoul(argv[i] + 10, nullptr, 10);
    MakeFile(megabytes * 1024 * 1024);
    JexBenchRatio("BM_GetContentsNoBlock", "BM_ReadInChunks", 3.3);
    const int rc = JexBenchMain(argc, argv);
    std::filesystem::remove(g_path);
    return rc;
}
