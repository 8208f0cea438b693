#include "JexFunc.h"

#include "CStrFile.h"
#include "EcrTextFile.h"
#include "JexPath.h"
#include "JexReplaceFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<JexMessageHandler> g_messageHandler{nullptr};

std::string Formatted(const char* fmt, const std::string& arg)
{
    std::string out;
    const char* at = std::strstr(fmt, "%s");
    if (!at)
        return fmt;
    out.assign(fmt, at);
    out += arg;
    out += at + 2;
    return out;
}

std::uint32_t AttributesOf(const std::string& path, const char* name)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    std::uint32_t attr = 0;
    if (S_ISDIR(st.st_mode))
        attr |= JEX_ATTR_DIRECTORY;
    else if (S_ISREG(st.st_mode))
        attr |= JEX_ATTR_ARCHIVE;
    if (!(st.st_mode & S_IWUSR))
        attr |= JEX_ATTR_READONLY;
    if (name[0] == '.')
        attr |= JEX_ATTR_HIDDEN;
    return attr;
}

bool NameMatches(const std::string& pattern, const char* name)
{
    const int flags = FNM_CASEFOLD | FNM_NOESCAPE;
    if (::fnmatch(pattern.c_str(), name, flags) == 0)
        return true;
    // "NAME.*" also matches a name without an extension, as it did on the desktop the files
    // come from ("*.*" matches every name).
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 && !std::strchr(name, '.'))
        return ::fnmatch(pattern.substr(0, pattern.size() - 2).c_str(), name, flags) == 0;
    return false;
}

} // namespace

void JexSetMessageHandler(JexMessageHandler handler)
{
    g_messageHandler.store(handler);
}

void JexShowError(void* ownerWindow, const std::string& text)
{
    if (JexMessageHandler handler = g_messageHandler.load())
        handler(ownerWindow, text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

void ArraySort(CWordArray& values)
{
    std::sort(values.begin(), values.end());
}

std::size_t _hstrcspn(std::string_view text, std::string_view pattern)
{
    if (pattern.empty())
        return 0;
    std::size_t at = text.find(pattern);
    return at == std::string_view::npos ? text.size() : at;
}

void search_file(std::string_view pattern, std::uint32_t attributes, CStringList& names)
{
    std::string native = JexNativePath(pattern);
    std::size_t slash = native.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
    std::string namePattern = slash == std::string::npos ? native : native.substr(slash + 1);
    if (namePattern.empty())
        return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (!NameMatches(namePattern, name))
            continue;
        if (AttributesOf(JexJoinPath(folder, name), name) != attributes)
            continue;
        try {
            names.emplace_back(name);
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    ::closedir(dir);
}

bool Bmp_CommentRead(CStrFile& file, std::string& comment)
{
    char block[128];
    if (file.Read(block, sizeof block) != sizeof block)
        return false;
    comment.assign(block, strnlen(block, sizeof block));
    return true;
}

void GetComment(std::string_view path, std::string& comment, int screenType)
{
    comment.clear();
    // The file that was found is the one read: a path written with backslashes names it too.
    const std::string native = JexNativePath(path);
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0)
        return;
    switch (screenType) {
    case 0:
    case 1:
        comment = EcrText::ReadComment(native);
        return;
    case 3:
        return;
    default: {
        CStrFile file;
        if (file.Open(native, CFile::modeRead))
            Bmp_CommentRead(file, comment);
        return;
    }
    }
}

bool jexw_CopyFile(void* ownerWindow, std::string_view source, std::string_view destination, int showMessages)
{
    auto fail = [&](const std::string& text) {
        if (showMessages == 1)
            JexShowError(ownerWindow, text);
        return false;
    };
    const std::string src = JexNativePath(source);
    const std::string dst = JexNativePath(destination);

    // Without O_NONBLOCK a FIFO would wait for a writer; only a regular file is copied.
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (in >= 0 && (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(in);
        in = -1;
    }
    if (in < 0)
        return fail(Formatted("File %s cannot be opened.", std::string(source)));

    // The copy goes through the whole-file replacement, so a failed copy never leaves a damaged
    // destination behind.
    struct stat dstSt {};
    // A read-only destination is refused, as a copy onto it would be on the platform the
    // suite comes from.
    if (::stat(dst.c_str(), &dstSt) == 0 && (S_ISDIR(dstSt.st_mode) || JexIsReadOnlyFile(dst))) {
        ::close(in);
        return fail(Formatted("File %s cannot be opened.", std::string(destination)) + "\n" +
                    JexWriteErrorText(S_ISDIR(dstSt.st_mode) ? EISDIR : EACCES));
    }
    // The copy keeps its source's mode and times.
    JexReplaceOptions options;
    options.mode = st.st_mode & 07777;
    options.accessTime = st.st_atim;
    options.modifyTime = st.st_mtim;
    const bool ok = JexReplaceFileWith(
        dst,
        [in](int out) {
            std::vector<char> block(256 * 1024);
            for (;;) {
                const ssize_t n = ::read(in, block.data(), block.size());
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    return false;
                if (n == 0)
                    return true;
                if (!JexWriteAll(out, std::string_view(block.data(), std::size_t(n))))
                    return false;
            }
        },
        options);
    const int error = errno;
    ::close(in);
    if (ok)
        return true;
    // A destination that cannot be made at all is reported as the platform did ("cannot be
    // opened"), one that failed while it was written as "cannot be written"; the reason follows.
    const bool opening = error == ENOENT || error == ENOTDIR || error == EACCES || error == EPERM ||
                         error == EROFS || error == ENAMETOOLONG || error == EISDIR;
    return fail((opening ? Formatted("File %s cannot be opened.", std::string(destination)) : std::string("File cannot be written.")) +
                "\n" + JexWriteErrorText(error));
    return true;
}
