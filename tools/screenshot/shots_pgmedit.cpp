// The program editor: its main window on the PLU file, and its file, search and range dialogs.

#include "JexShots.h"

#include "CCutilProfile.h"
#include "CDefScrInfo.h"
#include "CJexCtrlApi.h"
#include "CPgmDialogs.h"
#include "CPgmFrame.h"
#include "CPgmView.h"
#include "CTxtDoc.h"

#include <QApplication>
#include <QTimer>

namespace {

std::string ProgramFolder()
{
    std::string folder;
    CJexCtrlApi().GetActFolPath(DEFBS_ENV_FOLDER_PROGRAM, folder);
    return folder;
}

// The PLU file with the cursor a few records down in its description.
const JexShotRegistrar kPgmedit("pgmedit", []() -> std::unique_ptr<QWidget> {
    std::string branch, ecr;
    CDefScrInfo().GetCurrBrnAndECR("", branch, ecr);
    auto doc = std::make_unique<CTxtDoc>(CCutilProfile());
    if (doc->OnOpenDocument(ProgramFolder() + "/FILE004P.TXT", "n:P0004:", ecr) != CTxtDoc::LoadResult::Ok)
        return nullptr;
    auto frame = std::make_unique<CPgmFrame>(std::move(doc));
    frame->resize(900, 560);
    // Once the window has its size, so that the grid scrolls no further than it must.
    CPgmGrid* grid = frame->View()->Grid();
    QTimer::singleShot(0, grid, [grid] { grid->SetCurrentCell(3, 1, 4); });
    return frame;
});

const JexShotRegistrar kPgmFileDlg("pgmfiledlg", [] {
    std::vector<_ECRFile_Information> files;
    CJexCtrlApi().GetECRFileList(0, "", files);
    return std::make_unique<CPgmFileDlg>(files, ProgramFolder());
});

const JexShotRegistrar kPgmSearch("pgmsearch", [] {
    return std::make_unique<CPgmSearchDlg>("Description", "MUSHROOM", 20);
});

const JexShotRegistrar kPgmRangePaste("pgmrangepaste", [] { return std::make_unique<CPgmRangePasteDlg>(4, 40); });

}  // namespace
