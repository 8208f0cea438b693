#pragma once
// The suite's launcher, titled "Orlak": a branch bar with the current branch and its ECR model,
// one picture button per suite function in a 3 x 3 grid, and a menu bar with the same functions.
// It offers the functions both the branch's ECR model and the installation's screen definition
// enable, opens the shared screens modally, starts the tool programs beside it through the tool
// runner, and rebuilds its branch bar after every function, since the screens and programs it
// starts change the branch list and the current branch.
//
// The program that shows it constructs it with no parent and runs it modally; it ends when the
// launcher ends. Its start-up runs when it is first shown (or run): without an installation it
// explains what is missing and offers to make one in the user's data folder or to open the demo
// one; without a data folder it asks for one; it ends as a cancel, never shown, when the operator
// declines.

#include "CJexAplaRules.h"
#include "FirstStartRules.h"
#include "JexAplaFunctions.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QAction;
class QComboBox;
class QLineEdit;
class QMenuBar;
class QToolButton;

class CJexApla : public QDialog {
    Q_OBJECT

public:
    explicit CJexApla(QWidget* parent = nullptr);
    ~CJexApla() override;

    int exec() override;
    void setVisible(bool visible) override;
    void done(int result) override;

    // Applies a function mask to the eight functions, in table order.
    void EnableBtn(std::uint32_t mask);
    // One bit: the menu item is enabled when flags holds the bit and greyed otherwise; the
    // button is shown (without taking the focus) when it holds the bit and hidden otherwise.
    void MenuOnOff(std::uint32_t flags, std::uint32_t bit, QAction* menuItem, QToolButton* button);
    // Applies the functions offered for a branch.
    void ResetBtnStatus(const std::string& branch);
    // Fills the branch bar afresh from the definition files and applies the current branch's
    // functions.
    void ResetDlgBar();

    // The folder the tool programs are started from; the launcher's own folder unless set.
    void SetToolFolder(std::string folder) { m_toolFolder = std::move(folder); }
    // The functions this build has (JexAplaBuiltMask unless set): the others are never offered.
    void SetBuiltFunctions(std::uint32_t mask, bool graphicMessageTool);
    // Where an installation is looked for and made (CJexFirstStart::Places unless set).
    void SetInstallPlaces(JexInstallPlaces places) { m_places = std::move(places); }

protected:
    // The launcher is the suite's main window: Escape, pressed to close a menu or out of habit,
    // never ends the suite. "Orlak Exit" and closing the window do.
    void keyPressEvent(QKeyEvent* event) override;

    // Start-up before the launcher is first shown; false ends it as a cancel.
    virtual bool OnInitDialog();
    // Without an installation: says what is missing and makes the operator's own installation or
    // opens the demo one, as the operator chooses; true when there is one to go on with.
    virtual bool RunFirstStart(const JexInstallPlaces& places);
    // Asks for a data folder (options dialog) when the base definition names none; true when
    // one was stored.
    virtual bool RunOptionsDialog();
    virtual void RunBranchManagement();
    virtual void RunVersionDialog();
    // The sound conversion screen, and the conversion screen in graphic logo (2) or touch key
    // (1) mode.
    virtual void RunSoundScreen();
    virtual void RunConversionScreen(int mode);
    // Starts a tool program beside the launcher and waits for it, the launcher hidden.
    virtual void RunToolProgram(JexAplaFunc func);
    // Starts the graphic message sender beside the launcher in the same way. It reads none of
    // the suite's settings, so no branch decides whether it is offered.
    virtual void RunGraphicMessageTool();

    const CJexAplaRules& Rules() const { return m_rules; }

private:
    void CreateMenu();
    QWidget* CreateBranchBar();
    QWidget* CreateButtonGrid();
    void ConnectControls();
    bool Start();
    void PlaceWindow();
    void Perform(JexAplaFunc func);
    // Finds the installation: where the suite looks for one, else the operator's own one made at
    // an earlier start, else the operator is asked (RunFirstStart).
    bool FindInstallation();
    // Starts a program of the program folder; says which program is missing, and where it was
    // looked for, when it cannot be started.
    void RunTool(std::string_view program, const std::string& path);

    void OnCbnSelchangeComboBrn(int index);
    void OnBnClickedButtonBrmn();
    void OnBnClickedButtonPgmn();
    void OnBnClickedButtonEjmn();
    void OnBnClickedButtonSdmn();
    void OnBnClickedButtonGrmnl();
    void OnBnClickedButtonGrmnk();
    void OnBnClickedButtonPemn();
    void OnBnClickedButtonVrmn();
    void OnFunctionBrmn();
    void OnFunctionPgmn();
    void OnFunctionEjmn();
    void OnFunctionSdmn();
    void OnFunctionGrmnl();
    void OnFunctionGrmnk();
    void OnFunctionPemn();
    void OnHelpVrmn();
    void OnFunctionGmsg();
    void OnFunctionExitorlak();
    void OnDestroy();

    CJexAplaRules m_rules;
    std::string m_toolFolder;
    std::uint32_t m_builtMask = JexAplaBuiltMask();
    std::optional<JexInstallPlaces> m_places;
    bool m_initDone = false;
    bool m_initOk = false;
    bool m_shown = false;

    QMenuBar* m_menuBar = nullptr;
    QComboBox* m_comboBrn = nullptr;
    QLineEdit* m_editEcr = nullptr;
    std::array<QToolButton*, 8> m_buttons{};   // in table order
    std::array<QAction*, 8> m_menuItems{};     // in table order
    QToolButton* m_buttonUnused = nullptr;
    QAction* m_functionGmsg = nullptr;
    QAction* m_functionExitorlak = nullptr;
};
