// The check window designer: its main window on a converted check window, and the object
// properties dialog for a key and for a table.

#include "JexShots.h"

#include "CChkWndModel.h"
#include "CJexFullChkWnd.h"
#include "CJexPanDesignDlg.h"
#include "CJexPanObjDlg.h"
#include "FullChkWndMain.h"
#include "FullChkWndRules.h"

#include <QComboBox>

namespace {

// A check window of the demo's current branch, converted from the demo's layout first so that
// its image file is the background.
std::unique_ptr<CJexFullChkWnd> DesignerOn(int imageType)
{
    const std::string layout = "Layouts/Eastgate_" + std::to_string(imageType) + ".pan";
    (void)FullChkWnd::ConsoleConvert({layout, imageType, {}});
    auto window = std::make_unique<CJexFullChkWnd>(nullptr);
    window->findChild<QComboBox*>("comboImage")->setCurrentIndex(imageType - ChkWnd::kFirstImageType);
    return window;
}

const JexShotRegistrar kFullChkWnd("fullchkwnd", [] {
    auto window = DesignerOn(798);
    QComboBox* objects = window->findChild<QComboBox*>("comboObject");
    objects->setCurrentIndex(objects->findData(ChkWnd::kTypeSystemKeyRect));
    window->DesignArea()->Select({PanDesign::Hit::Function, 0});
    return window;
});

// The dialogs keep a model of their own for as long as the program runs.
ChkWnd::CChkWndModel& DialogModel()
{
    static FullChkWnd::CMsgBoxPrompt prompt(nullptr);
    static ChkWnd::CChkWndModel model(prompt);
    static bool loaded = false;
    if (!loaded) {
        model.SetFolders(ChkWnd::CChkWndModel::BranchFolders({}));
        model.BuildKeyLists();
        model.ReadTableFile();
        model.LoadWindowObjects(798);
        loaded = true;
    }
    return model;
}

const JexShotRegistrar kPanObjKey("panobjdlg", [] {
    ChkWnd::CChkWndModel& model = DialogModel();
    model.AddFunctionObject(ChkWnd::kTypeSystemKeyRect, {30, 360, 190, 440}, model.GetKeyList(ChkWnd::kTypeSystemKeyRect)[3]);
    ChkWnd::FunctionObject object = model.Functions().back();
    object.record.SetSecondLine("TABLES 1-12");
    object.back = ChkWnd::MakeRgb(40, 70, 140);
    object.text = ChkWnd::kWhite;
    object.record.SetColours(object.back, object.text);
    return std::make_unique<CJexPanObjDlg>(object, model, nullptr);
});

const JexShotRegistrar kPanObjTable("panobjdlg_table", [] {
    ChkWnd::CChkWndModel& model = DialogModel();
    return std::make_unique<CJexPanObjDlg>(model.Functions().front(), model, nullptr);
});

} // namespace
