#pragma once
// The version block reader under CVerInfo (the layout is described in CVerInfo.h). It reads
// through a small source interface, so that tests and fuzzers can feed bytes in memory and the
// file reader stays a thin wrapper.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace VerBlock {

constexpr std::size_t kMagicSize = 16;
constexpr std::size_t kHeaderSize = 23;
constexpr std::size_t kTrailerSize = 12;
constexpr std::uint8_t kFormat = 1;
// The file is scanned in pieces of this size (a piece never holds less than two magics).
constexpr std::size_t kChunkSize = 64 * 1024;

extern const unsigned char kMagic[kMagicSize];
extern const unsigned char kEndMarker[8];

// Bytes read by position.
class CSource {
public:
    virtual ~CSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Copies up to count bytes from offset into out; the number copied (0 past the end or on
    // an error).
    virtual std::size_t ReadAt(std::uint64_t offset, void* out, std::size_t count) = 0;
};

enum class Lookup {
    NoBlock,  // no well-formed block in the source
    NotFound, // a block, without that language block and name
    Found,
};

// Finds the first well-formed block and the first entry of languageBlock and name in it.
// value is set only for Found. chunkSize is for tests; values below two magics are raised.
Lookup FindText(CSource& source, std::string_view languageBlock, std::string_view name,
                std::string& value, std::size_t chunkSize = kChunkSize);

// The same over bytes in memory.
Lookup FindTextInBytes(std::string_view bytes, std::string_view languageBlock,
                       std::string_view name, std::string& value,
                       std::size_t chunkSize = kChunkSize);

} // namespace VerBlock
