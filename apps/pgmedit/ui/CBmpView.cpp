/*
 * Shows a monochrome logo picture, lets the operator move a frame of the logo's size over it, and
 * edits the logo's comment and file. CBmpCanvas copies the document's picture into a QImage and
 * moves the frame through CBmpDoc::MoveFrame when the left button is pressed or dragged. Each real
 * move emits FrameMoved, which CBmpFrame turns into an enabled Save command. CBmpView only scrolls
 * the canvas. CBmpFrame owns the document and runs Open, Save, Save As and Comment, replacing the
 * view whenever Open loads a new document.
 */
#include "CBmpView.h"

#include "CJexMsgBox.h"
#include "JexDisplayText.h"
#include "PgmFrameParts.h"
#include "PgmStartup.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstring>
#include <filesystem>

CBmpCanvas::CBmpCanvas(CBmpDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    setObjectName("bmpCanvas");
    setCursor(Qt::CrossCursor);
    Reload();
}

// Rebuilds the image from the picture: rows are taken bottom-up from the document, so image row y
// is document row height-1-y. Only the shorter of the two row lengths is copied, so neither buffer
// is overrun when the picture's stride and QImage's 32-bit aligned bytesPerLine differ.
void CBmpCanvas::Reload()
{
    const CMonoPicture& picture = m_doc.Picture();
    m_image = QImage(picture.width, picture.height, QImage::Format_Mono);
    // Index 0 is black and index 1 white, so a set bit in the picture shows as white.
    m_image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const std::size_t stride = picture.Stride();
    const auto bytes = static_cast<std::size_t>(m_image.bytesPerLine());
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(m_image.scanLine(y), picture.rows.data() + static_cast<std::size_t>(picture.height - 1 - y) * stride,
                    std::min(stride, bytes));
    // An empty picture still gives a 1×1 canvas. The fixed size keeps the scroll area from
    // stretching the canvas.
    setFixedSize(std::max(picture.width, 1), std::max(picture.height, 1));
    update();
}

QSize CBmpCanvas::sizeHint() const { return m_image.size(); }

QRect CBmpCanvas::FrameRect() const
{
    return QRect(m_doc.FrameX(), m_doc.FrameY(), m_doc.LogoWidth(), m_doc.LogoHeight());
}

void CBmpCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
    // The frame inverts what lies under its edge, so it shows on black and on white.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel outline is drawn one pixel wider and taller than its rectangle, hence the shrink.
    // For a 64×32 logo at (10,5), the outline covers x 10..73 and y 5..36, exactly the logo's
    // pixels.
    painter.drawRect(FrameRect().adjusted(0, 0, -1, -1));
}

// The document decides where the frame ends up for the corner asked for. Repaint and FrameMoved
// happen only if the frame really changed, so a click on the current corner does not enable Save.
void CBmpCanvas::MoveTo(const QPoint& corner)
{
    const QRect before = FrameRect();
    m_doc.MoveFrame(corner.x(), corner.y());
    if (FrameRect() != before) {
        update();
        emit FrameMoved();
    }
}

void CBmpCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    MoveTo(event->position().toPoint());
}

// Without mouse tracking, moves arrive only while a button is held. m_dragging limits them to
// drags started by the left button.
void CBmpCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        MoveTo(event->position().toPoint());
}

// Ends a left drag with one last move to the release point. Releases of other buttons, or with no
// drag under way, are ignored.
void CBmpCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    MoveTo(event->position().toPoint());
}

// ---------------------------------------------------------------------------------------------

CBmpView::CBmpView(CBmpDoc& doc, QWidget* parent) : QScrollArea(parent), m_canvas(new CBmpCanvas(doc, this))
{
    // The canvas keeps the picture's size (not resizable), so a larger picture scrolls and a
    // smaller one sits on the dark background.
    setObjectName("bmpView");
    setWidget(m_canvas);
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Dark);
}

// ---------------------------------------------------------------------------------------------

