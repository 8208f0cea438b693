#pragma once
// A text journal as the viewer holds it: the file's bytes and where each line starts, so that
// any line of a large journal is reached at once, and a search from a place onwards.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct JournalPlace {
    std::size_t line = 0;
    std::size_t column = 0;  // in bytes from the line's start
    bool operator==(const JournalPlace&) const = default;
};

class CJournalText {
public:
    // A journal larger than this is refused: the viewer holds the file in memory.
    static constexpr std::size_t kMaxBytes = 512u * 1024 * 1024;

    // Lines end with LF or CR LF; a last line without its end counts too.
    void SetBytes(std::string bytes);
    // False with the reason when the file cannot be read whole; the text is then empty.
    bool Load(const std::string& path, std::string* why = nullptr);

    std::size_t LineCount() const { return m_starts.size(); }
    std::string_view Line(std::size_t line) const;
    std::size_t LongestLine() const { return m_longest; }
    const std::string& Bytes() const { return m_bytes; }

    // The first match at or after `from` (a match that starts at `from` itself counts); with
    // `wrap` the search goes on from the top. Case is compared for ASCII letters only.
    std::optional<JournalPlace> Find(std::string_view needle, JournalPlace from, bool matchCase, bool wrap) const;

private:
    std::string m_bytes;
    std::vector<std::size_t> m_starts;
    std::size_t m_longest = 0;
};
