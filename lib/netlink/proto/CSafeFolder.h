#pragma once
// A folder whose files are reached only by plain names inside it: the ECR's folder on the
// simulator, the branch's CF card folder in the library, and the folder of a file received on
// the PC. A name that arrives from outside can never lead out of it: names with separators,
// "." and ".." are refused, and a symbolic link is never followed at the last step.

#include <cstdint>
#include <string>
#include <string_view>

namespace netproto {

// A name that stays inside its folder: not empty, at most 255 bytes, no '/', '\\', NUL or other
// control character, and not beginning with '.' (".", "..", hidden files, our temporary files).
bool IsSafeLeafName(std::string_view name);

class CSafeFolder {
public:
    CSafeFolder() = default;
    ~CSafeFolder();
    CSafeFolder(const CSafeFolder&) = delete;
    CSafeFolder& operator=(const CSafeFolder&) = delete;

    // Opens the folder and removes the temporary files (".NAME.part<pid>_<n>") that processes
    // which have ended left in it.
    bool Open(const std::string& path, std::string& message);
    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    const std::string& Path() const { return m_path; }

    // A regular file of the folder, opened for reading; -1 and a message otherwise.
    // notFound tells a missing file from other failures.
    int OpenRead(std::string_view name, std::string& message, bool* notFound = nullptr) const;

private:
    int m_fd = -1;
    std::string m_path;
};

// A file written under a temporary name in its folder and renamed to its final name only when
// it is whole, so that a reader never finds it half-written and a failed transfer leaves any
// older file of that name as it was. Destroying it without Commit removes the temporary file.
class CAtomicWriter {
public:
    CAtomicWriter() = default;
    ~CAtomicWriter();
    CAtomicWriter(const CAtomicWriter&) = delete;
    CAtomicWriter& operator=(const CAtomicWriter&) = delete;

    bool Begin(const CSafeFolder& folder, std::string_view finalName, std::string& message);
    // Whether a file of this size fits into the free space of the folder; false with a message
    // (a size announced by a peer is checked before anything is written).
    bool Fits(std::uint64_t size, std::string& message) const;
    bool Write(const std::uint8_t* data, std::size_t size, std::string& message);
    // durable: the file and the folder entry reach the disk before the call returns.
    bool Commit(bool durable, std::string& message);
    void Abandon();
    bool Active() const { return m_fd >= 0; }

private:
    const CSafeFolder* m_folder = nullptr;
    int m_fd = -1;
    std::string m_temp;
    std::string m_final;
};

}  // namespace netproto
