// The designer's window offscreen over a copy of the demo installation: a table drawn, moved
// and resized with the mouse and the keys, its properties edited, Convert writing the files,
// the questions of the image type and of Exit, and the switch to the classic editor.

#include "BranchTestInstall.h"
#include "CChkWndModel.h"
#include "CJexFullChkWnd.h"
#include "CJexPanDesignDlg.h"
#include "CJexPanObjDlg.h"
#include "ChkImageFile.h"
#include "ChkTableFile.h"
#include "FullChkWndMain.h"
#include "JexScrTest.h"
#include "RecordTextCases.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace ChkWnd;

namespace {

// Each test runs on a fresh demo installation. A 300 x 200 green bitmap is added to Eastgate's
// ChkIcon folder for the drop test.
class FullChkWndTest : public BranchTestInstall {
protected:
    void SetUp() override
    {
        BranchTestInstall::SetUp();
        const std::string icons = Folder("Eastgate") + "/ChkIcon";
        std::filesystem::create_directories(icons);
        QImage wide(300, 200, QImage::Format_RGB888);
        wide.fill(QColor(0, 128, 0));
        ASSERT_TRUE(wide.save(QString::fromStdString(icons + "/wide.bmp"), "BMP"));
    }

    std::unique_ptr<CJexFullChkWnd> Open()
    {
        auto window = std::make_unique<CJexFullChkWnd>();
        window->show();
        return window;
    }
    static void ChooseImageType(CJexFullChkWnd& window, int imageType)
    {
        window.findChild<QComboBox*>("comboImage")->setCurrentIndex(imageType - kFirstImageType);
    }
    // The combo is searched by its item data, because the set of object types changes with the
    // image type: 2 for the screen logo and 8 for 798.
    static void ChooseObjectType(CJexFullChkWnd& window, int objectType)
    {
        QComboBox* combo = window.findChild<QComboBox*>("comboObject");
        combo->setCurrentIndex(combo->findData(objectType));
    }
    // The midway move makes the area see motion with the button held before the release. A press
    // and release alone would not do that.
    static void Drag(QWidget* area, QPoint from, QPoint to)
    {
        QTest::mousePress(area, Qt::LeftButton, {}, from);
        QTest::mouseMove(area, (from + to) / 2);
        QTest::mouseMove(area, to);
        QTest::mouseRelease(area, Qt::LeftButton, {}, to);
    }
    // Reads a file from Eastgate's PROGRAM folder, where Convert writes.
    std::string ProgramFile(const char* name) const { return Read(Folder("Eastgate") + "/PROGRAM/" + name); }

    // Records the text of each message box and answers them from a queue, so no box blocks the
    // test.
    CJexMsgBoxRecorder m_boxes;
};

TEST_F(FullChkWndTest, OpensOnTheCurrentBranch)
{
    auto window = Open();
    EXPECT_EQ(window->windowTitle(), "Full Check Window - Eastgate (MZ4150)");
    QComboBox* images = window->findChild<QComboBox*>("comboImage");
    ASSERT_EQ(images->count(), 4);
    EXPECT_EQ(images->itemText(0), "796 - Screen Logo");
    EXPECT_EQ(images->itemText(3), "799 - Check Window 23");
    QComboBox* objects = window->findChild<QComboBox*>("comboObject");
    EXPECT_EQ(objects->count(), 2);   // the screen logo has no touch areas
    EXPECT_EQ(objects->currentText(), "Background");
    QTreeWidget* list = window->findChild<QTreeWidget*>("listKeys");
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Aempty.bmp");
    // Opening asks nothing.
    EXPECT_TRUE(m_boxes.Texts().isEmpty());

    ChooseImageType(*window, 798);
    EXPECT_EQ(objects->count(), 8);
    // The demo's tables of "Check Window 21" are its touch areas.
    EXPECT_FALSE(window->Model().Functions().empty());
    ChooseObjectType(*window, kTypeSystemKeyRect);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "NEW CHECK");   // funckey.txt beside the program
    EXPECT_EQ(list->topLevelItem(0)->text(2), "005");
    ChooseObjectType(*window, kTypeFreeFunctionRect);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "002");
    // The key text is padded, so it is trimmed before comparing.
    EXPECT_EQ(list->topLevelItem(1)->text(1).trimmed(), "CASH");
}

