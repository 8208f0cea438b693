/*
 * Holds the table-layout editor's document: the icon bitmaps and backgrounds read from the branch
 * folders, the table file's records and the objects placed in the editor. ReloadLists must run
 * before OpenLayout, which matches layout bitmaps by name against the loaded list. PreviewOn saves
 * the placed objects to the work layout, then shows the converted picture and the table's window
 * of records instead. PreviewOff clears these and reads that work layout back. RenderCanvas draws
 * the background, bitmaps and function objects in the order BitmapsOnTop chooses; CapturePicture
 * uses it with tables and keys hidden.
 */
#include "CTablemapDoc.h"

#include "ChkFileIo.h"
#include "ChkImageFile.h"
#include "JexPath.h"

#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <strings.h>

namespace Tablemap {
namespace {

// "*.bmp" of a folder, names beginning with "." left out, in name order.
std::vector<std::string> BitmapNames(const std::string& folder, std::size_t limit)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // A name needs at least one character before the extension, which matches in any case, so
        // "a.BMP" passes and ".bmp" alone does not.
        if (name.empty() || name[0] == '.' || name.size() < 5 || ::strcasecmp(name.c_str() + name.size() - 4, ".bmp") != 0)
            continue;
        // Only names that FileExists accepts for the joined path are kept.
        if (ChkWnd::FileExists(JexJoinPath(folder, name)))
            names.push_back(name);
    }
    ::closedir(dir);
    // Sorted before the cut, so the limit keeps the first names in byte order (upper case before
    // lower), not the first the directory returned.
    std::sort(names.begin(), names.end());
    if (names.size() > limit)
        names.resize(limit);
    return names;
}

QImage LoadImage(const std::string& path)
{
    QImage image;
    std::string bytes;
    // An unreadable file gives a null image.
    if (ChkWnd::ReadFileBytes(path, bytes))
        image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "BMP");
    return image;
}

QColor ColourOf(Rgb rgb) { return QColor(ChkWnd::RedOf(rgb), ChkWnd::GreenOf(rgb), ChkWnd::BlueOf(rgb)); }

// The bitmap with its mask applied: where the mask is light, nothing is drawn.
QImage Masked(const BitmapEntry& entry)
{
    if (entry.mask.isNull())
        return entry.image;
    QImage image = entry.image.convertToFormat(QImage::Format_ARGB32);
    // The mask is stretched to the bitmap's size, so a mask of another size still lines up.
    const QImage mask = entry.mask.scaled(image.size()).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        // A mask pixel of gray 128 or more clears the image pixel: white masks out, black keeps.
        for (int x = 0; x < image.width(); ++x)
            if (qGray(m[x]) >= 128)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

QRect ObjectRect(const TmObject& o)
{
    // The rectangle is shifted by kOriginX and kOriginY from editor to canvas coordinates.
    const ChkWnd::Rect r = o.Normalised();
    return QRect(QPoint(r.left - kOriginX, r.top - kOriginY), QPoint(r.right - kOriginX, r.bottom - kOriginY));
}

} // namespace

void DrawFunctionObject(QPainter& painter, const QRect& rect, bool round, Rgb back, Rgb text,
                        const QString& description, const QString& secondLine)
{
    painter.setPen(Qt::black);
    painter.setBrush(ColourOf(back));
    if (round)
        painter.drawEllipse(rect);
    else
        painter.drawRect(rect);
    painter.setPen(ColourOf(text));
    const QPoint centre = rect.center();
    // Two 16-pixel text lines meet at the centre: for a rectangle at y 0 with height 40 the centre
    // y is 19, so the lines cover 3 to 18 and 19 to 34.
    painter.drawText(QRect(rect.left(), centre.y() - 16, rect.width(), 16), Qt::AlignCenter, description);
    painter.drawText(QRect(rect.left(), centre.y(), rect.width(), 16), Qt::AlignCenter, secondLine);
}

