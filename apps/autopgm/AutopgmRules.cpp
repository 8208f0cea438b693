/*
 * Stateless rules that the auto program tool's document, views and window call. The command icon
 * table and the all-fields switch feed the document's constructor. The file view writes the drag
 * block, and the command view's drop reads it back. A dropped or opened file is attached with
 * AutopgmWithFile; AutopgmActionOf then picks what runs, AutopgmCommandText feeds the dialogs and
 * AutopgmProgramArguments feeds a program start. The folder and file icon functions read the
 * current branch's profile and the model's file list.
 */
#include "AutopgmRules.h"

#include "CCutilProfile.h"
#include "CDefBaseInfo.h"
#include "CJexCtrlApi.h"
#include "JexPath.h"

#include <QFile>

#include <filesystem>

std::vector<AutopgmCommandIcon> AutopgmCommandIcons(const std::string& programFolder, bool allFields)
{
    // The order matters: index 3 must stay CF Data, since kAutopgmCfIcon picks it out to hide it.
    // Only the Editor carries a deny mask (0x10), so only the Editor can refuse a file by the
    // file's deny flags.
    return {
        {"Receive", "/R", "/RECEIVE ", IconPicture::Receive, ID_FUNCTION_RECEIVE, 0},
        {"Editor", JexJoinPath(programFolder, "Jex_Pgmedit"), allFields ? "/S" : "", IconPicture::Editor,
         ID_FUNCTION_EDIT, 0x10},
        {"Send", "/S", "/SEND ", IconPicture::Send, ID_FUNCTION_SEND, 0},
        {"CF Data", "/C", "", IconPicture::CfCard, ID_FUNCTION_CFDATA, 0},
    };
}

bool AutopgmAllFields(const QStringList& arguments)
{
    // Needs exactly one argument, compared without case: "/s" counts, but "/S x" or an empty
    // command line does not.
    return arguments.size() == 1 && arguments.front().compare(QLatin1String("/S"), Qt::CaseInsensitive) == 0;
}

std::string AutopgmDragBlock(std::uint32_t denyFlags, const std::string& path)
{
    // The block is four flag bytes, the path, then four zero bytes. For path "ab" the block is 10
    // bytes, with the path at indexes 4 and 5 and the zero that ends it at index 6.
    std::string block(path.size() + 8, '\0');
    // Least significant byte first, so flags 0x10 give the bytes 10 00 00 00.
    for (int i = 0; i < 4; ++i)
        block[i] = char((denyFlags >> (8 * i)) & 0xFF);
    block.replace(4, path.size(), path);
    return block;
}

bool AutopgmReadDragBlock(std::string_view block, std::uint32_t& denyFlags, std::string& path)
{
    if (block.size() < 5)
        return false;
    // The path runs to the first zero after the flags. A zero at index 4 means an empty path,
    // which is refused like a missing zero.
    const std::size_t end = block.find('\0', 4);
    if (end == std::string_view::npos || end == 4)
        return false;
    denyFlags = 0;
    for (int i = 0; i < 4; ++i)
        denyFlags |= std::uint32_t(static_cast<unsigned char>(block[i])) << (8 * i);
    path.assign(block.substr(4, end - 4));
    return true;
}

std::string AutopgmWithFile(const std::string& arguments, const std::string& path)
{
    return arguments + " \"" + path + "\"";
}

std::string AutopgmCommandText(std::string_view arguments)
{
    // For CF Data, whose arguments are empty, attaching "p" gives ` "p"`, and this returns p.
    // Arguments made only of blanks and quotes give an empty text. Only trailing quotes are cut;
    // quotes inside the text stay.
    const std::size_t first = arguments.find_first_not_of(" \"");
    if (first == std::string_view::npos)
        return {};
    arguments.remove_prefix(first);
    while (!arguments.empty() && arguments.back() == '"')
        arguments.remove_suffix(1);
    return std::string(arguments);
}

AutopgmAction AutopgmActionOf(std::string_view target, std::uint32_t functions)
{
    // A command is "/" and a letter; a program's path here begins with "/" too, but always has
    // a folder in it.
    if (target.empty() || target.front() != '/' || target.find('/', 1) != std::string_view::npos)
        return AutopgmAction::StartProgram;
    // A lone "/" has no letter and falls to Unknown.
    const char kind = target.size() > 1 ? target[1] : '\0';
    switch (kind) {
    case 'C':
        // CF Data is a dialog only when the model's functions include the CF card bit; otherwise
        // Execute counts it as run without showing anything.
        return (functions & kAutopgmFuncCf) ? AutopgmAction::CfDialog : AutopgmAction::CfNotOffered;
    case 'R':
        return AutopgmAction::Receive;
    case 'S':
        return AutopgmAction::Send;
    default:
        return AutopgmAction::Unknown;
    }
}

QStringList AutopgmProgramArguments(std::string_view arguments)
{
    QStringList items;
    std::size_t at = 0;
    // Each pass takes the text up to the next quote. The pass with `at` equal to the size reads
    // the empty tail and ends the loop. For `/S "/x/a b"` the items are "/S" and "/x/a b"; the
    // empty tail is skipped.
    while (at <= arguments.size()) {
        std::size_t quote = arguments.find('"', at);
        if (quote == std::string_view::npos)
            quote = arguments.size();
        std::string_view item = arguments.substr(at, quote - at);
        const std::size_t b = item.find_first_not_of(' ');
        if (b != std::string_view::npos) {
            item = item.substr(b, item.find_last_not_of(' ') - b + 1);
            // Each item is decoded with the local 8-bit encoding that QFile uses for file names.
            items << QFile::decodeName(QByteArray(item.data(), qsizetype(item.size())));
        }
        at = quote + 1;
    }
    return items;
}

std::string AutopgmProgramFolder()
{
    CCutilProfile profile;
    std::string branchFolder;
    // An empty folder is the caller's sign of failure, and AutopgmFileIcons then lists no files.
    if (!profile.MakeBrnFolPath({}, branchFolder))
        return {};
    std::string name;
    CDefBaseInfo().GetEnvStrInfo(nullptr, DEFBS_ENV_FOLDER_PROGRAM, name);
    const std::string folder = JexJoinPath(branchFolder, name);
    std::error_code error;
    // Checking and making share one error code. A folder that is still not a directory after
    // making also gives an empty result.
    if (!std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error || !std::filesystem::is_directory(folder, error))
            return {};
    }
    return folder;
}

std::vector<AutopgmFileIcon> AutopgmFileIcons()
{
    std::vector<AutopgmFileIcon> icons;
    const std::string folder = AutopgmProgramFolder();
    if (folder.empty())
        return icons;
    std::vector<_ECRFile_Information> files;
    // Each listed file is placed in the program folder by its file name. Its title and deny flags
    // are kept for the icon and for the drag block.
    CJexCtrlApi().GetECRFileList(0x1000000, {}, files);
    icons.reserve(files.size());
    for (const _ECRFile_Information& file : files)
        icons.push_back({file.title, JexJoinPath(folder, file.fileName), file.denyFlags});
    return icons;
}

_ScreenDefinition_Rect AutopgmWindowRect(const _ScreenDefinition_Rect& stored)
{
    // An all-zero stored rectangle stands for no stored place. The default opens at (40, 20) with
    // a size of 480 by 380.
    if (stored == _ScreenDefinition_Rect{})
        return {40, 20, 520, 400};
    return stored;
}
