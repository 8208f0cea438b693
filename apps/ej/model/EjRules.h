#pragma once
// What the electronic journal tool decides without a window: the machine number the profile
// remembers, the journals of a machine in the journal folder and their icons, the name a
// received journal is stored under, how a received data file is read, and the viewer's
// command line.

#include "JournalData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kEjDataFile[] = "FILE0058P.DAT";
inline constexpr std::int16_t kEjJournalFileNo = 58;
inline constexpr char kEjViewer[] = "Jex_EJ_VIEWER";
inline constexpr char kEjSection[] = "Electronic Journal";
inline constexpr char kEjMachineKey[] = "MachineID";
// The longest command line the viewer is started with.
inline constexpr std::size_t kEjCommandLimit = 256;

// The current branch's journal folder (made with its parents); empty when it cannot be had.
std::string EjJournalFolder();
// "MachineID" of a profile's "Electronic Journal" section (0 when missing).
int EjReadMachine(const std::string& profilePath);
bool EjStoreMachine(const std::string& profilePath, int machine);

// The stored journals of a machine ("*.%02dt"), sorted by name.
std::vector<std::string> EjJournalNames(const std::string& folder, int machine);

// One journal icon: the file name less its last four characters, the viewer, and the journal's
// path less its extension.
struct EjJournalIcon {
    std::string label;
    std::string target;
    std::string arguments;
};
EjJournalIcon EjIconOf(const std::string& name, const std::string& folder, const std::string& programFolder);
// ".%02dt" of a machine number.
std::string EjExtension(int machine);

// The name a journal is stored under: the date in the icon date format ("%y%m%d" when empty)
// when it is a real calendar date, "%04d%02d%02d" otherwise; then "." and the machine number in
// two digits and "t". Empty when the folder is.
std::string EjJournalName(const std::string& folder, const JrnStamp& stamp, const std::string& format);
// The n-th name to try when a name is taken: the name itself for 1, then "261213_2.01t",
// "261213_3.01t" and so on (the number before the extension).
std::string EjNumberedName(const std::string& first, int n);
// The companion: the journal name with "b" for its last character.
std::string EjCompanionName(const std::string& journalName);
// The extension of a journal name from its last full stop (".01t" when it has none).
std::string EjNameExtension(const std::string& journalName);
// A name chosen in the save dialog gets the first name's extension when it has another one.
std::string EjWithExtension(const std::string& chosen, const std::string& extension);

// What a received data file is, read from its bytes.
struct EjReceived {
    std::optional<JrnStamp> stamp;
    bool text = false;        // the FTP form: moved as it is, with a header block beside it
    std::string headerBlock;  // text form only
    std::string problem;      // why no journal can be stored (empty when one can)
};
EjReceived EjReadReceived(std::string_view bytes, bool text);

// The viewer's command line and how it is started: the program and its one argument (the rest
// of the command line after the quoted program); none when the cut left no whole program path.
struct EjViewerStart {
    std::string commandLine;
    std::string program;
    std::optional<std::string> argument;
    bool startable = false;
};
EjViewerStart EjViewerCommand(const std::string& target, const std::string& arguments);
