/*
 * Holds a journal file's bytes whole, with the offset where each line starts. Line returns a view
 * into those bytes without copying, and Find scans them line by line. SetBytes alone rebuilds the
 * offsets and the longest line's width; Load goes through it after clearing, so a failed load
 * leaves empty text. Views from Line point into the held bytes and so last only until the next
 * SetBytes or Load.
 */
#include "CJournalText.h"

#include <algorithm>
#include <cctype>
#include <fstream>

// "A\r\nBC" gives starts {0, 3}. "A\n" gives only {0}, because the loop stops once start reaches
// the size, so a final newline adds no empty line. Widths come from Line, so a '\r' is not
// counted.
void CJournalText::SetBytes(std::string bytes)
{
    m_bytes = std::move(bytes);
    m_starts.clear();
    m_longest = 0;
    if (m_bytes.empty())
        return;
    std::size_t start = 0;
    while (start < m_bytes.size()) {
        m_starts.push_back(start);
        const std::size_t end = m_bytes.find('\n', start);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    for (std::size_t i = 0; i < m_starts.size(); ++i)
        m_longest = std::max(m_longest, Line(i).size());
}

bool CJournalText::Load(const std::string& path, std::string* why)
{
    SetBytes({});
    // Opened at the end, so tellg gives the size; a negative result means the size could not be
    // told.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        if (why)
            *why = "it cannot be opened";
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || std::size_t(size) > kMaxBytes) {
        if (why)
            *why = "it is too large";
        return false;
    }
    std::string bytes(std::size_t(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) {
        if (why)
            *why = "it cannot be read";
        return false;
    }
    SetBytes(std::move(bytes));
    return true;
}

std::string_view CJournalText::Line(std::size_t line) const
{
    if (line >= m_starts.size())
        return {};
    const std::size_t start = m_starts[line];
    std::size_t end = m_bytes.find('\n', start);
    if (end == std::string::npos)
        end = m_bytes.size();
    // Dropping one '\r' makes CRLF and LF lines read alike.
    if (end > start && m_bytes[end - 1] == '\r')
        --end;
    return std::string_view(m_bytes).substr(start, end - start);
}

std::optional<JournalPlace> CJournalText::Find(std::string_view needle, JournalPlace from, bool matchCase,
                                               bool wrap) const
{
    if (needle.empty() || m_starts.empty())
        return std::nullopt;
    const auto equal = [matchCase](char a, char b) {
        if (matchCase)
            return a == b;
        // Bytes are cast to unsigned char so that values above 127 reach tolower as valid
        // arguments.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    const auto search = [&](std::size_t firstLine, std::size_t firstColumn,
                            std::size_t lastLine) -> std::optional<JournalPlace> {
        // Each line is searched separately, so a needle never matches across a line end.
        for (std::size_t line = firstLine; line <= lastLine && line < m_starts.size(); ++line) {
            const std::string_view text = Line(line);
            const std::size_t column = line == firstLine ? firstColumn : 0;
            // A start column past the line's end skips that line.
            if (column > text.size())
                continue;
            const auto hit = std::search(text.begin() + std::ptrdiff_t(column), text.end(), needle.begin(),
                                         needle.end(), equal);
            if (hit != text.end())
                return JournalPlace{line, std::size_t(hit - text.begin())};
        }
        return std::nullopt;
    };
    // A start beyond the last line makes the first pass find nothing, so with wrap the whole text
    // is searched.
    if (from.line >= m_starts.size())
        from = {m_starts.size(), 0};
    if (auto found = search(from.line, from.column, m_starts.size() - 1))
        return found;
    if (wrap)
        return search(0, 0, std::min(from.line, m_starts.size() - 1));
    return std::nullopt;
}
