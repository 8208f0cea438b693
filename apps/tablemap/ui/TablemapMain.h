#pragma once
// The program Jex_Tablemap: settings and folders first, then the main window.

namespace Tablemap {

int Main(int argc, char** argv);

} // namespace Tablemap
