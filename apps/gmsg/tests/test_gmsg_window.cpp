// The main window offscreen: its size, port list, menus and status bar, the about box, opening
// a bitmap (picture drawn, package written, boxes of a failed conversion), and the rules of the
// view's layout and of the port names.

#include "CGMSG_TOOLView.h"
#include "CGmsgAboutDlg.h"
#include "CMainFrame.h"
#include "CToolDlg.h"
#include "GmsgPort.h"
#include "GmsgTestBoxes.h"
#include "GmsgTestFolder.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class CTestFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    QString bitmap;

protected:
    QString ChooseBitmapFile() override { return bitmap; }
    QString ChooseRacFile() override { return {}; }
};

QStringList ItemTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// A bitmap of 384 x 392 dots: black on the left half, white on the right.
QString WriteBitmap(const CGmsgTestFolder& folder, const char* name)
{
    QImage image(384, 392, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 192; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    const QString path = QString::fromStdString((folder.Path("pictures") / name).string());
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

} // namespace

TEST(GmsgWindow, StartsAsAnEmptyFixedWindow)
{
    CGmsgTestFolder folder;
    CTestFrame frame(folder.Folder());
    frame.show();
    EXPECT_EQ(frame.size(), QSize(400, 400));
    EXPECT_EQ(frame.minimumSize(), frame.maximumSize());
    EXPECT_FALSE(frame.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(frame.windowTitle(), "Untitled - GMSG_TOOL");

    const QComboBox* ports = frame.ToolBar()->PortList();
    QStringList first;
    for (int i = 0; i < 9 && i < ports->count(); ++i)
        first << ports->itemText(i);
    EXPECT_EQ(first, (QStringList{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"}));
    EXPECT_EQ(ports->currentText(), "COM1");

    QStringList menus;
    for (const QAction* action : frame.menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus, (QStringList{"&File", "Send to ECR", "&Help"}));
    EXPECT_EQ(ItemTexts(frame.findChild<QMenu*>("menuFile")),
              (QStringList{"&Open(User Graphic Message for RAC)...", "E&xit"}));
    EXPECT_EQ(frame.findChild<QAction*>("fileOpen")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(ItemTexts(frame.findChild<QMenu*>("menuSend")),
              (QStringList{"Send Converted User Graphic Message", "Send RAC File"}));
    EXPECT_EQ(frame.findChild<QAction*>("sendConverted")->statusTip(), "Send POP File To ECR");
    EXPECT_EQ(ItemTexts(frame.findChild<QMenu*>("menuHelp")), QStringList{"&About GMSG_TOOL..."});

    EXPECT_EQ(frame.statusBar()->currentMessage(), "Ready");
    for (const char* indicator : {"CAP", "NUM", "SCRL"})
        EXPECT_EQ(frame.findChild<QLabel*>(QStringLiteral("indicator") + indicator)->text(), indicator);
    EXPECT_TRUE(frame.Document().ConvertedRacPath().empty());
}

TEST(GmsgWindow, AboutBox)
{
    CGmsgTestFolder folder;
    CTestFrame frame(folder.Folder());
    frame.show();
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* about = qobject_cast<CGmsgAboutDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(about);
        seen = true;
        EXPECT_EQ(about->windowTitle(), "About GMSG_TOOL");
        EXPECT_EQ(about->findChild<QLabel*>("labelVersion")->text(), "GMSG_TOOL Version 1.0");
        EXPECT_FALSE(about->findChild<QLabel*>("labelIcon")->pixmap().isNull());
        QPushButton* ok = about->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->text(), "OK");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    frame.findChild<QAction*>("appAbout")->trigger();
    EXPECT_TRUE(seen);
}

// File > Open: the picture is drawn as a thumbnail with its name, the package is written
// beside the program and becomes the one "Send Converted User Graphic Message" sends.
TEST(GmsgWindow, OpeningABitmapShowsAndConvertsIt)
{
    CGmsgTestFolder folder;
    CTestFrame frame(folder.Folder());
    frame.show();
    CGmsgBoxRecorder boxes;
    frame.bitmap = WriteBitmap(folder, "Shop.bmp");
    frame.findChild<QAction*>("fileOpen")->trigger();

    EXPECT_EQ(boxes.Texts(), QStringList{});
    EXPECT_EQ(frame.windowTitle(), "Shop.bmp - GMSG_TOOL");
    ASSERT_EQ(frame.Document().Logos().size(), 1u);
    EXPECT_EQ(frame.Document().Logos()[0].caption, "Shop");
    EXPECT_EQ(frame.Document().ConvertedRacPath(), folder.Path("Shop.RAC"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path("Shop.RAC")));

    // 384 x 392 is drawn 228 x 234 at (32, 32): black on its left half, white beyond it.
    auto* view = frame.findChild<CGMSG_TOOLView*>();
    const QImage shown = view->grab().toImage();
    EXPECT_EQ(shown.pixelColor(40, 40), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(32 + 100, 32 + 200), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(32 + 200, 32 + 100), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(32 + 240, 32 + 100), QColor(Qt::white));

    // The next bitmap replaces the picture.
    frame.OpenDocument(WriteBitmap(folder, "Other.bmp"));
    ASSERT_EQ(frame.Document().Logos().size(), 1u);
    EXPECT_EQ(frame.Document().Logos()[0].caption, "Other");
    EXPECT_EQ(frame.Document().ConvertedRacPath(), folder.Path("Other.RAC"));
}

// A file that is not a bitmap is still handed to the library; a failed conversion shows its box
// and keeps the package converted before.
TEST(GmsgWindow, BadBitmapsAndFailedConversions)
{
    CGmsgTestFolder folder;
    CTestFrame frame(folder.Folder());
    frame.show();
    CGmsgBoxRecorder boxes;
    frame.OpenDocument(QString::fromStdString(folder.Bitmap("NOISE.BMP", 77).string()));
    EXPECT_EQ(boxes.Texts(), QStringList{});
    ASSERT_EQ(frame.Document().Logos().size(), 1u);
    EXPECT_TRUE(frame.Document().Logos()[0].picture.isNull());
    EXPECT_EQ(frame.Document().ConvertedRacPath(), folder.Path("NOISE.RAC"));
    (void)frame.grab();  // a logo without a picture is drawn as its caption alone

    qputenv("JEX_FAKE_BMPMONO_RESULT", "-1");
    frame.OpenDocument(WriteBitmap(folder, "LATER.BMP"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "BmpMono.dll Error");
    EXPECT_EQ(boxes.Boxes()[0].caption, "GMSG_TOOL");
    EXPECT_EQ(boxes.Boxes()[0].icon, GmsgIcon::Question);
    EXPECT_EQ(frame.Document().ConvertedRacPath(), folder.Path("NOISE.RAC"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("LATER.RAC")));

    std::filesystem::remove(folder.Path(kGmsgDefinitionFile));
    frame.OpenDocument(WriteBitmap(folder, "LATER.BMP"));
    EXPECT_EQ(boxes.Texts().value(1), "NO FILE969.HAD");
}

TEST(GmsgWindow, ThumbnailLayout)
{
    EXPECT_EQ(CGMSG_TOOLView::LogoPlaces(3, 600), (QList<QPoint>{{32, 32}, {292, 32}, {32, 298}}));
    // A view narrower than two thumbnails: one per row.
    EXPECT_EQ(CGMSG_TOOLView::LogoPlaces(2, 380), (QList<QPoint>{{32, 32}, {32, 298}}));
    // The first logo never moves down, however narrow the view.
    EXPECT_EQ(CGMSG_TOOLView::LogoPlaces(1, 100), (QList<QPoint>{{32, 32}}));

    struct Case {
        QSize picture;
        QSize thumbnail;
    };
    for (const Case& c : {Case{{384, 392}, {228, 234}}, Case{{1000, 800}, {228, 234}}, Case{{104, 432}, {60, 234}},
                          Case{{10, 9}, {6, 3}}, Case{{4, 4}, {0, 0}}})
        EXPECT_EQ(CGMSG_TOOLView::ThumbnailSize(c.picture), c.thumbnail) << c.picture.width() << "x" << c.picture.height();
}

TEST(GmsgPort, ChoiceToDevice)
{
    struct Case {
        const char* choice;
        const char* device;
    };
    const Case cases[] = {
        {"COM1", "/dev/ttyS0"}, {"COM2", "/dev/ttyS1"}, {"COM9", "/dev/ttyS8"}, {"com3", "/dev/ttyS2"},
        {"5", "/dev/ttyS4"},    {"", "/dev/ttyS0"},      // no choice: COM1
        {" COM2 ", "/dev/ttyS1"},                         // typed with blanks around it
        {"COM12", "/dev/ttyS11"}, {"COM0", ""},           // the suite's one rule beyond COM9
        {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"/tmp/ttyPC", "/tmp/ttyPC"},
        {"COMX", ""}, {"ttyS0", ""}, {"COM-2", ""}, {"../ttyS0", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmsgPortDevice(c.choice), c.device) << c.choice;
}
