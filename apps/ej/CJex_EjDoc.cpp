/*
 * The journal tool's document keeps the icon list, the branch profile and the machine number, and
 * carries out the receive of new data. The icon list holds "New data" first, then one icon per
 * stored journal. ReceiveNewData first checks the screen information and the EJ folder and makes a
 * receive folder of its own. It then shows the receive dialog and stores the chosen line.
 * StoreReceived then reads the data file, names it from its stamp, asks through ConfirmName when
 * that name is taken, stores it and reports the outcome. Starting the viewer and the save dialog
 * go through replaceable function objects that default to QProcess and QFileDialog.
 */
#include "CJex_EjDoc.h"

#include "CDefScrInfo.h"
#include "CIconView.h"
#include "CJexCtrlApi.h"
#include "CJexMsgBox.h"
#include "CJex_DlgRcvSel.h"
#include "EjReceiveFolder.h"
#include "EjRules.h"
#include "EjStore.h"
#include "IconPictures.h"
#include "JexDisplayText.h"
#include "JexPath.h"
#include "JexReplaceFile.h"
#include "ToolRules.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>

#include <filesystem>

namespace {

QPixmap Picture(IconPicture kind)
{
    // Large icon size, scaled by the screen's pixel ratio; 1.0 when no QApplication exists.
    return JexIconPicture(kind, CIconView::LargeIconSize(), qApp ? qApp->devicePixelRatio() : 1.0);
}

bool StartDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments, QDir::currentPath());
}

std::optional<std::string> AskSaveAs(QWidget* owner, const std::string& name, const std::string& extension)
{
    const QString ext = JexToDisplay(extension);
    // Names pass through decodeName and encodeName both ways, so local 8-bit file names survive.
    // An empty answer is Cancel.
    const QString chosen = QFileDialog::getSaveFileName(owner, {}, QFile::decodeName(QByteArray::fromStdString(name)),
                                                        QStringLiteral("EJ File(*%1)").arg(ext));
    if (chosen.isEmpty())
        return std::nullopt;
    return QFile::encodeName(chosen).toStdString();
}

} // namespace

// m_profile is declared before m_machine, so it is built before the machine number is read from
// its path. BuildIcons needs that number for the journal names.
CJex_EjDoc::CJex_EjDoc(std::string programFolder)
    : m_programFolder(programFolder.empty() ? JexProgramFolder() : std::move(programFolder)),
      m_starter(StartDetached),
      m_saveAs(AskSaveAs)
{
    m_machine = EjReadMachine(m_profile.GetProfilePath());
    BuildIcons();
}

bool CJex_EjDoc::ReplaceProfile()
{
    m_profile = CCutilProfile();
    return m_profile.ProfileExist();
}

void CJex_EjDoc::BuildIcons()
{
    // "New data" always comes first with command id 0, which the view treats as the receive.
    // Journal icons follow, numbered from 1, only when the profile has program icons and a journal
    // folder exists.
    m_icons.clear();
    m_icons.push_back(std::make_unique<CIcon>("New data", "", "", Picture(IconPicture::NewData), 0));
    CWordArray pgmIcons;
    m_profile.GetPGMIcon(pgmIcons);
    if (pgmIcons.empty())
        return;
    const std::string folder = EjJournalFolder();
    if (folder.empty())
        return;
    const QPixmap journal = Picture(IconPicture::Journal);
    std::int32_t id = 1;
    for (const std::string& name : EjJournalNames(folder, m_machine)) {
        const EjJournalIcon icon = EjIconOf(name, folder, m_programFolder);
        m_icons.push_back(std::make_unique<CIcon>(icon.label, icon.target, icon.arguments, journal, id++));
    }
}

int CJex_EjDoc::Execute(CIcon& icon)
{
    // A command that cannot be started returns 0 without trying; 36 only when the starter
    // succeeds.
    const EjViewerStart start = EjViewerCommand(icon.target, icon.arguments);
    if (!start.startable)
        return 0;
    QStringList arguments;
    if (start.argument)
        arguments << QFile::decodeName(QByteArray::fromStdString(*start.argument));
    return m_starter(QFile::decodeName(QByteArray::fromStdString(start.program)), arguments) ? 36 : 0;
}

