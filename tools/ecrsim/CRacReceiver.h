#pragma once
// The ECR's side of a RAC package arriving on its serial line: the package comes as raw bytes,
// with no framing and no answer. The receiver finds the start of a package ("VELMO000PAK"),
// reads its header and directory (1024 bytes), works out from the directory how long the whole
// package is, and hands it over once every byte has come. A package the line leaves unfinished
// (the sender stopped or was cancelled) is dropped when the line has been quiet for a while.
//
// Whatever the sender claims is checked before it is believed: a directory that names more data
// than an ECR takes, data inside the header, or a name that is not a plain file name rejects the
// package, and the bytes after it are searched for the next start.

#include <cstdint>
#include <string>
#include <vector>

class CRacReceiver {
public:
    static constexpr std::size_t kHeaderSize = 1024;
    static constexpr std::size_t kMaxPackage = 4 * 1024 * 1024;
    static constexpr std::size_t kDirectoryEntries = 29;

    struct Entry {
        std::string name;  // trailing blanks removed
        char type = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::uint16_t rowBytes = 0;
        std::uint32_t rows = 0;
    };

    struct Result {
        bool complete = false;             // false: rejected or left unfinished
        std::vector<std::uint8_t> package; // the package as it came (complete only)
        std::vector<Entry> entries;
        std::string reason;                // why it was dropped
    };

    void Feed(const std::uint8_t* data, std::size_t size);
    // The line has been quiet: a package begun and not finished is dropped.
    void Idle();
    // True while part of a package has come.
    bool Busy() const { return !m_buffer.empty(); }

    // Packages finished or dropped since the last call, in order.
    std::vector<Result> Take();

private:
    void Process();
    bool ReadDirectory(std::string& reason);
    void Drop(std::size_t bytes, std::string reason);

    std::vector<std::uint8_t> m_buffer;
    std::vector<Entry> m_entries;
    std::size_t m_expected = 0;  // whole package size, once the directory is read
    std::vector<Result> m_results;
};
