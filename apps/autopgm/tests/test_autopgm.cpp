// The auto program tool offscreen over the demo installation: the icons of the files present,
// what each command icon does, drops of file icons on the commands, the deny flags, the branch
// bar that changes the suite's current branch, and what screen 5 remembers.

#include "AutopgmTestSupport.h"
#include "CDefScrInfo.h"
#include "CJexPgcf.h"
#include "CJexPgco.h"
#include "FakeNetlink.h"

#include <QPushButton>

namespace {

// Reads the stored screen definition for DEFSCR_SCREEN_PGM anew on each call, so a test sees what
// the tool wrote after a dialog ends or the window closes.
_ScreenDefinition_InterfaceTable Screen5()
{
    _ScreenDefinition_InterfaceTable table;
    CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_PGM, table);
    return table;
}

// What a transfer dialog was opened with; the dialog is then cancelled.
struct PgcoSeen {
    // The number of transfer dialogs the driver matched, so a test can require exactly one per
    // command.
    int count = 0;
    std::int32_t direction = 0;
    std::string command;
    std::int32_t functions = 0;
    std::int32_t line = 0;
    std::int16_t terminal = 0;
};

// The callback holds seen by reference, so seen must outlive the returned driver. It returns false
// for any other modal window, leaving that window alone, and returns true only after it has copied
// the fields and cancelled the dialog.
CModalDriver CancelPgco(PgcoSeen& seen)
{
    return CModalDriver([&seen](QWidget* modal) {
        auto* dialog = qobject_cast<CJexPgco*>(modal);
        if (!dialog)
            return false;
        ++seen.count;
        seen.direction = dialog->direction;
        seen.command = dialog->command;
        seen.functions = dialog->functions;
        seen.line = dialog->line;
        seen.terminal = dialog->terminal;
        // The fields are copied before Cancel ends the dialog, which lets the call that opened it
        // return.
        dialog->findChild<QPushButton*>("buttonCancel")->click();
        return true;
    });
}

TEST_F(AutopgmTest, FileIconsAreTheModelsFilesPresentInTheProgramFolder)
{
    // Only files present in the program folder get icons, so removing this file before Open drops
    // its icon. The test then expects no Sub-Department label and 21 icons.
    fs::remove(Pgm("FILE003P.TXT"));
    Open();
    EXPECT_EQ(m_frame->windowTitle(), "Auto Program");
    EXPECT_EQ(Labels(m_doc->CommandIcons()), (QStringList{"Receive", "Editor", "Send", "CF Data"}));
    const QStringList files = Labels(m_doc->FileIcons());
    EXPECT_EQ(files.mid(0, 4), (QStringList{"Fixed Totalizer", "Free Function Key", "PLU", "Department"}));
    EXPECT_FALSE(files.contains("Sub-Department"));
    EXPECT_EQ(files.size(), 21);
    EXPECT_EQ(m_doc->FileIcons().front()->target, Pgm("FILE001P.TXT"));
    // With files present, the first file icon starts selected.
    EXPECT_EQ(m_frame->FileView()->selected, m_doc->FileIcons().front().get());
    // MZ4150 has no CF card: its icon keeps the fourth cell but is not shown.
    EXPECT_EQ(m_frame->CommandView()->HiddenIcon(), m_doc->CfDataIcon());
    // The hidden icon still has a layout place, the fourth cell, at left 362.
    EXPECT_EQ(m_doc->CfDataIcon()->iconRect.left, 362);
    // The stored rectangle is all zero: the default place.
    EXPECT_EQ(m_frame->pos(), QPoint(40, 20));
}

TEST_F(AutopgmTest, EmptyOrNewProgramFolderShowsNoFilesAndEnterDoesNothing)
{
    // With the folder gone, Open must create it and show an empty file view with nothing selected.
    fs::remove_all(Pgm());
    Open();
    EXPECT_TRUE(fs::is_directory(Pgm())) << "the program folder is made";
    EXPECT_TRUE(m_doc->FileIcons().empty());
    EXPECT_EQ(m_frame->FileView()->selected, nullptr);
    m_frame->FileView()->setFocus();
    // Enter with no selected icon must start nothing; m_starts records every program start.
    QTest::keyClick(m_frame->FileView(), Qt::Key_Return);
    EXPECT_TRUE(m_starts.empty());
}

