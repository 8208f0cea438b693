/*
 * Runs one conversion step by step and stops at the first failure with exactly one message. It
 * checks the program folder and the definition file, loads the library, removes the old data file,
 * calls the library's entry, and packs the data file into the RAC package. On success, messages
 * stays empty and racPath is set.
 */
#include "GmsgConvert.h"

#include "JexOutsideLibrary.h"
#include "RacFile.h"

#include <system_error>

namespace {

// The library's entry: bitmap, data file to write, logo definition, 0, width, height, type flag.
using BmpMonoEntry = int (*)(char*, char*, char*, int, int, int, int);

// The library takes its paths as writable 8-bit texts; each gets its own copy.
std::vector<char> Text(const std::filesystem::path& path)
{
    // native() gives the 8-bit form of the path; the trailing zero makes it a C text for the
    // library.
    const std::string bytes = path.native();
    std::vector<char> text(bytes.begin(), bytes.end());
    text.push_back('\0');
    return text;
}

bool DefinitionPresent(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    // file_size reports through error instead of throwing. Any error counts as an absent file, as
    // does any size other than 168.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return !error && size == kGmsgDefinitionSize;
}

GmsgMsg MessageOf(RacPackResult result)
{
    switch (result) {
    case RacPackResult::TmpOpenError:
        return GmsgMsg::TmpOpenError;
    case RacPackResult::TmpReadError:
        return GmsgMsg::TmpReadError;
    case RacPackResult::RacWriteError:
    // Ok is never passed here. RacWriteError shares the final return, which also covers any value
    // outside the enum.
    case RacPackResult::Ok:
        break;
    }
    return GmsgMsg::RacWriteError;
}

} // namespace

GmsgConversion GmsgConvertAndPack(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& bitmapPath, const std::string& bitmapName)
{
    GmsgConversion result;
    if (programFolder.empty()) {
        result.messages.push_back(GmsgMsg::NoModulePath);
        return result;
    }
    const std::filesystem::path definition = programFolder / kGmsgDefinitionFile;
    const std::filesystem::path temporary = programFolder / kGmsgTemporaryFile;
    if (!DefinitionPresent(definition)) {
        result.messages.push_back(GmsgMsg::NoDefinition);
        return result;
    }

    // From the program folder first, as the program folder holds the working files too.
    CJexOutsideLibrary library(kGmsgLibraryFile, programFolder.string());
    // The library is already loaded at this point, but an empty bitmap path is still reported
    // before a failed load.
    if (bitmapPath.empty()) {
        result.messages.push_back(GmsgMsg::NoBitmap);
        return result;
    }
    if (!library.Loaded()) {
        result.messages.push_back(GmsgMsg::LibraryNotLoaded);
        return result;
    }
    const auto entry = library.Entry<BmpMonoEntry>("BmpMono");
    if (!entry) {
        result.messages.push_back(GmsgMsg::EntryNotFound);
        return result;
    }

    // Whatever an earlier conversion left must not pass for this bitmap's picture.
    std::error_code removeError;
    // With an error_code, removing a file that does not exist is not an error, so only a real
    // failure to remove stops here.
    std::filesystem::remove(temporary, removeError);
    if (removeError) {
        result.messages.push_back(GmsgMsg::TmpOpenError);
        return result;
    }
    std::vector<char> bitmapText = Text(bitmapPath);
    std::vector<char> temporaryText = Text(temporary);
    std::vector<char> definitionText = Text(definition);
    // The picture size comes from RacFile.h (384 by 392). The other two numbers are passed as 0.
    const int converted = entry(bitmapText.data(), temporaryText.data(), definitionText.data(), 0,
                                int(kRacPictureWidth), int(kRacPictureHeight), 0);
    // The library is released before packing, so it is not held while the package is written.
    library.Release();
    // Only a negative result is a failure; zero and positive results go on to packing.
    if (converted < 0) {
        result.messages.push_back(GmsgMsg::LibraryFailed);
        return result;
    }

    const std::filesystem::path rac = programFolder / (bitmapName + ".RAC");
    const RacPackResult packed = RacPackFile(temporary, rac);
    if (packed != RacPackResult::Ok) {
        result.messages.push_back(MessageOf(packed));
        return result;
    }
    result.racPath = rac;
    return result;
}
