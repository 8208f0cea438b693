#pragma once
// The auto program tool's document: the four command icons and one icon per programming file of
// the current branch's program folder, the model's function mask and the all-fields switch,
// and what running an icon does (start the program editor, or run the transfer or CF card
// dialog). Everything works on the current branch of the screen definition.

#include "AutopgmRules.h"
#include "CIcon.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// What running an icon returns, in the numbers of the program start it stands for: above
// kAutopgmRunLimit the command ran.
enum : int {
    kAutopgmNotRun = 0,      // a refused file, a program that did not start, a target of no known kind
    kAutopgmRunLimit = 32,
    kAutopgmDialogRan = 33,  // a transfer or CF card dialog ran (or CF Data is not offered)
    kAutopgmStarted = 36,    // a program was started
};

class CAutopgmDoc {
public:
    // Starts a program without waiting for it; false when it could not be started.
    using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;

    // programFolder: where the program editor is looked for; empty means the folder of the
    // running program.
    explicit CAutopgmDoc(bool allFields = false, std::string programFolder = {});

    CIconList& CommandIcons() { return m_commands; }
    CIconList& FileIcons() { return m_files; }
    CIcon* CfDataIcon() const { return m_commands[kAutopgmCfIcon].get(); }
    CIcon* CommandIcon(std::int32_t commandId) const;

    // Rebuilds the file icons from the program folder.
    void BuildFileIcons();

    bool AllFields() const { return m_allFields; }
    std::uint32_t Functions() const { return m_functions; }
    void SetFunctions(std::uint32_t functions) { m_functions = functions; }

    // Runs an icon (kAutopgmStarted, kAutopgmDialogRan or kAutopgmNotRun); a denied icon is
    // not run and its mark is cleared.
    int Execute(CIcon& icon, QWidget* owner);
    // Runs a copy of a command icon with a file attached: the file's deny flags meet the icon's
    // deny mask. The command icon itself stays as it is. Up to kAutopgmRunLimit shows "%1 cannot
    // be executed." with `messageLabel`.
    int ExecuteWithFile(const CIcon& command, const std::string& path, std::uint32_t denyFlags,
                        const std::string& messageLabel, QWidget* owner);

    void SetStarter(Starter starter) { m_starter = std::move(starter); }
    // Called after a transfer or CF card dialog has ended.
    void SetAfterTransfer(std::function<void()> after) { m_afterTransfer = std::move(after); }

private:
    int RunTransfer(bool receive, const std::string& command, QWidget* owner);
    int RunCfCard(const std::string& command, QWidget* owner);

    bool m_allFields = false;
    std::uint32_t m_functions = 0;
    CIconList m_commands;
    CIconList m_files;
    Starter m_starter;
    std::function<void()> m_afterTransfer;
};
