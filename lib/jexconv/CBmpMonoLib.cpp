#include "CBmpMonoLib.h"

#include "JexReplaceFile.h"

#include <cerrno>

bool CBmpMonoLib::Load(const std::string& programFolder)
{
    Release();
    auto library = std::make_unique<CJexOutsideLibrary>(kFileName, programFolder);
    m_entry = library->Entry<Entry>("BmpMono");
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
    errno = 0;
    const int result = m_entry(bitmap.c_str(), output.c_str(), definition.c_str(), 0, width, height, type);
    m_error = errno;
    return result;
}

std::string CBmpMonoLib::ResultText(int result) const
{
    switch (result) {
    case -1:
        return "The size is outside what the library converts (1 to 4096 dots each way).";
    case -2:
        return "The bitmap cannot be read.";
    case -3:
        return "The bitmap is of a kind the library does not convert.";
    case -4:
        return "The definition of the data file is damaged.";
    case -5:
        return "The converted file cannot be written: " + JexWriteErrorText(m_error ? m_error : EIO) + ".";
    default:
        return {};
    }
}
