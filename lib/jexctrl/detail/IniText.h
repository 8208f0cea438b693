#pragma once
// The INI engine under CCtrlCmn. It works on the bytes of a file, so that tests and fuzzers can
// feed buffers; thin functions at the end read and replace a file.
//
// The rules are those of the Windows private-profile functions the suite's files were made with:
// - a section header is a line whose first non-blank character is '[' and that holds a ']';
//   the name is what lies between '[' and the last ']', blanks trimmed;
// - a line whose first non-blank character is ';' is a comment;
// - any other non-blank line in a section is a key: the name is the text before the first '='
//   (or the whole line when there is none, a key without value), blanks trimmed; the value is the
//   text after it, blanks trimmed, with one pair of matching quotes (' or ") around it removed;
// - names compare without regard to ASCII letter case; the first matching section, and in it the
//   first matching key, is the one read, changed or deleted;
// - lines end with CR LF, LF or a lone CR; a UTF-8 byte-order mark before the first line is skipped.
// A change rewrites only the line it concerns; every other byte of the file stays as it was.

#include "JexReplaceFile.h"
#include "JexTypes.h"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace IniText {

// Longest value a reader sees (the platform read values into a 2048-byte buffer).
constexpr std::size_t kMaxValue = 2047;

// The platform listed keys into a buffer that grew from 2048 bytes in steps of 10240 up to
// 102400, and a block that still did not fit was cut. Every name fits into a buffer that was
// large enough; beyond that, what fits into 102400 bytes besides the block's closing NUL is
// listed. A name the platform would have cut short is left out rather than listed wrong.
constexpr std::size_t kMaxKeyListBlock = 102400 - 1;

// Value of a key; false when the section or key is missing or the value is empty.
bool GetValue(std::string_view bytes, std::string_view section, std::string_view key, std::string& value);

// The value a reader sees of a key's raw value: cut at a NUL, one pair of matching quotes
// removed, at most kMaxValue characters.
std::string_view ReaderValue(std::string_view raw);

// Walks every line of the bytes in order: onHeader(context, name) for a section header,
// onKey(context, name, value, hasValue) for a key line (name and value trimmed, value raw).
// Comment and blank lines are passed over.
struct WalkCalls {
    void (*onHeader)(void* context, std::string_view name);
    void (*onKey)(void* context, std::string_view name, std::string_view value, bool hasValue);
};
void Walk(std::string_view bytes, const WalkCalls& calls, void* context);

// A section or key name as names are compared: blanks around it trimmed, ASCII letters in
// lower case.
std::string LookupName(std::string_view name);

// Every key name of the first matching section, in file order (empty names left out), as long
// as the names with a NUL after each take no more than limit bytes.
void ListKeys(std::string_view bytes, std::string_view section, CStringList& keys,
              std::size_t limit = std::size_t(-1));

// Whether a name or value can be stored without changing the file's structure.
bool IsStorableSection(std::string_view section);
bool IsStorableKey(std::string_view key);
bool IsStorableValue(std::string_view value);
// Whether GetValue gives the value back exactly as SetValue wrote it: it holds no line break or
// NUL and has at most kMaxValue characters (SetValue quotes values the reader would trim).
bool ReadsBackAsWritten(std::string_view value);

// Edits on the bytes. Each returns true when the bytes changed.
bool SetValue(std::string& bytes, std::string_view section, std::string_view key, std::string_view value);
bool DeleteKey(std::string& bytes, std::string_view section, std::string_view key);
bool DeleteSection(std::string& bytes, std::string_view section);

// The largest file the readers take: far beyond any definition or profile file, small enough
// that a wrong path (a log, a disk image) cannot take the program's memory.
constexpr std::size_t kMaxFileSize = 64u << 20;

// Reads a whole file into bytes; false (bytes empty) when it cannot be opened or read. Only a
// regular file is read (a FIFO or a device is refused at once, errno EINVAL), and one larger
// than kMaxFileSize is refused (errno EFBIG).
bool ReadFile(const std::string& path, std::string& bytes);
// The same into a buffer of the calling thread, valid until its next call of either reader.
bool ReadFileView(const std::string& path, std::string_view& view);

// Reads the file, applies edit to its bytes and, when they changed, replaces the file through a
// temporary file in the same folder (written, flushed to disk, renamed over the old one). Writers
// of the same folder are serialised with a lock on the folder, so two programs never lose each
// other's change. A missing file counts as empty; create says whether a missing file may be made.
// The replacement is JexReplaceFile's, with its rules for read-only files, owner and mode.
// The lock is waited for at most kLockWait; a lock that cannot be had (held too long, or not
// supported where the folder lies) fails the write and leaves the file as it was. The new file
// keeps the old one's mode, and its owner and group where the system allows.
enum class EditResult { Changed, Unchanged, Failed };
template <typename Edit>
EditResult EditFile(const std::string& path, bool create, Edit&& edit);

constexpr std::chrono::milliseconds kLockWait{5000};

// The system calls of a file replacement (JexReplaceFile.h). Tests swap one for a failing one
// to see that the write fails cleanly; the program never changes them.
using FileCalls = JexFileCalls;
FileCalls& SystemFileCalls();

// The non-template part of EditFile.
using EditFn = bool (*)(void* context, std::string& bytes);
EditResult EditFileWith(const std::string& path, bool create, EditFn fn, void* context);

template <typename Edit>
EditResult EditFile(const std::string& path, bool create, Edit&& edit)
{
    return EditFileWith(
        path, create,
        [](void* context, std::string& bytes) { return (*static_cast<Edit*>(context))(bytes); },
        &edit);
}

} // namespace IniText
