// Jex_Autopgm: the auto program maintenance tool (see CMainFrame.h).

#include "CAutopgmDoc.h"
#include "CMainFrame.h"
#include "JexScr.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    JexScrInit();
    if (!AutopgmCanStart())
        return 0;
    CAutopgmDoc doc(AutopgmAllFields(app.arguments().mid(1)));
    autopgm::CMainFrame frame(&doc);
    frame.ShowPlaced();
    return app.exec();
}
