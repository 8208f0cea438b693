// The exported plain functions and the line-reading file.

#include "CStrFile.h"
#include "JexFunc.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace {

// Holds every text the message handler receives while Capture is installed, in order. Each
// copy-failure case clears it before the calls it checks, so a comparison sees only the messages
// of those calls.
std::vector<std::string> g_messages;
// Fits the handler signature that JexSetMessageHandler takes; the first argument is ignored and
// only the text is kept.
void Capture(void*, const std::string& text)
{
    g_messages.push_back(text);
}

// ArraySort orders over the whole 16-bit range and keeps duplicates. _hstrcspn gives where the
// second string first occurs as a whole in the first: "ca" starts at index 2 of "abcabc", so the
// result is 2, not the 0 that a character-set scan would give for the leading 'a'. A text that
// does not occur gives the first string's length (3 for "abc"), and an empty one matches at 0.
TEST(JexFunc, ArraySortAndSubstring)
{
    CWordArray values{65535, 3, 0, 40000, 3};
    ArraySort(values);
    EXPECT_EQ(values, (CWordArray{0, 3, 3, 40000, 65535}));
    EXPECT_EQ(_hstrcspn("abcabc", "ca"), 2u);
    EXPECT_EQ(_hstrcspn("abc", "x"), 3u);
    EXPECT_EQ(_hstrcspn("abc", ""), 0u);
}

// Attributes must match exactly, not as a subset. FILE004P.TXT is archive plus read-only, so the
// plain archive search skips it, and the read-only folder "locked" is left out of the plain
// directory search. Names match without regard to case ("file002p.dat"), and ".*" also takes a
// name with no dot ("FILE003P").
TEST(JexFunc, SearchFileMatchesPatternAndExactAttributes)
{
    TestDir dir;
    TestDir::Write(dir / "FILE001P.TXT", "x");
    TestDir::Write(dir / "file002p.dat", "x");
    TestDir::Write(dir / "FILE003P", "x");
    TestDir::Write(dir / "FILE004P.TXT", "x");
    ::chmod((dir / "FILE004P.TXT").c_str(), 0444);
    // The leading dot is what makes this file hidden; it turns up only when the hidden attribute
    // is asked for.
    TestDir::Write(dir / ".FILE005P.TXT", "x");
    std::filesystem::create_directory(dir / "sub");
    // Mode 0555 makes this a read-only folder, so only directory plus read-only matches it.
    std::filesystem::create_directory(dir / "locked");
    ::chmod((dir / "locked").c_str(), 0555);

    struct Case {
        const char* pattern;
        std::uint32_t attributes;
        CStringList expected;
    } cases[] = {
        {"FILE???P.*", JEX_ATTR_ARCHIVE, {"FILE001P.TXT", "FILE003P", "file002p.dat"}},
        {"FILE???P.TXT", JEX_ATTR_ARCHIVE | JEX_ATTR_READONLY, {"FILE004P.TXT"}},
        {"*.TXT", JEX_ATTR_ARCHIVE | JEX_ATTR_HIDDEN, {".FILE005P.TXT"}},
        {"*", JEX_ATTR_DIRECTORY, {"sub"}},
        {"*.*", JEX_ATTR_DIRECTORY | JEX_ATTR_READONLY, {"locked"}},
        {"none*", JEX_ATTR_ARCHIVE, {}},
    };
    for (const Case& c : cases) {
        // Starting with "kept" shows that results are appended after what the list already held.
        CStringList names{"kept"};
        search_file(dir / c.pattern, c.attributes, names);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "kept") << "the list is added to, not replaced";
        names.erase(names.begin());
        // search_file promises no order. Sorting byte-wise puts upper case first, which is why
        // "FILE003P" comes before "file002p.dat" in the expectations.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected) << c.pattern;
    }
    CStringList names;
    // A folder that does not exist adds nothing and does not throw.
    search_file(dir / "missing/*", JEX_ATTR_ARCHIVE, names);
    EXPECT_TRUE(names.empty());
}

