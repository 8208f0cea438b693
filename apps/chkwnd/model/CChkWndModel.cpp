/*
 * Holds the state behind one check window image and turns it into the branch's ECR files.
 * BuildKeyLists fills the key lists from the folders set by SetFolders. ReadTableFile loads every
 * record of the shared table, and LoadWindowObjects and StoreWindowObjects copy one window's slice
 * of it to and from the editable touch areas. Convert renders the background and placed bitmaps
 * into an image file, rebuilds the key lists and then writes the table. Every failure is reported
 * through m_prompt rather than shown directly.
 */
#include "CChkWndModel.h"

#include "CJexCtrlApi.h"
#include "ChkFileIo.h"
#include "ChkImageFile.h"
#include "JexPath.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ChkWnd {
namespace {

// Compares without regard to letter case, so "A.BMP" matches ".bmp"; a name shorter than the
// suffix never matches.
bool EndsWithNoCase(const std::string& name, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    return name.size() >= n && ::strcasecmp(name.c_str() + name.size() - n, suffix) == 0;
}

// The "*.bmp" files of a folder that do not begin with ".", in name order.
std::vector<std::string> BitmapFiles(const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened, including an empty path, gives an empty list without any
    // message.
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.empty() || name.front() == '.' || !EndsWithNoCase(name, ".bmp"))
                continue;
            if (FileExists(JexJoinPath(folder, name)))
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // Names are ordered ignoring case, and ties fall back to byte order so the order is fixed:
    // "A.bmp" sorts before "a.bmp".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = ::strcasecmp(a.c_str(), b.c_str());
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

std::string ImageFileName(int fileNo)
{
    char name[32];
    // The number is zero-padded to three digits: 2 gives "FILE002P.TXT" and 796 gives
    // "FILE796P.TXT".
    std::snprintf(name, sizeof name, "FILE%03dP.TXT", fileNo);
    return name;
}

} // namespace

Folders CChkWndModel::BranchFolders(const std::string& branch)
{
    CJexCtrlApi api;
    Folders folders;
    api.GetActFolPath(DEFBS_ENV_FOLDER_BIN, folders.bin);
    api.GetBrnFolPath(branch, DEFBS_ENV_FOLDER_TEMP, folders.work);
    api.GetBrnFolPath(branch, DEFBS_ENV_FOLDER_PROGRAM, folders.program);
    api.GetBrnFolPath(branch, DEFBS_ENV_FOLDER_CHKICON, folders.chkIcon);
    api.GetBrnFolPath(branch, DEFBS_ENV_FOLDER_FULLSCR, folders.fullScr);
    // Only the branch folders are created, and only when non-empty; bin is never created here.
    for (const std::string* folder : {&folders.work, &folders.program, &folders.chkIcon, &folders.fullScr}) {
        if (!folder->empty())
            MakeFolders(*folder);
    }
    return folders;
}

std::array<_ECRFile_Information, 4> CChkWndModel::ImageTypes(const std::string& branch)
{
    // Every slot is preset with its file number, so an image type the branch does not list still
    // carries the right fileNo. If the list repeats a number, the later file wins.
    std::array<_ECRFile_Information, 4> types;
    for (int i = 0; i < 4; ++i)
        types[i].fileNo = static_cast<std::uint16_t>(kFirstImageType + i);
    std::vector<_ECRFile_Information> files;
    CJexCtrlApi().GetECRFileList(ECRFILE_FILTER_RECEIVE, branch, files);
    for (const _ECRFile_Information& file : files) {
        if (file.fileNo >= kFirstImageType && file.fileNo <= kLastImageType)
            types[file.fileNo - kFirstImageType] = file;
    }
    return types;
}

// Key lists ----------------------------------------------------------------------------------

