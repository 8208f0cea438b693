/*
 * Turns a TransferProgressInfo snapshot into the texts and the bar value of the progress window. A
 * -1 or 0 field means nothing is known yet and gives an empty text or -1. Each function reads only
 * its argument, so they can be called on every report in any order.
 */
#include "TransferProgressRules.h"

#include <algorithm>
#include <cstdio>

namespace {

// 1234567 as "1,234,567".
std::string Grouped(long long value)
{
    // Negative values show as 0. For 1234567 the commas go in at index 4 and then index 1: first
    // "1234,567", then "1,234,567".
    std::string digits = std::to_string(value < 0 ? 0 : value);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(std::size_t(i), 1, ',');
    return digits;
}

} // namespace

std::string TransferProgressFileText(const TransferProgressInfo& info)
{
    if (info.fileCount <= 0 || info.localPath.empty())
        return {};
    const std::size_t slash = info.localPath.find_last_of('/');
    const std::string name = slash == std::string::npos ? info.localPath : info.localPath.substr(slash + 1);
    // fileIndex is shown counting from one, so index 1 of 3 reads "(2 of 3)".
    return name + " (" + std::to_string(info.fileIndex + 1) + " of " + std::to_string(info.fileCount) + ")";
}

std::string TransferProgressBytesText(const TransferProgressInfo& info)
{
    if (info.bytesDone < 0)
        return {};
    if (info.bytesTotal < 0)
        return Grouped(info.bytesDone) + " bytes";
    return Grouped(info.bytesDone) + " of " + Grouped(info.bytesTotal) + " bytes";
}

int TransferProgressPerMille(const TransferProgressInfo& info)
{
    if (info.bytesDone < 0 || info.bytesTotal < 0)
        return -1;
    // A zero-byte file counts as done rather than being divided by.
    if (info.bytesTotal == 0)
        return 1000;
    // The result is clamped because done may exceed total. For example, 12,345 of 300,000 gives
    // 41.
    return int(std::clamp<long long>(info.bytesDone * 1000 / info.bytesTotal, 0, 1000));
}

std::string TransferElapsedText(std::int64_t milliseconds)
{
    // Negative times show as 0:00, and seconds are truncated, so 7,999 ms reads "Elapsed: 0:07".
    // Minutes are unpadded below an hour.
    const std::int64_t seconds = std::max<std::int64_t>(milliseconds, 0) / 1000;
    char text[48];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "Elapsed: %lld:%02lld:%02lld", (long long)(seconds / 3600),
                      (long long)(seconds / 60 % 60), (long long)(seconds % 60));
    else
        std::snprintf(text, sizeof text, "Elapsed: %lld:%02lld", (long long)(seconds / 60), (long long)(seconds % 60));
    return text;
}
