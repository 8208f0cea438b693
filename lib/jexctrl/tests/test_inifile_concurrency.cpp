// Programs writing the same INI file at once: each write replaces the file whole, so a reader
// never sees a damaged file, and writers never lose each other's keys.

#include "CCtrlCmn.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kWrites = 300;
const std::string kOther = "; kept as it is\r\n[OTHER]\r\nodd line without equals\r\n  X = \" spaced \"  \r\n";

pid_t Spawn(int (*body)(const std::string&), const std::string& path)
{
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body(path));
    return pid;
}

int WriteKey(const std::string& path, const char* key)
{
    CCtrlCmn cmn;
    for (int i = 1; i <= kWrites; ++i) {
        if (!cmn.SetIniFileValue(path, "COMMON_INFO", key, i))
            return 1;
    }
    return 0;
}

int WriterA(const std::string& path) { return WriteKey(path, "ACTIVE_A"); }
int WriterB(const std::string& path) { return WriteKey(path, "ACTIVE_B"); }

// Reads until both writers are done; fails on a damaged file or a value that went backwards.
int Reader(const std::string& path)
{
    CCtrlCmn cmn;
    int lastA = 0, lastB = 0;
    while (lastA < kWrites || lastB < kWrites) {
        std::string bytes = TestDir::Read(path);
        if (bytes.compare(0, kOther.size(), kOther) != 0)
            return 2;
        int a = 0, b = 0;
        if (!cmn.GetIniFileValue(path, "COMMON_INFO", "ACTIVE_A", a) ||
            !cmn.GetIniFileValue(path, "COMMON_INFO", "ACTIVE_B", b))
            return 3;
        if (a < lastA || b < lastB)
            return 4;
        lastA = a;
        lastB = b;
    }
    return 0;
}

TEST(IniConcurrency, TwoWritersAndAReaderNeverSeeADamagedFile)
{
    TestDir dir;
    const std::string path = dir / "Orlak.ini";
    TestDir::Write(path, kOther + "[COMMON_INFO]\r\nACTIVE_A=0\r\nACTIVE_B=0\r\n");

    pid_t reader = Spawn(&Reader, path);
    pid_t a = Spawn(&WriterA, path);
    pid_t b = Spawn(&WriterB, path);
    for (pid_t pid : {a, b, reader}) {
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status)) << pid;
        EXPECT_EQ(WEXITSTATUS(status), 0) << (pid == reader ? "reader" : "writer");
    }
    EXPECT_EQ(TestDir::Read(path),
              kOther + "[COMMON_INFO]\r\nACTIVE_A=" + std::to_string(kWrites) + "\r\nACTIVE_B=" + std::to_string(kWrites) + "\r\n");
}

} // namespace