void CJex_EjDoc::ReceiveNewData(std::uint32_t functions, QWidget* owner)
{
    const ToolLine preferred = ToolPreferredLine(functions, DEFSCR_SCREEN_EJ);
    _ScreenDefinition_CurrentInformation current;
    // Without current screen information the receive ends silently.
    if (!CDefScrInfo().GetScrCurrInfo(nullptr, current))
        return;
    std::string folder;
    if (!CJexCtrlApi().GetActFolPath(DEFBS_ENV_FOLDER_EJ, folder) || folder.empty()) {
        CJexMsgBox::Error(owner, QStringLiteral("EJ folder not found."));
        return;
    }
    std::error_code error;
    // The error is ignored here; a folder that is missing shows up in receive.Made().
    std::filesystem::create_directories(folder, error);
    // The data file arrives in a folder of this receive's own and is filed from there.
    const EjReceiveFolder receive(folder);
    if (!receive.Made()) {
        CJexMsgBox::Error(owner, JexToDisplay("The journal cannot be received into " + folder + ".\n" +
                                              JexWriteErrorText(receive.Error())));
        return;
    }
    CJex_DlgRcvSel dialog(owner);
    dialog.branchName = current.branchName;
    dialog.functions = std::int32_t(functions);
    dialog.line = preferred.line;
    if (preferred.terminal)
        dialog.terminal = *preferred.terminal;
    dialog.receiveFolder = receive.Path();
    dialog.AddFile(kEjJournalFileNo);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    (void)ToolStoreLine(DEFSCR_SCREEN_EJ, dialog.line, dialog.terminal);
    StoreReceived(dialog.line, folder, receive.DataFile(), owner);
}

void CJex_EjDoc::StoreReceived(std::int32_t line, const std::string& folder, const std::string& data, QWidget* owner)
{
    // An accepted dialog that received nothing only rebuilds the icons.
    if (!std::filesystem::exists(data)) {
        BuildIcons();
        return;
    }
    // What cannot be stored is kept in the journal folder under a name no other file has.
    const auto keep = [&](const std::string& problem) {
        const std::optional<std::string> kept = EjKeepDataFile(data, JexJoinPath(folder, kEjDataFile));
        const std::string where = kept ? " It stays in the journal folder as " + std::filesystem::path(*kept).filename().string() + "."
                                       : " It cannot be kept in the journal folder.";
        CJexMsgBox::Warning(owner, JexToDisplay(problem + where));
        BuildIcons();
    };
    std::string problem;
    const std::optional<std::string> bytes = EjReadDataFile(data, problem);
    if (!bytes) {
        keep(problem);
        return;
    }
    std::string profilePath;
    m_profile.MakeECRInfoPath({}, profilePath);
    const EjReceived received = EjReadReceived(*bytes, line == 4);
    if (!received.stamp) {
        // Kept under a name of its own: it never takes the place of a stored journal.
        keep(received.problem);
        return;
    }
    _ScreenDefinition_FormatInformation formats;
    CDefScrInfo().GetScrFmtInfo(nullptr, formats);
    const std::string first = EjJournalName(folder, *received.stamp, formats.fmtEjIcon);
    const bool realDate = received.stamp->IsCalendarDate();
    // A free name gives no confirmation and EjNameRule::NextFree; a confirmed or newly chosen name
    // is stored with Replace.
    const std::optional<std::string> confirmed = ConfirmName(first, owner);
    // A name that was free when asked is claimed, so a journal another program stored under it
    // meanwhile is not replaced: this one then takes the next free name.
    const EjStoreResult stored =
        EjStoreJournal(data, confirmed ? *confirmed : first, profilePath,
                       received.text ? std::optional<std::string>(received.headerBlock) : std::nullopt,
                       confirmed ? EjNameRule::Replace : EjNameRule::NextFree);
    if (!stored.stored) {
        keep(stored.message);
        return;
    }
    const std::string storedName = std::filesystem::path(stored.storedAs).filename().string();
    // At most one message is shown: the store's warning first, then a date that is not a real one,
    // then a name taken meanwhile.
    if (!stored.message.empty())
        CJexMsgBox::Warning(owner, JexToDisplay(stored.message));
    else if (!realDate) {
        char date[64];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", received.stamp->year, received.stamp->month,
                      received.stamp->day);
        CJexMsgBox::Information(owner, JexToDisplay("The journal's date " + std::string(date) +
                                                    " is not a real date. It was stored as " + storedName + "."));
    } else if (!confirmed && stored.storedAs != first) {
        CJexMsgBox::Information(owner, JexToDisplay("A journal " + std::filesystem::path(first).filename().string() +
                                                    " was stored meanwhile. This one was stored as " + storedName + "."));
    }
    BuildIcons();
}

// The loop leaves only on Yes or on a non-empty path from the save dialog. Cancel brings the
// question back, and a chosen path gets the journal's extension.
std::optional<std::string> CJex_EjDoc::ConfirmName(const std::string& first, QWidget* owner)
{
    if (!std::filesystem::exists(first))
        return std::nullopt;
    const std::string extension = EjNameExtension(first);
    while (true) {
        const auto answer = CJexMsgBox::Question(owner, QStringLiteral("This file already exists.\nReplace existing file?"));
        if (answer == QMessageBox::Yes)
            return first;
        const std::optional<std::string> chosen = m_saveAs(owner, first, extension);
        if (chosen && !chosen->empty())
            return EjWithExtension(*chosen, extension);
    }
}
