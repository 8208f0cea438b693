// The classic editor's window offscreen over a copy of the demo installation: placing and editing
// with the mouse and the commands, the drops from the side list, Convert writing files the
// designer reads, the layout file, the ECR preview, bad files, the exit that removes only the
// editor's own work files, and the switch between the designer and this editor both ways.

#include "BranchTestInstall.h"
#include "JexDisplayText.h"
#include "RecordTextCases.h"
#include "TablemapMainFrame.h"
#include "CTablemapDoc.h"
#include "CTablemapObjDlg.h"
#include "CTablemapView.h"
#include "ChkImageFile.h"
#include "ChkTableFile.h"
#include "FullChkWndRules.h"
#include "JexPath.h"
#include "JexScrTest.h"
#include "MyCug.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace Tablemap;

namespace {

// A fixture over the test installation. Each test starts with settings read and folders made. Open
// builds the prompt, the document and the main frame, then makes the frame the prompt's owner. The
// tests read shown boxes from m_boxes and queue answers on it.
class TablemapTest : public BranchTestInstall {
protected:
    void SetUp() override
    {
        BranchTestInstall::SetUp();
        // ReadSettings must give 0 here, so every folder was named and the screen entry was read.
        // MakeFolders then makes sure the four folders exist.
        ASSERT_EQ(ReadSettings(m_settings), 0);
        ASSERT_TRUE(MakeFolders(m_settings));
    }

    std::unique_ptr<CMainFrame> Open()
    {
        // The document takes the prompt and the frame takes the document. The prompt therefore
        // gets its owner only once the frame exists.
        m_prompt = std::make_unique<CTablemapPrompt>();
        m_session = std::make_unique<CTablemapDoc>(*m_prompt, m_settings, JexProgramFolder());
        m_session->LoadMessages();
        auto frame = std::make_unique<CMainFrame>(*m_session);
        m_prompt->SetOwner(frame.get());
        frame->show();
        return frame;
    }
    static void Drag(QWidget* view, QPoint from, QPoint to)
    {
        // Press, a move halfway, a move to the end, then release, so the view sees movement while
        // the button is down.
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, (from + to) / 2);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    }
    // Paths into the Eastgate branch's program and work folders of the test installation.
    std::string Program(const char* name) const { return Read(Folder("Eastgate") + "/PROGRAM/" + name); }
    std::string Work(const char* name) const { return Folder("Eastgate") + "/temp/" + name; }
    CTablemapEditor& Editor() { return m_session->Editor(); }

    TablemapSettings m_settings;
    std::unique_ptr<CTablemapPrompt> m_prompt;
    std::unique_ptr<CTablemapDoc> m_session;
    CJexMsgBoxRecorder m_boxes;
};

