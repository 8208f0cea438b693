// The program editor driven as an operator drives it, on a copy of the demo installation: open
// the PLU file, move with keys and mouse, type into cells, paste a record, search, save, and
// compare the file's bytes with the bytes expected.

#include "CPgmDialogs.h"
#include "CPgmFrame.h"
#include "CPgmView.h"
#include "CTxtDoc.h"
#include "EcrTextFile.h"
#include "JexScrTest.h"
#include "PgmApp.h"
#include "TestDir.h"
#include "PgmDemoFolder.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test works on a copy of the demo installation, keeps the PLU file's original bytes, builds
// m_expected from them field by field with Expect, and compares that with the file after Save.
class PgmScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_demo.Program("FILE004P.TXT");
        m_original = TestDir::Read(m_path);
    }
    void TearDown() override
    {
        // The window is destroyed here, while the demo folder it opened still exists.
        m_frame.reset();
    }

    CPgmFrame* Open(bool allFields = false)
    {
        // The file's own comment is read first and passed in; allFields is the "/S" start.
        auto window = PgmOpenProgramEditor(m_path, EcrText::ReadComment(m_path), allFields);
        // Ownership moves from the returned window into m_frame only when it is a CPgmFrame.
        m_frame.reset(qobject_cast<CPgmFrame*>(window.release()));
        if (m_frame) {
            // The frame is made active and the grid focused so that QTest key clicks reach them.
            QApplication::setActiveWindow(m_frame.get());
            Grid()->setFocus();
        }
        return m_frame.get();
    }
    CTxtView* Grid() const { return m_frame->View()->Grid(); }
    QWidget* Cells() const { return Grid()->viewport(); }
    QWidget* KeyTarget() const
    {
        // While a cell is being edited the keys go to its edit box, otherwise to the grid.
        return Grid()->EditBox() ? static_cast<QWidget*>(Grid()->EditBox()) : static_cast<QWidget*>(Grid());
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(KeyTarget(), key, modifiers);
    }
    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(KeyTarget(), *c);
    }
    // The middle of a character of a cell, in the cell area.
    QPoint CharPoint(std::size_t record, int field, int position) const
    {
        const CPgmGridState& s = Grid()->State();
        const GridPoint p = s.CaretPoint(record, field, position);
        // Half a character right of the caret line falls inside that position's column of the hit
        // test, and 2 pixels down stays inside the row.
        return QPoint(p.x + s.CharWidth() / 2, p.y + 2);
    }
    // The bytes of the original file with one field replaced.
    void Expect(std::size_t record, int position, const std::string& value)
    {
        const EcrText::Layout layout = EcrText::FindLayout(m_expected);
        // The field is found by its position in the file's record, which is why callers pass the
        // field's file number rather than the view's column.
        const auto span = EcrText::LocateField(m_expected, layout, record, std::size_t(position));
        ASSERT_TRUE(span);
        // The replacement must be exactly the field's length, so every other byte keeps its
        // offset.
        ASSERT_EQ(span->length, value.size());
        m_expected.replace(span->begin, value.size(), value);
    }
    void Save() { m_frame->Action("actionSave")->trigger(); }

    CPgmDemoFolder m_demo;
    // m_dir binds to the folder's directory at construction, so it must be declared after m_demo.
    TestDir& m_dir = m_demo.dir;
    std::string m_path;
    std::string m_original;
    std::string m_expected;
    std::unique_ptr<CPgmFrame> m_frame;
};

