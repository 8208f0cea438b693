/*
 * The auto program document owns two icon lists and runs icons. Command icons are made once in the
 * constructor. File icons are rebuilt from the program folder by BuildFileIcons, which destroys
 * the old ones. Execute turns an icon's target into an action: either a program started through
 * the replaceable starter, or a modal transfer or CF card dialog followed by the after-transfer
 * hook. ExecuteWithFile wraps Execute for a file dropped or opened on a command.
 */
#include "CAutopgmDoc.h"

#include "CIconView.h"
#include "CJexMsgBox.h"
#include "CJexPgcf.h"
#include "CJexPgco.h"
#include "IconPictures.h"
#include "JexDisplayText.h"
#include "JexPath.h"
#include "ToolRules.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QWidget>

namespace {

QPixmap Picture(IconPicture kind)
{
    // Scaled by the device pixel ratio so icons stay sharp; without an application the ratio is 1.
    return JexIconPicture(kind, CIconView::LargeIconSize(), qApp ? qApp->devicePixelRatio() : 1.0);
}

bool StartDetached(const QString& program, const QStringList& arguments)
{
    // The started program gets the current folder as its working folder.
    return QProcess::startDetached(program, arguments, QDir::currentPath());
}

} // namespace

CAutopgmDoc::CAutopgmDoc(bool allFields, std::string programFolder)
    : m_allFields(allFields), m_starter(StartDetached)
{
    // An empty folder means the running program's folder, so the editor is looked for beside this
    // tool.
    if (programFolder.empty())
        programFolder = JexProgramFolder();
    for (const AutopgmCommandIcon& command : AutopgmCommandIcons(programFolder, allFields))
        m_commands.push_back(std::make_unique<CIcon>(command.label, command.target, command.arguments,
                                                     Picture(command.picture), command.commandId, IconRect{},
                                                     IconRect{}, command.denyMask));
    BuildFileIcons();
}

CIcon* CAutopgmDoc::CommandIcon(std::int32_t commandId) const
{
    for (const auto& icon : m_commands)
        if (icon->commandId == commandId)
            return icon.get();
    return nullptr;
}

void CAutopgmDoc::BuildFileIcons()
{
    // The old icons are destroyed here, so any pointer into the old list dangles; callers clear
    // their selections first.
    m_files.clear();
    const QPixmap picture = Picture(IconPicture::File);
    for (const AutopgmFileIcon& file : AutopgmFileIcons())
        m_files.push_back(std::make_unique<CIcon>(file.title, file.path, "", picture, 0, IconRect{}, IconRect{},
                                                  file.denyFlags));
}

int CAutopgmDoc::Execute(CIcon& icon, QWidget* owner)
{
    // A deny mark counts once: it is cleared, so a later run of the same icon is not refused.
    if (icon.denied != 0) {
        icon.denied = 0;
        return kAutopgmNotRun;
    }
    // Worked out before the switch, but only the dialogs use it.
    const std::string command = AutopgmCommandText(icon.arguments);
    switch (AutopgmActionOf(icon.target, m_functions)) {
    case AutopgmAction::StartProgram: {
        const QString program = QFile::decodeName(QByteArray::fromStdString(icon.target));
        return m_starter(program, AutopgmProgramArguments(icon.arguments)) ? kAutopgmStarted : kAutopgmNotRun;
    }
    case AutopgmAction::CfNotOffered:
        // CF Data without the CF function counts as run, so no cannot-be-executed warning follows.
        return kAutopgmDialogRan;
    case AutopgmAction::CfDialog:
        return RunCfCard(command, owner);
    case AutopgmAction::Receive:
        return RunTransfer(true, command, owner);
    case AutopgmAction::Send:
        return RunTransfer(false, command, owner);
    case AutopgmAction::Unknown:
        break;
    }
    return kAutopgmNotRun;
}

int CAutopgmDoc::RunTransfer(bool receive, const std::string& command, QWidget* owner)
{
    // The dialog starts on the line preferred for this screen and the model's functions, and takes
    // a terminal only when one is preferred.
    const ToolLine preferred = ToolPreferredLine(m_functions, DEFSCR_SCREEN_PGM);
    const CIconCursorPause pause;
    CJexPgco dialog(owner);
    dialog.direction = receive ? kPgcoReceive : kPgcoSend;
    dialog.command = command;
    dialog.functions = std::int32_t(m_functions);
    dialog.line = preferred.line;
    if (preferred.terminal)
        dialog.terminal = *preferred.terminal;
    dialog.DoModal();
    (void)ToolStoreLine(DEFSCR_SCREEN_PGM, dialog.line, dialog.terminal);
    // The hook runs after every dialog, so the owner can refresh the file list.
    if (m_afterTransfer)
        m_afterTransfer();
    return kAutopgmDialogRan;
}

int CAutopgmDoc::RunCfCard(const std::string& command, QWidget* owner)
{
    const CIconCursorPause pause;
    CJexPgcf dialog(owner);
    dialog.command = command;
    dialog.DoModal();
    if (m_afterTransfer)
        m_afterTransfer();
    return kAutopgmDialogRan;
}

int CAutopgmDoc::ExecuteWithFile(const CIcon& command, const std::string& path, std::uint32_t denyFlags,
                                 const std::string& messageLabel, QWidget* owner)
{
    CIcon run = command;
    run.arguments = AutopgmWithFile(command.arguments, path);
    // Only bits set in both the icon's mask and the file's flags refuse the run. Editor mask 0x10
    // with file flags 0x11 gives 0x10, so Execute returns kAutopgmNotRun and the warning is shown.
    // Flags 0x01 give 0, and the editor starts.
    run.denied = command.denyMask & denyFlags;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = Execute(run, owner);
    QApplication::restoreOverrideCursor();
    // Every result up to 32 counts as a failure.
    if (result <= kAutopgmRunLimit)
        CJexMsgBox::Warning(owner, QStringLiteral("%1 cannot be executed.").arg(JexToDisplay(messageLabel)));
    return result;
}
