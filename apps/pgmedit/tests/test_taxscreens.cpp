// The tax table editor driven as an operator drives it, on a copy of the demo installation: the
// start-up that picks it for a tax file, the form of a tax table, the "Tax table Record" dialog,
// the messages for values the form cannot take, and the file's bytes after a save.

#include "CTaxView.h"
#include "JexScrTest.h"
#include "PgmApp.h"
#include "PgmStartup.h"
#include "TestDir.h"
#include "PgmDemoFolder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Each test works on a fresh copy of the demo installation and keeps the tax file's bytes as they
// were read, so every later check on the file compares with the original.
class TaxScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_demo.Program("FILE025P.TXT");
        m_original = TestDir::Read(m_path);
    }
    void TearDown() override
    {
        // Deletes the window at the end of each test, while the copied folder is still in place.
        m_frame.reset();
    }
    CTaxFrame* Open()
    {
        // PgmStartEditor chooses the editor from the file. qobject_cast yields null unless it
        // chose the tax editor, so ASSERT_TRUE(Open()) checks that choice, and m_frame takes
        // ownership of the window.
        auto window = PgmStartEditor({m_path});
        m_frame.reset(qobject_cast<CTaxFrame*>(window.release()));
        return m_frame.get();
    }
    // Controls are looked up by item index, and the cast gives null when that index holds the
    // other kind of control.
    CPgmNumEdit* Edit(int index) const { return qobject_cast<CPgmNumEdit*>(m_frame->View()->Control(index)); }
    QComboBox* List(int index) const { return qobject_cast<QComboBox*>(m_frame->View()->Control(index)); }
    void GoTo(const char* number)
    {
        // The driver must exist before the action fires, because the dialog runs modally inside
        // trigger(). Its callback passes over other modal widgets by returning false, and it
        // finishes by typing the number and pressing OK.
        CModalDriver driver([number](QWidget* modal) {
            auto* dialog = qobject_cast<CTaxRecordDlg*>(modal);
            if (!dialog)
                return false;
            dialog->findChild<CPgmNumEdit*>("editRecord")->SetText(number);
            QTest::mouseClick(dialog->findChild<QAbstractButton*>("buttonOK"), Qt::LeftButton);
            return true;
        });
        m_frame->Action("actionRecord")->trigger();
        EXPECT_TRUE(driver.Done());
    }

    CPgmDemoFolder m_demo;
    // This binding works only because m_demo is declared, and so built, before it.
    TestDir& m_dir = m_demo.dir;
    std::string m_path;
    std::string m_original;
    std::unique_ptr<CTaxFrame> m_frame;
};

TEST_F(TaxScreenTest, TaxFileOpensInTheTaxEditorAndSavesByteForByte)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open());
    EXPECT_EQ(m_frame->windowTitle(), "Tax Table");
    CTaxView* view = m_frame->View();
    EXPECT_EQ(view->RecordLabel()->text(), "001");
    EXPECT_EQ(Edit(kTaxRate)->Text(), "20.0000");
    EXPECT_EQ(Edit(kTaxTableMax)->Text(), "FFFF");
    EXPECT_EQ(List(kTaxRounding)->currentText(), "Round off");
    EXPECT_EQ(List(kTaxKind)->currentText(), "Add-in Rate");
    EXPECT_EQ(List(kTaxSpecial)->currentText(), "none");
    EXPECT_TRUE(List(kTaxSpecial)->isEnabled());
    EXPECT_EQ(view->Label(kTaxFirstBP + 6)->text(), "Break Point 07");
    // A tax document counts as changed from the moment it opens, so closing always asks.
    EXPECT_TRUE(m_frame->Document().IsModified());

    // Saved without a change: the same bytes.
    ASSERT_TRUE(m_frame->OnFileSave());
    EXPECT_EQ(TestDir::Read(m_path), m_original);

    // Another rate; the rate shows again as it was stored.
    Edit(kTaxRate)->SetText("8.5");
    ASSERT_TRUE(m_frame->OnFileSave());
    // The six rate digits hold four decimal places, so "8.5" is stored as 085000 and shown as
    // 08.5000.
    EXPECT_EQ(Edit(kTaxRate)->Text(), "08.5000");
    std::string expected = m_original;
    // The offset 6 steps over the record number, its comma and the quote to the rate's six
    // characters.
    expected.replace(expected.find("0001,\"200000") + 6, 6, "085000");
    EXPECT_EQ(TestDir::Read(m_path), expected);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
}