TEST_F(AutopgmTest, ReceiveAndSendOpenTheTransferDialogAndRememberItsLine)
{
    CJexMsgBoxRecorder boxes;
    // A line and an ECR text that is no number: the dialog gets line 4 and ECR 0.
    _ScreenDefinition_InterfaceTable stored;
    // Both masks are set so the stored line (4) and the ECR text are read. "FTP_AF" has no leading
    // digits, so the terminal becomes 0.
    stored.mask = DEFSCR_MASK_VALUE | DEFSCR_MASK_SELECT;
    stored.selectValue = 4;
    stored.selectString = "FTP_AF";
    ASSERT_TRUE(CDefScrInfo().SetScrIFTab(nullptr, DEFSCR_SCREEN_PGM, stored));
    Open();
    struct Case {
        const char* label;
        std::int32_t direction;
        const char* command;
    };
    // Receive maps to direction 2 and Send to direction 1. The trailing blank in each command text
    // is part of what the dialog gets.
    for (const Case c : {Case{"Receive", 2, "/RECEIVE "}, Case{"Send", 1, "/SEND "}}) {
        PgcoSeen seen;
        // A fresh driver and PgcoSeen per case keep each command's dialog record separate.
        const auto driver = CancelPgco(seen);
        EnterOn(m_frame->CommandView(), *Find(m_doc->CommandIcons(), c.label));
        ASSERT_EQ(seen.count, 1) << c.label;
        EXPECT_EQ(seen.direction, c.direction);
        EXPECT_EQ(seen.command, c.command);
        EXPECT_EQ(seen.functions, 0x1 | 0x2 | 0x4 | 0x10000);
        EXPECT_EQ(seen.line, 4);
        EXPECT_EQ(seen.terminal, 0);
        // The dialog ended on FTP with ECR 0 (it transferred nothing): what is remembered.
        const _ScreenDefinition_InterfaceTable after = Screen5();
        EXPECT_EQ(after.selectValue, 4);
        // The line stays 4, but the ECR text "FTP_AF" is replaced by "0", the terminal the
        // cancelled dialog ended on.
        EXPECT_EQ(after.selectString, "0");
    }
    // The menu runs the same commands.
    PgcoSeen seen;
    const auto driver = CancelPgco(seen);
    m_frame->FileView()->setFocus();
    // The menu action with focus on the file view opens the same dialog, with the same command
    // text as the Receive icon.
    m_frame->ActionReceive()->trigger();
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.command, "/RECEIVE ");
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(AutopgmTest, EditorStartsWithTheFileAndTheAllFieldsSwitch)
{
    struct Case {
        bool allFields;
        QStringList menuArguments;
        QStringList fileArguments;
    };
    const Case cases[] = {
        {false, {}, {QString::fromStdString(Pgm("FILE001P.TXT"))}},
        {true, {"/S"}, {"/S", QString::fromStdString(Pgm("FILE001P.TXT"))}},
    };
    for (const Case& c : cases) {
        // Clearing the starts and dropping the old frame before Open limits the two expected
        // starts to this case.
        m_starts.clear();
        m_frame.reset();
        Open(c.allFields);
        m_frame->ActionEdit()->trigger();
        EnterOn(m_frame->FileView(), *m_doc->FileIcons().front());
        // The menu action starts the editor without a file. Enter on the first file icon starts it
        // again with the file's path after the optional "/S".
        ASSERT_EQ(m_starts.size(), 2u);
        const QString editor = QString::fromStdString(m_programFolder + "/Jex_Pgmedit");
        EXPECT_EQ(m_starts[0].program, editor);
        EXPECT_EQ(m_starts[0].arguments, c.menuArguments);
        EXPECT_EQ(m_starts[1].program, editor);
        EXPECT_EQ(m_starts[1].arguments, c.fileArguments);
    }
}