TEST_F(TablemapTest, OpensOnTheCurrentBranch)
{
    auto frame = Open();
    EXPECT_EQ(frame->windowTitle(), "Check Window - Eastgate (MZ4150)");
    CTablemapView* view = frame->View();
    QComboBox* images = view->findChild<QComboBox*>("comboImage");
    // Four image types: entry 0 is the screen logo and entry 3 is the last check window.
    ASSERT_EQ(images->count(), 4);
    EXPECT_EQ(images->itemText(0), "796 - Screen logo");
    EXPECT_EQ(images->itemText(3), "799 - Check window 23");
    EXPECT_EQ(view->findChild<QComboBox*>("comboObject")->currentText(), "Table");
    // The system keys of funckey.txt beside the program; the demo's table file of 240 records.
    MyCug* list = view->SideList();
    EXPECT_EQ(list->ListKind(), MyCug::Kind::SystemKeys);
    EXPECT_EQ(list->item(0, 0)->text(), "NEW CHECK");
    // The system key's function is shown as three digits.
    EXPECT_EQ(list->item(0, 1)->text(), "005");
    EXPECT_EQ(m_session->Table().count, 240);
    // The limit is 80 whatever the 240-record file allows, as kMaxFunctionObjects sets it.
    EXPECT_EQ(Editor().Limit(), 80);
    EXPECT_TRUE(Exists(Folder("Eastgate") + "/FullScr/Aempty.bmp"));
    EXPECT_TRUE(m_boxes.Texts().isEmpty());

    frame->Command(ID_EXISTING_FUNCTIONS)->trigger();
    EXPECT_EQ(list->item(1, 0)->text().trimmed(), "CASH");
    EXPECT_EQ(list->item(1, 1)->text(), "2");
    frame->Command(ID_PLACE_BITMAPS)->trigger();
    EXPECT_EQ(list->ListKind(), MyCug::Kind::Bitmaps);
    // The bitmap list fills two columns per row, so entry 1 sits at row 0, column 1, and row 1,
    // column 0 holds entry 2.
    EXPECT_EQ(list->item(0, 1)->text(), "Plant.bmp");   // entry 1: row 0, column 1
    EXPECT_EQ(list->EntryAt(1, 0), 2);
    frame->Command(ID_APP_ABOUT)->trigger();
    EXPECT_EQ(m_boxes.Boxes().back().caption, "About Check Window");
    EXPECT_EQ(m_boxes.Boxes().back().text, "Jex_Tablemap Version 1.0");
}

