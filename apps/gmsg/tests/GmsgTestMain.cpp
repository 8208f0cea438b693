// main() of the graphic message sender's tests: an application object on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise, and a message box nobody expected fails the
// test instead of waiting for a click.

#include "CGmsgMsgBox.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    CGmsgMsgBox::SetAnswerer([](const GmsgBox& box) {
        ADD_FAILURE() << "unexpected message box: \"" << box.caption.toStdString() << "\" \""
                      << box.text.toStdString() << "\"";
        return QMessageBox::Cancel;
    });
    return RUN_ALL_TESTS();
}