CBmpCommentDlg::CBmpCommentDlg(const std::string& comment, QWidget* parent) : QDialog(parent)
{
    setObjectName("CBmpCommentDlg");
    // The title joins the two words with a full-width space (U+3000).
    setWindowTitle(tr("Comment") + QChar(0x3000) + tr("Edit"));
    m_edit = new QPlainTextEdit(JexToDisplay(comment), this);
    m_edit->setObjectName("editComment");
    // About 42 'M' wide and at most five lines high.
    m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QString(42, 'M')));
    m_edit->setMaximumHeight(m_edit->fontMetrics().height() * 5);
    auto* label = new QLabel(tr("Comment"), this);
    label->setBuddy(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &CBmpCommentDlg::OnEnChangeEditComment);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Newlines become spaces and NULs are removed, then characters are chopped from the end until the
// stored encoding fits kCommentMax. The text is rewritten only if it changed, with signals blocked
// so this handler is not re-entered, and the caret goes to the end.
void CBmpCommentDlg::OnEnChangeEditComment()
{
    // One line that the ".DAT" form's comment block can hold whole.
    const QString text = m_edit->toPlainText();
    QString cleaned = text;
    cleaned.replace('\n', ' ').replace('\r', ' ').remove(QChar(0));
    while (JexFromDisplay(cleaned).size() > BmpLogo::kCommentMax)
        cleaned.chop(1);
    if (cleaned != text) {
        const QSignalBlocker block(m_edit);
        m_edit->setPlainText(cleaned);
        m_edit->moveCursor(QTextCursor::End);
    }
}

// Converts the edited text back to the document's encoding. This is the text OnFileComment stores.
std::string CBmpCommentDlg::Comment() const { return JexFromDisplay(m_edit->toPlainText()); }

// ---------------------------------------------------------------------------------------------

CBmpFrame::CBmpFrame(std::unique_ptr<CBmpDoc> doc, QWidget* parent) : QMainWindow(parent), m_doc(std::move(doc))
{
    setObjectName("CBmpFrame");
    setWindowTitle(PgmDocKindTitle(PgmDocKind::Logo));
    m_view = new CBmpView(*m_doc, this);
    setCentralWidget(m_view);

    QMenu* file = menuBar()->addMenu(tr("File(&F)"));
    connect(PgmAddAction(this, file, "actionOpen", tr("Open(&O)..."), QKeySequence("Ctrl+O")), &QAction::triggered,
            this, &CBmpFrame::OnFileOpen);
    connect(PgmAddAction(this, file, "actionClose", tr("Close(&C)"), QKeySequence("Ctrl+C")), &QAction::triggered,
            this, &QWidget::close);
    connect(PgmAddAction(this, file, "actionSave", tr("Save(&S)"), QKeySequence("Ctrl+S")), &QAction::triggered,
            this, &CBmpFrame::OnFileSave);
    connect(PgmAddAction(this, file, "actionSaveAs", tr("Save As(&V)..."), QKeySequence("Ctrl+V")),
            &QAction::triggered, this, &CBmpFrame::OnFileSaveAs);
    file->addSeparator();
    connect(PgmAddAction(this, file, "actionComment", tr("Comment(&M)..."), QKeySequence("Ctrl+M")),
            &QAction::triggered, this, &CBmpFrame::OnFileComment);
    file->addSeparator();
    connect(PgmAddAction(this, file, "actionExit", tr("Exit(&X)"), QKeySequence("Ctrl+X")), &QAction::triggered,
            this, &QWidget::close);
    PgmAddCommonActions(this);
    PgmAddInformationBar(this, m_doc->GetFileName());
    connect(m_view->Canvas(), &CBmpCanvas::FrameMoved, this, &CBmpFrame::UpdateCommands);

    // The default path asker opens the file dialog in the current file's folder. QFileDialog
    // returns an empty string on cancel, which the callers treat as no choice.
    m_askPath = [](QWidget* owner, bool save, const std::string& current) {
        const QString folder = QString::fromStdString(std::filesystem::path(current).parent_path().string());
        const QString filter = tr("Logo files (*.DAT *.dat *.BMP *.bmp);;All files (*)");
        const QString chosen = save ? QFileDialog::getSaveFileName(owner, tr("Save As"), folder, filter)
                                    : QFileDialog::getOpenFileName(owner, tr("Open"), folder, filter);
        return chosen.toStdString();
    };
}

CBmpFrame::~CBmpFrame() = default;

QAction* CBmpFrame::Action(const char* name) const { return findChild<QAction*>(name); }

void CBmpFrame::ShowPlaced() { PgmShowPlaced(this); }