TEST_F(TablemapTest, PlaceEditAndConvertACheckWindow)
{
    auto frame = Open();
    CTablemapView* view = frame->View();
    frame->Command(ID_PLACE_RECT)->trigger();
    view->findChild<QComboBox*>("comboObject")->setCurrentIndex(1);   // "Function Key"
    // A drag of 10 by 5 is below kMinSize, so the key comes out 30 by 30 from its start point.
    Drag(view, {100, 100}, {110, 105});
    ASSERT_EQ(Editor().Objects().size(), 1u);
    EXPECT_EQ(Editor().Objects()[0].Normalised(), (ChkWnd::Rect{100, 100, 130, 130}));
    EXPECT_EQ(Editor().Objects()[0].type, kKindKeyRect);
    EXPECT_EQ(view->findChild<QLineEdit*>("editKind")->text(), "Function Key");

    // With the key selected, the object type combo converts it; with nothing selected it only
    // says what comes next.
    view->findChild<QComboBox*>("comboObject")->setCurrentIndex(0);
    // kKindKeyRect + 2 is kKindTableRect: the combo converted the selected key into a table.
    EXPECT_EQ(Editor().Objects()[0].type, kKindKeyRect + 2);
    view->findChild<QComboBox*>("comboObject")->setCurrentIndex(1);
    EXPECT_EQ(Editor().Objects()[0].type, kKindKeyRect);
    frame->Command(ID_SELECTION_MODE)->trigger();
    // A click on empty canvas clears the selection, so the combo change after it must leave the
    // key alone.
    QTest::mouseClick(view, Qt::LeftButton, {}, {700, 600});
    EXPECT_EQ(Editor().Selected(), -1);
    view->findChild<QComboBox*>("comboObject")->setCurrentIndex(0);
    EXPECT_EQ(Editor().Objects()[0].type, kKindKeyRect);
    frame->Command(ID_PLACE_ROUND)->trigger();
    // Dragged up and to the left, the round table still normalises to 300..400 by 200..300.
    Drag(view, {400, 300}, {300, 200});
    ASSERT_EQ(Editor().Objects().size(), 2u);
    EXPECT_EQ(Editor().Objects()[1].type, kKindTableRound);
    frame->Command(ID_SELECTION_MODE)->trigger();
    EXPECT_FALSE(Editor().IsPlacing());

    // The system key "NEW CHECK" dropped on the key.
    view->DropEntry(static_cast<int>(MyCug::Kind::SystemKeys), 0, {115, 115});
    // The drop point (115,115) lies inside the key, which takes NEW CHECK's function 005.
    EXPECT_EQ(Editor().Objects()[0].function, 5);
    // Moved with the mouse, and its properties by double click.
    Drag(view, {350, 250}, {360, 255});
    // A drag starting inside the table moves it by 10 and 5, keeping its 100 by 100 size.
    EXPECT_EQ(Editor().Objects()[1].Normalised(), (ChkWnd::Rect{310, 205, 410, 305}));
    int shown = -1;
    // The runner stands in for the dialog and records which object the double click chose.
    view->SetPropertiesRunner([&](int index) { shown = index; return true; });
    QTest::mouseDClick(view, Qt::LeftButton, {}, {350, 250});
    EXPECT_EQ(shown, 1);

    // Convert "Check Window 22": its third of FILE795P.TXT and its image file.
    view->findChild<QComboBox*>("comboImage")->setCurrentIndex(1);
    const std::string before = Program("FILE795P.TXT");
    // Cancel comes first, so the table file must stay byte for byte as it was.
    m_boxes.QueueAnswer(QMessageBox::Cancel);
    frame->Command(ID_CONVERT)->trigger();
    EXPECT_EQ(m_boxes.Texts().back(), "Do you save FILE797P.TXT and FILE795P.TXT ?");
    EXPECT_EQ(Program("FILE795P.TXT"), before);
    m_boxes.QueueAnswer(QMessageBox::Ok);
    frame->Command(ID_CONVERT)->trigger();
    ChkWnd::ObjectTable table;
    ASSERT_EQ(ChkWnd::ParseTableFile(Program("FILE795P.TXT"), table), ChkWnd::TableReadStatus::Ok);
    // Combo entry 1 owns records 80 to 159 of the 240. The key becomes record 80, the table 81,
    // and the rest of that third is empty.
    EXPECT_EQ(table[80], MakeRecord(Editor().Objects()[0]));
    // The key's 100..130 square minus the origin (5, 26) gives 95..125 by 74..104.
    EXPECT_EQ(table[80].GetEcrRect(), (ChkWnd::Rect{95, 74, 125, 104}));
    EXPECT_EQ(table[81], MakeRecord(Editor().Objects()[1]));
    EXPECT_FALSE(table[82].IsUsed());
    ChkWnd::ObjectTable old;
    ASSERT_EQ(ChkWnd::ParseTableFile(before, old), ChkWnd::TableReadStatus::Ok);
    // Records outside the written third must match the file as read before Convert.
    for (std::size_t i = 0; i < 80; ++i)
        EXPECT_EQ(table[i], old[i]) << i;   // "Check Window 21" as it was
    std::vector<std::uint8_t> rgb;
    ASSERT_EQ(ChkWnd::ParseImageFile(Program("FILE797P.TXT"), rgb), ChkWnd::ImageReadStatus::Ok);
    // Convert leaves no files in the work folder under these names.
    EXPECT_FALSE(Exists(Work("FILE795.NEW")));
    EXPECT_FALSE(Exists(Work("file797.out")));
    // Only the two Convert questions were shown, so no error box came up.
    EXPECT_EQ(m_boxes.Texts().size(), 2);
}