// The editor starts with the canvas size from the settings.
CTablemapDoc::CTablemapDoc(ChkWnd::IChkWndPrompt& prompt, const TablemapSettings& settings,
                                   const std::string& binFolder)
    : m_prompt(prompt),
      m_settings(settings),
      m_binFolder(binFolder),
      m_editor(settings.canvasWidth, settings.canvasHeight),
      m_workFiles(settings.workFolder)
{
}

void CTablemapDoc::LoadMessages()
{
    std::string text;
    // A missing message file leaves the messages as they were.
    if (ChkWnd::ReadFileBytes(JexJoinPath(m_binFolder, kMessageFile), text))
        m_messages.Parse(text);
}

std::string CTablemapDoc::Message(int entry) const
{
    return m_messages.Text(entry);
}

void CTablemapDoc::ReloadLists()
{
    m_bitmaps.clear();
    for (const std::string& name : BitmapNames(m_settings.chkIconFolder, kMaxBitmaps)) {
        BitmapEntry entry{name, JexJoinPath(m_settings.chkIconFolder, name), {}, {}};
        entry.image = LoadImage(entry.path);
        // BitmapNames guarantees the four-character extension, so this swaps ".bmp" for ".msk"
        // beside the bitmap.
        const std::string mask = entry.path.substr(0, entry.path.size() - 4) + ".msk";
        if (ChkWnd::FileExists(mask))
            entry.mask = LoadImage(mask);
        m_bitmaps.push_back(std::move(entry));
    }
    // If missing, the empty background is created before the backgrounds are listed, so it is
    // among them.
    const std::string empty = JexJoinPath(m_settings.fullScrFolder, ChkWnd::kEmptyBackground);
    if (!ChkWnd::FileExists(empty)) {
        std::string error;
        (void)ChkWnd::ReplaceFile(empty, ChkWnd::WhiteBitmap(ChkWnd::kEcrWidth, ChkWnd::kEcrHeight), error);
    }
    // Placed bitmaps keep their file when the list changes under them.
    for (TmObject& object : m_editor.Objects()) {
        if (!object.IsBitmap())
            continue;
        const auto found = std::find_if(m_bitmaps.begin(), m_bitmaps.end(),
                                        [&object](const BitmapEntry& e) { return e.path == object.path; });
        // Bitmaps are matched by full path; one no longer listed gets -1, which DrawBitmaps skips.
        object.image = found == m_bitmaps.end() ? -1 : static_cast<int>(found - m_bitmaps.begin());
    }
    m_backgrounds.clear();
    for (const std::string& name : BitmapNames(m_settings.fullScrFolder, kMaxBackgrounds)) {
        BitmapEntry entry{name, JexJoinPath(m_settings.fullScrFolder, name), {}, {}};
        entry.image = LoadImage(entry.path);
        m_backgrounds.push_back(std::move(entry));
    }
}

std::vector<KeyRow> CTablemapDoc::SystemKeys() const
{
    std::string text;
    // A failed read leaves the text empty, and the parser gets empty input.
    ChkWnd::ReadFileBytes(JexJoinPath(m_binFolder, ChkWnd::kFuncKeyFile), text);
    return ParseSystemKeys(text);
}

std::vector<KeyRow> CTablemapDoc::ExistingFunctions() const
{
    std::string bytes;
    ChkWnd::ReadFileBytes(JexJoinPath(m_settings.programFolder, "FILE002P.TXT"), bytes);
    return ParseExistingFunctions(bytes);
}

void CTablemapDoc::ReadTableFile(bool showMessages)
{
    std::string bytes;
    if (!ChkWnd::ReadFileBytes(JexJoinPath(m_settings.programFolder, kTableFile), bytes)) {
        // A missing table file resets the read to its default, without a message.
        m_table = {};
    } else {
        m_table = ParseTableFile(bytes);
        if (showMessages && !m_table.message.empty())
            m_prompt.Message(ChkWnd::MsgKind::Warning, m_table.message);
    }
    // A wrong table gives the editor a record count of 0.
    m_editor.SetTableRecordCount(m_table.wrong ? 0 : m_table.count);
}

