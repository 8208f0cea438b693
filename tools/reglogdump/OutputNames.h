#pragma once
// Names of the report files, made from the name of the analysed file.

#include <string>
#include <string_view>

namespace OutputNames {

// The input name without its extension (the part of the last name from its last "." on).
// Dots in folder names and the leading dot of a hidden file's name begin no extension.
[[nodiscard]] std::string BaseName(std::string_view input);

[[nodiscard]] std::string Csv(std::string_view base);            // base + ".csv"
[[nodiscard]] std::string MemoryAllocation(std::string_view base); // base + "_PGM5.txt"
[[nodiscard]] std::string Network(std::string_view base);        // base + "_NETWORK.txt"
[[nodiscard]] std::string ExtractText(std::string_view base);    // base + "_F999.txt"

} // namespace OutputNames
