#pragma once
// The program the desktop offers for ".bmp" files: the default application of image/bmp
// ("xdg-mime query default image/bmp"), whose desktop entry is looked up in the XDG data
// folders; its Exec line without the field codes (%f, %u, ...) is the command. A caller runs
// it with the file's path in double quotation marks after one blank.

#include <string>
#include <string_view>
#include <vector>

// Commands longer than this are refused rather than cut.
inline constexpr std::size_t kBmpEditorRoom = 260;

// True and the command when the desktop has an application for image/bmp; false (command
// emptied) when it has none, or when it cannot be asked.
bool FindBmpEditor(std::string& command);

// The steps, each testable on its own.
namespace bmpeditor {

// The desktop entry name that "xdg-mime query default image/bmp" prints; empty when the
// program is missing, fails or prints nothing. The program is found through PATH.
std::string QueryDefaultDesktopId();

// $XDG_DATA_HOME (or ~/.local/share), then each folder of $XDG_DATA_DIRS (or
// /usr/local/share:/usr/share), in the order the desktop searches them.
std::vector<std::string> DataDirs();

// The path of the desktop entry of that name in the first data folder that has one, with the
// "-" of the name standing for a sub-folder of "applications" where such a folder exists;
// empty when there is none. A name that could lead out of the folder is refused.
std::string FindDesktopFile(std::string_view desktopId, const std::vector<std::string>& dataDirs);

// The command of a desktop entry's text: the Exec key of its [Desktop Entry] group, with the
// escapes of the entry's text undone and its field codes dropped; empty when there is none.
std::string CommandFromDesktopEntry(std::string_view entry);

// The lookup over given inputs: the desktop entry name and the data folders.
bool FindBmpEditorIn(std::string_view desktopId, const std::vector<std::string>& dataDirs, std::string& command);

} // namespace bmpeditor
