// Sending end to end over a pseudo-terminal pair: the window's send commands open the port by
// its path, the progress window runs the worker, and a receiver on the other end checks what
// arrives. Also the port that cannot be opened, Cancel, and a receiver that stops reading.

#include "CMainFrame.h"
#include "CRacSendDlg.h"
#include "CToolDlg.h"
#include "GmsgPtyPair.h"
#include "GmsgTestBoxes.h"
#include "GmsgTestFolder.h"
#include "RacSendWorker.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSerialPort>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The main window with its file dialogs answered by the test.
class CTestFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    QString racFile;

protected:
    QString ChooseBitmapFile() override { return {}; }
    QString ChooseRacFile() override { return racFile; }
};

// Watches for the progress window of a send: records every notification it takes and hands
// each to the test's action. It hooks the window when it is shown, before the window starts its
// worker, so no notification can come before the watcher listens.
class CProgressWatcher : public QObject {
public:
    explicit CProgressWatcher(QWidget* frame, std::function<void(CRacSendDlg&, int)> action = {})
        : m_frame(frame), m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~CProgressWatcher() override { qApp->removeEventFilter(this); }

    const std::vector<int>& Values() const { return m_values; }
    int Windows() const { return m_windows; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<CRacSendDlg*>(watched);
        if (!dialog || dialog == m_dialog || !Within(dialog))
            return false;
        m_dialog = dialog;
        ++m_windows;
        QObject::connect(dialog, &CRacSendDlg::Notified, this, [this, dialog](int value) {
            m_values.push_back(value);
            if (m_action)
                m_action(*dialog, value);
        });
        return false;
    }

private:
    bool Within(const QObject* object) const
    {
        for (; object; object = object->parent())
            if (object == m_frame)
                return true;
        return false;
    }

    QWidget* m_frame;
    std::function<void(CRacSendDlg&, int)> m_action;
    CRacSendDlg* m_dialog = nullptr;
    int m_windows = 0;
    std::vector<int> m_values;
};

std::string Content(const CGmsgTestFolder::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The notifications a send of size bytes in pieces of 256 gives.
std::vector<int> ExpectedNotifications(std::size_t size)
{
    std::vector<int> values{0};
    for (std::size_t sent = 256; sent < size + 256; sent += 256) {
        const int percent = int(std::min(sent, size) * 100 / size);
        if (percent != values.back())
            values.push_back(percent);
    }
    values.push_back(101);
    return values;
}

class GmsgSerialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pty.Ready());
        m_frame.ToolBar()->PortList()->setEditText(m_pty.PcEnd());
    }

    QAction* Action(const char* name) { return m_frame.findChild<QAction*>(name); }

    // A file of its own to send through "Send RAC File".
    QString LargeFile(std::size_t size)
    {
        CGmsgTestFolder::Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = std::uint8_t((i * 31 + i / 997) & 0xFF);
        const auto path = m_folder.Path("LARGE.RAC");
        CGmsgTestFolder::Write(path, bytes);
        m_frame.racFile = QString::fromStdString(path.string());
        return m_frame.racFile;
    }

    CGmsgPtyPair m_pty;
    CGmsgTestFolder m_folder;
    CTestFrame m_frame{m_folder.Folder()};
    CGmsgBoxRecorder m_boxes;
};

} // namespace

// A bitmap converted and sent: the receiver gets exactly the package, the progress window
// follows it piece by piece to 101, then closes, and the operator reads "Normal END".
TEST_F(GmsgSerialTest, TheConvertedPackageArrivesWhole)
{
    m_frame.OpenDocument(QString::fromStdString(m_folder.Bitmap("SALE.BMP", 500).string()));
    ASSERT_EQ(m_boxes.Texts(), QStringList{});
    const auto racPath = m_folder.Path("SALE.RAC");
    ASSERT_EQ(m_frame.Document().ConvertedRacPath(), racPath);
    const std::string package = Content(CGmsgTestFolder::Read(racPath));
    ASSERT_EQ(package.size(), 1024u + 18816u);

    CGmsgReceiver receiver(m_pty.EcrEnd(), {});
    CProgressWatcher watcher(&m_frame);
    Action("sendConverted")->trigger();

    EXPECT_EQ(m_boxes.Texts(), (QStringList{QString::fromStdString(racPath.string()), "Normal END"}));
    EXPECT_EQ(m_boxes.Boxes().front().caption, "Send RAC to ECR ?");
    EXPECT_EQ(watcher.Windows(), 1);
    EXPECT_EQ(watcher.Values(), ExpectedNotifications(package.size()));
    EXPECT_FALSE(m_frame.findChild<CRacSendDlg*>());
    EXPECT_EQ(receiver.Received(package.size()), package);
}

