#pragma once
// The folder work behind branch management: a branch's folder is renamed when the branch is
// renamed or deleted and copied when the branch is copied. None of them ever writes over a
// folder or file that is already there, and a copy that fails part-way leaves nothing behind.

#include <functional>
#include <string>
#include <string_view>

namespace branchfolders {

// Whether something (a folder, a file, a dangling link) stands at the path.
bool Exists(const std::string& path);
bool IsFolder(const std::string& path);

// Renames a folder; fails when the target exists.
bool RenameNoReplace(const std::string& from, const std::string& to);

// Copies a folder with everything in it to a new folder, which must not exist yet. Links are
// copied as links. On failure the new folder is removed again.
bool CopyFolder(const std::string& from, const std::string& to);

// Removes what stands at the path, folders with all their contents.
void RemoveAll(const std::string& path);

// The first name of the sequence that free() accepts, or empty after many tries. Used as
// base, "base (2)", "base (3)", ... for renames, and "Copy of base", "Copy (2) of base", ...
// for copies.
std::string FreeVariant(std::string_view base, const std::function<bool(const std::string&)>& free);
std::string FreeCopyName(std::string_view base, const std::function<bool(const std::string&)>& free);

} // namespace branchfolders
