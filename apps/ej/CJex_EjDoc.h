#pragma once
// The journal tool's document: the "New data" icon and one icon per stored journal of the
// chosen machine, the current branch's model profile, the machine number, and the receive of
// new data: the receive dialog, then the journal read, named, stored and converted.

#include "CCutilProfile.h"
#include "CIcon.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

class QWidget;

class CJex_EjDoc {
public:
    // Starts a program without waiting for it; false when it could not be started.
    using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;
    // The save dialog offered when a journal of the same name exists: the chosen path, or none
    // after Cancel.
    using SaveAs = std::function<std::optional<std::string>(QWidget* owner, const std::string& name,
                                                            const std::string& extension)>;

    // programFolder: where the viewer is looked for; empty means the folder of the running
    // program.
    explicit CJex_EjDoc(std::string programFolder = {});

    CIconList& Icons() { return m_icons; }
    int Machine() const { return m_machine; }
    void SetMachine(int machine) { m_machine = machine; }
    const CCutilProfile& Profile() const { return m_profile; }
    // The profile of the current branch after a change of branch; false when it does not exist.
    bool ReplaceProfile();

    // Rebuilds the icons from the journal folder.
    void BuildIcons();

    // Receives new data from an ECR and stores it (menu "New data(&N)" and the "New data" icon).
    void ReceiveNewData(std::uint32_t functions, QWidget* owner);

    // Runs a journal icon: the viewer on it. 36 when started, 0 otherwise.
    int Execute(CIcon& icon);

    void SetStarter(Starter starter) { m_starter = std::move(starter); }
    void SetSaveAs(SaveAs saveAs) { m_saveAs = std::move(saveAs); }

private:
    // The name to store under, replacing, when one of that name exists: the same, or another
    // one chosen in the save dialog, asked again after Cancel. None when the name is free.
    std::optional<std::string> ConfirmName(const std::string& name, QWidget* owner);
    // Files the data file received into the journal folder.
    void StoreReceived(std::int32_t line, const std::string& folder, const std::string& data, QWidget* owner);

    std::string m_programFolder;
    CCutilProfile m_profile;
    int m_machine = 0;
    CIconList m_icons;
    Starter m_starter;
    SaveAs m_saveAs;
};
