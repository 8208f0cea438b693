// Jex_Transfer end to end: six branches of a test installation, twenty-four ECR simulators on
// loopback addresses behind the suite's own communication library, one of them silent and one
// that stops answering in the middle of a file. Every simulator is stopped by its process id.

#include "NetTestSupport.h"
#include "TransferTestInstall.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <sys/prctl.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const kBranches[] = {"Eastgate", "Harbour", "Station", "Northfield", "Quayside", "Riverside"};
constexpr int kEcrsPerBranch = 4;
// The ECR that never answers and the one that stops answering inside file 47.
const std::pair<std::string, int> kSilent{"Station", 2};
const std::pair<std::string, int> kBroken{"Quayside", 4};

class TransferRoad : public TransferTestInstall {
protected:
    void SetUp() override
    {
        TransferTestInstall::SetUp();
        for (const char* branch : kBranches)
            if (std::string(branch) != "Eastgate")
                AddBranch(branch);
        // Branch by branch different bytes, so that a file delivered to the wrong ECR shows.
        int seed = 0;
        for (const char* branch : kBranches) {
            ++seed;
            m_files[branch] = {{"FILE001P.TXT", nettest::ProgramText(100 + seed)},
                               {"FILE002P.TXT", nettest::ProgramText(20 + seed)},
                               {"FILE047P.DAT", nettest::BinaryBytes(1024 * 1024 + seed, unsigned(seed))}};
            for (const auto& [name, bytes] : m_files[branch])
                nettest::WriteFile(Pgm(branch, name), bytes);
        }
    }

    std::string EcrFolder(const std::string& branch, int n) const { return m_dir / ("ecr/" + branch + "/" + std::to_string(n)); }
    static std::string Address(int index) { return "127.0.0." + std::to_string(20 + index); }

    // Every ECR of every branch in use, each with a simulator of its own on the same port at its
    // own loopback address, as ECRs of a shop network all listen on the one inline port.
    bool StartSimulators()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_sims.clear();
            m_port = nettest::FreePort();
            bool all = true;
            int index = 0;
            for (const char* branch : kBranches) {
                for (int n = 1; n <= kEcrsPerBranch && all; ++n) {
                    const std::string address = Address(++index);
                    SetEcr(branch, n, address, true);
                    fs::create_directories(EcrFolder(branch, n));
                    std::vector<std::string> argv = {JEX_ECRSIM, "--dir", EcrFolder(branch, n), "--tcp",
                                                     std::to_string(m_port), "--bind", address};
                    if (std::make_pair(std::string(branch), n) == kSilent)
                        argv.push_back("--silent");
                    // The text pass takes 8 answers (hello, three for each of two files, bye);
                    // the data pass's hello, put and first block make 11: file 47 stops there.
                    if (std::make_pair(std::string(branch), n) == kBroken)
                        argv.insert(argv.end(), {"--stop-after", "11"});
                    auto sim = std::make_unique<nettest::Child>(argv, true, true);
                    all = sim->ReadLine(10s) == "READY tcp " + address + " " + std::to_string(m_port);
                    m_sims[{branch, n}] = std::move(sim);
                }
            }
            if (all)
                return true;
        }
        return false;
    }
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment;
        environment.insert("JEX_NETLINK_INLINE_PORT", QString::number(m_port));
        return environment;
    }
    void TearDown() override
    {
        for (auto& [key, sim] : m_sims)
            sim->Stop();
        TransferTestInstall::TearDown();
    }

    std::map<std::string, std::map<std::string, std::string>> m_files;
    std::map<std::pair<std::string, int>, std::unique_ptr<nettest::Child>> m_sims;
    std::uint16_t m_port = 0;
};

