#pragma once
// What the classic editor's canvas decides without a window: the object list, the selection and
// its stepping through stacked objects, placing keys and tables with the mouse, the drops from the
// side lists, Cut, Copy and Paste, the display switches and the background. The view turns mouse
// and menu events into these calls and shows the messages they name.

#include "TablemapObject.h"

#include <optional>
#include <vector>

namespace Tablemap {

// Why something was not done; the view shows the matching message.
enum class EditResult { Done, Nothing, TooMany, Outside, Overlap };

class CTablemapEditor {
public:
    CTablemapEditor(int canvasWidth = 1024, int canvasHeight = 768) : m_width(canvasWidth), m_height(canvasHeight) {}

    int CanvasWidth() const { return m_width; }
    int CanvasHeight() const { return m_height; }

    // The table file's record count read at start; 90, 150 or 240 limit keys and tables to a third.
    void SetTableRecordCount(int count) { m_recordCount = count; }
    int Limit() const;
    int FunctionCount() const;

    std::vector<TmObject>& Objects() { return m_objects; }
    const std::vector<TmObject>& Objects() const { return m_objects; }
    int Selected() const { return m_selected; }
    const TmObject* SelectedObject() const;
    void Select(int index) { m_selected = index >= 0 && index < static_cast<int>(m_objects.size()) ? index : -1; }

    // The first object (in list order, or after the one found last when stepping) whose
    // rectangle widened by 3 contains the point; -1 for none.
    int HitTest(Point p, bool stepOn);
    // A click outside placing mode: selects the object hit, or nothing on empty canvas.
    int ClickAt(Point p, bool stepOn);
    // "Next object": the next hit test starts after the object found last.
    void NextObject() { m_stepNext = true; }

    // Placing -----------------------------------------------------------------------------------
    bool IsPlacing() const { return m_placing; }
    // "Place rectangular/round table/key": on, or off when the same command is chosen again.
    void TogglePlacing(bool round);
    void EndPlacing() { m_placing = false; }
    bool PlacingRound() const { return m_placeRound; }
    // The object type combo: "Table" or "Function Key". With an object selected it converts it.
    void SetTableType(bool table);
    bool TableType() const { return m_tableType; }
    // Where placing would start at a press: false (and placing ended) on an existing object.
    bool PressForPlacing(Point p);
    // The rectangle pressed at a and released at b, made at least 30 x 30 to the right and down.
    static ChkWnd::Rect PlacedRect(Point a, Point b);
    // Creates the pending key or table from a press at a to a release at b.
    EditResult Place(Point a, Point b);

    // Mouse editing of the selection: moves it (its top-left corner to topLeft) or sets its
    // rectangle; refused when it would leave the canvas or be smaller than 30 x 30.
    bool MoveSelected(Point topLeft);
    bool ResizeSelected(const ChkWnd::Rect& rect);

    // Commands --------------------------------------------------------------------------------
    bool DeleteSelected();
    // Clear screen: no objects, background entry 0.
    void Clear();
    void Copy();
    void Cut();
    bool HasClipboard() const { return m_clipboard.has_value(); }
    EditResult Paste(Point p);

    // Drops from the side lists ---------------------------------------------------------------
    // A bitmap of w x h pixels dropped at p: an object twice that size; false outside the canvas.
    bool DropBitmap(Point p, int imageIndex, int width, int height, const std::string& path);
    // A key row dropped at p: the key under it takes the function, number and text.
    bool DropKey(Point p, int function, std::uint32_t number, const std::string& text);
    // Bitmaps drawn over keys and tables (after a bitmap was dropped), or under them.
    bool BitmapsOnTop() const { return m_bitmapsOnTop; }
    void SetBitmapsOnTop(bool onTop) { m_bitmapsOnTop = onTop; }

    // Display switches and background ---------------------------------------------------------
    enum Switch { kBackground, kTables, kKeys, kIcons, kSwitchCount };
    bool IsShown(Switch which) const { return m_shown[which]; }
    void SetShown(Switch which, bool on) { m_shown[which] = on; }
    void ShowAll() { m_shown[0] = m_shown[1] = m_shown[2] = m_shown[3] = true; }
    int Background() const { return m_background; }
    void SetBackground(int entry) { m_background = entry; }
    // "Background": the next entry of a list of count entries, after the last one entry 0.
    void NextBackground(int count) { m_background = m_background + 1 < count ? m_background + 1 : 0; }

    // Clicked since the start or since the last question about saving.
    bool Clicked() const { return m_clicked; }
    void SetClicked(bool clicked) { m_clicked = clicked; }

    // Inside the canvas: x from 5 below 5 + width, y from 26 below 26 + height.
    bool InCanvas(const ChkWnd::Rect& r) const;
    bool CornerOnObject(const ChkWnd::Rect& r) const;
    bool AtLimit() const { return FunctionCount() >= Limit(); }

private:
    int m_width;
    int m_height;
    int m_recordCount = 0;
    std::vector<TmObject> m_objects;
    int m_selected = -1;
    int m_lastFound = -1;
    bool m_stepNext = false;
    bool m_placing = false;
    bool m_placeRound = false;
    bool m_tableType = true;
    std::optional<TmObject> m_clipboard;
    bool m_clipboardCut = false;
    bool m_bitmapsOnTop = false;
    bool m_shown[kSwitchCount] = {true, true, true, true};
    int m_background = 0;
    bool m_clicked = false;
};

} // namespace Tablemap