TEST_F(FullChkWndTest, TableDrawnMovedResizedEditedAndConverted)
{
    auto window = Open();
    ChooseImageType(*window, 797);
    ChooseObjectType(*window, kTypeTableRect);
    CJexPanDesignDlg* area = window->DesignArea();
    std::vector<FunctionObject>& functions = window->Model().Functions();
    const std::size_t before = functions.size();

    // With the table type chosen, a drag over empty space draws a new table from the press point
    // to the release point and marks the design modified.
    Drag(area, {500, 400}, {600, 480});
    ASSERT_EQ(functions.size(), before + 1);
    EXPECT_EQ(functions.back().rect.Design(), (Rect{500, 400, 600, 480}));
    EXPECT_TRUE(window->IsModified());

    // The press at 550,440 is inside the table, so the 10,10 drag moves every edge by 10.
    Drag(area, {550, 440}, {560, 450});                      // grabbed inside: moved
    EXPECT_EQ(functions.back().rect.Design(), (Rect{510, 410, 610, 490}));
    // 610,490 is exactly the new bottom-right corner, so only the right and bottom edges follow
    // the drag.
    Drag(area, {610, 490}, {640, 500});                      // bottom-right handle: resized
    EXPECT_EQ(functions.back().rect.Design(), (Rect{510, 410, 640, 500}));
    area->setFocus();
    // The arrow key moves the whole frame by one pixel; with Shift, only the matching edge moves.
    // The result is {509,410,639,501}.
    QTest::keyClick(area, Qt::Key_Left);                    // one pixel to the left
    QTest::keyClick(area, Qt::Key_Down, Qt::ShiftModifier); // bottom edge one pixel down
    EXPECT_EQ(functions.back().rect.Design(), (Rect{509, 410, 639, 501}));

    // Double click opens the properties: position and table number are put right on OK.
    window->SetPropertiesRunner([&](FunctionObject& object) {
        CJexPanObjDlg dialog(object, window->Model(), window.get());
        dialog.show();
        auto* x1 = dialog.findChild<QLineEdit*>("editX1");
        x1->setText("1000");
        emit x1->editingFinished();
        EXPECT_EQ(dialog.findChild<QLineEdit*>("editX2")->text(), "1023");
        EXPECT_EQ(dialog.findChild<QLabel*>("labelWidth")->text(), "30");
        dialog.findChild<QLineEdit*>("editTableNo")->setText("1234567");
        dialog.findChild<QLineEdit*>("editDescription")->setText("PATIO 7");
        dialog.findChild<QComboBox*>("comboType")->setCurrentIndex(1);   // Table(Round)
        // A table carries no colours, so its colour swatch is hidden.
        EXPECT_TRUE(dialog.findChild<QPushButton*>("swatchBack")->isHidden());
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The object is handed back by reference, so the edited copy replaces the table in the
        // model.
        object = dialog.Object();
        return true;
    });
    // A double click inside the table opens the properties through the runner set above.
    QTest::mouseDClick(area, Qt::LeftButton, {}, {560, 450});
    const FunctionObject& table = functions.back();
    EXPECT_EQ(table.record.GetEcrRect().left, 993);
    EXPECT_EQ(table.record.GetEcrRect().right, 1023);
    EXPECT_EQ(table.record.GetNumber(), 999999u);
    EXPECT_EQ(table.record.GetShape(), kShapeRound);
    // The description is stored padded with spaces to 20 characters.
    EXPECT_EQ(table.record.GetDescription(), "PATIO 7             ");

    // Convert writes the image file and the window's third of the table file.
    m_boxes.QueueAnswer(QMessageBox::Ok);
    window->findChild<QPushButton*>("buttonConvert")->click();
    EXPECT_EQ(m_boxes.Texts(), (QStringList{"Do you save FILE797P.TXT and FILE795P.TXT ?", "Normal end"}));
    ObjectTable written;
    ASSERT_EQ(ParseTableFile(ProgramFile("FILE795P.TXT"), written), TableReadStatus::Ok);
    // Image type 797 owns the second block of kWindowRecords records. The drawn table was appended
    // after the `before` tables that were already there.
    EXPECT_EQ(written[kWindowRecords + before], table.record);
    std::vector<std::uint8_t> rgb;
    EXPECT_EQ(ParseImageFile(ProgramFile("FILE797P.TXT"), rgb), ImageReadStatus::Ok);
    EXPECT_TRUE(window->IsModified());   // Convert does not clear it
}

