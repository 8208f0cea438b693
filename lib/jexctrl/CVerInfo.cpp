/*
 * Finds one text entry of an embedded version block by scanning bytes for the block's magic.
 * FindText reads a source in overlapping chunks and hands each magic match to TryBlock. TryBlock
 * rereads the candidate, checks its header, entry list and trailer, and looks the entry up by
 * language block and name with ASCII case ignored. A malformed candidate is passed over, but the
 * first well-formed block ends the scan whether or not it holds the entry. CVerInfo::GetContents
 * runs this over a file read with pread; FindTextInBytes runs it over memory.
 */
#include "CVerInfo.h"

#include "JexPath.h"
#include "detail/VerBlock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VerBlock {

// This copy of the magic lies in the library's own file too; it is not followed by a block,
// so the scan passes over it like any other stray match.
const unsigned char kMagic[kMagicSize] = {0x89, 'J', 'E', 'X', '-', 'V', 'E', 'R',
                                          'S',  'I', 'O', 'N', 0x0D, 0x0A, 0x1A, 0x0A};
// Ends the entries; a 4-byte little-endian total block size follows it.
const unsigned char kEndMarker[8] = {'J', 'E', 'X', 'V', 'E', 'N', 'D', 0};

namespace {

// Reads count bytes little-endian, from the last byte down: 0x34 0x12 gives 0x1234.
std::uint32_t Le(const unsigned char* p, std::size_t count)
{
    std::uint32_t v = 0;
    for (std::size_t i = count; i-- > 0;)
        v = (v << 8) | p[i];
    return v;
}

// Only ASCII letters fold, so "ProductName" matches "productname"; other bytes must be equal.
bool SameText(std::string_view a, std::string_view b)
{
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c); };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// A language block is exactly eight hex digits, in either case.
bool IsLanguageBlock(std::string_view text)
{
    return text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// The next NUL-ended text at pos within [pos, end); nullopt when no NUL ends it in time.
std::optional<std::string_view> NextText(const std::vector<unsigned char>& block, std::size_t& pos,
                                         std::size_t end)
{
    // The search stops at end, so a text cannot run past the entries into the trailer.
    const void* nul = std::memchr(block.data() + pos, 0, end - pos);
    if (!nul)
        return std::nullopt;
    const std::size_t length = std::size_t(static_cast<const unsigned char*>(nul) - (block.data() + pos));
    std::string_view text(reinterpret_cast<const char*>(block.data()) + pos, length);
    pos += length + 1;
    return text;
}

// Checks the block whose magic starts at offset. nullopt when it is not well formed; else
// whether the entry was there, with its value.
std::optional<Lookup> TryBlock(CSource& source, std::uint64_t offset, std::string_view languageBlock,
                               std::string_view name, std::string& value)
{
    const std::uint64_t size = source.Size();
    // Checking offset first lets size - offset stand in for offset + header + trailer, which could
    // overflow.
    if (offset > size || size - offset < kHeaderSize + kTrailerSize)
        return std::nullopt;
    unsigned char header[kHeaderSize];
    if (source.ReadAt(offset, header, kHeaderSize) != kHeaderSize)
        return std::nullopt;
    // The format byte sits right after the magic; bytes 17-18 hold the entry count and 19-22 the
    // entry bytes.
    if (std::memcmp(header, kMagic, kMagicSize) != 0 || header[16] != kFormat)
        return std::nullopt;
    const std::uint32_t count = Le(header + 17, 2);
    const std::uint32_t entryBytes = Le(header + 19, 4);
    // Capping entryBytes keeps the allocation within kMaxBlockSize even when the header is
    // damaged.
    if (entryBytes > CVerInfo::kMaxBlockSize - kHeaderSize - kTrailerSize)
        return std::nullopt;
    const std::size_t total = kHeaderSize + entryBytes + kTrailerSize;
    if (size - offset < total)
        return std::nullopt;

    std::vector<unsigned char> block(total);
    if (source.ReadAt(offset, block.data(), total) != total)
        return std::nullopt;
    const std::size_t end = kHeaderSize + entryBytes;
    // The trailer must hold the end marker followed by the same total the header implies.
    if (std::memcmp(block.data() + end, kEndMarker, sizeof kEndMarker) != 0 ||
        Le(block.data() + end + sizeof kEndMarker, 4) != total)
        return std::nullopt;

    std::optional<std::string_view> found;
    std::size_t pos = kHeaderSize;
    // Each entry is three NUL-ended texts: language block, key, value. Every entry is checked even
    // after a match, so one bad entry rejects the whole block.
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto lang = NextText(block, pos, end);
        const auto key = lang ? NextText(block, pos, end) : std::nullopt;
        const auto text = key ? NextText(block, pos, end) : std::nullopt;
        if (!text || !IsLanguageBlock(*lang) || key->empty())
            return std::nullopt;
        if (!found && SameText(*lang, languageBlock) && SameText(*key, name))
            found = *text;
    }
    // Entries must fill the declared bytes exactly; leftover bytes make the block malformed.
    if (pos != end)
        return std::nullopt;
    if (!found)
        return Lookup::NotFound;
    // value is written only here, so a NotFound or malformed result leaves the caller's string
    // untouched.
    value.assign(found->data(), found->size());
    return Lookup::Found;
}

