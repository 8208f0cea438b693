#pragma once
// Jex_Convert: the conversions of the graphic logo, touch key and sound screens without a
// window, so that a head office can script them for many branches.
//
//   Jex_Convert touchkeys [--file 910|909] [--model MODEL] --out DIR BITMAP...
//   Jex_Convert logo [--file N] [--size WIDTHxHEIGHT] [--type 1|0] [--definition FILE]
//                    [--model MODEL] --out DIR BITMAP
//   Jex_Convert sound [--model MODEL] --out DIR WAV...        ("-" leaves a sound empty)
//   Jex_Convert reverse [--out DIR] FILE
//
// The model decides the data file layout as on the screens ("MZ4150" or another). Exit status:
// 0 when everything was converted, 1 when nothing was written, 2 for a wrong command line,
// 3 when the file was written but some input files were left out (each is reported).

#include <ostream>
#include <string>
#include <vector>

enum JexConvertExit { kConvertOk = 0, kConvertFailed = 1, kConvertUsage = 2, kConvertPartly = 3 };

int JexConvertMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