TEST_F(FullChkWndTest, CutCopyPasteAndDelete)
{
    auto window = Open();
    ChooseImageType(*window, 799);
    ChooseObjectType(*window, kTypeTableRect);
    CJexPanDesignDlg* area = window->DesignArea();
    auto& functions = window->Model().Functions();
    // The list is emptied so that the indices below are known.
    functions.clear();
    Drag(area, {100, 100}, {200, 150});
    ASSERT_EQ(functions.size(), 1u);

    // The right-button press selects the table under it and opens the context menu. Its actions
    // sit at index 1 for Copy and 2 for Paste.
    QTest::mousePress(area, Qt::RightButton, {}, {150, 120});
    QMenu* menu = area->ContextMenu();
    ASSERT_TRUE(menu->isVisible());
    menu->actions()[1]->trigger();   // Copy
    menu->hide();
    // The paste point becomes the copy's top-left corner and the size is kept: 100 x 50 at
    // 300,300.
    area->SetPastePoint({300, 300});
    menu->actions()[2]->trigger();   // Paste
    ASSERT_EQ(functions.size(), 2u);
    EXPECT_EQ(functions[1].rect.Design(), (Rect{300, 300, 400, 350}));
    // 750 + 100 = 850 would pass the right edge at 799.
    area->SetPastePoint({750, 300});   // the right edge would leave the area
    area->Paste();
    EXPECT_EQ(functions.size(), 2u);

    window->findChild<QPushButton*>("buttonDelete")->click();   // the pasted copy is selected
    EXPECT_EQ(functions.size(), 1u);

    // At 80 touch areas nothing more is drawn or pasted.
    while (functions.size() < 80)
        ASSERT_TRUE(window->Model().AddFunctionObject(kTypeTableRect, {0, 0, 40, 40}, {}));
    area->ModelChanged();
    // Neither the drag nor the paste may add a 81st touch area.
    Drag(area, {600, 500}, {700, 560});
    area->SetPastePoint({300, 300});
    area->Paste();
    EXPECT_EQ(functions.size(), 80u);
}

TEST_F(FullChkWndTest, DroppedBitmapMustStayInsideTheArea)
{
    auto window = Open();
    ChooseObjectType(*window, kTypePlaceBitmap);
    CJexPanDesignDlg* area = window->DesignArea();
    // The entry index is looked up by file name in the bitmap key list and must be positive.
    const int wide = window->Model().PlaceBitmapEntry("wide.bmp");
    ASSERT_GT(wide, 0);
    // 234 x 156 is 300 x 200 times 800/1024, or 600/768, truncated. At 700, the right edge would
    // be 934.
    area->DropEntry(wide, {700, 500});   // 300 x 200 is 234 x 156 in the design: beyond 800
    EXPECT_TRUE(window->Model().Bitmaps().empty());
    area->DropEntry(wide, {400, 300});
    ASSERT_EQ(window->Model().Bitmaps().size(), 1u);
    // At 400,300 the frame ends at 400 + 234 = 634 and 300 + 156 = 456.
    EXPECT_EQ(window->Model().Bitmaps()[0].rect.Design(), (Rect{400, 300, 634, 456}));
    EXPECT_TRUE(window->IsModified());
}

