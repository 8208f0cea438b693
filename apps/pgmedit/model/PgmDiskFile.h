#pragma once
// How the program editor's documents write their file: the whole file replaced at once (a
// temporary file in the same folder, flushed and renamed over it), never over a file that another
// program changed since it was read unless the operator says so. A failed write leaves the old
// file as it was.

#include <cstdint>
#include <string>
#include <string_view>

class CPgmDiskFile {
public:
    enum class Result { Saved, ChangedOnDisk, WriteFailed };

    // Remembers the file as it is now on disk: the file the document was read from.
    void Remember(const std::string& path);
    const std::string& Path() const { return m_path; }

    // True when the file on disk is no longer the one that was read (or last written).
    bool ChangedOnDisk() const;
    // Replaces the file with the bytes. Writing to another path (Save As) writes that file and
    // makes it the remembered one.
    Result Replace(std::string_view bytes, bool overwriteChanged = false);
    Result ReplaceAs(const std::string& path, std::string_view bytes);

private:
    struct Stamp {
        bool valid = false;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& path);

    std::string m_path;
    Stamp m_stamp;
};
