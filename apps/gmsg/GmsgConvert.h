#pragma once
// Conversion and packing: a bitmap becomes the ECR's user graphic message through the logo
// conversion library, and the library's data file becomes a RAC package in the program folder.
//
// The working files lie in the program folder: the logo definition "FILE969.HAD" (exactly 168
// bytes) handed to the library, the library's data file "FILE969.TMP", and the package named
// after the bitmap ("LOGO.BMP" gives "LOGO.RAC").
//
// The data file is removed before the library is called, and a library that cannot be loaded,
// lacks its entry or reports a failure ends the conversion after its message: a package is only
// ever built from what the library wrote for this bitmap, never from a data file an earlier
// conversion left behind.

#include "GmsgMessages.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kGmsgDefinitionFile = "FILE969.HAD";
inline constexpr const char* kGmsgTemporaryFile = "FILE969.TMP";
inline constexpr const char* kGmsgLibraryFile = "libJexBmpMono.so";
inline constexpr std::uintmax_t kGmsgDefinitionSize = 168;

struct GmsgConversion {
    std::vector<GmsgMsg> messages;                // the boxes to show, in order
    std::optional<std::filesystem::path> racPath;  // the package written, when one was
};

// programFolder empty: the program's own folder could not be found.
GmsgConversion GmsgConvertAndPack(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& bitmapPath, const std::string& bitmapName);
