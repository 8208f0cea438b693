#pragma once
// The classic editor's main window (Tablemap::CMainFrame; the graphic message sender has a main
// frame of the same name, hence the namespace and this file's name): its menus and toolbar over
// the view, the window title with the branch and model, and the exit that stores its place (and
// "Chage to new") in screen 12.

#include "CChkWndModel.h"

#include <QMainWindow>

#include <map>

class CTablemapView;
class QAction;

namespace Tablemap {

class CTablemapDoc;

// Command ids of the editor's menus and toolbar.
enum TablemapCommand : int {
    ID_FILE_NEW = 57600, ID_FILE_OPEN = 57601, ID_FILE_SAVE = 57603, ID_APP_EXIT = 57665, ID_APP_ABOUT = 57664,
    ID_CHANGE_TO_NEW = 32841, ID_EDIT_DELETE = 32773, ID_CLEAR_SCREEN = 32774, ID_BACKGROUND = 32775,
    ID_DRAW_BACKGROUND = 32780, ID_DRAW_TABLES = 32781, ID_DRAW_KEYS = 32782, ID_DRAW_ICONS = 32783,
    ID_CONVERT = 32785, ID_PLACE_RECT = 32786, ID_PLACE_ROUND = 32787, ID_SYSTEM_FUNCTIONS = 32788,
    ID_EXISTING_FUNCTIONS = 32789, ID_PLACE_BITMAPS = 32790, ID_SELECT_BACKGROUND = 32794,
    ID_NEXT_OBJECT = 32801, ID_SELECTION_MODE = 32802, ID_DISPLAY_ECR_IMAGE = 32839,
    ID_EDIT_CUT = 57635, ID_EDIT_COPY = 57634, ID_EDIT_PASTE = 57637,
};

// Messages of the editor's files on the message-box service.
class CTablemapPrompt : public ChkWnd::IChkWndPrompt {
public:
    void SetOwner(QWidget* owner) { m_owner = owner; }
    void Message(ChkWnd::MsgKind kind, const std::string& text, const std::string& caption) override;
    bool Ask(const std::string& text) override;

private:
    QWidget* m_owner = nullptr;
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CTablemapDoc& session, QWidget* parent = nullptr);

    CTablemapView* View() const { return m_view; }
    // The action of a command id (for the toolbar, the menus and the tests).
    QAction* Command(int id) const;
    void OnChangeToNew();
    void OnAppAbout();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* AddCommand(QMenu* menu, int id, const QString& text, bool checkable = false);
    void SyncSwitches();

    CTablemapDoc& m_session;
    CTablemapView* m_view = nullptr;
    std::map<int, QAction*> m_commands;
    bool m_exited = false;
};

} // namespace Tablemap
