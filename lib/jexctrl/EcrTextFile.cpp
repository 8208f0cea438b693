/*
 * Finds the header block and the fixed-length records of an ECR program text file in bytes the
 * caller holds, reads and rewrites its C comment line and its quoted fields, and builds new header
 * and record lines. LoadFile reads the file whole, then FindLayout notes where the header ends,
 * where the last C line stands, and the record length and count. Every later call takes that
 * Layout and checks it against the bytes (LayoutFits, CLineFits) before touching them.
 * ReplaceComment is the only call here that changes the length of loaded bytes, and it updates the
 * layout itself so that later field calls stay in step. ReadComment needs no layout; it works on
 * the first bytes of the file as a text-mode reader sees them.
 */
#include "EcrTextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace EcrText {

namespace {

// The tag that starts a C line, quotes included; the piece scan in CommentFromText accepts it
// anywhere in a piece.
constexpr std::string_view kCTag = "\"C\"";
// The comment starts after the quote, C, quote, comma and quote.
constexpr std::size_t kCommentSkip = 5;
// A text-mode line buffer of 255 bytes holds 254 characters and the terminating NUL.
constexpr std::size_t kCommentPiece = 254;
// Three pieces, for the first three text-mode lines that the file lists look at.
constexpr int kCommentPieces = 3;
// Enough raw bytes for three pieces even when every character came as CR LF.
constexpr std::size_t kCommentHeadBytes = 2048;
// Non-blocking, so that a FIFO lying among the program files cannot hang a file list.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

// Offset just past the CR LF that ends the line starting at pos, or the end of the bytes.
std::size_t LineEnd(std::string_view bytes, std::size_t pos)
{
    // Only CR LF ends a line, and a CR without an LF after it is passed over. For "a\rb\r\n" from
    // 0, the CR at 1 is followed by 'b', so the search goes on from 2, finds the CR at 3 with an
    // LF at 4, and returns 5. When pos is below the size the result is always past pos, so a line
    // is never empty.
    const char* data = bytes.data();
    const std::size_t n = bytes.size();
    while (pos < n) {
        const void* cr = std::memchr(data + pos, '\r', n - pos);
        if (cr == nullptr)
            return n;
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
        if (at + 1 < n && data[at + 1] == '\n')
            return at + 2;
        pos = at + 1;
    }
    return n;
}

// Only the record numbered 1 ends the header. "000001" starts with neither shorter prefix, so only
// the Editor form finds six-digit numbering.
bool IsFirstRecordLine(std::string_view line, ScanForm form)
{
    if (form == ScanForm::Editor && line.starts_with("000001"))
        return true;
    return line.starts_with("00001") || line.starts_with("0001");
}

// A line feed anywhere but at the very end means the file does not use CR LF line ends there;
// taking such a line as the C line could make a comment replacement cut away other lines.
bool IsSingleLine(std::string_view line)
{
    const std::size_t lf = line.find('\n');
    return lf == std::string_view::npos || lf + 1 == line.size();
}

bool HasLineBreakOrQuote(std::string_view text)
{
    return text.find_first_of("\"\r\n") != std::string_view::npos;
}

// Folds only ASCII A to Z; bytes above 0x7F must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The layout must describe these bytes; a stale one is refused rather than trusted.
bool LayoutFits(std::string_view bytes, const Layout& layout)
{
    // Example: 100 bytes, header 40 and record length 20 allow at most 3 records.
    if (layout.headerLength > bytes.size())
        return false;
    // A zero record length is accepted only with zero records, which also keeps the division below
    // from dividing by zero.
    if (layout.recordLength == 0)
        return layout.recordCount == 0;
    return layout.recordCount <= (bytes.size() - layout.headerLength) / layout.recordLength;
}

// The C line the layout names must still stand where it was found, inside the header.
bool CLineFits(std::string_view bytes, const Layout& layout)
{
    if (!LayoutFits(bytes, layout))
        return false;
    if (!layout.HasCLine())
        return layout.cLine.empty();
    // The size test subtracts instead of adding at and size, so it cannot overflow whatever the
    // layout holds.
    const std::size_t at = layout.cLineOffset;
    return at <= layout.headerLength && layout.cLine.size() <= layout.headerLength - at &&
           bytes.substr(at, layout.cLine.size()) == layout.cLine;
}

// start receives the record's buffer offset, so callers can turn positions in the line into
// positions in the bytes.
std::optional<std::string_view> RecordLine(std::string_view bytes, const Layout& layout,
                                           std::size_t record, std::size_t& start)
{
    if (!LayoutFits(bytes, layout) || record >= layout.recordCount)
        return std::nullopt;
    // Cannot run past the bytes: LayoutFits has bounded recordCount by the bytes after the header.
    start = layout.headerLength + record * layout.recordLength;
    std::string_view line = bytes.substr(start, layout.recordLength);
    // Records of unequal length put a line end inside the slot; fields stop there.
    const std::size_t crlf = line.find(kLineEnd);
    if (crlf != std::string_view::npos)
        line = line.substr(0, crlf);
    return line;
}

// Walks the lines from the start and remembers the last C line. With a scan form it stops at the
// first record line and returns its offset; without one it walks every line.
std::size_t WalkHeader(std::string_view bytes, const ScanForm* form, Layout& layout)
{
    // Reset first, so bytes without a C line leave the layout with none, even when ReplaceComment
    // passes in a layout that held one.
    layout.cLine.clear();
    layout.cLineOffset = Layout::kNoCLine;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t end = LineEnd(bytes, pos);
        const std::string_view line = bytes.substr(pos, end - pos);
        // Tested before the C tag, so a record line is never taken as the C line. With a null
        // form, as ReplaceComment calls it on the header bytes alone, no line stops the walk.
        if (form != nullptr && IsFirstRecordLine(line, *form))
            return pos;
        // Each later C line overwrites the earlier one, so the last one in the header wins.
        if (line.starts_with(kCTag) && IsSingleLine(line)) {
            layout.cLine.assign(line);
            layout.cLineOffset = pos;
        }
        pos = end;
    }
    return bytes.size();
}

