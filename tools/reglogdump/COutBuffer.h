#pragma once
// COutBuffer: collects report text and hands it to a sink in large pieces; a report of a
// big log writes hundreds of megabytes, a few bytes at a time.

#include "CByteSink.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

// Text files of the ECR family end their lines with CR LF, and so do the reports that the
// office's Windows desks read; the ECR's own tools write them through text-mode streams.
inline constexpr std::string_view kLineEnd = "\r\n";

class COutBuffer {
public:
    enum class EMode {
        Direct,    // the sink is written from the calling thread
        Background // full pieces are written by a thread of their own while the caller goes on
    };

    explicit COutBuffer(CByteSink& sink, std::size_t capacity = 256 * 1024,
                        EMode mode = EMode::Direct);
    ~COutBuffer();
    COutBuffer(const COutBuffer&) = delete;
    COutBuffer& operator=(const COutBuffer&) = delete;

    void Append(std::string_view text)
    {
        if (text.size() > std::size_t(m_limit - m_pos)) {
            AppendSlow(text);
            return;
        }
        if (!text.empty())
            std::memcpy(m_pos, text.data(), text.size());
        m_pos += text.size();
    }
    void Put(char c)
    {
        if (m_pos == m_limit)
            Hand();
        *m_pos++ = c;
    }
    void EndLine() { Append(kLineEnd); }

    // Room for at least size bytes (size at most the capacity), to be filled directly and
    // handed back with Commit.
    [[nodiscard]] char* Reserve(std::size_t size)
    {
        if (size > std::size_t(m_limit - m_pos))
            Hand();
        return m_pos;
    }
    void Commit(char* end) noexcept { m_pos = end; }

    // Hands everything collected to the sink and waits until it is written; false once any
    // write has failed.
    bool Flush();
    [[nodiscard]] bool Failed() const noexcept { return m_failed.load(std::memory_order_relaxed); }

private:
    using Piece = std::unique_ptr<char[]>;

    void AppendSlow(std::string_view text);
    // Passes the current piece on (to the sink or the writer thread) and starts a new one.
    void Hand();
    void WriteDirect(const char* data, std::size_t size);
    void WriterLoop();
    void StartPiece(Piece piece);

    CByteSink& m_sink;
    std::size_t m_capacity;
    EMode m_mode;
    Piece m_piece;
    char* m_pos = nullptr;
    char* m_limit = nullptr;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<Piece, std::size_t>> m_queue; // pieces waiting for the writer
    std::vector<Piece> m_free;
    std::size_t m_pieces = 1;
    bool m_busy = false;
    bool m_stop = false;
    std::atomic<bool> m_failed{false};
    std::thread m_writer;
};
