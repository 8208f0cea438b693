// The tool runner with a real program (jex_test_exit): the owner window is hidden while the
// program runs and comes back after it, in front and active, or behind the window in front for
// exit code -2; a program that cannot be started changes nothing and shows nothing. Under the
// offscreen platform every shown window is activated, so whether the owner was activated is
// checked where a real window system runs these tests (the _xcb run under Xvfb).

#include "CToolRunner.h"
#include "JexScrTest.h"
#include "TestDir.h"
#include "ToolRunnerRules.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

const QString kTestProgram = QStringLiteral(JEX_TEST_EXIT_PROGRAM);

bool RealWindowSystem()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// Counts how often a window was hidden.
class HideCounter : public QObject {
public:
    explicit HideCounter(QWidget* widget) { widget->installEventFilter(this); }
    int hides = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

// Watches the owner while a program runs: once the owner is hidden it notes so, runs the action
// (another window coming to the front, the owner going away...) and lets the program end.
class RunWatcher {
public:
    RunWatcher(QWidget* owner, std::string releaseFile, std::function<void()> action = {})
        : m_owner(owner), m_release(std::move(releaseFile)), m_action(std::move(action))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
    }
    bool OwnerWasHidden() const { return m_ownerWasHidden; }

private:
    void Poll()
    {
        if (m_owner && m_owner->isVisible())
            return;
        m_ownerWasHidden = true;
        m_timer.stop();
        if (m_action)
            m_action();
        std::ofstream(m_release).put('x');
    }

    QPointer<QWidget> m_owner;
    std::string m_release;
    std::function<void()> m_action;
    QTimer m_timer;
    bool m_ownerWasHidden = false;
};

class ToolRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_owner = new QWidget;
        m_owner->setWindowTitle("owner");
        m_owner->resize(240, 120);
        m_front.setWindowTitle("front");
        m_front.resize(120, 80);
        m_owner->show();
        m_owner->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_owner));
    }
    void TearDown() override { delete m_owner; }

    QString Release() const { return QString::fromStdString(m_dir / "release"); }
    QString Args(int code) const { return QString("%1 --wait %2").arg(code).arg(Release()); }
    // Another program's window taking the front while the tool runs.
    void FrontWindowUp()
    {
        m_front.show();
        m_front.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_front));
    }

    TestDir m_dir;
    QPointer<QWidget> m_owner;
    QWidget m_front;
};

TEST_F(ToolRunnerTest, OwnerHiddenWhileTheProgramRunsThenBackInFrontAndActive)
{
    CToolRunner runner(m_owner);
    RunWatcher watcher(m_owner, Release().toStdString(), [this] { FrontWindowUp(); });
    EXPECT_EQ(runner.Run(kTestProgram, Args(0), {}), 0);
    EXPECT_TRUE(runner.WasStarted());
    EXPECT_TRUE(watcher.OwnerWasHidden());
    EXPECT_TRUE(m_owner->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), m_owner.data());
}

TEST_F(ToolRunnerTest, ExitCodeMinusTwoBringsTheOwnerBackWithoutActivatingIt)
{
    CToolRunner runner(m_owner);
    RunWatcher watcher(m_owner, Release().toStdString(), [this] { FrontWindowUp(); });
    EXPECT_EQ(runner.Run(kTestProgram, Args(-2), {}), -2);
    EXPECT_TRUE(runner.WasStarted());
    EXPECT_TRUE(watcher.OwnerWasHidden());
    EXPECT_TRUE(m_owner->isVisible());
    EXPECT_FALSE(m_owner->testAttribute(Qt::WA_ShowWithoutActivating)) << "the attribute is put back";
    if (RealWindowSystem()) {
        QTest::qWait(100);
        EXPECT_EQ(QApplication::activeWindow(), &m_front);
    }
}

// Whether a child process of this test is still there (not yet reaped).
bool HasRunningChild()
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        const std::size_t close = line.rfind(')');
        int ppid = 0;
        char state = 0;
        if (close != std::string::npos && std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 &&
            ppid == ::getpid())
            return true;
    }
    return false;
}

