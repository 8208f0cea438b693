#pragma once
// Everything the classic editor works with, without a window: its settings, message table and
// canvas rules, the side lists read from the branch's folders, the table file as read at start,
// and the operations of its commands (Convert's two writers, Save and Open of the layout file,
// the ECR preview, the exit). Messages go through a prompt that the view answers with message
// boxes; the questions of the commands are asked by the view.

#include "CChkWndModel.h"
#include "CTablemapEditor.h"
#include "TablemapFiles.h"
#include "TablemapSettings.h"

#include <QImage>
#include <string_view>

#include <string>
#include <vector>

namespace Tablemap {

inline constexpr int kMaxBitmaps = 501;
inline constexpr int kShownBitmaps = 500;
inline constexpr int kMaxBackgrounds = 32;
inline constexpr char kMessageFile[] = "imessage.txt";
inline constexpr char kWorkLayout[] = "123987.gsh";
inline constexpr char kTableFile[] = "FILE795P.TXT";

struct BitmapEntry {
    std::string name;
    std::string path;
    QImage image;
    QImage mask;   // white where the bitmap is not drawn; null for none
};

class CTablemapDoc {
public:
    CTablemapDoc(ChkWnd::IChkWndPrompt& prompt, const TablemapSettings& settings, const std::string& binFolder);

    TablemapSettings& Settings() { return m_settings; }
    const CTablemapMessages& Messages() const { return m_messages; }
    // Reads "imessage.txt" beside the program; a missing file keeps the built-in table.
    void LoadMessages();
    std::string Message(int entry) const;
    CTablemapEditor& Editor() { return m_editor; }
    const CTablemapEditor& Editor() const { return m_editor; }
    CWorkFiles& WorkFiles() { return m_workFiles; }

    // Side lists ------------------------------------------------------------------------------
    // The bitmap and background lists from the check icon and full-screen folders.
    void ReloadLists();
    const std::vector<BitmapEntry>& Bitmaps() const { return m_bitmaps; }
    const std::vector<BitmapEntry>& Backgrounds() const { return m_backgrounds; }
    std::vector<KeyRow> SystemKeys() const;
    std::vector<KeyRow> ExistingFunctions() const;

    // Table file ------------------------------------------------------------------------------
    // Reads FILE795P.TXT; its messages are shown only when asked for.
    void ReadTableFile(bool showMessages);
    const TableRead& Table() const { return m_table; }
    // Writes FILE795P.TXT for a check window through "FILE795.NEW" in the work folder.
    bool WriteTableFile(int imageType);
    // Writes FILEnnnP.TXT from the canvas picture.
    bool WriteImageFile(const QImage& picture, int imageType);
    // The canvas as Convert takes it: background and bitmaps only.
    QImage CapturePicture();

    // Layout file -----------------------------------------------------------------------------
    bool SaveLayout(const std::string& path);
    // Removes all objects and reads the layout; false with the file's message.
    bool OpenLayout(const std::string& path);

    // ECR preview -----------------------------------------------------------------------------
    bool InPreview() const { return m_preview; }
    // Keeps the layout in the work layout, empties the canvas and shows the image type's image
    // file with the records of its third.
    void PreviewOn(int imageType);
    // Puts back the canvas as it was before the preview.
    void PreviewOff();
    const std::vector<ChkWnd::CChkObjRecord>& PreviewRecords() const { return m_previewRecords; }

    // Drawing ---------------------------------------------------------------------------------
    // How a record's text is shown: the screens' display conversion, handed in by the window.
    using DisplayText = QString (*)(std::string_view bytes);
    // The canvas (canvas width x height, ECR pixels) with what the display switches show.
    QImage RenderCanvas(DisplayText toDisplay) const;
    QImage BackgroundImage() const;

    // Exit: removes the editor's files from the work folder and stores screen 12.
    bool Exit(int left, int top, int width, int height);

private:
    void DrawFunctions(class QPainter& painter, DisplayText toDisplay) const;
    void DrawBitmaps(class QPainter& painter) const;

    ChkWnd::IChkWndPrompt& m_prompt;
    TablemapSettings m_settings;
    std::string m_binFolder;
    CTablemapMessages m_messages;
    CTablemapEditor m_editor;
    CWorkFiles m_workFiles;
    std::vector<BitmapEntry> m_bitmaps;
    std::vector<BitmapEntry> m_backgrounds;
    TableRead m_table;
    bool m_preview = false;
    QImage m_previewImage;
    std::vector<ChkWnd::CChkObjRecord> m_previewRecords;
};

// Draws one key or table: its shape in its colours, its two lines 16 pixels apart.
void DrawFunctionObject(QPainter& painter, const QRect& rect, bool round, Rgb back, Rgb text,
                        const QString& description, const QString& secondLine);

} // namespace Tablemap
