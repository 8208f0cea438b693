#pragma once
// What the options dialog reads and stores, without a window: the data folder of the base
// definition and the two editor choices of the options entry of the screen definition. A new
// data folder is stored only once it exists and takes files, and only with a screen
// definition in it; otherwise the one before stays.
//
// Paths are bytes as the definition files hold them; messages are ready to show.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct OptionChoices {
    std::string dataFolder;
    std::string textEditor;
    bool specifyText = false;  // false: "According to system"
    std::string imageEditor;
    bool specifyImage = false;

    bool operator==(const OptionChoices&) const = default;
};

// What the dialog shows when it opens, and the data folder it started from.
struct OptionStart {
    OptionChoices shown;
    std::string initialDataFolder;  // empty when none is set (the default is shown instead)
};

struct OptionOutcome {
    bool done = false;
    std::string message;
    // The data folder to put back into the field after a new one was taken back.
    std::optional<std::string> dataFolderText;
};

class COptionRules {
public:
    static constexpr std::int32_t kTextEditorBit = 0x1;
    static constexpr std::int32_t kImageEditorBit = 0x2;
    static constexpr std::string_view kDefaultFolderName = "Jex_DATA";

    static constexpr std::string_view kMsgFolderForm =
        "Please input the data folder as a full path with at least one folder name below the "
        "root, for example /home/user/Jex_DATA.";
    static constexpr std::string_view kMsgFolderCreate = "The data folder %s cannot be created.";
    static constexpr std::string_view kMsgFolderWrite = "The data folder %s cannot be written.";
    static constexpr std::string_view kMsgFolderStore = "The data folder could not be stored in the base definition.";
    static constexpr std::string_view kMsgNoInstallation =
        "There is no installation: no base definition \"Base.ini\" was found, so the data folder cannot be stored.";
    static constexpr std::string_view kMsgScreenCreate =
        "The screen definition could not be created in the data folder %s.";
    static constexpr std::string_view kMsgEditorStore =
        "The editor settings could not be stored in the screen definition.";

    // $HOME/Jex_DATA, shown while no data folder is set.
    static std::string DefaultDataFolder();
    // An absolute path with at least one name below the root ("/" alone is no data folder).
    static bool IsDataFolderForm(std::string_view text);

    OptionStart Start() const;
    OptionOutcome Store(const OptionChoices& choices, std::string_view initialDataFolder) const;

private:
    // Puts back the data folder as it stood in the base definition before.
    static bool RestoreDataFolder(const std::string& stored);
};
