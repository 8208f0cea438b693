// Jex_Ej: the electronic journal tool (see CMainFrame.h).

#include "CJex_EjDoc.h"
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
    if (!EjCanStart(JexStartInInstallation({})))
        return 0;
    CJex_EjDoc doc;
    ej::CMainFrame frame(&doc);
    frame.ShowPlaced();
    return app.exec();
}
