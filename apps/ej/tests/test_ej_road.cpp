// The whole road of a journal: the ECR simulator hands out its journal data file over Inline,
// the journal tool collects it with the suite's own communication library, stores it under its
// date and machine, the conversion library makes its text, and the viewer shows that text.

#include "BranchTestInstall.h"
#include "CBranchBar.h"
#include "CCutilProfile.h"
#include "CEcrTransfer.h"
#include "CEjViewerFrame.h"
#include "CJex_DlgRcvSel.h"
#include "CJex_EjDoc.h"
#include "CJex_EjView.h"
#include "CJournalView.h"
#include "CMainFrame.h"
#include "CTransferProgressDlg.h"
#include "EjRules.h"
#include "EjStore.h"
#include "JexScrTest.h"
#include "NetTestSupport.h"
#include "ToolRules.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Fixture for the two collection tests: SetUp points the Eastgate branch's ECR connection at
// loopback, loads the test-built transfer and conversion libraries, and makes the folder the
// simulator serves from. TearDown undoes the process-wide settings.
class EjRoad : public BranchTestInstall {
protected:
    void SetUp() override
    {
        BranchTestInstall::SetUp();
        // Fills m_branch with the Eastgate branch folder. Ej() and the log check depend on it, so
        // a failure stops the test here.
        ASSERT_TRUE(CCutilProfile(std::string()).MakeBrnFolPath("Eastgate", m_branch));
        CEcrTransfer::SetLibraryPath(JEX_NETLINK_SO);
        EjConverter::SetLibraryPath(JEX_JRNXL_SO);
        CCutilProfile profile(std::string{});
        _BaseDefinition_ConnectECRInformation ecr;
        // Reads the branch's connection entry numbered 1 and writes it back with a loopback
        // address, so the collection reaches the simulator on this machine.
        ASSERT_TRUE(profile.GetBrnOneCnctInfo("Eastgate", 1, ecr));
        ecr.ipAddress = "127.0.0.1";
        ASSERT_TRUE(profile.SetBrnOneCnctInfo("Eastgate", ecr));
        // The last receive was on Inline (the dialog then takes the first ECR of its list).
        ASSERT_TRUE(ToolStoreLine(DEFSCR_SCREEN_EJ, 2, 1));
        fs::create_directories(Ecr());
    }
    void TearDown() override
    {
        // Library paths and the port variable are process-wide, so they are cleared here or later
        // tests in the same process would inherit them.
        CEcrTransfer::SetLibraryPath({});
        EjConverter::SetLibraryPath({});
        unsetenv("JEX_NETLINK_INLINE_PORT");
        BranchTestInstall::TearDown();
    }
    // The simulator's folder under the test's temporary folder; it is passed to the simulator as
    // --dir.
    std::string Ecr() const { return (fs::path(m_dir.path()) / "ecr").string(); }
    // A path in the branch's journal folder; with no name, the folder itself.
    std::string Ej(std::string_view name = {}) const { return (fs::path(m_branch) / "EJ" / name).string(); }

    std::string m_branch;
};