bool CTablemapDoc::WriteTableFile(int imageType)
{
    std::vector<ChkWnd::CChkObjRecord> records;
    // Only function objects become table records; bitmaps are not written.
    for (const TmObject& object : m_editor.Objects())
        if (object.IsFunction())
            records.push_back(MakeRecord(object));
    const std::string target = JexJoinPath(m_settings.programFolder, kTableFile);
    std::string old;
    const bool haveOld = ChkWnd::ReadFileBytes(target, old);
    const int count = m_table.wrong ? 0 : m_table.count;
    // The old file's bytes go along with the new records so MakeTableFile can build on them; the
    // count is 0 when the last read was wrong.
    const std::string bytes = MakeTableFile(imageType, count, haveOld, old, records, m_settings.newRecordCount,
                                            EcrText::CurrentLocalTime());
    // The bytes go to a work file first and are moved over the table file only once fully written
    // and closed.
    const std::string temp = m_workFiles.Path("FILE795.NEW");
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        m_prompt.Message(ChkWnd::MsgKind::Warning, std::strerror(errno), "Could not open file795.new");
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // errno is kept before fclose can change it. On a failed write or close, the work file is
    // removed and that error is reported, or EIO if none was set.
    const int saved = errno;
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        ::remove(temp.c_str());
        m_prompt.Message(ChkWnd::MsgKind::Warning, std::strerror(saved ? saved : EIO), "Could not open file795.new");
        return false;
    }
    std::string error;
    if (!ChkWnd::MoveOver(temp, target, error)) {
        m_prompt.Message(ChkWnd::MsgKind::Warning, error, "Could not rename file");
        return false;
    }
    // What is on disk now is what the next Convert builds on.
    ReadTableFile(false);
    return true;
}

bool CTablemapDoc::WriteImageFile(const QImage& picture, int imageType)
{
    // A fresh CChkWndModel, given the work and program folders, writes the picture.
    ChkWnd::CChkWndModel model(m_prompt);
    ChkWnd::Folders folders;
    folders.work = m_settings.workFolder;
    folders.program = m_settings.programFolder;
    model.SetFolders(folders);
    char name[32];
    std::snprintf(name, sizeof name, "file%d.out", imageType);
    m_workFiles.Path(name);
    return model.WriteImageFile(picture, imageType);
}

QImage CTablemapDoc::CapturePicture()
{
    // The shown flags are saved and put back, so the editor's view is as it was.
    const bool tables = m_editor.IsShown(CTablemapEditor::kTables);
    const bool keys = m_editor.IsShown(CTablemapEditor::kKeys);
    m_editor.SetShown(CTablemapEditor::kTables, false);
    m_editor.SetShown(CTablemapEditor::kKeys, false);
    // Without tables and keys no record's text is drawn.
    QImage picture = RenderCanvas([](std::string_view) { return QString(); });
    m_editor.SetShown(CTablemapEditor::kTables, tables);
    m_editor.SetShown(CTablemapEditor::kKeys, keys);
    return picture;
}

bool CTablemapDoc::SaveLayout(const std::string& path)
{
    std::string error;
    if (!ChkWnd::ReplaceFile(path, MakeLayout(m_editor.Background(), m_editor.Objects()), error)) {
        m_prompt.Message(ChkWnd::MsgKind::Error, error, path);
        return false;
    }
    return true;
}

