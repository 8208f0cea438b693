// Stands in for a tool program in the tool runner's tests: ends with the exit code it is given,
// after a file appears when asked to wait, and can note where and with what it was started.
// Usage: jex_test_exit <exit code> [--wait <file>] [--report <file>] [--spam <bytes>] [--done <file>]
// With --done it writes that file just before it ends, so that a test can tell it ran to its end.
// It gives up waiting after 30 s (exit code 99), so that a test that fails never leaves it behind.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 98;
    const int code = std::atoi(argv[1]);
    const char* wait = nullptr;
    const char* report = nullptr;
    const char* done = nullptr;
    long spam = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--wait") == 0)
            wait = argv[i + 1];
        else if (std::strcmp(argv[i], "--report") == 0)
            report = argv[i + 1];
        else if (std::strcmp(argv[i], "--spam") == 0)
            spam = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--done") == 0)
            done = argv[i + 1];
    }
    if (report) {
        if (FILE* out = std::fopen(report, "w")) {
            char cwd[4096] = {};
            std::fprintf(out, "%s\n", ::getcwd(cwd, sizeof cwd) ? cwd : "?");
            for (int i = 1; i < argc; ++i)
                std::fprintf(out, "%s\n", argv[i]);
            std::fclose(out);
        }
    }
    // Output that nobody reads must not stop a program.
    for (long i = 0; i < spam; ++i)
        std::fputc(i + 1 == spam ? '\n' : ' ', stdout);
    std::fflush(stdout);
    if (wait) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (::access(wait, F_OK) != 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return 99;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (done) {
        if (FILE* out = std::fopen(done, "w"))
            std::fclose(out);
    }
    return code;
}
