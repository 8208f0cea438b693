// The whole road of the auto program tool against the ECR simulator over Inline with the
// suite's own communication library: files the ECR holds are received through the transfer
// dialog, their icons appear after the transfer's broadcast, and a file dropped on "Send" goes
// back to the ECR byte for byte.

#include "AutopgmTestSupport.h"
#include "CDefScrInfo.h"
#include "CEcrTransfer.h"
#include "CJexPgco.h"
#include "CJexPgcoef.h"
#include "CTransferProgressDlg.h"
#include "JexBroadcast.h"
#include "NetTestSupport.h"
#include "ToolRules.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace std::chrono_literals;

namespace {

class AutopgmRoad : public AutopgmTest {
protected:
    void SetUp() override
    {
        AutopgmTest::SetUp();
        CEcrTransfer::SetLibraryPath(JEX_NETLINK_SO);
        fs::create_directories(Ecr());
        // ECR 1 of the branch is the simulator on loopback; the tool starts on Inline with it.
        CCutilProfile profile(std::string{});
        _BaseDefinition_ConnectECRInformation ecr;
        ASSERT_TRUE(profile.GetBrnOneCnctInfo("Eastgate", 1, ecr));
        ecr.ipAddress = "127.0.0.1";
        ASSERT_TRUE(profile.SetBrnOneCnctInfo("Eastgate", ecr));
        ASSERT_TRUE(ToolStoreLine(DEFSCR_SCREEN_PGM, 2, 1));
    }
    void TearDown() override
    {
        CEcrTransfer::SetLibraryPath({});
        AutopgmTest::TearDown();
    }
    std::string Ecr(std::string_view name = {}) const { return (fs::path(m_dir.path()) / "ecr" / name).string(); }
    std::unique_ptr<nettest::Child> StartSimulator(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> argv{JEX_ECRSIM, "--dir", Ecr(), "--tcp", "0"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        auto sim = std::make_unique<nettest::Child>(argv, true);
        const std::string ready = sim->ReadLine(10s);
        EXPECT_EQ(ready.rfind("READY tcp 127.0.0.1 ", 0), 0u) << ready;
        setenv("JEX_NETLINK_INLINE_PORT", ready.substr(ready.find_last_of(' ') + 1).c_str(), 1);
        return sim;
    }
};

TEST_F(AutopgmRoad, ReceiveFromTheSimulatorThenSendAFileBack)
{
    // The ECR holds two files the program folder lacks.
    const std::string endorsement = nettest::ProgramText(120);
    const std::string checkPrint = nettest::ProgramText(40);
    nettest::WriteFile(Ecr("FILE033P.TXT"), endorsement);
    nettest::WriteFile(Ecr("FILE041P.TXT"), checkPrint);
    auto sim = StartSimulator();
    Open();
    CJexMsgBoxRecorder boxes;
    ASSERT_FALSE(Labels(m_doc->FileIcons()).contains("Endorsement"));
    // Whether the refresh came from the broadcast (with a session bus) or from the tool itself.
    CJexBroadcastListener listener;
    int broadcasts = 0;
    QObject::connect(&listener, &CJexBroadcastListener::Received, [&](const QString& name) {
        broadcasts += name == QLatin1String(CEcrTransfer::kPgmIconMessage) ? 1 : 0;
    });

    // "Receive": the two files picked in "Select Files", then OK.
    int pgcoSteps = 0;
    CModalDriver transfer([&](QWidget* modal) {
        auto* dialog = qobject_cast<CJexPgco*>(modal);
        if (!dialog)
            return false;
        auto* add = dialog->findChild<QPushButton*>("buttonAddFil");
        auto* rows = dialog->findChild<QTreeWidget*>("listFiles");
        if (pgcoSteps == 0) {
            ++pgcoSteps;
            QTimer::singleShot(0, add, &QPushButton::click);
            return false;
        }
        if (rows->topLevelItemCount() != 2)
            return false;
        dialog->findChild<QPushButton*>("buttonExe")->click();
        return true;
    }, 30000);
    CModalDriver pick([](QWidget* modal) {
        auto* picker = qobject_cast<CJexPgcoef*>(modal);
        if (!picker)
            return false;
        auto* list = picker->findChild<QListWidget*>("listFiles");
        for (int row = 0; row < list->count(); ++row) {
            const QString text = list->item(row)->text();
            if (text.startsWith("033 : ") || text.startsWith("041 : "))
                list->item(row)->setCheckState(Qt::Checked);
        }
        picker->findChild<QPushButton*>("buttonOk")->click();
        return true;
    }, 30000);
    m_frame->CommandView()->setFocus();
    m_frame->ActionReceive()->trigger();
    ASSERT_TRUE(transfer.Done());
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(nettest::ReadFile(Pgm("FILE033P.TXT")), endorsement);
    EXPECT_EQ(nettest::ReadFile(Pgm("FILE041P.TXT")), checkPrint);
    QTRY_VERIFY_WITH_TIMEOUT(Labels(m_doc->FileIcons()).contains("Endorsement"), 10000);
    EXPECT_TRUE(Labels(m_doc->FileIcons()).contains("Check Print"));
    if (listener.IsListening())
        QTRY_VERIFY_WITH_TIMEOUT(broadcasts >= 1, 10000);

    // The ECR loses its copy; the file icon dropped on "Send" brings it back.
    fs::remove(Ecr("FILE033P.TXT"));
    CIcon* file = AutopgmTest::Find(m_doc->FileIcons(), "Endorsement");
    ASSERT_TRUE(file);
    const std::string path = file->target;
    EXPECT_TRUE(DropOn(*m_doc->CommandIcon(ID_FUNCTION_SEND), AutopgmDragBlock(file->denyMask, path)));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(nettest::ReadFile(Ecr("FILE033P.TXT")), endorsement);
    EXPECT_EQ(sim->Stop(), 0);
    // The line and ECR of the transfer are remembered.
    _ScreenDefinition_InterfaceTable table;
    ASSERT_TRUE(CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_PGM, table));
    EXPECT_EQ(table.selectValue, 2);
    EXPECT_EQ(table.selectString, "1");
}

// A transfer from the tool can be stopped from its progress window, and a failed one says why
// and lands in the branch's log.
TEST_F(AutopgmRoad, ACancelledAndAFailedReceiveFromTheTool)
{
    auto sim = StartSimulator({"--silent"});
    Open();
    CJexMsgBoxRecorder boxes;
    int step = 0;
    CModalDriver transfer([&](QWidget* modal) {
        auto* dialog = qobject_cast<CJexPgco*>(modal);
        if (!dialog)
            return false;
        auto* rows = dialog->findChild<QTreeWidget*>("listFiles");
        auto* ok = dialog->findChild<QPushButton*>("buttonExe");
        switch (step) {
        case 0:
            ++step;
            QTimer::singleShot(0, dialog->findChild<QPushButton*>("buttonAddFil"), &QPushButton::click);
            return false;
        case 1:
            if (rows->topLevelItemCount() != 1)
                return false;
            ++step;
            ok->click();  // the silent ECR: stopped from the progress window
            EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
            EXPECT_TRUE(dialog->isVisible());
            // Now an ECR that answers but lacks the file.
            sim.reset();
            sim = StartSimulator();
            ok->click();
            EXPECT_TRUE(dialog->isVisible());
            dialog->findChild<QPushButton*>("buttonCancel")->click();
            return true;
        }
        return false;
    }, 40000);
    CModalDriver pick([](QWidget* modal) {
        auto* picker = qobject_cast<CJexPgcoef*>(modal);
        if (!picker)
            return false;
        auto* list = picker->findChild<QListWidget*>("listFiles");
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().startsWith("033 : "))
                list->item(row)->setCheckState(Qt::Checked);
        picker->findChild<QPushButton*>("buttonOk")->click();
        return true;
    }, 30000);
    bool cancelled = false;
    CModalDriver progress([&](QWidget* modal) {
        auto* window = qobject_cast<CTransferProgressDlg*>(modal);
        if (!window || window->findChild<QLabel*>("labelElapsed")->text() == "Elapsed: 0:00")
            return false;
        cancelled = true;
        window->findChild<QPushButton*>("buttonCancel")->click();
        return true;
    }, 30000);
    m_frame->CommandView()->setFocus();
    m_frame->ActionReceive()->trigger();
    ASSERT_TRUE(transfer.Done());
    EXPECT_TRUE(cancelled);
    ASSERT_EQ(boxes.Boxes().size(), 1u) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(boxes.Boxes()[0].text, "Communication error.");
    EXPECT_TRUE(boxes.Boxes()[0].detail.startsWith(QString::fromStdString("not received: " + Pgm("FILE033P.TXT"))))
        << boxes.Boxes()[0].detail.toStdString();
    EXPECT_FALSE(fs::exists(Pgm("FILE033P.TXT")));
    const std::string log = nettest::ReadFile(m_branch + "/ECR.LOG");
    EXPECT_NE(log.find("\tInline\tECR 1\treceive FILE033P.TXT\tcancelled\t\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\tInline\tECR 1\treceive FILE033P.TXT\tfailed (5)\tnot received: "), std::string::npos) << log;
}

} // namespace
