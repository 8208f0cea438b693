#pragma once
// The send worker: writes a file to the serial line in pieces of 256 bytes, unchanged, with no
// framing and no acknowledgement, and tells the progress window how far it got. It reads the
// cancel flag between pieces; a piece being written is finished (or ends by its write time-out)
// before a cancel takes effect.
//
// Notifications: 0-100 the percentage sent (each value once, when it changes), then one final
// value: 101 normal end, 102 cancelled, 103 the write failed.

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>

#include <QtGlobal>

inline constexpr int kRacSendPiece = 256;
inline constexpr int kRacSendDone = 101;
inline constexpr int kRacSendBreak = 102;
inline constexpr int kRacSendError = 103;

// Where the pieces go.
class IRacLine {
public:
    virtual ~IRacLine() = default;
    // True when the whole piece was written within its time-out.
    virtual bool WritePiece(const char* data, qint64 size) = 0;
    // Drops what was handed over and not yet sent.
    virtual void Discard() {}
};

// Sends the file; progress goes to progress (from the calling thread). Returns the final
// notification, or nothing when the file cannot be opened.
std::optional<int> RacSendFile(IRacLine& line, const std::filesystem::path& path, const std::atomic<int>& cancel,
                               const std::function<void(int)>& progress);