void CChkWndModel::BuildKeyLists()
{
    // The selected background is remembered by name, because rebuilding the list can shift the
    // positions; entry 0 is the titles row, so it remembers nothing.
    const std::string current =
        m_backgroundEntry > 0 && m_backgroundEntry < static_cast<int>(m_backgroundList.size())
            ? m_backgroundList[m_backgroundEntry].col1 : std::string();

    // The Background list is built in this order: titles, each existing image file of the program
    // folder, the empty background, then the full-screen bitmaps.
    m_backgroundList = FileListTitles();
    for (int fileNo = kFirstImageType; fileNo <= kLastImageType; ++fileNo) {
        const std::string name = ImageFileName(fileNo);
        if (FileExists(JexJoinPath(m_folders.program, name)))
            m_backgroundList.push_back({name, "", ""});
    }
    const std::string empty = JexJoinPath(m_folders.fullScr, kEmptyBackground);
    // When the empty background is missing it is written as a white ECR-sized bitmap and made
    // read-only. A write failure is silent, and the entry is listed anyway.
    if (!m_folders.fullScr.empty() && !FileExists(empty)) {
        std::string error;
        if (ReplaceFile(empty, WhiteBitmap(kEcrWidth, kEcrHeight), error))
            ::chmod(empty.c_str(), 0444);
    }
    m_backgroundList.push_back({kEmptyBackground, "", ""});
    for (const std::string& name : BitmapFiles(m_folders.fullScr)) {
        // The size check comes before the push, so the list stops at 501 entries, titles row
        // included.
        if (m_backgroundList.size() > kMaxListEntries)
            break;
        if (name != kEmptyBackground)
            m_backgroundList.push_back({name, "", ""});
    }

    m_placeBitmap = FileListTitles();
    for (const std::string& name : BitmapFiles(m_folders.chkIcon)) {
        if (m_placeBitmap.size() > kMaxListEntries)
            break;
        m_placeBitmap.push_back({name, "", ""});
    }

    m_systemKeys = SystemKeyTitles();
    std::string bytes;
    // A missing funckey.txt or FILE002P.TXT leaves that list with its titles row only.
    if (ReadFileBytes(JexJoinPath(m_folders.bin, kFuncKeyFile), bytes))
        ParseFuncKeyText(bytes, m_systemKeys);
    m_freeFunctions = FreeFunctionTitles();
    if (ReadFileBytes(JexJoinPath(m_folders.program, "FILE002P.TXT"), bytes))
        ParseFreeFunctionFile(bytes, m_freeFunctions);

    // The selection is reset to the first bitmap and then moved to the entry with the remembered
    // name. The loop does not break, so the last match wins.
    m_backgroundEntry = FirstBackgroundBitmap();
    for (std::size_t i = 1; i < m_backgroundList.size(); ++i) {
        if (!current.empty() && m_backgroundList[i].col1 == current)
            m_backgroundEntry = static_cast<int>(i);
    }
}

const KeyList& CChkWndModel::GetKeyList(int objectType) const
{
    // Any type outside 0 to 5, including out-of-range values, gets the free function list.
    switch (objectType) {
    case kTypeBackground: return m_backgroundList;
    case kTypePlaceBitmap: return m_placeBitmap;
    case kTypeTableRect:
    case kTypeTableRound: return m_tableKeys;
    case kTypeSystemKeyRect:
    case kTypeSystemKeyRound: return m_systemKeys;
    default: return m_freeFunctions;
    }
}

int CChkWndModel::FirstBackgroundBitmap() const
{
    // For example, with titles, FILE796P.TXT, FILE797P.TXT and Aempty.bmp, the result is 3. With
    // no bitmap at all it is 1, which may be past the end; SelectBackground then rejects it.
    for (std::size_t i = 1; i < m_backgroundList.size(); ++i) {
        if (EndsWithNoCase(m_backgroundList[i].col1, ".bmp"))
            return static_cast<int>(i);
    }
    return 1;
}

// Table ----------------------------------------------------------------------------------------

void CChkWndModel::ReadTableFile()
{
    // The table is cleared first, so a missing file leaves every record unused. A status other
    // than Wrong passes without a message.
    m_table.fill(CChkObjRecord{});
    std::string bytes;
    if (!ReadFileBytes(JexJoinPath(m_folders.program, "FILE795P.TXT"), bytes))
        return;
    if (ParseTableFile(bytes, m_table) == TableReadStatus::Wrong)
        m_prompt.Message(MsgKind::Error, kWrongTableFile);
}

