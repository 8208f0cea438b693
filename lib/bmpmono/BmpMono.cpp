/*
 * Exported C entry point. It checks the paths, reads the definition and then the bitmap from disk,
 * and converts them with the current time stamp. The output is written only after conversion
 * succeeds, so every earlier failure returns before the output path is touched.
 */
#include "BmpMono.h"

#include "BmpMonoConvert.h"
#include "ConvFileIo.h"

extern "C" int BmpMono(const char* bitmapPath, const char* outputPath, const char* definitionPath, int /*reserved*/,
                       int width, int height, int type)
{
    if (bitmapPath == nullptr || outputPath == nullptr || definitionPath == nullptr || *outputPath == '\0')
        return BMPMONO_BAD_ARGUMENT;
    std::string definition;
    if (!ConvReadFile(definitionPath, definition, 4096))
        return BMPMONO_DEFINITION_BAD;
    std::string bitmap;
    if (!ConvReadFile(bitmapPath, bitmap))
        return BMPMONO_BITMAP_UNREADABLE;
    std::string file;
    const int result = BmpMonoConvert(bitmap, definition, width, height, type, EcrStampNow(), file);
    if (result < 0)
        return result;
    // On success it returns the converter's count of data bytes, not the size of the whole file.
    return ConvWriteFile(outputPath, file) ? result : BMPMONO_WRITE_FAILED;
}
