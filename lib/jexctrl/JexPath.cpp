/*
 * Provides the path and number helpers. Paths take both separators on input and produce '/'.
 */
#include "JexPath.h"

#include <climits>
#include <cstdint>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// Examples: "  -12ab" gives -12, "x" gives 0, "99999999999" gives INT_MAX.
int JexAtoi(std::string_view text)
{
    std::size_t i = 0;
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && space(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Saturates like the C runtime the suite's files were written with.
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The value stops at INT_MAX + 1, so the int64 never overflows. That extra one lets
        // "-2147483648" come out as INT_MIN exactly.
        if (value > std::int64_t(INT_MAX) + 1)
            value = std::int64_t(INT_MAX) + 1;
    }
    if (negative)
        return value > INT_MAX ? INT_MIN : -int(value);
    return value > INT_MAX ? INT_MAX : int(value);
}

std::string JexNativePath(std::string_view path)
{
    std::string p(path);
    for (char& c : p) {
        if (c == '\\')
            c = '/';
    }
    return p;
}

std::string JexJoinPath(std::string_view folder, std::string_view name)
{
    std::string out(folder);
    // Leading separators on name are dropped, and trailing ones on folder are dropped except a
    // lone one. So ("/a\\", "/b") gives "/a/b", ("/", "x") gives "/x", and ("", "/x") gives "x".
    while (!name.empty() && JexIsPathSep(name.front()))
        name.remove_prefix(1);
    if (out.empty())
        return std::string(name);
    while (out.size() > 1 && JexIsPathSep(out.back()))
        out.pop_back();
    if (!JexIsPathSep(out.back()))
        out += '/';
    out += name;
    return out;
}

std::string JexProgramFolder()
{
    std::vector<char> buf(PATH_MAX + 1);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    // A result that fills the whole buffer may be cut short, so it is treated as a failure.
    if (n <= 0 || std::size_t(n) >= buf.size() - 1)
        return {};
    std::string exe(buf.data(), std::size_t(n));
    std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string JexNormalisePath(std::string_view path)
{
    std::string p = JexNativePath(path);
    // A relative path is first joined to the current folder.
    if (p.empty() || p[0] != '/') {
        std::vector<char> cwd(PATH_MAX + 1);
        if (!::getcwd(cwd.data(), cwd.size()))
            return {};
        p = JexJoinPath(cwd.data(), p);
    }
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < p.size()) {
        while (i < p.size() && p[i] == '/')
            ++i;
        std::size_t j = p.find('/', i);
        if (j == std::string::npos)
            j = p.size();
        std::string part = p.substr(i, j - i);
        // A ".." above the root is dropped. With the current folder "/home", "a/./b/../c" gives
        // "/home/a/c", and "/../x" gives "/x".
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        i = j;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

bool JexIsReadOnlyFile(const std::string& nativePath)
{
    struct stat st {};
    // Only the owner's write bit decides. A missing file or a folder is never read-only here.
    return !nativePath.empty() && ::stat(nativePath.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           (st.st_mode & S_IWUSR) == 0;
}