void CChkWndModel::LoadWindowObjects(int imageType)
{
    m_functions.clear();
    const std::optional<std::size_t> first = WindowFirstRecord(imageType);
    // Image types without a window slice in the table are left with no touch areas.
    if (!first)
        return;
    // Reading stops at the first unused record, so a window's records must be packed from its
    // start; StoreWindowObjects writes them that way.
    for (std::size_t i = *first; i < *first + kWindowRecords && m_table[i].IsUsed(); ++i) {
        FunctionObject object;
        object.record = m_table[i];
        object.SetEcr(m_table[i].GetEcrRect());
        // Tables are shown grey on black whatever the record holds, and the record's own colour
        // bytes are kept unchanged.
        object.back = object.record.GetFunction() == kTableFunction ? kTableBackground : object.record.GetBackColour();
        object.text = object.record.GetFunction() == kTableFunction ? kBlack : object.record.GetTextColour();
        m_functions.push_back(object);
    }
}

void CChkWndModel::StoreWindowObjects(int imageType)
{
    const std::optional<std::size_t> first = WindowFirstRecord(imageType);
    if (!first)
        return;
    // Slots past the last object are reset to blank records, so deleted touch areas do not come
    // back on the next load.
    for (std::size_t i = 0; i < kWindowRecords; ++i)
        m_table[*first + i] = i < m_functions.size() ? m_functions[i].record : CChkObjRecord{};
}

bool CChkWndModel::WriteTableFile(int imageType)
{
    // An image type that is not a check window gets false without a message.
    if (!IsCheckWindow(imageType))
        return false;
    StoreWindowObjects(imageType);
    const std::string path = JexJoinPath(m_folders.program, "FILE795P.TXT");
    const std::string fresh = NewTableHeader(EcrText::CurrentLocalTime());
    std::string old;
    // The existing file's header is passed through KeptHeader, with a fresh header stamped with
    // the current time as its alternative; that fresh header is used alone when the file cannot be
    // read.
    const std::string header = ReadFileBytes(path, old) ? KeptHeader(old, fresh) : fresh;
    std::string error;
    if (!ReplaceFile(path, MakeTableFile(header, m_table), error)) {
        m_prompt.Message(MsgKind::Error, "Could not Open " + path + "\n" + error);
        return false;
    }
    return true;
}

// Background -----------------------------------------------------------------------------------

bool CChkWndModel::LoadBitmap(const std::string& path, QImage& image) const
{
    QImage loaded;
    // On failure the output image is left untouched.
    if (!loaded.load(QFile::decodeName(path.c_str())) || loaded.isNull())
        return false;
    // Converting to RGB888 gives every loaded image the same pixel format as the rendered picture.
    image = loaded.convertToFormat(QImage::Format_RGB888);
    return !image.isNull();
}

int CChkWndModel::ImageFileEntry(int imageType) const
{
    const std::string name = ImageFileName(imageType);
    for (std::size_t i = 1; i < m_backgroundList.size(); ++i) {
        if (m_backgroundList[i].col1 == name)
            return static_cast<int>(i);
    }
    return -1;
}

void CChkWndModel::SelectImageTypeBackground(int imageType)
{
    const int entry = ImageFileEntry(imageType);
    if (entry < 0 || !SelectBackground(entry))
        SelectBackground(FirstBackgroundBitmap());
}

bool CChkWndModel::SelectBackground(int entry)
{
    // Entry 0 is the titles row, so it and anything past the end are rejected before any file is
    // read.
    if (entry <= 0 || entry >= static_cast<int>(m_backgroundList.size()))
        return false;
    const std::string& name = m_backgroundList[entry].col1;
    QImage image;
    bool ok = false;
    if (EndsWithNoCase(name, ".txt")) {
        // The file number is cut from the name: "FILE796P.TXT" gives "796", which is file 796.
        // ReadImageFile shows its own messages, so only the bitmap branch reports "open err" here.
        ok = ReadImageFile(JexAtoi(name.substr(4, 3)), image);
    } else {
        ok = LoadBitmap(JexJoinPath(m_folders.fullScr, name), image);
        if (!ok)
            m_prompt.Message(MsgKind::Error, "open err");
    }
    if (ok) {
        m_backgroundEntry = entry;
        m_backgroundImage = image;
        return true;
    }
    // If a background is already shown, it and its entry stay as they were, and only the result
    // reports the failure.
    if (m_backgroundImage.isNull()) {
        // Nothing to show yet: the empty background, or white when even that cannot be read.
        QImage empty;
        if (!LoadBitmap(JexJoinPath(m_folders.fullScr, kEmptyBackground), empty)) {
            empty = QImage(kEcrWidth, kEcrHeight, QImage::Format_RGB888);
            empty.fill(Qt::white);
        }
        m_backgroundImage = empty;
        // The entry is reset to the first bitmap even when the image falls back to plain white.
        m_backgroundEntry = FirstBackgroundBitmap();
    }
    return false;
}

