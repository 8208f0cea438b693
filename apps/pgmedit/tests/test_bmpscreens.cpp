// The graphic logo editor driven as an operator drives it, on a copy of the demo installation:
// the frame dragged over a wider picture, the "Comment" dialog, Save and Save As in both forms,
// refused bitmaps; and every kind of demo file opening in its own editor.

#include "CBmpView.h"
#include "CPgmFrame.h"
#include "CTaxView.h"
#include "JexScrTest.h"
#include "PgmApp.h"
#include "TestDir.h"
#include "PgmDemoFolder.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Bands 5 dots wide and 3 rows tall alternate: dots (0..4, 0..2) are white, (5, 0) black, so any
// shift of the frame changes the dots saved.
CMonoPicture Stripes(int width, int height)
{
    CMonoPicture picture;
    picture.width = width;
    picture.height = height;
    picture.rows.assign(picture.Stride() * static_cast<std::size_t>(height), 0xFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetWhite(x, y, (x / 5 + y / 3) % 2 == 0);
    return picture;
}

class BmpScreenTest : public ::testing::Test {
protected:
    // The editor window is destroyed here, while the demo folder it was opened from still exists.
    void TearDown() override
    {
        m_frame.reset();
    }
    std::string Program(const char* name) const { return m_demo.Program(name); }
    // Takes ownership of the started editor; gives null when PgmStartEditor returns no window or
    // one that is not a CBmpFrame.
    CBmpFrame* Open(const std::string& path)
    {
        auto window = PgmStartEditor({path});
        m_frame.reset(qobject_cast<CBmpFrame*>(window.release()));
        return m_frame.get();
    }

    CPgmDemoFolder m_demo;
    // Refers into m_demo, which is declared, and so constructed, before it.
    TestDir& m_dir = m_demo.dir;
    std::unique_ptr<CBmpFrame> m_frame;
};

TEST_F(BmpScreenTest, DemoLogoOpensAndItsCommentIsEdited)
{
    CJexMsgBoxRecorder boxes;
    const std::string path = Program("FILE096P.DAT");
    const std::string original = TestDir::Read(path);
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(m_frame->windowTitle(), "Graphic Logo");
    EXPECT_EQ(m_frame->View()->Canvas()->FrameRect(), QRect(0, 0, 256, 64));
    // Saving an unchanged demo logo writes back the same bytes.
    ASSERT_TRUE(m_frame->OnFileSave());
    EXPECT_EQ(TestDir::Read(path), original);

    // The driver handles the first modal widget that is a CBmpCommentDlg; returning true ends it,
    // false lets other modals pass.
    CModalDriver driver([](QWidget* modal) {
        auto* dialog = qobject_cast<CBmpCommentDlg*>(modal);
        if (!dialog)
            return false;
        EXPECT_EQ(dialog->windowTitle(), QString("Comment") + QChar(0x3000) + "Edit");
        EXPECT_EQ(dialog->Edit()->toPlainText(), "Orlak stamp Eastgate");
        // The edit keeps one line of at most 123 characters: 11, one for the line break, and 111
        // of the 200 x's.
        dialog->Edit()->setPlainText("Summer sale\n" + QString(200, 'x'));  // one line, 123 characters
        EXPECT_EQ(dialog->Edit()->toPlainText().size(), 123);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return true;
    });
    m_frame->Action("actionComment")->trigger();
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(m_frame->Document().IsModified());
    ASSERT_TRUE(m_frame->OnFileSave());
    const std::string saved = TestDir::Read(path);
    // The line break is saved as a blank.
    EXPECT_EQ(saved.substr(0, 12), "Summer sale ");
    // Only the first 124 bytes, the comment, may change.
    EXPECT_EQ(saved.substr(124), original.substr(124));  // the dots and the header as they were
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
}

TEST_F(BmpScreenTest, FrameDraggedOverAWiderPictureChoosesTheDotsSaved)
{
    CJexMsgBoxRecorder boxes;
    const CMonoPicture wide = Stripes(320, 100);
    const std::string bmp = Program("FILE096P.BMP");
    TestDir::Write(bmp, BmpLogo::WriteBitmap(wide, "Wide"));
    ASSERT_TRUE(Open(bmp));
    CBmpCanvas* canvas = m_frame->View()->Canvas();
    EXPECT_EQ(canvas->size(), QSize(320, 100));
    // The corner follows the pointer; past the edges the frame stays flush with them.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(canvas->FrameRect().topLeft(), QPoint(20, 10));
    QTest::mouseMove(canvas, QPoint(300, 90));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(300, 90));
    // Dragged to (300, 90), the corner is held at 320 - 256 = 64 and 100 - 64 = 36, keeping the
    // frame inside the picture.
    EXPECT_EQ(canvas->FrameRect(), QRect(64, 36, 256, 64));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(30, 7));
    EXPECT_EQ(canvas->FrameRect().topLeft(), QPoint(30, 7));

    const std::string dat = Program("FILE096P.DAT");
    // Replaces the file dialog: Save As must ask in save mode and gets the ".DAT" path.
    m_frame->SetPathAsker([&](QWidget*, bool save, const std::string&) {
        EXPECT_TRUE(save);
        return dat;
    });
    ASSERT_TRUE(m_frame->OnFileSaveAs());
    const BmpLogo::ReadResult saved = BmpLogo::ReadDat(TestDir::Read(dat), 256, 64);
    EXPECT_EQ(saved.picture, wide.Cut(30, 7, 256, 64));
    EXPECT_EQ(saved.comment, "Wide");
    // After the save the canvas shows only the 256 x 64 cut.
    EXPECT_EQ(canvas->size(), QSize(256, 64));  // the framed dots are the picture now
    EXPECT_EQ(m_frame->Document().GetFileName(), "FILE096P.DAT");
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();

    // Open of another logo: the one on disk comes in.
    TestDir::Write(bmp, BmpLogo::WriteBitmap(Stripes(256, 64), "Other"));
    // The next Open is given the rewritten bitmap path, so the file on disk replaces what is shown
    // and the frame returns to (0, 0).
    m_frame->SetPathAsker([&](QWidget*, bool, const std::string&) { return bmp; });
    m_frame->Action("actionOpen")->trigger();
    EXPECT_EQ(m_frame->Document().Comment(), "Other");
    EXPECT_EQ(m_frame->View()->Canvas()->FrameRect(), QRect(0, 0, 256, 64));
}

