#pragma once
// The print logo: a monochrome picture kept as dot columns (one record per column, left to
// right, the top dot in the most significant bit of a column's first byte, a set bit printing
// black) or, for the graphic message, as dot rows (one record per row, top row first, the
// leftmost dot in the most significant bit). This module converts a picture into those records
// and turns the column form back into a 1-bit bitmap.

#include "BmpImage.h"
#include "EcrDataFile.h"

#include <string>
#include <string_view>

enum class LogoOrder { Columns, Rows };

// A picture fitted into width × height dots (scaled down keeping its proportions, never
// enlarged, centred on white) and turned black and white by error diffusion; then packed as
// records of the given order. The record size is the bytes of one column or row.
struct LogoRecords {
    std::uint32_t recordSize = 0;
    std::uint32_t recordCount = 0;
    std::string data;
};
LogoRecords ConvertLogo(const RgbImage& picture, int width, int height, LogoOrder order);

// How the reverse conversion reads the data part.
struct LogoGeometry {
    int recordSize = 13;   // bytes of one record
    int records = 432;     // records of a logo
    bool doubleHeight = false;  // a column takes two records
};

enum class LogoReadResult { Bitmap, NoData, Failed };

// The 1-bit bitmap of a logo file. NoData when the file ends at its header blocks; Failed for
// a file longer than a logo (unless double height) or cut short within the data.
LogoReadResult DecodeLogoFile(std::string_view file, EcrLayout layout, const LogoGeometry& geometry, std::string& bitmap);

// "BMP%03d.BMP"
std::string LogoBitmapName(int number);
