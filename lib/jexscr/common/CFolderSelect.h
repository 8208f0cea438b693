#pragma once
// The modal folder chooser of the options and communication settings screens: it starts at the
// file system's root with the caller's folder highlighted, shows the full path of the folder
// the operator is on in a status line, and keeps the folder chosen.

#include <string>
#include <string_view>

class QWidget;

class CFolderSelect {
public:
    // The one flags value DoModal supports: choose a folder of the file system.
    static constexpr unsigned kFlagFileSystemFolder = 1;

    CFolderSelect() = default;
    CFolderSelect(const CFolderSelect&) = default;
    CFolderSelect& operator=(const CFolderSelect&) = default;
    ~CFolderSelect() = default;

    // Shows the chooser owned by owner with initial (a path in the file system's bytes; empty
    // for none) highlighted. True when the operator confirmed a folder, which then is the
    // chosen path; false on cancel, and at once, showing nothing, for any flags but 1.
    bool DoModal(QWidget* owner, unsigned flags, std::string_view initial = {});

    void GetSelectStr(std::string& path) const { path = m_selected; }

private:
    std::string m_selected;
};
