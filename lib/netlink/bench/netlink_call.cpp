// Loads the communication library the way the suite does and makes one call with the command
// given as the only argument; prints the result and the library's messages. The benchmark
// scripts time it against curl and socat.

#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: netlink_call LIBRARY COMMAND\n");
        return 2;
    }
    void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "NETLINK.DLL loading failed.\n");
        return 2;
    }
    auto init = reinterpret_cast<int (*)(char*, int)>(::dlsym(library, "InitNETLINK"));
    if (!init) {
        std::fprintf(stderr, "InitNETLINK No Entry\n");
        ::dlclose(library);
        return 2;
    }
    const std::string command = argv[2];
    std::vector<char> writable(command.begin(), command.end());
    writable.push_back('\0');
    const int result = init(writable.data(), 0);
    ::dlclose(library);
    std::printf("InitNETLINK: %d\n", result);
    return result == 0 ? 0 : 1;
}