// Kinds 2 and 7 read a 128-byte binary comment from the start of the file, ending at its first
// NUL. Kind 3 gives nothing for the same file, and a file shorter than 128 bytes gives nothing.
// Kinds 0 and 1 look for a "C" record in a text file: it is found on the third line of
// FILE002P.TXT but not on the fourth line of late.TXT.
TEST(JexFunc, CommentOfBinaryAndTextFiles)
{
    TestDir dir;
    std::string block(128, '\0');
    block.replace(0, 9, "LOGO 1234");
    TestDir::Write(dir / "logo.dat", block + "rest of the bitmap");
    TestDir::Write(dir / "short.dat", "too short");
    TestDir::Write(dir / "full.dat", std::string(130, 'A'));
    TestDir::Write(dir / "FILE002P.TXT", "x\r\ny\r\n\"C\",\"my comment\"\r\n\"H\",\"32\"\r\n");
    TestDir::Write(dir / "late.TXT", "1\r\n2\r\n3\r\n\"C\",\"late\"\r\n");

    struct Case {
        const char* file;
        int kind;
        const char* comment;
    } cases[] = {
        {"logo.dat", 2, "LOGO 1234"}, {"logo.dat", 7, "LOGO 1234"}, {"logo.dat", 3, ""},
        {"short.dat", 2, ""},         {"missing.dat", 2, ""},       {"FILE002P.TXT", 0, "my comment"},
        {"FILE002P.TXT", 1, "my comment"}, {"late.TXT", 0, ""},
    };
    for (const Case& c : cases) {
        // Presetting "stale" shows that each case overwrites the comment, with "" when nothing is
        // found.
        std::string comment = "stale";
        GetComment(dir / c.file, comment, c.kind);
        EXPECT_EQ(comment, c.comment) << c.file << " kind " << c.kind;
    }
    std::string comment;
    // full.dat holds 130 'A' bytes and no NUL, so the comment is cut at 128 bytes.
    GetComment(dir / "full.dat", comment, 2);
    EXPECT_EQ(comment, std::string(128, 'A'));
    // A path written with backslashes names the same files.
    std::string windows = dir.path();
    // Both the text kind 0 and the binary kind 2 are checked through the path rewritten this way.
    std::replace(windows.begin(), windows.end(), '/', '\\');
    GetComment(windows + "\\FILE002P.TXT", comment, 0);
    EXPECT_EQ(comment, "my comment");
    GetComment(windows + "\\logo.dat", comment, 2);
    EXPECT_EQ(comment, "LOGO 1234");
}

// Bmp_CommentRead reads 128 bytes from where the file stands, not from its start. After seeking
// past "xx" it gets exactly the 128 'B's, and a second call fails because nothing is left.
TEST(JexFunc, CommentReadAtTheFilePosition)
{
    TestDir dir;
    TestDir::Write(dir / "f", "xx" + std::string(128, 'B'));
    CStrFile file;
    ASSERT_TRUE(file.Open(dir / "f", CFile::modeRead));
    ASSERT_EQ(file.Seek(2, SEEK_SET), 2);
    std::string comment;
    EXPECT_TRUE(Bmp_CommentRead(file, comment));
    EXPECT_EQ(comment, std::string(128, 'B'));
    EXPECT_FALSE(Bmp_CommentRead(file, comment));
}

// The 600000 bytes of char(i * 7) cycle through every byte value, NUL included. The copy replaces
// the existing "old content", takes the source's permission bits (0640) and modification time, and
// leaves only src and dst in the folder.
TEST(JexFunc, CopyFileCopiesBytesAndStatus)
{
    TestDir dir;
    std::string bytes;
    for (int i = 0; i < 600000; ++i)
        bytes += char(i * 7);
    TestDir::Write(dir / "src", bytes);
    ::chmod((dir / "src").c_str(), 0640);
    // These are the access and modification times. Only the whole seconds of the modification time
    // (1200000000) are compared.
    struct timespec times[2] = {{1000000000, 0}, {1200000000, 500}};
    ::utimensat(AT_FDCWD, (dir / "src").c_str(), times, 0);
    TestDir::Write(dir / "dst", "old content");

    EXPECT_TRUE(jexw_CopyFile(nullptr, dir / "src", dir / "dst", 1));
    EXPECT_EQ(TestDir::Read(dir / "dst"), bytes);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "dst").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// With the fourth argument 1, each failure sends exactly one message to the handler; with 0 and 2
