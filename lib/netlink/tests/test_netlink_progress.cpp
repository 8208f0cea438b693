// What a caller hears while a call runs (SetNETLINKProgress) and how it stops one: on the
// Inline line against the ECR simulator, and on the CF card line.

#include "NetTestSupport.h"

#include <mutex>

namespace {

using namespace nettest;

// What the callback was told, and when it asks to stop: after `stopAfter` of waiting, or once
// `stopAtBytes` of a file have moved (negative: never).
struct Listener {
    std::chrono::milliseconds stopAfter{-1};
    long long stopAtBytes = -1;
    Clock::time_point start = Clock::now();
    Clock::time_point stopAsked{};
    std::vector<NetlinkProgress> heard;
    std::vector<std::string> paths;

    static int Callback(const NetlinkProgress* progress, void* context) {
        auto* self = static_cast<Listener*>(context);
        self->heard.push_back(*progress);
        self->paths.emplace_back(progress->localPath);
        const bool stop = (self->stopAfter.count() >= 0 && Clock::now() - self->start >= self->stopAfter) ||
                          (self->stopAtBytes >= 0 && progress->bytesDone >= self->stopAtBytes);
        if (stop && self->stopAsked == Clock::time_point{})
            self->stopAsked = Clock::now();
        return stop ? 1 : 0;
    }
};

class ProgressTransfer : public BranchFixture {
protected:
    ProgressTransfer() { WriteProfile(Profile(), {"", "115200", "127.0.0.1", "", "ON,Till 1,user,pass", Ecr()}); }
    ~ProgressTransfer() override {
        m_netlink.SetProgress(nullptr, nullptr);
        ::unsetenv("JEX_NETLINK_INLINE_PORT");
    }

