/*
 * Gives each journal collection a receive folder of its own inside the journal folder, and removes
 * the ones whose process has ended. The constructor first sweeps the journal folder and then makes
 * ".receive.<pid>.XXXXXX" with mkdtemp, so the owner's process id can be read back from the name.
 * The destructor removes the folder with what is left in it. The sweep and the destructor share
 * RemoveFolder and the name prefix.
 */
#include "EjReceiveFolder.h"

#include "EjRules.h"
#include "JexPath.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kPrefix = ".receive.";

// Removes the entries of a folder (files and links, not followed) and then the folder.
void RemoveFolder(const std::string& path)
{
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                ::unlink(JexJoinPath(path, name).c_str());
        }
        ::closedir(dir);
    }
    ::rmdir(path.c_str());
}

// The process id in ".receive.<pid>.XXXXXX"; 0 when the name is not of that form.
pid_t OwnerOf(const std::string& name)
{
    // Example: ".receive.4321.Ab3xYz" gives 4321, while ".receive.12" (no full stop after the
    // digits) and ".receive.x.abc" give 0, and such names are never swept.
    if (name.compare(0, kPrefix.size(), kPrefix) != 0)
        return 0;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + kPrefix.size(), &end, 10);
    return (pid > 0 && end && *end == '.') ? pid_t(pid) : 0;
}

bool Alive(pid_t pid)
{
    // EPERM means the process exists but belongs to another user, so it still counts as alive.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

int EjSweepReceiveFolders(const std::string& journalFolder)
{
    int removed = 0;
    DIR* dir = ::opendir(journalFolder.c_str());
    if (!dir)
        return 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t owner = OwnerOf(name);
        // This run's own folders are skipped: another EjReceiveFolder of the same process may
        // still be using one.
        if (owner == 0 || owner == ::getpid() || Alive(owner))
            continue;
        const std::string path = JexJoinPath(journalFolder, name);
        struct stat st {};
        // lstat does not follow a link, so only a real folder owned by this user is removed.
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
            RemoveFolder(path);
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

EjReceiveFolder::EjReceiveFolder(const std::string& journalFolder)
{
    EjSweepReceiveFolders(journalFolder);
    std::string pattern = JexJoinPath(journalFolder, std::string(kPrefix) + std::to_string(::getpid()) + ".XXXXXX");
    if (::mkdtemp(pattern.data()))
        m_path = pattern;
    else
        m_error = errno;
}

EjReceiveFolder::~EjReceiveFolder()
{
    if (!m_path.empty())
        RemoveFolder(m_path);
}

std::string EjReceiveFolder::DataFile() const
{
    return m_path.empty() ? std::string() : JexJoinPath(m_path, kEjDataFile);
}