// the copy fails the same way but silently. A problem with the source gives only the "cannot be
// opened" line. A problem with the destination adds a second line naming the reason.
TEST(JexFunc, CopyFileFailuresShowTheirMessagesOnlyWhenAsked)
{
    TestDir dir;
    TestDir::Write(dir / "src", "abc");
    TestDir::Write(dir / "dst", "keep");
    std::filesystem::create_directory(dir / "folder");
    JexSetMessageHandler(&Capture);

    struct Case {
        std::string src, dst;
        std::string message;
    } cases[] = {
        {dir / "none", dir / "dst", "File " + (dir / "none") + " cannot be opened."},
        {dir / "folder", dir / "dst", "File " + (dir / "folder") + " cannot be opened."},
        {dir / "src", dir / "no/dst", "File " + (dir / "no/dst") + " cannot be opened.\nthe folder does not exist"},
        {dir / "src", dir / "folder", "File " + (dir / "folder") + " cannot be opened.\na folder has that name"},
        {dir / "src", dir / "readonly", "File " + (dir / "readonly") + " cannot be opened.\nthe file or its folder is read-only"},
    };
    TestDir::Write(dir / "readonly", "keep too");
    ::chmod((dir / "readonly").c_str(), 0444);
    for (const Case& c : cases) {
        g_messages.clear();
        EXPECT_FALSE(jexw_CopyFile(nullptr, c.src, c.dst, 1));
        EXPECT_EQ(g_messages, std::vector<std::string>{c.message});
        g_messages.clear();
        EXPECT_FALSE(jexw_CopyFile(nullptr, c.src, c.dst, 0));
        EXPECT_FALSE(jexw_CopyFile(nullptr, c.src, c.dst, 2));
        EXPECT_TRUE(g_messages.empty());
    }
    // None of the failed copies touched the existing destinations.
    EXPECT_EQ(TestDir::Read(dir / "dst"), "keep");
    EXPECT_EQ(TestDir::Read(dir / "readonly"), "keep too");
    // Removing Capture keeps later tests from appending to g_messages.
    JexSetMessageHandler(nullptr);
}

// ReadString turns "\r\n" and a bare "\n" into one "\n" and adds one to an unended last line. It
// splits a line too long for the buffer: with 8 bytes, "longer line" gives "longer\n" (6
// characters, a line feed and a NUL) and then " line\n".
TEST(StrFile, ReadStringEndsEveryLineWithOneLineFeed)
{
    TestDir dir;
    TestDir::Write(dir / "f", "abc\r\nde\n\r\n\nlonger line\r\nlast");
    CStrFile file;
    ASSERT_TRUE(file.Open(dir / "f", CFile::modeRead));
    char buf[8];
    std::vector<std::string> lines;
    while (file.ReadString(buf, sizeof buf))
        lines.emplace_back(buf);
    EXPECT_EQ(lines, (std::vector<std::string>{"abc\n", "de\n", "\n", "\n", "longer\n", " line\n", "last\n"}));
    // At the end of the file ReadString returns null, here even for a one-byte buffer.
    EXPECT_EQ(file.ReadString(buf, 1), nullptr);
}

// WriteBuff works while the file is open and fails once it is closed. ReadBuff reads at most one
// byte less than the buffer and ends with a NUL: 11 bytes take all ten digits, and 5 bytes from
// offset 4 take "4567" and move the position to 8.
TEST(StrFile, ReadBuffStaysInsideTheBufferAndWriteBuffWrites)
{
    TestDir dir;
    CStrFile out;
    ASSERT_TRUE(out.Open(dir / "f", CFile::modeWrite | CFile::modeCreate));
    EXPECT_TRUE(out.WriteBuff("0123456789", 10));
    out.Close();
    EXPECT_FALSE(out.WriteBuff("x", 1));
    EXPECT_STREQ(out.GetRuntimeClassName(), "CStrFile");

    CStrFile in;
    ASSERT_TRUE(in.Open(dir / "f", CFile::modeRead));
    char whole[11];
    in.ReadBuff(whole, sizeof whole);
    EXPECT_STREQ(whole, "0123456789");
    ASSERT_EQ(in.Seek(4, SEEK_SET), 4);
    char small[5];
    in.ReadBuff(small, sizeof small);
    EXPECT_STREQ(small, "4567");
    EXPECT_EQ(in.GetPosition(), 8);
    EXPECT_EQ(in.GetLength(), 10);
}

} // namespace

