/*
 * Helpers shared by the library's tests. ScratchDir gives each test a fresh temporary folder that
 * is removed on destruction. BranchFixture uses it, together with a Netlink that loads the library
 * with dlopen and resolves its entry points, to lay out a branch's program folder, profile and
 * numbered list files and to build the command string a transfer takes. Child spawns a helper
 * process, optionally capturing its standard output through a pipe, and stops it by pid in its
 * destructor. FreePort, PortAnswers and SilentListener work on loopback TCP ports, and WaitUntil
 * polls a condition up to a time limit.
 */
#pragma once
// What the communication library's tests share: a scratch folder per test, free loopback ports,
// child processes (FTP server, simulator, socat) that are always stopped by their id, the
// library loaded the way the suite loads it, and small file helpers.

#include "NetlinkApi.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Declared here so posix_spawn can hand the test's own environment to each child.
extern char** environ;

namespace nettest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Every failure case must end well within this.
inline constexpr auto kFailureBound = 15s;

// Takes a unique folder from mkdtemp under the system temp folder; failure aborts the test binary
// rather than letting a test run without a folder.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "jexnet.XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
    }
    // remove_all with an error_code does not throw, so destruction cannot fail on a folder that is
    // already gone or busy.
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return m_path; }
    // Plain string joining with "/", so name may hold subfolders, as in m_dir / "ECR
    // Def/Eastgate/PROGRAM".
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    // Parent folders are created first, so a path deep inside the scratch folder can be written
    // directly.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ReadFile(const std::string& path) {
    // A missing or unreadable file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Names in a folder, to see that nothing half-written (no temporary file) stays behind.
inline std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    // directory_iterator throws when the folder does not exist. Sorting makes the result
    // comparable with a literal list whatever order the filesystem returns.
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every byte value, in a pseudo-random order, so that line-end or NUL handling shows.
inline std::string BinaryBytes(std::size_t size, unsigned seed = 7) {
    // The first 256 bytes are 0 to 255 in order, and later ones come from a fixed-seed mt19937.
    // The same size and seed therefore give the same bytes, so a test can rebuild what it expects.
    // A size under 256 holds only some of the values.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char(i < 256 ? i : random() & 0xFF);
    return bytes;
}

// One CRLF-ended record per number; record 1 is "1:P1001:00000000:PLU 1,1,105".
inline std::string ProgramText(int records) {
    std::string text;
    for (int i = 1; i <= records; ++i)
        text += "1:P" + std::to_string(1000 + i) + ":00000000:PLU " + std::to_string(i) + ",1," +
                std::to_string(i * 105) + "\r\n";
    return text;
}

// A loopback port that nobody listens on at this moment.
inline std::uint16_t FreePort() {
    // Binding to port 0 lets the system pick a free port, which getsockname reads back; the socket
    // is then closed so the port is free for the caller.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    ::close(fd);
    return ntohs(address.sin_port);
}

