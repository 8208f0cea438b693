#pragma once
// The auto program tool's main window "Auto Program": the branch bar, the command icons above
// the file icons, the "Function(&F)" menu, and the refresh that follows every transfer ("JEXW
// PGMICON" from any program of the suite) and every change of branch. (In a namespace of its
// own: the journal tool has a CMainFrame too, and the screenshot program links both.)

#include "JexInstallation.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <string>

class CAutopgmDoc;
class CAutopgmView;
class CBranchBar;
class CFileView;
class CJexBroadcastListener;
class QAction;
class QSplitter;

namespace autopgm {

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // The document must outlive the window.
    explicit CMainFrame(CAutopgmDoc* doc, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Shows the window where screen 5 of the screen definition places it.
    void ShowPlaced();

    // The refresh of "JEXW PGMICON"; marker kAutopgmBranchChanged also redraws the commands.
    void OnPgmIcon(int marker);

    CBranchBar* Bar() const { return m_bar; }
    CAutopgmView* CommandView() const { return m_commandView; }
    CFileView* FileView() const { return m_fileView; }
    QAction* ActionSend() const { return m_actionSend; }
    QAction* ActionReceive() const { return m_actionReceive; }
    QAction* ActionEdit() const { return m_actionEdit; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenu();
    void OnBranchChosen(const std::string& name);
    void OnFunctionCommand(std::int32_t commandId);
    void ApplyFunctions(std::uint32_t functions);

    CAutopgmDoc* m_doc;
    CBranchBar* m_bar = nullptr;
    QSplitter* m_splitter = nullptr;
    CAutopgmView* m_commandView = nullptr;
    CFileView* m_fileView = nullptr;
    CJexBroadcastListener* m_listener = nullptr;
    QAction* m_actionSend = nullptr;
    QAction* m_actionReceive = nullptr;
    QAction* m_actionEdit = nullptr;
    QAction* m_actionExit = nullptr;
};

} // namespace autopgm

// Start of the program: false, after "INI cannot be found.", when the current branch has no
// model profile; the message says why, from where the installation was looked for.
bool AutopgmCanStart(const JexInstallLookup& installation);
