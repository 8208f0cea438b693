/*
 * Finds the command of the desktop's default application for image/bmp. QueryDefaultDesktopId asks
 * xdg-mime for the entry name, and DataDirs lists the XDG data folders. FindDesktopFile resolves
 * that name under each folder's "applications", and CommandFromDesktopEntry takes the Exec value
 * out of the entry's text. FindBmpEditorIn chains the last three over given inputs, and
 * FindBmpEditor feeds it the live query. The functions share no state, and an empty string from
 * any step ends the chain with false.
 */
#include "FindBmpEditor.h"

#include "JexText.h"

#include <QProcess>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace bmpeditor {

namespace {

// Milliseconds to wait for xdg-mime to start and to finish; kStartMs also bounds the wait after a
// kill.
constexpr int kStartMs = 3000;
constexpr int kFinishMs = 5000;
// A desktop entry is a few kilobytes; anything much bigger is not one.
constexpr std::streamsize kMaxEntryBytes = 1 << 20;

bool IsFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) { return JexTrim(text, " \t\r\n"); }

// A plain file name ending in ".desktop": nothing that could climb out of the folder.
bool IsDesktopId(std::string_view id)
{
    constexpr std::string_view kSuffix = ".desktop";
    // There must be at least one byte before ".desktop", so ".desktop" alone (8 bytes) is refused;
    // longer than 255 bytes is refused too.
    if (id.size() <= kSuffix.size() || id.size() > 255 || id.substr(id.size() - kSuffix.size()) != kSuffix)
        return false;
    if (id.front() == '.' || id.front() == '-')
        return false;
    for (char c : id)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

std::string Resolve(const std::string& folder, std::string_view id)
{
    const std::string direct = folder + "/" + std::string(id);
    if (IsFile(direct))
        return direct;
    // "vendor-app.desktop" may stand for applications/vendor/app.desktop.
    for (std::size_t dash = id.find('-'); dash != std::string_view::npos; dash = id.find('-', dash + 1)) {
        const std::string sub = folder + "/" + std::string(id.substr(0, dash));
        // A dash at position 0 can only occur in a remainder such as "-b.desktop" from
        // "a--b.desktop"; it names no folder and is skipped.
        if (dash > 0 && IsFolder(sub)) {
            std::string found = Resolve(sub, id.substr(dash + 1));
            if (!found.empty())
                return found;
        }
    }
    return {};
}

// The escapes of a desktop entry's string values.
std::string Unescape(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 >= value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        // An unknown escape such as "\q" keeps both characters.
        default:
            out += '\\';
            out += value[i];
        }
    }
    return out;
}

// Drops the field codes ("%%" is a per-cent sign) and closes up the blanks they leave.
std::string WithoutFieldCodes(std::string_view exec)
{
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // "%f" or "%U" drops both characters, while "%%" yields one '%'.
        if (c == '%' && i + 1 < exec.size()) {
            if (exec[++i] == '%')
                out += '%';
            continue;
        }
        // A lone '%' at the end is dropped.
        if (c == '%')
            continue;
        // A quote right after a backslash in the output does not open or close a quoted part.
        if (c == '"' && (out.empty() || out.back() != '\\'))
            quoted = !quoted;
        // Outside quotes, leading blanks and runs of blanks shrink to nothing or to one space, so
        // "gimp  %U" becomes "gimp " and then "gimp" after the trim.
        if (!quoted && IsBlank(c) && (out.empty() || IsBlank(out.back())))
            continue;
        out += IsBlank(c) && !quoted ? ' ' : c;
    }
    return std::string(Trim(out));
}

} // namespace

std::string QueryDefaultDesktopId()
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start("xdg-mime", {"query", "default", "image/bmp"});
    if (!process.waitForStarted(kStartMs))
        return {};
    process.closeWriteChannel();
    // On a timeout, the child is killed and waited for before the empty result is returned.
    if (!process.waitForFinished(kFinishMs)) {
        process.kill();
        process.waitForFinished(kStartMs);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    // At most 4096 bytes of output are used, and only the text before the first ';' or newline
    // counts.
    const std::string output = process.readAllStandardOutput().left(4096).toStdString();
    std::string_view first = output;
    first = first.substr(0, first.find_first_of(";\n"));
    return std::string(Trim(first));
}

std::vector<std::string> DataDirs()
{
    std::vector<std::string> dirs;
    const auto add = [&dirs](std::string_view dir) {
        // The desktop ignores relative entries.
        if (!dir.empty() && dir.front() == '/')
            dirs.emplace_back(dir);
    };
    const char* home = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME counts only when it is absolute; otherwise it falls back to
    // $HOME/.local/share, or nothing when HOME is unset.
    if (home && *home == '/') {
        add(home);
    } else if (const char* user = std::getenv("HOME"); user && *user) {
        add(std::string(user) + "/.local/share");
    }
    const char* system = std::getenv("XDG_DATA_DIRS");
    const std::string list = (system && *system) ? system : "/usr/local/share:/usr/share";
    std::string_view rest = list;
    // Empty pieces such as the middle of "a::b" are skipped by add, which gives "a" and "b".
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        add(rest.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return dirs;
}

std::string FindDesktopFile(std::string_view desktopId, const std::vector<std::string>& dataDirs)
{
    if (!IsDesktopId(desktopId))
        return {};
    for (const std::string& dir : dataDirs) {
        std::string found = Resolve(dir + "/applications", desktopId);
        if (!found.empty())
            return found;
    }
    return {};
}

std::string CommandFromDesktopEntry(std::string_view entry)
{
    bool inMain = false;
    while (!entry.empty()) {
        const std::size_t end = entry.find('\n');
        std::string_view line = entry.substr(0, end);
        // The rest of the entry is cut off before this line is looked at, so each `continue` moves
        // on.
        entry = end == std::string_view::npos ? std::string_view() : entry.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        if (trimmed.front() == '[') {
            // Any other group header ends the main group, and keys before the first header are
            // ignored.
            inMain = trimmed == "[Desktop Entry]";
            continue;
        }
        if (!inMain)
            continue;
        // Blanks around the key are trimmed, so "Exec = gimp %U" gives "gimp"; the first Exec of
        // the group wins.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || Trim(line.substr(0, equals)) != "Exec")
            continue;
        return WithoutFieldCodes(Unescape(Trim(line.substr(equals + 1))));
    }
    return {};
}

bool FindBmpEditorIn(std::string_view desktopId, const std::vector<std::string>& dataDirs, std::string& command)
{
    // Cleared first so that every false leaves the command empty.
    command.clear();
    const std::string file = FindDesktopFile(desktopId, dataDirs);
    if (file.empty())
        return false;
    std::ifstream in(file, std::ios::binary);
    // One byte more than the limit is read, so a file of exactly kMaxEntryBytes passes and a
    // longer one shows up as gcount above the limit.
    std::string entry(std::size_t(kMaxEntryBytes) + 1, '\0');
    in.read(entry.data(), kMaxEntryBytes + 1);
    if (in.gcount() > kMaxEntryBytes)
        return false;
    entry.resize(std::size_t(in.gcount()));
    std::string found = CommandFromDesktopEntry(entry);
    // A command cut short would start another program, or none.
    if (found.empty() || found.size() >= kBmpEditorRoom)
        return false;
    command = std::move(found);
    return true;
}

} // namespace bmpeditor

bool FindBmpEditor(std::string& command)
{
    command.clear();
    const std::string id = bmpeditor::QueryDefaultDesktopId();
    // Without a name, the data folders are never searched.
    return !id.empty() && bmpeditor::FindBmpEditorIn(id, bmpeditor::DataDirs(), command);
}
