// Jex_Autopgm: the auto program maintenance tool (see CMainFrame.h).

#include "CAutopgmDoc.h"
#include "CMainFrame.h"
#include "JexScr.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The desktop groups the windows under the program's entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(JEX_DESKTOP_ENTRY));
    QApplication app(argc, argv);
    JexScrInit();
    // Started from the desktop's menu it runs in the home folder: it works on the installation
    // it finds and enters, as the launcher does.
    if (!AutopgmCanStart(JexStartInInstallation({})))
        return 0;
    CAutopgmDoc doc(AutopgmAllFields(app.arguments().mid(1)));
    autopgm::CMainFrame frame(&doc);
    frame.ShowPlaced();
    return app.exec();
}
