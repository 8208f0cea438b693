// GMSG_TOOL: turns a bitmap into the ECR's graphic message package and sends packages to an ECR
// over a serial port. A bitmap named on the command line is opened at start.

#include "CMainFrame.h"

#include <QApplication>
#include <QFile>

int main(int argc, char** argv)
{
    // The desktop groups the windows under the program's entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(JEX_DESKTOP_ENTRY));
    QApplication app(argc, argv);
    QApplication::setApplicationName("GMSG_TOOL");
    const QString folder = QCoreApplication::applicationDirPath();
    CMainFrame frame(QFile::encodeName(folder).toStdString());
    frame.show();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        frame.OpenDocument(arguments.at(1));
    return app.exec();
}
