// The shared screens: launcher, branch management, communication settings, transfer dialogs.

#include "JexShots.h"

#include "BranchManageRules.h"
#include "CDlgComSet.h"
#include "CDlgIPPort.h"
#include "CJexApla.h"
#include "CJexBred.h"
#include "CJexBrmn.h"
#include "CJexBrop.h"
#include "CJexVrmn.h"
#include "CJexFirstStartDlg.h"
#include "CJexPgcf.h"
#include "CJexPgco.h"
#include "CJexPgcoef.h"
#include "CJex_DlgRcvSel.h"
#include "CJexMsgBox.h"
#include "CTransferProgressDlg.h"

namespace {

const JexShotRegistrar kLauncher("launcher", [] { return std::make_unique<CJexApla>(nullptr); });
// The launcher's box when it starts without an installation, with the places of this machine.
const JexShotRegistrar kFirstStart("firststart", [] {
    return std::make_unique<CJexFirstStartDlg>(CJexFirstStart::Places(), nullptr);
});
const JexShotRegistrar kBrmn("brmn", [] { return std::make_unique<CJexBrmn>(nullptr); });
const JexShotRegistrar kComset("comset", [] { return std::make_unique<CDlgComSet>(nullptr); });
// "Add Branch" as branch management opens it.
const JexShotRegistrar kBred("bred", [] {
    static CBranchManageRules rules;
    auto dialog = std::make_unique<CJexBred>(rules, "%d/%m/%Y %H:%M:%S", nullptr);
    dialog->Setup(nullptr);
    return dialog;
});
const JexShotRegistrar kBrop("brop", [] { return std::make_unique<CJexBrop>(nullptr); });
// One network-connected ECR as the communication settings open it, in FTP mode.
const JexShotRegistrar kIpPort("ipport", [] {
    auto dialog = std::make_unique<CDlgIPPort>(nullptr);
    _BaseDefinition_ConnectECRInformation ecr;
    ecr.ecrNo = 2;
    ecr.ecrName = "Counter 2";
    ecr.ipAddress = "192.168.1.12";
    dialog->SetData(1, ecr);
    return dialog;
});
const JexShotRegistrar kVrmn("vrmn", [] { return std::make_unique<CJexVrmn>(nullptr); });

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

// A transfer under way, as its progress window shows it: the second of three files, a quarter
// of it moved.
const JexShotRegistrar kTransferProgress("transferprogress", [] {
    auto window = std::make_unique<CTransferProgressDlg>(nullptr);
    window->SetAction("Receiving files from the ECR...");
    window->SetProgress({1, 3, "Data/ECR_Def/Eastgate/PROGRAM/FILE047P.DAT", 786432, 3145728});
    window->SetElapsed(7400);
    return window;
});
// A failed transfer: the dialog's own words, the communication library's reason under them.
const JexShotRegistrar kTransferFailure("transferfailure", [] {
    JexMsgBoxRequest request;
    request.kind = JexMsgKind::Error;
    request.caption = CJexMsgBox::DefaultCaption();
    request.text = "Communication error.";
    request.detail = "cannot connect to 192.168.1.11 port 7460: Connection refused";
    return std::unique_ptr<QWidget>(CJexMsgBox::MakeBox(request).release());
});

} // namespace
