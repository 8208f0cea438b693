/*
 * Finds or prepares an installation when the launcher starts without one. Places gathers every
 * folder that is searched or written, from the current folder, the program folder, the recorded
 * installation and the user's data location; the other members take that record to explain the
 * situation, to create a new installation in the user folder, or to copy the demo there. Creating
 * and opening both end with Enter, which changes the whole process's current folder, so later
 * relative paths, including the "." test in Enter itself, refer to the chosen installation. A
 * failure comes back as its message with the folder in place of %s; success comes back as an empty
 * string.
 */
#include "FirstStartRules.h"

#include "CDefScrInfo.h"
#include "JexInstallation.h"
#include "JexPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Replaces only the first %s; a message without one comes back unchanged. For example, "in %s."
// with "/x" gives "in /x.".
std::string WithPath(std::string_view message, std::string_view path)
{
    std::string text(message);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, path);
    return text;
}

// Gives an empty string when the current folder cannot be read, so the explanation shows an empty
// line instead of failing.
std::string CurrentFolder()
{
    std::error_code error;
    const fs::path current = fs::current_path(error);
    return error ? std::string() : current.string();
}

// The demo installation that came with the suite: an installed suite keeps it in share/jex/demo
// above its program folder (lib/jex/bin, or lib/<triplet>/jex/bin); a build finds it in its sources.
std::string DemoSource(const std::string& programFolder)
{
    // Climbs at most five levels from the program folder. From /usr/lib/<triplet>/jex/bin the
    // fifth pass reaches /usr, and from /usr/lib/jex/bin the fourth does, so both layouts are
    // covered. The parent_path test stops at the root, whose parent is itself.
    fs::path up = programFolder;
    for (int level = 0; level < 5 && !up.empty(); ++level) {
        const fs::path candidate = up / "share" / "jex" / "demo";
        if (CJexFirstStart::IsInstallation(candidate.string()))
            return candidate.string();
        if (up == up.parent_path())
            break;
        up = up.parent_path();
    }
#ifdef JEX_SOURCE_DEMO_DIR
    // The folder from the build sources is used only when the build defines it and it holds a
    // Base.ini.
    if (CJexFirstStart::IsInstallation(JEX_SOURCE_DEMO_DIR))
        return JEX_SOURCE_DEMO_DIR;
#endif
    return {};
}

// The template with its own opening comment replaced by one for the new installation.
QByteArray NewBaseDefinition()
{
    // An unreadable template yields an empty definition, and CreateInstallation treats that as a
    // failure.
    QFile file(CJexFirstStart::kBaseTemplate);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    // Drops every leading line that begins with ';'. A template made only of such lines ends up
    // empty. Line ends are first folded from CRLF to LF, so existing CRLF pairs are not doubled
    // when every LF becomes CRLF.
    while (text.startsWith(';')) {
        const qsizetype end = text.indexOf('\n');
        text = end < 0 ? QByteArray() : text.mid(end + 1);
    }
    text.replace("\r\n", "\n");
    text.replace("\n", "\r\n");
    return "; Base definition of this installation, made at its first start with the suite's ECR models.\r\n" + text;
}

} // namespace

// userFolder and demoCopy stay empty when Qt reports no writable data location;
// CreateInstallation, HasDemo and OpenDemo read that as having nowhere to write.
JexInstallPlaces CJexFirstStart::Places()
{
    JexInstallPlaces places;
    places.currentFolder = CurrentFolder();
    places.programFolder = JexProgramFolder();
    places.recorded = JexRecordedInstallation();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const std::string root = data.isEmpty() ? std::string() : QFile::encodeName(data).toStdString() + "/jex";
    if (!root.empty()) {
        places.userFolder = root + "/installation";
        places.demoCopy = root + "/demo";
    }
    places.demoSource = DemoSource(places.programFolder);
    return places;
}

// Only a regular file named Base.ini counts. A missing folder or any other filesystem error reads
// as false instead of throwing.
bool CJexFirstStart::IsInstallation(std::string_view folder)
{
    if (folder.empty())
        return false;
    std::error_code error;
    return fs::is_regular_file(fs::path(std::string(folder)) / std::string(kBaseName), error);
}

// Only the folder of the search result is used; it is empty when no place holds a Base.ini.
std::string CJexFirstStart::FoundInstallation(const JexInstallPlaces& places)
{
    return JexFindInstallation({{}, places.currentFolder, places.programFolder, places.recorded}).folder;
}

