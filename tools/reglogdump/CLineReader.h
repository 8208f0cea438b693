#pragma once
// CLineReader: the lines of an ECR text file, one at a time, as the ECR's tools read them in
// text mode: a CR LF pair ends a line like a bare LF, and the last line needs no line end.

#include "CByteSource.h"

#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class CLineReader {
public:
    enum class EMode {
        Direct,   // the source is read when the lines run out
        ReadAhead // an input bigger than the buffer is read by a thread of its own, one
                  // buffer ahead, while the lines already read are worked on
    };

    // Lines are read with limits below this; a smaller buffer is raised to it.
    static constexpr std::size_t kMinBuffer = 4096;

    explicit CLineReader(CByteSource& source, std::size_t bufferSize = 256 * 1024,
                         EMode mode = EMode::Direct);
    ~CLineReader();
    CLineReader(const CLineReader&) = delete;
    CLineReader& operator=(const CLineReader&) = delete;

    // The next line without its line end, cut to at most limit characters. A longer line is
    // cut and the rest of it skipped, so that it never comes back as a line of its own.
    // The view lasts until the next call. False at the end of the input or on a read error.
    [[nodiscard]] bool Next(std::string_view& line, std::size_t limit)
    {
        // Most lines lie whole in the buffer: those are handed out here, without a call.
        const char* start = m_buffer + m_pos;
        const void* nl = std::memchr(start, '\n', m_end - m_pos);
        if (!nl)
            return NextSlow(line, limit);
        std::size_t length = std::size_t(static_cast<const char*>(nl) - start);
        m_pos += length + 1;
        if (length > 0 && start[length - 1] == '\r')
            --length;
        line = std::string_view(start, length < limit ? length : limit);
        return true;
    }

    // True when the input could not be read to its end.
    [[nodiscard]] bool Failed() const noexcept { return m_failed; }

private:
    bool NextSlow(std::string_view& line, std::size_t limit);
    bool Fill();
    bool FillDirect();
    bool FillAhead();
    void SkipRestOfLine();
    void ReadLoop();

    CByteSource& m_source;
    EMode m_mode;
    std::size_t m_size;     // bytes read into a buffer at a time
    std::unique_ptr<char[]> m_buffers[2];
    int m_current = 0;
    char* m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::size_t m_total = 0;
    bool m_eof = false;
    bool m_failed = false;
    std::string m_long;

    // Shared with the reading thread.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_toFill = -1;
    int m_filled = -1;
    std::size_t m_filledSize = 0;
    bool m_filledEnd = false;
    bool m_filledError = false;
    bool m_stop = false;
    std::thread m_reader;
};
