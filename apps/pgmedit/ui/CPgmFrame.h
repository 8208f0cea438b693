#pragma once
// The program editor's main window for a program document: the File and Edit menus with their
// accelerators, the information bar (branch, ECR type, file), the edit toolbar, the status bar
// with the overwrite indicator, the window's placement kept in the screen definition, and the
// save and close rules (the save question, and the question when another program changed the
// file since it was opened).

#include "CTxtDoc.h"

#include <QMainWindow>

#include <memory>

class CPgmView;
class QAction;
class QLabel;

class CPgmFrame : public QMainWindow {
    Q_OBJECT
public:
    // The frame owns the document; the stored font value of the screen definition gives the
    // view's first font size.
    explicit CPgmFrame(std::unique_ptr<CTxtDoc> doc, QWidget* parent = nullptr);
    ~CPgmFrame() override;

    CPgmView* View() const { return m_view; }
    CTxtDoc& Document() const { return *m_doc; }
    QAction* Action(const char* name) const;

    // Places the window where it was last closed (or at its first-start place) and shows it.
    void ShowPlaced();

    // Saves the document; false when it was not saved (the operator was told why).
    bool OnFileSave();
    void OnFileClose();
    void OnAppAbout();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildBars();
    void UpdateCommands();
    void StorePlacement();

    std::unique_ptr<CTxtDoc> m_doc;
    CPgmView* m_view = nullptr;
    QLabel* m_overwrite = nullptr;
    bool m_placementStored = false;
};