TEST_F(TransferRoad, TwentyFourEcrsOfSixBranchesFourAtATime)
{
    ASSERT_TRUE(StartSimulators());
    const QStringList select = {"--model", "MZ4150", "--line", "inline", "--files", "1,2,47"};

    // What would go where: every ECR of the six branches, and only loopback addresses.
    Run plan = Transfer(QStringList{"send"} + select + QStringList{"--dry-run", "--json"}, Environment());
    ASSERT_EQ(plan.exit, 0) << plan.out << plan.err;
    ASSERT_EQ(plan.rows.size(), 24u);
    for (const auto& row : plan.rows)
        ASSERT_TRUE(row.value("address").toString().startsWith("127.0.0.")) << row.value("address").toString().toStdString();

    std::map<std::string, std::string> programBefore;
    for (const char* branch : kBranches)
        programBefore[branch] = Listing(Folder(branch) + "/PROGRAM");
    const auto start = std::chrono::steady_clock::now();
    Run run = Transfer(QStringList{"send"} + select + QStringList{"--parallel", "4", "--json", "--timeout", "60"},
                       Environment());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 90s);
    EXPECT_EQ(run.exit, 1) << run.err;
    ASSERT_EQ(run.rows.size(), 24u) << run.out;

    int ok = 0;
    for (const auto& row : run.rows) {
        const std::string branch = row.value("branch").toString().toStdString();
        const int n = row.value("ecr").toInt();
        const std::string folder = EcrFolder(branch, n);
        const std::string message = row.value("message").toString().toStdString();
        SCOPED_TRACE(branch + " ECR " + std::to_string(n) + ": " + message);
        EXPECT_EQ(row.value("attempts").toInt(), 1);
        if (std::make_pair(branch, n) == kSilent) {
            EXPECT_EQ(row.value("result").toString(), "failed");
            EXPECT_NE(message.find("answer"), std::string::npos);  // the library's reason
            EXPECT_TRUE(nettest::Names(folder).empty());
        } else if (std::make_pair(branch, n) == kBroken) {
            EXPECT_EQ(row.value("result").toString(), "failed");
            EXPECT_NE(message.find("FILE047P.DAT"), std::string::npos);
            // The text files came whole; of file 47 nothing at all, not even a piece.
            EXPECT_EQ(nettest::Names(folder), (std::vector<std::string>{"FILE001P.TXT", "FILE002P.TXT"}));
        } else {
            EXPECT_EQ(row.value("result").toString(), "ok");
            EXPECT_EQ(message, "");
            ++ok;
            EXPECT_EQ(nettest::Names(folder), (std::vector<std::string>{"FILE001P.TXT", "FILE002P.TXT", "FILE047P.DAT"}));
            for (const auto& [name, bytes] : m_files[branch])
                EXPECT_TRUE(nettest::ReadFile(folder + "/" + name) == bytes) << name;
        }
    }
    EXPECT_EQ(ok, 22);
    for (const char* branch : kBranches) {
        SCOPED_TRACE(branch);
        // The PC's side is as it was, and each branch's log has one line per ECR.
        EXPECT_EQ(Listing(Folder(branch) + "/PROGRAM"), programBefore[branch]);
        const std::string log = Read(Folder(branch) + "/ECR.LOG");
        int lines = 0;
        for (std::size_t at = log.find(" Jex_Transfer send ECR "); at != std::string::npos;
             at = log.find(" Jex_Transfer send ECR ", at + 1))
            ++lines;
        EXPECT_EQ(lines, kEcrsPerBranch) << log;
    }
    const std::string stationLog = Read(Folder("Station") + "/ECR.LOG");
    EXPECT_NE(stationLog.find("send ECR 2 inline files 1,2,47: failed ("), std::string::npos) << stationLog;
}