inline bool PortAnswers(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // Blocking connect: true only when something accepts on the loopback port at that moment.
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// A loopback listener that takes connections (the system completes them) and never says a word.
class SilentListener {
public:
    SilentListener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // A backlog of 8 lets the system complete up to that many connections although accept is
        // never called; the port is chosen by the system and read back.
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_fd, 8) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(m_fd); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::uint16_t port() const { return m_port; }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

// A child process, stopped by its id (SIGTERM, then SIGKILL) whatever way the test ends.
class Child {
public:
    // argv[0] is used as a path as it stands; posix_spawn does no PATH search.
    Child(const std::vector<std::string>& argv, bool captureOut, bool quiet = false) {
        std::vector<char*> args;
        for (const auto& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int out[2] = {-1, -1};
        if (captureOut) {
            // Both pipe ends are close-on-exec; the copy dup2 makes onto fd 1 in the child is not,
            // so only the child's stdout stays open in it.
            if (::pipe2(out, O_CLOEXEC) != 0)
                std::abort();
            posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        }
        if (quiet)
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int err = ::posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (captureOut) {
            ::close(out[1]);
            m_out = out[0];
        }
        // A failed spawn leaves m_pid at -1, so Running() is false and Stop() returns -1.
        if (err != 0)
            m_pid = -1;
    }
    ~Child() {
        Stop();
        if (m_out >= 0)
            ::close(m_out);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return m_pid; }
    bool Running() {
        if (m_pid <= 0)
            return false;
        int status = 0;
        // Reaps without blocking and records the exit code; a death by signal is stored as 128
        // plus the signal number, so SIGTERM gives 143 on Linux.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return false;
        }
        return true;
    }
    // The exit code after a stop (or -1 when it did not end by itself or by SIGTERM).
    int Stop() {
        // A second call, including the destructor's, returns the code the first one stored.
        if (m_pid <= 0)
            return m_exit;
        ::kill(m_pid, SIGCONT);
        ::kill(m_pid, SIGTERM);
        const auto deadline = Clock::now() + 5s;
        int status = 0;
        // Polls every 10 ms for up to 5 s, then sends SIGKILL and waits without limit, so a stop
        // ends within about 5 s plus the kill.
        while (Clock::now() < deadline) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return m_exit;
            }
            std::this_thread::sleep_for(10ms);
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        m_exit = -1;
        return m_exit;
    }
    // One line of the child's output, waiting at most `wait`; empty when none came.
    std::string ReadLine(std::chrono::milliseconds wait) {
        const auto deadline = Clock::now() + wait;
        std::string line;
        while (m_out >= 0 && Clock::now() < deadline) {
            pollfd pfd{m_out, POLLIN, 0};
            if (::poll(&pfd, 1, 50) <= 0)
                continue;
            // Reads one byte at a time so nothing after the newline is taken from the pipe and the
            // next call still sees it; a timeout or end-of-file discards a partial line.
            char c = 0;
            if (::read(m_out, &c, 1) != 1)
                break;
            if (c == '\n')
                return line;
            line += c;
        }
        return std::string();
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_exit = -1;
};

template <typename Predicate>
bool WaitUntil(Predicate ready, std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    while (Clock::now() < deadline) {
        if (ready())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    // One last check after the deadline, so a condition met during the final sleep still counts.
    return ready();
}

// The library, loaded by path as the suite loads it.
class Netlink {
public:
    Netlink() {
        // JEX_NETLINK_SO is a path supplied by the build; RTLD_NOW resolves every symbol at load,
        // so an unresolved one shows as a failed load.
        m_handle = ::dlopen(JEX_NETLINK_SO, RTLD_NOW | RTLD_LOCAL);
        if (m_handle) {
            m_init = reinterpret_cast<int (*)(char*, int)>(::dlsym(m_handle, "InitNETLINK"));
            m_last = reinterpret_cast<const char* (*)()>(::dlsym(m_handle, "NetlinkLastMessage"));
            m_setProgress = reinterpret_cast<SetProgressEntry>(::dlsym(m_handle, "SetNETLINKProgress"));
        }
    }
    ~Netlink() {
        if (m_handle)
            ::dlclose(m_handle);
    }
    Netlink(const Netlink&) = delete;
    Netlink& operator=(const Netlink&) = delete;
    // The progress entry is optional: SetProgress returns false when the library does not export
    // it.
    bool Loaded() const { return m_init && m_last; }

    // The progress callback of this thread's calls (null: none).
    using ProgressCallback = int (*)(const NetlinkProgress*, void*);
    bool SetProgress(ProgressCallback callback, void* context) const {
        if (!m_setProgress)
            return false;
        m_setProgress(callback, context);
        return true;
    }

    struct Call {
        int result = -1;
        std::string message;
        std::chrono::milliseconds took{0};
    };
    // Requires Loaded(). The command is copied into a NUL-terminated buffer because InitNETLINK
    // takes a char*. The message is read right after the call, and took covers the call alone.
    Call Run(const std::string& command) const {
        std::vector<char> writable(command.begin(), command.end());
        writable.push_back('\0');
        const auto start = Clock::now();
        Call call;
        call.result = m_init(writable.data(), 0);
        call.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        call.message = m_last();
        return call;
    }

private:
    void* m_handle = nullptr;
    int (*m_init)(char*, int) = nullptr;
    const char* (*m_last)() = nullptr;
    using SetProgressEntry = void (*)(ProgressCallback, void*);
    SetProgressEntry m_setProgress = nullptr;
};

// Keeps a path with spaces, such as one under "ECR Def", as one argument of the command.
inline std::string Quote(const std::string& path) { return "\"" + path + "\""; }

// A branch's profile with the communication settings the library reads.
struct ProfileValues {
    std::string comPort;
    std::string speed = "115200";
    std::string ip = "127.0.0.1";
    // Empty by default; the NetSettings test expects an empty FTP port to load as 21.
    std::string ftpPort;
    std::string ecrItems = "ON,Till 1,user,pass";
    std::string cfFolder;
};

inline void WriteProfile(const std::string& path, const ProfileValues& v) {
    // CRLF lines. ECR01 is written twice: under [TCP_IP] with ecrItems, and under [TCP/IP] with
    // the IP address, next to FTPPORT01.
    std::string text = "[SYSTEM]\r\nCOMMUNICATION=2\r\n[INLINE]\r\nTARGET=1\r\n[ONLINE]\r\n";
    text += "COM=" + v.comPort + "\r\nSPEED=" + v.speed + "\r\nTEL=0\r\n";
    text += "[TCP_IP]\r\nECR01=" + v.ecrItems + "\r\n";
    text += "[TCP/IP]\r\nECR01=" + v.ip + "\r\nFTPPORT01=" + v.ftpPort + "\r\n";
    text += "[CF]\r\nFOLDER_AUTOPGM=" + v.cfFolder + "\r\n";
    WriteFile(path, text);
}

// A branch as the transfer engine sees it: its profile, its program folder, a list file.
class BranchFixture : public ::testing::Test {
protected:
    BranchFixture() {
        // m_dir is constructed before this body runs, so every test starts with an empty program
        // folder and ECR folder inside it.
        fs::create_directories(Pgm());
        fs::create_directories(Ecr());
    }
    std::string Pgm() const { return m_dir / "ECR Def/Eastgate/PROGRAM"; }
    std::string Ecr() const { return m_dir / "ecr"; }
    std::string Profile() const { return m_dir / "ECR Def/Eastgate/MZ4150.ini"; }
    std::string PgmFile(const std::string& name) const { return Pgm() + "/" + name; }
    std::string List(const std::string& lines) {
        // Each call writes a new file, _$C1_1, then _$C1_2 and so on, so earlier lists stay as
        // they were.
        const std::string path = m_dir / ("_$C1_" + std::to_string(++m_lists));
        WriteFile(path, lines);
        return path;
    }
    // The program transfer's command for a line letter, with ECR 1 for the network lines.
    std::string Command(const std::string& list, char line, bool receiveText = false) const {
        // Line 'f' gives "list" -lf -d"profile" -t1 -nuser -ppass -i, while line 'c' gives only
        // "list" -lc -d"profile".
        std::string command = Quote(list) + " -l" + line + " -d" + Quote(Profile());
        if (line == 'i' || line == 'f')
            command += " -t1";
        if (line == 'f')
            command += " -nuser -ppass";
        if (line != 'c')
            command += " -i";
        if (receiveText)
            command += " -T";
        return command;
    }

    // Declared first, so it is destroyed last: the library is unloaded before the scratch folder
    // is removed.
    ScratchDir m_dir;
    Netlink m_netlink;
    int m_lists = 0;
};

}  // namespace nettest