TEST_F(TablemapTest, EditCommandsAndTheirMessages)
{
    auto frame = Open();
    CTablemapView* view = frame->View();
    Editor().Objects().push_back(NewFunctionObject(kKindTableRect, {40, 40, 100, 100}));
    // Paste from the Edit menu onto an object at (50, 50).
    Editor().Select(0);
    frame->Command(ID_EDIT_COPY)->trigger();
    frame->Command(ID_EDIT_PASTE)->trigger();
    EXPECT_EQ(m_boxes.Texts().back(), "Overlaped object at UpLeft. (50,50 coordinate)");
    // Cut from the context menu at a point, pasted at another.
    view->OnContextCut({60, 60});
    EXPECT_TRUE(Editor().Objects().empty());
    view->OnContextPaste({500, 400});
    ASSERT_EQ(Editor().Objects().size(), 1u);
    // The pasted table has its top-left at the click point and keeps its 60 by 60 size.
    EXPECT_EQ(Editor().Objects()[0].Normalised(), (ChkWnd::Rect{500, 400, 560, 460}));
    Editor().Select(0);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_TRUE(Editor().Objects().empty());

    // The 81st key or table is too many.
    for (int i = 0; i < 80; ++i)
        Editor().Objects().push_back(NewFunctionObject(kKindKeyRect, {600, 26 + i, 630, 56 + i}));
    frame->Command(ID_PLACE_RECT)->trigger();
    Drag(view, {100, 100}, {200, 200});
    EXPECT_EQ(Editor().Objects().size(), 80u);
    EXPECT_EQ(m_boxes.Boxes().back().text, "You have too many keys/tables");
    EXPECT_EQ(m_boxes.Boxes().back().caption, "Check Window");

    // Background steps through the list; Clear screen takes all and goes back to entry 0.
    frame->Command(ID_BACKGROUND)->trigger();
    // The background stepped from entry 0 to entry 1.
    EXPECT_EQ(Editor().Background(), 1);
    frame->Command(ID_DRAW_TABLES)->trigger();
    EXPECT_FALSE(Editor().IsShown(CTablemapEditor::kTables));
    frame->Command(ID_CLEAR_SCREEN)->trigger();
    EXPECT_TRUE(Editor().Objects().empty());
    EXPECT_EQ(Editor().Background(), 0);

    // New asks first; a canvas clicked since asks about saving too.
    Editor().Objects().push_back(NewFunctionObject(kKindKeyRect, {100, 100, 200, 200}));
    // Answering No to the first question keeps the canvas. Yes, then No to the save question,
    // clears it without saving.
    m_boxes.QueueAnswer(QMessageBox::No);
    frame->Command(ID_FILE_NEW)->trigger();
    EXPECT_EQ(Editor().Objects().size(), 1u);
    m_boxes.QueueAnswer(QMessageBox::Yes);
    m_boxes.QueueAnswer(QMessageBox::No);
    frame->Command(ID_FILE_NEW)->trigger();
    EXPECT_TRUE(Editor().Objects().empty());
    EXPECT_EQ(m_boxes.Texts().mid(m_boxes.Texts().size() - 2),
              (QStringList{"Would you like to clear the screen and create a new image?", "Would you like to save the current image?"}));
}