// Objects ----------------------------------------------------------------------------------------

void CChkWndModel::RemoveAllObjects()
{
    m_bitmaps.clear();
    m_functions.clear();
}

void CChkWndModel::TakeEntry(FunctionObject& object, int objectType, const KeyEntry& entry)
{
    // A table takes only its function; its texts, number and colour bytes are left as they are.
    if (IsTableType(objectType)) {
        object.record.SetFunction(kTableFunction);
        return;
    }
    const int function = EntryFunction(entry);
    // Negative values from the entry become 0, because the record holds them unsigned.
    object.record.SetFunction(static_cast<std::uint16_t>(function < 0 ? 0 : function));
    object.record.SetDescription(entry.col2);
    if (objectType == kTypeFreeFunctionRect || objectType == kTypeFreeFunctionRound) {
        const int record = EntryRecord(entry);
        object.record.SetNumber(static_cast<std::uint32_t>(record < 0 ? 0 : record));
    } else {
        // System keys keep number 0, which is what GetObjectType uses to tell them apart from free
        // functions.
        object.record.SetNumber(0);
    }
}

bool CChkWndModel::AddFunctionObject(int objectType, const Rect& design, const KeyEntry& entry)
{
    // The limit is a third of the table, one window's share.
    if (!IsFunctionType(objectType) || static_cast<int>(m_functions.size()) >= MaxFunctionObjects())
        return false;
    FunctionObject object;
    // Even types are rectangles and odd types are round: type 3 (Table(Round)) gets kShapeRound.
    object.record.SetShape(objectType % 2 == 0 ? kShapeRectangle : kShapeRound);
    if (IsTableType(objectType)) {
        object.record.SetFunction(kTableFunction);
        object.record.SetDescription("");
        object.record.SetSecondLine("");
        object.back = kTableBackground;
        object.text = kBlack;
    } else {
        // The second line is cleared here because TakeEntry writes only the first.
        object.record.SetSecondLine("");
        TakeEntry(object, objectType, entry);
        object.back = kWhite;
        object.text = kBlack;
        object.record.SetColours(object.back, object.text);
    }
    // SetDesign also writes the derived ECR rectangle into the record.
    object.SetDesign(design);
    m_functions.push_back(object);
    return true;
}

