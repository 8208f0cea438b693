#include "detail/IniText.h"

#include "JexText.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace IniText {
namespace {

// What the reader takes for blanks around names and values (Ctrl-Z among them).
constexpr std::string_view kBlanks{" \t\v\f\x1a", 5};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualNoCase(const char* a, const char* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i] && Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) { return JexTrim(s, kBlanks); }

// First CR or LF in [p, e), or e.
const char* FindEol(const char* p, const char* e)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (e - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (m != 0)
            return p + __builtin_ctz(static_cast<unsigned>(m));
        p += 16;
    }
#endif
    while (p < e && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

// One line of the buffer: [begin, end) is its text, [end, next) its line end.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

std::size_t FirstLine(std::string_view b)
{
    return (b.size() >= 3 && b.compare(0, 3, "\xEF\xBB\xBF") == 0) ? 3 : 0;
}

Line LineAt(std::string_view b, std::size_t pos)
{
    const char* base = b.data();
    const char* eol = FindEol(base + pos, base + b.size());
    Line line{pos, std::size_t(eol - base), std::size_t(eol - base)};
    if (line.next < b.size()) {
        if (b[line.next] == '\r' && line.next + 1 < b.size() && b[line.next + 1] == '\n')
            line.next += 2;
        else
            line.next += 1;
    }
    return line;
}

// The section name of a header line, or false when the line is no header.
bool HeaderName(std::string_view text, std::string_view& name)
{
    text = Trim(text);
    if (text.empty() || text.front() != '[')
        return false;
    std::size_t close = text.rfind(']');
    if (close == std::string_view::npos || close == 0)
        return false;
    name = Trim(text.substr(1, close - 1));
    return true;
}

enum class Kind { Blank, Comment, Header, Key };

// Classifies a line; for a key, name is its trimmed name and value (when hasValue) its trimmed
// value. Called for every line of a section, so it looks at each byte at most twice.
Kind Classify(std::string_view text, std::string_view& name, std::string_view& value, bool& hasValue)
{
    const char* p = text.data();
    const char* e = p + text.size();
    while (p < e && IsBlank(*p))
        ++p;
    hasValue = false;
    if (p == e)
        return Kind::Blank;
    if (*p == ';')
        return Kind::Comment;
    if (*p == '[' && HeaderName(std::string_view(p, std::size_t(e - p)), name))
        return Kind::Header;
    const char* eq = static_cast<const char*>(std::memchr(p, '=', std::size_t(e - p)));
    const char* ne = eq ? eq : e;
    while (ne > p && IsBlank(ne[-1]))
        --ne;
    name = std::string_view(p, std::size_t(ne - p));
    if (eq) {
        const char* v = eq + 1;
        while (v < e && IsBlank(*v))
            ++v;
        const char* ve = e;
        while (ve > v && IsBlank(ve[-1]))
            --ve;
        value = std::string_view(v, std::size_t(ve - v));
        hasValue = true;
    }
    return Kind::Key;
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && EqualNoCase(a.data(), b.data(), a.size());
}

// Whether the '[' at offset at opens a header line naming the section: the name, blanks
// around it, then the line's last ']'. Cheap for the many headers that do not match.
bool HeaderIs(std::string_view b, std::size_t at, std::string_view section)
{
    const char* p = b.data() + at + 1;
    const char* e = b.data() + b.size();
    while (p < e && IsBlank(*p))
        ++p;
    if (std::size_t(e - p) < section.size() || !EqualNoCase(p, section.data(), section.size()))
        return false;
    p += section.size();
    while (p < e && IsBlank(*p))
        ++p;
    if (p == e || *p != ']')
        return false;
    const char* eol = FindEol(p + 1, e);
    return std::memchr(p + 1, ']', std::size_t(eol - (p + 1))) == nullptr;
}

// Where a section lies in the buffer.
struct SectionPos {
    bool found = false;
    std::size_t header = 0;  // begin of the header line
    std::size_t body = 0;    // first line after the header
};

// Finds the first header line naming the section. Headers are rare, so the buffer is searched
// for '[' and only lines that start with one are looked at.
SectionPos FindSection(std::string_view b, std::string_view section)
{
    SectionPos pos;
    if (section.find_first_of("\r\n") != std::string_view::npos)
        return pos;
    const std::size_t start = FirstLine(b);
    const char* base = b.data();
    std::size_t p = start;
    while (p < b.size()) {
        const void* hit = std::memchr(base + p, '[', b.size() - p);
        if (!hit)
            return pos;
        std::size_t at = std::size_t(static_cast<const char*>(hit) - base);
        std::size_t lineBegin = at;
        while (lineBegin > start && IsBlank(base[lineBegin - 1]))
            --lineBegin;
        bool atLineStart = lineBegin == start || base[lineBegin - 1] == '\n' || base[lineBegin - 1] == '\r';
        if (atLineStart && HeaderIs(b, at, section)) {
            pos.found = true;
            pos.header = lineBegin;
            pos.body = LineAt(b, lineBegin).next;
            return pos;
        }
        p = at + 1;
    }
    return pos;
}

// Calls f(line, kind, name, value, hasValue) for each line of the section's body until f
// returns false; returns where the body ends (the next header line or the buffer's end).
template <typename F>
std::size_t ForEachLine(std::string_view b, const SectionPos& s, F&& f)
{
    for (std::size_t q = s.body; q < b.size();) {
        Line l = LineAt(b, q);
        std::string_view name, value;
        bool hasValue = false;
        Kind k = Classify(b.substr(l.begin, l.end - l.begin), name, value, hasValue);
        if (k == Kind::Header)
            return l.begin;
        if (!f(l, k, name, value, hasValue))
            return l.begin;
        q = l.next;
    }
    return b.size();
}

struct KeyPos {
    bool found = false;
    Line line;
    std::string_view name;
    std::string_view value;
    bool hasValue = false;
};

// The first line of the section whose key name matches.
KeyPos FindKey(std::string_view b, const SectionPos& s, std::string_view key)
{
    KeyPos kp;
    ForEachLine(b, s, [&](const Line& l, Kind k, std::string_view name, std::string_view value, bool hasValue) {
        if (k == Kind::Key && SameName(name, key)) {
            kp = KeyPos{true, l, name, value, hasValue};
            return false;
        }
        return true;
    });
    return kp;
}

std::string_view LineEndOf(std::string_view b, const Line& l)
{
    return b.substr(l.end, l.next - l.end);
}

std::string_view CutAtNul(std::string_view s)
{
    std::size_t nul = s.find('\0');
    return nul == std::string_view::npos ? s : s.substr(0, nul);
}

} // namespace

