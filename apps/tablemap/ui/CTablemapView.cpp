/*
 * Main editing view for a tablemap layout. It draws the editor's canvas with a selection frame,
 * eight resize handles and a rubber band. It turns mouse, keyboard, context-menu and drop events,
 * and menu commands, into calls on the session (CTablemapDoc) and its editor. Every change ends in
 * Refresh(), which updates the kind field and repaints. OnInitialUpdate must run before the combos
 * hold items or drive the editor. The side list (MyCug) starts drags whose MIME payload
 * "kind:entry" comes back through dropEvent to DropEntry.
 */
#include "CTablemapView.h"

#include "CJexMsgBox.h"
#include "CTablemapObjDlg.h"
#include "JexDisplayText.h"
#include "MyCug.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

using namespace Tablemap;

namespace {

// Side of a handle square in pixels; a press counts as hitting a handle within kHandle / 2 = 3
// pixels of its centre on both axes.
constexpr int kHandle = 7;
constexpr int kSideListWidth = 180;
// Combo entries, in order; ImageType() adds the selected index to kFirstImageType.
const char* const kImageTypes[] = {"796 - Screen logo", "797 - Check window 22", "798 - Check window 21", "799 - Check window 23"};

Point ToPoint(QPoint p) { return {p.x(), p.y()}; }

// The eight handles of a frame: corners and edge middles, clockwise from the top left.
QPoint HandleCentre(const QRect& r, int i)
{
    // Index order 0 to 7: top-left, top-middle, top-right, right-middle, bottom-right,
    // bottom-middle, bottom-left, left-middle. The resize code in mouseMoveEvent depends on this
    // order.
    const int xs[] = {r.left(), r.center().x(), r.right(), r.right(), r.right(), r.center().x(), r.left(), r.left()};
    const int ys[] = {r.top(), r.top(), r.top(), r.center().y(), r.bottom(), r.bottom(), r.bottom(), r.center().y()};
    return {xs[i], ys[i]};
}

} // namespace

CTablemapView::CTablemapView(CTablemapDoc& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName("tablemapView");
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, so mouseMoveEvent runs
    // only during a drag.
    setMouseTracking(false);
    const int w = session.Editor().CanvasWidth();
    const int h = session.Editor().CanvasHeight();

    auto* labelImage = new QLabel("Image Type:", this);
    labelImage->setGeometry(5, 2, 75, 22);
    m_comboImage = new QComboBox(this);
    m_comboImage->setObjectName("comboImage");
    m_comboImage->setGeometry(80, 1, 190, 23);
    auto* labelObject = new QLabel("Object Type:", this);
    labelObject->setGeometry(285, 2, 80, 22);
    m_comboObject = new QComboBox(this);
    m_comboObject->setObjectName("comboObject");
    m_comboObject->setGeometry(365, 1, 130, 23);
    m_editKind = new QLineEdit(this);
    m_editKind->setObjectName("editKind");
    m_editKind->setReadOnly(true);
    m_editKind->setGeometry(505, 1, 120, 23);
    m_sideList = new MyCug(this);
    // Wide enough for two thumbnail columns, so that the default window shows the whole list.
    m_sideList->setGeometry(w + 10, 26, kSideListWidth, h);
    // Room for the canvas, the 10-pixel gap, the side list and a 5-pixel margin, plus 26 pixels of
    // combo row above.
    setMinimumSize(w + 10 + kSideListWidth + 5, h + 26 + 5);

    connect(m_sideList, &MyCug::BackgroundChosen, this, [this](int entry) {
        m_session.Editor().SetBackground(entry);
        update();
    });
}

// currentIndex() is -1 while the combo is empty, so the index is clamped to 0 first.
int CTablemapView::ImageType() const { return ChkWnd::kFirstImageType + std::max(0, m_comboImage->currentIndex()); }

