// The shared screens: launcher, branch management, communication settings, transfer dialogs.

#include "JexShots.h"

#include "CDlgComSet.h"
#include "CJexApla.h"
#include "CJexBrmn.h"
#include "CJexFirstStartDlg.h"
#include "CJexPgcf.h"
#include "CJexPgco.h"
#include "CJexPgcoef.h"
#include "CJex_DlgRcvSel.h"

namespace {

const JexShotRegistrar kLauncher("launcher", [] { return std::make_unique<CJexApla>(nullptr); });
// The launcher's box when it starts without an installation, with the places of this machine.
const JexShotRegistrar kFirstStart("firststart", [] {
    return std::make_unique<CJexFirstStartDlg>(CJexFirstStart::Places(), nullptr);
});
const JexShotRegistrar kBrmn("brmn", [] { return std::make_unique<CJexBrmn>(nullptr); });
const JexShotRegistrar kComset("comset", [] { return std::make_unique<CDlgComSet>(nullptr); });

// The transfer dialogs as the tools open them: every line offered, nothing to start with.
const JexShotRegistrar kPgco("pgco", [] {
    auto dialog = std::make_unique<CJexPgco>(nullptr);
    dialog->direction = 1;
    dialog->command = "/SEND";
    dialog->functions = 0x7;
    dialog->line = 2;
    return dialog;
});
const JexShotRegistrar kPgcoef("pgcoef", [] {
    static PgcoFileList selection;
    auto dialog = std::make_unique<CJexPgcoef>(nullptr);
    dialog->filter = kPgcoReceiveFilter;
    dialog->selection = &selection;
    return dialog;
});
const JexShotRegistrar kRcvsel("rcvsel", [] {
    auto dialog = std::make_unique<CJex_DlgRcvSel>(nullptr);
    dialog->functions = 0x7;
    dialog->line = 4;
    dialog->AddFile(58);
    return dialog;
});
const JexShotRegistrar kPgcf("pgcf", [] { return std::make_unique<CJexPgcf>(nullptr); });

} // namespace
