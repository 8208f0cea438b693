/*
 * Replaces the global new and delete with malloc-backed versions that count bytes in two atomics.
 * Each block carries its requested size in a header ahead of the returned pointer. The header is
 * sizeof(max_align_t) wide so the pointer keeps malloc's alignment.
 */
#include "BenchHeap.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void* Allocate(std::size_t size)
{
    void* block = std::malloc(size + sizeof(std::max_align_t));
    if (block == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    const std::size_t live = g_live.fetch_add(size) + size;
    std::size_t peak = g_peak.load();
    // Raises the peak only while live exceeds it; a failed exchange reloads peak and retries.
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(block) + sizeof(std::max_align_t);
}

void Release(void* pointer)
{
    if (pointer == nullptr)
        return;
    void* block = static_cast<char*>(pointer) - sizeof(std::max_align_t);
    // Subtracts the size from the block's header.
    g_live.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}
}  // namespace

std::size_t JexBenchHeapLive() { return g_live.load(); }
std::size_t JexBenchHeapPeak() { return g_peak.load(); }
void JexBenchHeapResetPeak() { g_peak = g_live.load(); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
// The size argument is ignored; the header gives the count.
void operator delete(void* pointer, std::size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Release(pointer); }
