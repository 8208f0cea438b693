// Jex_Ej: the electronic journal tool (see CMainFrame.h).

#include "CJex_EjDoc.h"
#include "CMainFrame.h"
#include "JexScr.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    JexScrInit();
    if (!EjCanStart())
        return 0;
    CJex_EjDoc doc;
    ej::CMainFrame frame(&doc);
    frame.ShowPlaced();
    return app.exec();
}
