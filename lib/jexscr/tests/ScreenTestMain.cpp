// main() of every screen test program: an application object on the offscreen platform (no
// display needed, nothing appears), and message boxes that nobody asked for fail the test
// instead of waiting for a click that never comes.

#include "CJexMsgBox.h"
#include "JexScr.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The launcher records the installation it works on in the user's configuration: a test
    // run keeps its own, never the operator's.
    QTemporaryDir config;
    if (config.isValid())
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    JexScrInit();
    CJexMsgBox::SetAnswerer([](const JexMsgBoxRequest& request) {
        if (request.kind != JexMsgKind::Beep)
            ADD_FAILURE() << "unexpected message box: \"" << request.text.toStdString() << "\"";
        return CJexMsgBox::CautiousAnswer(request.buttons);
    });
    return RUN_ALL_TESTS();
}
