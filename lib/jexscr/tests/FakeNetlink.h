#pragma once
// Test side of the fake communication library (fake_netlink.cpp): points the transfer engine at
// it and reads back what each call was given.

#include "CEcrTransfer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct FakeNetlinkCall {
    std::string command;
    std::string list;  // the list file's bytes during the call
};

class FakeNetlink {
public:
    // Calls are recorded in `folder` (made when missing); results as JEX_FAKE_NETLINK_RESULTS.
    explicit FakeNetlink(const std::filesystem::path& folder, const std::string& results = "0",
                         const std::string& library = JEX_FAKE_NETLINK)
        : m_folder(folder), m_previous(CEcrTransfer::LibraryPath())
    {
        std::filesystem::create_directories(folder);
        setenv("JEX_FAKE_NETLINK_DIR", folder.c_str(), 1);
        SetResults(results);
        CEcrTransfer::SetLibraryPath(library);
    }
    ~FakeNetlink()
    {
        CEcrTransfer::SetLibraryPath(m_previous);
        unsetenv("JEX_FAKE_NETLINK_DIR");
        unsetenv("JEX_FAKE_NETLINK_RESULTS");
        unsetenv("JEX_FAKE_NETLINK_MESSAGE");
        unsetenv("JEX_FAKE_NETLINK_BUSY_MS");
        unsetenv("JEX_FAKE_NETLINK_DELIVER");
    }
    FakeNetlink(const FakeNetlink&) = delete;
    FakeNetlink& operator=(const FakeNetlink&) = delete;

    void SetResults(const std::string& results) { setenv("JEX_FAKE_NETLINK_RESULTS", results.c_str(), 1); }
    // The library's reason of a failed call (NetlinkLastMessage).
    void SetMessage(const std::string& message) { setenv("JEX_FAKE_NETLINK_MESSAGE", message.c_str(), 1); }
    // Each call takes this long and reports its progress, so that it can be cancelled.
    void SetBusy(int milliseconds) { setenv("JEX_FAKE_NETLINK_BUSY_MS", std::to_string(milliseconds).c_str(), 1); }
    // Journal files a successful call receives come from this folder (the ECR's side).
    void SetDeliver(const std::filesystem::path& folder) { setenv("JEX_FAKE_NETLINK_DELIVER", folder.c_str(), 1); }

    std::vector<FakeNetlinkCall> Calls() const
    {
        std::vector<FakeNetlinkCall> calls;
        for (int n = 1;; ++n) {
            const std::filesystem::path stem = m_folder / ("call" + std::to_string(n));
            std::ifstream command(stem.string() + ".cmd", std::ios::binary);
            if (!command)
                break;
            std::ifstream list(stem.string() + ".list", std::ios::binary);
            std::ostringstream c, l;
            c << command.rdbuf();
            l << list.rdbuf();
            calls.push_back({c.str(), l.str()});
        }
        return calls;
    }

private:
    std::filesystem::path m_folder;
    std::string m_previous;
};