TEST_F(PgmScreenTest, TypingIntoCellsChangesOnlyThoseFields)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open());
    m_expected = m_original;
    EXPECT_EQ(m_frame->windowTitle(), "Auto Program Edit");
    EXPECT_FALSE(m_frame->Action("actionSave")->isEnabled());

    // Down to the second record, Tab to its description; Insert for overwrite, then type.
    Key(Qt::Key_Down);
    Key(Qt::Key_Tab);
    // The first typed character opens the edit box with "C" inserted at position 0, so "ITALIAN"
    // has become "CITALIAN".
    Type("C");
    ASSERT_TRUE(Grid()->IsEditing());
    Key(Qt::Key_Insert);
    EXPECT_TRUE(Grid()->State().Overwrite());
    Grid()->EditBox()->setCursorPosition(0);
    // With overwrite on and the cursor back at 0, "CAKE" replaces "CITA", and the value stays cut
    // to the field's width.
    Type("CAKE");
    Key(Qt::Key_Return);  // stores and goes to the next record
    EXPECT_FALSE(Grid()->IsEditing());
    EXPECT_EQ(Grid()->State().Record(), 2u);
    Expect(1, 2, "CAKELIAN BREAD 500ML");  // "C" went in before overwrite was on

    // The price of the third record: typed digits overwrite the shown value without zeros.
    Key(Qt::Key_Tab);
    // Overwrite is still on, and the stored result is zero-filled to the eight characters Expect
    // requires.
    Type("97");
    Key(Qt::Key_Return);
    Expect(2, 3, "00009764");

    // A click on the fourth record's PLU code, at its third character; "a" becomes "A", "g" only beeps.
    QTest::mouseClick(Cells(), Qt::LeftButton, {}, CharPoint(3, 0, 2));
    EXPECT_EQ(Grid()->State().Record(), 3u);
    EXPECT_EQ(Grid()->State().Field(), 0);
    EXPECT_EQ(Grid()->State().Position(), 2);
    // The beep count is taken before typing, so exactly one beep, for the refused "g", is
    // expected.
    const int beeps = boxes.Beeps();
    Type("ag");
    EXPECT_EQ(boxes.Beeps(), beeps + 1);
    Key(Qt::Key_Up);  // stores and moves up
    EXPECT_EQ(Grid()->State().Record(), 2u);
    Expect(3, 1, "02A00001000038");

    // Save is enabled only once something has changed; after saving, the bytes match only the
    // three replaced fields and Save is disabled again.
    EXPECT_TRUE(m_frame->Action("actionSave")->isEnabled());
    Save();
    EXPECT_EQ(TestDir::Read(m_path), m_expected);
    EXPECT_FALSE(m_frame->Action("actionSave")->isEnabled());
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
}

TEST_F(PgmScreenTest, ReadOnlyFieldRefusesAnEdit)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open());
    // The stock field of the demo profile is read-only.
    int stock = -1;
    // The last field that refuses editing is taken as the stock field.
    for (int f = 0; f < m_frame->Document().GetFieldCount(); ++f)
        if (!m_frame->Document().IsFieldEditable(f))
            stock = f;
    ASSERT_GE(stock, 0);
    QTest::mouseClick(Cells(), Qt::LeftButton, {}, CharPoint(0, stock, 0));
    // A keystroke on that field opens no edit box, shows one message and leaves the document
    // unmodified.
    Type("5");
    EXPECT_FALSE(Grid()->IsEditing());
    EXPECT_EQ(boxes.Texts(), QStringList{"Field is unable to edit."});
    EXPECT_FALSE(m_frame->Document().IsModified());
}

TEST_F(PgmScreenTest, CopiedRecordPastesIntoARange)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open(true));  // "/S": a record goes only where every field may be edited
    m_expected = m_original;
    // Copy Record from the context menu of the first record.
    QTimer::singleShot(50, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            for (QAction* action : menu->actions())
                if (action->text() == "Copy Record") {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                }
    });
    QTest::mouseClick(Cells(), Qt::RightButton, {}, CharPoint(0, 1, 0));
    EXPECT_TRUE(Grid()->State().RowHighlight());

    // Three Downs make record 3 current, the start of the range to paste into.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    // The driver is offered each modal window; returning false leaves one that is not the range
    // dialog alone.
    CModalDriver driver([](QWidget* modal) {
        auto* dialog = qobject_cast<CPgmRangePasteDlg*>(modal);
        if (!dialog)
            return false;
        dialog->findChild<QLineEdit*>("editStart")->setText("6");  // the caller puts them in order
        QTest::mouseClick(dialog->findChild<QAbstractButton*>("buttonPaste"), Qt::LeftButton);
        return true;
    });
    m_frame->Action("actionPaste")->trigger();
    EXPECT_TRUE(driver.Done());

    // Records 4 to 6 now hold the first record's values in every shown field.
    const CTxtDoc& doc = m_frame->Document();
    // The expected bytes take record 0's value of every shown field, placed at that field's file
    // position, for records 3 to 5.
    for (std::size_t r = 3; r <= 5; ++r)
        for (int f = 0; f < doc.GetFieldCount(); ++f)
            Expect(r, doc.Field(f)->fieldNo, doc.GetField(0, f));
    Save();
    EXPECT_EQ(TestDir::Read(m_path), m_expected);
    // This check makes sure the paste changed something, so the byte comparison above proves more
    // than an untouched file.
    EXPECT_NE(m_expected, m_original);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
}

