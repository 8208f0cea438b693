// The journal tool offscreen over the demo installation: its icons per machine, the viewer
// started on a journal, "New data" through the receive dialog with the recording library, the
// journal stored under its date and machine (binary journals converted, text journals with
// their header block), and received data that cannot be stored.

#include "BranchTestInstall.h"
#include "CBranchBar.h"
#include "CCtrlCmn.h"
#include "CCutilProfile.h"
#include "CDefScrInfo.h"
#include "CJex_DlgRcvSel.h"
#include "CJex_EjDoc.h"
#include "CJex_EjView.h"
#include "CMainFrame.h"
#include "EjRules.h"
#include "EjStore.h"
#include "FakeNetlink.h"
#include "JexScrTest.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// One viewer start as the document asked for it, recorded instead of run.
struct Start {
    QString program;
    QStringList arguments;
};

class EjTest : public BranchTestInstall {
protected:
    void SetUp() override
    {
        BranchTestInstall::SetUp();
        // m_branch becomes the Eastgate branch's folder in the test installation.
        ASSERT_TRUE(CCutilProfile(std::string()).MakeBrnFolPath("Eastgate", m_branch));
        m_programFolder = (fs::path(m_dir.path()) / "bin").string();
        fs::create_directories(m_programFolder);
        fs::create_directories(Ecr());
        // The conversion library built for the tests is used, and TearDown clears the path so
        // later tests fall back to the default search.
        EjConverter::SetLibraryPath(JEX_JRNXL_SO);
        // The demo's own journals are looked at by one test; the others start from an empty folder.
        m_demoJournals = EjJournalNames(Ej(), 1);
        if (!KeepDemoJournals())
            for (const auto& entry : fs::directory_iterator(Ej()))
                if (entry.path().filename() != ".keep")
                    fs::remove(entry.path());
    }
    virtual bool KeepDemoJournals() const { return false; }
    void TearDown() override
    {
        // The frame was made with a pointer to the document, so it is destroyed first.
        m_frame.reset();
        m_doc.reset();
        EjConverter::SetLibraryPath({});
        BranchTestInstall::TearDown();
    }
    void Open()
    {
        m_doc = std::make_unique<CJex_EjDoc>(m_programFolder);
        // Starts are recorded and reported as successful, so no program runs.
        m_doc->SetStarter([this](const QString& program, const QStringList& arguments) {
            m_starts.push_back({program, arguments});
            return true;
        });
        m_doc->SetSaveAs([this](QWidget*, const std::string& name, const std::string& extension) {
            m_saveAsAsked.push_back(name + "|" + extension);
            std::optional<std::string> answer;
            // Each save dialog takes the next queued answer; an empty queue answers none, as a
            // cancelled dialog does.
            if (!m_saveAsAnswers.empty()) {
                answer = m_saveAsAnswers.front();
                m_saveAsAnswers.erase(m_saveAsAnswers.begin());
            }
            return answer;
        });
        m_frame = std::make_unique<ej::CMainFrame>(m_doc.get());
        m_frame->ShowPlaced();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    }
    std::string Ej(std::string_view name = {}) const { return (fs::path(m_branch) / "EJ" / name).string(); }
    // The ECR's side: what the recording library delivers on a receive.
    std::string Ecr(std::string_view name = {}) const { return (fs::path(m_dir.path()) / "ecr" / name).string(); }
    std::string ProfilePath() const { return m_branch + "/MZ4150.ini"; }
    QStringList Labels() const
    {
        QStringList labels;
        for (const auto& icon : m_doc->Icons())
            labels << QString::fromStdString(icon->label);
        return labels;
    }
    std::vector<std::string> EjFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Ej()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void EnterOn(const std::string& label)
    {
        CJex_EjView* view = m_frame->View();
        for (const auto& icon : m_doc->Icons())
            if (icon->label == label)
                view->Select(icon.get());
        // Fails at once when no icon carries the label.
        ASSERT_EQ(view->selected->label, label);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
    }
    // "New data": the receive dialog is answered with OK (through the recording library, which
    // delivers the ECR's file into the receive's own folder inside the journal folder).
    void ReceiveNewData()
    {
        // Each receive records its calls in a folder of its own ("calls1", "calls2", ...), so a
        // test's receives stay apart.
        FakeNetlink fake(fs::path(m_dir.path()) / ("calls" + std::to_string(++m_receives)));
        fake.SetDeliver(Ecr());
        CModalDriver ok([](QWidget* modal) {
            auto* dialog = qobject_cast<CJex_DlgRcvSel*>(modal);
            if (!dialog)
                return false;
            dialog->findChild<QPushButton*>("buttonRcvselOk")->click();
            return true;
        });
        m_frame->ActionNewData()->trigger();
        EXPECT_TRUE(ok.Done());
        ASSERT_EQ(fake.Calls().size(), 1u);
        const std::string list = fake.Calls()[0].list;
        // The request must name file 58 and a path inside a receive folder of the journal folder,
        // and it must end with the data file's name on its own line.
        EXPECT_EQ(list.rfind("Z,0058," + Ej(".receive."), 0), 0u) << list;
        EXPECT_EQ(list.substr(list.size() - std::strlen(kEjDataFile) - 2), std::string("/") + kEjDataFile + "\n");
        // Removing the ECR's file means a later receive delivers only what the test writes next.
        fs::remove(Ecr(kEjDataFile));
    }