TEST_F(TablemapTest, BitmapDroppedSavedOpenedAndPreviewed)
{
    auto frame = Open();
    CTablemapView* view = frame->View();
    frame->Command(ID_PLACE_BITMAPS)->trigger();
    ASSERT_GE(m_session->Bitmaps().size(), 1u);
    const QImage& door = m_session->Bitmaps()[0].image;
    view->DropEntry(static_cast<int>(MyCug::Kind::Bitmaps), 0, {20, 40});
    ASSERT_EQ(Editor().Objects().size(), 1u);
    // A dropped bitmap is placed at twice its pixel size, so x2 is the drop x plus double the
    // image width.
    EXPECT_EQ(Editor().Objects()[0].x2, 20 + 2 * door.width());
    Editor().Objects().push_back(NewFunctionObject(kKindTableRect, {600, 300, 700, 400}));

    // Saved with ".pan" added, opened again into an emptied canvas.
    view->SetFileChooser([this](bool) { return QString::fromStdString(Path("room")); });
    frame->Command(ID_FILE_SAVE)->trigger();
    ASSERT_TRUE(Exists("room.pan"));
    // The layout starts with the background line, using CRLF line ends.
    EXPECT_EQ(Read("room.pan").substr(0, 6), "BG:0\r\n");
    view->SetFileChooser([this](bool) { return QString::fromStdString(Path("room.pan")); });
    // Yes clears the canvas before loading, so exactly the two saved objects come back.
    m_boxes.QueueAnswer(QMessageBox::Yes);
    frame->Command(ID_FILE_OPEN)->trigger();
    EXPECT_EQ(m_boxes.Texts().back(), "Would you like to clear the screen before loading the new image?");
    ASSERT_EQ(Editor().Objects().size(), 2u);
    // The bitmap's image index is set again to its place in the bitmap list.
    EXPECT_EQ(Editor().Objects()[0].image, 0);

    // A file that is no layout: the message, and the canvas stays empty.
    Write("junk.pan", std::string("\x01\x02 junk", 7));
    view->SetFileChooser([this](bool) { return QString::fromStdString(Path("junk.pan")); });
    m_boxes.QueueAnswer(QMessageBox::No);
    frame->Command(ID_FILE_OPEN)->trigger();
    EXPECT_EQ(m_boxes.Texts().back(), "Wrong PAN file.");
    EXPECT_TRUE(Editor().Objects().empty());
    view->SetFileChooser([this](bool) { return QString::fromStdString(Path("room.pan")); });
    frame->Command(ID_FILE_OPEN)->trigger();
    ASSERT_EQ(Editor().Objects().size(), 2u);

    // Convert of "Check Window 21", then its preview: the image file and the records of its third.
    view->findChild<QComboBox*>("comboImage")->setCurrentIndex(2);
    m_boxes.QueueAnswer(QMessageBox::Ok);
    frame->Command(ID_CONVERT)->trigger();
    frame->Command(ID_DISPLAY_ECR_IMAGE)->trigger();
    // The preview takes the objects off the canvas and shows the records of the chosen third
    // instead.
    EXPECT_TRUE(m_session->InPreview());
    EXPECT_TRUE(Editor().Objects().empty());
    ASSERT_EQ(m_session->PreviewRecords().size(), 1u);
    // The table's 600..700 by 300..400 minus the origin gives 595..695 by 274..374.
    EXPECT_EQ(m_session->PreviewRecords()[0].GetEcrRect(), (ChkWnd::Rect{595, 274, 695, 374}));
    EXPECT_TRUE(Exists(Work("gfile798.bmp")));
    // The placed bitmap is in the image: its top-left pixel as the ECR shows it.
    const QImage preview = m_session->BackgroundImage();
    ASSERT_EQ(preview.size(), QSize(1024, 768));
    // The drop point (20,40) minus the origin is (15,14). One pixel further in still shows the
    // bitmap's first pixel, since it is drawn at double size.
    const QRgb seen = preview.pixel(15 + 1, 14 + 1);
    const QRgb placed = door.pixel(0, 0);
    // Red and blue keep only their top five bits in the ECR image, so the source values are masked
    // with 0xF8 before comparing.
    EXPECT_EQ(qRed(seen), qRed(placed) & 0xF8);
    EXPECT_EQ(qBlue(seen), qBlue(placed) & 0xF8);
    frame->Command(ID_DISPLAY_ECR_IMAGE)->trigger();
    EXPECT_FALSE(m_session->InPreview());
    EXPECT_EQ(Editor().Objects().size(), 2u);

    // Convert while the preview shows: the layout comes back first, so its window is written.
    frame->Command(ID_DISPLAY_ECR_IMAGE)->trigger();
    EXPECT_TRUE(frame->Command(ID_DISPLAY_ECR_IMAGE)->isChecked());
    m_boxes.QueueAnswer(QMessageBox::Ok);
    frame->Command(ID_CONVERT)->trigger();
    EXPECT_FALSE(m_session->InPreview());
    EXPECT_FALSE(frame->Command(ID_DISPLAY_ECR_IMAGE)->isChecked());
    // Combo entry 2 owns records from 0, and its first record is the table, object 1.
    EXPECT_EQ(ParseTableFile(Program("FILE795P.TXT")).records[0], MakeRecord(Editor().Objects()[1]));

    // A bitmap added to the branch reorders the list: the placed one keeps its picture.
    const std::string placedPath = Editor().Objects()[0].path;
    std::filesystem::copy_file(placedPath, Folder("Eastgate") + "/ChkIcon/Apple.bmp");
    frame->Command(ID_PLACE_BITMAPS)->trigger();
    // After the list is read again with a new file in it, the placed bitmap's index must still
    // lead to its own path.
    EXPECT_EQ(m_session->Bitmaps()[Editor().Objects()[0].image].path, placedPath);

    // The screen logo has no image file yet: the path with message 5 as caption.
    view->findChild<QComboBox*>("comboImage")->setCurrentIndex(0);
    frame->Command(ID_DISPLAY_ECR_IMAGE)->trigger();
    // The logo type has no image file here, so the box has message 5 as its caption and no records
    // are shown.
    EXPECT_EQ(m_boxes.Boxes().back().caption, "Not found");
    EXPECT_TRUE(m_session->PreviewRecords().empty());
    frame->Command(ID_DISPLAY_ECR_IMAGE)->trigger();
}

