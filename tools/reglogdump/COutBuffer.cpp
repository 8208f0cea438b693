/*
 * Gathers report text in one piece of memory at a time and passes a full piece on with Hand. In
 * direct mode the piece is written from the caller's thread and then reused at once. In background
 * mode the first Hand starts a writer thread, the full piece is queued for it, and the caller goes
 * on with a free piece, a newly allocated one, or one it waits for the writer to give back. Flush
 * hands over the current piece and waits until the queue is empty and no write is running.
 * m_failed stays set once any write fails.
 */
#include "COutBuffer.h"

#include <algorithm>

namespace {

// Enough pieces for the writer to work on one while the caller fills another.
constexpr std::size_t kMaxPieces = 4;

} // namespace

// A capacity below 1024 is raised to 1024, so a piece always holds a CR LF pair and short text.
COutBuffer::COutBuffer(CByteSink& sink, std::size_t capacity, EMode mode)
    : m_sink(sink), m_capacity(std::max<std::size_t>(capacity, 1024)), m_mode(mode)
{
    StartPiece(Piece(new char[m_capacity]));
}

COutBuffer::~COutBuffer()
{
    // The writer ends only once its queue is empty, so queued pieces are still written; text left
    // in the current piece reaches the sink only through Hand or Flush.
    if (m_writer.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_writer.join();
    }
}

void COutBuffer::StartPiece(Piece piece)
{
    m_piece = std::move(piece);
    m_pos = m_piece.get();
    m_limit = m_pos + m_capacity;
}

void COutBuffer::WriteDirect(const char* data, std::size_t size)
{
    // After a failed write nothing more is sent: a report with a hole in it is worse than
    // a report that is reported as failed.
    if (size != 0 && !m_failed && !m_sink.Write(data, size))
        m_failed = true;
}

void COutBuffer::Hand()
{
    const std::size_t size = std::size_t(m_pos - m_piece.get());
    if (m_mode == EMode::Direct) {
        WriteDirect(m_piece.get(), size);
        m_pos = m_piece.get();
        return;
    }
    std::unique_lock lock(m_mutex);
    if (!m_writer.joinable())
        m_writer = std::thread(&COutBuffer::WriterLoop, this);
    m_queue.emplace_back(std::move(m_piece), size);
    m_changed.notify_all();
    // Pieces are allocated only while the writer holds none to give back, and at most kMaxPieces
    // exist: on the first Hand, m_pieces goes from 1 to 2.
    if (m_free.empty() && m_pieces < kMaxPieces) {
        ++m_pieces;
        lock.unlock();
        StartPiece(Piece(new char[m_capacity]));
        return;
    }
    // All pieces are queued or being written, so the caller blocks until the writer returns one.
    m_changed.wait(lock, [this] { return !m_free.empty(); });
    Piece piece = std::move(m_free.back());
    m_free.pop_back();
    lock.unlock();
    StartPiece(std::move(piece));
}

void COutBuffer::WriterLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        auto [piece, size] = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        // After a failure the queued pieces are dropped without writing, but each is still
        // returned to the free list so that Hand never waits forever.
        const bool failed = m_failed;
        lock.unlock();
        // The sink is written without the lock, so the caller can queue the next piece while this
        // write runs.
        const bool written = failed || size == 0 || m_sink.Write(piece.get(), size);
        lock.lock();
        if (!written)
            m_failed = true;
        m_busy = false;
        m_free.push_back(std::move(piece));
        m_changed.notify_all();
    }
}

bool COutBuffer::Flush()
{
    Hand();
    std::unique_lock lock(m_mutex);
    // Waiting for m_busy as well as the queue covers a piece already taken from the queue but not
    // yet written.
    m_changed.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    return !m_failed;
}

void COutBuffer::AppendSlow(std::string_view text)
{
    while (!text.empty()) {
        // Text longer than a piece is split: with capacity 1024 and an empty piece, 2500 bytes
        // fill two pieces and leave 452 in the third.
        if (m_pos == m_limit)
            Hand();
        const std::size_t n = std::min(text.size(), std::size_t(m_limit - m_pos));
        std::memcpy(m_pos, text.data(), n);
        m_pos += n;
        text.remove_prefix(n);
    }
}
