// Jex_EJ_VIEWER: shows the text journal named on its command line (see CEjViewerFrame.h).

#include "CEjViewerFrame.h"
#include "JexScr.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The desktop groups the windows under the program's entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(JEX_DESKTOP_ENTRY));
    QApplication app(argc, argv);
    JexScrInit();
    CEjViewerFrame frame;
    const std::string path = EjViewerPathOf(app.arguments().mid(1));
    frame.ShowPlaced();
    if (!path.empty())
        frame.OpenJournal(path);
    return app.exec();
}
