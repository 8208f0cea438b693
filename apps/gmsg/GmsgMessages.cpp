/*
 * Maps each message to its box: caption, text, icon and buttons. Every table entry offers OK
 * alone, and only the send confirmation adds Cancel.
 */
#include "GmsgMessages.h"

namespace {

GmsgBox Box(GmsgIcon icon, const char* caption, const char* text)
{
    // Captions and texts are read as Latin-1, one character per byte.
    return {icon, QString::fromLatin1(caption), QString::fromLatin1(text), QMessageBox::Ok};
}

} // namespace

GmsgBox GmsgMessage(GmsgMsg message)
{
    switch (message) {
    case GmsgMsg::NoModulePath:
        return Box(GmsgIcon::Question, kGmsgTitle, "GetModuleFileName Error");
    case GmsgMsg::NoDefinition:
        return Box(GmsgIcon::Question, kGmsgTitle, "NO FILE969.HAD");
    case GmsgMsg::NoBitmap:
        return Box(GmsgIcon::Question, kGmsgTitle, "NO File / Select POP File");
    case GmsgMsg::LibraryNotLoaded:
        return Box(GmsgIcon::Question, kGmsgTitle, "Not succeeded loading BmpMono.dll");
    case GmsgMsg::EntryNotFound:
        return Box(GmsgIcon::Question, kGmsgTitle, "Not succeeded getting address of BmpMono()");
    case GmsgMsg::LibraryFailed:
        return Box(GmsgIcon::Question, kGmsgTitle, "BmpMono.dll Error");
    case GmsgMsg::TmpOpenError:
        return Box(GmsgIcon::Question, kGmsgTitle, "TMP File Open Error");
    case GmsgMsg::TmpReadError:
        // These two entries put their words in the caption and show no icon.
        return Box(GmsgIcon::None, "TMP File Read Error !", "");
    case GmsgMsg::RacWriteError:
        return Box(GmsgIcon::None, "RAC File Write Error !", "");
    case GmsgMsg::ComOpenError:
        return Box(GmsgIcon::Question, kGmsgTitle, "COM OPEN ERROR");
    case GmsgMsg::NoRacSelected:
        return Box(GmsgIcon::Question, "RAC File Send", "No RAC File Selected");
    case GmsgMsg::NoBmpSelected:
        return Box(GmsgIcon::Question, "RAC File Send", "No BMP File Selected");
    case GmsgMsg::NormalEnd:
        return Box(GmsgIcon::Information, kGmsgTitle, "Normal END");
    case GmsgMsg::BreakEnd:
        return Box(GmsgIcon::Error, kGmsgTitle, "Break END");
    case GmsgMsg::ErrorEnd:
        return Box(GmsgIcon::Error, kGmsgTitle, "Error END");
    }
    // Reached only for a value outside the enum; it shows the same box as ErrorEnd.
    return Box(GmsgIcon::Error, kGmsgTitle, "Error END");
}

GmsgBox GmsgConfirmSend(const QString& path)
{
    // The path is shown as the box's text exactly as given.
    return {GmsgIcon::None, QStringLiteral("Send RAC to ECR ?"), path, QMessageBox::Ok | QMessageBox::Cancel};
}
