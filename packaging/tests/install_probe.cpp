// Run from an installed program folder, in a copy of the demo installation: reports where the
// screens and core libraries of that folder find the model profiles and the communication
// library, by sending one demo programming file to the branch's CF card folder through the
// transfer engine exactly as the tool programs do.
// Usage: jex_install_probe BRANCH FILE_NUMBER CARD_FOLDER
// Prints "program folder: ...", "profiles: ...", then "sent" and exits 0, or the reason and 1.

#include "CEcrTransfer.h"
#include "CJexMsgBox.h"
#include "CCutilProfile.h"
#include "JexPath.h"
#include "JexScr.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: jex_install_probe BRANCH FILE_NUMBER CARD_FOLDER\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    JexScrInit();
    CJexMsgBox::SetAnswerer([](const JexMsgBoxRequest& box) {
        std::printf("box: %s\n", box.text.toLocal8Bit().constData());
        return QMessageBox::Cancel;
    });

    std::printf("program folder: %s\n", JexProgramFolder().c_str());
    std::string profiles;
    if (!CCutilProfile(std::string()).MakeInstEnvFol(profiles)) {
        std::printf("no profile folder\n");
        return 1;
    }
    std::printf("profiles: %s\n", JexNormalisePath(profiles).c_str());

    const std::string branch = argv[1];
    if (!CCutilProfile(std::string()).SetBrnCOMSetCF(branch, {argv[3]})) {
        std::printf("the card folder cannot be set for %s\n", branch.c_str());
        return 1;
    }
    TransferTarget target;
    target.line = kTransferLineCF;
    target.branchName = branch;
    std::vector<TransferFile> files{{static_cast<std::int16_t>(std::atoi(argv[2])), std::nullopt}};
    const TransferOutcome outcome = CEcrTransfer().Send(target, files);
    if (!outcome.Succeeded()) {
        std::printf("send failed: %s %s\n", std::string(TransferCodeName(outcome.code)).c_str(), outcome.reason.c_str());
        return 1;
    }
    std::printf("sent\n");
    return 0;
}