TEST_F(TaxScreenTest, RecordCommandSwitchesTablesAndKeepsTheirChanges)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open());
    Edit(kTaxFirstBP)->SetText("12");
    GoTo("4");
    EXPECT_EQ(m_frame->View()->RecordLabel()->text(), "004");
    EXPECT_EQ(Edit(kTaxTableMax)->Text(), "0099");
    EXPECT_EQ(List(kTaxRounding)->currentText(), "Cut off");
    EXPECT_FALSE(List(kTaxSpecial)->isEnabled());  // only the first table has it
    GoTo("1");
    EXPECT_EQ(Edit(kTaxFirstBP)->Text(), "12");
    EXPECT_TRUE(List(kTaxSpecial)->isEnabled());
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();

    // A number outside 1 to 4 keeps the dialog open, with a beep.
    int tries = 0;
    // On the first call the field holds 1, the current record. The callback types 5 and presses
    // OK, and because the dialog stays shown it returns false to keep the driver waiting. On the
    // second call it presses Cancel.
    CModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CTaxRecordDlg*>(modal);
        if (!dialog)
            return false;
        auto* edit = dialog->findChild<CPgmNumEdit*>("editRecord");
        if (++tries == 1) {
            EXPECT_EQ(edit->Text(), "1");
            edit->SetText("5");
            QTest::mouseClick(dialog->findChild<QAbstractButton*>("buttonOK"), Qt::LeftButton);
            EXPECT_TRUE(dialog->isVisible());
            return false;
        }
        QTest::mouseClick(dialog->findChild<QAbstractButton*>("buttonCancel"), Qt::LeftButton);
        return true;
    });
    // Beeps are counted from here, so only the beep for the refused number is expected.
    const int beeps = boxes.Beeps();
    m_frame->Action("actionRecord")->trigger();
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(boxes.Beeps(), beeps + 1);
}

TEST_F(TaxScreenTest, IllegalValuesAreRefusedWithTheirMessages)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open());
    Edit(kTaxRate)->SetText("12.34567");
    GoTo("2");
    // The five-decimal rate cannot be taken back, so the switch to record 2 is refused and record
    // 1 stays shown.
    EXPECT_EQ(m_frame->View()->RecordLabel()->text(), "001");
    EXPECT_EQ(boxes.Texts(), QStringList{"Record cannot be changed for illegal data."});
    EXPECT_FALSE(m_frame->OnFileSave());
    EXPECT_EQ(boxes.Texts().value(1), "Illegal data is set.");
    EXPECT_EQ(TestDir::Read(m_path), m_original);

    // Closing asks to save; a refused save keeps the window open.
    boxes.QueueAnswer(QMessageBox::Yes);
    // Answering Yes tries a save, which the illegal rate refuses, so the window stays open. Once
    // the rate is corrected, the same answer saves and closes.
    EXPECT_FALSE(m_frame->close());
    Edit(kTaxRate)->SetText("12.3456");
    boxes.QueueAnswer(QMessageBox::Yes);
    EXPECT_TRUE(m_frame->close());
    std::string expected = m_original;
    expected.replace(expected.find("0001,\"200000") + 6, 6, "123456");
    EXPECT_EQ(TestDir::Read(m_path), expected);
}

TEST_F(TaxScreenTest, TableWithCharactersThatAreNotDigitsOpensAndStaysAsItWas)
{
    std::string bad = m_original;
    // Offset 12 passes the record number, the quote and the six rate digits, so the four
    // table-maximum characters become 1x2y.
    bad.replace(bad.find("0001,\"200000FFFF") + 12, 4, "1x2y");
    TestDir::Write(m_path, bad);
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open());
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith("Tax table 001 holds characters that are not digits."));
    EXPECT_EQ(Edit(kTaxTableMax)->Text(), "1x2y");
    ASSERT_TRUE(m_frame->OnFileSave());
    EXPECT_EQ(TestDir::Read(m_path), bad);
}

}  // namespace
