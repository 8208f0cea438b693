// The INI engine when the system fails it: a system call of the replacement that fails, a lock
// that cannot be had or is held too long, another user's file, and paths that are no files.
// A write either happens whole or fails (result 0) with the file as it was; a read of something
// that is no file ends at once.

#include "CCtrlCmn.h"
#include "CIniFileImage.h"
#include "TestDir.h"
#include "detail/IniText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kOriginal = "[COMMON_INFO]\r\nACTIVE=1\r\n";

// Puts the engine's system calls back as they were when the test ends.
class CallsSwap {
public:
    CallsSwap() : m_saved(IniText::SystemFileCalls()) {}
    ~CallsSwap() { IniText::SystemFileCalls() = m_saved; }
    CallsSwap(const CallsSwap&) = delete;
    CallsSwap& operator=(const CallsSwap&) = delete;

private:
    IniText::FileCalls m_saved;
};

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

struct Fault {
    const char* name;
    void (*inject)(IniText::FileCalls& calls);
};

const Fault kFaults[] = {
    // No lock support where the folder lies (a network file system).
    {"LockNotSupported",
     [](IniText::FileCalls& c) { c.flock = [](int, int) { errno = ENOLCK; return -1; }; }},
    {"LockRefused", [](IniText::FileCalls& c) { c.flock = [](int, int) { errno = EBADF; return -1; }; }},
    {"FlushFails", [](IniText::FileCalls& c) { c.fsync = [](int) { errno = EIO; return -1; }; }},
    // A close that reports a failed delayed write; the descriptor is gone all the same.
    {"CloseFails",
     [](IniText::FileCalls& c) {
         c.close = [](int fd) {
             ::close(fd);
             errno = EIO;
             return -1;
         };
     }},
    {"RenameFails",
     [](IniText::FileCalls& c) { c.rename = [](const char*, const char*) { errno = EXDEV; return -1; }; }},
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class IniFault : public ::testing::TestWithParam<Fault> {};

TEST_P(IniFault, TheWriteFailsAndTheFileStaysAsItWas)
{
    TestDir dir;
    const std::string path = dir / "Orlak.ini";
    TestDir::Write(path, kOriginal);
    CallsSwap swap;
    GetParam().inject(IniText::SystemFileCalls());
    CCtrlCmn cmn;
    EXPECT_FALSE(cmn.SetIniFileValue(path, "COMMON_INFO", "ACTIVE", 2));
    EXPECT_FALSE(cmn.SetIniFileString(path, "NEW", "KEY", "value"));
    EXPECT_FALSE(cmn.DelScrOrKeyIniFile(path, "COMMON_INFO", "ACTIVE"));
    EXPECT_FALSE(cmn.SetIniFileValue(dir / "New.ini", "COMMON_INFO", "ACTIVE", 2));
    EXPECT_EQ(TestDir::Read(path), kOriginal);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Orlak.ini"});  // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(SystemCalls, IniFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST(IniLock, AWriteWaitsForALockHeldElsewhereOnlyForALimitedTime)
{
    TestDir dir;
    const std::string path = dir / "Orlak.ini";
    TestDir::Write(path, kOriginal);
    // Another program's lock on the folder, held longer than any write waits (released in
    // the end, so that even a write that would wait for it cannot hang the test).
    const int holder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    std::atomic<bool> done{false};
    std::thread release([holder, &done] {
        const auto until = Clock::now() + IniText::kLockWait + 10s;
        while (!done && Clock::now() < until)
            std::this_thread::sleep_for(20ms);
        ::close(holder);
    });

    CCtrlCmn cmn;
    const auto start = Clock::now();
    const bool written = cmn.SetIniFileValue(path, "COMMON_INFO", "ACTIVE", 2);
    const auto took = Clock::now() - start;
    EXPECT_FALSE(written);
    EXPECT_GE(took, IniText::kLockWait - 100ms);
    EXPECT_LT(took, IniText::kLockWait + 1500ms);
    EXPECT_EQ(TestDir::Read(path), kOriginal);
    done = true;
    release.join();

    // Once the lock is free, writes go ahead.
    EXPECT_TRUE(cmn.SetIniFileValue(path, "COMMON_INFO", "ACTIVE", 3));
    EXPECT_EQ(TestDir::Read(path), "[COMMON_INFO]\r\nACTIVE=3\r\n");
}

// A write by one user of a file that belongs to another keeps the owner, group and mode.
TEST(IniOwner, AReplacementKeepsOwnerGroupAndMode)
{
    TestDir dir;
    const std::string path = dir / "Orlak.ini";
    TestDir::Write(path, kOriginal);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    uid_t owner = before.st_uid;
    gid_t group = before.st_gid;
    if (::geteuid() == 0) {
        // Only the superuser can give a file away; other users see the call asked for below.
        owner = 4321;
        group = 4322;
        ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    }
    static uid_t s_askedOwner;
    static gid_t s_askedGroup;
    s_askedOwner = uid_t(-2);
    s_askedGroup = gid_t(-2);
    CallsSwap swap;
    IniText::SystemFileCalls().fchown = [](int fd, uid_t u, gid_t g) {
        s_askedOwner = u;
        s_askedGroup = g;
        return ::fchown(fd, u, g);
    };

    CCtrlCmn cmn;
    ASSERT_TRUE(cmn.SetIniFileValue(path, "COMMON_INFO", "ACTIVE", 2));
    EXPECT_EQ(TestDir::Read(path), "[COMMON_INFO]\r\nACTIVE=2\r\n");
    EXPECT_EQ(s_askedOwner, owner);
    EXPECT_EQ(s_askedGroup, group);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written in place
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, group);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
}

// Runs a read in a child process so that a read that never ends cannot hang the test: the child
// is stopped by its id after a few seconds. The child's exit code: 0 when the read was refused
// with the expected errno, 1 otherwise; -1 when it had to be stopped.
int ReadInChild(const std::string& path, int expectedErrno)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        CCtrlCmn cmn;
        std::string text;
        CStringList keys;
        CIniFileImage image;
        bool ok = !cmn.GetIniFileString(path, "COMMON_INFO", "ACTIVE", text);
        std::string bytes;
        ok = ok && !IniText::ReadFile(path, bytes) && errno == expectedErrno && bytes.empty();
        cmn.GetIniFileKeyList(path, "COMMON_INFO", keys);
        ok = ok && keys.empty() && !image.Load(path);
        ::_exit(ok ? 0 : 1);
    }
    const auto deadline = Clock::now() + 5s;
    int status = 0;
    while (Clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(20ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

TEST(IniReaders, OnlyRegularFilesOfABoundedSizeAreRead)
{
    TestDir dir;
    const std::string fifo = dir / "Fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir / "Huge.ini";
    TestDir::Write(huge, kOriginal);
    ASSERT_EQ(::truncate(huge.c_str(), off_t(IniText::kMaxFileSize) + 1), 0);  // sparse: no disk used
    struct Case {
        std::string path;
        int expectedErrno;
    };
    for (const Case& c : {Case{fifo, EINVAL}, Case{"/dev/zero", EINVAL}, Case{dir.path(), EINVAL},
                          Case{huge, EFBIG}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ReadInChild(c.path, c.expectedErrno), 0);
    }
    // A file of the largest size taken is still read.
    ASSERT_EQ(::truncate(huge.c_str(), off_t(IniText::kMaxFileSize)), 0);
    std::string text;
    EXPECT_TRUE(CCtrlCmn().GetIniFileString(huge, "COMMON_INFO", "ACTIVE", text));
    EXPECT_EQ(text, "1");
}

} // namespace
