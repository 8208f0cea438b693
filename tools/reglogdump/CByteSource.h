#pragma once
// CByteSource: where the analyzer reads an ECR file from. The readers take a source rather
// than a path so that tests and the fuzzer can feed bytes straight from memory.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

class CByteSource {
public:
    virtual ~CByteSource() = default;
    // Up to size bytes into buffer; 0 at the end, -1 when the source cannot be read.
    virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
    // All of the source's bytes at once, when it can hand them out without a copy (a file
    // mapped into memory); false otherwise, and the reader reads them piece by piece.
    virtual bool Whole(std::string_view& bytes)
    {
        (void)bytes;
        return false;
    }
};

// A source over bytes held in memory. A small chunk size hands them out in pieces, the way a
// slow file would, so that tests reach every place where a line crosses a read.
class CMemorySource final : public CByteSource {
public:
    explicit CMemorySource(std::string_view bytes, std::size_t chunk = 0)
        : m_bytes(bytes), m_chunk(chunk) {}

    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        std::size_t n = std::min(size, m_bytes.size() - m_pos);
        if (m_chunk != 0)
            n = std::min(n, m_chunk);
        if (n != 0)
            std::memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += n;
        return std::ptrdiff_t(n);
    }

private:
    std::string_view m_bytes;
    std::size_t m_chunk;
    std::size_t m_pos = 0;
};