bool CTablemapDoc::OpenLayout(const std::string& path)
{
    std::string text;
    if (!ChkWnd::ReadFileBytes(path, text)) {
        // When errno is 0, the message reports ENOENT.
        m_prompt.Message(ChkWnd::MsgKind::Error, std::strerror(errno ? errno : ENOENT), path);
        return false;
    }
    // The objects are cleared before parsing, so a file that does not parse leaves the editor
    // empty.
    m_editor.Objects().clear();
    m_editor.Select(-1);
    LayoutRead read = ParseLayout(text);
    if (!read.ok) {
        m_prompt.Message(ChkWnd::MsgKind::Error, ChkWnd::kWrongPanFile);
        return false;
    }
    // A background index outside the loaded list falls back to entry 0.
    m_editor.SetBackground(read.background >= 0 && read.background < static_cast<int>(m_backgrounds.size()) ? read.background : 0);
    for (TmObject& object : read.objects) {
        // Bitmaps are matched by file name, in any case, against the current list and take the
        // list's full path and index; those not found are dropped.
        if (object.IsBitmap()) {
            const std::string name = ChkWnd::LayoutBitmapName(object.path);
            const auto found = std::find_if(m_bitmaps.begin(), m_bitmaps.end(), [&name](const BitmapEntry& e) {
                return ::strcasecmp(e.name.c_str(), name.c_str()) == 0;
            });
            if (found == m_bitmaps.end())
                continue;   // the branch no longer has this bitmap
            object.image = static_cast<int>(found - m_bitmaps.begin());
            object.path = found->path;
        }
        // Once the editor is at its limit, further function objects are dropped.
        if (object.IsFunction() && m_editor.AtLimit())
            continue;
        m_editor.Objects().push_back(std::move(object));
    }
    return true;
}

// Saves the placed objects to the work layout first because they are cleared next; PreviewOff
// reads them back from there.
void CTablemapDoc::PreviewOn(int imageType)
{
    (void)SaveLayout(m_workFiles.Path(kWorkLayout));
    m_editor.Objects().clear();
    m_editor.Select(-1);
    m_preview = true;
    m_previewImage = QImage();
    m_previewRecords.clear();
    // The table is read again without warnings so the preview shows what is on disk.
    ReadTableFile(false);
    char name[32];
    // For image type 2 this is FILE002P.TXT.
    std::snprintf(name, sizeof name, "FILE%03dP.TXT", imageType);
    const std::string path = JexJoinPath(m_settings.programFolder, name);
    std::string bytes;
    if (!ChkWnd::ReadFileBytes(path, bytes)) {
        m_prompt.Message(ChkWnd::MsgKind::Warning, path, m_messages.Text(5));
    } else {
        std::vector<std::uint8_t> rgb;
        const ChkWnd::ImageReadStatus status = ChkWnd::ParseImageFile(bytes, rgb);
        if (status != ChkWnd::ImageReadStatus::Ok) {
            m_prompt.Message(ChkWnd::MsgKind::Error, ChkWnd::ImageReadText(status));
        } else {
            std::snprintf(name, sizeof name, "gfile%d.bmp", imageType);
            const std::string bmp = m_workFiles.Path(name);
            // The converted image is written as gfile<N>.bmp in the work folder and also loaded as
            // the preview background.
            const std::string picture = PreviewBitmap(rgb);
            std::string error;
            (void)ChkWnd::ReplaceFile(bmp, picture, error);
            m_previewImage.loadFromData(reinterpret_cast<const uchar*>(picture.data()), static_cast<int>(picture.size()), "BMP");
        }
    }
    // Only the table's window for this image type is shown. With 240 records a third is 80, so a
    // start of 80 covers records 80 to 159; unused records are skipped, and a negative start or a
    // wrong table shows none.
    const int start = WindowStart(imageType, m_table.count);
    if (start >= 0 && !m_table.wrong) {
        const int third = m_table.count / 3;
        for (int i = start; i < start + third && i < static_cast<int>(m_table.records.size()); ++i)
            if (m_table.records[i].IsUsed())
                m_previewRecords.push_back(m_table.records[i]);
    }
}