TEST_F(TransferRoad, ReceiveBackOnlyFromTheEcrsThatAnswerWithRetriesForTheSilentOne)
{
    ASSERT_TRUE(StartSimulators());
    // The ECRs of Harbour and Station hold their own versions of the files.
    for (int n = 1; n <= kEcrsPerBranch; ++n) {
        nettest::WriteFile(EcrFolder("Harbour", n) + "/FILE001P.TXT", nettest::ProgramText(7));
        nettest::WriteFile(EcrFolder("Station", n) + "/FILE001P.TXT", nettest::ProgramText(8));
    }
    const std::string stationBefore = Listing(Folder("Station") + "/PROGRAM");
    Run run = Transfer({"receive", "--branch", "Harbour,Station", "--ecr", "2", "--line", "inline", "--files", "1",
                        "--retry", "1", "--pause", "1", "--json"},
                       Environment());
    EXPECT_EQ(run.exit, 1) << run.err;
    ASSERT_EQ(run.rows.size(), 2u) << run.out;
    EXPECT_EQ(run.rows[0].value("result").toString(), "ok");
    EXPECT_EQ(run.rows[0].value("attempts").toInt(), 1);
    EXPECT_EQ(nettest::ReadFile(Pgm("Harbour", "FILE001P.TXT")), nettest::ProgramText(7));
    EXPECT_EQ(run.rows[1].value("result").toString(), "failed");
    EXPECT_EQ(run.rows[1].value("attempts").toInt(), 2);  // the silent ECR was tried again
    EXPECT_GE(run.rows[1].value("seconds").toDouble(), 1.0);
    EXPECT_EQ(Listing(Folder("Station") + "/PROGRAM"), stationBefore);  // nothing half-received
}

TEST_F(TransferRoad, JournalsOfAllEcrsOfABranchAreFiledPerMachineAndDate)
{
    // Three ECRs of one branch, each with the journal of its own machine.
    int index = 0;
    for (int n = 1; n <= 3; ++n) {
        const std::string address = Address(++index);
        SetEcr("Harbour", n, address, true);
        fs::create_directories(EcrFolder("Harbour", n));
    }
    if (!m_port)
        m_port = nettest::FreePort();
    for (int n = 1; n <= 3; ++n) {
        auto sim = std::make_unique<nettest::Child>(
            std::vector<std::string>{JEX_ECRSIM, "--dir", EcrFolder("Harbour", n), "--tcp", std::to_string(m_port),
                                     "--bind", Address(n), "--journal", std::to_string(n) + ":20261212"},
            true, true);
        ASSERT_EQ(sim->ReadLine(10s), "READY tcp " + Address(n) + " " + std::to_string(m_port));
        m_sims[{"Harbour", n}] = std::move(sim);
    }
    Run run = Transfer({"journal", "--branch", "Harbour", "--line", "inline", "--json"}, Environment());
    EXPECT_EQ(run.exit, 0) << run.out << run.err;
    ASSERT_EQ(run.rows.size(), 3u);
    const std::string ej = Path(Folder("Harbour") + "/EJ");
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        char name[32];
        std::snprintf(name, sizeof name, "/261212.%02dt", n);
        EXPECT_TRUE(fs::exists(ej + name)) << nettest::Names(ej).size();
        EXPECT_NE(run.rows[n - 1].value("message").toString().toStdString().find(ej + name), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(ej + "/FILE0058P.DAT"));
}

// Two collections of one branch at once, as two runs of the program: each receives into a
// folder of its own and files under a name it claimed, so every journal is stored once, under its
// own machine, and none replaces another (the same day's journals take numbered names).
TEST_F(TransferRoad, TwoJournalCollectionsOfOneBranchAtOnce)
{
    if (!m_port)
        m_port = nettest::FreePort();
    for (int n = 1; n <= 2; ++n) {
        SetEcr("Harbour", n, Address(n), true);
        fs::create_directories(EcrFolder("Harbour", n));
        auto sim = std::make_unique<nettest::Child>(
            std::vector<std::string>{JEX_ECRSIM, "--dir", EcrFolder("Harbour", n), "--tcp", std::to_string(m_port),
                                     "--bind", Address(n), "--journal", std::to_string(n) + ":20261212"},
            true, true);
        ASSERT_EQ(sim->ReadLine(10s), "READY tcp " + Address(n) + " " + std::to_string(m_port));
        m_sims[{"Harbour", n}] = std::move(sim);
    }
    const std::string ej = Path(Folder("Harbour") + "/EJ");
    const QStringList args{"journal", "--branch", "Harbour", "--line", "inline", "--json"};
    constexpr int kRounds = 4;
    int before = 0;   // the journals the branch had (its folder is a copy of Eastgate's)
    for (const std::string& name : nettest::Names(ej))
        before += name.size() > 4 && name.back() == 't' ? 1 : 0;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        QProcess first;
        QProcess second;
        for (QProcess* process : {&first, &second}) {
            process->setWorkingDirectory(QString::fromStdString(m_dir.path()));
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("JEX_NETLINK_INLINE_PORT", QString::number(m_port));
            process->setProcessEnvironment(environment);
            process->start(QStringLiteral(JEX_TRANSFER), args);
        }
        for (QProcess* process : {&first, &second}) {
            ASSERT_TRUE(process->waitForFinished(90000));
            EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardOutput().toStdString()
                                              << process->readAllStandardError().toStdString();
        }
        // Every journal stored so far is there once, each beside its raw data, which is its own
        // machine's.
        int stored = 0;
        for (const std::string& name : nettest::Names(ej)) {
            EXPECT_EQ(name.rfind(".receive.", 0), std::string::npos) << name << " left behind";
            EXPECT_EQ(name.rfind("FILE0058P", 0), std::string::npos) << name << " left behind";
            if (name.size() < 4 || name.back() != 't')
                continue;
            ++stored;
            const int machine = std::stoi(name.substr(name.size() - 3, 2));
            const std::string raw = nettest::ReadFile(ej + "/" + name.substr(0, name.size() - 1) + "b");
            ASSERT_GT(raw.size(), 130u) << name;
            EXPECT_EQ(int(static_cast<unsigned char>(raw[130])), (machine / 10) * 16 + machine % 10) << name;
        }
        EXPECT_EQ(stored, before + 4 * round);
    }
}

