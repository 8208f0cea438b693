#pragma once
// The logo conversion library, bound for as long as the object lives (through the suite's one
// loader of outside libraries, JexOutsideLibrary.h), with its entry BmpMono.

#include "JexOutsideLibrary.h"

#include <memory>
#include <string>

class CBmpMonoLib {
public:
    static constexpr const char* kFileName = "libJexBmpMono.so";

    // True when the library is loaded and its entry found. An empty folder means the folder of
    // the running program.
    bool Load(const std::string& programFolder = {});
    void Release();
    bool IsLoaded() const { return m_entry != nullptr; }

    // The entry's result; a negative value when the library is not loaded.
    int Convert(const std::string& bitmap, const std::string& output, const std::string& definition, int width,
                int height, int type) const;

private:
    using Entry = int (*)(const char*, const char*, const char*, int, int, int, int);
    std::unique_ptr<CJexOutsideLibrary> m_library;
    Entry m_entry = nullptr;
};