void CTablemapDoc::PreviewOff()
{
    m_preview = false;
    m_previewImage = QImage();
    m_previewRecords.clear();
    // Clearing first, then reading the work layout that PreviewOn saved, restores the objects from
    // before the preview.
    m_editor.Objects().clear();
    m_editor.Select(-1);
    (void)OpenLayout(m_workFiles.Path(kWorkLayout));
}

QImage CTablemapDoc::BackgroundImage() const
{
    // In preview, the converted picture replaces the chosen background; it is null if it could not
    // be read.
    if (m_preview)
        return m_previewImage;
    const int entry = m_editor.Background();
    // An index outside the list gives a null image, which RenderCanvas does not draw.
    return entry >= 0 && entry < static_cast<int>(m_backgrounds.size()) ? m_backgrounds[entry].image : QImage();
}

void CTablemapDoc::DrawBitmaps(QPainter& painter) const
{
    if (!m_editor.IsShown(CTablemapEditor::kIcons))
        return;
    for (const TmObject& object : m_editor.Objects()) {
        // The -1 that ReloadLists gives a bitmap missing from the list, or any other index outside
        // it, is skipped.
        if (!object.IsBitmap() || object.image < 0 || object.image >= static_cast<int>(m_bitmaps.size()))
            continue;
        painter.drawImage(ObjectRect(object), Masked(m_bitmaps[object.image]));
    }
}

void CTablemapDoc::DrawFunctions(QPainter& painter, DisplayText toDisplay) const
{
    // A record's text as shown: its first 20 bytes, without the blanks that pad it.
    const auto shown = [toDisplay](const std::string& text) {
        return toDisplay(ChkWnd::TrimText(text.substr(0, ChkWnd::kTextLength)));
    };
    const bool tables = m_editor.IsShown(CTablemapEditor::kTables);
    const bool keys = m_editor.IsShown(CTablemapEditor::kKeys);
    for (const TmObject& o : m_editor.Objects()) {
        if ((o.IsTable() && tables) || (o.IsKey() && keys))
            DrawFunctionObject(painter, ObjectRect(o), o.IsRound(), o.back, o.text, shown(o.description),
                               shown(o.secondLine));
    }
    // Preview records are drawn at their ECR rectangle as stored, without the origin shift
    // ObjectRect applies. A record with kTableFunction is a table and takes kTableBackground;
    // every other record is a key.
    for (const ChkWnd::CChkObjRecord& record : m_previewRecords) {
        const bool table = record.GetFunction() == kTableFunction;
        if ((table && !tables) || (!table && !keys))
            continue;
        const ChkWnd::Rect r = record.GetEcrRect();
        DrawFunctionObject(painter, QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)),
                           record.GetShape() == ChkWnd::kShapeRound, table ? ChkWnd::kTableBackground : record.GetBackColour(),
                           record.GetTextColour(), shown(record.GetDescription()), shown(record.GetSecondLine()));
    }
}

QImage CTablemapDoc::RenderCanvas(DisplayText toDisplay) const
{
    QImage canvas(m_editor.CanvasWidth(), m_editor.CanvasHeight(), QImage::Format_RGB32);
    // White lies under everything, so a hidden or missing background leaves a white canvas.
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    const QImage background = BackgroundImage();
    // The background is stretched over the whole canvas.
    if (m_editor.IsShown(CTablemapEditor::kBackground) && !background.isNull())
        painter.drawImage(canvas.rect(), background);
    // What is drawn last lies on top: with BitmapsOnTop the bitmaps come after the function
    // objects.
    if (m_editor.BitmapsOnTop()) {
        DrawFunctions(painter, toDisplay);
        DrawBitmaps(painter);
    } else {
        DrawBitmaps(painter);
        DrawFunctions(painter, toDisplay);
    }
    return canvas;
}

bool CTablemapDoc::Exit(int left, int top, int width, int height)
{
    // The work files are removed before the exit screen is written; the result is that of
    // WriteExitScreen alone.
    m_workFiles.RemoveAll();
    return WriteExitScreen(m_settings, left, top, width, height);
}

} // namespace Tablemap