// Keeps the last two decimal digits: 2024 gives "24" and 7 gives "07".
std::string TwoDigits(unsigned value)
{
    char text[3] = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10),
                    '\0'};
    return text;
}

bool IsTwoDigits(std::string_view text)
{
    return text.size() == 2 && text[0] >= '0' && text[0] <= '9' && text[1] >= '0' &&
           text[1] <= '9';
}

bool IsValidDateTime(const DateTime& when)
{
    // February is allowed 29 days here; the leap-year rule below takes the 29th back in other
    // years (1900 is not a leap year, 2000 is).
    static constexpr unsigned kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (when.month < 1 || when.month > 12 || when.day < 1 || when.day > kDays[when.month - 1])
        return false;
    const bool leap = (when.year % 4 == 0 && when.year % 100 != 0) || when.year % 400 == 0;
    if (when.month == 2 && when.day == 29 && !leap)
        return false;
    return when.hour < 24 && when.minute < 60;
}

std::string Quoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

}  // namespace

// Values outside the listed cases fall through to the empty text at the end.
const char* ErrorText(Error error)
{
    switch (error) {
    case Error::None: return "";
    case Error::FileOpen: return "File cannot be opened.";
    case Error::FileRead: return "File cannot be read.";
    case Error::Memory: return "Memory cannot be allocated.";
    case Error::BadComment: return "The comment must not contain a double quote or a line end.";
    case Error::BadValue:
        return "The field value must fill the field and must not contain a double quote or a "
               "line end.";
    case Error::NoRecord: return "The record does not exist in the file.";
    case Error::NoField: return "The record has no such field.";
    case Error::FieldTooNarrow: return "The field in the file is narrower than its definition.";
    case Error::BadLayout: return "The file layout does not match the loaded data.";
    case Error::BadHeaderInput: return "The header values are out of range.";
    }
    return "";
}

// The record length is that of the first record line with its CR LF, and never zero. Example: a
// 10-byte header, 95 bytes after it and a 30-byte first record give 3 records; the last 5 bytes
// are not counted.
Layout FindLayout(std::string_view bytes, ScanForm form)
{
    Layout layout;
    layout.headerLength = WalkHeader(bytes, &form, layout);
    if (layout.headerLength < bytes.size()) {
        layout.recordLength = LineEnd(bytes, layout.headerLength) - layout.headerLength;
        layout.recordCount = (bytes.size() - layout.headerLength) / layout.recordLength;
    }
    return layout;
}