TEST_F(PgmScreenTest, SearchFindsTheTextInTheCurrentField)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open());
    Key(Qt::Key_Tab);  // description
    // The factory returns a driver callback that fills the dialog's text and presses the named
    // direction button.
    const auto search = [](const char* text, const char* button) {
        return [text, button](QWidget* modal) {
            auto* dialog = qobject_cast<CPgmSearchDlg*>(modal);
            if (!dialog)
                return false;
            dialog->findChild<QLineEdit*>("editText")->setText(text);
            QTest::mouseClick(dialog->findChild<QAbstractButton*>(button), Qt::LeftButton);
            return true;
        };
    };
    {
        CModalDriver driver(search("MUSHROOM", "buttonDown"));
        m_frame->Action("actionFind")->trigger();
        EXPECT_TRUE(driver.Done());
    }
    // The search runs in the description field only: MUSHROOM is found in record 2 at position 7.
    EXPECT_EQ(Grid()->State().Record(), 2u);
    EXPECT_EQ(Grid()->State().Position(), 7);

    // The toolbar's Find repeats the search from there: no other mushrooms, a beep.
    const int beeps = boxes.Beeps();
    m_frame->Action("actionFindNext")->trigger();
    EXPECT_EQ(Grid()->State().Record(), 2u);
    EXPECT_EQ(boxes.Beeps(), beeps + 1);
    {
        CModalDriver driver(search("ROLLS", "buttonUp"));
        m_frame->Action("actionFind")->trigger();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(Grid()->State().Record(), 0u);
    EXPECT_FALSE(m_frame->Document().IsModified());
}

TEST_F(PgmScreenTest, DraggingSelectsCharactersThatCutRemoves)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open());
    m_expected = m_original;
    // Press at position 2, move and release at 5 select [2, 5), the three characters "LLS".
    QTest::mousePress(Cells(), Qt::LeftButton, {}, CharPoint(0, 1, 2));
    QTest::mouseMove(Cells(), CharPoint(0, 1, 5));
    QTest::mouseRelease(Cells(), Qt::LeftButton, {}, CharPoint(0, 1, 5));
    EXPECT_EQ(Grid()->State().SelectionFrom(), 2);
    EXPECT_EQ(Grid()->State().SelectionTo(), 5);
    m_frame->Action("actionCut")->trigger();
    // The cut leaves "RO" followed by blanks to the description's width.
    Expect(0, 2, "RO                  ");
    // The cut characters paste back into the same field at the place they came from.
    QTest::mouseClick(Cells(), Qt::LeftButton, {}, CharPoint(1, 1, 0));
    m_frame->Action("actionPaste")->trigger();
    // The click was at position 0, yet the paste lands at 2: "ALI" of "ITALIAN" is overwritten
    // with "LLS".
    Expect(1, 2, "ITLLSAN BREAD 500ML ");
    Save();
    EXPECT_EQ(TestDir::Read(m_path), m_expected);
}

TEST_F(PgmScreenTest, EnterOnTheLastRecordStaysAndARightClickStoresTheEdit)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open());
    const CTxtDoc& doc = m_frame->Document();
    const std::size_t last = doc.GetRecordCount() - 1;
    Key(Qt::Key_End);
    Key(Qt::Key_Tab);
    Type("Q");
    // Return on the last record stores the value and stays there, since there is no next record.
    Key(Qt::Key_Return);
    EXPECT_EQ(Grid()->State().Record(), last);
    EXPECT_EQ(doc.GetField(last, 1).substr(0, 1), "Q");

    // Typing at position 0 inserts before the stored "Q", giving "WQ".
    Type("W");
    ASSERT_TRUE(Grid()->IsEditing());
    // The right click opens a context menu with its own loop; this timer closes it so mouseClick
    // returns.
    QTimer::singleShot(50, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    // A right click on another cell stores the open edit first and then moves to that cell.
    QTest::mouseClick(Cells(), Qt::RightButton, {}, CharPoint(last - 1, 2, 0));
    EXPECT_FALSE(Grid()->IsEditing());
    EXPECT_EQ(doc.GetField(last, 1).substr(0, 2), "WQ");
    EXPECT_EQ(Grid()->State().Record(), last - 1);
    EXPECT_EQ(Grid()->State().Field(), 2);
}

TEST_F(PgmScreenTest, FileChangedOnDiskIsOverwrittenOnlyWhenTheOperatorSaysSo)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open());
    Key(Qt::Key_Tab);
    Type("X");
    Key(Qt::Key_Return);
    std::string other = m_original;
    // The file on disk gets a different comment, so its bytes differ from what the editor loaded.
    other.replace(other.find("n:P0004:"), 8, "n:P0004X");
    TestDir::Write(m_path, other);
    // The modification time is pushed 5 seconds later so the change is seen even with a coarse
    // clock.
    fs::last_write_time(m_path, fs::last_write_time(m_path) + std::chrono::seconds(5));
    const std::string onDisk = TestDir::Read(m_path);

    // Refusing the overwrite leaves the other program's bytes on disk and the document still
    // modified.
    boxes.QueueAnswer(QMessageBox::No);
    Save();
    EXPECT_EQ(TestDir::Read(m_path), onDisk);
    EXPECT_TRUE(m_frame->Document().IsModified());
    boxes.QueueAnswer(QMessageBox::Yes);
    // After Yes, the file holds the edit: the typed "X" before "ROLLS".
    Save();
    EXPECT_NE(TestDir::Read(m_path).find("XROLLS"), std::string::npos);
    // Each Save showed one box, and the first warns that the file was changed elsewhere.
    ASSERT_EQ(boxes.Texts().size(), 2);
    EXPECT_TRUE(boxes.Texts()[0].contains("changed by another program"));
}

