#pragma once
// What the launcher does when it starts without an installation, that is without a base
// definition "Base.ini" in the current folder, in the program folder or in the installation it
// worked on last (JexInstallation.h): it says where it looked
// and offers to make the operator's own installation in the user's data folder, or to open a copy
// of the demo installation there. Nothing is ever written into the program folder, which may
// belong to the system or to a build.

#include <string>
#include <string_view>

// Where the suite looks for an installation and where it makes one.
struct JexInstallPlaces {
    std::string currentFolder;  // looked in first
    std::string programFolder;  // then here
    std::string recorded;       // then in the installation the launcher worked on last (may be empty)
    std::string userFolder;     // the operator's own installation, in the user's data folder
    std::string demoCopy;       // the operator's copy of the demo installation
    std::string demoSource;     // the demo installation that came with the suite; empty when none
};

enum class JexFirstStartChoice { Create, OpenDemo, Quit };

class CJexFirstStart {
public:
    static constexpr std::string_view kBaseName = "Base.ini";
    // The base definition a new installation starts from: the ECR models the suite comes with.
    static constexpr const char* kBaseTemplate = ":/jexscr/install/Base.ini";

    static constexpr std::string_view kMsgCreateFailed = "The installation could not be made in %s.";
    static constexpr std::string_view kMsgDemoFailed = "The demo installation could not be copied to %s.";
    static constexpr std::string_view kMsgEnterFailed = "The installation in %s cannot be opened.";

    // The places of this machine and user: "jex/installation" and "jex/demo" in the user's data
    // folder ($XDG_DATA_HOME, ~/.local/share); the demo installation found as an installed suite
    // keeps it (share/jex/demo above the program folder) or in the sources of this build.
    static JexInstallPlaces Places();
    // Whether the folder holds an installation (a file "Base.ini").
    static bool IsInstallation(std::string_view folder);
    // The installation the suite finds where it looks for one; empty when none.
    static std::string FoundInstallation(const JexInstallPlaces& places);
    // Whether the demo installation can be opened: the suite has it, or the operator's copy is there.
    static bool HasDemo(const JexInstallPlaces& places);

    // What the operator is told: what is missing, where it was looked for, and what each choice
    // does.
    static std::string Explanation(const JexInstallPlaces& places);

    // Makes the operator's own installation in places.userFolder, unless one is there: the base
    // definition of the suite's models with the data folder "Data" beside it, and the data
    // folder with its screen definition. Then makes it the current folder. "" or the message.
    static std::string CreateInstallation(const JexInstallPlaces& places);
    // Copies the demo installation to places.demoCopy, unless a copy is there, and makes it the
    // current folder. "" or the message.
    static std::string OpenDemo(const JexInstallPlaces& places);
    // Makes the folder the current one, where every program of the suite finds its Base.ini.
    static bool Enter(std::string_view folder);
};