void CTablemapView::OnInitialUpdate()
{
    m_session.ReadTableFile(true);
    m_session.ReloadLists();
    // The blockers stop clear() and addItems() from calling the selection handlers while the
    // combos are rebuilt.
    const QSignalBlocker blockImage(m_comboImage);
    const QSignalBlocker blockObject(m_comboObject);
    m_comboImage->clear();
    for (const char* type : kImageTypes)
        m_comboImage->addItem(type);
    m_comboImage->setCurrentIndex(0);
    m_comboObject->clear();
    m_comboObject->addItems({"Table", "Function Key"});
    m_comboObject->setCurrentIndex(0);
    CTablemapEditor& editor = m_session.Editor();
    editor.EndPlacing();
    editor.ShowAll();
    editor.SetBackground(0);
    editor.SetTableType(true);
    // UniqueConnection keeps repeated calls of OnInitialUpdate from connecting the handlers twice.
    connect(m_comboImage, &QComboBox::currentIndexChanged, this, &CTablemapView::OnCbnSelchangeComboImage, Qt::UniqueConnection);
    connect(m_comboObject, &QComboBox::currentIndexChanged, this, &CTablemapView::OnCbnSelchangeComboObject, Qt::UniqueConnection);
    OnSystemFunctions();
    Refresh();
}

void CTablemapView::Refresh()
{
    const TmObject* selected = m_session.Editor().SelectedObject();
    m_editKind->setText(selected ? KindName(*selected) : "");
    update();
}

QString CTablemapView::ChooseFile(bool save)
{
    // When set, the injected callback supplies the path instead of a file dialog.
    if (m_chooseFile)
        return m_chooseFile(save);
    const QString filter = "Layout files (*.pan);;All files (*)";
    return save ? QFileDialog::getSaveFileName(this, "Save", {}, filter) : QFileDialog::getOpenFileName(this, "Open", {}, filter);
}

void CTablemapView::ShowEditResult(EditResult result)
{
    // Only these two results show a message; any other result stays silent.
    if (result == EditResult::TooMany)
        CJexMsgBox::Warning(this, JexToDisplay(m_session.Message(12)), JexToDisplay(m_session.Message(1)));
    else if (result == EditResult::Overlap)
        CJexMsgBox::Warning(this, "Overlaped object at UpLeft. (50,50 coordinate)");
}

void CTablemapView::AskSaveWhenClicked()
{
    // Asks only when the editor's clicked flag is set, and clears the flag first, so each change
    // prompts once.
    if (!m_session.Editor().Clicked())
        return;
    m_session.Editor().SetClicked(false);
    if (CJexMsgBox::Question(this, JexToDisplay(m_session.Message(9)), JexToDisplay(m_session.Message(8))) == QMessageBox::Yes)
        OnFileSave();
}

// Commands -----------------------------------------------------------------------------------------

void CTablemapView::OnFileNew()
{
    m_session.Editor().EndPlacing();
    if (CJexMsgBox::Question(this, JexToDisplay(m_session.Message(7)), JexToDisplay(m_session.Message(8))) != QMessageBox::Yes)
        return;
    AskSaveWhenClicked();
    m_session.Editor().Clear();
    Refresh();
}

void CTablemapView::OnFileOpen()
{
    const QString path = ChooseFile(false);
    if (path.isEmpty())
        return;
    // The question appears only when objects exist. Yes clears them before loading, No loads
    // without clearing, and Cancel stops.
    if (!m_session.Editor().Objects().empty()) {
        const auto answer = CJexMsgBox::Question(this, JexToDisplay(m_session.Message(2)), JexToDisplay(m_session.Message(3)),
                                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes)
            m_session.Editor().Clear();
    }
    m_session.OpenLayout(QFile::encodeName(path).toStdString());
    m_session.Editor().ShowAll();
    emit SwitchesChanged();
    Refresh();
}

void CTablemapView::OnFileSave()
{
    m_session.Editor().EndPlacing();
    QString path = ChooseFile(true);
    if (path.isEmpty())
        return;
    // ".pan" is appended only when it occurs nowhere in the path, so "plan" becomes "plan.pan".
    if (!path.contains(".pan"))
        path += ".pan";
    m_session.SaveLayout(QFile::encodeName(path).toStdString());
}

