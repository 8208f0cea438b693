#include "EjStore.h"

#include "EjRules.h"
#include "JexPath.h"
#include "JrnXlApi.h"

#include <QFile>
#include <QLibrary>
#include <QSaveFile>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

std::string& ChosenLibrary()
{
    static std::string path;
    return path;
}

bool WriteWhole(const std::string& path, const std::string& bytes)
{
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool MoveOver(const std::string& from, const std::string& to)
{
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return !error;
}

std::string Converted(int result)
{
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

} // namespace

void EjConverter::SetLibraryPath(const std::string& path) { ChosenLibrary() = path; }
std::string EjConverter::LibraryPath() { return ChosenLibrary(); }

EjStoreResult EjStoreJournal(const std::string& dataFile, const std::string& journalName,
                             const std::string& profilePath, const std::optional<std::string>& headerBlock)
{
    EjStoreResult result;
    const std::string companion = EjCompanionName(journalName);
    if (headerBlock) {
        // The header block first: should it fail, the data file stays and nothing is replaced.
        if (!WriteWhole(companion, *headerBlock) || !MoveOver(dataFile, journalName)) {
            result.message = "The journal cannot be stored as " + journalName + ".";
            return result;
        }
        result.stored = true;
        return result;
    }

    QStringList candidates;
    if (!ChosenLibrary().empty()) {
        candidates << QFile::decodeName(QByteArray::fromStdString(ChosenLibrary()));
    } else {
        const std::string folder = JexProgramFolder();
        if (!folder.empty())
            candidates << QFile::decodeName(QByteArray::fromStdString(JexJoinPath(folder, EjConverter::kLibraryFile)));
        candidates << QString::fromLatin1(EjConverter::kLibraryFile);
    }
    std::unique_ptr<QLibrary> library;
    for (const QString& candidate : candidates) {
        library = std::make_unique<QLibrary>(candidate);
        if (library->load())
            break;
        library.reset();
    }
    if (!library) {
        result.message = std::string(EjConverter::kLibraryFile) + " loading failed.";
        return result;
    }
    const auto entry = reinterpret_cast<JrnXlEntry>(library->resolve("JrnXl"));
    if (!entry) {
        library->unload();
        result.message = "JrnXl No Entry";
        return result;
    }
    const int converted = entry(dataFile.c_str(), journalName.c_str(), profilePath.c_str());
    if (converted != 0) {
        library->unload();
        result.message = "The journal data cannot be converted: " + Converted(converted) + ". It stays in the journal folder as " +
                         kEjDataFile + ".";
        return result;
    }
    if (!MoveOver(dataFile, companion)) {
        library->unload();
        result.message = "The journal's raw data cannot be kept as " + companion + ".";
        result.stored = true;
        return result;
    }
    library->unload();
    result.stored = true;
    return result;
}