// What the window system is told when the owner comes back: a user time of 0 asks it to leave
// the focus where it is (read with xprop; nothing to read without a real window system).
std::optional<QString> UserTime(QWidget* window)
{
    const QString xprop = QStandardPaths::findExecutable("xprop");
    if (QGuiApplication::platformName() != QLatin1String("xcb") || xprop.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(xprop, {"-id", QString::number(window->winId()), "_NET_WM_USER_TIME"});
    if (!process.waitForFinished(10000))
        return std::nullopt;
    return QString::fromLatin1(process.readAllStandardOutput()).section('=', 1).trimmed();
}

TEST_F(ToolRunnerTest, ExitCodeMinusTwoAsksTheWindowSystemNotToActivateTheOwner)
{
    for (int code : {0, -2}) {
        CToolRunner runner(m_owner);
        RunWatcher watcher(m_owner, Release().toStdString(), [this] { FrontWindowUp(); });
        EXPECT_EQ(runner.Run(kTestProgram, Args(code), {}), code);
        std::filesystem::remove(Release().toStdString());
        const std::optional<QString> time = UserTime(m_owner);
        if (!time)
            GTEST_SKIP() << "needs xprop on an X server";
        if (code == -2)
            EXPECT_EQ(time->toStdString(), "0");
        else
            EXPECT_NE(time->toStdString(), "0");
        m_owner->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_owner));
    }
}

// While the program runs a minimised stand-in keeps the owner's place (its title and icon);
// closing it ends the wait at once: the owner comes back and the program goes on running.
TEST_F(ToolRunnerTest, ClosingTheStandInEndsTheWaitAndTheProgramGoesOn)
{
    m_owner->setWindowTitle("Orlak");
    const QString done = QString::fromStdString(m_dir / "done");
    QPointer<QWidget> standIn;
    bool minimised = false;
    QString title;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (m_owner->isVisible() || standIn)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "toolWait" && widget->isVisible())
                standIn = widget;
        if (!standIn)
            return;
        poll.stop();
        minimised = standIn->isMinimized();
        title = standIn->windowTitle();
        // Keys do nothing; restoring it only minimises it again; a close request ends the wait.
        QTest::keyClick(standIn, Qt::Key_Escape);
        QTest::keyClick(standIn, Qt::Key_Return);
        standIn->showNormal();
        QTest::qWait(50);
        EXPECT_TRUE(standIn->isMinimized());
        EXPECT_FALSE(m_owner->isVisible());
        standIn->close();
    });
    poll.start(10);
    CToolRunner runner(m_owner);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(runner.Run(kTestProgram, Args(5) + " --done " + done, {}), 0);
    EXPECT_LT(elapsed.elapsed(), 10000);
    EXPECT_TRUE(runner.WasStarted());
    EXPECT_TRUE(minimised);
    EXPECT_EQ(title, "Orlak");
    EXPECT_TRUE(m_owner->isVisible());
    EXPECT_TRUE(standIn.isNull()) << "the stand-in goes with the wait";
    QTRY_COMPARE(QApplication::activeWindow(), m_owner.data());
    // The program was left running: released now, it runs to its end.
    EXPECT_FALSE(QFile::exists(done));
    std::ofstream(Release().toStdString()).put('x');
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(done), 10000);
    // Once it has ended it is reaped and its handle goes.
    QTRY_VERIFY_WITH_TIMEOUT(!HasRunningChild(), 10000);
    QTest::qWait(50);
}

