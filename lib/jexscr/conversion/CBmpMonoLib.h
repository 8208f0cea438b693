#pragma once
// The logo conversion library, bound for as long as the object lives: loaded by absolute path
// from the program folder first, then from the system's library path, and its entry BmpMono
// looked up.

#include <string>

class CBmpMonoLib {
public:
    static constexpr const char* kFileName = "libJexBmpMono.so";

    CBmpMonoLib() = default;
    ~CBmpMonoLib();
    CBmpMonoLib(const CBmpMonoLib&) = delete;
    CBmpMonoLib& operator=(const CBmpMonoLib&) = delete;

    // True when the library is loaded and its entry found. An empty folder means the folder of
    // the running program.
    bool Load(const std::string& programFolder = {});
    void Release();
    bool IsLoaded() const { return m_entry != nullptr; }

    // The entry's result; a negative value when the library is not loaded.
    int Convert(const std::string& bitmap, const std::string& output, const std::string& definition, int width,
                int height, int type) const;
    // The reason of a negative result of the last Convert in words (the write failure's own
    // reason for -5); empty for others.
    std::string ResultText(int result) const;

private:
    using Entry = int (*)(const char*, const char*, const char*, int, int, int, int);
    void* m_handle = nullptr;
    Entry m_entry = nullptr;
    mutable int m_error = 0;   // errno after the last Convert
};
