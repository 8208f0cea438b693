/*
 * Carries a received journal data file to its stored name. EjStoreJournal takes one of two paths.
 * With a header block, StoreText moves the text file and writes the companion. Without one, the
 * conversion library writes the text into a temporary file beside the data file; that file is
 * placed under the journal name and the data file becomes the companion. Both paths claim names
 * through Place, which renames over the name or tries numbered names until one is free;
 * EjKeepDataFile parks data that could not be stored.
 */
#include "EjStore.h"

#include "EjRules.h"
#include "JexOutsideLibrary.h"
#include "JexPath.h"
#include "JexReplaceFile.h"
#include "JournalData.h"
#include "JrnXlApi.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many numbered names are tried before a name counts as not to be had.
constexpr int kNameTries = 999;

std::string Converted(int result)
{
    // Results other than the three known ones are shown with their number.
    switch (result) {
    case JRNXL_NO_DATA:
        return "the data file cannot be read";
    case JRNXL_DAMAGED:
        return "the data is damaged or is no journal";
    case JRNXL_NO_WRITE:
        return "the journal file cannot be written";
    default:
        return "the conversion failed (" + std::to_string(result) + ")";
    }
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    // Example: "/ej/x" gives "/ej", "/x" gives "/", and "x" gives ".".
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Moves from to the name the rule gives; the name it got, or none (errno says why).
std::optional<std::string> Place(const std::string& from, const std::string& first, EjNameRule rule)
{
    if (rule == EjNameRule::Replace) {
        // rename replaces a file that already has the name.
        if (::rename(from.c_str(), first.c_str()) != 0)
            return std::nullopt;
        return first;
    }
    for (int n = 1; n <= kNameTries; ++n) {
        const std::string name = EjNumberedName(first, n);
        // n 1 is the name itself. Only a taken name, reported as EEXIST, moves on to the next
        // number; any other failure stops at once with its errno.
        if (JexMoveNoReplace(from, name))
            return name;
        if (errno != EEXIST)
            return std::nullopt;
    }
    // Every numbered name up to kNameTries is taken, and the caller sees EEXIST as it would for
    // one taken name.
    errno = EEXIST;
    return std::nullopt;
}

EjStoreResult StoreText(const std::string& dataFile, const std::string& journalName, const std::string& headerBlock,
                        EjNameRule rule)
{
    EjStoreResult result;
    const std::string cannot = "The journal cannot be stored as " + journalName + ".";
    if (rule == EjNameRule::Replace) {
        // The header block first: should it fail, the data file stays and nothing is replaced.
        if (!JexReplaceFile(EjCompanionName(journalName), headerBlock) || ::rename(dataFile.c_str(), journalName.c_str()) != 0) {
            result.message = cannot + "\n" + JexWriteErrorText(errno);
            return result;
        }
        result.stored = true;
        result.storedAs = journalName;
        return result;
    }
    // The journal name is claimed first, and the companion follows the name actually got:
    // "261213_2.01t" gets "261213_2.01b".
    const std::optional<std::string> name = Place(dataFile, journalName, rule);
    if (!name) {
        result.message = cannot + "\n" + JexWriteErrorText(errno);
        return result;
    }
    if (!JexReplaceFile(EjCompanionName(*name), headerBlock)) {
        // errno is kept before the rename back can change it.
        const int error = errno;
        ::rename(name->c_str(), dataFile.c_str());  // the name is ours: give the data back
        result.message = cannot + "\n" + JexWriteErrorText(error);
        return result;
    }
    result.stored = true;
    result.storedAs = *name;
    return result;
}

} // namespace

void EjConverter::SetLibraryPath(const std::string& path) { CJexOutsideLibrary::SetPath(kLibraryFile, path); }
std::string EjConverter::LibraryPath() { return CJexOutsideLibrary::Path(kLibraryFile); }

EjStoreResult EjStoreJournal(const std::string& dataFile, const std::string& journalName,
                             const std::string& profilePath, const std::optional<std::string>& headerBlock,
                             EjNameRule rule)
{
    if (headerBlock)
        return StoreText(dataFile, journalName, *headerBlock, rule);

    EjStoreResult result;
    CJexOutsideLibrary library(EjConverter::kLibraryFile);
    if (!library.Loaded()) {
        result.message = std::string(EjConverter::kLibraryFile) + " loading failed.";
        return result;
    }
    const auto entry = library.Entry<JrnXlEntry>("JrnXl");
    if (!entry) {
        result.message = "JrnXl No Entry";
        return result;
    }
    // The text journal is made under a name of this run's own beside the data file, and then
    // takes its name in one step.
    std::string made = JexTempNamePattern(FolderOf(dataFile), "journal");
    // mkostemp makes the file at once under a unique name, so no other collection can take it
    // between choosing and use. It is closed because the library is given only its path.
    const int fd = ::mkostemp(made.data(), O_CLOEXEC);
    if (fd < 0) {
        result.message = "The journal cannot be stored as " + journalName + ".\n" + JexWriteErrorText(errno);
        return result;
    }
    ::close(fd);
    const int converted = entry(dataFile.c_str(), made.c_str(), profilePath.c_str());
    library.Release();
    // After a failed conversion the half-made journal is removed, and the data file stays where it
    // was.
    if (converted != 0) {
        ::unlink(made.c_str());
        result.message = "The journal data cannot be converted: " + Converted(converted) + ".";
        return result;
    }
    const std::optional<std::string> name = Place(made, journalName, rule);
    if (!name) {
        const int error = errno;
        ::unlink(made.c_str());
        result.message = "The journal cannot be stored as " + journalName + ".\n" + JexWriteErrorText(error);
        return result;
    }
    result.stored = true;
    result.storedAs = *name;
    const std::string companion = EjCompanionName(*name);
    // The journal already counts as stored, so a failed rename here only adds a message about the
    // raw data.
    if (::rename(dataFile.c_str(), companion.c_str()) != 0)
        result.message = "The journal's raw data cannot be kept as " + companion + ".";
    return result;
}

std::optional<std::string> EjReadDataFile(const std::string& path, std::string& problem)
{
    // Without O_NONBLOCK a FIFO would wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = "The journal data cannot be read.\n" + JexWriteErrorText(errno);
        return std::nullopt;
    }
    struct stat st {};
    // fstat looks at the opened file itself, so the kind and size checked are those of the file
    // then read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem = "The journal data is no file that can be read.";
        return std::nullopt;
    }
    // The size is checked before a buffer of that size is made.
    if (std::uint64_t(st.st_size) > kJrnMaxDataBytes) {
        ::close(fd);
        problem = "The journal data is too large (" + std::to_string(st.st_size) + " bytes; a journal has at most " +
                  std::to_string(kJrnMaxDataBytes >> 20) + " MiB).";
        return std::nullopt;
    }
    std::string bytes(std::size_t(st.st_size), '\0');
    std::size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            problem = "The journal data cannot be read.\n" + JexWriteErrorText(errno);
            ::close(fd);
            return std::nullopt;
        }
        // A file that shrank after fstat ends the loop early, and the buffer is cut to what was
        // read. Bytes added after fstat are not read.
        if (n == 0)
            break;
        have += std::size_t(n);
    }
    ::close(fd);
    bytes.resize(have);
    return bytes;
}

std::optional<std::string> EjKeepDataFile(const std::string& dataFile, const std::string& first)
{
    // Example: with "FILE0058P.DAT" already kept, the data goes to "FILE0058P_2.DAT".
    return Place(dataFile, first, EjNameRule::NextFree);
}
