#pragma once
// The one reader and writer of ECR program text files ("FILE002P.TXT"): a header block of three
// tagged lines ("C" comment, "H" header, "F" file) followed by numbered record lines of one fixed
// length, every line ended by CR LF. Every program that loads, edits, converts or analyses such a
// file goes through these functions, so that all of them find the header, the records and the
// comment by the same rules.
//
// The functions work on bytes that the caller holds; the few that take a path only read the file
// and hand its bytes on. Nothing here throws, and no function reads or writes outside the buffer
// it is given, whatever the bytes are.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace EcrText {

inline constexpr char kLineEnd[] = "\r\n";
// The file dialog offers no more than this; longer comments are still written and read back.
inline constexpr std::size_t kCommentDialogLimit = 124;

enum class Error {
    None,
    FileOpen,         // the file cannot be opened
    FileRead,         // the file cannot be read whole
    Memory,           // no buffer of the file's size can be had
    BadComment,       // a comment with a double quote, a line end or a NUL byte
    BadValue,         // a field value of the wrong length or with a double quote or a line end
    NoRecord,         // record index past the records of the file
    NoField,          // the record has no field at that position
    FieldTooNarrow,   // the field between its quotes is narrower than the width to write
    BadLayout,        // the layout was not found in these bytes (stale after another change)
    BadHeaderInput,   // header type code, file number or date/time out of range
};

// A short English sentence for the caller's message box.
const char* ErrorText(Error error);

// Which record-number prefixes mark the first record line. The tax table editor knows only the
// four- and five-digit numbering.
enum class ScanForm { Editor, TaxTable };

// Where the header block ends and how the records lie. Record i (from 0) is the recordLength bytes
// at headerLength + i * recordLength.
struct Layout {
    std::string cLine;                       // the C line as found, with its CR LF; empty when none
    std::size_t cLineOffset = kNoCLine;      // where that line starts in the bytes
    std::size_t headerLength = 0;
    std::size_t recordLength = 0;
    std::size_t recordCount = 0;

    static constexpr std::size_t kNoCLine = static_cast<std::size_t>(-1);
    bool HasCLine() const { return cLineOffset != kNoCLine; }
    bool operator==(const Layout&) const = default;
};

// Walks the lines of the header until the first record line. Lines end only at CR LF; a last line
// without one ends at the end of the bytes. With no record line the whole file is the header and
// recordCount is 0; bytes after the last whole record line are not counted.
// A "C" line counts as the C line only when it holds no line feed but its own terminating one, so
// that replacing the comment of a file written with bare line feeds can never swallow the file.
Layout FindLayout(std::string_view bytes, ScanForm form = ScanForm::Editor);

// Reads the whole file into bytes (exactly its size; nothing else is allocated on the way).
[[nodiscard]] Error ReadWholeFile(std::string_view path, std::string& bytes);

// ReadWholeFile followed by FindLayout.
[[nodiscard]] Error LoadFile(std::string_view path, std::string& bytes, Layout& layout,
                             ScanForm form = ScanForm::Editor);

// The comment of a file as the file lists show it: among the first three lines read in text mode
// (CR LF read as LF, lines longer than 254 characters read in pieces of 254, each piece counting
// as a line, a NUL ending the piece), the first that holds "C" supplies the text from five
// places after that quote up to its closing quote and line feed. Empty when no such line exists.
std::string CommentFromText(std::string_view head);

// CommentFromText over the start of the file; empty when the file is missing or unreadable.
std::string ReadComment(std::string_view path);

// True when the text can stand between the quotes of a C line.
bool IsValidComment(std::string_view comment);

struct CommentChange {
    Error error = Error::None;
    std::ptrdiff_t delta = 0;   // change of headerLength (and of the buffer's size)
    bool modified = false;      // the document now differs from the file on disk
};

// Puts the comment into loaded bytes: an empty comment removes the C line, a file without one
// gets a new C line in front, otherwise the C line is replaced where it was found. The layout is
// updated to the new bytes. A line of the same length whose text differs only in letter case is
// copied but does not count as a modification. An invalid comment changes nothing.
[[nodiscard]] CommentChange ReplaceComment(std::string& bytes, Layout& layout,
                                           std::string_view comment);

// Where a field's characters lie inside the bytes: begin is right after the opening quote, and
// length counts the characters up to the closing quote (or to the end of the record line when the
// quote is never closed).
struct FieldSpan {
    std::size_t begin = 0;
    std::size_t length = 0;
    bool operator==(const FieldSpan&) const = default;
};

// Field position counts the quoted fields after the record number from 1. A field's text may
// hold commas. Fields never reach past the first CR LF inside the record's bytes.
std::optional<FieldSpan> LocateField(std::string_view bytes, const Layout& layout,
                                     std::size_t record, std::size_t position);

// Exactly width characters: the field's characters, padded with blanks where the field is
// narrower than width; width blanks when the record or the field does not exist.
std::string ReadField(std::string_view bytes, const Layout& layout, std::size_t record,
                      std::size_t position, std::size_t width);

// Copies value (exactly width characters) over the field's characters in place. Refused, with
// the bytes untouched, when the record or field does not exist, when the field is narrower than
// width, or when the value holds a double quote or a line end.
[[nodiscard]] Error WriteField(std::string& bytes, const Layout& layout, std::size_t record,
                               std::size_t position, std::string_view value);

// Local date and time of writing, as the H line carries them.
struct DateTime {
    unsigned year = 2000;   // full year; the H line keeps year modulo 100
    unsigned month = 1;
    unsigned day = 1;
    unsigned hour = 0;
    unsigned minute = 0;
};

// The current local time of this machine.
DateTime CurrentLocalTime();

enum class HeaderCase { Upper, Lower };

// The header lines the suite's writers produce. Code 32 goes with the upper-case header and
// five-digit record numbers, code 36 with the lower-case header, the tenth field "9999" and six
// digits; one writer uses a lower-case header with code 32 and nine fields.
struct HeaderForm {
    HeaderCase letterCase = HeaderCase::Upper;
    int typeCode = 32;
    std::string field8 = "00";
    bool tenthField = false;

    int RecordDigits() const { return letterCase == HeaderCase::Upper ? 5 : 6; }
};

// The standard form for type code 32 (upper case, field 8 "00") or 36 (lower case, field 8 "01",
// tenth field); nothing for other codes.
std::optional<HeaderForm> StandardHeaderForm(int typeCode);

// The three header lines, each ended by CR LF. Nothing when the comment is invalid, the file
// number has more than three digits, the type code or field 8 is not two digits, or the date or
// time is not a valid one.
std::optional<std::string> MakeHeaderBlock(const HeaderForm& form, unsigned fileNo,
                                           std::string_view comment, const DateTime& when);
std::optional<std::string> MakeHeaderBlock(int typeCode, unsigned fileNo, std::string_view comment,
                                           const DateTime& when);

// One record line with its CR LF: the record number in digits places, then each field quoted.
// Nothing when the number does not fit the digits or a field holds a double quote or a line end.
std::optional<std::string> MakeRecordLine(int digits, unsigned recordNo,
                                          const std::vector<std::string_view>& fields);

}  // namespace EcrText
