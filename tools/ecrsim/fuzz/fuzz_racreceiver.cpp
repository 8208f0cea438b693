// Fuzz target: whatever a serial line brings, cut at any places, the RAC receiver keeps within
// its limits: every package it takes is whole (its entries inside it, its size within the
// package limit, its names plain), and a quiet line leaves nothing half-received. The first
// byte chooses where the line cuts the bytes.

#include "CRacReceiver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckResults(CRacReceiver& receiver)
{
    for (const CRacReceiver::Result& result : receiver.Take()) {
        if (!result.complete) {
            Check(!result.reason.empty());
            Check(result.package.empty());
            continue;
        }
        Check(result.package.size() >= CRacReceiver::kHeaderSize);
        Check(result.package.size() <= CRacReceiver::kMaxPackage);
        Check(!result.entries.empty());
        for (const CRacReceiver::Entry& entry : result.entries) {
            Check(entry.offset >= CRacReceiver::kHeaderSize);
            Check(std::size_t(entry.offset) + entry.length <= result.package.size());
            Check(entry.name.find('/') == std::string::npos && entry.name.find('.') == std::string::npos);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = std::size_t(data[0] % 64) + 1;
    ++data;
    --size;
    CRacReceiver receiver;
    for (std::size_t at = 0; at < size; at += piece) {
        receiver.Feed(data + at, std::min(piece, size - at));
        CheckResults(receiver);
    }
    receiver.Idle();
    CheckResults(receiver);
    Check(!receiver.Busy());
    return 0;
}
