/*
 * Shows Qt's folder dialog with a line under it that gives the full path of the folder the
 * operator is on. It opens on the caller's folder, converting between file-system bytes and
 * QString at both ends. Only a confirmed dialog replaces the stored path.
 */
#include "CFolderSelect.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace {

// Folder names are the file system's bytes, not display text.
QString FromFileSystem(std::string_view path) { return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size()))); }

// This is the reverse of FromFileSystem, so a chosen name returns as the same bytes it has on
// disk.
std::string ToFileSystem(const QString& path) { return QFile::encodeName(path).toStdString(); }

void AddStatusLine(QFileDialog& dialog, const QString& first)
{
    auto* status = new QLabel(QDir::toNativeSeparators(first), &dialog);
    status->setObjectName("labelStatus");
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
    else if (dialog.layout())
        dialog.layout()->addWidget(status);
    // Both signals feed the line: moving the highlight and entering a folder each show that path.
    QObject::connect(&dialog, &QFileDialog::currentChanged, status,
                     [status](const QString& path) { status->setText(QDir::toNativeSeparators(path)); });
    QObject::connect(&dialog, &QFileDialog::directoryEntered, status,
                     [status](const QString& path) { status->setText(QDir::toNativeSeparators(path)); });
}

} // namespace

bool CFolderSelect::DoModal(QWidget* owner, unsigned flags, std::string_view initial)
{
    // Only flag value 1 is served; any other value returns at once and shows nothing.
    if (flags != kFlagFileSystemFolder)
        return false;

    // Qt's own dialog on every desktop: the status line is added to its layout.
    QFileDialog dialog(owner);
    // Qt's own dialog is used because only it has a layout to which the status line can be added.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);

    // The start folder is made absolute and clean. For "/srv/data" the dialog opens in "/srv" with
    // "data" highlighted. A missing folder, a file or the root opens at the root instead.
    const QString start = initial.empty() ? QString() : QDir::cleanPath(QDir(FromFileSystem(initial)).absolutePath());
    const QFileInfo startInfo(start);
    if (!start.isEmpty() && startInfo.isDir() && !startInfo.isRoot()) {
        // Open its parent with it highlighted, so that confirming at once chooses it.
        dialog.setDirectory(startInfo.absolutePath());
        dialog.selectFile(startInfo.fileName());
        AddStatusLine(dialog, start);
    } else {
        dialog.setDirectory(QDir::rootPath());
        AddStatusLine(dialog, QDir::rootPath());
    }

    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    // On confirmation the result is true even when no path came back; the earlier selection then
    // stays.
    if (!chosen.isEmpty() && !chosen.front().isEmpty())
        m_selected = ToFileSystem(QDir::cleanPath(chosen.front()));
    return true;
}