    std::string m_branch;
    std::string m_programFolder;
    std::vector<std::string> m_demoJournals;
    int m_receives = 0;
    std::unique_ptr<CJex_EjDoc> m_doc;
    std::unique_ptr<ej::CMainFrame> m_frame;
    std::vector<Start> m_starts;
    std::vector<std::string> m_saveAsAsked;
    std::vector<std::optional<std::string>> m_saveAsAnswers;
};

class EjDemoTest : public EjTest {
protected:
    // Keeps the demo installation's journals, which SetUp would otherwise remove.
    bool KeepDemoJournals() const override { return true; }
};

TEST_F(EjDemoTest, DemoInstallationShowsItsJournalsAtOnce)
{
    Open();
    // The demo folder holds three journals of machine 1, shown after "New data" in name order.
    EXPECT_EQ(Labels(), (QStringList{"New data", "260312", "260313", "260314"}));
    // Each stored journal is the text its raw data converts to.
    for (const std::string& name : m_demoJournals) {
        const std::string raw = TestDir::Read(Ej(EjCompanionName(name)));
        EXPECT_EQ(TestDir::Read(Ej(name)), JrnToText(raw, "MZ4150").value_or("")) << name;
    }
}

TEST_F(EjTest, IconsAreNewDataAndTheJournalsOfTheChosenMachine)
{
    // Only the ".01t" files belong to machine 1; the ".01b" companion and the other machines'
    // files give no icon.
    for (const char* name : {"260314.01t", "260313.01t", "260313.01b", "260314.02t", "260314.00t"})
        TestDir::Write(Ej(name), "journal");
    Open();
    EXPECT_EQ(m_frame->windowTitle(), "Electronic Journal");
    EXPECT_EQ(m_frame->pos(), QPoint(0, 0));
    EXPECT_EQ(Labels(), (QStringList{"New data", "260313", "260314"}));
    EXPECT_EQ(m_frame->Bar()->MachineList()->currentText(), "1");
    // The first icon, "New data", starts selected.
    EXPECT_EQ(m_frame->View()->selected, m_doc->Icons().front().get());

    EnterOn("260314");
    ASSERT_EQ(m_starts.size(), 1u);
    EXPECT_EQ(m_starts[0].program, QString::fromStdString(m_programFolder + "/Jex_EJ_VIEWER"));
    // The viewer gets the full path with the extension, while the icon keeps it without.
    EXPECT_EQ(m_starts[0].arguments, QStringList{QString::fromStdString(Ej("260314.01t"))});
    EXPECT_EQ(m_doc->Icons()[2]->arguments, Ej("260314")) << "the extension is added for one run";

    // "STD" lists and opens the journals of machine 0.
    m_frame->Bar()->MachineList()->setCurrentIndex(0);
    EXPECT_EQ(Labels(), (QStringList{"New data", "260314"}));
    EnterOn("260314");
    ASSERT_EQ(m_starts.size(), 2u);
    EXPECT_EQ(m_starts[1].arguments, QStringList{QString::fromStdString(Ej("260314.00t"))});

    // List index 2 is machine 2, and closing the window writes it to the profile.
    m_frame->Bar()->MachineList()->setCurrentIndex(2);
    m_frame->close();
    int machine = -1;
    ASSERT_TRUE(CCtrlCmn().GetIniFileValue(ProfilePath(), "Electronic Journal", "MachineID", machine));
    EXPECT_EQ(machine, 2);
}