TEST_F(EjRoad, CollectedStoredConvertedAndShown)
{
    // "--tcp 0" lets the simulator choose its port, which its READY line then reports. The journal
    // it serves is later expected as machine 7's of 2026-03-15.
    auto sim = std::make_unique<nettest::Child>(
        std::vector<std::string>{JEX_ECRSIM, "--dir", Ecr(), "--tcp", "0", "--journal", "7:20260315"}, true);
    const std::string ready = sim->ReadLine(10s);
    ASSERT_EQ(ready.rfind("READY tcp 127.0.0.1 ", 0), 0u) << ready;
    setenv("JEX_NETLINK_INLINE_PORT", ready.substr(ready.find_last_of(' ') + 1).c_str(), 1);
    // The exact bytes the simulator hands out; the stored .07b copy must equal them.
    const std::string handedOut = nettest::ReadFile(Ecr() + "/" + kEjDataFile);

    const std::string programFolder = (fs::path(m_dir.path()) / "bin").string();
    CJex_EjDoc doc(programFolder);
    std::vector<QStringList> viewerStarts;
    // Replaces starting a real viewer process: it records the arguments and reports success, so
    // the second half can check the command line.
    doc.SetStarter([&](const QString& program, const QStringList& arguments) {
        EXPECT_EQ(program, QString::fromStdString(programFolder + "/" + kEjViewer));
        viewerStarts.push_back(arguments);
        return true;
    });
    ej::CMainFrame frame(&doc);
    frame.ShowPlaced();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // Collects every message box shown from here on; an empty list means no error was reported.
    CJexMsgBoxRecorder boxes;
    bool inlineChecked = false;
    // Answers the receive dialog; returning false for any other modal leaves that one to be
    // handled elsewhere.
    CModalDriver ok([&](QWidget* modal) {
        auto* dialog = qobject_cast<CJex_DlgRcvSel*>(modal);
        if (!dialog)
            return false;
        // Shows that the dialog restored the Inline line SetUp stored.
        inlineChecked = dialog->findChild<QRadioButton*>("radioInline")->isChecked();
        dialog->findChild<QPushButton*>("buttonRcvselOk")->click();
        return true;
    }, 30000);
    // The "New data" icon is the first and is selected at start.
    frame.View()->setFocus();
    QTest::keyClick(frame.View(), Qt::Key_Return);
    ASSERT_TRUE(ok.Done());
    EXPECT_TRUE(inlineChecked);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    // The received data is stored unchanged under date and machine as 260315.07b, with its
    // converted text beside it as .07t. The data file's own name does not remain in the journal
    // folder.
    EXPECT_EQ(nettest::ReadFile(Ej("260315.07b")), handedOut);
    ASSERT_TRUE(fs::exists(Ej("260315.07t")));
    EXPECT_FALSE(fs::exists(Ej(kEjDataFile)));
    EXPECT_EQ(sim->Stop(), 0);

    // Machine 7's journals: the new one, opened in the viewer.
    frame.Bar()->MachineList()->setCurrentIndex(7);
    ASSERT_EQ(doc.Icons().size(), 2u);
    EXPECT_EQ(doc.Icons()[1]->label, "260315");
    frame.View()->Select(doc.Icons()[1].get());
    QTest::keyClick(frame.View(), Qt::Key_Return);
    // Opening the journal icon goes through the starter exactly once, with the text journal's path
    // as the only argument.
    ASSERT_EQ(viewerStarts.size(), 1u);
    ASSERT_EQ(viewerStarts[0].size(), 1);
    EXPECT_EQ(viewerStarts[0][0], QString::fromStdString(Ej("260315.07t")));

    CEjViewerFrame viewer;
    viewer.show();
    // The viewer runs in this process and opens the path joined from the recorded arguments, as
    // its command line would give it.
    ASSERT_TRUE(viewer.OpenJournal(EjViewerPathOf(viewerStarts[0])));
    EXPECT_EQ(viewer.Text().Line(0), "ELECTRONIC JOURNAL  MZ4150  MACHINE 07  2026-03-15");
    ASSERT_TRUE(viewer.FindNext("croissant", false));
    EXPECT_EQ(viewer.View()->Marked()->line, 5u);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// The journal tool's receive can be stopped from its progress window; a failed one says why and
// is logged.
TEST_F(EjRoad, ACancelledAndAFailedCollection)
{
    // Uses EXPECT rather than ASSERT because ASSERT returns void, which this value-returning
    // lambda cannot do.
    auto StartSim = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> argv{JEX_ECRSIM, "--dir", Ecr(), "--tcp", "0"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        auto sim = std::make_unique<nettest::Child>(argv, true);
        const std::string ready = sim->ReadLine(10s);
        EXPECT_EQ(ready.rfind("READY tcp 127.0.0.1 ", 0), 0u) << ready;
        setenv("JEX_NETLINK_INLINE_PORT", ready.substr(ready.find_last_of(' ') + 1).c_str(), 1);
        return sim;
    };
    auto sim = StartSim({"--silent"});
    CJex_EjDoc doc((fs::path(m_dir.path()) / "bin").string());
    ej::CMainFrame frame(&doc);
    frame.ShowPlaced();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CJexMsgBoxRecorder boxes;
    CModalDriver ok([&](QWidget* modal) {
        auto* dialog = qobject_cast<CJex_DlgRcvSel*>(modal);
        if (!dialog)
            return false;
        auto* button = dialog->findChild<QPushButton*>("buttonRcvselOk");
        // click() returns only once this receive has ended, which the progress driver below brings
        // about by cancelling.
        button->click();  // the silent ECR: stopped from the progress window
        // A cancelled receive shows no box, and the dialog stays open for another try.
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
        EXPECT_TRUE(dialog->isVisible());
        // Stops the silent simulator before another one is started. The new READY line's port
        // replaces the exported one.
        sim.reset();
        sim = StartSim({});  // an ECR without a journal
        button->click();
        EXPECT_TRUE(dialog->isVisible());
        // Both receives have ended without closing the dialog, so Cancel closes it and the key
        // press below returns.
        dialog->findChild<QPushButton*>("buttonCancel")->click();
        return true;
    }, 40000);
    bool cancelled = false;
    CModalDriver progress([&](QWidget* modal) {
        auto* window = qobject_cast<CTransferProgressDlg*>(modal);
        // Also waits while the elapsed time still reads 0:00, so the cancel comes only after the
        // receive has run for a while.
        if (!window || window->findChild<QLabel*>("labelElapsed")->text() == "Elapsed: 0:00")
            return false;
        EXPECT_EQ(window->findChild<QLabel*>("labelAction")->text(), "Receiving journal files from the ECR...");
        cancelled = true;
        window->findChild<QPushButton*>("buttonCancel")->click();
        return true;
    }, 30000);
    frame.View()->setFocus();
    QTest::keyClick(frame.View(), Qt::Key_Return);
    ASSERT_TRUE(ok.Done());
    EXPECT_TRUE(cancelled);
    // Only the failed receive reports: exactly one box, naming the data file in its detail.
    ASSERT_EQ(boxes.Boxes().size(), 1u) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(boxes.Boxes()[0].text, "Communication error.");
    EXPECT_TRUE(boxes.Boxes()[0].detail.contains(QString::fromStdString(kEjDataFile))) << boxes.Boxes()[0].detail.toStdString();
    // ECR.LOG in the branch folder holds one tab-separated line for each receive. The test looks
    // for a cancelled one and a failed one with "(5)".
    const std::string log = nettest::ReadFile(m_branch + "/ECR.LOG");
    const std::string files = std::string("\treceive journal ") + kEjDataFile;
    EXPECT_NE(log.find(files + "\tcancelled\t\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(files + "\tfailed (5)\t"), std::string::npos) << log;
}

} // namespace
