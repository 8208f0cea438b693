#pragma once
// A plain binary file: open, read, write, seek, length and close over a POSIX descriptor.
// Reads go through a small buffer, so byte-at-a-time readers stay cheap; writes and seeks
// keep the file position exact.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,     // create, or truncate an existing file
        modeNoTruncate = 0x2000, // with modeCreate: keep an existing file's content
    };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    [[nodiscard]] bool Open(std::string_view path, unsigned flags);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& GetFilePath() const { return m_path; }

    // Bytes read; 0 at the end of the file or on an error.
    std::size_t Read(void* buffer, std::size_t count);
    [[nodiscard]] bool Write(const void* data, std::size_t count);
    // New position, or -1 when the seek fails.
    std::int64_t Seek(std::int64_t offset, int whence);
    std::int64_t GetPosition() const;
    // Length of the file; -1 when it cannot be had.
    std::int64_t GetLength() const;

    virtual const char* GetRuntimeClassName() const { return "CFile"; }

protected:
    // One byte, or -1 at the end of the file.
    int ReadByte();
    // The next byte without taking it, or -1 at the end of the file.
    int PeekByte();

private:
    bool DropReadAhead();

    int m_fd = -1;
    std::string m_path;
    std::vector<char> m_buffer;
    std::size_t m_bufPos = 0;
    std::size_t m_bufLen = 0;
};