#include "CCtrlCmn.h"
#include "JexReplaceFile.h"

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Lists the sorted names in a folder, dot files included; the tests use it to prove that no
// temporary file is left beside the target.
std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A new file takes the umask's share of 0666, a replaced one keeps its own bits, and through a
// link the linked file is replaced while the link stays.
TEST(JexReplaceFile, ModesAndLinks)
{
    TestDir dir;
    // With mask 027 a new file gets 0666 & ~027 = 0640. The old mask is restored right after the
    // call so that other tests keep theirs.
    const mode_t mask = ::umask(027);
    EXPECT_TRUE(JexReplaceFile(dir / "new.bin", "one"));
    ::umask(mask);
    EXPECT_EQ(TestDir::Read(dir / "new.bin"), "one");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "new.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // The umask above would not give 0604, so finding it after the replacement shows that the old
    // bits were kept.
    ASSERT_EQ(::chmod((dir / "new.bin").c_str(), 0604), 0);
    std::filesystem::create_symlink(dir / "new.bin", dir / "link.bin");
    EXPECT_TRUE(JexReplaceFile(dir / "link.bin", std::string(100000, 'x')));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.bin"));
    EXPECT_EQ(TestDir::Read(dir / "new.bin"), std::string(100000, 'x'));
    ASSERT_EQ(::stat((dir / "new.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    // Only the link and its target remain: the link was not replaced by a plain file and no
    // temporary file stayed.
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"link.bin", "new.bin"}));
}

// A write that fails half way (the file size limit stands in for a full disk) and a folder that
// is not there: false with the system's reason, the old file as it was, no temporary file left;
// for a working copy, which is not flushed, as much as for a file that is.
TEST(JexReplaceFile, FailuresLeaveTheOldFile)
{
    // Each durability runs in its own folder, so the entry check at the end sees only its own
    // files.
    for (const JexFileDurability durability : {JexFileDurability::Flushed, JexFileDurability::WorkCopy}) {
        SCOPED_TRACE(durability == JexFileDurability::Flushed ? "flushed" : "work copy");
        TestDir dir;
        ASSERT_TRUE(JexReplaceFile(dir / "keep.bin", "old bytes", durability));
        {
            // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the
            // test program.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit old {};
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
            rlimit small = old;
            // Only the soft limit is lowered, so the old limit can be set back below.
            small.rlim_cur = 4096;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
            errno = 0;
            const bool written = JexReplaceFile(dir / "keep.bin", std::string(100000, 'n'), durability);
            // errno is saved before setrlimit and signal run, because either call could change it.
            const int error = errno;
            ::setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
            EXPECT_FALSE(written);
            EXPECT_EQ(error, EFBIG);
        }
        errno = 0;
        EXPECT_FALSE(JexReplaceFile(dir / "missing/keep.bin", "new", durability));
        EXPECT_EQ(errno, ENOENT);
        EXPECT_EQ(TestDir::Read(dir / "keep.bin"), "old bytes");
        // keep.bin stands alone: neither failure left a temporary file.
        EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"keep.bin"});
    }
}

