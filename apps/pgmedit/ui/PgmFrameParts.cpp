/*
 * Builds the parts the editors' main windows share and keeps the window place in the
 * DEFSCR_SCREEN_EDITPGM screen definition. PgmShowPlaced reads the stored rectangle when a window
 * opens, and PgmStorePlacement writes it back, marked for position and, when given, zoom.
 */
#include "PgmFrameParts.h"

#include "CDefScrInfo.h"
#include "CJexMsgBox.h"
#include "JexDisplayText.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

namespace {

// Left, top, right, bottom: a window at 40,20, 480 wide and 380 high.
constexpr _ScreenDefinition_Rect kFirstPlace{40, 20, 520, 400};

}  // namespace

QAction* PgmAddAction(QWidget* owner, QMenu* menu, const char* name, const QString& text, const QKeySequence& key)
{
    auto* action = new QAction(text, owner);
    action->setObjectName(name);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // A window shortcut fires wherever the focus lies in the window, not only while the menu
        // is open.
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // Without a menu, the action is added to the window itself so its shortcut still works.
    if (menu != nullptr)
        menu->addAction(action);
    else
        owner->addAction(action);
    return action;
}

void PgmAddCommonActions(QMainWindow* frame)
{
    QObject::connect(PgmAddAction(frame, nullptr, "actionAbout", QObject::tr("About"), QKeySequence("Ctrl+A")),
                     &QAction::triggered, frame, [frame] {
                         CJexMsgBox::Information(frame,
                                                 QObject::tr("Jex Program Editor\nVersion %1")
                                                     .arg(QStringLiteral(JEX_PGMEDIT_VERSION)),
                                                 QObject::tr("About Jex_Pgmedit"));
                     });
    // Nothing is connected, so Ctrl+H triggers this action and nothing more.
    PgmAddAction(frame, nullptr, "actionNothing", QString(), QKeySequence("Ctrl+H"));
}

void PgmAddInformationBar(QMainWindow* frame, const std::string& fileName)
{
    QToolBar* info = frame->addToolBar(QObject::tr("Information"));
    info->setObjectName("informationBar");
    info->setMovable(false);
    std::string branch, ecr;
    // Branch and ECR type are read once, when the bar is built, and the panes keep those texts.
    CDefScrInfo().GetCurrBrnAndECR("", branch, ecr);
    for (const QString& text : {QObject::tr("Branch Name : ") + JexToDisplay(branch),
                                QObject::tr("ECR type : ") + JexToDisplay(ecr),
                                QObject::tr("File Name : ") + JexToDisplay(fileName)}) {
        auto* pane = new QLabel(text, info);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setMargin(2);
        info->addWidget(pane);
    }
}

void PgmShowPlaced(QMainWindow* frame)
{
    _ScreenDefinition_InterfaceTable table;
    _ScreenDefinition_Rect rect = kFirstPlace;
    // A failed read or an empty stored rectangle keeps the first-start place.
    if (CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_EDITPGM, table) && !table.rect.IsEmpty())
        rect = table.rect;
    frame->move(rect.left, rect.top);
    frame->resize(rect.right - rect.left, rect.bottom - rect.top);
    frame->showNormal();
}

void PgmStorePlacement(QMainWindow* frame, std::optional<int> fontValue)
{
    _ScreenDefinition_InterfaceTable table;
    // Without a readable table, nothing is stored.
    if (!CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_EDITPGM, table))
        return;
    // A maximised or minimised window stores its normal geometry, so the next start opens at the
    // restored size.
    const QRect place = frame->isMaximized() || frame->isMinimized() ? frame->normalGeometry() : frame->frameGeometry();
    table.mask = DEFSCR_MASK_POSITION;
    table.rect = _ScreenDefinition_Rect{place.left(), place.top(), place.left() + place.width(),
                                        place.top() + place.height()};
    if (fontValue) {
        table.mask |= DEFSCR_MASK_ZOOM;
        table.zoomSelect = *fontValue;
    }
    (void)CDefScrInfo().SetScrIFTab(nullptr, DEFSCR_SCREEN_EDITPGM, table);
}

bool PgmAskReplaceChangedFile(QWidget* owner, const std::string& fileName)
{
    const QString question = QObject::tr("%1 has been changed by another program since it was opened.\n"
                                         "Do you want to replace it with your changes?")
                                 .arg(JexToDisplay(fileName));
    return CJexMsgBox::Question(owner, question, {}, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

bool PgmAskSaveChanges(QWidget* owner, const std::string& fileName, const std::function<bool()>& save)
{
    const QString question = QObject::tr("Save changes to %1?").arg(JexToDisplay(fileName));
    const auto answer = CJexMsgBox::Question(owner, question, {},
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                             QMessageBox::Yes);
    // save runs only on Yes; Cancel or a failed save returns false, so the caller keeps the
    // document open.
    return answer == QMessageBox::No || (answer == QMessageBox::Yes && save());
}
