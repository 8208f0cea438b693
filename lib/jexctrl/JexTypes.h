#pragma once
// Shapes of the lists that cross the library boundary: they keep insertion order and grow at
// the end. Text is 8-bit bytes, never re-encoded.

#include <cstdint>
#include <string>
#include <vector>

using CStringList = std::vector<std::string>;
using CWordArray = std::vector<std::uint16_t>;
using CDWordArray = std::vector<std::uint32_t>;