void CTablemapView::OnEditDelete()
{
    m_session.Editor().DeleteSelected();
    Refresh();
}

void CTablemapView::OnClearScreen()
{
    m_session.Editor().Clear();
    Refresh();
}

void CTablemapView::OnBackground()
{
    m_session.Editor().EndPlacing();
    m_session.Editor().NextBackground(static_cast<int>(m_session.Backgrounds().size()));
    Refresh();
}

void CTablemapView::OnDrawSwitch(int which, bool on)
{
    m_session.Editor().SetShown(static_cast<CTablemapEditor::Switch>(which), on);
    Refresh();
}

void CTablemapView::OnConvert()
{
    const int type = ImageType();
    // The type is zero-padded to three digits in the question text.
    const QString question = type == ChkWnd::kScreenLogo
                                 ? QString("Do you save FILE796P.TXT ?")
                                 : QString("Do you save FILE%1P.TXT and FILE795P.TXT ?").arg(type, 3, 10, QChar('0'));
    if (CJexMsgBox::Question(this, question, {}, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    m_session.Editor().EndPlacing();
    // The preview shows the files as they are; converting it would write an empty window.
    if (m_session.InPreview()) {
        m_session.PreviewOff();
        emit SwitchesChanged();
    }
    // Only check-window types also write a table file; the image file is written for every type.
    if (ChkWnd::IsCheckWindow(type))
        m_session.WriteTableFile(type);
    m_session.WriteImageFile(m_session.CapturePicture(), type);
    Refresh();
}

void CTablemapView::OnPlaceRect()
{
    m_session.Editor().TogglePlacing(false);
}

void CTablemapView::OnPlaceRound()
{
    m_session.Editor().TogglePlacing(true);
}

void CTablemapView::OnSystemFunctions()
{
    m_sideList->ShowKeys(MyCug::Kind::SystemKeys, m_session.SystemKeys());
}

void CTablemapView::OnExistingFunctions()
{
    m_sideList->ShowKeys(MyCug::Kind::ExistingFunctions, m_session.ExistingFunctions());
}

void CTablemapView::OnPlaceBitmaps()
{
    m_session.ReloadLists();
    m_sideList->ShowBitmaps(m_session.Bitmaps());
}

void CTablemapView::OnSelectBackground()
{
    m_session.ReloadLists();
    m_sideList->ShowBackgrounds(m_session.Backgrounds(), m_session.Editor().Background());
}

void CTablemapView::OnNextObject()
{
    m_session.Editor().NextObject();
}

void CTablemapView::OnSelectionMode()
{
    m_session.Editor().EndPlacing();
}

void CTablemapView::OnDisplayEcrImage()
{
    m_session.Editor().EndPlacing();
    if (m_session.InPreview()) {
        m_session.PreviewOff();
    } else {
        AskSaveWhenClicked();
        m_session.PreviewOn(ImageType());
    }
    emit SwitchesChanged();
    Refresh();
}

void CTablemapView::OnEditCut()
{
    m_session.Editor().Cut();
    Refresh();
}

void CTablemapView::OnEditCopy()
{
    m_session.Editor().Copy();
}

void CTablemapView::OnEditPaste()
{
    // Menu paste always lands at (50,50), which is the spot the Overlap message names.
    ShowEditResult(m_session.Editor().Paste({50, 50}));
    Refresh();
}

void CTablemapView::OnContextCut(QPoint at)
{
    // Selects the object under the cursor first, so the cut acts on what was right-clicked.
    m_session.Editor().ClickAt(ToPoint(at), false);
    OnEditCut();
}

void CTablemapView::OnContextCopy(QPoint at)
{
    m_session.Editor().ClickAt(ToPoint(at), false);
    OnEditCopy();
    // OnEditCopy does not refresh, but the click above may have changed the selection.
    Refresh();
}

void CTablemapView::OnContextPaste(QPoint at)
{
    ShowEditResult(m_session.Editor().Paste(ToPoint(at)));
    Refresh();
}

void CTablemapView::OnCbnSelchangeComboImage(int)
{
    Refresh();
}

void CTablemapView::OnCbnSelchangeComboObject(int index)
{
    m_session.Editor().SetTableType(index == 0);
    Refresh();
}

void CTablemapView::DropEntry(int listKind, int entry, QPoint at)
{
    CTablemapEditor& editor = m_session.Editor();
    // Each list kind checks the entry against its own source. Existing functions carry their
    // record number and system keys carry 0. None returns without a refresh.
    switch (static_cast<MyCug::Kind>(listKind)) {
    case MyCug::Kind::Bitmaps: {
        if (entry < 0 || entry >= static_cast<int>(m_session.Bitmaps().size()))
            return;
        const BitmapEntry& bitmap = m_session.Bitmaps()[entry];
        editor.DropBitmap(ToPoint(at), entry, bitmap.image.width(), bitmap.image.height(), bitmap.path);
        break;
    }
    case MyCug::Kind::SystemKeys:
    case MyCug::Kind::ExistingFunctions: {
        const std::vector<KeyRow>& keys = m_sideList->Keys();
        if (entry < 0 || entry >= static_cast<int>(keys.size()))
            return;
        const bool existing = static_cast<MyCug::Kind>(listKind) == MyCug::Kind::ExistingFunctions;
        editor.DropKey(ToPoint(at), keys[entry].function, existing ? keys[entry].number : 0, keys[entry].text);
        break;
    }
    case MyCug::Kind::Backgrounds:
        if (entry >= 0 && entry < static_cast<int>(m_session.Backgrounds().size()))
            editor.SetBackground(entry);
        break;
    case MyCug::Kind::None:
        return;
    }
    Refresh();
}

// Mouse and drawing --------------------------------------------------------------------------------

QRect CTablemapView::SelectedRect() const
{
    const TmObject* selected = m_session.Editor().SelectedObject();
    if (!selected)
        return {};
    // Normalised() yields left ≤ right and top ≤ bottom; a default QRect, null, means nothing is
    // selected.
    const ChkWnd::Rect r = selected->Normalised();
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
}

int CTablemapView::HandleAt(QPoint p) const
{
    const QRect frame = SelectedRect();
    if (frame.isNull())
        return -1;
    for (int i = 0; i < 8; ++i) {
        const QPoint c = HandleCentre(frame, i);
        if (std::abs(p.x() - c.x()) <= kHandle / 2 && std::abs(p.y() - c.y()) <= kHandle / 2)
            return i;
    }
    return -1;
}

void CTablemapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const CTablemapEditor& editor = m_session.Editor();
    // The canvas is drawn at kOriginX, kOriginY, and the grey border sits one pixel outside it.
    painter.drawImage(QPoint(kOriginX, kOriginY), m_session.RenderCanvas(JexToDisplay));
    painter.setPen(Qt::gray);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(kOriginX - 1, kOriginY - 1, editor.CanvasWidth() + 1, editor.CanvasHeight() + 1);
    const QRect frame = SelectedRect();
    if (!frame.isNull()) {
        painter.setPen(QPen(Qt::blue, 1, Qt::DashLine));
        painter.drawRect(frame);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        for (int i = 0; i < 8; ++i) {
            const QPoint c = HandleCentre(frame, i);
            // With a one-pixel pen, drawRect of width kHandle - 1 covers kHandle pixels, centred
            // on the handle point.
            painter.drawRect(c.x() - kHandle / 2, c.y() - kHandle / 2, kHandle - 1, kHandle - 1);
        }
    }
    if (m_drag == Drag::Rubber) {
        painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(m_dragStart, m_dragNow).normalized());
    }
}

