#pragma once
// The scratch folder of a fuzz target or of its corpus replay. Targets that write files (INI
// files, received files) flush every write to the disk and would spend their time waiting for
// it, so their folder goes on a memory file system where there is one: the folder named by
// JEX_FUZZ_SCRATCH, else the user's runtime folder, else /dev/shm. Without one it goes into
// the current folder (the build folder for a replay), never into the temporary folder that
// every program of the machine shares.

#include <sys/statfs.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace fuzzscratch {

inline bool IsMemoryFolder(const char* path)
{
    constexpr long kTmpfsMagic = 0x01021994;
    struct statfs fs {};
    return path && *path && ::access(path, W_OK | X_OK) == 0 && ::statfs(path, &fs) == 0 &&
           long(fs.f_type) == kTmpfsMagic;
}

// A new folder of its own for this process, "<prefix>.XXXXXX" in the place chosen above; the
// caller removes it.
inline std::string MakeFolder(const char* prefix)
{
    std::string parent;
    if (const char* chosen = std::getenv("JEX_FUZZ_SCRATCH"); chosen && *chosen)
        parent = chosen;
    else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); IsMemoryFolder(runtime))
        parent = runtime;
    else if (IsMemoryFolder("/dev/shm"))
        parent = "/dev/shm";
    else if (char* here = ::getcwd(nullptr, 0)) {
        parent = here;
        std::free(here);
    }
    std::string pattern = parent + "/" + prefix + ".XXXXXX";
    if (parent.empty() || !::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

} // namespace fuzzscratch