// Save is only ever enabled here, never disabled.
void CBmpFrame::UpdateCommands()
{
    // A moved frame or a new comment is a change the operator may save even in the same form.
    Action("actionSave")->setEnabled(true);
}

// Ok passes silently. Any other result beeps and shows the document's message for it, and returns
// false so callers stop.
bool CBmpFrame::Report(CBmpDoc::Result result)
{
    if (result == CBmpDoc::Result::Ok)
        return true;
    CJexMsgBox::Beep();
    CJexMsgBox::Error(this, JexToDisplay(m_doc->Message(result)));
    return false;
}

// A ChangedOnDisk result means the file changed since it was read. Only after the operator agrees
// to replace it is the save repeated with force. After success the canvas is rebuilt from the
// document's picture.
bool CBmpFrame::OnFileSave()
{
    CBmpDoc::Result result = m_doc->Save();
    if (result == CBmpDoc::Result::ChangedOnDisk) {
        if (!PgmAskReplaceChangedFile(this, m_doc->GetFileName()))
            return false;
        result = m_doc->Save(true);
    }
    if (!Report(result))
        return false;
    m_view->Canvas()->Reload();
    setWindowTitle(PgmDocKindTitle(PgmDocKind::Logo));
    UpdateCommands();
    return true;
}

bool CBmpFrame::OnFileSaveAs()
{
    // Empty means the dialog was cancelled.
    const std::string path = m_askPath(this, true, m_doc->GetPathName());
    if (path.empty())
        return false;
    if (!Report(m_doc->SaveAs(path)))
        return false;
    m_view->Canvas()->Reload();
    // A null document keeps the current one and only refreshes the file-name pane and the
    // commands, now that the name has changed.
    SetDocument(nullptr);
    return true;
}

void CBmpFrame::OnFileComment()
{
    CBmpCommentDlg dialog(m_doc->Comment(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_doc->SetComment(dialog.Comment());
    UpdateCommands();
}

bool CBmpFrame::AskToSave()
{
    if (!m_doc->IsModified())
        return true;
    // Unmodified documents pass at once. Otherwise the operator may save (through OnFileSave),
    // discard or cancel, and the helper's result decides whether to go on.
    return PgmAskSaveChanges(this, m_doc->GetFileName(), [this] { return OnFileSave(); });
}

void CBmpFrame::OnFileOpen()
{
    if (!AskToSave())
        return;
    const std::string path = m_askPath(this, false, m_doc->GetPathName());
    if (path.empty())
        return;
    // The new document gets the current one's profile and is opened on its own. A failed open is
    // reported and leaves the current document and view untouched.
    auto doc = std::make_unique<CBmpDoc>(m_doc->Profile());
    const CBmpDoc::Result result = doc->OnOpenDocument(path);
    if (result != CBmpDoc::Result::Ok) {
        CJexMsgBox::Beep();
        CJexMsgBox::Error(this, JexToDisplay(doc->Message(result)));
        return;
    }
    SetDocument(std::move(doc));
}

// A non-null document replaces the current one. Its new view is given to setCentralWidget, which
// deletes the previous central widget. FrameMoved has to be connected again for the new canvas.
// The file name then goes to the third label of the information bar, if it has at least three.
void CBmpFrame::SetDocument(std::unique_ptr<CBmpDoc> doc)
{
    if (doc) {
        m_doc = std::move(doc);
        auto* view = new CBmpView(*m_doc, this);
        setCentralWidget(view);  // the old view goes with it
        m_view = view;
        connect(m_view->Canvas(), &CBmpCanvas::FrameMoved, this, &CBmpFrame::UpdateCommands);
    }
    if (auto* bar = findChild<QToolBar*>("informationBar")) {
        const QList<QLabel*> panes = bar->findChildren<QLabel*>();
        if (panes.size() >= 3)
            panes[2]->setText(tr("File Name : ") + JexToDisplay(m_doc->GetFileName()));
    }
    UpdateCommands();
}

// Closing is cancelled if the operator cancels the save question. The window placement is stored
// only on the first accepted close.
void CBmpFrame::closeEvent(QCloseEvent* event)
{
    if (!AskToSave()) {
        event->ignore();
        return;
    }
    if (!m_placementStored) {
        m_placementStored = true;
        PgmStorePlacement(this);
    }
    event->accept();
}