class CByteSource : public CSource {
public:
    explicit CByteSource(std::string_view bytes) : m_bytes(bytes) {}
    std::uint64_t Size() const override { return m_bytes.size(); }
    std::size_t ReadAt(std::uint64_t offset, void* out, std::size_t count) override
    {
        // An offset past the end reads nothing; a read near the end comes back short.
        if (offset >= m_bytes.size())
            return 0;
        const std::size_t n = std::min<std::uint64_t>(count, m_bytes.size() - offset);
        std::memcpy(out, m_bytes.data() + offset, n);
        return n;
    }

private:
    std::string_view m_bytes;
};

// A regular file, read with pread so that the scan and the block reads do not share a position.
class CFileSource : public CSource {
public:
    explicit CFileSource(const std::string& path)
    {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        // Only regular files: a directory cannot be read, and a device could be endless.
        if (m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
            m_size = std::uint64_t(st.st_size);
    }
    ~CFileSource() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFileSource(const CFileSource&) = delete;
    CFileSource& operator=(const CFileSource&) = delete;

    std::uint64_t Size() const override { return m_size; }
    std::size_t ReadAt(std::uint64_t offset, void* out, std::size_t count) override
    {
        if (m_size == 0 || offset >= m_size)
            return 0;
        std::size_t done = 0;
        while (done < count) {
            const ssize_t n = ::pread(m_fd, static_cast<char*>(out) + done, count - done,
                                      off_t(offset + done));
            // An interrupted read is retried; 0 (end of file) or an error ends with a short count.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        return done;
    }

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

} // namespace

Lookup FindText(CSource& source, std::string_view languageBlock, std::string_view name,
                std::string& value, std::size_t chunkSize)
{
    // The chunk must exceed the kMagicSize - 1 overlap for the scan to advance: with kMagicSize 16
    // and a 32-byte chunk, start moves 17 bytes per step.
    chunkSize = std::max(chunkSize, 2 * kMagicSize);
    std::vector<unsigned char> chunk(chunkSize);
    const std::uint64_t size = source.Size();
    std::uint64_t start = 0;
    while (start < size) {
        const std::size_t got = source.ReadAt(start, chunk.data(), chunkSize);
        if (got < kMagicSize)
            break;
        // Each magic is checked in the chunk that holds all of it; the next chunk starts
        // kMagicSize - 1 bytes back, so one that straddles the edge is whole there.
        const unsigned char* const begin = chunk.data();
        const unsigned char* const end = begin + got;
        for (const unsigned char* p = begin; p + kMagicSize <= end; ++p) {
            // memmem jumps to the next match; after a rejected one, ++p resumes a byte later so
            // overlapping matches are still tried.
            p = static_cast<const unsigned char*>(::memmem(p, std::size_t(end - p), kMagic, kMagicSize));
            if (!p)
                break;
            // Found or NotFound from a well-formed block ends the scan; nullopt keeps looking.
            if (auto result = TryBlock(source, start + std::uint64_t(p - begin), languageBlock, name, value))
                return *result;
        }
        // A short read means the source is exhausted.
        if (got < chunkSize)
            break;
        start += got - (kMagicSize - 1);
    }
    return Lookup::NoBlock;
}

// Runs the same scan over bytes in memory.
Lookup FindTextInBytes(std::string_view bytes, std::string_view languageBlock, std::string_view name,
                       std::string& value, std::size_t chunkSize)
{
    CByteSource source(bytes);
    return FindText(source, languageBlock, name, value, chunkSize);
}

} // namespace VerBlock

void CVerInfo::GetContents(std::string_view path, std::string_view name, std::string_view languageBlock,
                           std::string& value) const
{
    value.clear();
    // value is cleared first and stays empty unless the entry is found.
    VerBlock::CFileSource source(JexNativePath(path));
    std::string found;
    if (VerBlock::FindText(source, languageBlock, name, found) == VerBlock::Lookup::Found)
        value = std::move(found);
}

// Replaces the list's contents with the twelve fixed entry names, in this order.
void CVerInfo::GetVerStrList(CStringList& list) const
{
    static constexpr const char* kNames[] = {
        "Comments",       "CompanyName",      "FileDescription", "FileVersion",
        "InternalName",   "LegalCopyright",   "LegalTrademarks", "OriginalFilename",
        "PrivateBuild",   "ProductName",      "ProductVersion",  "SpecialBuild",
    };
    list.assign(std::begin(kNames), std::end(kNames));
}
