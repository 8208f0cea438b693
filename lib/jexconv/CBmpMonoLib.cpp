/*
 * Binds one entry of an outside library and calls it; the library object is kept only while its
 * entry is known.
 */
#include "CBmpMonoLib.h"

bool CBmpMonoLib::Load(const std::string& programFolder)
{
    Release();
    auto library = std::make_unique<CJexOutsideLibrary>(kFileName, programFolder);
    m_entry = library->Entry<Entry>("BmpMono");
    // Without the entry the library object is dropped on return.
    if (m_entry != nullptr)
        m_library = std::move(library);
    return m_entry != nullptr;
}

void CBmpMonoLib::Release()
{
    m_entry = nullptr;
    m_library.reset();
}

int CBmpMonoLib::Convert(const std::string& bitmap, const std::string& output, const std::string& definition,
                         int width, int height, int type) const
{
    if (m_entry == nullptr)
        return -1;
    return m_entry(bitmap.c_str(), output.c_str(), definition.c_str(), 0, width, height, type);
}
