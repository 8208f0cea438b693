#pragma once
// Where a program of the suite finds the installation it works on: the folder that holds the
// base definition "Base.ini". A program started from the desktop's menu or a file manager runs in
// the user's home folder rather than in an installation, so every program looks in the same
// places, in this order:
//   1. given a file (a programming file, a layout), the folder that holds it and every folder
//      above it: the installation the file belongs to;
//   2. the current folder;
//   3. the program folder;
//   4. the installation the launcher last worked on, which it records in the user's
//      configuration ($XDG_CONFIG_HOME/jex/Jex.ini, else ~/.config/jex/Jex.ini).
// A program enters the installation it found (makes it the current folder), so that every
// definition it reads, and every program it starts, works on that one installation. Where none
// is found, the lookup still says every place it looked, for the program's message.

#include <string>
#include <string_view>
#include <vector>

// One place looked in, for the operator to read.
enum class JexInstallPlaceKind {
    FileFolder,     // the folder of the given file and the folders above it
    CurrentFolder,
    ProgramFolder,
    Recorded,       // the installation the launcher last worked on
};

struct JexInstallPlace {
    JexInstallPlaceKind kind = JexInstallPlaceKind::CurrentFolder;
    std::string path;
};

// What the lookup is given: the file (may be empty) and the places of this run.
struct JexInstallSearch {
    std::string file;
    std::string currentFolder;
    std::string programFolder;
    std::string recorded;  // empty: the launcher recorded none, or it is not to be used
};

struct JexInstallLookup {
    std::string folder;                  // the installation found, absolute; empty when none
    std::vector<JexInstallPlace> looked; // every place looked in, in order
};

// Whether a folder holds an installation (a regular file "Base.ini").
bool JexIsInstallation(std::string_view folder);

// The places of this run: the file made absolute against the current folder, the current and
// program folders, and the launcher's record unless it is not to be used. Programs that write to
// the ECRs' files unattended (the batch transfer, the console convert) leave the record out, so
// that a run started in the wrong folder never works on another installation without a word.
JexInstallSearch JexInstallSearchHere(std::string_view file, bool useRecorded = true);

// The first installation of the places, in the order above.
JexInstallLookup JexFindInstallation(const JexInstallSearch& search);

// Makes the folder the current one; false when it cannot be entered or holds no installation.
bool JexEnterInstallation(std::string_view folder);

// Looks for the installation of this run and enters it when found.
JexInstallLookup JexStartInInstallation(std::string_view file, bool useRecorded = true);

// The places looked in, one a line, in the words of a console program ("  current folder /x").
std::string JexLookedInText(const JexInstallLookup& lookup);

// The user's configuration file in which the launcher records its installation.
std::string JexInstallRecordFile();
// The installation the launcher last worked on; empty when none was recorded.
std::string JexRecordedInstallation();
// Records the installation the launcher works on; false when the record cannot be written.
bool JexRecordInstallation(std::string_view folder);
