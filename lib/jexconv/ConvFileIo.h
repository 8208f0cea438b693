#pragma once
// File input and output of the conversions: whole-file reads with an upper bound, and writes
// that replace a file at once (a temporary file in the same folder, flushed and renamed), so
// that an ECR data file or a bitmap is either the old one or the complete new one.

#include <cstdint>
#include <string>
#include <string_view>

// Largest file any conversion reads whole (bitmaps, WAV files, ECR data files).
inline constexpr std::uint64_t kConvMaxFileBytes = 64ull * 1024 * 1024;

// False when the file cannot be opened or read, or is longer than maxBytes.
bool ConvReadFile(const std::string& path, std::string& bytes, std::uint64_t maxBytes = kConvMaxFileBytes);
// At most `count` bytes from the start of a file.
bool ConvReadHead(const std::string& path, std::size_t count, std::string& bytes);
// Length in bytes; -1 when the file cannot be examined.
std::int64_t ConvFileLength(const std::string& path);
bool ConvFileExists(const std::string& path);
[[nodiscard]] bool ConvWriteFile(const std::string& path, std::string_view bytes);
// A working copy of one run: replaced whole as above, but not flushed to the disk.
[[nodiscard]] bool ConvWriteWorkFile(const std::string& path, std::string_view bytes);
// Whether two paths name the same file, ignoring the letter case.
bool ConvSamePath(std::string_view a, std::string_view b);
