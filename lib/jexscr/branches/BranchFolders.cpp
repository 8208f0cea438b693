#include "BranchFolders.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace branchfolders {

namespace {

// Enough for any folder an operator keeps by hand; past it the parent folder is hopeless.
constexpr int kMaxVariants = 9999;

} // namespace

bool Exists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty())
        return false;
    // A plain rename would silently take the place of an empty folder of the new name.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: check first, leaving only a short window.
    if (Exists(to))
        return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool CopyFolder(const std::string& from, const std::string& to)
{
    namespace fs = std::filesystem;
    if (!IsFolder(from) || to.empty())
        return false;
    // Made here and only here, so that the folder removed on failure is surely our own.
    if (::mkdir(to.c_str(), 0777) != 0)
        return false;
    std::error_code ec;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        RemoveAll(to);
        return false;
    }
    return true;
}

void RemoveAll(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::string FreeVariant(std::string_view base, const std::function<bool(const std::string&)>& free)
{
    for (int n = 2; n <= kMaxVariants; ++n) {
        std::string name = std::string(base) + " (" + std::to_string(n) + ")";
        if (free(name))
            return name;
    }
    return {};
}

std::string FreeCopyName(std::string_view base, const std::function<bool(const std::string&)>& free)
{
    for (int n = 1; n <= kMaxVariants; ++n) {
        std::string name = n == 1 ? "Copy of " + std::string(base)
                                  : "Copy (" + std::to_string(n) + ") of " + std::string(base);
        if (free(name))
            return name;
    }
    return {};
}

} // namespace branchfolders