int CChkWndModel::PlaceBitmapEntry(const std::string& fileName) const
{
    for (std::size_t i = 1; i < m_placeBitmap.size(); ++i) {
        if (::strcasecmp(m_placeBitmap[i].col1.c_str(), fileName.c_str()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool CChkWndModel::MakeBitmapObject(int entry, BitmapObject& object) const
{
    if (entry <= 0 || entry >= static_cast<int>(m_placeBitmap.size()))
        return false;
    // The object is cleared first, so after a failed load it holds the file name but no image.
    object = {};
    object.fileName = m_placeBitmap[entry].col1;
    if (!LoadBitmap(JexJoinPath(m_folders.chkIcon, object.fileName), object.image))
        return false;
    // A new placed bitmap sits at the origin at its own pixel size.
    object.rect.SetEcr({0, 0, object.image.width(), object.image.height()});
    return true;
}

// Files ------------------------------------------------------------------------------------------

QImage CChkWndModel::RenderImage() const
{
    QImage image(kEcrWidth, kEcrHeight, QImage::Format_RGB888);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    // A background that is not ECR-sized is stretched to fill the whole image.
    if (!m_backgroundImage.isNull()) {
        if (m_backgroundImage.width() == kEcrWidth && m_backgroundImage.height() == kEcrHeight)
            painter.drawImage(0, 0, m_backgroundImage);
        else
            painter.drawImage(QRect(0, 0, kEcrWidth, kEcrHeight), m_backgroundImage);
    }
    // Bitmaps are drawn last to first, so the first one in the list ends up on top. Touch areas
    // are not drawn into the image.
    for (auto it = m_bitmaps.rbegin(); it != m_bitmaps.rend(); ++it) {
        const Rect& r = it->rect.Ecr();
        painter.drawImage(QRect(r.left, r.top, r.Width(), r.Height()), it->image);
    }
    painter.end();
    return image;
}

bool CChkWndModel::WriteImageFile(const QImage& picture, int fileNo)
{
    char name[32];
    // The image is first written to a temporary "file<number>.out" in the work folder.
    std::snprintf(name, sizeof name, "file%d.out", fileNo);
    const std::string temp = JexJoinPath(m_folders.work, name);
    const std::string target = JexJoinPath(m_folders.program, ImageFileName(fileNo));
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        m_prompt.Message(MsgKind::Error, "Could not Open " + temp);
        return false;
    }
    std::string old;
    const bool haveOld = ReadFileBytes(target, old);
    const std::string header = ImageFileHeader(fileNo, old, haveOld, EcrText::CurrentLocalTime());
    const QImage image = picture.convertToFormat(QImage::Format_RGB888);
    const PixelView pixels{image.constBits(), image.width(), image.height(), static_cast<std::size_t>(image.bytesPerLine())};
    bool ok = ChkWnd::WriteImageFile(out, header, pixels);
    // Flush and fsync run even when the write itself failed, and ok is tested last, so every step
    // runs and any single failure makes the result false.
    ok = std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        m_prompt.Message(MsgKind::Error, "Could not Open " + temp);
        return false;
    }
    // The old file is replaced in one step, so a failure leaves it as it was.
    std::string error;
    if (!MoveOver(temp, target, error)) {
        m_prompt.Message(MsgKind::Warning, error, "Could not rename file");
        return false;
    }
    return true;
}

bool CChkWndModel::ReadImageFile(int fileNo, QImage& image)
{
    char name[32];
    // Unpadded, so 796 gives "FILE796P.TXT", the same name ImageFileName builds.
    std::snprintf(name, sizeof name, "FILE%dP.TXT", fileNo);
    std::string bytes;
    if (!ReadFileBytes(JexJoinPath(m_folders.program, name), bytes))
        return false;
    std::vector<std::uint8_t> rgb;
    const ImageReadStatus status = ParseImageFile(bytes, rgb);
    if (status != ImageReadStatus::Ok) {
        m_prompt.Message(MsgKind::Error, ImageReadText(status));
        return false;
    }
    QImage read(kEcrWidth, kEcrHeight, QImage::Format_RGB888);
    // Rows are copied one by one because a QImage row can be longer than width times 3 bytes.
    for (int y = 0; y < kEcrHeight; ++y)
        std::memcpy(read.scanLine(y), rgb.data() + static_cast<std::size_t>(y) * kEcrWidth * 3, kEcrWidth * 3);
    image = read;
    return true;
}

Layout CChkWndModel::MakeLayout() const
{
    Layout layout;
    // The saved background index counts bitmaps only: with the first bitmap at entry 3, entry 5 is
    // saved as 2. It is -1 when an image file is selected.
    const bool bitmap = m_backgroundEntry > 0 && m_backgroundEntry < static_cast<int>(m_backgroundList.size()) &&
                        EndsWithNoCase(m_backgroundList[m_backgroundEntry].col1, ".bmp");
    layout.background = bitmap ? m_backgroundEntry - FirstBackgroundBitmap() : -1;
    for (const BitmapObject& object : m_bitmaps) {
        const int entry = PlaceBitmapEntry(object.fileName);
        // Bitmaps missing from the Place Bitmap list are left out, and the others are saved with a
        // zero-based entry index.
        if (entry > 0)
            layout.groups.push_back(BitmapGroup(object.rect.Ecr(), entry - 1, JexJoinPath(m_folders.chkIcon, object.fileName)));
    }
    for (const FunctionObject& object : m_functions)
        layout.groups.push_back(FunctionGroup(object.record, object.back, object.text));
    return layout;
}

bool CChkWndModel::SaveLayout(const std::string& path)
{
    std::string error;
    if (!ReplaceFile(path, MakeLayoutFile(MakeLayout()), error)) {
        m_prompt.Message(MsgKind::Error, "can't open \"" + path + "\"");
        return false;
    }
    return true;
}

bool CChkWndModel::OpenLayout(const std::string& path, int imageType)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        m_prompt.Message(MsgKind::Error, "can't open \"" + path + "\"");
        return false;
    }
    Layout layout;
    if (!ParseLayoutFile(bytes, layout)) {
        m_prompt.Message(MsgKind::Error, kWrongPanFile);
        return false;
    }
    const int firstBitmap = FirstBackgroundBitmap();
    // A saved index is made relative to the first bitmap again, falling back to that bitmap when
    // it points past the list. Without an index, the image type's own file is used when it is
    // listed.
    int entry = firstBitmap;
    if (layout.background >= 0) {
        if (firstBitmap + layout.background < static_cast<int>(m_backgroundList.size()))
            entry = firstBitmap + layout.background;
    } else if (ImageFileEntry(imageType) > 0) {
        entry = ImageFileEntry(imageType);
    }
    if (!SelectBackground(entry))
        SelectBackground(firstBitmap);

    // The current objects are dropped once the file has parsed, so from here the result is true
    // even if no group is taken.
    RemoveAllObjects();
    for (const LayoutGroup& group : layout.groups) {
        // Groups narrower or lower than kMinObjectSize are skipped silently.
        if (group.X2() - group.X1() < kMinObjectSize || group.Y2() - group.Y1() < kMinObjectSize)
            continue;
        const Rect ecr{group.X1(), group.Y1(), group.X2(), group.Y2()};
        // Kinds 0 and 1 are bitmaps. From 2 upward an odd kind is a rectangle and an even kind is
        // round, the opposite parity of the object types.
        if (group.Kind() < 2) {
            const std::string name = LayoutBitmapName(group.line2);
            BitmapObject object;
            if (!MakeBitmapObject(PlaceBitmapEntry(name), object)) {
                // Answering No stops reading the remaining groups, but keeps the objects already
                // added.
                if (!m_prompt.Ask("There isn't \"" + name + "\" in this branch. Are you continue?"))
                    break;
                continue;
            }
            object.rect.SetEcr(ecr);
            m_bitmaps.push_back(std::move(object));
            continue;
        }
        // For an image type that is not a check window, the bitmaps are placed but the touch areas
        // are skipped.
        if (!IsCheckWindow(imageType))
            continue;
        if (static_cast<int>(m_functions.size()) >= MaxFunctionObjects())
            break;
        FunctionObject object;
        object.record.SetShape(group.Kind() % 2 == 1 ? kShapeRectangle : kShapeRound);
        // Only the low 16 bits of the function survive the cast.
        object.record.SetFunction(static_cast<std::uint16_t>(group.numbers[6]));
        object.SetEcr(ecr);
        // Negative numbers become 0. A table's number is held between 1 and 999999, so 0 becomes 1
        // and 1234567 becomes 999999; any other number keeps its low six digits when it is set.
        std::uint32_t number = static_cast<std::uint32_t>(std::max(group.numbers[9], 0));
        if (object.record.GetFunction() == kTableFunction) {
            number = std::clamp<std::uint32_t>(number, 1, kMaxTableNumber);
            object.back = kTableBackground;
            object.text = kBlack;
        } else {
            // Only the low 24 bits are kept as colour; tables skip this and keep blank colour
            // bytes.
            object.back = static_cast<Rgb>(group.numbers[7]) & 0xFFFFFF;
            object.text = static_cast<Rgb>(group.numbers[8]) & 0xFFFFFF;
            object.record.SetColours(object.back, object.text);
        }
        object.record.SetNumber(number);
        object.record.SetDescription(group.line3);
        object.record.SetSecondLine(group.line4);
        m_functions.push_back(object);
    }
    return true;
}

bool CChkWndModel::Convert(int imageType)
{
    const QImage image = RenderImage();
    if (image.isNull()) {
        m_prompt.Message(MsgKind::Error, "Convert err");
        return false;
    }
    // The image file is written first and stays written even if the table write fails afterwards.
    if (!WriteImageFile(image, imageType))
        return false;
    // The key lists are rebuilt so that a newly written image file shows up in the Background
    // list.
    BuildKeyLists();
    if (IsCheckWindow(imageType) && !WriteTableFile(imageType))
        return false;
    return true;
}

} // namespace ChkWnd