// Declining the confirmation closes the port again: the next send opens it without complaint.
TEST_F(GmsgSerialTest, DecliningLeavesThePortClosed)
{
    const QString path = LargeFile(1000);
    CGmsgReceiver receiver(m_pty.EcrEnd(), {});
    m_boxes.QueueAnswer(QMessageBox::Cancel);
    Action("sendRacFile")->trigger();
    EXPECT_EQ(m_boxes.Texts(), QStringList{path});
    EXPECT_EQ(m_frame.windowTitle(), "LARGE");
    Action("sendRacFile")->trigger();
    EXPECT_EQ(m_boxes.Texts(), (QStringList{path, path, "Normal END"}));
    EXPECT_EQ(receiver.Received(1000).size(), 1000u);
}

TEST_F(GmsgSerialTest, NothingToSend)
{
    CGmsgReceiver receiver(m_pty.EcrEnd(), {});
    {
        SCOPED_TRACE("no bitmap converted yet");
        Action("sendConverted")->trigger();
        ASSERT_EQ(m_boxes.Boxes().size(), 1u);
        EXPECT_EQ(m_boxes.Boxes()[0].text, "No BMP File Selected");
        EXPECT_EQ(m_boxes.Boxes()[0].caption, "RAC File Send");
    }
    m_boxes.Clear();
    {
        SCOPED_TRACE("no RAC file chosen");
        m_frame.racFile.clear();
        Action("sendRacFile")->trigger();
        ASSERT_EQ(m_boxes.Boxes().size(), 1u);
        EXPECT_EQ(m_boxes.Boxes()[0].text, "No RAC File Selected");
        EXPECT_EQ(m_frame.windowTitle(), "");
    }
    // Each time the port was opened and closed again.
    QSerialPort again(m_pty.PcEnd());
    EXPECT_TRUE(again.open(QIODevice::ReadWrite));
    EXPECT_EQ(receiver.Received(1, 200), "");
}

// A port that does not exist or that another program holds: "COM OPEN ERROR", nothing sent.
TEST_F(GmsgSerialTest, APortThatCannotBeOpened)
{
    LargeFile(1000);
    CGmsgReceiver receiver(m_pty.EcrEnd(), {});
    {
        SCOPED_TRACE("held by another program");
        QSerialPort holder(m_pty.PcEnd());
        ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
        Action("sendRacFile")->trigger();
        Action("sendConverted")->trigger();
    }
    for (const QString& name : {m_pty.Folder() + "/nothing", QString("COMX")}) {
        SCOPED_TRACE(name.toStdString());
        m_frame.ToolBar()->PortList()->setEditText(name);
        Action("sendRacFile")->trigger();
    }
    EXPECT_EQ(m_boxes.Texts(), QStringList(4, "COM OPEN ERROR"));
    for (const GmsgBox& box : m_boxes.Boxes()) {
        EXPECT_EQ(box.caption, "GMSG_TOOL");
        EXPECT_EQ(box.icon, GmsgIcon::Question);
    }
    EXPECT_EQ(receiver.Received(1, 200), "");
}

