#pragma once
// The journal viewer's window: the text journal named on the command line, "Find(&F)..." and
// "Find Next(&N)", and the window's place kept in the screen definition.

#include "CJournalText.h"

#include <QMainWindow>

#include <string>

class CJournalView;
class QAction;

class CEjViewerFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CEjViewerFrame(QWidget* parent = nullptr);

    // Shows a journal; false, after a message naming the file, when it cannot be read.
    bool OpenJournal(const std::string& path);
    // Looks for `needle` after the last match (from the top when there is none); false, after
    // a message, when it is nowhere.
    bool FindNext(const std::string& needle, bool matchCase);
    // Asks for the text to find and finds it.
    void OnFind();
    void OnFindNext();

    const CJournalText& Text() const { return m_text; }
    CJournalView* View() const { return m_view; }
    void ShowPlaced();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CJournalText m_text;
    CJournalView* m_view = nullptr;
    std::string m_needle;
    bool m_matchCase = false;
    QAction* m_actionFind = nullptr;
    QAction* m_actionFindNext = nullptr;
};

// The journal a command line names: its arguments joined by blanks (a path with blanks may stand
// unquoted); empty when there are none.
std::string EjViewerPathOf(const QStringList& arguments);