TEST_F(EjTest, StoredMachineOutsideTheListSelectsNothingAndWritesNothingBack)
{
    ASSERT_TRUE(CCtrlCmn().SetIniFileValue(ProfilePath(), "Electronic Journal", "MachineID", 40));
    Open();
    // A machine outside the list leaves no entry current, and closing leaves the stored 40 as it
    // was.
    EXPECT_EQ(m_frame->Bar()->MachineList()->currentIndex(), -1);
    m_frame->close();
    int machine = 0;
    ASSERT_TRUE(CCtrlCmn().GetIniFileValue(ProfilePath(), "Electronic Journal", "MachineID", machine));
    EXPECT_EQ(machine, 40);
}

TEST_F(EjTest, ProfileWithoutProgramIconsShowsOnlyNewData)
{
    TestDir::Write(Ej("260314.01t"), "journal");
    // Once "PGMICONS" of "FILE_INF" is set to none, the journal written above gets no icon.
    ASSERT_TRUE(CCtrlCmn().SetIniFileString(ProfilePath(), "FILE_INF", "PGMICONS", std::nullopt));
    Open();
    EXPECT_EQ(Labels(), QStringList{"New data"});
}

TEST_F(EjTest, BinaryJournalIsStoredUnderDateAndMachineAndConverted)
{
    // Machine 12 and 2008-03-15 give "080315.12t". The raw data is kept byte for byte as the
    // ".12b" companion, and the text holds the journal's line.
    const std::string data = JrnMakeBinary(12, 2008, 3, 15, 9, 0, {{"COFFEE 2.50"}});
    TestDir::Write(Ecr(kEjDataFile), data);
    Open();
    CJexMsgBoxRecorder boxes;
    ReceiveNewData();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(EjFiles(), (std::vector<std::string>{".keep", "080315.12b", "080315.12t"}));
    EXPECT_EQ(TestDir::Read(Ej("080315.12b")), data);
    EXPECT_NE(TestDir::Read(Ej("080315.12t")).find("COFFEE 2.50"), std::string::npos);
    // The line of the receive is remembered for the next one.
    _ScreenDefinition_InterfaceTable table;
    ASSERT_TRUE(CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_EJ, table));
    EXPECT_EQ(table.selectValue, 1);
}

TEST_F(EjTest, TextJournalIsMovedWithItsHeaderBlock)
{
    const std::string text = "\"C\",\"n:Z0058:\"\r\n\"H\",\"32\",\"05\",\"0000\",\"080315\",\"1405\",\"0001\",\"00\",\"02\"\r\n"
                             "\"F\",\"0001\"\r\n00001,\"COFFEE\"\r\n";
    TestDir::Write(Ecr(kEjDataFile), text);
    // A selection is stored for the screen before the window opens; the name the journal gets
    // below still follows the received data.
    _ScreenDefinition_InterfaceTable stored;
    stored.mask = DEFSCR_MASK_VALUE | DEFSCR_MASK_SELECT;
    stored.selectValue = 4;
    stored.selectString = "2";
    ASSERT_TRUE(CDefScrInfo().SetScrIFTab(nullptr, DEFSCR_SCREEN_EJ, stored));
    Open();
    CJexMsgBoxRecorder boxes;
    ReceiveNewData();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(EjFiles(), (std::vector<std::string>{".keep", "080315.05b", "080315.05t"}));
    // The text form is moved unchanged.
    EXPECT_EQ(TestDir::Read(Ej("080315.05t")), text);
    const std::string block = TestDir::Read(Ej("080315.05b"));
    // The header block is checked by its size and by byte 130 being 5, the same as the ".05" in
    // the name.
    ASSERT_EQ(block.size(), 260u);
    EXPECT_EQ(block[130], 5);
}