bool CJexFirstStart::HasDemo(const JexInstallPlaces& places)
{
    // The demo needs somewhere to copy it to, and either a source to copy from or a copy that is
    // already there.
    return !places.demoCopy.empty() && (!places.demoSource.empty() || IsInstallation(places.demoCopy));
}

std::string CJexFirstStart::Explanation(const JexInstallPlaces& places)
{
    std::string text = "No installation was found.\n\n"
                       "The suite keeps its settings in an installation, a folder that holds\n"
                       "the base definition \"Base.ini\". None was found in the current folder\n    " +
                       places.currentFolder + "\nnor in the program folder\n    " + places.programFolder + "\n";
    if (!places.recorded.empty())
        text += "The installation used last is no longer there:\n    " + places.recorded + "\n";
    text += "\n";
    text += "\"Create Installation\" makes a new installation, without branches yet, in\n    " +
            places.userFolder + "\n";
    // The demo paragraph appears under the same condition as HasDemo.
    if (HasDemo(places))
        text += "\"Open Demo\" opens a copy of the demo installation, two shops with their files, in\n    " +
                places.demoCopy + "\n";
    text += "\nThe program folder is left as it is.";
    return text;
}

// An existing Base.ini is kept untouched; only a missing one is written. The Data folder, entering
// the folder and the screen definition run on every call, so a repeated call completes a half-made
// installation.
std::string CJexFirstStart::CreateInstallation(const JexInstallPlaces& places)
{
    const std::string& folder = places.userFolder;
    if (folder.empty())
        return WithPath(kMsgCreateFailed, "the user's data folder");
    if (!IsInstallation(folder)) {
        const QByteArray base = NewBaseDefinition();
        std::error_code error;
        fs::create_directories(folder, error);
        QSaveFile file(QFile::decodeName(QByteArray::fromStdString(folder + "/" + std::string(kBaseName))));
        // Any failure here gives the same message naming the folder: the folder was not made, the
        // template was empty, the write was short, or the commit failed. QSaveFile leaves no
        // partial Base.ini behind.
        if (error || base.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(base) != base.size() ||
            !file.commit())
            return WithPath(kMsgCreateFailed, folder);
    }
    std::error_code error;
    fs::create_directories(fs::path(folder) / "Data", error);
    if (error || !Enter(folder))
        return WithPath(kMsgCreateFailed, folder);
    // The screen definition is made only after Enter, while the new installation is the current
    // folder.
    CDefScrInfo screens;
    // A screen definition that already exists counts as success, so a second call on the same
    // folder does not fail.
    if (!screens.CreateDefault() && screens.GetLastError() != JEXCTRL_ERR_SCRDEF_EXIST)
        return WithPath(kMsgCreateFailed, folder);
    return {};
}

std::string CJexFirstStart::OpenDemo(const JexInstallPlaces& places)
{
    const std::string& copy = places.demoCopy;
    // Fails at once when there is no data folder, or when there is no copy and no source to make
    // one from.
    if (copy.empty() || (!IsInstallation(copy) && places.demoSource.empty()))
        return WithPath(kMsgDemoFailed, copy.empty() ? std::string("the user's data folder") : copy);
    if (!IsInstallation(copy)) {
        // Copied beside its place first, so that a copy that fails part-way leaves nothing.
        const fs::path target = copy;
        // For a copy at …/jex/demo, the files go to …/jex/demo.partial and are renamed only after
        // the whole copy has succeeded. A partial folder left by an earlier run is removed first.
        const fs::path partial = target.string() + ".partial";
        std::error_code error;
        fs::remove_all(partial, error);
        fs::create_directories(target.parent_path(), error);
        if (!error)
            fs::copy(places.demoSource, partial, fs::copy_options::recursive, error);
        if (!error)
            fs::remove(partial / "CMakeLists.txt", error);
        // A target that has appeared in the meantime is never overwritten: the run fails with
        // file_exists and the partial copy is removed.
        if (!error && fs::exists(target))
            error = std::make_error_code(std::errc::file_exists);
        if (!error)
            fs::rename(partial, target, error);
        if (error) {
            std::error_code ignored;
            fs::remove_all(partial, ignored);
            return WithPath(kMsgDemoFailed, copy);
        }
    }
    // An existing copy is entered as it is, without being refreshed from the source.
    if (!Enter(copy))
        return WithPath(kMsgEnterFailed, copy);
    return {};
}

bool CJexFirstStart::Enter(std::string_view folder)
{
    // chdir affects the whole process. The folder is accepted only if Base.ini is then found
    // relative to the new current folder.
    return !folder.empty() && ::chdir(std::string(folder).c_str()) == 0 && IsInstallation(".");
}
