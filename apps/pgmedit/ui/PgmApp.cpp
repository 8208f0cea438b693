/*
 * Starts the program editor and opens one file in the main window its screen type calls for.
 * PgmStartEditor checks the profile, takes the path and comment from the command line or the file
 * dialog, makes the path absolute and hands it to one of three openers. Each opener builds its
 * document from a fresh profile carrying the all-fields flag and loads the file. On success it
 * moves the document into a new frame, which it places and shows. Every failure is told to the
 * operator and ends as a null window.
 */
#include "PgmApp.h"

#include "CCutilProfile.h"
#include "CDefScrInfo.h"
#include "CJexCtrlApi.h"
#include "CJexMsgBox.h"
#include "CPgmDialogs.h"
#include "CPgmFrame.h"
#include "CBmpView.h"
#include "CTaxView.h"
#include "CTxtDoc.h"
#include "JexDisplayText.h"
#include "JexFunc.h"
#include "PgmStartup.h"

#include <QMainWindow>

#include <filesystem>

namespace {

// Beeps, then shows the error box with no parent window, so it can be shown before any frame
// exists.
void Tell(const QString& text)
{
    CJexMsgBox::Beep();
    CJexMsgBox::Error(nullptr, text);
}

}  // namespace

std::unique_ptr<QMainWindow> PgmOpenProgramEditor(const std::string& path, const std::string& comment,
                                                  bool allFields)
{
    CCutilProfile profile;
    profile.SetAllFields(allFields);
    std::string branch, ecr;
    // Only the ECR type is used here: OnOpenDocument receives it along with the file.
    CDefScrInfo().GetCurrBrnAndECR("", branch, ecr);
    auto doc = std::make_unique<CTxtDoc>(profile);
    const CTxtDoc::LoadResult result = doc->OnOpenDocument(path, comment, ecr);
    // CannotOpen gets a message naming the file; every other failing result takes its text from
    // LoadMessage.
    if (result == CTxtDoc::LoadResult::CannotOpen) {
        Tell(QObject::tr("Cannot open the document %1.").arg(JexToDisplay(path)));
        return nullptr;
    }
    if (result != CTxtDoc::LoadResult::Ok) {
        Tell(QString::fromStdString(CTxtDoc::LoadMessage(result)));
        return nullptr;
    }
    // The frame takes ownership of the document; on any earlier failure the document is destroyed
    // with its unique_ptr.
    auto frame = std::make_unique<CPgmFrame>(std::move(doc));
    frame->ShowPlaced();
    return frame;
}

std::unique_ptr<QMainWindow> PgmOpenTaxEditor(const std::string& path, const std::string& comment, bool allFields)
{
    CCutilProfile profile;
    profile.SetAllFields(allFields);
    auto doc = std::make_unique<CTaxDoc>(profile);
    const CTaxDoc::LoadResult result = doc->OnOpenDocument(path, comment);
    if (result == CTaxDoc::LoadResult::CannotOpen) {
        Tell(QObject::tr("Cannot open the document %1.").arg(JexToDisplay(path)));
        return nullptr;
    }
    if (result != CTaxDoc::LoadResult::Ok) {
        Tell(QString::fromStdString(CTaxDoc::LoadMessage(result)));
        return nullptr;
    }
    auto frame = std::make_unique<CTaxFrame>(std::move(doc));
    frame->ShowPlaced();
    return frame;
}

std::unique_ptr<QMainWindow> PgmOpenLogoEditor(const std::string& path, const std::optional<std::string>& comment,
                                               bool allFields)
{
    CCutilProfile profile;
    profile.SetAllFields(allFields);
    auto doc = std::make_unique<CBmpDoc>(profile);
    const CBmpDoc::Result result = doc->OnOpenDocument(path);
    if (result != CBmpDoc::Result::Ok) {
        Tell(JexToDisplay(doc->Message(result)));
        return nullptr;
    }
    // The comment is set after loading, so it replaces the one read from the file.
    if (comment)
        doc->SetComment(*comment);
    auto frame = std::make_unique<CBmpFrame>(std::move(doc));
    frame->ShowPlaced();
    return frame;
}

std::unique_ptr<QMainWindow> PgmStartEditor(const std::vector<std::string>& args)
{
    CCutilProfile profile;
    if (!profile.ProfileExist()) {
        Tell(QObject::tr("INI cannot be found."));
        return nullptr;
    }
    // An oversized file only raises a warning; the editor still starts.
    if (!profile.CheckCutilFileSize()) {
        CJexMsgBox::Beep();
        CJexMsgBox::Warning(nullptr, QObject::tr("file exceeding 64 K Limit Probable data loss"));
    }

    const PgmCommandLine line = ParsePgmCommandLine(args);
    std::string path = line.path;
    std::string comment;
    std::string listedComment;  // the comment the file dialog showed for the chosen file
    if (!path.empty()) {
        // With a path on the command line, the comment is read from the file itself by its screen
        // type.
        GetComment(path, comment, profile.GetScreenType(path));
    } else {
        std::vector<_ECRFile_Information> files;
        CJexCtrlApi().GetECRFileList(0, "", files);
        std::string folder;
        CJexCtrlApi().GetActFolPath(DEFBS_ENV_FOLDER_PROGRAM, folder);
        CPgmFileDlg dialog(files, folder);
        // A cancelled dialog or an empty program folder ends the program without a message.
        if (dialog.exec() != QDialog::Accepted || folder.empty())
            return nullptr;
        path = folder + "/" + dialog.FileName();
        comment = dialog.Comment();
        // This is the comment the dialog listed for the chosen file, kept so the logo case can
        // tell whether the operator edited it.
        listedComment = PgmFileComment(path, profile.GetScreenType(path));
    }
    // If making the path absolute fails, the path stays as it was given.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (!ec)
        path = absolute.string();

    switch (PgmDocKindFor(profile.GetScreenType(path))) {
    case PgmDocKind::Program:
        return PgmOpenProgramEditor(path, comment, line.allFields);
    case PgmDocKind::TaxTable:
        return PgmOpenTaxEditor(path, comment, line.allFields);
    case PgmDocKind::Logo: {
        // The file carries its own comment, which the document reads in either form; only a
        // comment the operator changed in the file dialog replaces it.
        std::optional<std::string> changed;
        if (line.path.empty() && comment != listedComment)
            changed = comment;
        return PgmOpenLogoEditor(path, changed, line.allFields);
    }
    // None falls out of the switch to the screen-type message below.
    case PgmDocKind::None:
        break;
    }
    Tell(QObject::tr("Screen type is not correct."));
    return nullptr;
}
