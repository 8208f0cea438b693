#pragma once
// Stores a received journal under its name: a text journal is moved there with its header block
// beside it; a binary one is converted into its text by the conversion library and the data
// file becomes the companion. Nothing half-made is left: the header block and the text journal
// are written whole or not at all, and a failed conversion leaves the data file where it was.

#include <optional>
#include <string>

struct EjStoreResult {
    bool stored = false;
    std::string message;  // what the operator is told when nothing was stored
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
                             const std::string& profilePath, const std::optional<std::string>& headerBlock);