TEST_F(AutopgmTest, EditorThatCannotStartAndFilesDeniedViewingSayWhatCannotBeExecuted)
{
    // The deny list names file 1, which then carries bit 0x10 in its deny mask, as the next check
    // shows.
    SetProfileValue("FILE_INF", "PGM_DENYVIEW", "1,911");
    Open();
    CJexMsgBoxRecorder boxes;
    CIcon& file1 = *m_doc->FileIcons()[0];
    ASSERT_EQ(file1.label, "Fixed Totalizer");
    EXPECT_EQ(file1.denyMask & 0x10, 0x10u);
    EnterOn(m_frame->FileView(), file1);
    // Enter and the double click both end in a box and no start: one box names the editor, the
    // other names the file.
    QTest::mouseDClick(m_frame->FileView()->viewport(), Qt::LeftButton, {}, Centre(m_frame->FileView(), file1));
    EXPECT_TRUE(m_starts.empty());
    EXPECT_EQ(boxes.Texts(), (QStringList{"Editor cannot be executed.", "Fixed Totalizer cannot be executed."}));
    // The denial belongs to the file, not to the editor icon, which keeps no deny bits and no
    // arguments.
    EXPECT_EQ(m_doc->CommandIcon(ID_FUNCTION_EDIT)->denied, 0u);
    EXPECT_EQ(m_doc->CommandIcon(ID_FUNCTION_EDIT)->arguments, "");

    // A program that does not start: the command icon's label.
    m_startWorks = false;
    EnterOn(m_frame->CommandView(), *m_doc->CommandIcon(ID_FUNCTION_EDIT));
    EXPECT_EQ(boxes.Texts().value(2), "Editor cannot be executed.");
}

TEST_F(AutopgmTest, EditorMissingFromTheProgramFolderIsReportedWithTheRealStart)
{
    // The document and frame are built without Open; the editor start is then expected to fail
    // with the same text as a refused one.
    m_doc = std::make_unique<CAutopgmDoc>(false, m_programFolder);
    CJexMsgBoxRecorder boxes;
    m_frame = std::make_unique<autopgm::CMainFrame>(m_doc.get());
    m_frame->ShowPlaced();
    // The window must be exposed before keys sent to the command view reach it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    EnterOn(m_frame->CommandView(), *m_doc->CommandIcon(ID_FUNCTION_EDIT));
    EXPECT_EQ(boxes.Texts(), QStringList{"Editor cannot be executed."});
}

TEST_F(AutopgmTest, FileDroppedOnACommandRunsItWithThatFile)
{
    Open();
    FakeNetlink fake(fs::path(m_dir.path()) / "calls");
    CJexMsgBoxRecorder boxes;
    CIconList& commands = m_doc->CommandIcons();
    // Receive: the dialog preselects file 1 from the command and receives it at once.
    EXPECT_TRUE(DropOn(*Find(commands, "Receive"), AutopgmDragBlock(0, Pgm("FILE001P.TXT"))));
    // Send, with the file's send bit denied: the send icon refuses nothing.
    EXPECT_TRUE(DropOn(*Find(commands, "Send"), AutopgmDragBlock(0x02, Pgm("FILE002P.TXT"))));
    auto calls = fake.Calls();
    ASSERT_EQ(calls.size(), 2u) << boxes.Texts().join('|').toStdString();
    // Each recorded call is one line: a direction letter, a four-digit number, the quoted path and
    // a newline. The dropped file 1 gives R,0001, while the send entry carries 0000.
    EXPECT_EQ(calls[0].list, "R,0001,\"" + Pgm("FILE001P.TXT") + "\"\n");
    EXPECT_EQ(calls[1].list, "S,0000,\"" + Pgm("FILE002P.TXT") + "\"\n");
    // The dropped file is not left on the icon: its arguments are still "/RECEIVE ".
    EXPECT_EQ(Find(commands, "Receive")->arguments, "/RECEIVE ");

    // The editor refuses a file whose viewing is denied; the hidden CF Data icon takes nothing.
    m_starts.clear();
    EXPECT_TRUE(DropOn(*Find(commands, "Editor"), AutopgmDragBlock(0x10, Pgm("FILE001P.TXT"))));
    EXPECT_TRUE(m_starts.empty());
    EXPECT_EQ(boxes.Texts(), QStringList{"Editor cannot be executed."});
    // The hidden CF Data icon rejects the drop, so no further call or box follows.
    EXPECT_FALSE(DropOn(*Find(commands, "CF Data"), AutopgmDragBlock(0, Pgm("FILE001P.TXT"))));
    EXPECT_EQ(fake.Calls().size(), 2u);
    EXPECT_EQ(boxes.Texts().size(), 1);
    // A block from elsewhere that is not a file icon's: nothing runs.
    EXPECT_TRUE(DropOn(*Find(commands, "Editor"), std::string(3, '\x01')));
    EXPECT_TRUE(m_starts.empty());
}

