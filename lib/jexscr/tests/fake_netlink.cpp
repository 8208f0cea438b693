// A communication library that moves nothing: it keeps what the transfer engine handed it, so
// that screen tests can check the command and the list file of every call, and returns the
// result the test asks for.
//
//   JEX_FAKE_NETLINK_DIR      folder where call N leaves callN.cmd (the command) and callN.list
//                             (the list file's bytes as they were during the call)
//   JEX_FAKE_NETLINK_RESULTS  results of the calls in order, comma-separated ("0,6"); the last
//                             one holds for the calls after it; none given: 0
//   JEX_FAKE_NETLINK_MESSAGE  what NetlinkLastMessage says after a failed call
//   JEX_FAKE_NETLINK_BUSY_MS  how long a call takes, telling its progress callback every 50 ms
//                             (one file, 1000 bytes, a tenth more each time); a callback that
//                             asks to stop ends the call with 7
//   JEX_FAKE_NETLINK_DELIVER  a folder standing for the ECR: a journal line ("Z,nnnn,PATH") of a
//                             call that succeeds gets the file of PATH's name from there

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The library is loaded and released for every call, so calls are counted by the files left.
int NextCall(const char* dir)
{
    int call = 1;
    while (dir && std::ifstream(std::string(dir) + "/call" + std::to_string(call) + ".cmd"))
        ++call;
    return call;
}

std::string ListPath(const std::string& command)
{
    if (!command.empty() && command[0] == '"') {
        const std::size_t end = command.find('"', 1);
        return command.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
    return command.substr(0, command.find(" -l"));
}

int ResultOfCall(int call)
{
    const char* results = std::getenv("JEX_FAKE_NETLINK_RESULTS");
    if (!results || !*results)
        return 0;
    std::vector<int> values;
    std::stringstream items(results);
    std::string item;
    while (std::getline(items, item, ','))
        values.push_back(std::atoi(item.c_str()));
    if (values.empty())
        return 0;
    return values[std::min<std::size_t>(call - 1, values.size() - 1)];
}

struct Progress {
    int fileIndex;
    int fileCount;
    const char* localPath;
    long long bytesDone;
    long long bytesTotal;
};
using ProgressCallback = int (*)(const Progress*, void*);

thread_local ProgressCallback t_progress = nullptr;
thread_local void* t_context = nullptr;
thread_local std::string t_message;

// A call that takes its time; 7 when the callback asked to stop it.
int Busy(const std::string& command)
{
    const char* busy = std::getenv("JEX_FAKE_NETLINK_BUSY_MS");
    if (!busy || !*busy)
        return 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(busy));
    const std::string path = ListPath(command);
    for (long long done = 0; std::chrono::steady_clock::now() < end; done = std::min(done + 100, 1000LL)) {
        const Progress progress{0, 1, path.c_str(), done, 1000};
        if (t_progress && t_progress(&progress, t_context) != 0)
            return 7;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

// Copies each journal file the list asks for from the delivery folder to its local path.
void Deliver(const std::string& command)
{
    const char* from = std::getenv("JEX_FAKE_NETLINK_DELIVER");
    if (!from || !*from)
        return;
    std::ifstream list(ListPath(command), std::ios::binary);
    std::string line;
    while (std::getline(list, line)) {
        if (line.size() < 7 || line.compare(0, 2, "Z,") != 0)
            continue;
        const std::string local = line.substr(7);
        const std::string name = local.substr(local.find_last_of('/') + 1);
        std::ifstream in(std::string(from) + "/" + name, std::ios::binary);
        if (in)
            std::ofstream(local, std::ios::binary) << in.rdbuf();
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) void SetNETLINKProgress(ProgressCallback callback, void* context)
{
    t_progress = callback;
    t_context = context;
}

extern "C" __attribute__((visibility("default"))) const char* NetlinkLastMessage()
{
    return t_message.c_str();
}

extern "C" __attribute__((visibility("default"))) int InitNETLINK(char* command, int)
{
    const char* dir = std::getenv("JEX_FAKE_NETLINK_DIR");
    const int call = NextCall(dir);
    const std::string text = command ? command : "";
    if (dir) {
        const std::string stem = std::string(dir) + "/call" + std::to_string(call);
        std::ofstream(stem + ".cmd", std::ios::binary) << text;
        std::ifstream list(ListPath(text), std::ios::binary);
        std::ofstream copy(stem + ".list", std::ios::binary);
        if (list)
            copy << list.rdbuf();
    }
    if (Busy(text) == 7) {
        t_message = "stopped by the operator";
        return 7;
    }
    const int result = ResultOfCall(call);
    if (result == 0)
        Deliver(text);
    const char* message = std::getenv("JEX_FAKE_NETLINK_MESSAGE");
    t_message = result != 0 && message ? message : "";
    return result;
}
