#pragma once
// The main window of the graphic message sender: 400 x 400, not resizable, with the port bar,
// the view of the opened bitmap, a status bar and the menus File, Send to ECR and Help.
//
// File > Open converts a bitmap into a RAC package in the program folder; the two send commands
// open the chosen serial port, ask for confirmation and send a package in the progress window.
// The port is open only for the length of one send command.

#include "CGMSG_TOOLDoc.h"
#include "CRacPort.h"

#include <QMainWindow>

#include <memory>

class CGMSG_TOOLView;
class CToolDlg;
class QAction;
class QLabel;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(std::filesystem::path programFolder, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Opens a bitmap as File > Open does (also the path given on the command line).
    void OpenDocument(const QString& path);

    const CGMSG_TOOLDoc& Document() const { return m_doc; }
    CToolDlg* ToolBar() const { return m_toolDlg; }

    // The write time-outs of the port of every later send.
    void SetPortTimeouts(CRacPort::Timeouts timeouts) { m_timeouts = timeouts; }

protected:
    // The file dialogs; an empty path when the operator chose nothing.
    virtual QString ChooseBitmapFile();
    virtual QString ChooseRacFile();

private:
    void CreateMenus();
    void CreateStatusBar();
    void UpdateTitle();
    void ShowBox(const GmsgBox& box);

    void OnFileOpen();
    void OnAppExit();
    void OnSendConvertedGraphic();
    void OnSendRacFile();
    void OnAppAbout();

    // The send command up to the open port: the port, or none after "COM OPEN ERROR".
    std::unique_ptr<CRacPort> OpenChosenPort();
    void SendFile(CRacPort& port, const QString& path);

    CGMSG_TOOLDoc m_doc;
    CRacPort::Timeouts m_timeouts;
    CToolDlg* m_toolDlg = nullptr;
    CGMSG_TOOLView* m_view = nullptr;
    QAction* m_fileOpen = nullptr;
    QAction* m_appExit = nullptr;
    QAction* m_sendConverted = nullptr;
    QAction* m_sendRacFile = nullptr;
    QAction* m_appAbout = nullptr;
};
