#pragma once
// File helpers of the check window model: whole files in and out, a new file put in place of an
// old one only once it is complete, and the empty background every branch gets.

#include <string>
#include <string_view>

namespace ChkWnd {

// The whole file; false when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes);
bool FileExists(const std::string& path);
// Creates a folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

// Writes bytes to a temporary file beside path, flushes it to disk and renames it over path.
// On failure the old file is as it was and error holds the system's text.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

// Moves a complete file over target (rename, or copy and rename across file systems); on failure
// target is as it was and error holds the system's text.
bool MoveOver(const std::string& source, const std::string& target, std::string& error);

// Keeps a copy of the bytes beside path under the first free name of "<path>.bak",
// "<path>.1.bak", "<path>.2.bak", ...: the name is claimed when the file is made, so that a copy
// never replaces another one. The name made, or false with the system's text in error.
bool KeepBackup(const std::string& path, std::string_view bytes, std::string& backup, std::string& error);

// A 24-bit Windows bitmap of w x h white pixels with a 54-byte header.
std::string WhiteBitmap(int width, int height);

} // namespace ChkWnd