std::string_view ReaderValue(std::string_view v)
{
    v = CutAtNul(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (v.size() > kMaxValue)
        v = v.substr(0, kMaxValue);
    return v;
}

void Walk(std::string_view bytes, const WalkCalls& calls, void* context)
{
    for (std::size_t q = FirstLine(bytes); q < bytes.size();) {
        Line l = LineAt(bytes, q);
        std::string_view name, value;
        bool hasValue = false;
        switch (Classify(bytes.substr(l.begin, l.end - l.begin), name, value, hasValue)) {
        case Kind::Header:
            calls.onHeader(context, name);
            break;
        case Kind::Key:
            calls.onKey(context, name, value, hasValue);
            break;
        default:
            break;
        }
        q = l.next;
    }
}

std::string LookupName(std::string_view name)
{
    std::string out(Trim(name));
    for (char& c : out)
        c = Lower(c);
    return out;
}

bool GetValue(std::string_view bytes, std::string_view section, std::string_view key, std::string& value)
{
    value.clear();
    SectionPos s = FindSection(bytes, Trim(section));
    if (!s.found)
        return false;
    KeyPos kp = FindKey(bytes, s, Trim(key));
    if (!kp.found || !kp.hasValue)
        return false;
    value.assign(ReaderValue(kp.value));
    return !value.empty();
}

namespace {

// Bit map of the line ends (CR, LF) among 64 bytes of a buffer, from word w on.
std::uint64_t EolBits(const char* b, std::size_t n, std::size_t w)
{
    std::uint64_t eol = 0;
    const char* p = b + (w << 6);
    std::size_t len = std::min<std::size_t>(64, n - (w << 6));
#if defined(__SSE2__)
    if (len == 64) {
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        for (int k = 0; k < 4; ++k) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            std::uint64_t e = std::uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
            eol |= e << (16 * k);
        }
        return eol;
    }
#endif
    for (std::size_t i = 0; i < len; ++i) {
        if (p[i] == '\r' || p[i] == '\n')
            eol |= std::uint64_t(1) << i;
    }
    return eol;
}

// Where a key name that begins at p ends: the first '=', NUL or line end, or n.
std::size_t NameEnd(const char* b, std::size_t n, std::size_t p)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i eq = _mm_set1_epi8('=');
    const __m128i nul = _mm_setzero_si128();
    while (n - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + p));
        unsigned m = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                                             _mm_or_si128(_mm_cmpeq_epi8(v, eq), _mm_cmpeq_epi8(v, nul)))));
        if (m)
            return p + std::size_t(__builtin_ctz(m));
        p += 16;
    }