TEST_F(AutopgmTest, FileViewDragCarriesTheSelectedFilesBlock)
{
    Open();
    CFileView* files = m_frame->FileView();
    CIcon& second = *m_doc->FileIcons()[1];
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, Centre(files, second));
    // DragData returns a new QMimeData owned by the caller, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(files->DragData());
    ASSERT_TRUE(data);
    const QByteArray block = data->data(QLatin1String(kAutopgmDragFormat));
    // The block carries the second icon's own deny mask, so a drop target can refuse it without
    // the icon.
    EXPECT_EQ(block.toStdString(), AutopgmDragBlock(second.denyMask, Pgm("FILE002P.TXT")));
}

TEST_F(AutopgmTest, BranchChoiceChangesTheSuitesCurrentBranchAndTheIcons)
{
    Open();
    QComboBox* branches = m_frame->Bar()->BranchList();
    EXPECT_TRUE(branches->isEnabled());
    EXPECT_FALSE(m_frame->Bar()->ModelList()->isEnabled());
    EXPECT_EQ(branches->currentText(), "Eastgate");
    branches->setCurrentIndex(branches->findText("Millbrook"));
    // Choosing a branch writes the suite's current branch and the model that branch uses.
    EXPECT_EQ(Current(), (_ScreenDefinition_CurrentInformation{"Millbrook", "MZ3900"}));
    EXPECT_EQ(m_frame->Bar()->ModelList()->currentText(), "MZ3900");
    // Millbrook's program folder and its model's CF card.
    std::string millbrook;
    ASSERT_TRUE(CCutilProfile(std::string()).MakeBrnFolPath("Millbrook", millbrook));
    ASSERT_FALSE(m_doc->FileIcons().empty());
    // rfind with position 0 is a starts-with test: the first file icon now lies in that branch's
    // folder.
    EXPECT_EQ(m_doc->FileIcons().front()->target.rfind(millbrook, 0), 0u);
    // This branch's model has a CF card, so no command icon stays hidden.
    EXPECT_EQ(m_frame->CommandView()->HiddenIcon(), nullptr);

    CJexMsgBoxRecorder boxes;
    bool cfSeen = false;
    CModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CJexPgcf*>(modal);
        if (!dialog)
            return false;
        cfSeen = true;
        // The CF card dialog gets the bare path as its command, the form AutopgmCommandText gives
        // for empty arguments.
        EXPECT_EQ(dialog->command, millbrook + "/PROGRAM/FILE001P.TXT");
        EXPECT_EQ(dialog->Direction(), 1u);
        dialog->reject();
        return true;
    });
    EXPECT_TRUE(DropOn(*m_doc->CfDataIcon(), AutopgmDragBlock(0, millbrook + "/PROGRAM/FILE001P.TXT")));
    EXPECT_TRUE(cfSeen);

    branches->setCurrentIndex(branches->findText("Eastgate"));
    EXPECT_EQ(Current().branchName, "Eastgate");
    // Returning to Eastgate hides the CF Data icon again, and no box appeared on the way.
    EXPECT_EQ(m_frame->CommandView()->HiddenIcon(), m_doc->CfDataIcon());
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(AutopgmTest, ClosingStoresTheWindowRectangle)
{
    Open();
    m_frame->move(60, 70);
    m_frame->close();
    const _ScreenDefinition_InterfaceTable table = Screen5();
    EXPECT_EQ(table.rect.left, 60);
    EXPECT_EQ(table.rect.top, 70);
    // Only right is bounded, since the stored width depends on the window's size.
    EXPECT_GT(table.rect.right, 60);
}

TEST_F(AutopgmTest, MissingProfileStopsTheStart)
{
    fs::remove(ProfilePath());
    CJexMsgBoxRecorder boxes;
    // Without the profile the start is refused with a single box whose detail line holds the
    // missing path.
    EXPECT_FALSE(AutopgmCanStart(JexFindInstallation(JexInstallSearchHere({}))));
    EXPECT_EQ(boxes.Texts(), QStringList{"INI cannot be found."});
    // The line below names the file that is missing.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].detail.contains(QString::fromStdString(ProfilePath()))) << boxes.Boxes()[0].detail.toStdString();
}

} // namespace
