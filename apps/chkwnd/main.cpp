// Jex_FullChkWnd: the check window designer of the suite.
#include "FullChkWndMain.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // The desktop groups the windows under the program's entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(JEX_DESKTOP_ENTRY));
    return FullChkWnd::Main(argc, argv);
}