void CTablemapView::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    CTablemapEditor& editor = m_session.Editor();
    m_drag = Drag::None;
    // Order matters: placing mode takes the press first, then a handle of the selected frame, and
    // only then a hit on an object. Ctrl passes through to ClickAt.
    if (editor.IsPlacing()) {
        if (editor.PressForPlacing(ToPoint(p))) {
            m_drag = Drag::Rubber;
            m_dragStart = m_dragNow = p;
        }
    } else if ((m_handle = HandleAt(p)) >= 0) {
        // Resizing sets the clicked flag, so AskSaveWhenClicked will prompt later.
        editor.SetClicked(true);
        m_drag = Drag::Resize;
    } else if (editor.ClickAt(ToPoint(p), event->modifiers() & Qt::ControlModifier) >= 0) {
        m_drag = Drag::Move;
        // The offset keeps the grabbed point under the cursor. Grabbed at (120,80) with top-left
        // (100,70), the offset is (20,10), and a move to (150,90) sets the top-left to (130,80).
        m_grabOffset = p - SelectedRect().topLeft();
    }
    Refresh();
}

void CTablemapView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    CTablemapEditor& editor = m_session.Editor();
    switch (m_drag) {
    case Drag::None:
        return;
    case Drag::Rubber:
        m_dragNow = p;
        break;
    case Drag::Move:
        editor.MoveSelected(ToPoint(p - m_grabOffset));
        break;
    case Drag::Resize: {
        QRect r = SelectedRect();
        // Handles 0, 6 and 7 move the left edge, 2 to 4 the right, 0 to 2 the top, and 4 to 6 the
        // bottom. Handle 1 therefore changes only the top, and handle 0 changes left and top.
        if (m_handle == 0 || m_handle == 6 || m_handle == 7)
            r.setLeft(p.x());
        if (m_handle >= 2 && m_handle <= 4)
            r.setRight(p.x());
        if (m_handle <= 2)
            r.setTop(p.y());
        if (m_handle >= 4 && m_handle <= 6)
            r.setBottom(p.y());
        editor.ResizeSelected({r.left(), r.top(), r.right(), r.bottom()});
        break;
    }
    }
    Refresh();
}