// Changing the image type with unsaved work asks to clear. Cancel puts the combo back on 797 and
// keeps the design; Ok switches and leaves the window unmodified.
TEST_F(FullChkWndTest, ImageTypeChangeAsksBeforeClearing)
{
    auto window = Open();
    ChooseImageType(*window, 797);
    ChooseObjectType(*window, kTypeTableRect);
    Drag(window->DesignArea(), {100, 100}, {200, 150});
    ASSERT_TRUE(window->IsModified());
    m_boxes.QueueAnswer(QMessageBox::Cancel);
    ChooseImageType(*window, 798);
    EXPECT_EQ(window->ImageType(), 797);
    EXPECT_EQ(window->findChild<QComboBox*>("comboImage")->currentIndex(), 1);
    m_boxes.QueueAnswer(QMessageBox::Ok);
    ChooseImageType(*window, 798);
    EXPECT_EQ(window->ImageType(), 798);
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(m_boxes.Texts(), (QStringList{"Do you want to clear?", "Do you want to clear?"}));
}

TEST_F(FullChkWndTest, SaveAndOpenALayout)
{
    auto window = Open();
    ChooseImageType(*window, 797);
    ChooseObjectType(*window, kTypeTableRect);
    window->Model().Functions().clear();
    Drag(window->DesignArea(), {100, 100}, {200, 150});
    const QString path = QString::fromStdString(Path("design.pan"));
    // The chooser stub returns one path for both save and open. It also checks the title and the
    // start text: "untitled.pan" for save and "*.pan" for open.
    window->SetFileChooser([&](const QString& title, const QString& start, bool save, bool) {
        EXPECT_EQ(title, "Full Check Window");
        EXPECT_EQ(start, save ? "untitled.pan" : "*.pan");
        return QStringList{path};
    });
    ASSERT_TRUE(window->OnFileSave());
    // A saved layout starts with the background line, with CRLF line ends.
    EXPECT_EQ(Read("design.pan").substr(0, 6), "BG:0\r\n");
    window->Model().Functions().clear();
    window->OnFileOpen();
    ASSERT_EQ(window->Model().Functions().size(), 1u);
    EXPECT_EQ(window->Model().Functions()[0].rect.Design(), (Rect{100, 100, 200, 150}));
    // Opening a layout clears the modified flag.
    EXPECT_FALSE(window->IsModified());
}

// Each block scopes its own window, so the screen settings written by the first are read back
// after it is gone.
TEST_F(FullChkWndTest, ExitStoresThePlaceAndChangeToOldTheSwitch)
{
    {
        auto window = Open();
        ChooseObjectType(*window, kTypePlaceBitmap);
        // Dropping a bitmap marks the design modified, so Exit asks to save. No still closes the
        // dialog as Accepted.
        window->DesignArea()->DropEntry(1, {10, 10});
        m_boxes.QueueAnswer(QMessageBox::No);
        window->findChild<QPushButton*>("buttonExit")->click();
        EXPECT_EQ(m_boxes.Texts(), QStringList{"Would you like to save the data?"});
        EXPECT_EQ(window->result(), QDialog::Accepted);
        EXPECT_FALSE(FullChkWnd::ReadScreen().oldEditor);
        EXPECT_FALSE(FullChkWnd::ReadScreen().rect.IsEmpty());
    }
    {
        auto window = Open();
        // The switch returns kStartOldEditor from the dialog and stores oldEditor as true for the
        // next start.
        window->OnFileChangeToOld();
        EXPECT_EQ(window->result(), CJexFullChkWnd::kStartOldEditor);
        EXPECT_TRUE(FullChkWnd::ReadScreen().oldEditor);
    }
}