#endif
    while (p < n && b[p] != '\r' && b[p] != '\n' && b[p] != '=' && b[p] != '\0')
        ++p;
    return p;
}

} // namespace

void ListKeys(std::string_view bytes, std::string_view section, CStringList& keys, std::size_t limit)
{
    keys.clear();
    SectionPos s = FindSection(bytes, Trim(section));
    if (!s.found)
        return;
    // Sections of a thousand keys are listed often. Rather than walking line by line, this
    // takes 64 bytes at a time: bit maps give every line start and where each name ends (the
    // first '=', NUL or line end), so a plain key line costs a few bit operations.
    const char* b = bytes.data() + s.body;
    const std::size_t n = bytes.size() - s.body;
    std::size_t used = 0;
    std::uint64_t carry = 1;  // the body begins at a line start
    for (std::size_t w = 0; (w << 6) < n; ++w) {
        const std::uint64_t eol = EolBits(b, n, w);
        const std::size_t valid = std::min<std::size_t>(64, n - (w << 6));
        std::uint64_t starts = ~eol & ((eol << 1) | carry);
        if (valid < 64)
            starts &= (std::uint64_t(1) << valid) - 1;
        carry = eol >> 63;
        while (starts) {
            std::size_t p = (w << 6) + std::size_t(__builtin_ctzll(starts));
            starts &= starts - 1;
            if (IsBlank(b[p]) || b[p] == '[' || b[p] == ';') {
                while (p < n && IsBlank(b[p]))
                    ++p;
                if (p == n || b[p] == '\r' || b[p] == '\n' || b[p] == ';')
                    continue;
                if (b[p] == '[') {
                    std::string_view line(b + p, FindEol(b + p, b + n) - (b + p));
                    std::string_view name;
                    if (HeaderName(line, name))
                        return;
                }
            }
            std::size_t ne = NameEnd(b, n, p);
            // Only a line with "=" holds a key; a bare word between keys is no key.
            if (ne == n || b[ne] == '\r' || b[ne] == '\n')
                continue;
            while (ne > p && IsBlank(b[ne - 1]))
                --ne;
            if (ne > p) {
                used += ne - p + 1;
                if (used > limit)
                    return;
                keys.emplace_back(b + p, ne - p);
            }
        }
    }
}

namespace {
bool HasLineBreakOrNul(std::string_view s)
{
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}
} // namespace

bool IsStorableSection(std::string_view section)
{
    return !HasLineBreakOrNul(section) && section.find(']') == std::string_view::npos;
}

bool IsStorableKey(std::string_view key)
{
    std::string_view t = Trim(key);
    return !t.empty() && !HasLineBreakOrNul(key) && key.find('=') == std::string_view::npos &&
           t.front() != '[' && t.front() != ';';
}

bool IsStorableValue(std::string_view value)
{
    return !HasLineBreakOrNul(value);
}

bool ReadsBackAsWritten(std::string_view value)
{
    return IsStorableValue(value) && value.size() <= kMaxValue;
}

