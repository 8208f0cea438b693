// The program editor: its main window on the PLU file, and its file, search and range dialogs.

#include "JexShots.h"

#include "CCutilProfile.h"
#include "CDefScrInfo.h"
#include "CJexCtrlApi.h"
#include "CPgmDialogs.h"
#include "CPgmFieldDlgs.h"
#include "CPgmFrame.h"
#include "CPgmView.h"
#include "CBmpView.h"
#include "CTaxView.h"
#include "PgmApp.h"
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
    CTxtView* grid = frame->View()->Grid();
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

// The PLU file, for the edit dialogs; kept for as long as the picture's program runs.
CTxtDoc* PluDocument(const char* name = "/FILE004P.TXT")
{
    static std::unique_ptr<CTxtDoc> doc;
    std::string branch, ecr;
    CDefScrInfo().GetCurrBrnAndECR("", branch, ecr);
    doc = std::make_unique<CTxtDoc>(CCutilProfile());
    if (doc->OnOpenDocument(ProgramFolder() + name, "", ecr) != CTxtDoc::LoadResult::Ok)
        return nullptr;
    return doc.get();
}

int FieldOf(const CTxtDoc& doc, std::int32_t number)
{
    for (int f = 0; f < doc.GetFieldCount(); ++f)
        if (doc.GetFieldNumber(f) == number)
            return f;
    return 0;
}

// The status bits of the second PLU, as the middle dialog of a walk over its fields.
const JexShotRegistrar kPgmBitDlg("pgmbitdlg", []() -> std::unique_ptr<QWidget> {
    CTxtDoc* doc = PluDocument();
    if (doc == nullptr)
        return nullptr;
    return std::make_unique<CPgmBitDlg>(*doc, 1, FieldOf(*doc, 6), PgmEdits::DlgMode::Middle, "Record #00002");
});

// The first record of the special bit file (system options), with its layout's title.
const JexShotRegistrar kPgmSpecialBitDlg("pgmspecialbitdlg", []() -> std::unique_ptr<QWidget> {
    CTxtDoc* doc = PluDocument("/FILE022P.TXT");
    if (doc == nullptr)
        return nullptr;
    std::string title;
    doc->BitFields().GetStaticTextTitle(doc->GetFieldNumber(0), 0, title);
    return std::make_unique<CPgmBitDlg>(*doc, 0, 0, PgmEdits::DlgMode::First, QString::fromStdString(title));
});

// The price of the third PLU in the value-entry dialog.
const JexShotRegistrar kPgmValueDlg("pgmvaluedlg", []() -> std::unique_ptr<QWidget> {
    CTxtDoc* doc = PluDocument();
    if (doc == nullptr)
        return nullptr;
    return std::make_unique<CPgmValueDlg>(*doc, 2, FieldOf(*doc, 3), PgmEdits::DlgMode::Single, "Record #00003");
});

// The tax table editor on the demo's fourth tax table, the one with break points.
const JexShotRegistrar kTaxEditor("taxeditor", []() -> std::unique_ptr<QWidget> {
    auto doc = std::make_unique<CTaxDoc>(CCutilProfile());
    if (doc->OnOpenDocument(ProgramFolder() + "/FILE025P.TXT", "n:P0025:") != CTaxDoc::LoadResult::Ok)
        return nullptr;
    doc->LoadRecord(3);
    auto frame = std::make_unique<CTaxFrame>(std::move(doc));
    frame->View()->ShowItems();
    frame->resize(760, 620);
    return frame;
});

// The graphic logo editor on the demo's print logo, the frame a little into a wider picture
// made from it, so that the frame shows.
const JexShotRegistrar kLogoEditor("logoeditor", []() -> std::unique_ptr<QWidget> {
    auto doc = std::make_unique<CBmpDoc>(CCutilProfile());
    if (doc->OnOpenDocument(ProgramFolder() + "/FILE096P.DAT") != CBmpDoc::Result::Ok)
        return nullptr;
    const CMonoPicture& logo = doc->Picture();
    CMonoPicture wide = logo.Cut(-24, -16, logo.width + 48, logo.height + 32);
    for (int y = 0; y < wide.height; ++y)
        for (int x = 0; x < wide.width; ++x)
            if (x < 24 || y < 16 || x >= logo.width + 24 || y >= logo.height + 16)
                wide.SetWhite(x, y, ((x + y) / 4) % 2 == 0);
    const std::string bytes = BmpLogo::WriteBitmap(wide, doc->Comment());
    if (doc->LoadBytes(ProgramFolder() + "/FILE096P.BMP", bytes, logo.width, logo.height) != CBmpDoc::Result::Ok)
        return nullptr;
    doc->MoveFrame(12, 8);
    auto frame = std::make_unique<CBmpFrame>(std::move(doc));
    frame->resize(460, 260);
    return frame;
});

const JexShotRegistrar kLogoComment("logocomment", [] { return std::make_unique<CBmpCommentDlg>("Orlak stamp Eastgate"); });

const JexShotRegistrar kTaxRecord("taxrecord", [] { return std::make_unique<CTaxRecordDlg>(2, 4); });

}  // namespace
