#include "CJex_EjDoc.h"

#include "CDefScrInfo.h"
#include "CIconView.h"
#include "CJexCtrlApi.h"
#include "CJexMsgBox.h"
#include "CJex_DlgRcvSel.h"
#include "EjRules.h"
#include "EjStore.h"
#include "IconPictures.h"
#include "JexDisplayText.h"
#include "JexPath.h"
#include "ToolRules.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

QPixmap Picture(IconPicture kind)
{
    return JexIconPicture(kind, CIconView::LargeIconSize(), qApp ? qApp->devicePixelRatio() : 1.0);
}

bool StartDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments, QDir::currentPath());
}

std::optional<std::string> AskSaveAs(QWidget* owner, const std::string& name, const std::string& extension)
{
    const QString ext = JexToDisplay(extension);
    const QString chosen = QFileDialog::getSaveFileName(owner, {}, QFile::decodeName(QByteArray::fromStdString(name)),
                                                        QStringLiteral("EJ File(*%1)").arg(ext));
    if (chosen.isEmpty())
        return std::nullopt;
    return QFile::encodeName(chosen).toStdString();
}

// Reads at most a journal's worth of bytes; none when the file cannot be opened.
std::optional<std::string> ReadData(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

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
    if (!CDefScrInfo().GetScrCurrInfo(nullptr, current))
        return;
    CJex_DlgRcvSel dialog(owner);
    dialog.branchName = current.branchName;
    dialog.functions = std::int32_t(functions);
    dialog.line = preferred.line;
    if (preferred.terminal)
        dialog.terminal = *preferred.terminal;
    dialog.AddFile(kEjJournalFileNo);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    (void)ToolStoreLine(DEFSCR_SCREEN_EJ, dialog.line, dialog.terminal);
    StoreReceived(dialog.line, owner);
}

void CJex_EjDoc::StoreReceived(std::int32_t line, QWidget* owner)
{
    std::string folder;
    if (!CJexCtrlApi().GetActFolPath(DEFBS_ENV_FOLDER_EJ, folder) || folder.empty()) {
        CJexMsgBox::Error(owner, QStringLiteral("EJ folder not found."));
        return;
    }
    const std::string data = JexJoinPath(folder, kEjDataFile);
    if (!std::filesystem::exists(data)) {
        BuildIcons();
        return;
    }
    const std::optional<std::string> bytes = ReadData(data);
    if (!bytes)
        return;
    std::string profilePath;
    m_profile.MakeECRInfoPath({}, profilePath);
    const EjReceived received = EjReadReceived(*bytes, line == 4);
    if (!received.stamp) {
        // Kept where it is, under its own name: it never takes the place of a stored journal.
        CJexMsgBox::Warning(owner, JexToDisplay(received.problem + " It stays in the journal folder as " +
                                                kEjDataFile + "."));
        BuildIcons();
        return;
    }
    _ScreenDefinition_FormatInformation formats;
    CDefScrInfo().GetScrFmtInfo(nullptr, formats);
    std::string name = EjJournalName(folder, *received.stamp, formats.fmtEjIcon);
    const bool realDate = received.stamp->IsCalendarDate();
    name = ConfirmName(name, owner);
    const EjStoreResult stored =
        EjStoreJournal(data, name, profilePath,
                       received.text ? std::optional<std::string>(received.headerBlock) : std::nullopt);
    if (!stored.message.empty())
        CJexMsgBox::Warning(owner, JexToDisplay(stored.message));
    else if (!realDate) {
        char date[64];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", received.stamp->year, received.stamp->month,
                      received.stamp->day);
        CJexMsgBox::Information(owner, JexToDisplay("The journal's date " + std::string(date) +
                                                    " is not a real date. It was stored as " +
                                                    std::filesystem::path(name).filename().string() + "."));
    }
    BuildIcons();
}

std::string CJex_EjDoc::ConfirmName(const std::string& first, QWidget* owner)
{
    if (!std::filesystem::exists(first))
        return first;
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
