#include "RacSendWorker.h"

#include <fstream>
#include <system_error>

namespace {

// Sent bytes as a whole percentage of the file's size. A file that grows while it is sent, or
// whose size could not be read, never shows more than 100: the values above are the final
// notifications.
int Percent(std::uintmax_t sent, std::uintmax_t total)
{
    if (total == 0 || sent >= total)
        return 100;
    return int(sent * 100 / total);
}

} // namespace

std::optional<int> RacSendFile(IRacLine& line, const std::filesystem::path& path, const std::atomic<int>& cancel,
                               const std::function<void(int)>& progress)
{
    std::error_code error;
    std::uintmax_t total = std::filesystem::file_size(path, error);
    if (error)
        total = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;

    const auto cancelled = [&cancel] { return cancel.load() != 0; };
    progress(0);
    int lastPercent = 0;
    std::uintmax_t sent = 0;
    if (cancelled())
        return kRacSendBreak;

    char piece[kRacSendPiece];
    for (;;) {
        file.read(piece, sizeof piece);
        const std::streamsize got = file.gcount();
        if (got <= 0)
            return cancelled() ? kRacSendBreak : kRacSendDone;
        sent += std::uintmax_t(got);
        const int percent = Percent(sent, total);
        if (percent != lastPercent) {
            progress(percent);
            lastPercent = percent;
        }
        if (!cancelled() && !line.WritePiece(piece, got)) {
            line.Discard();
            return cancelled() ? kRacSendBreak : kRacSendError;
        }
        if (got < std::streamsize(sizeof piece) || cancelled()) {
            if (cancelled()) {
                line.Discard();
                return kRacSendBreak;
            }
            return kRacSendDone;
        }
    }
}
