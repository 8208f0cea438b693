#pragma once
// Writing a whole file so that a reader never sees half of it: the bytes go to a temporary file
// in the same folder, are flushed to the disk, and the temporary file is renamed over the target;
// the folder is flushed too, so the rename itself survives a power cut. A failure at any step
// removes the temporary file and leaves the target as it was. Every file the suite saves goes
// through here: the INI engine (under its folder lock), file copies, the editors, the
// conversions, the check window files, the journal library and the RAC packer.
//
// One rule for all of them:
// - a read-only target (no write permission for its owner) is refused (EACCES), not replaced
//   behind its owner's back;
// - the new file keeps the old one's owner, group and mode where the system allows (another
//   user's file keeps its group and mode); a new file gets 0666 less the umask;
// - through a symbolic link the file it points at is replaced and the link stays;
// - the temporary file is made with O_EXCL under a unique name (never through a link), and its
//   name is cut so that it fits the folder's name limit whatever the target's name;
// - a write that meets a file size limit fails with EFBIG instead of ending the program.

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

// Whether the new file must have reached the disk when the call returns. A throw-away working
// copy, gone with its run, is still renamed into place whole but is not flushed: a flush costs
// more than the copy itself, and a power cut loses nothing the run's own output needs.
enum class JexFileDurability { Flushed, WorkCopy };

struct JexReplaceOptions {
    JexFileDurability durability = JexFileDurability::Flushed;
    // The new file's permission bits instead of the rule above (a copy takes its source's).
    std::optional<mode_t> mode;
    // Access and modification times for the new file (a copy keeps its source's).
    std::optional<struct timespec> accessTime;
    std::optional<struct timespec> modifyTime;
};

// Replaces (or creates) the file at path with the bytes. On false errno says why.
[[nodiscard]] bool JexReplaceFile(const std::string& path, std::string_view bytes,
                                  const JexReplaceOptions& options = {});
[[nodiscard]] inline bool JexReplaceFile(const std::string& path, std::string_view bytes, JexFileDurability durability)
{
    JexReplaceOptions options;
    options.durability = durability;
    return JexReplaceFile(path, bytes, options);
}

// The same with the bytes written by writer into the temporary file's descriptor; writer returns
// false (errno set) when it could not write them all.
using JexFileWriter = std::function<bool(int fd)>;
[[nodiscard]] bool JexReplaceFileWith(const std::string& path, const JexFileWriter& writer,
                                      const JexReplaceOptions& options = {});

// Writes all bytes to a descriptor, going on after interruptions and short writes.
[[nodiscard]] bool JexWriteAll(int fd, std::string_view bytes);

// Moves the file from to the name to only when no file has that name yet: the name is claimed
// in one step, so two programs that store under one name at once never replace each other's
// file. False with errno EEXIST when the name is taken (from stays), else the system's reason.
[[nodiscard]] bool JexMoveNoReplace(const std::string& from, const std::string& to);

// The reason for a failed write in words an operator understands ("the disk is full", "the file
// is read-only", "the file would be larger than this system allows", ...), for an errno value.
std::string JexWriteErrorText(int error);

// The file a path names: a symbolic link at its end followed (the path itself when it is no
// link or the link leads nowhere).
std::string JexLinkTarget(const std::string& path);

// The temporary name used beside a target: "." + the target's name (cut to fit) + ".XXXXXX".
std::string JexTempNamePattern(const std::string& folder, const std::string& name);

// The system calls of a replacement. Tests swap one for a failing one to see that the write
// fails cleanly; programs never change them. flock is used by the INI engine's folder lock.
struct JexFileCalls {
    int (*flock)(int fd, int operation);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*fchown)(int fd, uid_t owner, gid_t group);
};
JexFileCalls& JexSystemFileCalls();

// A file size limit (ulimit -f) ends a program with SIGXFSZ at the first write past it. This is
// done when the program starts (for every program that links this code, unless it installed a
// handler of its own), so that such a write fails with EFBIG and is reported instead.
void JexIgnoreFileSizeSignal();
