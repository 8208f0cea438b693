#include "TablemapMain.h"

#include "CJexMsgBox.h"
#include "JexDisplayText.h"
#include "TablemapMainFrame.h"
#include "CTablemapDoc.h"
#include "JexPath.h"

#include <QApplication>

namespace Tablemap {

int Main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Jex_Tablemap");
    TablemapSettings settings;
    const int result = ReadSettings(settings);
    if (result != 0 && !FoldersExist(settings)) {
        // Without its folders the editor has nothing to work on: they are made on request and the
        // operator starts it again.
        const QString question = JexToDisplay(MissingFoldersQuestion(result, settings.branchFolder));
        if (CJexMsgBox::Warning(nullptr, question, {}, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok)
            MakeFolders(settings);
        return 0;
    }
    MakeFolders(settings);

    CTablemapPrompt prompt;
    CTablemapDoc session(prompt, settings, JexProgramFolder());
    session.LoadMessages();
    CMainFrame frame(session);
    prompt.SetOwner(&frame);
    frame.show();
    return app.exec();
}

} // namespace Tablemap
