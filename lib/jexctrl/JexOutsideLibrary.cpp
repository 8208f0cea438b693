/*
 * Loads a shared library with dlopen and keeps its handle until Release or destruction. A
 * process-wide map from file name to a chosen path, guarded by one mutex, overrides the usual
 * lookup.
 */
#include "JexOutsideLibrary.h"

#include "JexPath.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace {

std::mutex g_pathsLock;
std::map<std::string, std::string>& ChosenPaths()
{
    static std::map<std::string, std::string> paths;
    return paths;
}

}  // namespace

// Order of lookup: a chosen path is tried alone, with no fallback if it fails. Otherwise the file
// in the program folder is tried, then the bare name through the loader's search. RTLD_NOW makes a
// missing dependency fail here rather than at the first call.
CJexOutsideLibrary::CJexOutsideLibrary(const std::string& fileName, const std::string& programFolder)
{
    const std::string chosen = Path(fileName);
    if (!chosen.empty()) {
        m_handle = ::dlopen(chosen.c_str(), RTLD_NOW | RTLD_LOCAL);
        return;
    }
    const std::string folder = programFolder.empty() ? JexProgramFolder() : programFolder;
    if (!folder.empty())
        m_handle = ::dlopen(JexJoinPath(folder, fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr)
        m_handle = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
}

CJexOutsideLibrary::~CJexOutsideLibrary() { Release(); }

void CJexOutsideLibrary::Release()
{
    if (m_handle != nullptr)
        ::dlclose(m_handle);
    // The handle is reset so that a later Release or the destructor does not close it twice.
    m_handle = nullptr;
}

void* CJexOutsideLibrary::Symbol(const char* name) const
{
    return m_handle != nullptr ? ::dlsym(m_handle, name) : nullptr;
}

void CJexOutsideLibrary::SetPath(const std::string& fileName, const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_pathsLock);
    if (path.empty())
        ChosenPaths().erase(fileName);
    else
        ChosenPaths()[fileName] = path;
}

std::string CJexOutsideLibrary::Path(const std::string& fileName)
{
    std::lock_guard<std::mutex> lock(g_pathsLock);
    const auto found = ChosenPaths().find(fileName);
    return found == ChosenPaths().end() ? std::string() : found->second;
}