namespace {

// A value the reader would change (blanks around it trimmed, a pair of matching quotes
// removed) is stored inside one more pair of double quotes, which the reader takes off again.
// Programs reading the file with the platform's own functions see the same value.
bool NeedsQuotes(std::string_view v)
{
    if (v.empty())
        return false;
    if (IsBlank(v.front()) || IsBlank(v.back()))
        return true;
    return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
}

std::string StoredValue(std::string_view value)
{
    if (!NeedsQuotes(value))
        return std::string(value);
    std::string out;
    out.reserve(value.size() + 2);
    out.append("\"").append(value).append("\"");
    return out;
}

} // namespace

namespace {

// The line end to use for a new line: that of a neighbour line when it has one, else CR LF.
std::string_view NewLineEnd(std::string_view neighbour)
{
    return neighbour.empty() ? std::string_view("\r\n") : neighbour;
}

} // namespace

bool SetValue(std::string& bytes, std::string_view section, std::string_view key, std::string_view plain)
{
    const std::string stored = StoredValue(plain);
    const std::string_view value(stored);
    section = Trim(section);
    key = Trim(key);
    SectionPos s = FindSection(bytes, section);
    if (!s.found) {
        std::string add;
        std::string_view eol("\r\n");
        if (bytes.size() > FirstLine(bytes) && bytes.back() != '\n' && bytes.back() != '\r')
            add += eol;
        add.append("[").append(section).append("]").append(eol);
        add.append(key).append("=").append(value).append(eol);
        bytes += add;
        return true;
    }

    KeyPos kp = FindKey(bytes, s, key);
    if (kp.found) {
        // Keep the line's indentation and the key as it is spelled in the file.
        std::size_t nameEnd = std::size_t(kp.name.data() - bytes.data()) + kp.name.size();
        std::string line = bytes.substr(kp.line.begin, nameEnd - kp.line.begin);
        line.append("=").append(value);
        if (bytes.compare(kp.line.begin, kp.line.end - kp.line.begin, line) == 0)
            return false;
        bytes.replace(kp.line.begin, kp.line.end - kp.line.begin, line);
        return true;
    }

    // A new key goes after the last non-blank line of the section.
    Line after{};
    bool any = false;
    std::string_view sb(bytes);
    ForEachLine(sb, s, [&](const Line& l, Kind k, std::string_view, std::string_view, bool) {
        if (k != Kind::Blank) {
            after = l;
            any = true;
        }
        return true;
    });
    if (!any) {
        Line header = LineAt(sb, s.header);
        after = header;
    }
    std::string_view eol = NewLineEnd(LineEndOf(sb, after));
    std::string add;
    std::size_t at = after.next;
    if (after.next == after.end)
        add += eol;  // the last line of the file had no line end
    add.append(key).append("=").append(value).append(eol);
    bytes.insert(at, add);
    return true;
}

bool DeleteKey(std::string& bytes, std::string_view section, std::string_view key)
{
    SectionPos s = FindSection(bytes, Trim(section));
    if (!s.found)
        return false;
    KeyPos kp = FindKey(bytes, s, Trim(key));
    if (!kp.found)
        return false;
    bytes.erase(kp.line.begin, kp.line.next - kp.line.begin);
    return true;
}

bool DeleteSection(std::string& bytes, std::string_view section)
{
    SectionPos s = FindSection(bytes, Trim(section));
    if (!s.found)
        return false;
    std::size_t end = ForEachLine(bytes, s, [](const Line&, Kind, std::string_view, std::string_view, bool) {
        return true;
    });
    bytes.erase(s.header, end - s.header);
    return true;
}