TEST_F(TablemapTest, PropertiesGiveBackARecordsTextByteForByte)
{
    auto frame = Open();
    for (const RecordTextCase& c : RecordTextCases()) {
        SCOPED_TRACE(std::string(c.codePage) + " " + c.bytes);
        RecordTextCodePage codePage(c.codePage);
        if (!codePage.Chosen())
            continue;  // the toolkit has no converter for it
        Editor().Objects().clear();
        Editor().Objects().push_back(NewFunctionObject(kKindKeyRect, {100, 100, 200, 200}));
        // Both lines start as the case's bytes padded to 20, the stored form that the dialog must
        // give back.
        Editor().Objects()[0].description = ChkWnd::PadText(c.bytes);
        Editor().Objects()[0].secondLine = ChkWnd::PadText(c.bytes);
        const TmObject before = Editor().Objects()[0];
        CTablemapObjDlg dialog(Editor(), 0, frame.get());
        dialog.show();
        // The field shows the display form of the bytes.
        EXPECT_EQ(dialog.findChild<QLineEdit*>("editSecond")->text().trimmed(), JexToDisplay(c.bytes));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        // OK with no edits must store the texts unchanged, byte for byte.
        EXPECT_EQ(Editor().Objects()[0].description, before.description);
        EXPECT_EQ(Editor().Objects()[0].secondLine, before.secondLine);
    }
}

TEST_F(TablemapTest, PropertiesDialogOfATable)
{
    auto frame = Open();
    Editor().Objects().push_back(NewFunctionObject(kKindTableRect, {100, 100, 200, 200}));
    Editor().Objects().push_back(NewFunctionObject(kKindTableRect, {300, 100, 400, 200}));
    Editor().Objects()[0].number = 12;
    CTablemapObjDlg dialog(Editor(), 1, frame.get());
    dialog.show();
    QLineEdit* number = dialog.findChild<QLineEdit*>("editTableNo");
    EXPECT_TRUE(number->isVisible());
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("editSecond")->isVisible());
    number->setFocus();
    // The letter is refused by the digit filter, so the field keeps "12".
    QTest::keyClicks(number, "12a");   // the letter is not taken
    EXPECT_EQ(number->text(), "12");
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ok->click();                       // table 12 exists: the dialog stays, the field is emptied
    EXPECT_EQ(m_boxes.Texts().back(), "Table number already used");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(number->text(), "");
    QTest::keyClicks(number, "123");
    dialog.findChild<QLineEdit*>("editDescription")->setText("PATIO");
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The number 123 survives MakeRecord's BCD form.
    EXPECT_EQ(MakeRecord(Editor().Objects()[1]).GetNumber(), 123u);
    EXPECT_EQ(Editor().Objects()[1].description, ChkWnd::PadText("PATIO"));

    // Made a key in the dialog: white, the key's own fields shown.
    CTablemapObjDlg again(Editor(), 1, frame.get());
    again.show();
    // Entry 1 of the type combo is the key, which shows the second-line field.
    again.findChild<QComboBox*>("comboType")->setCurrentIndex(1);
    EXPECT_TRUE(again.findChild<QLineEdit*>("editSecond")->isVisible());
    EXPECT_EQ(again.findChild<QLineEdit*>("editDescription")->text(), "");
    again.findChild<QLineEdit*>("editDescription")->setText("BAR TAB");
    again.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(Editor().Objects()[1].type, kKindKeyRect);
    // The key gets a white background, as ConvertObject sets it.
    EXPECT_EQ(Editor().Objects()[1].back, ChkWnd::kWhite);
    EXPECT_EQ(Editor().Objects()[1].description, ChkWnd::PadText("BAR TAB"));
}

