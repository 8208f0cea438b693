// A communication library that moves nothing: it keeps what the transfer engine handed it, so
// that screen tests can check the command and the list file of every call, and returns the
// result the test asks for.
//
//   JEX_FAKE_NETLINK_DIR      folder where call N leaves callN.cmd (the command) and callN.list
//                             (the list file's bytes as they were during the call)
//   JEX_FAKE_NETLINK_RESULTS  results of the calls in order, comma-separated ("0,6"); the last
//                             one holds for the calls after it; none given: 0

#include <algorithm>
#include <cstdlib>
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

} // namespace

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
    return ResultOfCall(call);
}
