// Jex_Orlak: starts the suite. It shows the launcher on the installation whose Base.ini lies in
// the current folder (or beside the program, or the one it worked on last) and ends when the
// launcher ends. With "--print" it prints the installation on the console instead.

#include "PrintInstallation.h"

#ifdef JEX_ORLAK_SCREENS
#include "CJexApla.h"
#include "JexScr.h"

#include <QApplication>
#endif

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Looked for before the application object is made: printing needs no display.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--print") == 0)
            return JexPrintInstallation();
#ifdef JEX_ORLAK_SCREENS
    // The desktop groups the windows under the program's entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(JEX_DESKTOP_ENTRY));
    QApplication app(argc, argv);
    JexScrInit();
    CJexApla launcher(nullptr);
    launcher.exec();
    return 0;
#else
    std::fprintf(stderr, "Jex_Orlak: this build has no screens; only --print works.\n");
    return 1;
#endif
}
