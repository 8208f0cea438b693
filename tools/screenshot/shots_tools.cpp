// The tool programs: auto program maintenance, electronic journal and the journal viewer, on
// the demo installation.

#include "JexShots.h"

#include "autopgm/CAutopgmDoc.h"
#include "autopgm/CMainFrame.h"
#include "ej/CJex_EjDoc.h"
#include "ej/CMainFrame.h"
#include "ejviewer/CEjViewerFrame.h"

namespace {

const JexShotRegistrar kAutopgm("autopgm", [] {
    // The document outlives the window it is shown in.
    static std::unique_ptr<CAutopgmDoc> doc;
    doc = std::make_unique<CAutopgmDoc>();
    auto frame = std::make_unique<autopgm::CMainFrame>(doc.get());
    frame->resize(480, 380);
    return frame;
});

const JexShotRegistrar kEj("ej", [] {
    static std::unique_ptr<CJex_EjDoc> doc;
    doc = std::make_unique<CJex_EjDoc>();
    auto frame = std::make_unique<ej::CMainFrame>(doc.get());
    frame->resize(610, 400);
    return frame;
});

const JexShotRegistrar kEjViewer("ejviewer", [] {
    auto frame = std::make_unique<CEjViewerFrame>();
    frame->resize(520, 420);
    frame->OpenJournal("Data/ECR_Def/Eastgate/EJ/260314.01t");
    frame->FindNext("CROISSANT", false);
    return frame;
});

} // namespace
