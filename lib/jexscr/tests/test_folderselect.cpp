// The folder chooser: refused flags, the folder it starts on, the path it shows, and what it
// keeps when the operator confirms or cancels. The chooser is driven as an operator would.

#include "CFolderSelect.h"
#include "JexScrTest.h"
#include "TestDir.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// What the chooser looked like when it opened, and then one operator action.
struct Seen {
    QString directory;
    QStringList selected;
    QString status;
    // Read after act has run, so it holds the status line the operator's action left, while status
    // holds the one shown at opening.
    QString statusAfter;
};

// The status line is found by its object name. When the label is absent, the function returns a
// placeholder, so a comparison fails with readable text instead of dereferencing null.
QString Status(QFileDialog* dialog)
{
    auto* label = dialog->findChild<QLabel*>("labelStatus");
    return label ? label->text() : QString("<no status line>");
}

// The button is clicked as an operator would click it, not accepted or rejected directly. Because
// ASSERT_NE in a void helper returns only from the helper, a caller whose Press failed goes on
// with its remaining steps.
void Press(QFileDialog* dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->button(which), nullptr);
    box->button(which)->click();
}

// Runs DoModal and hands the chooser to act once it is open.
bool RunChooser(CFolderSelect& chooser, QWidget* owner, std::string_view initial, Seen& seen,
                const std::function<void(QFileDialog*)>& act)
{
    // The callback returns false for any modal widget that is not a QFileDialog. It returns true
    // only once the chooser has been recorded and acted on.
    CModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return false;
        // Directory, selection and status are captured before act runs, so they describe the
        // chooser exactly as DoModal opened it.
        seen.directory = dialog->directory().absolutePath();
        seen.selected = dialog->selectedFiles();
        seen.status = Status(dialog);
        act(dialog);
        seen.statusAfter = Status(dialog);
        return true;
    });
    // The driver's callback runs while DoModal is open. The returned value is whether the operator
    // confirmed.
    const bool chosen = chooser.DoModal(owner, CFolderSelect::kFlagFileSystemFolder, initial);
    // Checked after DoModal returns, so a chooser that never opened fails here even when the
    // returned value looks right.
    EXPECT_TRUE(driver.Done());
    return chosen;
}

class FolderSelectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two branches, one with a child folder, so a test can start in one branch, step into its
        // child, or move to the other branch.
        std::filesystem::create_directories(m_dir / "Branch A/PROGRAM");
        std::filesystem::create_directories(m_dir / "Branch B");
    }
    // Gives the absolute path under the test folder as a QString, the form in which the dialog
    // reports directories and selections.
    QString Q(std::string_view relative) const { return QString::fromStdString(m_dir / relative); }

    TestDir m_dir;
};

TEST(FolderSelect, FlagsOtherThanOneReturnAtOnceShowingNothing)
{
    // 3 is 1|2 and 0x41 is 1|0x40, so each of them has the accepted bit set. The chooser must
    // accept only the exact value 1, not any value containing it.
    for (unsigned flags : {0u, 2u, 3u, 0x41u}) {
        CFolderSelect chooser;
        CModalDriver driver([](QWidget*) { return true; }, 1000);
        EXPECT_FALSE(chooser.DoModal(nullptr, flags, "/tmp")) << flags;
        // No modal window was seen at all, so a refused flag never shows the chooser.
        EXPECT_EQ(driver.Seen(), 0);
        std::string path = "unchanged";
        chooser.GetSelectStr(path);
        // The out-parameter starts as "unchanged" and must come back empty. GetSelectStr
        // overwrites it, even after a refused run.
        EXPECT_EQ(path, "");
    }
}

