#pragma once
// The journal tool's main window "Electronic Journal": the branch bar with the "Machine-ID"
// list, the icon view, the "Function(&F)" menu, and the refresh on "JEXW PGMICON". (In a
// namespace of its own: the auto program tool has a CMainFrame too, and the screenshot program
// links both.)

#include "JexInstallation.h"

#include <QMainWindow>

#include <cstdint>
#include <string>

class CBranchBar;
class CJex_EjDoc;
class CJex_EjView;
class CJexBroadcastListener;
class QAction;

namespace ej {

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // The document must outlive the window.
    explicit CMainFrame(CJex_EjDoc* doc, QWidget* parent = nullptr);

    // Moves the window where screen 7 of the screen definition places it and shows it.
    void ShowPlaced();
    // Rebuilds the icons (after a broadcast: with the "JEXW COMICON" broadcast first).
    void Refresh(bool broadcast = true);
    void OnNewData();

    CBranchBar* Bar() const { return m_bar; }
    CJex_EjView* View() const { return m_view; }
    QAction* ActionNewData() const { return m_actionNewData; }
    std::uint32_t Functions() const { return m_functions; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnBranchChosen(const std::string& name);
    void OnMachineChosen(int machine);

    CJex_EjDoc* m_doc;
    CBranchBar* m_bar = nullptr;
    CJex_EjView* m_view = nullptr;
    CJexBroadcastListener* m_listener = nullptr;
    QAction* m_actionNewData = nullptr;
    std::uint32_t m_functions = 0;
};

} // namespace ej

// Start of the program: false, after "Branch initial file cannot be found.", when the current
// branch has no model profile; the message says why, from where the installation was looked for.
bool EjCanStart(const JexInstallLookup& installation);