TEST_F(FullChkWndTest, ConsoleConvertOfTheDemoBranch)
{
    // A layout made in the designer, converted for Eastgate's "Check Window 23" by script.
    Write("tables.pan", "BG:0\r\n0100 0300 0100 0250 0000 0005 0093 15132390 0000 0021\r\n \r\nBAR 21 \r\n \r\n");
    // The fields are, in order: layout file, image type, branch.
    FullChkWnd::ConvertOptions options{Path("tables.pan"), 799, "Eastgate"};
    ASSERT_EQ(FullChkWnd::ConsoleConvert(options), 0);
    ObjectTable written;
    ASSERT_EQ(ParseTableFile(ProgramFile("FILE795P.TXT"), written), TableReadStatus::Ok);
    // Image type 799 owns the third block, so its records start at 2 * kWindowRecords. Only one
    // table is in the layout, so the record after it is unused.
    EXPECT_EQ(written[2 * kWindowRecords].GetNumber(), 21u);
    EXPECT_EQ(written[2 * kWindowRecords].GetDescription(), "BAR 21              ");
    EXPECT_FALSE(written[2 * kWindowRecords + 1].IsUsed());
    EXPECT_FALSE(ProgramFile("FILE799P.TXT").empty());

    // A layout naming a bitmap the branch lacks writes nothing.
    const std::string table = ProgramFile("FILE795P.TXT");
    Write("missing.pan", "BG:0\r\n0010 0100 0010 0100 0000 0001 0 0 0 0\r\n/x/gone.bmp \r\n \r\n \r\n");
    // A missing bitmap makes ConsoleConvert return 1 before any file is written. The table file is
    // unchanged and no image file appears.
    EXPECT_EQ(FullChkWnd::ConsoleConvert({Path("missing.pan"), 797, "Eastgate"}), 1);
    EXPECT_EQ(ProgramFile("FILE795P.TXT"), table);
    EXPECT_FALSE(Exists(Folder("Eastgate") + "/PROGRAM/FILE797P.TXT"));

    // A table file the model cannot read is not replaced by empty windows behind the operator's back.
    Write(Folder("Eastgate") + "/PROGRAM/FILE795P.TXT", "\"C\",\"n:P0795:\"\r\nbroken\r\n");
    EXPECT_EQ(FullChkWnd::ConsoleConvert(options), 1);
    EXPECT_EQ(ProgramFile("FILE795P.TXT"), "\"C\",\"n:P0795:\"\r\nbroken\r\n");
}

TEST_F(FullChkWndTest, PropertiesOfAKey)
{
    auto window = Open();
    ChooseImageType(*window, 798);
    CChkWndModel& model = window->Model();
    // A key whose function the system key list does not offer.
    FunctionObject key;
    key.record.SetShape(kShapeRectangle);
    // Function 999 is not in the system key list.
    key.record.SetFunction(999);
    key.SetEcr({100, 100, 300, 200});
    // The dark background swatch gets a white caption and the light text swatch does not,
    // following WhiteCaption.
    key.back = MakeRgb(100, 100, 100);
    key.text = MakeRgb(200, 200, 200);
    key.record.SetColours(key.back, key.text);
    key.record.SetDescription("OLD KEY");
    key.record.SetSecondLine("LINE 2");

    CJexPanObjDlg dialog(key, model);
    dialog.show();
    auto* type = dialog.findChild<QComboBox*>("comboType");
    EXPECT_EQ(type->currentText(), "System Key(Rectangle)");
    EXPECT_TRUE(dialog.findChild<QPushButton*>("swatchBack")->property("captionWhite").toBool());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("swatchText")->property("captionWhite").toBool());
    // A system key takes no record and no table number.
    EXPECT_FALSE(dialog.findChild<QComboBox*>("comboRecord")->isEnabled());
    EXPECT_TRUE(dialog.findChild<QLineEdit*>("editTableNo")->isHidden());

    // Choosing a function puts its key text into the description; the combos follow each other.
    auto* function = dialog.findChild<QComboBox*>("comboFunction");
    // setCurrentIndex does not emit activated, which fires only on user choice, so the signal is
    // emitted by hand.
    function->setCurrentIndex(2);
    emit function->activated(2);
    EXPECT_EQ(dialog.findChild<QComboBox*>("comboRegister")->currentText(), "SERVICE");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("editDescription")->text(), "SERVICE");

    // A free function key offers the branch's records; a white swatch gets a black caption.
    type->setCurrentIndex(type->findData(kTypeFreeFunctionRound));
    EXPECT_TRUE(dialog.findChild<QComboBox*>("comboRecord")->isEnabled());
    EXPECT_EQ(dialog.findChild<QComboBox*>("comboRecord")->itemText(1), "002");
    // The colour chooser is stubbed to return white, so the click needs no dialog.
    dialog.SetColourChooser([](QColor) { return QColor(255, 255, 255); });
    dialog.findChild<QPushButton*>("swatchBack")->click();
    EXPECT_FALSE(dialog.findChild<QPushButton*>("swatchBack")->property("captionWhite").toBool());
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Object().record.GetObjectType(), kTypeFreeFunctionRound);
    EXPECT_EQ(dialog.Object().record.GetBackColour(), kWhite);
    EXPECT_EQ(dialog.Object().record.GetSecondLine(), "                    ");   // emptied with the first entry
}

