// jex_screenshot: opens one screen of the suite on the installation in the current folder, saves
// a PNG picture of it once it is on the screen, and ends. It answers every message box with the
// most cautious button (printing its text), and gives up after 20 seconds, so that it never
// waits for an operator. The scale is the toolkit's (QT_SCALE_FACTOR=2 draws at 200 %).
// Usage: jex_screenshot <screen> <file.png>; jex_screenshot --list names the screens it knows
// (each subsystem registers its own, see JexShots.h).

#include "JexShots.h"

#include "CJexMsgBox.h"
#include "JexScr.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kGiveUpMs = 20000;

std::unique_ptr<QWidget> MakeScreen(const char* name)
{
    for (const JexShot& shot : JexShots()) {
        if (std::strcmp(name, shot.name) == 0)
            return shot.make();
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const JexShot& shot : JexShots())
            std::printf("%s\n", shot.name);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "Usage: jex_screenshot <screen> <file.png>, or jex_screenshot --list\n");
        return 2;
    }
    JexScrInit();
    CJexMsgBox::SetAnswerer([](const JexMsgBoxRequest& request) {
        if (request.kind != JexMsgKind::Beep)
            std::fprintf(stderr, "jex_screenshot: message box: %s\n", request.text.toLocal8Bit().constData());
        return CJexMsgBox::CautiousAnswer(request.buttons);
    });
    // A screen that opens a modal window of its own would keep any event loop from ending.
    QTimer::singleShot(kGiveUpMs, [] {
        std::fprintf(stderr, "jex_screenshot: the screen did not show in time\n");
        std::_Exit(3);
    });

    const std::unique_ptr<QWidget> screen = MakeScreen(argv[1]);
    if (!screen) {
        std::fprintf(stderr, "jex_screenshot: no screen named %s\n", argv[1]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[2]);
    screen->show();
    if (!screen->isVisible()) {
        std::fprintf(stderr, "jex_screenshot: %s ended before it was shown\n", argv[1]);
        return 1;
    }
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!screen->windowHandle() || !screen->windowHandle()->isExposed())
            return;
        poll.stop();
        // One more turn of the event loop for the layouts that settle after the first paint.
        QTimer::singleShot(200, [&] {
            const QPixmap picture = screen->grab();
            if (!picture.save(file, "PNG")) {
                std::fprintf(stderr, "jex_screenshot: cannot write %s\n", argv[2]);
                app.exit(1);
                return;
            }
            std::printf("%s: %dx%d\n", argv[2], picture.width(), picture.height());
            app.exit(0);
        });
    });
    poll.start(20);
    return app.exec();
}