void CTablemapView::mouseReleaseEvent(QMouseEvent* event)
{
    // Places the new object between the press point and the release point; its result may raise a
    // warning.
    if (m_drag == Drag::Rubber) {
        m_drag = Drag::None;
        ShowEditResult(m_session.Editor().Place(ToPoint(m_dragStart), ToPoint(event->position().toPoint())));
    }
    m_drag = Drag::None;
    Refresh();
}

void CTablemapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_session.Editor().IsPlacing())
        return;
    m_drag = Drag::None;
    CTablemapEditor& editor = m_session.Editor();
    const int index = editor.HitTest(ToPoint(event->position().toPoint()), false);
    // Only function objects open the properties dialog, and never during placing.
    if (index < 0 || !editor.Objects()[index].IsFunction())
        return;
    editor.Select(index);
    if (m_runProperties) {
        m_runProperties(index);
    } else {
        // A modal dialog on the stack; it writes its changes to the editor itself when OK
        // succeeds.
        CTablemapObjDlg dialog(editor, index, this);
        dialog.exec();
    }
    Refresh();
}

void CTablemapView::contextMenuEvent(QContextMenuEvent* event)
{
    // The position is captured by value because each action runs after exec() returns from the
    // menu.
    const QPoint at = event->pos();
    QMenu menu(this);
    menu.addAction("Cu&t", this, [this, at] { OnContextCut(at); });
    menu.addAction("&Copy", this, [this, at] { OnContextCopy(at); });
    menu.addAction("&Paste", this, [this, at] { OnContextPaste(at); });
    menu.exec(event->globalPos());
}

void CTablemapView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        OnEditDelete();
        return;
    }
    // Keys other than Delete go to QWidget for default handling.
    QWidget::keyPressEvent(event);
}

void CTablemapView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(MyCug::kMimeType))
        event->acceptProposedAction();
}

void CTablemapView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(MyCug::kMimeType))
        event->acceptProposedAction();
}

void CTablemapView::dropEvent(QDropEvent* event)
{
    // The payload must be exactly "kind:entry": "1:4" gives list kind 1 and entry 4. Any other
    // shape is ignored and the drop is not accepted.
    const QList<QByteArray> parts = event->mimeData()->data(MyCug::kMimeType).split(':');
    if (parts.size() != 2)
        return;
    DropEntry(parts[0].toInt(), parts[1].toInt(), event->position().toPoint());
    event->acceptProposedAction();
}
