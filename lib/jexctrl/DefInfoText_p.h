#pragma once
// Private text helpers of the definition file classes. Not a public header.

#include <cstddef>
#include <string>
#include <string_view>

namespace jexdef {

// The INI engine hands back at most this many characters of a value.
inline constexpr std::size_t kMaxIniValue = 2047;

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Names of sections, keys and branches compare without regard to (ASCII) case, as the INI files do.
inline bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

// A value fits on one INI line and comes back whole: no line break or NUL (either would end
// the line early or start a new key or section) and not longer than a read can return.
inline bool IniValueStorable(std::string_view value) {
    if (value.size() > kMaxIniValue)
        return false;
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Builds a key from a caller's pattern such as "COL_INFO_LST%d". Only one "%d" (and "%%") may
// appear: the pattern is never handed to printf, so a stray conversion cannot read arguments
// that do not exist.
inline bool FormatIndexKey(std::string_view pattern, long long number, std::string& key) {
    key.clear();
    bool used = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            key += pattern[i];
            continue;
        }
        if (i + 1 >= pattern.size())
            return false;
        const char next = pattern[++i];
        if (next == '%') {
            key += '%';
        } else if (next == 'd' && !used) {
            key += std::to_string(number);
            used = true;
        } else {
            return false;
        }
    }
    return used;
}

}  // namespace jexdef

namespace jexdef {

// Longest name a folder may have on the systems the suite runs on.
inline constexpr std::size_t kMaxDefName = 255;

// A name that the suite uses as an INI key, an INI section and a folder or file name. Refused:
// empty or too long; any control character; characters that end or split an INI key or section
// ('=', '[', ']'); a leading comment mark (';', '#'); path separators ('/', '\'); the characters
// Windows forbids in folder names (the files also travel to Windows desktops); blanks at either
// end (the INI engine would drop them); names made of dots only ("." and ".." among them).
inline bool IsValidDefName(std::string_view name) {
    if (name.empty() || name.size() > kMaxDefName)
        return false;
    if (name.front() == ';' || name.front() == '#' || name.front() == ' ' || name.back() == ' ')
        return false;
    if (name.find_first_not_of('.') == std::string_view::npos)
        return false;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
            return false;
        if (std::string_view("=[]/\\<>:\"|?*").find(ch) != std::string_view::npos)
            return false;
    }
    return true;
}

}  // namespace jexdef