TEST_F(ToolRunnerTest, ProgramThatCannotBeStartedLeavesTheOwnerAsItWas)
{
    HideCounter hides(m_owner);
    const std::string notExecutable = m_dir / "Jex_Autopgm";
    std::ofstream(notExecutable) << "not a program\n";
    const QString programs[] = {QString::fromStdString(m_dir / "missing/Jex_Autopgm"),
                                QString::fromStdString(notExecutable), QString::fromStdString(m_dir.path())};
    for (const QString& program : programs) {
        CToolRunner runner(m_owner);
        EXPECT_EQ(runner.Run(program, {}, {}), 0) << program.toStdString();
        EXPECT_FALSE(runner.WasStarted()) << program.toStdString();
    }
    CToolRunner runner(m_owner);
    EXPECT_EQ(runner.Run({}, {}, {}), 0) << "nothing to start";
    EXPECT_FALSE(runner.WasStarted());
    EXPECT_EQ(hides.hides, 0);
    EXPECT_TRUE(m_owner->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), m_owner.data());
    // No message box either: the test main fails on any box nobody answered.
}

TEST_F(ToolRunnerTest, WasStartedFollowsTheLastRun)
{
    CToolRunner runner(m_owner);
    RunWatcher watcher(m_owner, Release().toStdString());
    runner.Run(kTestProgram, Args(3), {});
    EXPECT_TRUE(runner.WasStarted());
    runner.Run(QString::fromStdString(m_dir / "missing"), {}, {});
    EXPECT_FALSE(runner.WasStarted());
}

TEST_F(ToolRunnerTest, OwnerHiddenBeforeTheRunStaysHidden)
{
    m_owner->hide();
    HideCounter hides(m_owner);
    std::ofstream(Release().toStdString()).put('x');
    CToolRunner runner(m_owner);
    EXPECT_EQ(runner.Run(kTestProgram, Args(0), {}), 0);
    EXPECT_TRUE(runner.WasStarted());
    EXPECT_FALSE(m_owner->isVisible());
}

TEST_F(ToolRunnerTest, OwnerDestroyedWhileTheProgramRuns)
{
    CToolRunner runner(m_owner);
    RunWatcher watcher(m_owner, Release().toStdString(), [this] { delete m_owner; });
    EXPECT_EQ(runner.Run(kTestProgram, Args(5), {}), 5);
    EXPECT_TRUE(m_owner.isNull());
}

TEST_F(ToolRunnerTest, WithoutOwner)
{
    std::ofstream(Release().toStdString()).put('x');
    CToolRunner runner(nullptr);
    EXPECT_EQ(runner.Run(kTestProgram, Args(4), {}), 4);
    EXPECT_TRUE(runner.WasStarted());
}

// The conversion screens give only a command line, whose program path may hold blanks.
TEST_F(ToolRunnerTest, ProgramTakenFromTheCommandLineWithArgumentsAndWorkingFolder)
{
    const std::string folder = m_dir / "image tools";
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/my editor";
    std::filesystem::copy_file(kTestProgram.toStdString(), program);
    const std::string work = m_dir / "work folder";
    std::filesystem::create_directories(work);
    const std::string report = m_dir / "report";
    std::ofstream(Release().toStdString()).put('x');

    struct Case {
        QString commandLine;
        QString workingFolder;
        std::string expectedFolder;
    };
    const QString quoted = QString("\"%1\" 7 --report \"%2\" --wait %3")
                               .arg(QString::fromStdString(program), QString::fromStdString(report), Release());
    const QString unquoted = QString("%1 7 --report \"%2\"").arg(QString::fromStdString(program), QString::fromStdString(report));
    const Case cases[] = {
        {quoted, QString::fromStdString(work), work},
        {unquoted, {}, std::filesystem::current_path().string()},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(report);
        CToolRunner runner(m_owner);
        EXPECT_EQ(runner.Run({}, c.commandLine, c.workingFolder), 7) << c.commandLine.toStdString();
        EXPECT_EQ(TestDir::Read(report).substr(0, c.expectedFolder.size() + 5),
                  c.expectedFolder + "\n7\n--")
            << c.commandLine.toStdString();
    }
}

TEST_F(ToolRunnerTest, ProgramWithAPathTakesTheCommandLineAsItsArguments)
{
    const std::string report = m_dir / "report";
    std::ofstream(Release().toStdString()).put('x');
    CToolRunner runner(m_owner);
    const QString arguments = QString("6 --report \"%1\"").arg(QString::fromStdString(report));
    EXPECT_EQ(runner.Run(kTestProgram, arguments, {}), 6);
    EXPECT_EQ(TestDir::Read(report), std::filesystem::current_path().string() + "\n6\n--report\n" + report + "\n");
}