TEST_F(EjTest, DataThatCannotBeStoredStaysWithAMessage)
{
    const std::string good = JrnMakeBinary(12, 2008, 3, 15, 9, 0, {{"COFFEE 2.50"}});
    std::string badCrc = good;
    // Flipping the lowest bit of the last byte leaves the stamp readable, so this case reaches the
    // conversion and fails there.
    badCrc[good.size() - 1] = char(badCrc[good.size() - 1] ^ 1);
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // The first three cases fail while the stamp is read and the last in the conversion; each
    // message must begin the last box shown.
    const Case cases[] = {
        {"broken header", good.substr(0, 133), "The journal data ends before its machine number and date."},
        {"no date", std::string(131, '\0') + "\xFE", "The journal data ends before its machine number and date."},
        {"date not in digits", std::string(130, '\0') + std::string("\x12\x00\x00\x08\x3F\x15\x00\x00", 8),
         "The journal data carries no readable machine number and date."},
        {"damaged journal", badCrc,
         "The journal data cannot be converted: the data is damaged or is no journal. It stays in the journal "
         "folder as FILE0058P.DAT."},
    };
    Open();
    TestDir::Write(Ej("080315.12t"), "an older journal");
    for (const Case& c : cases) {
        TestDir::Write(Ecr(kEjDataFile), c.bytes);
        // Every box is answered Yes.
        CJexMsgBoxRecorder boxes(QMessageBox::Yes);
        ReceiveNewData();
        ASSERT_FALSE(boxes.Texts().isEmpty()) << c.what;
        EXPECT_TRUE(boxes.Texts().last().startsWith(c.message)) << c.what << ": " << boxes.Texts().join('|').toStdString();
        // The data stays in the journal folder unchanged, and the older journal of the same date
        // and machine is untouched.
        EXPECT_EQ(TestDir::Read(Ej(kEjDataFile)), c.bytes) << c.what;
        EXPECT_EQ(TestDir::Read(Ej("080315.12t")), "an older journal") << c.what;
        EXPECT_EQ(EjFiles(), (std::vector<std::string>{".keep", "080315.12t", "FILE0058P.DAT"})) << c.what;
        // Removing the kept file lets the next case find "FILE0058P.DAT" free again.
        fs::remove(Ej(kEjDataFile));
    }

    // Data kept earlier is not replaced by the next that cannot be stored: that one takes the
    // next free name and says so.
    TestDir::Write(Ej(kEjDataFile), "kept earlier");
    TestDir::Write(Ecr(kEjDataFile), badCrc);
    CJexMsgBoxRecorder boxes(QMessageBox::Yes);
    ReceiveNewData();
    ASSERT_FALSE(boxes.Texts().isEmpty());
    EXPECT_TRUE(boxes.Texts().last().endsWith("It stays in the journal folder as FILE0058P_2.DAT."))
        << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(TestDir::Read(Ej(kEjDataFile)), "kept earlier");
    EXPECT_EQ(TestDir::Read(Ej("FILE0058P_2.DAT")), badCrc);
}