    std::unique_ptr<Child> StartSim(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> argv = {JEX_ECRSIM, "--dir", Ecr(), "--tcp", "0"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        auto sim = std::make_unique<Child>(argv, true);
        const std::string ready = sim->ReadLine(10s);
        EXPECT_EQ(ready.rfind("READY tcp 127.0.0.1 ", 0), 0u) << ready;
        ::setenv("JEX_NETLINK_INLINE_PORT", ready.substr(ready.find_last_of(' ') + 1).c_str(), 1);
        return sim;
    }
    // Runs the command with the listener and checks that a stop it asked for ended the call
    // within a second.
    Netlink::Call RunStopped(const std::string& command, Listener& listener) {
        EXPECT_TRUE(m_netlink.SetProgress(&Listener::Callback, &listener));
        listener.start = Clock::now();
        const Netlink::Call call = m_netlink.Run(command);
        EXPECT_NE(listener.stopAsked, Clock::time_point{});
        EXPECT_LT(Clock::now() - listener.stopAsked, 1s);
        EXPECT_EQ(call.result, NETLINK_E_STOPPED);
        EXPECT_EQ(call.message, "stopped by the operator");
        return call;
    }
};

TEST_F(ProgressTransfer, EveryFileAndItsBytesAreReportedInOrder) {
    ASSERT_TRUE(m_netlink.Loaded());
    auto sim = StartSim();
    const std::string data = BinaryBytes(900 * 1024 + 5);  // four blocks of 256 KiB
    WriteFile(PgmFile("FILE001P.TXT"), ProgramText(20));
    WriteFile(PgmFile("FILE020P.DAT"), data);
    Listener listener;
    ASSERT_TRUE(m_netlink.SetProgress(&Listener::Callback, &listener));
    auto call = m_netlink.Run(Command(List("S,0000," + Quote(PgmFile("FILE001P.TXT")) + "\nS,0000," +
                                           Quote(PgmFile("FILE020P.DAT")) + "\n"),
                                      'i'));
    ASSERT_EQ(call.result, 0) << call.message;
    ASSERT_FALSE(listener.heard.empty());
    // Each file is announced with its size before its bytes; the bytes only grow, up to the size.
    long long lastDone = -1;
    int lastIndex = 0;
    for (std::size_t i = 0; i < listener.heard.size(); ++i) {
        const NetlinkProgress& p = listener.heard[i];
        EXPECT_EQ(p.fileCount, 2);
        ASSERT_GE(p.fileIndex, lastIndex);
        if (p.fileIndex != lastIndex)
            lastDone = -1;
        lastIndex = p.fileIndex;
        EXPECT_EQ(listener.paths[i], p.fileIndex == 0 ? PgmFile("FILE001P.TXT") : PgmFile("FILE020P.DAT"));
        EXPECT_GE(p.bytesDone, lastDone);
        lastDone = p.bytesDone;
        if (p.fileIndex == 1) {
            EXPECT_EQ(p.bytesTotal, (long long)data.size());
            EXPECT_LE(p.bytesDone, (long long)data.size());
        }
    }
    EXPECT_EQ(lastIndex, 1);
    // Blocks that follow each other faster than the callback's interval are told together, but
    // the end of each file is always told.
    EXPECT_EQ(lastDone, (long long)data.size());

    SCOPED_TRACE("a receive learns the size from the ECR");
    listener = Listener{};
    fs::remove(PgmFile("FILE020P.DAT"));
    call = m_netlink.Run(Command(List("R,0020," + Quote(PgmFile("FILE020P.DAT")) + "\n"), 'i'));
    ASSERT_EQ(call.result, 0) << call.message;
    ASSERT_FALSE(listener.heard.empty());
    EXPECT_EQ(listener.heard.front().bytesTotal, -1);
    EXPECT_EQ(listener.heard.back().bytesTotal, (long long)data.size());
    EXPECT_EQ(ReadFile(PgmFile("FILE020P.DAT")), data);
}

TEST_F(ProgressTransfer, AStopEndsACallThatWaitsForASilentEcrWithinASecond) {
    auto sim = StartSim({"--silent"});
    WriteFile(PgmFile("FILE001P.TXT"), "1");
    Listener listener;
    listener.stopAfter = 500ms;
    RunStopped(Command(List("S,0000," + Quote(PgmFile("FILE001P.TXT")) + "\n"), 'i'), listener);
    // While it waited the callback was asked several times, not only once at the start.
    EXPECT_GE(listener.heard.size(), 3u);
}

TEST_F(ProgressTransfer, AStoppedReceiveLeavesTheOlderFileAndNoPartOfTheNewOne) {
    // The ECR stops answering in the middle of the file; the operator stops the wait.
    WriteFile(Ecr() + "/FILE020P.DAT", BinaryBytes(3 * 1024 * 1024, 4));
    WriteFile(PgmFile("FILE020P.DAT"), "the PC's own copy");
    auto sim = StartSim({"--stop-after", "5"});
    Listener listener;
    listener.stopAfter = 1500ms;
    RunStopped(Command(List("R,0020," + Quote(PgmFile("FILE020P.DAT")) + "\n"), 'i'), listener);
    EXPECT_EQ(ReadFile(PgmFile("FILE020P.DAT")), "the PC's own copy");
    EXPECT_EQ(Names(Pgm()), std::vector<std::string>{"FILE020P.DAT"});
}

TEST_F(ProgressTransfer, AStoppedCardCopyLeavesNothingOnTheCard) {
    const std::string data = BinaryBytes(2 * 1024 * 1024, 5);
    WriteFile(PgmFile("FILE020P.DAT"), data);
    WriteFile(PgmFile("FILE021P.DAT"), "second");
    Listener listener;
    listener.stopAtBytes = 0;
    RunStopped(Command(List("S,FILE020P.020," + Quote(PgmFile("FILE020P.DAT")) + "\nS,FILE021P.021," +
                            Quote(PgmFile("FILE021P.DAT")) + "\n"),
                       'c'),
               listener);
    EXPECT_EQ(Names(Ecr()), std::vector<std::string>{});
}

TEST_F(ProgressTransfer, ACallerWithoutACallbackIsNeverStopped) {
    // The callback belongs to the thread that set it: a call on another thread runs as before.
    Listener listener;
    listener.stopAfter = 0ms;
    ASSERT_TRUE(m_netlink.SetProgress(&Listener::Callback, &listener));
    WriteFile(PgmFile("FILE020P.DAT"), "data");
    const std::string command = Command(List("S,FILE020P.020," + Quote(PgmFile("FILE020P.DAT")) + "\n"), 'c');
    Netlink::Call call;
    std::thread other([&] { call = m_netlink.Run(command); });
    other.join();
    EXPECT_EQ(call.result, 0) << call.message;
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(ReadFile(Ecr() + "/FILE020P.020"), "data");
}

}  // namespace