TEST_F(PgmScreenTest, ZoomAndPlacementAreKeptForTheNextStart)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open());
    EXPECT_EQ(m_frame->View()->FontSize(), 120);
    EXPECT_EQ(m_frame->pos(), QPoint(40, 20));
    const int rowHeight = Grid()->State().RowHeight();
    // Zoom doubles the font size from 120 to 240 and makes the rows taller.
    m_frame->Action("actionZoom")->trigger();
    EXPECT_EQ(m_frame->View()->FontSize(), 240);
    EXPECT_GT(Grid()->State().RowHeight(), rowHeight);
    Key(Qt::Key_Tab);
    Type("Z");
    // Closing with an unsaved edit asks first; No closes without writing, so the file keeps its
    // original bytes.
    boxes.QueueAnswer(QMessageBox::No);  // do not save
    EXPECT_TRUE(m_frame->close());
    EXPECT_EQ(TestDir::Read(m_path), m_original);
    m_frame.reset();

    ASSERT_TRUE(Open());
    // The reopened editor starts with the zoomed font size.
    EXPECT_EQ(m_frame->View()->FontSize(), 240);
}

TEST_F(PgmScreenTest, StartUpWithoutAPathAsksWithTheFileDialog)
{
    CJexMsgBoxRecorder boxes;
    int step = 0;
    CModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CPgmFileDlg*>(modal);
        if (!dialog)
            return false;
        auto* name = dialog->findChild<QLineEdit*>("editName");
        auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // At the first call the name filter is checked and a name missing from the list is
        // entered; false keeps the driver waiting while the dialog stays open.
        if (step++ == 0) {
            EXPECT_EQ(name->text(), "FILE???P.*");
            name->setText("FILE999P.TXT");  // not in the list: the dialog stays
            QTest::mouseClick(ok, Qt::LeftButton);
            return false;
        }
        auto* list = dialog->findChild<QListWidget*>("listFile");
        const auto items = list->findItems("FILE004P.TXT", Qt::MatchExactly);
        EXPECT_EQ(items.size(), 1);
        // On the second call the listed file is chosen, which shows its comment, and the comment
        // is replaced before OK.
        list->setCurrentItem(items.value(0));
        EXPECT_EQ(dialog->findChild<QPlainTextEdit*>("editComment")->toPlainText(), "n:P0004:");
        dialog->findChild<QPlainTextEdit*>("editComment")->setPlainText("Autumn");
        QTest::mouseClick(ok, Qt::LeftButton);
        return true;
    });
    auto window = PgmStartEditor({});
    ASSERT_TRUE(window);
    EXPECT_TRUE(driver.Done());
    m_frame.reset(qobject_cast<CPgmFrame*>(window.release()));
    EXPECT_TRUE(fs::equivalent(m_frame->Document().GetPathName(), m_path));
    // Only the comment changed, yet the document counts as modified, and saving writes it on the
    // first line, 14 bytes long.
    EXPECT_TRUE(m_frame->Document().IsModified());  // the comment changed
    Save();
    EXPECT_EQ(TestDir::Read(m_path).substr(0, 14), "\"C\",\"Autumn\"\r\n");
}

TEST_F(PgmScreenTest, StartUpRefusals)
{
    CJexMsgBoxRecorder boxes;
    const std::string notes = m_dir / "Data/ECR_Def/Eastgate/PROGRAM/NOTES.TXT";
    // The PLU file's bytes under another name are refused with the first message; once the profile
    // is removed, even the PLU file is refused with the second.
    TestDir::Write(notes, m_original);
    EXPECT_FALSE(PgmStartEditor({notes}));
    fs::remove(m_dir / "Data/ECR_Def/Eastgate/MZ4150.ini");
    EXPECT_FALSE(PgmStartEditor({m_path}));
    EXPECT_EQ(boxes.Texts(), (QStringList{"File information cannot be found.", "INI cannot be found."}));
}

}  // namespace
