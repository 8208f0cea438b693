// Both tool programs start from the launcher's buttons through the tool runner, and from a
// shell, on the installation in the current folder: each makes its branch folder (the program
// folder, the journal folder) when it comes up, and the launcher stays hidden until the tool
// has gone.

#include "BranchTestInstall.h"
#include "CCutilProfile.h"
#include "CJexApla.h"
#include "JexScrTest.h"

#include <QProcess>
#include <QToolButton>

#include <csignal>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The process id of this test's child running `name`; 0 when there is none.
pid_t ChildNamed(const std::string& name)
{
    // Looks at each /proc entry. Names that are not numbers give atoi 0 and are skipped.
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return 0;
    pid_t found = 0;
    while (dirent* entry = ::readdir(proc)) {
        const pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The command name lies between the first '(' and the last ')'. rfind is used because the
        // name itself may contain ')'.
        const std::size_t open = line.find('(');
        const std::size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        const std::string comm = line.substr(open + 1, close - open - 1);
        int ppid = 0;
        char state = 0;
        // The process state and the parent's id follow the closing ')'.
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) != 2)
            continue;
        // Only a live child of this test process counts. A zombie keeps its entry until it is
        // reaped, so it is excluded.
        if (comm == name && ppid == ::getpid() && state != 'Z') {
            found = pid;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

// A launcher button's object name, the program it starts, and the branch subfolder that program
// makes when it comes up.
struct Tool {
    const char* button;
    const char* program;
    const char* folder;
};
const Tool kTools[] = {{"buttonPgmn", "Jex_Autopgm", "PROGRAM"}, {"buttonEjmn", "Jex_Ej", "EJ"}};

class ToolsLauncherTest : public BranchTestInstall {
protected:
    // The named subfolder of the Eastgate branch folder.
    std::string BranchFolder(const char* name) const
    {
        std::string branch;
        CCutilProfile(std::string()).MakeBrnFolPath("Eastgate", branch);
        return (fs::path(branch) / name).string();
    }
};

TEST_F(ToolsLauncherTest, EachToolStartsFromItsLauncherButton)
{
    for (const Tool& tool : kTools) {
        const std::string folder = BranchFolder(tool.folder);
        // Removed first, so finding it again shows that this tool made it.
        fs::remove_all(folder);
        CJexApla apla(nullptr);
        apla.SetToolFolder(JEX_TOOL_FOLDER);
        apla.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&apla));
        bool sawToolUp = false;
        bool launcherHidden = false;
        // The checks after click() rely on this timer firing while click() is still running the
        // tool. Every 50 ms it looks for the child and its folder, notes whether the launcher is
        // hidden, then ends the tool. After 20 s it kills whatever is there.
        QTimer poll;
        QDeadlineTimer deadline(20000);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const pid_t child = ChildNamed(tool.program);
            if (child && fs::is_directory(folder)) {
                sawToolUp = true;
                launcherHidden = !apla.isVisible();
                ::kill(child, SIGTERM);
                poll.stop();
            } else if (deadline.hasExpired()) {
                if (child)
                    ::kill(child, SIGKILL);
                poll.stop();
            }
        });
        poll.start(50);
        apla.findChild<QToolButton*>(tool.button)->click();
        EXPECT_TRUE(sawToolUp) << tool.program;
        EXPECT_TRUE(launcherHidden) << tool.program;
        // Once the tool has gone, the launcher is shown again.
        EXPECT_TRUE(apla.isVisible()) << tool.program;
    }
}

TEST_F(ToolsLauncherTest, EachToolStartsFromAShell)
{
    for (const Tool& tool : kTools) {
        const std::string folder = BranchFolder(tool.folder);
        fs::remove_all(folder);
        QProcess process;
        // Started directly, without the launcher.
        process.start(QString::fromStdString(std::string(JEX_TOOL_FOLDER) + "/" + tool.program), {});
        ASSERT_TRUE(process.waitForStarted(10000)) << tool.program;
        QDeadlineTimer deadline(20000);
        // Polls until the folder appears, 20 s pass, or the program exits; qWait keeps events
        // flowing meanwhile.
        while (!fs::is_directory(folder) && !deadline.hasExpired() && process.state() == QProcess::Running)
            QTest::qWait(50);
        EXPECT_TRUE(fs::is_directory(folder)) << tool.program;
        // Still running shows that the tool came up rather than exiting after making the folder.
        EXPECT_EQ(process.state(), QProcess::Running) << tool.program;
        process.terminate();
        // If terminate is not honoured within 10 s, the process is killed and waited for again so
        // it is reaped.
        if (!process.waitForFinished(10000))
            process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace
