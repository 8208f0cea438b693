// The record view's edit dialogs driven as an operator drives them, on a copy of the demo
// installation: the bit-field dialog of the PLU file's status, the value-entry dialog, the walks
// over a record's fields and over a special bit file's records, the set-for-every-record
// dialogs, and the file's bytes after a save.

#include "CPgmDialogs.h"
#include "CPgmFieldDlgs.h"
#include "CPgmNumEdit.h"
#include "CPgmFrame.h"
#include "CTxtView.h"
#include "CPgmView.h"
#include "CTxtDoc.h"
#include "EcrTextFile.h"
#include "JexScrTest.h"
#include "PgmApp.h"
#include "TestDir.h"
#include "PgmDemoFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

class FieldDlgTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_frame.reset();
    }
    std::string Program(const char* name) const { return m_demo.Program(name); }

    CPgmFrame* Open(const char* name)
    {
        m_path = Program(name);
        m_original = TestDir::Read(m_path);
        auto window = PgmOpenProgramEditor(m_path, EcrText::ReadComment(m_path), false);
        m_frame.reset(qobject_cast<CPgmFrame*>(window.release()));
        return m_frame.get();
    }
    CTxtDoc& Doc() const { return m_frame->Document(); }
    CPgmView* View() const { return m_frame->View(); }
    int FieldOf(std::int32_t number) const
    {
        for (int f = 0; f < Doc().GetFieldCount(); ++f)
            if (Doc().GetFieldNumber(f) == number)
                return f;
        ADD_FAILURE() << "no field " << number;
        return 0;
    }
    static void Click(QWidget* dialog, const char* button)
    {
        auto* b = dialog->findChild<QAbstractButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static QString Info(QWidget* dialog) { return dialog->findChild<QLabel*>("infoLine")->text(); }
    static QStringList Checked(QListWidget* list)
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                names << list->item(i)->text();
        return names;
    }
    // The original bytes with one field of one record replaced.
    void Change(std::size_t record, int field, const std::string& value)
    {
        const auto span = Doc().FieldSpan(record, field);
        ASSERT_TRUE(span);
        m_expected.replace(span->begin, value.size(), value);
    }

    CPgmDemoFolder m_demo;
    TestDir& m_dir = m_demo.dir;
    std::string m_path;
    std::string m_original;
    std::string m_expected;
    std::unique_ptr<CPgmFrame> m_frame;
};

TEST_F(FieldDlgTest, BitDialogTiesTheDigitsToTheNamedBits)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open("FILE004P.TXT"));
    m_expected = m_original;
    const int status = FieldOf(6);
    ASSERT_EQ(Doc().GetField(0, status), "0008");

    CPgmBitDlg dialog(Doc(), 0, status, PgmEdits::DlgMode::Single, "Record #00001", m_frame.get());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Enter  " + QString::fromStdString(Doc().GetFieldTitle(status)) + "  ");
    EXPECT_EQ(Info(&dialog), "Record #00001");
    QListWidget* list = dialog.List();
    // Digit 3 has three named bits, digits 2 and 1 four each; leftmost digit first.
    ASSERT_EQ(list->count(), 11);
    EXPECT_EQ(list->item(0)->text(), "Kitchen printer 1");
    EXPECT_EQ(list->item(10)->text(), "Hash item");
    EXPECT_EQ(Checked(list), QStringList{"Hash item"});
    EXPECT_EQ(dialog.Edit()->text(), "0008");
    for (const char* name : {"buttonPrev", "buttonNext", "buttonFinish"})
        EXPECT_FALSE(dialog.findChild<QAbstractButton*>(name)->isVisible()) << name;

    // Typing, Backspace and Delete do nothing: the digits change only through the list.
    dialog.Edit()->setFocus();
    QTest::keyClicks(dialog.Edit(), "5");
    QTest::keyClick(dialog.Edit(), Qt::Key_Backspace);
    QTest::keyClick(dialog.Edit(), Qt::Key_Delete);
    EXPECT_EQ(dialog.Edit()->text(), "0008");

    dialog.ClickEntry(0);   // kitchen printer 1: digit 3, bit 1
    dialog.ClickEntry(5);   // condiment: digit 2, bit 4
    dialog.ClickEntry(10);  // hash item off
    EXPECT_EQ(dialog.Edit()->text(), "0140");
    EXPECT_EQ(Checked(list), (QStringList{"Kitchen printer 1", "Condiment"}));
    // A value given to the edit sets the boxes; a longer one is cut to the width.
    dialog.Edit()->setText("0A0F1");
    EXPECT_EQ(dialog.Edit()->text(), "0A0F");
    // The leftmost digit is no bit digit; the unnamed bit 8 of digit 3 shows nowhere.
    EXPECT_EQ(Checked(list), (QStringList{"Kitchen printer 2", "Open price", "Preset price", "Negative item",
                                          "Hash item"}));
    dialog.Edit()->setText("0008");
    dialog.ClickEntry(2);  // age check
    Click(&dialog, "buttonOK");
    EXPECT_EQ(dialog.Result(), PgmEdits::DlgResult::OK);
    EXPECT_EQ(Doc().GetField(0, status), "0408");

    // Saved through the record view's save: the digits the bits mean, nothing else changed.
    Change(0, status, "0408");
    ASSERT_TRUE(m_frame->OnFileSave());
    EXPECT_EQ(TestDir::Read(m_path), m_expected);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
}

TEST_F(FieldDlgTest, CancelledBitDialogStoresNothing)
{
    ASSERT_TRUE(Open("FILE004P.TXT"));
    CModalDriver driver([](QWidget* modal) {
        auto* dialog = qobject_cast<CPgmBitDlg*>(modal);
        if (!dialog)
            return false;
        dialog->ClickEntry(0);
        Click(dialog, "buttonCancel");
        return true;
    });
    View()->OnBitFieldDoubleClicked(1, FieldOf(6));
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(Doc().Bytes(), m_original);
    EXPECT_EQ(View()->Grid()->State().Record(), 1u);
}

TEST_F(FieldDlgTest, ValueDialogAppliesTheFieldsCharacterRules)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open("FILE004P.TXT"));
    const int price = FieldOf(3);
    ASSERT_EQ(Doc().GetField(0, price), "00000249");
    CPgmValueDlg dialog(Doc(), 0, price, PgmEdits::DlgMode::First, "Record #00001", m_frame.get());
    dialog.show();
    EXPECT_EQ(dialog.Edit()->text(), "249");  // without its leading zeros
    EXPECT_TRUE(dialog.findChild<QAbstractButton*>("buttonPrev")->isVisible());
    EXPECT_FALSE(dialog.findChild<QAbstractButton*>("buttonPrev")->isEnabled());
    EXPECT_EQ(dialog.findChild<QAbstractButton*>("buttonNext")->text(), "Next  >>");
    EXPECT_FALSE(dialog.findChild<QAbstractButton*>("buttonOK")->isVisible());

    dialog.Edit()->setFocus();
    dialog.Edit()->end(false);
    QTest::keyClicks(dialog.Edit(), "9g");  // a letter in a price: refused with a beep
    EXPECT_EQ(dialog.Edit()->text(), "2499");
    EXPECT_EQ(boxes.Beeps(), 1);
    Click(&dialog, "buttonNext");
    EXPECT_EQ(dialog.Result(), PgmEdits::DlgResult::Next);
    EXPECT_EQ(Doc().GetField(0, price), "00002499");
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(FieldDlgTest, CancelInTheThirdDialogOfARowPutsTheRecordBack)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open("FILE004P.TXT"));
    QStringList seen;
    CModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CPgmFieldDlgBase*>(modal);
        if (!dialog)
            return false;
        seen << modal->objectName() + " " + Info(modal);
        if (seen.size() == 1) {
            EXPECT_FALSE(dialog->findChild<QAbstractButton*>("buttonPrev")->isEnabled());
            dialog->findChild<QLineEdit*>("editValue")->setText("1234567");
            Click(dialog, "buttonNext");
        } else if (seen.size() == 2) {
            EXPECT_EQ(View()->Grid()->State().Field(), 1);  // the cell being edited is current
            dialog->findChild<QLineEdit*>("editValue")->setText("CHANGED");
            Click(dialog, "buttonNext");
        } else {
            Click(dialog, "buttonCancel");
            return true;
        }
        return false;
    });
    View()->OnRowHeaderClicked(2);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.value(0), "CPgmValueDlg Record #00003");
    EXPECT_EQ(Doc().Bytes(), m_original);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
}

TEST_F(FieldDlgTest, RowWalkPassesLockedFieldsAndKeepsItsChanges)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open("FILE004P.TXT"));
    m_expected = m_original;
    const int status = FieldOf(6);
    const int count = Doc().GetFieldCount();
    // In the demo's PLU file the last field is the locked stock count.
    ASSERT_FALSE(Doc().IsFieldEditable(count - 1));
    const int lastEditable = count - 2;
    int dialogs = 0;
    CModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CPgmFieldDlgBase*>(modal);
        if (!dialog)
            return false;
        const int field = View()->Grid()->State().Field();
        ++dialogs;
        if (field == status) {
            auto* bits = qobject_cast<CPgmBitDlg*>(modal);
            EXPECT_NE(bits, nullptr);
            bits->ClickEntry(0);
        }
        if (field == lastEditable) {
            // The locked field after it ends the walk: "Next >>" is offered here, not "Finish".
            EXPECT_FALSE(dialog->findChild<QAbstractButton*>("buttonFinish")->isVisible());
            Click(dialog, "buttonNext");
            return true;
        }
        Click(dialog, "buttonNext");
        return false;
    });
    View()->OnRowHeaderClicked(0);
    EXPECT_TRUE(driver.Done());
    // The stock field is locked: passed over with the message.
    EXPECT_EQ(boxes.Texts(), QStringList{"Field is unable to edit."});
    EXPECT_EQ(dialogs, count - 1);
    Change(0, status, "0108");
    ASSERT_TRUE(m_frame->OnFileSave());
    EXPECT_EQ(TestDir::Read(m_path), m_expected);
}

TEST_F(FieldDlgTest, ColumnHeaderSetsTheFieldInEveryRecord)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open("FILE004P.TXT"));
    const int status = FieldOf(6);
    CModalDriver driver([](QWidget* modal) {
        auto* dialog = qobject_cast<CPgmBitDlg*>(modal);
        if (!dialog)
            return false;
        EXPECT_EQ(dialog->Edit()->text(), "0000");
        EXPECT_EQ(Info(dialog), "");
        dialog->ClickEntry(7);  // open price
        Click(dialog, "buttonOK");
        return true;
    });
    View()->OnColumnHeaderClicked(status);
    EXPECT_TRUE(driver.Done());
    for (std::size_t r = 0; r < Doc().GetRecordCount(); ++r)
        ASSERT_EQ(Doc().GetField(r, status), "0001") << r;

    // The price of every record, merged with each record's own digits by the mask.
    const int price = FieldOf(3);
    CModalDriver entry([](QWidget* modal) {
        auto* dialog = qobject_cast<CPgmValueDlg*>(modal);
        if (!dialog)
            return false;
        EXPECT_EQ(dialog->Edit()->text(), "");
        dialog->Edit()->setText("100");
        Click(dialog, "buttonOK");
        return true;
    });
    View()->OnColumnHeaderClicked(price);
    EXPECT_TRUE(entry.Done());
    for (std::size_t r = 0; r < Doc().GetRecordCount(); ++r)
        ASSERT_EQ(Doc().GetField(r, price), "00000100") << r;

    // A locked field: the message, no dialog.
    CModalDriver none([](QWidget*) { return true; }, 300);
    View()->OnColumnHeaderClicked(FieldOf(8));
    EXPECT_EQ(none.Seen(), 0);
    EXPECT_EQ(boxes.Texts(), QStringList{"Field is unable to edit."});
    EXPECT_EQ(boxes.Beeps(), 1);
}

TEST_F(FieldDlgTest, SpecialBitFileWalksEveryRecordWithItsOwnLayout)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open("FILE022P.TXT"));
    ASSERT_TRUE(Doc().IsSpecialBitFile());
    const int field = FieldOf(18);
    const std::size_t records = Doc().GetRecordCount();
    ASSERT_EQ(records, 6u);
    QStringList infos;
    std::vector<int> entries;
    CModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CPgmBitDlg*>(modal);
        if (!dialog)
            return false;
        infos << Info(dialog);
        entries.push_back(dialog->List()->count());
        const bool last = static_cast<std::size_t>(infos.size()) == records;
        EXPECT_EQ(dialog->findChild<QAbstractButton*>("buttonFinish")->isVisible(), last);
        if (infos.size() == 1)
            dialog->ClickEntry(0);  // print receipt number on the first record
        Click(dialog, last ? "buttonFinish" : "buttonNext");
        return last;
    });
    View()->OnColumnHeaderClicked(field);
    EXPECT_TRUE(driver.Done());
    ASSERT_EQ(infos.size(), 6);
    EXPECT_EQ(infos[0], "Receipt and Printing");
    EXPECT_EQ(infos[1], "Sales Operation");
    EXPECT_EQ(entries[0], 9);  // each record its own layout
    EXPECT_NE(Doc().Bytes(), m_original);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();

    // Cancel on the second record puts the first one back too.
    const std::string changed = Doc().Bytes();
    int step = 0;
    CModalDriver cancel([&](QWidget* modal) {
        auto* dialog = qobject_cast<CPgmBitDlg*>(modal);
        if (!dialog)
            return false;
        dialog->ClickEntry(0);
        Click(dialog, ++step == 2 ? "buttonCancel" : "buttonNext");
        return step == 2;
    });
    View()->OnColumnHeaderClicked(field);
    EXPECT_TRUE(cancel.Done());
    EXPECT_EQ(Doc().Bytes(), changed);
}

TEST_F(FieldDlgTest, HeaderClicksAndADoubleClickOpenTheDialogs)
{
    CJexMsgBoxRecorder boxes;
    ASSERT_TRUE(Open("FILE004P.TXT"));
    m_frame->resize(900, 500);
    m_frame->show();
    CTxtView* grid = View()->Grid();
    QWidget* rows = grid->findChild<QWidget*>("rowHeader");
    QWidget* columns = grid->findChild<QWidget*>("columnHeader");
    ASSERT_TRUE(rows && columns);
    QStringList seen;
    const auto cancel = [&](QWidget* modal) {
        auto* dialog = qobject_cast<CPgmFieldDlgBase*>(modal);
        if (!dialog)
            return false;
        seen << modal->objectName() + " " + Info(modal);
        Click(dialog, "buttonCancel");
        return true;
    };
    {
        // The second row's number: the walk over its fields begins with the first.
        CModalDriver driver(cancel);
        QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(5, grid->State().RowHeight() * 3 / 2));
        EXPECT_TRUE(driver.Done());
    }
    {
        // The first column's title: the PLU code of every record.
        CModalDriver driver(cancel);
        QTest::mouseClick(columns, Qt::LeftButton, {}, QPoint(rows->width() + grid->State().CharWidth() * 2, 5));
        EXPECT_TRUE(driver.Done());
    }
    {
        // A double click on the status of the third record.
        const int status = FieldOf(6);
        CModalDriver driver(cancel);
        const QRect cell = grid->CellRect(2, status);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(seen, (QStringList{"CPgmValueDlg Record #00002", "CPgmValueDlg ", "CPgmBitDlg Record #00003"}));
    EXPECT_EQ(Doc().Bytes(), m_original);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
}

TEST(RangePasteDlgTest, NumbersOutsideTheRecordsKeepTheDialogOpen)
{
    CJexMsgBoxRecorder boxes;
    CPgmRangePasteDlg dialog(3, 10);
    dialog.show();
    auto* start = dialog.findChild<QLineEdit*>("editStart");
    auto* end = dialog.findChild<QLineEdit*>("editEnd");
    ASSERT_TRUE(start && end);
    EXPECT_EQ(start->text(), "3");
    EXPECT_EQ(end->text(), "3");
    QAbstractButton* paste = dialog.findChild<QAbstractButton*>("buttonPaste");
    int beeps = 0;
    for (const char* bad : {"0", "11", "x", "", "2.5"}) {
        start->setText(bad);
        QTest::mouseClick(paste, Qt::LeftButton);
        EXPECT_EQ(boxes.Beeps(), ++beeps) << bad;
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << bad;
        EXPECT_TRUE(dialog.isVisible()) << bad;
    }
    // The spin button steps within the records.
    start->setText("9");
    dialog.findChild<CPgmNumEdit*>("spinStart")->stepBy(5);
    EXPECT_EQ(start->text(), "10");
    start->setText("5");
    end->setText("2");
    QTest::mouseClick(paste, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.First(), 5u);  // the caller puts them in order
    EXPECT_EQ(dialog.Last(), 2u);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

}  // namespace
