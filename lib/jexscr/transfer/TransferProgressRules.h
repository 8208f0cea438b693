#pragma once
// What the transfer progress window says, without a window: the file being moved, the bytes so
// far where the line can tell them, and the time since the transfer began.

#include <cstdint>
#include <string>

// Where a running library call stands, as the communication library reports it.
struct TransferProgressInfo {
    int fileIndex = 0;        // from 0
    int fileCount = 0;        // 0: nothing reported yet
    std::string localPath;    // the PC's file being moved
    long long bytesDone = -1;  // -1: the line cannot tell
    long long bytesTotal = -1; // -1: not known (yet)

    bool operator==(const TransferProgressInfo&) const = default;
};

// "FILE047P.DAT (2 of 3)", the file name without its folder; "" before any file was reported.
std::string TransferProgressFileText(const TransferProgressInfo& info);
// "12,345 of 300,000 bytes", "12,345 bytes" (size unknown), "" (the line cannot tell).
std::string TransferProgressBytesText(const TransferProgressInfo& info);
// Per mille of the current file's bytes; -1 when the size or the bytes are not known.
int TransferProgressPerMille(const TransferProgressInfo& info);
// "Elapsed: 0:07", "Elapsed: 12:34", "Elapsed: 1:02:03".
std::string TransferElapsedText(std::int64_t milliseconds);
