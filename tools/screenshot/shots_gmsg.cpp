// The graphic message sender: its window with a bitmap opened, the progress window of a send,
// and the about box.

#include "JexShots.h"

#include "CGmsgAboutDlg.h"
#include "CGmsgMsgBox.h"
#include "CMainFrame.h"
#include "CRacPort.h"
#include "CRacSendDlg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A program folder of its own, so that a picture never writes into the build; the conversion
// library is not in it, and its box is printed instead of shown.
QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

const JexShotRegistrar kGmsg("gmsg", []() -> std::unique_ptr<QWidget> {
    CGmsgMsgBox::SetAnswerer([](const GmsgBox& box) {
        std::fprintf(stderr, "jex_screenshot: message box: %s %s\n", box.caption.toLocal8Bit().constData(),
                     box.text.toLocal8Bit().constData());
        return QMessageBox::Ok;
    });
    auto frame = std::make_unique<CMainFrame>(QFile::encodeName(Folder().path()).toStdString());
    // The demo installation's sample bitmap.
    frame->OpenDocument(QDir::current().filePath("Pictures/SALE.BMP"));
    return frame;
});

// The progress window part-way through a send; no worker runs behind it.
class CShotRacSendDlg : public CRacSendDlg {
public:
    CShotRacSendDlg() : CRacSendDlg(m_port, "SALE.RAC") {}

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        OnNotify(42);
    }

private:
    CRacPort m_port{QString()};
};

const JexShotRegistrar kGmsgSend("gmsgsend", [] { return std::make_unique<CShotRacSendDlg>(); });
const JexShotRegistrar kGmsgAbout("gmsgabout", [] { return std::make_unique<CGmsgAboutDlg>(); });

} // namespace
