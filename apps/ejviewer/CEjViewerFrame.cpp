/*
 * Builds the viewer window around one CJournalText and a CJournalView that draws it. OpenJournal
 * loads a file into the text and hands the text to the view. FindNext searches the text from just
 * after the view's marked match and marks the hit. The find actions feed it the remembered needle
 * and case setting. ShowPlaced takes the window's rectangle from the screen definition, and
 * closeEvent writes the frame's rectangle back.
 */
#include "CEjViewerFrame.h"

#include "CDefScrInfo.h"
#include "CJexMsgBox.h"
#include "CJournalView.h"
#include "JexDisplayText.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenuBar>

#include <filesystem>

std::string EjViewerPathOf(const QStringList& arguments)
{
    // Arguments are joined with blanks, so a path split at its blanks comes back whole: {"/shop",
    // "data/EJ/260314.01t"} gives "/shop data/EJ/260314.01t". encodeName turns the result into the
    // local file-name encoding.
    return QFile::encodeName(arguments.join(QLatin1Char(' '))).toStdString();
}

CEjViewerFrame::CEjViewerFrame(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("EJ Viewer"));
    m_view = new CJournalView(this);
    setCentralWidget(m_view);
    QMenu* file = menuBar()->addMenu(QStringLiteral("File(&F)"));
    QAction* open = file->addAction(QStringLiteral("Open(&O)..."));
    open->setShortcut(QKeySequence::Open);
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("Exit(&X)"));
    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit(&E)"));
    m_actionFind = edit->addAction(QStringLiteral("Find(&F)..."));
    m_actionFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    m_actionFindNext = edit->addAction(QStringLiteral("Find Next(&N)"));
    m_actionFindNext->setShortcut(QKeySequence(Qt::Key_F3));
    connect(open, &QAction::triggered, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, {}, {}, QStringLiteral("EJ File(*.??t);;All Files(*)"));
        if (!path.isEmpty())
            OpenJournal(QFile::encodeName(path).toStdString());
    });
    connect(exit, &QAction::triggered, this, &QWidget::close);
    connect(m_actionFind, &QAction::triggered, this, &CEjViewerFrame::OnFind);
    connect(m_actionFindNext, &QAction::triggered, this, &CEjViewerFrame::OnFindNext);
}

bool CEjViewerFrame::OpenJournal(const std::string& path)
{
    std::string why;
    const bool loaded = m_text.Load(path, &why);
    // The view is given the text even when loading fails. Load empties the text first, so a failed
    // open shows nothing rather than the previous journal.
    m_view->SetText(&m_text);
    const std::string name = std::filesystem::path(path).filename().string();
    setWindowTitle(JexToDisplay(name) + QStringLiteral(" - EJ Viewer"));
    if (!loaded) {
        CJexMsgBox::Error(this, JexToDisplay("The journal " + path + " cannot be shown: " + why + "."));
        return false;
    }
    return true;
}

bool CEjViewerFrame::FindNext(const std::string& needle, bool matchCase)
{
    m_needle = needle;
    m_matchCase = matchCase;
    JournalPlace from;
    if (const auto marked = m_view->Marked())
        from = {marked->line, marked->column + 1};
    // Wraps, so after the end the search goes on from the top.
    const auto found = m_text.Find(needle, from, matchCase, true);
    if (!found) {
        CJexMsgBox::Information(this, QStringLiteral("Cannot find \"%1\".").arg(JexToDisplay(needle)));
        return false;
    }
    m_view->Mark(*found, needle.size());
    return true;
}

void CEjViewerFrame::OnFind()
{
    bool ok = false;
    // The dialog is prefilled with the last needle. Cancel or empty text leaves the needle
    // unchanged, and the case setting is kept as it was.
    const QString text = QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Find what:"),
                                               QLineEdit::Normal, JexToDisplay(m_needle), &ok);
    if (ok && !text.isEmpty())
        FindNext(JexFromDisplay(text), m_matchCase);
}

void CEjViewerFrame::OnFindNext()
{
    // F3 before any search asks for the text first.
    if (m_needle.empty())
        OnFind();
    else
        FindNext(m_needle, m_matchCase);
}

void CEjViewerFrame::ShowPlaced()
{
    _ScreenDefinition_InterfaceTable table;
    // The stored rectangle is left, top, right, bottom, so its width is right - left. With no
    // entry or an empty rectangle, the window gets 640x480 at its default place.
    if (CDefScrInfo().GetScrIFTab(nullptr, DEFSCR_SCREEN_VIEWEJ, table) && !table.rect.IsEmpty()) {
        resize(table.rect.right - table.rect.left, table.rect.bottom - table.rect.top);
        move(table.rect.left, table.rect.top);
    } else {
        resize(640, 480);
    }
    show();
}

void CEjViewerFrame::closeEvent(QCloseEvent* event)
{
    _ScreenDefinition_InterfaceTable table;
    // Only the position is marked for saving. It is the frame's rectangle, window decoration
    // included, and a failure to store it does not stop the close.
    table.mask = DEFSCR_MASK_POSITION;
    const QRect frame = frameGeometry();
    table.rect = {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
    (void)CDefScrInfo().SetScrIFTab(nullptr, DEFSCR_SCREEN_VIEWEJ, table);
    event->accept();
}
