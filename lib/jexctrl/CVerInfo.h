#pragma once
// Reads the version texts that every program and library of the suite carries, for the version
// screen: one named text of one language block, and the list of the standard text names.
//
// Where the texts are: each deliverable holds one version block among its own bytes (the build
// puts it there, see cmake/JexVersion.cmake). The reader scans the file for the block's magic
// and takes the first place where a whole, well-formed block follows; any other occurrence of
// the magic bytes (in code, data or another block that does not validate) is passed over. The
// file is read in chunks, so a large file costs time but no more memory than a chunk and one
// block.
//
// Block layout (integers little-endian):
//   offset  size  field
//   0       16    magic 89 4A 45 58 2D 56 45 52 53 49 4F 4E 0D 0A 1A 0A (0x89 "JEX-VERSION" CR LF
//                 ^Z LF: a byte above 0x7F and line ends, so that text tools do not mistake it)
//   16      1     format, 1
//   17      2     entry count
//   19      4     entry bytes E
//   23      E     entries, each three NUL-ended texts: language block, name, value
//                 ("040904b0\0FileVersion\0" "1.0.0.0\0")
//   23+E    8     end marker "JEXVEND\0"
//   31+E    4     total length of the block, 35 + E
// A block is well formed when the format is 1, the whole block (at most kMaxBlockSize bytes)
// lies inside the file, the end marker and total length sit where E says, every language
// block is eight hexadecimal digits, every name is non-empty, and exactly the given number of
// entries fills the E bytes. Names and language blocks compare without regard to ASCII letter
// case, as the platform's version lookup did; the first matching entry is the one read.

#include "JexTypes.h"

#include <cstddef>
#include <string>
#include <string_view>

class CVerInfo {
public:
    CVerInfo() = default;
    virtual ~CVerInfo() = default;

    // value is emptied; it becomes the text filed under name in languageBlock ("040904b0") of
    // the file's version block. It stays empty when the file cannot be read, holds no
    // well-formed block, or the block has no such text.
    void GetContents(std::string_view path, std::string_view name, std::string_view languageBlock,
                     std::string& value) const;

    // list is emptied and filled with the twelve standard text names, in their usual order.
    void GetVerStrList(CStringList& list) const;

    static constexpr std::size_t kMaxBlockSize = 65536;
};
