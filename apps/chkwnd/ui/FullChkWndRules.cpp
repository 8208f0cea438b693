/*
 * Holds the designer's rules that need no window. ReadScreen and WriteScreen use CDefScrInfo on
 * the check-window screen entry: the rectangle is stored under the position mask, and the
 * classic-editor switch under the select mask, matched by OldEditorWanted. CopyBitmaps carries out
 * Browse through a caller-supplied question. CMsgBoxPrompt routes the model's messages and
 * questions to message boxes owned by m_owner.
 */
#include "FullChkWndRules.h"

#include "CDefScrInfo.h"
#include "CJexMsgBox.h"
#include "ChkFileIo.h"
#include "JexDisplayText.h"
#include "JexPath.h"

#include <cstdio>
#include <strings.h>

namespace FullChkWnd {

// This is a case-sensitive suffix test: "A1V0101" is true, and any string shorter than the switch
// is false.
bool OldEditorWanted(const std::string& selectString)
{
    const std::string_view tail(kOldEditorSwitch);
    return selectString.size() >= tail.size() && selectString.compare(selectString.size() - tail.size(), tail.size(), tail) == 0;
}

StoredScreen ReadScreen()
{
    StoredScreen screen;
    _ScreenDefinition_InterfaceTable table;
    // When the entry cannot be read, the default StoredScreen is returned, with oldEditor false.
    if (CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_CHKWND, table)) {
        if (table.mask & DEFSCR_MASK_POSITION)
            screen.rect = table.rect;
        // The switch counts only when the select mask says the select string is present.
        screen.oldEditor = (table.mask & DEFSCR_MASK_SELECT) && OldEditorWanted(table.selectString);
    }
    return screen;
}

// A negative left or top moves the origin to 0 and keeps the size. For example {-10, 5, 300, 200}
// becomes {0, 0, 310, 195} and is then widened to {0, 0, 600, 400}.
_ScreenDefinition_Rect StoredRect(_ScreenDefinition_Rect rect)
{
    if (rect.left < 0 || rect.top < 0) {
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        rect.left = 0;
        rect.top = 0;
        rect.right = width;
        rect.bottom = height;
    }
    if (rect.right - rect.left < 600)
        rect.right = rect.left + 600;
    if (rect.bottom - rect.top < 400)
        rect.bottom = rect.top + 400;
    return rect;
}

// The mask is built from scratch: the position is always written, and the select string only when
// toOldEditor is set.
bool WriteScreen(const _ScreenDefinition_Rect& rect, bool toOldEditor)
{
    _ScreenDefinition_InterfaceTable table;
    table.mask = DEFSCR_MASK_POSITION;
    table.rect = StoredRect(rect);
    if (toOldEditor) {
        table.mask |= DEFSCR_MASK_SELECT;
        table.selectString = kOldEditorSwitch;
    }
    return CDefScrInfo().SetScrIFTab(nullptr, DEFSCR_SCREEN_CHKWND, table);
}

// update has three states: -1 means not asked, 1 overwrite, 0 skip. The question is asked at most
// once, at the first existing target, and the answer holds for the rest. Files that fail to read
// or replace are not counted and do not stop the loop.
int CopyBitmaps(const std::vector<std::string>& files, const std::string& folder,
                const std::function<bool()>& askUpdate)
{
    int copied = 0;
    bool first = true;
    int update = -1;   // not asked yet
    for (const std::string& file : files) {
        const std::size_t slash = file.find_last_of('/');
        std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
        // The empty background is skipped before the first-file test, so it never counts as the
        // first file.
        if (::strcasecmp(name.c_str(), ChkWnd::kEmptyBackground) == 0)
            continue;
        if (name.size() < 4 || ::strcasecmp(name.c_str() + name.size() - 4, ".bmp") != 0)
            name += ".bmp";
        const std::string target = JexJoinPath(folder, name);
        // Only the first remaining file decides this, after ".bmp" has been added. If that file is
        // already the target, nothing is copied, not even the other files.
        if (first && JexNormalisePath(target) == JexNormalisePath(file))
            return 0;   // chosen in the folder itself
        first = false;
        if (JexNormalisePath(target) == JexNormalisePath(file))
            continue;
        if (ChkWnd::FileExists(target)) {
            if (update < 0)
                update = askUpdate() ? 1 : 0;
            if (update == 0)
                continue;
        }
        std::string bytes;
        std::string error;
        if (ChkWnd::ReadFileBytes(file, bytes) && ChkWnd::ReplaceFile(target, bytes, error))
            ++copied;
    }
    return copied;
}

std::string Caption(const std::string& branch, const std::string& model)
{
    return "Full Check Window - " + branch + " (" + model + ")";
}

// The text and caption pass through JexToDisplay before display, and the message kind selects the
// box.
void CMsgBoxPrompt::Message(ChkWnd::MsgKind kind, const std::string& text, const std::string& caption)
{
    const QString message = JexToDisplay(text);
    const QString title = JexToDisplay(caption);
    switch (kind) {
    case ChkWnd::MsgKind::Error: CJexMsgBox::Error(m_owner, message, title); break;
    case ChkWnd::MsgKind::Warning: CJexMsgBox::Warning(m_owner, message, title); break;
    case ChkWnd::MsgKind::Information: CJexMsgBox::Information(m_owner, message, title); break;
    }
}

bool CMsgBoxPrompt::Ask(const std::string& text)
{
    // Any answer other than Yes counts as no.
    return CJexMsgBox::Question(m_owner, JexToDisplay(text)) == QMessageBox::Yes;
}

} // namespace FullChkWnd