// Worker processes of Jex_Transfer that are this test's children (a worker whose run was killed
// becomes one, the test being the subreaper of what it starts) and have not ended.
std::vector<pid_t> LiveWorkers()
{
    std::vector<pid_t> workers;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::istringstream children(nettest::ReadFile(task.path().string() + "/children"));
        pid_t pid = 0;
        while (children >> pid) {
            const std::string dir = "/proc/" + std::to_string(pid);
            std::string command = nettest::ReadFile(dir + "/cmdline");
            std::replace(command.begin(), command.end(), '\0', ' ');
            const std::string stat = nettest::ReadFile(dir + "/stat");
            const std::size_t close = stat.rfind(')');
            const bool zombie = close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
            if (command.find("--worker") != std::string::npos && !zombie)
                workers.push_back(pid);
        }
    }
    return workers;
}

// A run that is stopped or killed in the middle of a long file: its workers stop with it (asked
// to stop by SIGTERM, or by the parent-death signal when the run is killed), the file in transfer
// is not finished behind the operator's back, and no temporary file is left in the branch.
TEST_F(TransferRoad, WorkersEndWithTheirRun)
{
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    if (!m_port)
        m_port = nettest::FreePort();
    SetEcr("Harbour", 1, Address(1), true);
    fs::create_directories(EcrFolder("Harbour", 1));
    nettest::WriteFile(EcrFolder("Harbour", 1) + "/FILE047P.DAT", nettest::BinaryBytes(1024 * 1024, 7));
    auto sim = std::make_unique<nettest::Child>(
        std::vector<std::string>{JEX_ECRSIM, "--dir", EcrFolder("Harbour", 1), "--tcp", std::to_string(m_port), "--bind",
                                 Address(1), "--answer-delay", "100"},
        true, true);
    ASSERT_EQ(sim->ReadLine(10s), "READY tcp " + Address(1) + " " + std::to_string(m_port));
    m_sims[{"Harbour", 1}] = std::move(sim);
    ::setenv("JEX_NETLINK_INLINE_PORT", std::to_string(m_port).c_str(), 1);
    const auto partIn = [](const std::string& folder) {
        for (const std::string& name : nettest::Names(folder))
            if (name.find(".part") != std::string::npos)
                return true;
        return false;
    };
    struct Case {
        const char* what;
        const char* command;
        int signal;
        std::string folder;  // where the file in transfer is written
    };
    const Case cases[] = {
        {"receive stopped", "receive", SIGTERM, Pgm("Harbour")},
        {"send killed", "send", SIGKILL, EcrFolder("Harbour", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nettest::Child run({JEX_TRANSFER, c.command, "--branch", "Harbour", "--ecr", "1", "--files", "47", "--line",
                            "inline"},
                           true, true);
        ASSERT_GT(run.pid(), 0);
        ASSERT_TRUE(nettest::WaitUntil([&] { return partIn(c.folder); }, 20s)) << "the transfer did not begin";
        ASSERT_EQ(::kill(run.pid(), c.signal), 0);
        EXPECT_TRUE(nettest::WaitUntil([&] { return !run.Running(); }, 10s));
        EXPECT_TRUE(nettest::WaitUntil([] { return LiveWorkers().empty(); }, 8s)) << "a worker outlived its run";
        for (pid_t worker : LiveWorkers())
            ::kill(worker, SIGKILL);
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        if (c.signal == SIGTERM) {
            EXPECT_FALSE(partIn(c.folder)) << nettest::Names(c.folder).size();
        }
    }
    ::unsetenv("JEX_NETLINK_INLINE_PORT");
    // The simulator drops what a stopped sender left unfinished; the branch's file stays whole.
    EXPECT_EQ(nettest::ReadFile(Pgm("Harbour", "FILE047P.DAT")), m_files["Harbour"]["FILE047P.DAT"]);
}

TEST_F(TransferRoad, TwoBranchesOnOneSerialPortTakeTurns)
{
    // Both branches are wired to the same port of the head office's PC: a pseudo-terminal pair
    // with one simulator at the far end, which would see two conversations mixed into one if
    // both ran at once.
    const std::string pc = m_dir / "ttyPC";
    const std::string ecr = m_dir / "ttyECR";
    nettest::Child socat({"/usr/bin/socat", "pty,raw,echo=0,link=" + pc, "pty,raw,echo=0,link=" + ecr}, false, true);
    ASSERT_TRUE(nettest::WaitUntil([&] { return fs::exists(pc) && fs::exists(ecr); }, 10s));
    fs::create_directories(m_dir / "serial");
    // A till's pace, so that two sends started together would certainly overlap.
    nettest::Child sim({JEX_ECRSIM, "--dir", m_dir / "serial", "--serial", ecr, "--speed", "115200", "--answer-delay", "20"},
                       true, true);
    ASSERT_EQ(sim.ReadLine(10s), "READY serial " + ecr);
    for (const char* branch : {"Eastgate", "Harbour"}) {
        CCutilProfile profile{std::string()};
        _CommunicationSettings_OnlineInformation online;
        profile.GetBrnCOMSetOnline(branch, online);
        online.comPort = pc;
        online.baudRate = 115200;
        ASSERT_TRUE(profile.SetBrnCOMSetOnline(branch, online));
    }
    // Files of some ninety blocks each.
    for (const char* branch : {"Eastgate", "Harbour"}) {
        m_files[branch]["FILE001P.TXT"] = nettest::ProgramText(std::string(branch) == "Eastgate" ? 3000 : 3001);
        nettest::WriteFile(Pgm(branch, "FILE001P.TXT"), m_files[branch]["FILE001P.TXT"]);
    }
    // Both send files 1 and 2: if the two ran at once, the simulator would see the frames of two
    // conversations mixed and both would fail.
    const Run run = Transfer({"send", "--branch", "Eastgate,Harbour", "--line", "online", "--files", "1,2",
                              "--parallel", "4", "--json", "--timeout", "60"});
    EXPECT_EQ(run.exit, 0) << run.out << run.err;
    ASSERT_EQ(run.rows.size(), 2u);
    for (const auto& row : run.rows)
        EXPECT_EQ(row.value("result").toString().toStdString(), "ok") << row.value("message").toString().toStdString();
    // Whichever went second left its copies, each whole.
    for (const char* name : {"FILE001P.TXT", "FILE002P.TXT"}) {
        const std::string got = nettest::ReadFile(m_dir / (std::string("serial/") + name));
        EXPECT_TRUE(got == m_files["Eastgate"][name] || got == m_files["Harbour"][name]) << name;
    }
    EXPECT_EQ(nettest::Names(m_dir / "serial"), (std::vector<std::string>{"FILE001P.TXT", "FILE002P.TXT"}));
}

} // namespace
