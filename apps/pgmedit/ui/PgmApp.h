#pragma once
// The program editor's start-up: checks the model profile, takes the file from the command line
// or the file dialog, chooses the editor by the file's screen type and opens the document in
// its main window.

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMainWindow;

// The window of the file's editor, shown and placed; nothing when the program is to end (every
// reason was told to the operator). args are the command-line arguments after the program name.
std::unique_ptr<QMainWindow> PgmStartEditor(const std::vector<std::string>& args);

// Opens a program file in a new main window without the start-up's checks and dialog; nothing,
// after the message, when the document cannot be opened.
std::unique_ptr<QMainWindow> PgmOpenProgramEditor(const std::string& path, const std::string& comment,
                                                  bool allFields);

// Opens a tax file in the tax table editor's main window; nothing, after the message, when it
// cannot be opened.
std::unique_ptr<QMainWindow> PgmOpenTaxEditor(const std::string& path, const std::string& comment, bool allFields);

// Opens a logo file in the graphic logo editor's main window. The comment, when given, replaces
// the one the file carries.
std::unique_ptr<QMainWindow> PgmOpenLogoEditor(const std::string& path, const std::optional<std::string>& comment,
                                               bool allFields);