TEST_F(TablemapTest, WrongTableFileIsReportedAndRebuiltOnConvert)
{
    const std::string path = Folder("Eastgate") + "/PROGRAM/FILE795P.TXT";
    // A C line followed by a line that is no H line, so reading fails at the header check.
    Write(path, "\"C\",\"n:P0795:\"\r\nnot an H line\r\n");
    auto frame = Open();
    EXPECT_EQ(m_boxes.Texts(), QStringList{"Wrong FILE795P.TXT file. (H header)"});
    // Opening only reports the bad file; it is rewritten by Convert alone.
    EXPECT_EQ(Read(path), "\"C\",\"n:P0795:\"\r\nnot an H line\r\n");   // nothing written at start
    Editor().Objects().push_back(NewFunctionObject(kKindTableRect, {100, 100, 200, 200}));
    frame->View()->findChild<QComboBox*>("comboImage")->setCurrentIndex(3);
    m_boxes.QueueAnswer(QMessageBox::Ok);
    frame->Command(ID_CONVERT)->trigger();
    const TableRead read = ParseTableFile(Read(path));
    // With no usable old file, Convert writes a new file of newRecordCount records, 240 here.
    // Combo entry 3's third starts at record 160.
    EXPECT_EQ(read.count, 240);
    EXPECT_EQ(read.records[160], MakeRecord(Editor().Objects()[0]));
}

TEST_F(TablemapTest, ExitRemovesOnlyItsOwnWorkFilesAndStoresItsPlace)
{
    // A file of another program in the work folder, which must survive exit.
    Write(Work("other.tmp"), "a file of another program");
    {
        auto frame = Open();
        frame->View()->findChild<QComboBox*>("comboImage")->setCurrentIndex(2);
        m_boxes.QueueAnswer(QMessageBox::Ok);
        frame->Command(ID_CONVERT)->trigger();
        frame->Command(ID_DISPLAY_ECR_IMAGE)->trigger();
        ASSERT_TRUE(Exists(Work("gfile798.bmp")));
        ASSERT_TRUE(Exists(Work("123987.gsh")));
        // This geometry is what exit stores in screen 12.
        frame->setGeometry(40, 50, 900, 700);
        frame->Command(ID_APP_EXIT)->trigger();
    }
    EXPECT_FALSE(Exists(Work("gfile798.bmp")));
    EXPECT_FALSE(Exists(Work("123987.gsh")));
    EXPECT_EQ(Read(Work("other.tmp")), "a file of another program");
    _ScreenDefinition_InterfaceTable table;
    ASSERT_TRUE(CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_CHKWND, table));
    // The stored rectangle is wider than 800, so the frame's place was written on exit.
    EXPECT_GT(table.rect.right - table.rect.left, 800);
    EXPECT_FALSE(table.rect.IsEmpty());
}

