// Jex_Pgmedit: edits one ECR file of the current ECR. Takes the file's path and "/S" (show and
// allow every field) on its command line; without a path it asks with its file dialog.

#include "JexDisplayText.h"
#include "JexScr.h"
#include "PgmApp.h"

#include <QApplication>
#include <QMainWindow>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The desktop groups the windows under the program's entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(JEX_DESKTOP_ENTRY));
    QApplication app(argc, argv);
    app.setApplicationName("Jex_Pgmedit");
    JexScrInit();
    // Fields are shown in the code page of the user's locale (two-byte characters included).
    JexSetDisplayCodePage(JexLocaleCodePage());
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::unique_ptr<QMainWindow> window = PgmStartEditor(args);
    if (!window)
        return 1;
    return app.exec();
}
