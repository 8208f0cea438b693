#pragma once
// One of the suite's outside libraries (the communication library, the logo conversion library,
// the journal conversion library), loaded for as long as the object lives. It is looked for by
// absolute path in the program folder first (a library beside the program is not found by its
// bare name: the program's run path is not what the loader reads for a library opened at run
// time), then by name on the system's library path.
//
// The one test hook: SetPath points a library's file name at a file of the test's own, which
// is then the only place looked at.

#include <string>

class CJexOutsideLibrary {
public:
    // fileName: "libJexNetlink.so" and the like. An empty programFolder means the folder of the
    // running program.
    explicit CJexOutsideLibrary(const std::string& fileName, const std::string& programFolder = {});
    ~CJexOutsideLibrary();
    CJexOutsideLibrary(const CJexOutsideLibrary&) = delete;
    CJexOutsideLibrary& operator=(const CJexOutsideLibrary&) = delete;

    bool Loaded() const { return m_handle != nullptr; }
    // An entry of the library as a function pointer of the caller's type; null when the library
    // is not loaded or lacks the entry.
    template <class Function>
    Function Entry(const char* name) const
    {
        return reinterpret_cast<Function>(Symbol(name));
    }
    // Unloads it before the object goes (the entries found are then invalid).
    void Release();

    // Every later load of `fileName` opens `path` alone; an empty path goes back to the usual
    // places. Safe from any thread.
    static void SetPath(const std::string& fileName, const std::string& path);
    static std::string Path(const std::string& fileName);

private:
    void* Symbol(const char* name) const;

    void* m_handle = nullptr;
};
