/*
 * Turns bitmap bytes and a definition header into a complete ECR data file in memory.
 * ReadDefinition recovers the layout, file number and field identifier from the definition, and
 * DecodeBmp turns the bitmap into an RGB picture. ConvertLogo then produces the records, and the
 * header is rebuilt with their record size and count and the given stamp before the records are
 * appended.
 */
#include "BmpMonoConvert.h"

#include "BmpImage.h"
#include "BmpMono.h"
#include "LogoDatFile.h"

namespace {

// The definition: an ECR data file header; its records are not needed, only its blocks.
bool ReadDefinition(std::string_view definition, EcrDataHeader& header)
{
    // Even the shorter upper-case header length is needed before the layout tag can be read; a
    // 167-byte definition fails here.
    if (definition.size() < kEcrDataOffsetUpper)
        return false;
    // Any byte other than 'h' at the tag position selects the upper-case layout, so junk input is
    // read as upper-case and rejected later by ReadEcrDataFile.
    const bool upper = definition[kEcrLayoutTagAt] != 'h';
    const std::size_t size = upper ? kEcrDataOffsetUpper : kEcrDataOffsetLower;
    if (definition.size() < size)
        return false;
    std::string blocks(definition.substr(0, size));
    // Read the blocks as those of a file without records: record size and count 0, the byte
    // between them 1 as in every file.
    const std::size_t f = EcrFBlockAt(upper);
    // This zeroes everything from the record-size field to the header's end, except the one byte
    // set to 1. Without it, the definition's own counts would make the reader expect records the
    // definition does not have.
    for (std::size_t i = f + kEcrFRecordSizeAt; i < size; ++i)
        blocks[i] = i == f + EcrFOneAt(upper) ? 1 : 0;
    EcrDataView view;
    if (ReadEcrDataFile(blocks, view) != EcrReadError::None)
        return false;
    header = view.header;
    return true;
}

} // namespace

int BmpMonoConvert(std::string_view bitmap, std::string_view definition, int width, int height, int type,
                   const EcrStamp& stamp, std::string& file)
{
    // The output is emptied first, so every error return leaves it empty.
    file.clear();
    if (width <= 0 || height <= 0 || width > kBmpMonoMaxSide || height > kBmpMonoMaxSide || (type != 0 && type != 1))
        return BMPMONO_BAD_ARGUMENT;
    EcrDataHeader header;
    if (!ReadDefinition(definition, header))
        return BMPMONO_DEFINITION_BAD;
    RgbImage picture;
    switch (DecodeBmp(bitmap, picture)) {
    case BmpError::None:
        break;
    case BmpError::NotBitmap:
    case BmpError::Truncated:
    case BmpError::BadColourTable:
        return BMPMONO_BITMAP_UNREADABLE;
    case BmpError::Unsupported:
    case BmpError::BadSize:
        return BMPMONO_BITMAP_UNSUPPORTED;
    }
    const LogoRecords records = ConvertLogo(picture, width, height, type == 1 ? LogoOrder::Columns : LogoOrder::Rows);
    header.recordSize = records.recordSize;
    header.recordCount = records.recordCount;
    header.stamp = stamp;
    // The return is the records' byte count; the header length is excluded.
    file = BuildEcrDataHeader(header) + records.data;
    return static_cast<int>(records.data.size());
}
