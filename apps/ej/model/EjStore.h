#pragma once
// Stores a received journal under its name: a text journal is moved there with its header block
// beside it; a binary one is converted into its text by the conversion library and the data
// file becomes the companion. Nothing half-made is left: the header block and the text journal
// are written whole or not at all, and a failed conversion leaves the data file where it was.
//
// A name is either replaced (the operator said so) or claimed: the journal goes under the first
// name of "261213.01t", "261213_2.01t", ... that no file has, taken in one step, so that two
// collections storing journals of one day at once never replace each other's journal.

#include <cstdint>
#include <optional>
#include <string>

struct EjStoreResult {
    bool stored = false;
    std::string storedAs;  // the journal's path when stored
    std::string message;   // what the operator is told when something went wrong
};

enum class EjNameRule {
    Replace,   // a journal of that name is replaced
    NextFree,  // the first free numbered name is taken
};

// The conversion library: a path set by SetLibraryPath, else the program folder's
// libJexJrnXl.so, else the one the system finds.
class EjConverter {
public:
    static constexpr const char* kLibraryFile = "libJexJrnXl.so";
    static void SetLibraryPath(const std::string& path);
    static std::string LibraryPath();
};

EjStoreResult EjStoreJournal(const std::string& dataFile, const std::string& journalName,
                             const std::string& profilePath, const std::optional<std::string>& headerBlock,
                             EjNameRule rule = EjNameRule::Replace);

// Reads a received journal data file: only a regular file, and its size is looked at before a
// byte is read. None with the reason in problem (a file too large for a journal says so).
std::optional<std::string> EjReadDataFile(const std::string& path, std::string& problem);

// Moves a data file that could not be stored to the first free name of `first`
// ("FILE0058P.DAT", "FILE0058P_2.DAT", ...) so that nothing already kept is replaced; the name it
// got, or none.
std::optional<std::string> EjKeepDataFile(const std::string& dataFile, const std::string& first);
