#pragma once
// The check window model: the objects of one image (background, placed bitmaps, touch areas),
// the table of all three check windows, the key lists, and the ECR files and layout file made
// from them. It shows no window: whatever must be said or asked goes through a prompt that the
// designer answers with message boxes and the console convert on its output.

#include "CChkObjRecord.h"
#include "ChkKeyList.h"
#include "ChkLayoutFile.h"
#include "ChkTableFile.h"
#include "ChkWndGeometry.h"
#include "EcrFileRecords.h"

#include <QImage>

#include <array>
#include <map>
#include <chrono>
#include <string>
#include <vector>

namespace ChkWnd {

enum class MsgKind { Error, Warning, Information };

class IChkWndPrompt {
public:
    virtual ~IChkWndPrompt() = default;
    virtual void Message(MsgKind kind, const std::string& text, const std::string& caption = {}) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool Ask(const std::string& text) = 0;
};

struct Folders {
    std::string bin;        // funckey.txt
    std::string work;       // the branch's work folder
    std::string program;    // FILE795P.TXT to FILE799P.TXT, FILE002P.TXT
    std::string chkIcon;    // bitmaps to place
    std::string fullScr;    // backgrounds, "Aempty.bmp"
};

struct BitmapObject {
    QImage image;
    std::string fileName;   // in the check icon folder
    ObjectRect rect;
};

struct FunctionObject {
    CChkObjRecord record;
    ObjectRect rect;
    Rgb back = kWhite;
    Rgb text = kBlack;

    void SetEcr(const Rect& ecr) { rect.SetEcr(ecr); record.SetEcrRect(rect.Ecr()); }
    void SetDesign(const Rect& design) { rect.SetDesign(design); record.SetEcrRect(rect.Ecr()); }
    // The colours the designer draws it with: a table always in grey on black.
    Rgb ShownBack() const { return record.GetFunction() == kTableFunction ? kTableBackground : back; }
    Rgb ShownText() const { return record.GetFunction() == kTableFunction ? kBlack : text; }
};

inline constexpr char kEmptyBackground[] = "Aempty.bmp";
inline constexpr char kFuncKeyFile[] = "funckey.txt";
inline constexpr std::size_t kMaxListEntries = 500;
// How long a Convert waits for another run that is writing the same branch's files.
inline constexpr std::chrono::milliseconds kConvertLockWait{30000};
inline constexpr char kBranchBusy[] =
    "The branch's check window files are being written by another program. Try again later.";

class CChkWndModel {
public:
    explicit CChkWndModel(IChkWndPrompt& prompt) : m_prompt(prompt) {}

    // The folders of a branch (empty name: the current branch), created when missing, and the
    // program folder of the running program for funckey.txt. A branch that is not in the branch
    // list gets empty folders, and nothing is created.
    static Folders BranchFolders(const std::string& branch);
    // The four image types with the titles the branch's model gives them.
    static std::array<_ECRFile_Information, 4> ImageTypes(const std::string& branch);

    void SetFolders(const Folders& folders) { m_folders = folders; }
    const Folders& GetFolders() const { return m_folders; }

    // Key lists ------------------------------------------------------------------------------
    void BuildKeyLists();
    // The list of an object type (entry 0: titles).
    const KeyList& GetKeyList(int objectType) const;
    // Position of the first bitmap entry in the Background list.
    int FirstBackgroundBitmap() const;

    // Table ----------------------------------------------------------------------------------
    // Reads FILE795P.TXT; a missing file says nothing, a wrong one "Wrong FILE795P.TXT file.".
    void ReadTableFile();
    const ObjectTable& GetTable() const { return m_table; }
    void LoadWindowObjects(int imageType);
    void StoreWindowObjects(int imageType);
    bool WriteTableFile(int imageType);
    int MaxFunctionObjects() const { return static_cast<int>(kTableRecords / 3); }

    // Background -----------------------------------------------------------------------------
    // Makes an entry of the Background list the background: a bitmap of the full-screen
    // folder, or an image file read back. False (and the background kept) on failure.
    bool SelectBackground(int entry);
    int GetBackgroundEntry() const { return m_backgroundEntry; }
    const QImage& GetBackground() const { return m_backgroundImage; }
    // The entry of an image type's own file in the Background list, or -1.
    int ImageFileEntry(int imageType) const;
    // The image file's entry when listed, otherwise the first bitmap entry.
    void SelectImageTypeBackground(int imageType);

    // Objects --------------------------------------------------------------------------------
    std::vector<BitmapObject>& Bitmaps() { return m_bitmaps; }
    std::vector<FunctionObject>& Functions() { return m_functions; }
    const std::vector<BitmapObject>& Bitmaps() const { return m_bitmaps; }
    const std::vector<FunctionObject>& Functions() const { return m_functions; }
    void RemoveAllObjects();
    // A new touch area of a function type with the entry's function and texts; false at the
    // maximum.
    bool AddFunctionObject(int objectType, const Rect& design, const KeyEntry& entry);
    // Gives an existing touch area the function, texts and record number of an entry.
    static void TakeEntry(FunctionObject& object, int objectType, const KeyEntry& entry);
    // A placed bitmap of a Place Bitmap entry; nothing when its image cannot be read.
    bool MakeBitmapObject(int entry, BitmapObject& object) const;
    // The Place Bitmap entry of a file name, or -1 (letter case ignored).
    int PlaceBitmapEntry(const std::string& fileName) const;

    // Files ----------------------------------------------------------------------------------
    QImage RenderImage() const;
    bool WriteImageFile(const QImage& image, int fileNo);
    bool ReadImageFile(int fileNo, QImage& image);
    // The layout as its file holds it.
    Layout MakeLayout() const;
    bool SaveLayout(const std::string& path);
    // Replaces the objects with those of a layout file; false when nothing changed.
    bool OpenLayout(const std::string& path, int imageType);
    // Renders and writes the image file and, for a check window, the table file; the messages
    // of the writers are shown, the result message is left to the caller. Two runs on one branch
    // write one after the other (the program folder is locked meanwhile); the table's other
    // windows are taken from the file as it is when it is written.
    bool Convert(int imageType);

private:
    bool LoadBitmap(const std::string& path, QImage& image) const;

    IChkWndPrompt& m_prompt;
    Folders m_folders;
    KeyList m_backgroundList = FileListTitles();
    KeyList m_placeBitmap = FileListTitles();
    KeyList m_tableKeys = TableKeyList();
    KeyList m_systemKeys = SystemKeyTitles();
    KeyList m_freeFunctions = FreeFunctionTitles();
    ObjectTable m_table{};
    int m_backgroundEntry = 1;
    QImage m_backgroundImage;
    std::vector<BitmapObject> m_bitmaps;
    std::vector<FunctionObject> m_functions;
    // Decoded bitmaps by path, shared by every object that places one (the key lists' rebuild
    // forgets them, so that a changed file is read again).
    mutable std::map<std::string, QImage> m_decoded;
};

} // namespace ChkWnd