Error ReadWholeFile(std::string_view path, std::string& bytes)
{
    bytes.clear();
    const std::string name(path);
    // The flags keep the open from blocking; fstat below then turns away anything but a regular
    // file (FIFO, device, directory).
    const int fd = ::open(name.c_str(), kOpenFlags);
    if (fd < 0)
        return Error::FileOpen;
    Error result = Error::None;
    std::size_t size = 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = Error::FileRead;
    } else {
        // The size fstat reports is the goal: reading stops at that size, so a file that grows
        // while it is read gives only its first size bytes.
        size = static_cast<std::size_t>(st.st_size);
        try {
            bytes.reserve(size);
        } catch (const std::exception&) {
            result = Error::Memory;
        }
    }
    // The bytes pass through a small buffer that stays in the cache and are appended to storage
    // reserved but never written before: a resize would fill the whole file's size with zeros
    // first, a pass over fresh memory that costs a fifth of the load.
    char chunk[64 * 1024];
    while (result == Error::None && bytes.size() < size) {
        // Never asks for more than is left up to the size that was recorded.
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, size - bytes.size()));
        // A read broken by a signal is tried again, not reported as a failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            result = Error::FileRead;   // an error, or the file shrank while we read it
        else
            bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Swapping with an empty string gives the reserved storage back, so a failed load leaves bytes
    // empty.
    if (result != Error::None)
        std::string().swap(bytes);
    return result;
}

Error LoadFile(std::string_view path, std::string& bytes, Layout& layout, ScanForm form)
{
    const Error error = ReadWholeFile(path, bytes);
    // On failure the layout is reset too: no C line, no records.
    layout = error == Error::None ? FindLayout(bytes, form) : Layout{};
    return error;
}

std::string CommentFromText(std::string_view head)
{
    // Text mode: every CR LF pair reads as a single LF; a lone CR stays.
    std::string text;
    text.reserve(std::min(head.size(), kCommentHeadBytes));
    // Collapsing stops at 762 characters (three pieces of 254), the most the piece loop below can
    // use.
    for (std::size_t i = 0; i < head.size() && text.size() < kCommentPiece * kCommentPieces; ++i) {
        if (head[i] == '\r' && i + 1 < head.size() && head[i + 1] == '\n')
            continue;
        text += head[i];
    }

    std::size_t pos = 0;
    // A piece ends at a line feed or after 254 characters. A 300-character first line with no LF
    // gives piece 0 as characters 0 to 253, and piece 1 starts at 254.
    for (int piece = 0; piece < kCommentPieces && pos < text.size(); ++piece) {
        std::size_t end = std::min(text.size(), pos + kCommentPiece);
        const std::size_t lf = text.find('\n', pos);
        if (lf != std::string::npos && lf < end)
            end = lf + 1;
        std::string_view line = std::string_view(text).substr(pos, end - pos);
        pos = end;
        // The line was a C string: a NUL ends it.
        line = line.substr(0, line.find('\0'));
        // Returns from the first piece that holds the tag, so later pieces are never looked at,
        // even when this one yields an empty comment.
        const std::size_t q = line.find(kCTag);
        if (q == std::string_view::npos)
            continue;
        if (line.ends_with('\n'))
            line.remove_suffix(1);
        if (line.ends_with('"'))
            line.remove_suffix(1);
        // Example: "\"C\",\"Hello\"\n" loses its LF and closing quote, and the text five places
        // past the tag is "Hello". A line with nothing past those five places gives an empty
        // comment.
        if (line.size() <= q + kCommentSkip)
            return {};
        return std::string(line.substr(q + kCommentSkip));
    }
    return {};
}

