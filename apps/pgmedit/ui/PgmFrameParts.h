#pragma once
// What the main windows of the tax table and logo editors share with the program editor's: an
// action with its accelerator, the information bar (branch, ECR type, file), the window's
// placement kept in the screen definition, and the version box.

#include <QKeySequence>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

// An action named for tests, in the menu or (without one) on the window itself.
QAction* PgmAddAction(QWidget* owner, QMenu* menu, const char* name, const QString& text, const QKeySequence& key);
// The version box of Ctrl+A and the key Ctrl+H that does nothing.
void PgmAddCommonActions(QMainWindow* frame);
// The bar at the top: "Branch Name : ", "ECR type : ", "File Name : ".
void PgmAddInformationBar(QMainWindow* frame, const std::string& fileName);
// Places the window where the editor was last closed (or at its first-start place) and shows it.
void PgmShowPlaced(QMainWindow* frame);
// Whether a file changed on disk by another program since it was opened is to be replaced by the
// editor's changes: the operator is asked, No being the default.
bool PgmAskReplaceChangedFile(QWidget* owner, const std::string& fileName);
// Before the document goes (the window closes, another file opens): "Save changes to <file>?"
// with Yes, No and Cancel. True when the editor may go on: No, or Yes and the save succeeded.
bool PgmAskSaveChanges(QWidget* owner, const std::string& fileName, const std::function<bool()>& save);
// Stores the window's place and, when given, the editor's font value; nothing else of the
// screen's settings is written.
void PgmStorePlacement(QMainWindow* frame, std::optional<int> fontValue = std::nullopt);
