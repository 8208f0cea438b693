#pragma once
// What the auto program maintenance tool decides without a window: its four command icons, the
// all-fields switch of its command line, the drag block of a file icon, how a file is attached
// to a command, how a command icon's target reads (a program to start, or a dialog), the file
// icons of the current branch's program folder, and where the window opens.

#include "IconPictures.h"
#include "ScreenDefinitionRecords.h"

#include <QStringList>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Menu commands the command icons stand for.
enum : std::int32_t {
    ID_FUNCTION_SEND = 32771,
    ID_FUNCTION_RECEIVE = 32772,
    ID_FUNCTION_EDIT = 32773,
    ID_FUNCTION_CFDATA = 32774,
};

// Marker of the refresh a branch change asks for: the command icons are drawn again too.
inline constexpr int kAutopgmBranchChanged = 1204;

// Clipboard format of a dragged file icon ("JEXW Ver1.0").
inline constexpr char kAutopgmDragFormat[] = "application/x-jexw-ver1.0";

// The model function that offers the CF card.
inline constexpr std::uint32_t kAutopgmFuncCf = 0x8;

struct AutopgmCommandIcon {
    std::string label;
    std::string target;
    std::string arguments;
    IconPicture picture;
    std::int32_t commandId;
    std::uint32_t denyMask;
};

// "Receive", "Editor", "Send", "CF Data", in this order. The editor is the program editor in
// `programFolder`; with the all-fields switch it gets "/S".
std::vector<AutopgmCommandIcon> AutopgmCommandIcons(const std::string& programFolder, bool allFields);
inline constexpr int kAutopgmCfIcon = 3;

// The all-fields switch: the whole command line is "/S", in any case.
bool AutopgmAllFields(const QStringList& arguments);

// The drag block of a file: its deny flags (32-bit, little-endian), its path and a zero, and
// three bytes more.
std::string AutopgmDragBlock(std::uint32_t denyFlags, const std::string& path);
// False for a block too short to hold the flags, without the zero that ends the path, or whose
// path is empty.
bool AutopgmReadDragBlock(std::string_view block, std::uint32_t& denyFlags, std::string& path);

// A command's arguments with a file attached: a blank and the quoted path.
std::string AutopgmWithFile(const std::string& arguments, const std::string& path);
// The command text a dialog is given: the arguments without their leading blanks and quotes
// and without their trailing quotes.
std::string AutopgmCommandText(std::string_view arguments);

// What running a command icon means: a target of "/" and one letter names a dialog (or nothing
// known), any other target is the path of a program.
enum class AutopgmAction { StartProgram, CfDialog, CfNotOffered, Receive, Send, Unknown };
AutopgmAction AutopgmActionOf(std::string_view target, std::uint32_t functions);

// The program start of an icon whose target is a program: the arguments split into their items
// at double quotes (blanks around an item dropped, empty items skipped); none when the
// arguments are empty.
QStringList AutopgmProgramArguments(std::string_view arguments);

// One file icon of the program folder.
struct AutopgmFileIcon {
    std::string title;
    std::string path;
    std::uint32_t denyFlags = 0;
};
// The current branch's program folder (made when missing); empty when it cannot be had.
std::string AutopgmProgramFolder();
// The programming files of the model present in the program folder, in the model's order.
std::vector<AutopgmFileIcon> AutopgmFileIcons();

// The window's restored rectangle: the stored one, or (40, 20, 520, 400) when it is all zero.
_ScreenDefinition_Rect AutopgmWindowRect(const _ScreenDefinition_Rect& stored);