std::string ReadComment(std::string_view path)
{
    const std::string name(path);
    const int fd = ::open(name.c_str(), kOpenFlags);
    if (fd < 0)
        return {};
    // 2048 bytes on the stack; a file shorter than that gives only what it holds.
    char head[kCommentHeadBytes];
    std::size_t got = 0;
    // Reads until the buffer is full or the file ends, so short reads do not cut the head.
    while (got < sizeof head) {
        const ssize_t n = ::read(fd, head + got, sizeof head - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return {};
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return CommentFromText(std::string_view(head, got));
}

bool IsValidComment(std::string_view comment)
{
    return !HasLineBreakOrQuote(comment) && comment.find('\0') == std::string_view::npos;
}

CommentChange ReplaceComment(std::string& bytes, Layout& layout, std::string_view comment)
{
    CommentChange change;
    if (!IsValidComment(comment)) {
        change.error = Error::BadComment;
        return change;
    }
    if (!CLineFits(bytes, layout)) {
        change.error = Error::BadLayout;
        return change;
    }
    // Without a C line the new one goes in at offset 0, in front of the file.
    const std::size_t at = layout.HasCLine() ? layout.cLineOffset : 0;
    const std::size_t oldLength = layout.cLine.size();

    std::string newLine;
    // An empty comment leaves newLine empty, so the replace below deletes the old C line.
    if (!comment.empty())
        newLine = "\"C\"," + Quoted(comment) + kLineEnd;

    change.delta = static_cast<std::ptrdiff_t>(newLine.size()) -
                   static_cast<std::ptrdiff_t>(oldLength);
    // At equal length nothing moves, so headerLength and the record offsets stay valid. Example:
    // replacing "\"C\",\"abc\"\r\n" with "\"C\",\"ABC\"\r\n" copies the text but leaves modified
    // false.
    if (change.delta == 0) {
        // Equal length with an old length of zero means no comment was asked for and none was
        // there.
        if (oldLength == 0)
            return change;   // no comment wanted and none there
        change.modified = !EqualIgnoringCase(newLine, layout.cLine);
        bytes.replace(at, oldLength, newLine);
        layout.cLine = std::move(newLine);
        return change;
    }

    // A change in length may need a larger buffer; if that allocation fails the change is reported
    // as Memory, with delta 0 and modified false.
    try {
        bytes.replace(at, oldLength, newLine);
    } catch (const std::exception&) {
        change = CommentChange{Error::Memory, 0, false};
        return change;
    }
    // The records move by delta and keep their length and count. Example: removing a 12-byte C
    // line from a 60-byte header leaves 48.
    layout.headerLength = static_cast<std::size_t>(
        static_cast<std::ptrdiff_t>(layout.headerLength) + change.delta);
    // With the C line gone an earlier one, if any, is the C line again.
    WalkHeader(std::string_view(bytes).substr(0, layout.headerLength), nullptr, layout);
    change.modified = true;
    return change;
}

// Example: in 00001,"AB,C","X" the piece after the first comma is "AB with no closing quote, so it
// is joined up to the next piece that ends with a quote. Position 1 then gives begin 7 and length
// 4, the text AB,C.
std::optional<FieldSpan> LocateField(std::string_view bytes, const Layout& layout,
                                     std::size_t record, std::size_t position)
{
    std::size_t start = 0;
    const auto found = RecordLine(bytes, layout, record, start);
    if (!found || position == 0)
        return std::nullopt;
    const std::string_view line = *found;

    std::size_t comma = line.find(',');   // ends the record number
    std::size_t field = 0;
    while (comma != std::string_view::npos) {
        const std::size_t begin = comma + 1;
        std::size_t end = std::min(line.find(',', begin), line.size());
        // A quoted field whose piece does not end with a quote held commas: join the pieces.
        if (end > begin && line[begin] == '"' && (end - begin == 1 || line[end - 1] != '"')) {
            while (end < line.size()) {
                const std::size_t next = std::min(line.find(',', end + 1), line.size());
                const bool closes = next > end + 1 && line[next - 1] == '"';
                end = next;
                if (closes)
                    break;
            }
        }
        // Positions count from 1; position 0 has already been turned away.
        if (++field == position) {
            std::size_t b = begin;
            std::size_t e = end;
            if (b < e && line[b] == '"')
                ++b;
            if (e > b && line[e - 1] == '"')
                --e;
            return FieldSpan{start + b, e - b};
        }
        // A field that reaches the end of the line ends the walk.
        comma = end < line.size() ? end : std::string_view::npos;
    }
    return std::nullopt;
}

std::string ReadField(std::string_view bytes, const Layout& layout, std::size_t record,
                      std::size_t position, std::size_t width)
{
    // A field longer than width is cut to width; a missing one leaves all blanks.
    std::string value(width, ' ');
    if (const auto span = LocateField(bytes, layout, record, position))
        value.replace(0, std::min(width, span->length), bytes.substr(span->begin,
                                                                     std::min(width, span->length)));
    return value;
}

Error WriteField(std::string& bytes, const Layout& layout, std::size_t record,
                 std::size_t position, std::string_view value)
{
    // Every check comes before any byte is written, so a refused call leaves the bytes as they
    // were.
    if (HasLineBreakOrQuote(value))
        return Error::BadValue;
    if (!LayoutFits(bytes, layout))
        return Error::BadLayout;
    if (record >= layout.recordCount)
        return Error::NoRecord;
    const auto span = LocateField(bytes, layout, record, position);
    if (!span)
        return Error::NoField;
    if (span->length < value.size())
        return Error::FieldTooNarrow;
    // Copied in place inside the record line, so the buffer keeps its length and the layout stays
    // valid.
    std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(span->begin));
    return Error::None;
}

DateTime CurrentLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    // If local time cannot be had, the default DateTime comes back: 2000-01-01 00:00.
    if (::localtime_r(&now, &local) == nullptr)
        return {};
    return DateTime{static_cast<unsigned>(local.tm_year + 1900),
                    static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday),
                    static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min)};
}

