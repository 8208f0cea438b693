#pragma once
// Private helpers of the model profile classes. Not a public header.

#include "CCtrlCmn.h"
#include "CIniFileImage.h"
#include "DefInfoText_p.h"
#include "JexPath.h"
#include "detail/IniText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace cutil {

// How much of a value the profile readers look at. Titles and field values were read into small
// buffers; the lists of FILE_INF and FIELD_INF into 1024 bytes.
inline constexpr std::size_t kTitleLimit = 127;
inline constexpr std::size_t kListLimit = 1023;
inline constexpr std::size_t kFieldLimit = 127;
inline constexpr std::size_t kShowLimit = 9;
inline constexpr std::size_t kRecTitleLimit = 511;
inline constexpr std::size_t kNoLimit = std::size_t(-1);

inline std::string Cut(std::string text, std::size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

inline std::string Read(const CIniFileImage& image, std::string_view section, std::string_view key,
                        std::size_t limit = kNoLimit)
{
    std::string text;
    image.GetIniFileString(section, key, text);
    return Cut(std::move(text), limit);
}

inline std::string Read(const std::string& path, std::string_view section, std::string_view key,
                        std::size_t limit = kNoLimit)
{
    std::string text;
    CCtrlCmn().GetIniFileString(path, section, key, text);
    return Cut(std::move(text), limit);
}

// A number in a printf form with one int conversion ("%02d", "F%02dN", "_REC%05d").
inline std::string Num(const char* format, int value)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

inline char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

inline std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = Upper(c);
    return out;
}

using jexdef::EqualNoCase;

inline bool IsOff(std::string_view value) { return EqualNoCase(value, "OFF"); }

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The widest field the profile may describe, in characters. A length beyond it (or below 0) is
// not a field any record can hold; it is kept within range so that a wrong number in a profile
// cannot make the editor build a mask of gigabytes.
inline constexpr std::int32_t kMaxFieldLength = 4096;

inline std::int32_t FieldLength(long long length)
{
    if (length < 0)
        return 0;
    return length > kMaxFieldLength ? kMaxFieldLength : std::int32_t(length);
}

// Whether a value comes back from the INI reader as it was written.
inline bool ReadsBackWhole(std::string_view value)
{
    return CCtrlCmn::IsIniValueExact(value);
}

using IniEdit = CIniWrite;

inline bool WriteEdits(const std::string& path, const std::vector<IniEdit>& edits)
{
    return CCtrlCmn().SetIniFileStrings(path, edits);
}

} // namespace cutil
