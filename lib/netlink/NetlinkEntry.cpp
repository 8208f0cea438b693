// The library's C entry. Nothing may escape it: an exception or a failure becomes a non-zero
// result, since the caller is a program that cannot tell a crash of ours from its own.

#include "CNetlink.h"
#include "NetlinkApi.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {
// Per-thread state, so callers on different threads keep separate messages and callbacks; the
// pointer NetlinkLastMessage returns points into this string.
thread_local std::string t_lastMessage;
thread_local NetlinkProgressCallback t_progress = nullptr;
thread_local void* t_progressContext = nullptr;
}

extern "C" __attribute__((visibility("default"))) int InitNETLINK(char* command, int /*reserved*/) {
    // Cleared first, so that a call that succeeds leaves "".
    t_lastMessage.clear();
    if (!command) {
        t_lastMessage = "command refused: no command";
        std::fprintf(stderr, "NETLINK: %s\n", t_lastMessage.c_str());
        return NETLINK_E_COMMAND;
    }
    try {
        CNetProgress progress(t_progress, t_progressContext);
        // The progress adapter is always built, but Run gets it only when a callback is set;
        // otherwise Run gets null.
        const CNetlink::Result result =
            CNetlink().Run(std::string_view(command, std::strlen(command)), t_progress ? &progress : nullptr);
        // Each message is printed on its own line and also joined with newlines, so messages "a"
        // and "b" leave "a\nb".
        for (const std::string& line : result.messages) {
            std::fprintf(stderr, "NETLINK: %s\n", line.c_str());
            if (!t_lastMessage.empty())
                t_lastMessage += '\n';
            t_lastMessage += line;
        }
        return result.code;
    } catch (const std::exception& error) {
        // Both kinds of exception fall through to the shared print and the NETLINK_E_INTERNAL
        // result.
        t_lastMessage = std::string("internal error: ") + error.what();
    } catch (...) {
        t_lastMessage = "internal error";
    }
    std::fprintf(stderr, "NETLINK: %s\n", t_lastMessage.c_str());
    return NETLINK_E_INTERNAL;
}

extern "C" __attribute__((visibility("default"))) const char* NetlinkLastMessage(void) {
    return t_lastMessage.c_str();
}

extern "C" __attribute__((visibility("default"))) void SetNETLINKProgress(NetlinkProgressCallback callback,
                                                                          void* context) {
    t_progress = callback;
    // A null callback also drops the context, so an old context is never kept without a callback.
    t_progressContext = callback ? context : nullptr;
}
