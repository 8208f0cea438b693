// The graphic logo, touch key and sound screens as the operator sees them: the list after drops
// and buttons, the batch reports, Convert and Reverse with the files they write, and Exit.

#include "CJexGrmnk.h"
#include "CJexGrmnl.h"
#include "CJexSdmn.h"
#include "CUTCldl.h"
#include "CUTDodl.h"
#include "CJexBrop.h"
#include "ConvTestInstall.h"
#include "EnvGuard.h"
#include "JexScrTest.h"
#include "KeyDatFile.h"
#include "OptionRules.h"
#include "SoundDatFile.h"

#include <QComboBox>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

using namespace convtest;

namespace {

QPushButton* Button(QWidget* screen, const char* name)
{
    // Reports a missing widget under its object name but still returns the null pointer, so a
    // misspelled name makes the caller's next step crash the test rather than silently pass.
    auto* button = screen->findChild<QPushButton*>(name);
    EXPECT_NE(button, nullptr) << name;
    return button;
}

void Click(QWidget* screen, const char* name)
{
    QTest::mouseClick(Button(screen, name), Qt::LeftButton);
}

// Stops at whichever is smaller, the requested count or the list's row count. A screen with a
// single slot therefore yields one line even when five are asked for.
QStringList Lines(QWidget* screen, int count)
{
    auto* list = screen->findChild<QListWidget*>("listSlots");
    QStringList lines;
    for (int i = 0; i < count && i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

int CurrentRow(QWidget* screen)
{
    return screen->findChild<QListWidget*>("listSlots")->currentRow();
}

// Builds one MIME payload of local-file URLs and sends it first as a drag-enter, then as a drop,
// to the same widget.
void Drop(QWidget* screen, const QStringList& paths)
{
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    mime->setUrls(urls);
    // As from the desktop: the drop reaches only the window that took the drag when it entered.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen, &drop);
    delete mime;
}

// Answers the next modal dialog of type T with OK (or Cancel).
template <typename T>
CModalDriver::Action Answer(bool ok, int* seen = nullptr)
{
    // Returns false for a dialog of any other type, leaving it unanswered and uncounted. For a
    // dialog of type T it bumps the optional counter before answering, so a test can check how
    // many times the dialog appeared.
    return [ok, seen](QWidget* modal) {
        auto* dialog = qobject_cast<T*>(modal);
        if (!dialog)
            return false;
        if (seen)
            ++*seen;
        ok ? dialog->accept() : dialog->reject();
        return true;
    };
}

// Records every player call in a shared log instead of playing sound, so a test can tell exactly
// when Open, Play and Close happened.
class FakePlayer : public IJexSoundPlayer {
public:
    struct Log {
        QStringList calls;
    };
    explicit FakePlayer(Log* log) : m_log(log) {}
    bool Open(const QString& path, QString&) override
    {
        // Keeps only the last two path parts, the parent folder and the file name, e.g.
        // ".conv.x/a.wav". Tests can then check the working-copy folder without knowing the full
        // temporary path.
        m_log->calls << "open " + path.section('/', -2);
        return true;
    }
    bool Play(QString&) override
    {
        m_log->calls << "play";
        return true;
    }
    bool Close(QString&) override
    {
        m_log->calls << "close";
        return true;
    }

private:
    Log* m_log;
};

} // namespace

using TouchKeyScreen = ConvTest;

TEST_F(TouchKeyScreen, DroppedFilesFillTheListInOrderAndLandInFrontOfAUsedCursorSlot)
{
    CJexMsgBoxRecorder boxes;
    CJexGrmnk screen;
    screen.show();
    EXPECT_EQ(screen.windowTitle(), "Touch Key - Shop1 (MZ4150) ");
    EXPECT_EQ(Lines(&screen, 1), QStringList{" 001 : --------------------"});

    // Ten files fill slots 1 to 10 and slot 11 stays empty. The cursor rests on the last file
    // placed, row 9, and the view shows that row's image.
    Drop(&screen, Bitmaps(10, 20, 20));
    EXPECT_EQ(Lines(&screen, 11).last(), " 011 : --------------------");
    EXPECT_EQ(Lines(&screen, 10).last(), " 010 : key10.bmp");
    EXPECT_EQ(CurrentRow(&screen), 9);
    EXPECT_EQ(screen.MessageText(), "File is read normally.");
    EXPECT_EQ(screen.findChild<CGrmnView*>()->Image().pixelColor(0, 0).red(), 10);

    // Two more dropped on slot 3 go in front of it, in drop order.
    screen.findChild<QListWidget*>("listSlots")->setCurrentRow(2);
    // With the cursor on row 2 the two new files take rows 2 and 3, and key3 and key4 shift down
    // by two. The cursor follows the slot it was on, so it ends on key3 at row 4.
    Drop(&screen, {Outside("a.bmp", Bmp24Solid(5, 5, {0, 0, 0})), Outside("b.bmp", Bmp24Solid(5, 5, {0, 0, 0}))});
    EXPECT_EQ(Lines(&screen, 6), (QStringList{" 001 : key1.bmp", " 002 : key2.bmp", " 003 : a.bmp", " 004 : b.bmp",
                                              " 005 : key3.bmp", " 006 : key4.bmp"}));
    EXPECT_EQ(CurrentRow(&screen), 4);
    // The working copy lies in the screen's own folder inside the branch's work folder.
    const std::string copy = screen.Rules().Folders().WorkFile("a.bmp");
    EXPECT_TRUE(std::filesystem::exists(copy));
    // The copy path must begin with the branch's temporary folder prefix; find returning 0 means a
    // prefix match, not merely somewhere in the path.
    EXPECT_EQ(copy.find(Path(Branch("temp/.conv."))), 0u) << copy;
    // The dropped file is also copied into the branch's TchKey folder, next to the working copy.
    EXPECT_TRUE(Exists(Branch("TchKey/a.bmp")));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TouchKeyScreen, BatchReportCountsUnreadableLongNamesAndSizesOfTheChosenFile)
{
    CJexMsgBoxRecorder boxes;
    CJexGrmnk screen;
    screen.show();
    std::string compressed = Bmp24Solid(8, 8, {0, 0, 0});
    // Overwrites the 32-bit field at byte 30 of the bitmap, which makes rle.bmp one of the three
    // unreadable files. The other two are cut.bmp, truncated to 100 bytes, and big.bmp.
    Le32(compressed, 30, 1);
    screen.AddFiles({Outside("abcdefghijklmnopq.bmp", Bmp24Solid(8, 8, {0, 0, 0})),  // 21 characters
                     Outside("rle.bmp", compressed),
                     Outside("cut.bmp", Bmp24Solid(8, 8, {0, 0, 0}).substr(0, 100)),
                     Outside("big.bmp", Bmp24Solid(192, 168, {0, 0, 0})),  // larger than a key image block
                     Outside("ok.bmp", Bmp24Solid(192, 162, {0, 0, 0}))});
    // The report counts by reason and ignores accepted files: of five inputs three cannot be read
    // and one has a name over 20 letters, leaving only ok.bmp in slot 1.
    EXPECT_EQ(screen.MessageText(), "There are 3 cases which can not read the file.\n"
                                    "There are 1 cases that the file name is too long. \n"
                                    "(File name is available till 20 letters.)\n");
    EXPECT_EQ(Lines(&screen, 2), (QStringList{" 001 : ok.bmp", " 002 : --------------------"}));

    // FILE909 after confirming: 100 x 50 is too big, 72 x 58 and 10 x 10 are taken.
    boxes.QueueAnswer(QMessageBox::Ok);
    auto* combo = screen.findChild<QComboBox*>("comboFile");
    combo->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the signal is raised by hand to run the
    // screen's handler for a user choice.
    emit combo->activated(1);
    ASSERT_EQ(boxes.Texts(), QStringList{"Current setting will be cleared.\n\nDo you want to continue?"});
    // The second file kind replaces the list with 700 slots, and the confirmation clears the
    // earlier ok.bmp, so k2 becomes slot 1.
    EXPECT_EQ(screen.findChild<QListWidget*>("listSlots")->count(), 700);
    screen.AddFiles({Outside("k1.bmp", Bmp24Solid(100, 50, {0, 0, 0})), Outside("k2.bmp", Bmp24Solid(72, 58, {0, 0, 0})),
                     Outside("k3.bmp", Bmp24Solid(10, 10, {0, 0, 0}))});
    EXPECT_EQ(screen.MessageText(), "There are 1 cases which can not read the file.\n");
    EXPECT_EQ(Lines(&screen, 2), (QStringList{" 001 : k2.bmp", " 002 : k3.bmp"}));
}

TEST_F(TouchKeyScreen, DeleteUpAndDownKeepTheListPacked)
{
    CJexGrmnk screen;
    screen.show();
    screen.AddFiles(Bitmaps(3, 4, 4));
    auto* list = screen.findChild<QListWidget*>("listSlots");
    list->setCurrentRow(1);
    // Delete packs the list: key3 moves up into row 1, an empty slot appears at the end, and the
    // cursor stays on row 1.
    Click(&screen, "buttonDelete");
    EXPECT_EQ(Lines(&screen, 3), (QStringList{" 001 : key1.bmp", " 002 : key3.bmp", " 003 : --------------------"}));
    EXPECT_EQ(CurrentRow(&screen), 1);
    Click(&screen, "buttonUp");
    EXPECT_EQ(Lines(&screen, 2), (QStringList{" 001 : key3.bmp", " 002 : key1.bmp"}));
    EXPECT_EQ(CurrentRow(&screen), 0);
    Click(&screen, "buttonUp");  // on slot 1: nothing
    EXPECT_EQ(Lines(&screen, 2), (QStringList{" 001 : key3.bmp", " 002 : key1.bmp"}));
    list->setCurrentRow(1);
    // Down does not exchange a filled slot with an empty one below it. It only advances the
    // cursor, unlike the sound screen, where Up and Down also swap empty slots.
    Click(&screen, "buttonDown");  // the slot below is empty: only the cursor moves
    EXPECT_EQ(Lines(&screen, 3), (QStringList{" 001 : key3.bmp", " 002 : key1.bmp", " 003 : --------------------"}));
    EXPECT_EQ(CurrentRow(&screen), 2);
    list->setCurrentRow(299);
    // At row 299 Down leaves the cursor where it is.
    Click(&screen, "buttonDown");
    EXPECT_EQ(CurrentRow(&screen), 299);
}

TEST_F(TouchKeyScreen, ConvertWritesFile910AndReverseListsItsButtons)
{
    {
        CJexGrmnk screen;
        screen.show();
        screen.AddFiles({Outside("red.bmp", Bmp24Solid(8, 4, {255, 0, 0})), Outside("grey.bmp", Bmp24Solid(3, 3, {200, 100, 50}))});
        int done = 0;
        // The done-dialog answer must arrive while Convert runs; the screen then closes accepted.
        // The block scope destroys the screen before the written file is read.
        CModalDriver driver(Answer<CUTDodl>(true, &done));
        Click(&screen, "buttonConvert");
        EXPECT_EQ(done, 1);
        EXPECT_EQ(screen.result(), QDialog::Accepted);
    }
    const std::string file = Read(Branch("PROGRAM/FILE910P.DAT"));
    // The size is fixed by the model's layout: two small images still give a file of 124991 bytes.
    ASSERT_EQ(file.size(), 124991u);  // the lower-case layout of MZ4150
    EXPECT_EQ(static_cast<unsigned char>(file[191 + 16]), 0x00);
    EXPECT_EQ(static_cast<unsigned char>(file[191 + 17]), 0x7C);

    CJexGrmnk screen;
    screen.show();
    Click(&screen, "buttonReverse");
    EXPECT_EQ(Lines(&screen, 3), (QStringList{" 001 : 910_001.BMP", " 002 : 910_002.BMP", " 003 : --------------------"}));
    EXPECT_EQ(screen.MessageText(), "File is read normally.");
    // A red value of 255 comes back as 248, so a reverse-converted bitmap is not byte-identical to
    // the bitmap that was dropped.
    EXPECT_EQ(Read(Branch("TchKey/910_001.BMP")), Bmp24Solid(8, 4, {248, 0, 0}));
}

TEST_F(TouchKeyScreen, ConvertWithAnEmptyListWritesAnEmptyFileAndABrokenFileIsNotReversed)
{
    // Switches to a shop with a different model, whose empty FILE910P.DAT is only 168 bytes long.
    UseShop("Shop2", "MZ3900");
    CJexGrmnk screen;
    screen.show();
    CModalDriver driver(Answer<CUTDodl>(true));
    Click(&screen, "buttonConvert");
    const std::string file = Read(Branch("PROGRAM/FILE910P.DAT"));
    ASSERT_EQ(file.size(), 168u);
    EXPECT_EQ(file.substr(156 + 10, 2), std::string(2, '\0'));

    // Ten extra bytes on the end make the file fail Reverse's checks. The list then stays empty
    // instead of showing partial results.
    Write(Branch("PROGRAM/FILE910P.DAT"), file + std::string(10, 'x'));
    CJexGrmnk again;
    again.show();
    Click(&again, "buttonReverse");
    EXPECT_EQ(Lines(&again, 1), QStringList{" 001 : --------------------"});
}

TEST_F(TouchKeyScreen, ExitAsksOnlyWhenTheListHoldsFilesAndReopeningEmptiesTheWorkFolder)
{
    {
        CJexGrmnk screen;
        screen.show();
        // With an empty list Exit closes at once and shows no CUTCldl confirmation.
        Click(&screen, "buttonExit");
        EXPECT_FALSE(screen.isVisible());
    }
    CJexGrmnk screen;
    screen.show();
    screen.AddFiles(Bitmaps(1, 4, 4));
    int asked = 0;
    {
        CModalDriver driver(Answer<CUTCldl>(false, &asked));
        // Cancelling the confirmation keeps the screen open. The driver goes out of scope before
        // the next answer is set up.
        Click(&screen, "buttonExit");
    }
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(screen.isVisible());
    {
        CModalDriver driver(Answer<CUTCldl>(true, &asked));
        // Escape goes through the same confirmation as the Exit button, which is why the counter
        // reaches 2.
        QTest::keyClick(&screen, Qt::Key_Escape);
    }
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(screen.isVisible());
    const std::string copy = screen.Rules().Folders().WorkFile("key1.bmp");
    // Closing leaves the working copy on disk. Only opening a new screen empties the work folder,
    // while the TchKey copy in the branch survives.
    EXPECT_TRUE(std::filesystem::exists(copy));

    CJexGrmnk reopened;
    reopened.show();
    EXPECT_FALSE(std::filesystem::exists(reopened.Rules().Folders().WorkFile("key1.bmp")));
    EXPECT_TRUE(Exists(Branch("TchKey/key1.bmp")));
}

using LogoScreen = ConvTest;

TEST_F(LogoScreen, OneSlotTakesTheFirstBitmapAndReportsTheSecond)
{
    CJexGrmnl screen;
    screen.show();
    EXPECT_EQ(screen.windowTitle(), "Graphic LOGO - Shop1 (MZ4150) ");
    EXPECT_EQ(screen.MessageText(), "Drag & Drop for logo BMP.\n");
    // On the first model both Reverse and the file-kind combo start enabled; the Shop2 model later
    // disables them.
    EXPECT_TRUE(Button(&screen, "buttonReverse")->isEnabled());
    EXPECT_TRUE(screen.findChild<QComboBox*>("comboFile")->isEnabled());
    EXPECT_EQ(screen.Rules().Setting(BUTTON_RECORD_SIZE), 13);
    // The logo list has a single slot, so Lines returns one line even though five were asked for.
    // The second bitmap is counted in the report as not fitting.
    Drop(&screen, Bitmaps(2, 432, 104, "logo"));
    EXPECT_EQ(Lines(&screen, 5), QStringList{" 001 : logo1.bmp"});
    EXPECT_EQ(screen.MessageText(), "BMP file exceeds 1 cases for the list displaying number.\n");
}

TEST_F(LogoScreen, ConvertThroughTheLibraryAndReverseFile47)
{
    const auto black = [](int x, int y) { return (x * y) % 11 == 0; };
    {
        CJexGrmnl screen;
        screen.show();
        screen.AddFiles({Outside("shop.bmp", Bmp1(432, 104, black))});
        CModalDriver driver(Answer<CUTDodl>(true));
        Click(&screen, "buttonConvert");
        EXPECT_EQ(screen.result(), QDialog::Accepted);
    }
    // The size follows from the layout: 432 columns times 13 bytes per column record, taken from
    // BUTTON_RECORD_SIZE, plus 191 bytes before them, gives 5807.
    EXPECT_EQ(Read(Branch("PROGRAM/FILE047P.DAT")).size(), 191u + 432 * 13);

    CJexGrmnl screen;
    screen.show();
    Click(&screen, "buttonReverse");
    EXPECT_EQ(Lines(&screen, 1), QStringList{" 001 : BMP001.BMP"});
    // Unlike the touch key colours, the 1-bit logo comes back byte-identical to the input bitmap.
    EXPECT_EQ(Read(Branch("PrtLogo/BMP001.BMP")), Bmp1(432, 104, black));
}

TEST_F(LogoScreen, AFailedConversionKeepsTheListAndAModelWithoutReverseOrSecondKindDisablesThem)
{
    // Removing the logo definition file makes the library fail during Convert, so no done dialog
    // appears and none is queued.
    std::filesystem::remove(Path("Env/LGTOP.DEF"));
    {
        CJexGrmnl screen;
        screen.show();
        screen.AddFiles(Bitmaps(1, 432, 104, "logo"));
        Click(&screen, "buttonConvert");
        // The screen's words, then the library's reason.
        EXPECT_EQ(screen.MessageText(), "Unusual problem occures for the conversion of displaying file.\n"
                                        "The definition of the data file is damaged.");
        EXPECT_TRUE(screen.isVisible());
        EXPECT_EQ(Lines(&screen, 1), QStringList{" 001 : logo1.bmp"});
        // A failed conversion writes no FILE047P.DAT and keeps both the screen and its list as
        // they were.
        EXPECT_FALSE(Exists(Branch("PROGRAM/FILE047P.DAT")));
        CModalDriver driver(Answer<CUTCldl>(true));
        // reject with files still listed asks for confirmation, so the driver is set up just
        // before the call.
        screen.reject();
    }
    UseShop("Shop2", "MZ3900");
    CJexGrmnl screen;
    screen.show();
    EXPECT_FALSE(Button(&screen, "buttonReverse")->isEnabled());
    EXPECT_FALSE(screen.findChild<QComboBox*>("comboFile")->isEnabled());
    // On this model Up is disabled as well, right after opening, along with Reverse and the combo.
    EXPECT_FALSE(Button(&screen, "buttonUp")->isEnabled());
}

// The Editor button never does nothing: without an image editor it says where one is chosen and
// offers the Option dialog; an editor that does not start is said, with its command.
TEST_F(LogoScreen, EditorWithoutAnImageEditorSaysWhereToChooseOne)
{
    EnvGuard env;
    // Replacing PATH leaves the desktop lookup with no tool to run, so no bitmap editor is found.
    env.Set("PATH", Path("no-programs"));  // no xdg-mime: the desktop names no bitmap editor
    CJexGrmnl screen;
    screen.show();
    screen.AddFiles(Bitmaps(1, 432, 104, "logo"));
    {
        // A No answer only closes the question box; the Option dialog is not opened.
        CJexMsgBoxRecorder boxes(QMessageBox::No);
        Click(&screen, "buttonEditor");
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].kind, JexMsgKind::Question);
        EXPECT_TRUE(boxes.Texts()[0].contains("\"Image Editor\" in the Option dialog")) << boxes.Texts()[0].toStdString();
    }
    {
        CJexMsgBoxRecorder boxes(QMessageBox::Yes);
        int seen = 0;
        // Cancelling the Option dialog leaves no editor set, so this Editor click ends without
        // starting anything.
        CModalDriver driver(Answer<CJexBrop>(false, &seen));
        Click(&screen, "buttonEditor");
        EXPECT_EQ(seen, 1) << "Yes opens the Option dialog";
    }

