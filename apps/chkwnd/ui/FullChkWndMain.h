#pragma once
// The program Jex_FullChkWnd: the designer window, the switch to the classic editor, and
// "--convert", which makes a branch's ECR files from a layout file without a window.

#include <string>
#include <vector>

namespace FullChkWnd {

struct ConvertOptions {
    std::string layout;
    int imageType = 796;
    std::string branch;   // empty: the current branch
};

// Reads "--convert LAYOUT.pan [--type N] [--branch NAME]"; false with an error text otherwise.
bool ParseConvertArgs(const std::vector<std::string>& args, ConvertOptions& options, std::string& error);

// Converts a layout for a branch on the console; 0 when the files were written.
int ConsoleConvert(const ConvertOptions& options);

// Starts the classic editor beside this program (or in the current folder); false when it cannot be.
bool StartClassicEditor();

int Main(int argc, char** argv);

} // namespace FullChkWnd
