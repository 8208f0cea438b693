#include "CBmpMonoLib.h"

#include "JexPath.h"

#include <dlfcn.h>

CBmpMonoLib::~CBmpMonoLib()
{
    Release();
}

bool CBmpMonoLib::Load(const std::string& programFolder)
{
    Release();
    const std::string folder = programFolder.empty() ? JexProgramFolder() : programFolder;
    if (!folder.empty())
        m_handle = ::dlopen(JexJoinPath(folder, kFileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr)
        m_handle = ::dlopen(kFileName, RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr)
        return false;
    m_entry = reinterpret_cast<Entry>(::dlsym(m_handle, "BmpMono"));
    if (m_entry == nullptr) {
        Release();
        return false;
    }
    return true;
}

void CBmpMonoLib::Release()
{
    m_entry = nullptr;
    if (m_handle != nullptr)
        ::dlclose(m_handle);
    m_handle = nullptr;
}

int CBmpMonoLib::Convert(const std::string& bitmap, const std::string& output, const std::string& definition,
                         int width, int height, int type) const
{
    if (m_entry == nullptr)
        return -1;
    return m_entry(bitmap.c_str(), output.c_str(), definition.c_str(), 0, width, height, type);
}