TEST_F(FolderSelectTest, InitialFolderIsHighlightedAndConfirmingChoosesIt)
{
    QWidget owner;
    CFolderSelect chooser;
    Seen seen;
    const std::string initial = m_dir / "Branch A";
    EXPECT_TRUE(RunChooser(chooser, &owner, initial, seen,
                           [](QFileDialog* dialog) { Press(dialog, QDialogButtonBox::Open); }));
    // Starting on "Branch A", the chooser opens in its parent folder with "Branch A" selected, not
    // inside "Branch A".
    EXPECT_EQ(seen.directory, QString::fromStdString(m_dir.path()));
    EXPECT_EQ(seen.selected, QStringList{Q("Branch A")});
    // The status line shows the full path of the highlighted folder as soon as the chooser opens.
    EXPECT_EQ(seen.status, Q("Branch A"));
    std::string path;
    chooser.GetSelectStr(path);
    // Confirming without picking anything else keeps exactly the initial path that was passed in.
    EXPECT_EQ(path, initial);
}

TEST_F(FolderSelectTest, OperatorPicksAnotherFolderAndItsPathIsShownAndKept)
{
    CFolderSelect chooser;
    Seen seen;
    EXPECT_TRUE(RunChooser(chooser, nullptr, m_dir / "Branch A", seen, [this](QFileDialog* dialog) {
        // Stepping into "Branch A" makes PROGRAM one of the listed items.
        dialog->setDirectory(Q("Branch A"));
        // What a click on the folder does: it becomes the current item of the list.
        auto* view = dialog->findChild<QListView*>("listView");
        ASSERT_NE(view, nullptr);
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        ASSERT_NE(model, nullptr);
        QModelIndex folder;
        // QFileSystemModel loads directory contents after a delay, so the index for PROGRAM is
        // polled until it becomes valid before it is made current.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            folder = model->index(Q("Branch A/PROGRAM"));
            return folder.isValid();
        }));
        view->setCurrentIndex(folder);
        Press(dialog, QDialogButtonBox::Open);
    }));
    // The status line follows the current item, so after the move it shows PROGRAM's path.
    EXPECT_EQ(seen.statusAfter, Q("Branch A/PROGRAM"));
    std::string path;
    chooser.GetSelectStr(path);
    EXPECT_EQ(path, m_dir / "Branch A/PROGRAM");

    // Copies keep the chosen folder; a cancelled run keeps the one chosen before.
    CFolderSelect copy(chooser);
    CFolderSelect assigned;
    // One object comes from the copy constructor and one from assignment. Only the copy is run
    // again below; assigned is checked without ever being shown.
    assigned = chooser;
    // The copy starts on "Branch B" and selects it, but Cancel makes DoModal return false.
    EXPECT_FALSE(RunChooser(copy, nullptr, m_dir / "Branch B", seen, [this](QFileDialog* dialog) {
        dialog->selectFile(Q("Branch B"));
        Press(dialog, QDialogButtonBox::Cancel);
    }));
    // Both objects still report PROGRAM, so a cancelled run does not overwrite what an earlier
    // confirmation kept.
    for (const CFolderSelect* kept : {&copy, &assigned}) {
        kept->GetSelectStr(path);
        EXPECT_EQ(path, m_dir / "Branch A/PROGRAM");
    }
}

TEST_F(FolderSelectTest, WithoutAUsableInitialFolderTheChooserStartsAtTheRoot)
{
    // An empty path, a folder that does not exist, and the root itself each lead the chooser to
    // open at the root.
    for (const std::string& initial : {std::string(), m_dir / "no such folder", std::string("/")}) {
        CFolderSelect chooser;
        Seen seen;
        EXPECT_FALSE(RunChooser(chooser, nullptr, initial, seen,
                                [](QFileDialog* dialog) { Press(dialog, QDialogButtonBox::Cancel); }));
        EXPECT_EQ(seen.directory, QDir::rootPath()) << initial;
        // With nothing usable to highlight, the status line shows the root path.
        EXPECT_EQ(seen.status, QDir::rootPath()) << initial;
        std::string path = "unchanged";
        chooser.GetSelectStr(path);
        // Cancelling a fresh chooser leaves its selection empty, even when "/" was passed as the
        // initial folder.
        EXPECT_EQ(path, "");
    }
}

} // namespace