// Cancel while the ECR takes the data slowly, by the button, by Escape or by the close box:
// the window stays until the worker has stopped, then closes; "Break END"; what arrived is the
// start of the file.
TEST_F(GmsgSerialTest, CancelStopsTheSend)
{
    const std::size_t size = 256 * 1024;
    LargeFile(size);
    const std::string content = Content(CGmsgTestFolder::Read(m_folder.Path("LARGE.RAC")));
    struct Way {
        const char* name;
        std::function<void(CRacSendDlg&)> cancel;
    };
    const Way ways[] = {
        {"Cancel", [](CRacSendDlg& d) { QTest::mouseClick(d.findChild<QPushButton*>("buttonCancel"), Qt::LeftButton); }},
        {"Escape", [](CRacSendDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](CRacSendDlg& d) { d.close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        m_boxes.Clear();
        CGmsgReceiver receiver(m_pty.EcrEnd(), {SIZE_MAX, 2});
        bool cancelled = false;
        bool stayed = false;
        CProgressWatcher watcher(&m_frame, [&](CRacSendDlg& dialog, int value) {
            if (value >= 1 && !cancelled) {
                cancelled = true;
                way.cancel(dialog);
                stayed = dialog.isVisible();
            }
        });
        QElapsedTimer timer;
        timer.start();
        Action("sendRacFile")->trigger();
        EXPECT_LT(timer.elapsed(), 20000);
        EXPECT_TRUE(cancelled);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(m_boxes.Texts().value(1), "Break END");
        EXPECT_EQ(m_boxes.Boxes().back().icon, GmsgIcon::Error);
        EXPECT_FALSE(m_frame.findChild<CRacSendDlg*>());
        EXPECT_EQ(watcher.Values().back(), 102);
        const std::string received = receiver.Received(size, 500);
        EXPECT_LT(received.size(), size);
        EXPECT_EQ(received, content.substr(0, received.size()));
    }
}

// An ECR that stops taking data: each piece's write ends by its time-out and the send ends with
// "Error END" instead of hanging. (Short time-outs keep the test short.)
TEST_F(GmsgSerialTest, AReceiverThatStopsReadingEndsTheSend)
{
    m_frame.SetPortTimeouts({1, 700});
    LargeFile(8 * 1024 * 1024);
    CGmsgReceiver receiver(m_pty.EcrEnd(), {1024, 0});
    CProgressWatcher watcher(&m_frame);
    QElapsedTimer timer;
    timer.start();
    Action("sendRacFile")->trigger();
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_EQ(m_boxes.Texts().value(1), "Error END");
    EXPECT_EQ(watcher.Values().back(), 103);
    EXPECT_EQ(receiver.Size(), 1024u);
}

// The simulator as the ECR: the package it takes in is the one sent, and it files the graphic
// message's data under the entry's name.
TEST_F(GmsgSerialTest, TheSimulatorTakesInThePackage)
{
    m_frame.OpenDocument(QString::fromStdString(m_folder.Bitmap("SALE.BMP", 321).string()));
    const std::string package = Content(CGmsgTestFolder::Read(m_folder.Path("SALE.RAC")));
    ASSERT_EQ(package.size(), 1024u + 18816u);

    QTemporaryDir ecrFolder;
    QProcess simulator;
    simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulator.start(JEX_ECRSIM, {"--dir", ecrFolder.path(), "--serial", m_pty.EcrEnd(), "--rac", "--speed", "19200"});
    ASSERT_TRUE(simulator.waitForReadyRead(10000));
    ASSERT_TRUE(simulator.readLine().startsWith("READY rac"));

    Action("sendConverted")->trigger();
    EXPECT_EQ(m_boxes.Texts().value(1), "Normal END");
    // The simulator may have spoken while the send's window ran its event loop: what the process
    // object took in then is read first, since waiting would only see newer output.
    QByteArray said = simulator.readAll();
    for (int i = 0; i < 100 && !said.contains('\n'); ++i)
        if (simulator.waitForReadyRead(100))
            said += simulator.readAll();
    EXPECT_EQ(said, "RAC FILE0969 18816\n");
    simulator.terminate();
    EXPECT_TRUE(simulator.waitForFinished(5000));

    const auto ecr = std::filesystem::path(ecrFolder.path().toStdString());
    EXPECT_EQ(Content(CGmsgTestFolder::Read(ecr / "RECEIVED.RAC")), package);
    EXPECT_EQ(Content(CGmsgTestFolder::Read(ecr / "FILE0969.DAT")), package.substr(1024));
}
