#pragma once
// What a call tells its caller while it runs (SetNETLINKProgress): the file being moved and
// its bytes so far, and, in return, whether the caller wants the call to stop. The lines ask
// Stop() while they wait and report bytes as blocks move; the caller's callback is called at
// most every kInterval, except when a file starts and for its first and last count of bytes, so
// that a fast line does not spend its time reporting.

#include "NetlinkApi.h"

#include <chrono>
#include <string>

class CNetProgress {
public:
    static constexpr std::chrono::milliseconds kInterval{100};

    CNetProgress(NetlinkProgressCallback callback, void* context) : m_callback(callback), m_context(context) {}

    // A file begins: `total` is its size when known, -1 otherwise.
    void StartFile(int index, int count, const std::string& localPath, long long total);
    // Bytes of the current file moved so far; a total of -1 keeps the one known.
    void Bytes(long long done, long long total = -1);
    // True once the caller has asked to stop (it stays so); asks the caller when due.
    bool Stop();
    bool Stopped() const { return m_stopped; }

    static constexpr const char* kStoppedMessage = "stopped by the operator";

private:
    void Report(bool force);

    NetlinkProgressCallback m_callback;
    void* m_context;
    NetlinkProgress m_state{0, 0, "", -1, -1};
    std::string m_path;
    std::chrono::steady_clock::time_point m_last{};
    bool m_stopped = false;
};