    COptionRules options;
    OptionChoices chosen = options.Start().shown;
    chosen.specifyImage = true;
    chosen.imageEditor = Path("no-programs/paint");
    // Stores an editor path inside the folder with no programs, so the editor is chosen but cannot
    // start.
    ASSERT_TRUE(options.Store(chosen, options.Start().initialDataFolder).done);
    CJexMsgBoxRecorder boxes;
    Click(&screen, "buttonEditor");
    EXPECT_EQ(boxes.Texts(), QStringList{"The image editor could not be started."});
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The box's detail text names the command that failed to start.
    EXPECT_TRUE(boxes.Boxes()[0].detail.contains(QString::fromStdString(Path("no-programs/paint"))));
}

TEST(LogoKinds, RecordsOfAKindDependOnTheLargestHeight)
{
    _ECRPrintLogo_Information kind;
    kind.width = 432;
    kind.height = 104;
    // A kind fits only up to its own height. 104 gives one record per column, 432, while a largest
    // height of 208 gives none.
    EXPECT_EQ(CJexGrmnl::RecordsOfKind(kind, 104), 432);
    EXPECT_EQ(CJexGrmnl::RecordsOfKind(kind, 208), 0);
}

using SoundScreen = ConvTest;

TEST_F(SoundScreen, DropsFillSlotsFromTheCursorAndReportWhatDoesNotFit)
{
    FakePlayer::Log log;
    CJexSdmn screen(nullptr, std::make_unique<FakePlayer>(&log));
    screen.show();
    EXPECT_EQ(screen.windowTitle(), "Sound - Shop1 (MZ4150) ");
    // Only the first line of the message is checked, so later hint lines may change freely.
    EXPECT_TRUE(screen.MessageText().startsWith("Drag & Drop for WAV file.\n"));
    screen.findChild<QListWidget*>("listSlots")->setCurrentRow(3);
    // Sound slots are numbered from 701. Filling starts at the cursor row, 3, so a.wav lands in
    // 704. The number in brackets matches the byte count rounded up to whole 128-byte units: 1000
    // gives 8, 128 gives 1, 129 gives 2.
    Drop(&screen, {Outside("a.wav", Wav(1000)), Outside("b.wav", Wav(128)), Outside("c.wav", Wav(129))});
    EXPECT_EQ(Lines(&screen, 7), (QStringList{" 701 : --------------------", " 702 : --------------------",
                                              " 703 : --------------------", " 704 : a.wav (8)", " 705 : b.wav (1)",
                                              " 706 : c.wav (2)", " 707 : --------------------"}));
    // The cursor ends on the first empty slot after the last file placed, row 6.
    EXPECT_EQ(CurrentRow(&screen), 6);
    EXPECT_EQ(screen.MessageText(), "File is read normally.");

    std::string broken = Wav(1000);
    // Overwrites the 32-bit field at byte 40 of a.wav's bytes, making bad.wav the one illegal file
    // in the report.
    Le32(broken, 40, 5000);
    screen.findChild<QListWidget*>("listSlots")->setCurrentRow(9);
    screen.AddFiles({Outside("bad.wav", broken), Outside("abcdefghijklmnopq.wav", Wav(100)), Outside("d.wav", Wav(100)),
                     Outside("e.wav", Wav(100))},
                    false);
    // From the cursor at slot 710 only d.wav finds a slot. The bad, long-named and non-fitting
    // files each add one line to the report.
    EXPECT_EQ(screen.MessageText(), "Illegal files are 1 cases.\n(There is a case that PC can not playback WAV file.)\n"
                                    "There are 1 cases that the file name is too long.\n"
                                    "(File name is available till 20 letters.)\n"
                                    "File exceeds 1 cases for the list displaying number.\n");
    EXPECT_EQ(Lines(&screen, 10).last(), " 710 : d.wav (1)");

    // Up and Down exchange with empty slots too; Delete leaves the others where they are.
    screen.findChild<QListWidget*>("listSlots")->setCurrentRow(2);
    // Up and Down here swap even empty slots. Up then two Downs exchange 703 with 704, moving
    // a.wav up to 703 and leaving the cursor on the now-empty 704.
    Click(&screen, "buttonUp");
    Click(&screen, "buttonDown");
    Click(&screen, "buttonDown");
    EXPECT_EQ(Lines(&screen, 4).last(), " 704 : --------------------");
    EXPECT_EQ(Lines(&screen, 3).last(), " 703 : a.wav (8)");
    Click(&screen, "buttonDelete");  // on the empty slot 704: nothing
    EXPECT_EQ(Lines(&screen, 3).last(), " 703 : a.wav (8)");
    screen.findChild<QListWidget*>("listSlots")->setCurrentRow(2);
    Click(&screen, "buttonDelete");
    // Sound Delete does not pack: a.wav's slot becomes empty while b.wav stays in 705.
    EXPECT_EQ(Lines(&screen, 5).mid(2), (QStringList{" 703 : --------------------", " 704 : --------------------", " 705 : b.wav (1)"}));
    // List edits never touch the player; only Play and Convert do.
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(SoundScreen, ConvertWritesOneFilePerUsedSlotAndReverseBringsThemBackToTheirSlots)
{
    // Marks an existing output for slot 702 so the test can see that Convert leaves files of empty
    // slots untouched.
    Write(Branch("PROGRAM/FILE702P.DAT"), "left alone");
    {
        FakePlayer::Log log;
        CJexSdmn screen(nullptr, std::make_unique<FakePlayer>(&log));
        screen.show();
        // An empty path keeps its slot: c.wav still lands in 703, not 702.
        screen.AddFiles({Outside("a.wav", Wav(1000)), QString(), Outside("c.wav", Wav(300))}, true);
        EXPECT_EQ(Lines(&screen, 3), (QStringList{" 701 : a.wav (8)", " 702 : --------------------", " 703 : c.wav (3)"}));
        screen.findChild<QListWidget*>("listSlots")->setCurrentRow(0);
        Click(&screen, "buttonPlay");
        // The working copy lies in the screen's own folder inside the work folder.
        ASSERT_EQ(log.calls.size(), 2);
        // The logged path is the parent folder plus the name, so it either contains "/.conv." or
        // starts with it right after "open ".
        EXPECT_TRUE(log.calls[0].contains("/.conv.") || log.calls[0].startsWith("open .conv."));
        EXPECT_TRUE(log.calls[0].endsWith("/a.wav")) << log.calls[0].toStdString();
        EXPECT_EQ(log.calls[1], "play");
        CModalDriver driver(Answer<CUTDodl>(true));
        Click(&screen, "buttonConvert");
        EXPECT_EQ(screen.result(), QDialog::Accepted);
        // Convert closes the player that Play opened, as the last logged call.
        EXPECT_EQ(log.calls.last(), "close");
    }
    const std::string file = Read(Branch("PROGRAM/FILE701P.DAT"));
    // The 1000 WAV bytes are padded with zeros to 1024, after 191 bytes that come first.
    ASSERT_EQ(file.size(), 191u + 1024u);
    EXPECT_EQ(file.substr(191, 1000), Wav(1000));
    EXPECT_EQ(Read(Branch("PROGRAM/FILE702P.DAT")), "left alone");
    // Removed so Reverse finds no file for slot 702 and lists it as empty.
    std::filesystem::remove(Path(Branch("PROGRAM/FILE702P.DAT")));

    FakePlayer::Log log;
    CJexSdmn screen(nullptr, std::make_unique<FakePlayer>(&log));
    screen.show();
    Click(&screen, "buttonReverse");
    EXPECT_EQ(Lines(&screen, 4), (QStringList{" 701 : SOUND701.WAV (8)", " 702 : --------------------",
                                              " 703 : SOUND703.WAV (3)", " 704 : --------------------"}));
    // Reverse returns the padded data, so the restored WAV carries 24 extra zero bytes.
    EXPECT_EQ(Read(Branch("ECRSound/SOUND701.WAV")), Wav(1000) + std::string(24, '\0'));
}

TEST_F(SoundScreen, NothingToConvertAndExitConfirmation)
{
    FakePlayer::Log log;
    CJexSdmn screen(nullptr, std::make_unique<FakePlayer>(&log));
    screen.show();
    Click(&screen, "buttonConvert");
    // Convert with no files only reports this, and no done dialog is shown.
    EXPECT_EQ(screen.MessageText(), "There is no conversion file.");
    screen.AddFiles({Outside("a.wav", Wav(100))}, false);
    int asked = 0;
    {
        CModalDriver driver(Answer<CUTCldl>(false, &asked));
        // With a file listed, Exit asks each time; a cancelled answer keeps the screen open for
        // the second try.
        Click(&screen, "buttonExit");
    }
    EXPECT_TRUE(screen.isVisible());
    {
        CModalDriver driver(Answer<CUTCldl>(true, &asked));
        Click(&screen, "buttonExit");
    }
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(screen.isVisible());
}