TEST_F(BmpScreenTest, RefusedBitmapsSayWhyAndStayAsTheyWere)
{
    CJexMsgBoxRecorder boxes;
    std::string colour = BmpLogo::WriteBitmap(Stripes(256, 64), "");
    // An 8-bit bitmap is refused with the not-monochrome message.
    colour[28] = 8;
    const std::string bmp = Program("FILE096P.BMP");
    TestDir::Write(bmp, colour);
    EXPECT_FALSE(Open(bmp));
    // 200 zero bytes are too short for a 256 x 64 logo.
    TestDir::Write(Program("FILE096P.DAT"), std::string(200, '\0'));
    EXPECT_FALSE(Open(Program("FILE096P.DAT")));
    // Each refusal shows exactly one message box, in the order opened.
    ASSERT_EQ(boxes.Texts().size(), 2);
    EXPECT_TRUE(boxes.Texts()[0].startsWith("Bit map is not monochrome.\n"));
    EXPECT_TRUE(boxes.Texts()[1].startsWith("DIB file cannot be read.\nThe file holds 200 bytes"));
    EXPECT_EQ(TestDir::Read(bmp), colour);
}

TEST_F(BmpScreenTest, DemoFilesOpenInTheirOwnEditors)
{
    CJexMsgBoxRecorder boxes;
    struct Case {
        const char* file;
        const char* frame;
        const char* title;
    };
    const Case cases[] = {
        {"FILE004P.TXT", "CPgmFrame", "Auto Program Edit"},  // bit fields
        {"FILE022P.TXT", "CPgmFrame", "Auto Program Edit"},  // special bit file
        {"FILE025P.TXT", "CTaxFrame", "Tax Table"},
        {"FILE096P.DAT", "CBmpFrame", "Graphic Logo"},
    };
    for (const Case& c : cases) {
        // As the auto program tool starts the editor: "/S", a blank, the quoted path.
        auto window = PgmStartEditor({"/S \"" + Program(c.file) + "\""});
        ASSERT_TRUE(window) << c.file;
        EXPECT_EQ(window->objectName(), c.frame) << c.file;
        EXPECT_EQ(window->windowTitle(), c.title) << c.file;
        // Only record-editor windows have a special bit file flag; FILE022P alone should set it.
        if (auto* pgm = qobject_cast<CPgmFrame*>(window.get())) {
            EXPECT_EQ(pgm->Document().IsSpecialBitFile(), std::string(c.file) == "FILE022P.TXT");
        }
        // Closing must not delete the window, which the unique_ptr still owns and deletes itself.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // The queued No answers the tax editor's save question, so nothing is written.
        boxes.QueueAnswer(QMessageBox::No);  // the tax editor asks to save on closing
        window->close();
    }
    // Only the tax editor asked a question when closed.
    EXPECT_EQ(boxes.Texts(), QStringList{"Save changes to FILE025P.TXT?"});
}

}  // namespace
