#pragma once
// The designer's rules that need no window: the switch to the classic editor kept in the screen
// definition, the window rectangle stored on exit, the copying of Browse, and the messages
// shown through the screens library's message-box service.

#include "CChkWndModel.h"
#include "ScreenDefinitionRecords.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace FullChkWnd {

inline constexpr char kOldEditorSwitch[] = "V0101";
inline constexpr char kClassicEditor[] = "Jex_Tablemap";

// True when the stored selection asks for the classic editor (it ends with "V0101").
bool OldEditorWanted(const std::string& selectString);
// Screen 12 as read at start: the switch and the stored window rectangle.
struct StoredScreen {
    bool oldEditor = false;
    _ScreenDefinition_Rect rect;
};
StoredScreen ReadScreen();
// The window rectangle as it is stored: a negative left or top becomes 0 (both), and the window
// is at least 600 x 400.
_ScreenDefinition_Rect StoredRect(_ScreenDefinition_Rect rect);
// Writes screen 12 on exit: the rectangle, and the switch when the operator asked for the old
// editor; false when the screen definition cannot be written.
bool WriteScreen(const _ScreenDefinition_Rect& rect, bool toOldEditor);

// Browse: copies bitmaps into a folder. "Aempty.bmp" is never copied; files chosen inside the
// folder itself copy nothing; an existing target is overwritten only when askUpdate (asked once)
// says yes. Returns the number of files copied.
int CopyBitmaps(const std::vector<std::string>& files, const std::string& folder,
                const std::function<bool()>& askUpdate);

// The caption of the main window.
std::string Caption(const std::string& branch, const std::string& model);

// The model's prompt on the message-box service.
class CMsgBoxPrompt : public ChkWnd::IChkWndPrompt {
public:
    explicit CMsgBoxPrompt(QWidget* owner) : m_owner(owner) {}
    void SetOwner(QWidget* owner) { m_owner = owner; }
    void Message(ChkWnd::MsgKind kind, const std::string& text, const std::string& caption) override;
    bool Ask(const std::string& text) override;

private:
    QWidget* m_owner;
};

} // namespace FullChkWnd