// One rule for every writer of the suite: the whole-file replacement itself, the file copy and the
// INI engine each refuse a read-only file (leaving it as it was) and keep a file's mode.
TEST(JexReplaceFile, EveryWriterRefusesAReadOnlyFileAndKeepsTheMode)
{
    TestDir dir;
    TestDir::Write(dir / "src", "[A]\r\nB=1\r\n");
    // Each writer gets the target path and a source path; only the copy uses the source.
    struct Writer {
        const char* name;
        bool (*write)(const std::string& path, const std::string& source);
    };
    const Writer writers[] = {
        {"replace", [](const std::string& path, const std::string&) { return JexReplaceFile(path, "[A]\r\nB=2\r\n"); }},
        {"copy", [](const std::string& path, const std::string& source) { return jexw_CopyFile(nullptr, source, path, 0); }},
        {"ini", [](const std::string& path, const std::string&) { return CCtrlCmn().SetIniFileValue(path, "A", "B", 2); }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const std::string locked = dir / (std::string(w.name) + ".locked");
        TestDir::Write(locked, "[A]\r\nB=0\r\n");
        // With mode 0444 the writer must refuse and leave "B=0" as it was.
        ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
        EXPECT_FALSE(w.write(locked, dir / "src"));
        EXPECT_EQ(TestDir::Read(locked), "[A]\r\nB=0\r\n");

        const std::string open = dir / (std::string(w.name) + ".open");
        TestDir::Write(open, "[A]\r\nB=0\r\n");
        ASSERT_EQ(::chmod(open.c_str(), 0640), 0);
        // The copy carries the source's mode over, so the source gets the same 0640 that every
        // writer is expected to keep.
        ASSERT_EQ(::chmod((dir / "src").c_str(), 0640), 0);
        EXPECT_TRUE(w.write(open, dir / "src"));
        EXPECT_NE(TestDir::Read(open), "[A]\r\nB=0\r\n");
        struct stat st {};
        ASSERT_EQ(::stat(open.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    errno = 0;
    // Replacing a read-only file reports EACCES, the code that JexWriteErrorText turns into the
    // read-only text checked below.
    EXPECT_FALSE(JexReplaceFile(dir / "replace.locked", "x"));
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(JexWriteErrorText(EACCES), "the file or its folder is read-only");
    EXPECT_EQ(JexWriteErrorText(ENOSPC), "the disk is full");
    // No temporary file is left by any of them.
    for (const std::string& name : FolderEntries(dir.path()))
        EXPECT_NE(name.front(), '.') << name;
}

// Names up to the system's limit of 255 bytes are saved too: the temporary name beside them is cut
// to fit.
TEST(JexReplaceFile, LongestNamesAreSaved)
{
    TestDir dir;
    // The lengths step up to the 255-byte limit, where a temporary name built from the target's
    // name would be too long unless it is cut.
    for (std::size_t length : {200u, 247u, 248u, 251u, 255u}) {
        SCOPED_TRACE(length);
        const std::string path = dir / std::string(length, 'n');
        EXPECT_TRUE(JexReplaceFile(path, "first"));
        EXPECT_TRUE(JexReplaceFile(path, "second"));
        EXPECT_EQ(TestDir::Read(path), "second");
        EXPECT_TRUE(CCtrlCmn().SetIniFileValue(path, "A", "B", 1));
        // Each name is removed after its length so that the final check can expect an empty
        // folder.
        std::filesystem::remove(path);
    }
    EXPECT_TRUE(FolderEntries(dir.path()).empty());
}

// Under a file size limit a replacement fails with EFBIG and the program goes on, even in a
// program that left SIGXFSZ as it was (which would otherwise end it at the first write past the
// limit). Run in a child so that the limit and a wrong outcome stay there.
TEST(JexReplaceFile, AFileSizeLimitIsAFailureNotTheEnd)
{
    TestDir dir;
    TestDir::Write(dir / "keep.bin", "old bytes");
    const pid_t child = ::fork();
    if (child == 0) {
        // The default action would end the child at the first write past the limit, so the child
        // exits 0 only if JexReplaceFile turns that write into an EFBIG failure.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit small {};
        // Both the soft and the hard limit are lowered; this affects only the child.
        small.rlim_cur = small.rlim_max = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        errno = 0;
        const bool written = JexReplaceFile(dir / "keep.bin", std::string(100000, 'n'));
        ::_exit(!written && errno == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by SIGXFSZ is not WIFEXITED; the failure message then names the signal.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(TestDir::Read(dir / "keep.bin"), "old bytes");
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"keep.bin"});
    EXPECT_EQ(JexWriteErrorText(EFBIG), "the file would be larger than this system allows");
}

} // namespace
