#pragma once
// File helpers of the check window model: whole files in and out, a new file put in place of an
// old one only once it is complete, and the empty background every branch gets.

#include <cstddef>
#include <string>
#include <string_view>

namespace ChkWnd {

// Largest file the check window editors read whole: an image file is about 3.3 MB.
inline constexpr std::size_t kMaxReadBytes = 64u << 20;

// The whole file; false when it cannot be read, is no regular file (a FIFO or a device is refused
// at once, errno EINVAL) or is larger than maxBytes (errno EFBIG).
bool ReadFileBytes(const std::string& path, std::string& bytes, std::size_t maxBytes = kMaxReadBytes);
bool FileExists(const std::string& path);
// Creates a folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

// Writes bytes to a temporary file beside path, flushes it to disk and renames it over path.
// On failure the old file is as it was and error says why in words.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

// Keeps a copy of the bytes beside path under the first free name of "<path>.bak",
// "<path>.1.bak", "<path>.2.bak", ...: the name is claimed when the file is made, so that a copy
// never replaces another one. The name made, or false with the system's text in error.
bool KeepBackup(const std::string& path, std::string_view bytes, std::string& backup, std::string& error);

// A 24-bit Windows bitmap of w x h white pixels with a 54-byte header.
std::string WhiteBitmap(int width, int height);

} // namespace ChkWnd