namespace {

// Reads the whole file into buf from offset 0; the number of bytes, or -1 (errno says why).
long long ReadInto(int fd, std::vector<char>& buf)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return -1;
    // A FIFO would block the reader for ever and a device may never end.
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    if (std::uint64_t(st.st_size) > kMaxFileSize) {
        errno = EFBIG;
        return -1;
    }
    // One byte more than the size, so that a single read that comes back short is known to have
    // reached the end, and a file that grew since fstat is noticed.
    std::size_t want = S_ISREG(st.st_mode) ? std::size_t(st.st_size) + 1 : 4096;
    if (buf.size() < want)
        buf.resize(want);
    std::size_t got = 0;
    for (;;) {
        if (got == buf.size())
            buf.resize(buf.size() * 2);
        ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        got += std::size_t(n);
        if (n == 0 || (S_ISREG(st.st_mode) && got < buf.size()))
            return (long long)got;
        // A file that keeps growing (or reports no size) is read up to the limit only.
        if (got > kMaxFileSize) {
            errno = EFBIG;
            return -1;
        }
    }
}

} // namespace

bool ReadFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    std::string_view view;
    if (!ReadFileView(path, view))
        return false;
    bytes.assign(view);
    return true;
}

bool ReadFileView(const std::string& path, std::string_view& view)
{
    // Readers run often and briefly; one buffer per thread saves an allocation and the page
    // faults of a fresh one on every call. A buffer grown by a huge file is let go again.
    thread_local std::vector<char> buffer;
    constexpr std::size_t kKeep = 1 << 20;
    view = {};
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    if (buffer.capacity() > kKeep)
        std::vector<char>().swap(buffer);
    long long n = ReadInto(fd, buffer);
    const int err = errno;
    ::close(fd);
    errno = err;
    if (n < 0)
        return false;
    view = std::string_view(buffer.data(), std::size_t(n));
    return true;
}

namespace {

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

mode_t NewFileMode()
{
    mode_t mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[128];
        while (std::fgets(line, sizeof line, f)) {
            unsigned m = 0;
            if (std::sscanf(line, "Umask: %o", &m) == 1) {
                mask = mode_t(m);
                break;
            }
        }
        std::fclose(f);
    }
    return 0666 & ~mask;
}

// The file a path names, following a symbolic link so that the link itself stays.
std::string TargetOf(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string r(real);
            std::free(real);
            return r;
        }
    }
    return path;
}

// Taken without blocking and tried again for at most kLockWait, so that a program that holds
// the lock (or hangs with it) cannot stop a write for ever. Only a lock held by another writer
// is waited for; any other failure (no lock support on a network file system) is final.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        const auto deadline = std::chrono::steady_clock::now() + kLockWait;
        auto pause = std::chrono::milliseconds(1);
        for (;;) {
            if (SystemFileCalls().flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_locked = true;
                return;
            }
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
                return;
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    int fd() const { return m_fd; }
    bool locked() const { return m_locked; }

private:
    int m_fd;
    bool m_locked = false;
};

} // namespace

FileCalls& SystemFileCalls()
{
    static FileCalls calls{::flock, ::fsync, ::close, ::rename, ::fchown};
    return calls;
}

EditResult EditFileWith(const std::string& path, bool create, EditFn fn, void* context)
{
    if (path.empty())
        return EditResult::Failed;
    const std::string target = TargetOf(path);
    std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty())
        return EditResult::Failed;

    FolderLock lock(folder);
    if (!lock.locked())
        return EditResult::Failed;

    std::string bytes;
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode) || !ReadFile(target, bytes))
            return EditResult::Failed;
    } else if (errno != ENOENT) {
        return EditResult::Failed;
    }
    if (!fn(context, bytes))
        return EditResult::Unchanged;
    if (!exists && !create)
        return EditResult::Unchanged;

    std::string temp = folder + "/." + base + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return EditResult::Failed;
    const FileCalls& calls = SystemFileCalls();
    // Owner and group first (a change of owner clears set-id bits that the mode then restores);
    // one that may not be kept (a user writing another's file) leaves the writer's.
    if (exists && calls.fchown(fd, st.st_uid, st.st_gid) != 0)
        (void)calls.fchown(fd, uid_t(-1), st.st_gid);
    bool ok = WriteAll(fd, bytes) && ::fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode()) == 0 &&
              calls.fsync(fd) == 0;
    ok = (calls.close(fd) == 0) && ok;
    if (ok)
        ok = calls.rename(name.data(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(name.data());
        return EditResult::Failed;
    }
    ::fsync(lock.fd());
    return EditResult::Changed;
}

} // namespace IniText