TEST_F(TablemapTest, ChageToNewHandsBackToTheDesigner)
{
    // The screen entry is written with the old-editor switch on.
    ASSERT_TRUE(FullChkWnd::WriteScreen({10, 10, 900, 700}, true));
    ASSERT_TRUE(FullChkWnd::ReadScreen().oldEditor);
    {
        auto frame = Open();
        // Change to new hides the frame. Its exit then writes an empty selection, so the switch
        // reads as off afterwards.
        frame->Command(ID_CHANGE_TO_NEW)->trigger();
        EXPECT_FALSE(frame->isVisible());
    }
    // The designer shows itself again at its next start.
    EXPECT_FALSE(FullChkWnd::ReadScreen().oldEditor);
    EXPECT_FALSE(FullChkWnd::ReadScreen().rect.IsEmpty());
}

TEST_F(TablemapTest, CanvasSizeFromTheScreenEntry)
{
    _ScreenDefinition_InterfaceTable table;
    table.mask = DEFSCR_MASK_SELECT | DEFSCR_MASK_POSITION;
    table.rect = {20, 30, 1020, 830};
    // "800:600:" gives the smallest canvas that CanvasSizeFrom takes.
    table.selectString = "800:600:";
    ASSERT_TRUE(CDefScrInfo().SetScrIFTab(nullptr, DEFSCR_SCREEN_CHKWND, table));
    TablemapSettings settings;
    ASSERT_EQ(ReadSettings(settings), 0);
    EXPECT_EQ(settings.canvasWidth, 800);
    EXPECT_EQ(settings.canvasHeight, 600);
    // The rectangle 20,30 to 1020,830 is 1000 by 800, above the 200 by 100 floor, so both its
    // place and its size are taken.
    EXPECT_EQ((std::vector<int>{settings.left, settings.top, settings.width, settings.height}), (std::vector<int>{20, 30, 1000, 800}));
    m_settings = settings;
    auto frame = Open();
    EXPECT_EQ(m_session->RenderCanvas(JexToDisplay).size(), QSize(800, 600));
    // The side list sits beside the 800-wide canvas, at y 26, which is kOriginY.
    EXPECT_EQ(frame->View()->SideList()->geometry().topLeft(), QPoint(810, 26));
}

// The designer, started with its switch on, starts this editor instead of itself.
TEST_F(TablemapTest, DesignerStartsTheClassicEditor)
{
    ASSERT_TRUE(FullChkWnd::WriteScreen({10, 10, 900, 700}, true));
    QProcess designer;
    // The designer runs in the test's own folder, so the editor it starts can be told apart by its
    // current folder.
    designer.setWorkingDirectory(QString::fromStdString(Path("")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    designer.setProcessEnvironment(env);
    designer.start(QString::fromStdString(JexJoinPath(JexProgramFolder(), "Jex_FullChkWnd")), {});
    // The designer itself must end, with exit code 0, once it has started the editor.
    ASSERT_TRUE(designer.waitForFinished(30000));
    EXPECT_EQ(designer.exitCode(), 0);

    // The editor runs in our folder: found by its program and its current folder, then ended.
    const std::string editor = JexJoinPath(JexProgramFolder(), "Jex_Tablemap");
    const std::string here = std::filesystem::canonical(Path("")).string();
    pid_t found = 0;
    const QDeadlineTimer deadline(20000);
    while (!found && !deadline.hasExpired()) {
        // /proc is scanned for a process whose exe link is the editor program and whose cwd link
        // is this test folder, retried every 50 ms for up to 20 s.
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::error_code ec;
            const auto exe = std::filesystem::read_symlink(entry.path() / "exe", ec);
            if (ec || exe != std::filesystem::path(editor))
                continue;
            const auto cwd = std::filesystem::read_symlink(entry.path() / "cwd", ec);
            if (!ec && cwd == here)
                found = static_cast<pid_t>(std::stoi(entry.path().filename().string()));
        }
        if (!found)
            QTest::qWait(50);
    }
    ASSERT_NE(found, 0) << "Jex_Tablemap was not started";
    ::kill(found, SIGTERM);
    const QDeadlineTimer gone(10000);
    while (::kill(found, 0) == 0 && !gone.hasExpired())
        QTest::qWait(50);
}

} // namespace