std::optional<HeaderForm> StandardHeaderForm(int typeCode)
{
    if (typeCode == 32)
        return HeaderForm{HeaderCase::Upper, 32, "00", false};
    if (typeCode == 36)
        return HeaderForm{HeaderCase::Lower, 36, "01", true};
    return std::nullopt;
}

std::optional<std::string> MakeHeaderBlock(const HeaderForm& form, unsigned fileNo,
                                           std::string_view comment, const DateTime& when)
{
    // A file number up to 999 and a type code from 0 to 99 keep "FILE%03u" at seven characters,
    // which fits stem with its NUL, and keep the type code at two digits.
    if (!IsValidComment(comment) || fileNo > 999 || form.typeCode < 0 || form.typeCode > 99 ||
        !IsTwoDigits(form.field8) || !IsValidDateTime(when))
        return std::nullopt;
    const bool upper = form.letterCase == HeaderCase::Upper;
    char stem[8];
    std::snprintf(stem, sizeof stem, "FILE%03u", fileNo);

    // Example: code 32, file 2, comment "Dept", 2024-03-05 14:07 give "C","Dept" then
    // "H","32","01","0000","240305","1407","0001","00","02" then "F","FILE002","P","P","0001",
    // each line ended by CR LF.
    std::string block = "\"C\"," + Quoted(comment) + kLineEnd;
    block += Quoted(upper ? "H" : "h");
    for (const std::string& item :
         {TwoDigits(static_cast<unsigned>(form.typeCode)), std::string("01"), std::string("0000"),
          TwoDigits(when.year % 100) + TwoDigits(when.month) + TwoDigits(when.day),
          TwoDigits(when.hour) + TwoDigits(when.minute), std::string("0001"), form.field8,
          std::string("02")})
        block += "," + Quoted(item);
    if (form.tenthField)
        block += ",\"9999\"";
    block += kLineEnd;
    block += Quoted(upper ? "F" : "f") + "," + Quoted(stem) + ",\"P\",\"P\",\"0001\"" + kLineEnd;
    return block;
}

std::optional<std::string> MakeHeaderBlock(int typeCode, unsigned fileNo, std::string_view comment,
                                           const DateTime& when)
{
    const auto form = StandardHeaderForm(typeCode);
    if (!form)
        return std::nullopt;
    return MakeHeaderBlock(*form, fileNo, comment, when);
}

// Example: digits 5, record 12 and the fields A and B give 00012,"A","B" with CR LF.
std::optional<std::string> MakeRecordLine(int digits, unsigned recordNo,
                                          const std::vector<std::string_view>& fields)
{
    if (digits < 1 || digits > 9)
        return std::nullopt;
    // limit is 10 to the power digits; with 5 digits record 100000 is refused. Nine digits at most
    // keep the number well inside the 16-byte buffer.
    unsigned long long limit = 1;
    for (int i = 0; i < digits; ++i)
        limit *= 10;
    if (recordNo >= limit)
        return std::nullopt;
    char number[16];
    std::snprintf(number, sizeof number, "%0*u", digits, recordNo);
    std::string line = number;
    for (const std::string_view field : fields) {
        if (HasLineBreakOrQuote(field))
            return std::nullopt;
        line += "," + Quoted(field);
    }
    line += kLineEnd;
    return line;
}

}  // namespace EcrText