TEST_F(EjTest, DateThatIsNoCalendarDateIsStoredByItsDigitsAndSaidSo)
{
    // Month 13 is no calendar date, so the digits are used as they stand with machine 5, and one
    // box says so.
    TestDir::Write(Ecr(kEjDataFile), JrnMakeBinary(5, 2008, 13, 1, 9, 0, {{"TEA 1.80"}}));
    Open();
    CJexMsgBoxRecorder boxes;
    ReceiveNewData();
    EXPECT_EQ(boxes.Texts(), QStringList{"The journal's date 2008-13-01 is not a real date. It was stored as 20081301.05t."});
    EXPECT_EQ(EjFiles(), (std::vector<std::string>{".keep", "20081301.05b", "20081301.05t"}));
}

TEST_F(EjTest, ExistingJournalIsReplacedOnlyWhenTheOperatorSaysSo)
{
    const std::string data = JrnMakeBinary(12, 2008, 3, 15, 9, 0, {{"COFFEE 2.50"}});
    Open();
    // No, then another name in the save dialog: the older journal stays.
    TestDir::Write(Ej("080315.12t"), "an older journal");
    TestDir::Write(Ecr(kEjDataFile), data);
    // The answer has no extension, so ".12t" is added to it, and the companion gets ".12b".
    m_saveAsAnswers = {Ej("second")};
    {
        CJexMsgBoxRecorder boxes;
        boxes.QueueAnswer(QMessageBox::No);
        ReceiveNewData();
        EXPECT_EQ(boxes.Texts(), QStringList{"This file already exists.\nReplace existing file?"});
    }
    // The dialog is offered the taken name and the extension the new name must keep.
    EXPECT_EQ(m_saveAsAsked, std::vector<std::string>{Ej("080315.12t") + "|.12t"});
    EXPECT_EQ(TestDir::Read(Ej("080315.12t")), "an older journal");
    EXPECT_NE(TestDir::Read(Ej("second.12t")).find("COFFEE"), std::string::npos);
    EXPECT_TRUE(fs::exists(Ej("second.12b")));

    // No, Cancel in the save dialog, then Yes: replaced.
    TestDir::Write(Ecr(kEjDataFile), data);
    // After Cancel in the save dialog the replace question comes again, and Yes replaces the
    // journal.
    m_saveAsAnswers = {std::nullopt};
    CJexMsgBoxRecorder boxes;
    boxes.QueueAnswer(QMessageBox::No);
    boxes.QueueAnswer(QMessageBox::Yes);
    ReceiveNewData();
    EXPECT_EQ(boxes.Texts().size(), 2);
    EXPECT_NE(TestDir::Read(Ej("080315.12t")).find("COFFEE"), std::string::npos);
    // Nothing is parked as "FILE0058P.DAT", as would happen if storing had failed.
    EXPECT_FALSE(fs::exists(Ej(kEjDataFile)));
}

TEST_F(EjTest, BranchChangeMovesTheSuiteAndKeepsTheMachine)
{
    Open();
    // Index 3 is machine 3, which the branch change must keep.
    m_frame->Bar()->MachineList()->setCurrentIndex(3);
    QComboBox* branches = m_frame->Bar()->BranchList();
    branches->setCurrentIndex(branches->findText("Millbrook"));
    EXPECT_EQ(Current(), (_ScreenDefinition_CurrentInformation{"Millbrook", "MZ3900"}));
    EXPECT_EQ(m_doc->Machine(), 3);
    // The profile now comes from the Millbrook branch, and its model shows in the bar.
    EXPECT_EQ(m_doc->Profile().GetProfilePath().find("Millbrook") != std::string::npos, true);
    EXPECT_EQ(m_frame->Bar()->ModelList()->currentText(), "MZ3900");
}

TEST_F(EjTest, MissingProfileStopsTheStart)
{
    // With the profile gone, the installation is still found but the start is refused.
    fs::remove(ProfilePath());
    CJexMsgBoxRecorder boxes;
    EXPECT_FALSE(EjCanStart(JexFindInstallation(JexInstallSearchHere({}))));
    EXPECT_EQ(boxes.Texts(), QStringList{"Branch initial file cannot be found."});
    // The line below names the file that is missing.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].detail.contains(QString::fromStdString(ProfilePath()))) << boxes.Boxes()[0].detail.toStdString();
}

} // namespace
