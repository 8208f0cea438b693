#pragma once
// The logo conversion library: turns a 1-, 4-, 8-, 24- or 32-bit bitmap into the monochrome
// ECR data file of a print logo or graphic message.
//
//   int BmpMono(bitmap path, output path, definition path, 0, width, height, type)
//
// The definition file is the header of the ECR data file to write (168 bytes for the
// upper-case layout, 191 for the lower-case one, as any ECR data file starts): the library
// takes the layout, the file number and the field identifier from it and writes a fresh header
// with the current time, the record size and the record count of the picture. The picture is
// fitted into width × height dots (scaled down keeping its proportions, never enlarged,
// centred on white) and turned black and white by error diffusion. Type 1 writes one record
// per dot column (left to right, height ÷ 8 bytes rounded up, the top dot in the high bit);
// type 0 one record per dot row (top to bottom, width ÷ 8 bytes rounded up, the left dot in the
// high bit). The output file is replaced at once, never left half-written.
//
// Result: 0 or more (the number of data bytes written) on success, a negative BmpMonoError.

#ifdef __cplusplus
extern "C" {
#endif

enum BmpMonoError {
    BMPMONO_BAD_ARGUMENT = -1,
    BMPMONO_BITMAP_UNREADABLE = -2,
    BMPMONO_BITMAP_UNSUPPORTED = -3,
    BMPMONO_DEFINITION_BAD = -4,
    BMPMONO_WRITE_FAILED = -5,
};

__attribute__((visibility("default"))) int BmpMono(const char* bitmapPath, const char* outputPath,
                                                   const char* definitionPath, int reserved, int width, int height,
                                                   int type);

#ifdef __cplusplus
}
#endif
