#pragma once
// The conversion behind the library's entry, on bytes: bitmap and definition in, the whole ECR
// data file out. Result as BmpMono's.

#include "EcrDataFile.h"

#include <string>
#include <string_view>

int BmpMonoConvert(std::string_view bitmap, std::string_view definition, int width, int height, int type,
                   const EcrStamp& stamp, std::string& file);

// Largest logo side the library accepts.
inline constexpr int kBmpMonoMaxSide = 4096;
