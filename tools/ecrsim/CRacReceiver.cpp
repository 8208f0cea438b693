/*
 * Reassembles packages from a byte stream that can arrive in pieces of any size and be mixed with
 * noise. Feed appends bytes and runs Process, which drops bytes until a possible start. Once the
 * 1024-byte header is in, ReadDirectory checks it and fixes the total size. Process then cuts out
 * the whole package once that many bytes are buffered. Idle drops whatever is left when the line
 * goes quiet. Finished and dropped packages both queue as results, in order, until Take collects
 * them.
 */
#include "CRacReceiver.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr char kMagic[] = "VELMO000PAK";
constexpr std::size_t kMagicSize = sizeof kMagic - 1;

std::uint16_t U16(const std::uint8_t* p)
{
    // Both helpers read little-endian values from the buffer.
    return std::uint16_t(p[0] | (p[1] << 8));
}

std::uint32_t U32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// A name the ECR files an entry under: letters, digits and '_' only.
bool PlainName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

} // namespace

void CRacReceiver::Feed(const std::uint8_t* data, std::size_t size)
{
    m_buffer.insert(m_buffer.end(), data, data + size);
    Process();
}

void CRacReceiver::Idle()
{
    if (m_buffer.empty())
        return;
    const std::size_t had = m_buffer.size();
    std::string reason = "unfinished: " + std::to_string(had) + " bytes";
    // For example, a package whose directory fixed 3072 bytes but stopped after 1500 gives
    // "unfinished: 1500 bytes of 3072".
    if (m_expected)
        reason += " of " + std::to_string(m_expected);
    Drop(had, reason);
}

std::vector<CRacReceiver::Result> CRacReceiver::Take()
{
    // Returns the queued results and leaves the queue empty, so each result is handed out once.
    return std::exchange(m_results, {});
}

void CRacReceiver::Drop(std::size_t bytes, std::string reason)
{
    Result result;
    result.reason = std::move(reason);
    m_results.push_back(std::move(result));
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(std::min(bytes, m_buffer.size())));
    m_entries.clear();
    m_expected = 0;
}

void CRacReceiver::Process()
{
    for (;;) {
        // Noise before a package is skipped up to the next possible start.
        std::size_t skip = 0;
        while (skip < m_buffer.size()) {
            // Only as many bytes as remain are compared. A start cut off at the end of the buffer,
            // such as "VELM", therefore counts as a match and is kept until more bytes decide it.
            // Once a directory is read the buffer already begins with the magic, so nothing is
            // skipped.
            const std::size_t n = std::min(kMagicSize, m_buffer.size() - skip);
            if (std::memcmp(m_buffer.data() + skip, kMagic, n) == 0)
                break;
            ++skip;
        }
        if (skip > 0)
            m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(skip));
        if (m_buffer.size() < kHeaderSize)
            return;
        if (m_expected == 0) {
            std::string reason;
            if (!ReadDirectory(reason)) {
                // Not a package after all: look for the next start after this one's first byte.
                Drop(1, reason);
                continue;
            }
        }
        if (m_buffer.size() < m_expected)
            return;
        Result result;
        result.complete = true;
        // The bytes from m_expected on stay in the buffer and are scanned by the next pass of the
        // loop.
        result.package.assign(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(m_expected));
        result.entries = std::move(m_entries);
        m_results.push_back(std::move(result));
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(m_expected));
        m_entries.clear();
        m_expected = 0;
    }
}

bool CRacReceiver::ReadDirectory(std::string& reason)
{
    const std::uint8_t* h = m_buffer.data();
    // The two bytes right after the 11-byte magic must read 64. If they do not, the match is
    // treated as noise.
    if (U16(h + 11) != 64) {
        reason = "not a package header";
        return false;
    }
    const std::uint16_t count = U16(h + 64);
    if (count == 0 || count > kDirectoryEntries) {
        reason = "directory of " + std::to_string(count) + " entries";
        return false;
    }
    std::vector<Entry> entries;
    std::size_t end = kHeaderSize;
    for (std::size_t i = 0; i < count; ++i) {
        // Entries are 32 bytes each from byte 96. With at most 29 entries the last one ends at 96
        // + 32 * 29 = 1024, still within the header. An entry whose first byte is 0xFF is skipped
        // without being checked.
        const std::uint8_t* e = h + 96 + 32 * i;
        if (e[0] == 0xFF)
            continue;
        Entry entry;
        entry.name.assign(reinterpret_cast<const char*>(e + 1), 11);
        // A name of only blanks gives npos, and npos + 1 wraps to 0, so the whole name is erased.
        // PlainName then rejects it as empty.
        entry.name.erase(entry.name.find_last_not_of(' ') + 1);
        entry.type = char(e[12]);
        entry.offset = U32(e + 13);
        entry.rowBytes = U16(e + 17);
        entry.rows = U32(e + 19);
        entry.length = U32(e + 23);
        if (!PlainName(entry.name)) {
            reason = "entry " + std::to_string(i + 1) + " has no plain name";
            return false;
        }
        // The length is compared with the room left after offset rather than summed with it, so a
        // huge length cannot overflow. For example, offset 1024 and length 2048 pass and end at
        // 3072.
        if (entry.offset < kHeaderSize || entry.offset > kMaxPackage || entry.length > kMaxPackage - entry.offset) {
            reason = "entry " + entry.name + " lies outside a package (offset " + std::to_string(entry.offset) +
                     ", length " + std::to_string(entry.length) + ")";
            return false;
        }
        // The package ends at the furthest end of any entry. Every kept entry's data therefore
        // lies inside the bytes later cut out, even when entries leave gaps or overlap.
        end = std::max<std::size_t>(end, std::size_t(entry.offset) + entry.length);
        entries.push_back(std::move(entry));
    }
    if (entries.empty()) {
        reason = "directory without entries";
        return false;
    }
    m_entries = std::move(entries);
    m_expected = end;
    return true;
}
