// The classic table-layout editor: its main window with a dining room laid out (tables, keys and
// a placed bitmap, the bitmap list beside the canvas), its ECR preview of "Check Window 21", and
// the object properties of a key and of a table.

#include "JexShots.h"

#include "TablemapMainFrame.h"
#include "CTablemapObjDlg.h"
#include "CTablemapDoc.h"
#include "CTablemapView.h"
#include "JexPath.h"

#include <QComboBox>

namespace {

using namespace Tablemap;

// The editor's session on the demo's current branch, kept for as long as the program runs.
CTablemapDoc& Session()
{
    static CTablemapPrompt prompt;
    static TablemapSettings settings = [] {
        TablemapSettings s;
        (void)ReadSettings(s);
        MakeFolders(s);
        return s;
    }();
    static CTablemapDoc session(prompt, settings, JexProgramFolder());
    static bool loaded = false;
    if (!loaded) {
        session.LoadMessages();
        session.ReloadLists();
        loaded = true;
    }
    return session;
}

TmObject Table(int x, int y, bool round, std::uint32_t number, const char* name)
{
    TmObject table = NewFunctionObject(round ? kKindTableRound : kKindTableRect, {x, y, x + 120, y + 90});
    table.number = number;
    table.description = name;
    return table;
}

TmObject Key(int x, int y, const char* text, int function, Rgb back, Rgb fore)
{
    TmObject key = NewFunctionObject(kKindKeyRect, {x, y, x + 150, y + 60});
    key.description = text;
    key.path = text;
    key.secondLine = "";
    key.function = function;
    key.back = back;
    key.text = fore;
    return key;
}

void LayOut(CTablemapEditor& editor)
{
    editor.Clear();
    editor.SetBackground(2);
    std::vector<TmObject>& objects = editor.Objects();
    objects.push_back(Table(60, 80, false, 1, "TABLE 1"));
    objects.push_back(Table(240, 80, false, 2, "TABLE 2"));
    objects.push_back(Table(420, 80, true, 3, "TABLE 3"));
    objects.push_back(Table(60, 240, true, 4, "TABLE 4"));
    objects.push_back(Table(240, 240, false, 5, "TABLE 5"));
    objects.push_back(Table(420, 240, false, 6, "BAR"));
    objects.push_back(Key(60, 640, "NEW CHECK", 5, ChkWnd::MakeRgb(40, 70, 140), ChkWnd::kWhite));
    objects.push_back(Key(230, 640, "OLD CHECK", 6, ChkWnd::MakeRgb(40, 120, 60), ChkWnd::kWhite));
    objects.push_back(Key(400, 640, "SERVICE", 7, ChkWnd::kWhite, ChkWnd::kBlack));
    CTablemapDoc& session = Session();
    if (!session.Bitmaps().empty()) {
        const QImage& image = session.Bitmaps().back().image;
        editor.DropBitmap({700, 420}, static_cast<int>(session.Bitmaps().size()) - 1, image.width(), image.height(),
                          session.Bitmaps().back().path);
        editor.SetBitmapsOnTop(false);
    }
    editor.Select(4);
}

const JexShotRegistrar kTablemap("tablemap", [] {
    CTablemapDoc& session = Session();
    auto frame = std::make_unique<Tablemap::CMainFrame>(session);
    LayOut(session.Editor());
    frame->View()->OnPlaceBitmaps();
    frame->View()->Refresh();
    return frame;
});

const JexShotRegistrar kTablemapPreview("tablemap_preview", [] {
    CTablemapDoc& session = Session();
    auto frame = std::make_unique<Tablemap::CMainFrame>(session);
    LayOut(session.Editor());
    frame->View()->findChild<QComboBox*>("comboImage")->setCurrentIndex(2);
    // Written first, so that the preview shows what Convert made of the layout.
    (void)session.WriteTableFile(798);
    (void)session.WriteImageFile(session.CapturePicture(), 798);
    frame->View()->OnDisplayEcrImage();
    return frame;
});

const JexShotRegistrar kTablemapObjKey("tablemapobjdlg", [] {
    CTablemapEditor& editor = Session().Editor();
    LayOut(editor);
    return std::make_unique<CTablemapObjDlg>(editor, 6, nullptr);
});

const JexShotRegistrar kTablemapObjTable("tablemapobjdlg_table", [] {
    CTablemapEditor& editor = Session().Editor();
    LayOut(editor);
    return std::make_unique<CTablemapObjDlg>(editor, 5, nullptr);
});

} // namespace