TEST_F(FullChkWndTest, PropertiesGiveBackARecordsTextByteForByte)
{
    auto window = Open();
    ChooseImageType(*window, 798);
    for (const RecordTextCase& c : RecordTextCases()) {
        SCOPED_TRACE(std::string(c.codePage) + " " + c.bytes);
        RecordTextCodePage codePage(c.codePage);
        if (!codePage.Chosen())
            continue;  // the toolkit has no converter for it
        FunctionObject key;
        key.record.SetShape(kShapeRectangle);
        key.record.SetFunction(999);
        key.SetEcr({100, 100, 300, 200});
        key.record.SetDescription(c.bytes);
        key.record.SetSecondLine(c.bytes);
        CJexPanObjDlg dialog(key, window->Model());
        dialog.show();
        // The edit shows the record's bytes decoded for display; OK must encode them back to the
        // same bytes.
        EXPECT_EQ(dialog.findChild<QLineEdit*>("editDescription")->text(), JexToDisplay(c.bytes));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Object().record.GetDescription(), key.record.GetDescription());
        EXPECT_EQ(dialog.Object().record.GetSecondLine(), key.record.GetSecondLine());
    }
}

TEST_F(FullChkWndTest, PropertiesWithoutAFunctionStayOpen)
{
    // Without this file, a free function key has no entry to take.
    std::filesystem::remove(Folder("Eastgate") + "/PROGRAM/FILE002P.TXT");   // no free function keys
    auto window = Open();
    FunctionObject key;
    key.record.SetShape(kShapeRound);
    key.record.SetFunction(41);
    key.record.SetNumber(2);
    key.SetEcr({100, 100, 300, 200});
    CJexPanObjDlg dialog(key, window->Model());
    dialog.show();
    EXPECT_EQ(dialog.findChild<QComboBox*>("comboType")->currentText(), "Free Function(Round)");
    // OK shows the "Null function" box, keeps the dialog open and leaves the object as it was.
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(m_boxes.Texts(), QStringList{"Null function"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Object().record, key.record);
}

TEST_F(FullChkWndTest, DemoLayoutsKeepTheBranchsTables)
{
    ObjectTable before;
    ASSERT_EQ(ParseTableFile(ProgramFile("FILE795P.TXT"), before), TableReadStatus::Ok);
    // All four demo layouts are converted in turn into the same table file.
    for (int imageType : {796, 797, 798, 799}) {
        SCOPED_TRACE(imageType);
        const std::string layout = std::string(JEX_DEMO_DIR) + "/Layouts/Eastgate_" + std::to_string(imageType) + ".pan";
        ASSERT_EQ(FullChkWnd::ConsoleConvert({layout, imageType, "Eastgate"}), 0);
    }
    ObjectTable after;
    ASSERT_EQ(ParseTableFile(ProgramFile("FILE795P.TXT"), after), TableReadStatus::Ok);
    // Check windows 21 and 22 keep the tables and keys the branch had; the terrace gets four.
    for (std::size_t i = 0; i < 2 * kWindowRecords; ++i)
        EXPECT_EQ(after[i], before[i]) << i;
    // The terrace window, type 799, gets records 0 to 3 of its block; record 4 stays unused.
    EXPECT_TRUE(after[2 * kWindowRecords + 3].IsUsed());
    EXPECT_FALSE(after[2 * kWindowRecords + 4].IsUsed());

    // The designer then opens on the screen logo's image file.
    auto window = Open();
    // After the converts, the background entry opens on the screen logo's image file.
    EXPECT_EQ(window->Model().GetKeyList(kTypeBackground)[window->Model().GetBackgroundEntry()].col1, "FILE796P.TXT");
}

} // namespace
