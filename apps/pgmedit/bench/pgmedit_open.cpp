// Starts the program editor on a file exactly as Jex_Pgmedit does (same start-up, same window),
// waits until its window has drawn the first screen of rows, and ends: what the operator waits
// for between starting the editor and reading the file. bench_open.sh times it against another
// editor opening the same file. Exit code 0 when the window came up, 1 when it did not.
//
// Usage: pgmedit_open FILE    (in the installation's folder, as the suite starts the editor)

#include "JexDisplayText.h"
#include "JexScr.h"
#include "PgmApp.h"

#include <QApplication>
#include <QMainWindow>
#include <QPixmap>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pgmedit_open FILE\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setApplicationName("Jex_Pgmedit");
    JexScrInit();
    JexSetDisplayCodePage(JexLocaleCodePage());
    const std::unique_ptr<QMainWindow> window = PgmStartEditor({argv[1]});
    if (!window)
        return 1;
    QApplication::processEvents();
    // A grab paints the whole window, rows included, as the screen would show it.
    const QPixmap drawn = window->grab();
    return drawn.isNull() ? 1 : 0;
}
