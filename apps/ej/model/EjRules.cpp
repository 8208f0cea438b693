/*
 * Implements the journal tool's rules that need no window: the journal folder, the machine number
 * in the profile, which files are a machine's journals and how their icons look, the name a
 * received journal is stored under with its numbered and companion forms, how received bytes
 * become a stamp or a problem text, and how the viewer's command line is built and split. The
 * extension helpers take the extension from the last full stop after the last slash.
 */
#include "EjRules.h"

#include "CCtrlCmn.h"
#include "CJexCtrlApi.h"
#include "JexPath.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

std::string EjJournalFolder()
{
    std::string folder;
    if (!CJexCtrlApi().GetActFolPath(DEFBS_ENV_FOLDER_EJ, folder) || folder.empty())
        return {};
    std::error_code error;
    // The error_code forms never throw, and a folder that cannot be made is caught by the
    // is_directory check.
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error))
        return {};
    return folder;
}

int EjReadMachine(const std::string& profilePath)
{
    int machine = 0;
    if (!CCtrlCmn().GetIniFileValue(profilePath, kEjSection, kEjMachineKey, machine))
        return 0;
    return machine;
}

bool EjStoreMachine(const std::string& profilePath, int machine)
{
    return CCtrlCmn().SetIniFileValue(profilePath, kEjSection, kEjMachineKey, machine);
}

std::string EjExtension(int machine)
{
    char text[16];
    // Example: machine 1 gives ".01t" and 12 gives ".12t"; 123 is not cut and gives ".123t".
    std::snprintf(text, sizeof text, ".%02dt", machine);
    return text;
}

std::vector<std::string> EjJournalNames(const std::string& folder, int machine)
{
    std::vector<std::string> names;
    const std::string extension = EjExtension(machine);
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        const std::string name = it->path().filename().string();
        // The name must be longer than the extension, so a file named just ".01t" is not listed.
        // The match is case-sensitive.
        if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

EjJournalIcon EjIconOf(const std::string& name, const std::string& folder, const std::string& programFolder)
{
    EjJournalIcon icon;
    // Example: "260314.01t" gives the label "260314" and the arguments "<folder>/260314"; a name
    // of four characters or fewer gives an empty label.
    icon.label = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
    icon.target = JexJoinPath(programFolder, kEjViewer);
    icon.arguments = JexJoinPath(folder, icon.label);
    return icon;
}

std::string EjJournalName(const std::string& folder, const JrnStamp& stamp, const std::string& format)
{
    if (folder.empty())
        return {};
    char text[300];
    if (stamp.IsCalendarDate()) {
        std::tm tm{};
        tm.tm_year = stamp.year - 1900;
        tm.tm_mon = stamp.month - 1;
        tm.tm_mday = stamp.day;
        // Only year, month and day are set, so time fields come out as zeros. Example: 2008-03-15
        // with the default format gives "080315", and machine 12 makes it "080315.12t".
        const std::string fmt = format.empty() ? "%y%m%d" : format;
        const std::size_t length = std::strftime(text, sizeof text, fmt.c_str(), &tm);
        std::string date(text, length);
        // A format that gives nothing or leads into another folder falls back to the plain date.
        if (date.empty() || date.find('/') != std::string::npos || date.find('\\') != std::string::npos) {
            std::strftime(text, sizeof text, "%y%m%d", &tm);
            date = text;
        }
        std::snprintf(text, sizeof text, "%s.%02dt", date.c_str(), stamp.machine);
    } else {
        // Example: 2008-13-01 for machine 5 gives "20081301.05t".
        std::snprintf(text, sizeof text, "%04d%02d%02d.%02dt", stamp.year, stamp.month, stamp.day, stamp.machine);
    }
    return JexJoinPath(folder, text);
}

std::string EjCompanionName(const std::string& journalName)
{
    if (journalName.empty())
        return {};
    // Example: "080315.12t" gives "080315.12b".
    return journalName.substr(0, journalName.size() - 1) + "b";
}

std::string EjNameExtension(const std::string& journalName)
{
    const std::size_t slash = journalName.find_last_of('/');
    const std::size_t dot = journalName.find_last_of('.');
    // A full stop in a folder name does not count, so "/ej/a.b/x" and "/ej/second" both get the
    // default.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return ".01t";
    return journalName.substr(dot);
}

std::string EjWithExtension(const std::string& chosen, const std::string& extension)
{
    const std::string has = EjNameExtension(chosen);
    const bool same = has.size() == extension.size() &&
                      std::equal(has.begin(), has.end(), extension.begin(), [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                      });
    // EjNameExtension answers ".01t" for a name with no full stop, so the name must also really
    // have one: "second" with ".01t" becomes "second.01t". Case is ignored, so "x.12T" stays as it
    // is for ".12t", while "x.txt" becomes "x.txt.12t".
    if (same && chosen.find_last_of('.') != std::string::npos &&
        (chosen.find_last_of('/') == std::string::npos || chosen.find_last_of('.') > chosen.find_last_of('/')))
        return chosen;
    return chosen + extension;
}

std::string EjNumberedName(const std::string& first, int n)
{
    if (n <= 1)
        return first;
    const std::size_t slash = first.find_last_of('/');
    const std::size_t dot = first.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::size_t at = hasExtension ? dot : first.size();
    // Example: "/ej/261213.01t" with n 2 gives "/ej/261213_2.01t", and "/ej/x" gives "/ej/x_2".
    return first.substr(0, at) + "_" + std::to_string(n) + first.substr(at);
}

EjReceived EjReadReceived(std::string_view bytes, bool text)
{
    EjReceived received;
    received.text = text;
    const JrnStampRead read = text ? JrnReadTextStamp(bytes) : JrnReadBinaryStamp(bytes);
    // Each read error returns with no stamp and sets the operator's text. Only the text form gets
    // a header block, built for the stamp's machine.
    switch (read.error) {
    case JrnReadError::None:
        break;
    case JrnReadError::TooShort:
        received.problem = "The journal data ends before its machine number and date.";
        return received;
    case JrnReadError::NotBcd:
        received.problem = "The journal data carries no readable machine number and date.";
        return received;
    case JrnReadError::NotJournal:
        received.problem = "The journal data does not begin with the journal's header lines.";
        return received;
    }
    received.stamp = read.stamp;
    if (text)
        received.headerBlock = JrnHeaderBlock(read.stamp->machine);
    return received;
}

EjViewerStart EjViewerCommand(const std::string& target, const std::string& arguments)
{
    EjViewerStart start;
    std::string line = "\"" + target + "\" " + arguments;
    if (line.size() > kEjCommandLimit)
        line.resize(kEjCommandLimit);
    start.commandLine = line;
    // The cut may fall inside the quoted program; then no closing quote is found and nothing is
    // startable. Example: target "/bin/V" with arguments "/ej/260314" gives the argument
    // "/ej/260314", taken after the quote and its space.
    const std::size_t close = line.find('"', 1);
    if (close == std::string::npos)
        return start;
    start.program = line.substr(1, close - 1);
    start.startable = !start.program.empty();
    if (close + 2 <= line.size() && line.size() > close + 2)
        start.argument = line.substr(close + 2);
    return start;
}