// More output than a pipe holds: a program whose output nobody reads would stop for good.
TEST_F(ToolRunnerTest, ProgramThatWritesMuchOutputIsNotStopped)
{
    std::ofstream(Release().toStdString()).put('x');
    std::fflush(stdout);
    const int savedOut = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ASSERT_GE(savedOut, 0);
    ASSERT_GE(null, 0);
    ::dup2(null, STDOUT_FILENO);
    CToolRunner runner(m_owner);
    const int code = runner.Run(kTestProgram, "0 --spam 300000", {});
    ::dup2(savedOut, STDOUT_FILENO);
    ::close(savedOut);
    ::close(null);
    EXPECT_EQ(code, 0);
}

// ---- decisions without a process ----------------------------------------------------------

TEST(ToolRunnerRules, ExitCodes)
{
    struct Case {
        int status;
        bool crashed;
        int code;
    };
    const Case cases[] = {
        {0, false, 0}, {1, false, 1}, {127, false, 127}, {254, false, -2},
        {255, false, -1}, {128, false, -128}, {0x1FE, false, -2}, {0, true, -1}, {254, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JexToolExitCode(c.status, c.crashed), c.code) << c.status << (c.crashed ? " crashed" : "");
}

TEST(ToolRunnerRules, HowTheOwnerComesBack)
{
    struct Case {
        bool wasVisible;
        bool exists;
        int code;
        JexToolRestore restore;
    };
    const Case cases[] = {
        {true, true, 0, JexToolRestore::InFront},   {true, true, 1, JexToolRestore::InFront},
        {true, true, 254, JexToolRestore::InFront}, {true, true, -1, JexToolRestore::InFront},
        {true, true, -2, JexToolRestore::Behind},   {false, true, 0, JexToolRestore::Leave},
        {false, true, -2, JexToolRestore::Leave},   {true, false, 0, JexToolRestore::Leave},
        {true, false, -2, JexToolRestore::Leave},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JexToolRestoreOf(c.wasVisible, c.exists, c.code), c.restore)
            << c.wasVisible << c.exists << " " << c.code;
}

TEST(ToolRunnerRules, CommandLines)
{
    const auto isProgram = [](const QString& path) {
        return path == "/opt/My Editor/edit" || path == "/usr/bin/gimp" || path == "tool";
    };
    struct Case {
        QString program;
        QString commandLine;
        QString expectProgram;
        QStringList expectArguments;
    };
    const Case cases[] = {
        {"/bin/prog", "", "/bin/prog", {}},
        {"/bin/prog", "a \"b c\" d", "/bin/prog", {"a", "b c", "d"}},
        {"", "", "", {}},
        {"", "   ", "", {}},
        {"", "/usr/bin/gimp \"/data/My Shop/logo.bmp\"", "/usr/bin/gimp", {"/data/My Shop/logo.bmp"}},
        {"", "\"/opt/My Editor/edit\" \"x.bmp\"", "/opt/My Editor/edit", {"x.bmp"}},
        {"", "/opt/My Editor/edit \"x.bmp\"", "/opt/My Editor/edit", {"x.bmp"}},
        {"", "/nowhere/prog a b", "/nowhere/prog", {"a", "b"}},
        {"", "tool", "tool", {}},
        {"", "\"/usr/bin/gimp\" -a \"b c\"", "/usr/bin/gimp", {"-a", "b c"}},
    };
    for (const Case& c : cases) {
        const JexToolCommand command = JexToolCommandOf(c.program, c.commandLine, isProgram);
        EXPECT_EQ(command.program, c.expectProgram) << c.commandLine.toStdString();
        EXPECT_EQ(command.arguments, c.expectArguments) << c.commandLine.toStdString();
    }
}

} // namespace
