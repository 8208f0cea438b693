#pragma once
// Path and number helpers shared by the whole core library.

#include <string>
#include <string_view>

// The C atoi rules: leading blanks, optional sign, digits up to the first other character,
// 0 when there are none. Never overflows (the value wraps like a 32-bit int).
int JexAtoi(std::string_view text);

// True for both separators a path value may carry ('/' natively, '\' from Windows-made files).
constexpr bool JexIsPathSep(char c) { return c == '/' || c == '\\'; }

// A path value read from an INI file, with every '\' turned into '/'.
std::string JexNativePath(std::string_view path);

// Joins two parts with exactly one separator.
std::string JexJoinPath(std::string_view folder, std::string_view name);

// The folder of the running program file; empty when it cannot be had.
std::string JexProgramFolder();

// Absolute, normalised form of a path ("." and ".." resolved, no symlinks followed);
// empty when the current directory cannot be had for a relative path.
std::string JexNormalisePath(std::string_view path);

// A file that is there and may not be written: its owner has no write permission (the read-only
// attribute of the platform the suite comes from). Writers refuse such a file rather than
// replace it.
bool JexIsReadOnlyFile(const std::string& nativePath);
