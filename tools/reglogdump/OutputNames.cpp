/*
 * Builds the names of the report files: BaseName cuts the extension off the analysed file's name,
 * and each of the other four functions appends its own fixed suffix to the base it is given.
 */
#include "OutputNames.h"

namespace OutputNames {

std::string BaseName(std::string_view input)
{
    const std::size_t slash = input.find_last_of('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = input.find_last_of('.');
    // A dot before nameStart lies in a folder name, and a dot at nameStart is a hidden file's
    // leading dot. So "a.b/LOG" and "logs/.cfg" are kept whole, while "d/LOG.TXT" gives "d/LOG".
    if (dot == std::string_view::npos || dot <= nameStart)
        return std::string(input);
    return std::string(input.substr(0, dot));
}

std::string Csv(std::string_view base)
{
    return std::string(base) + ".csv";
}

std::string MemoryAllocation(std::string_view base)
{
    return std::string(base) + "_PGM5.txt";
}

std::string Network(std::string_view base)
{
    return std::string(base) + "_NETWORK.txt";
}

std::string ExtractText(std::string_view base)
{
    return std::string(base) + "_F999.txt";
}

} // namespace OutputNames
