/*
 * Runs the program either as a console converter or as the designer window. Main sends any
 * argument list to ParseConvertArgs and then ConsoleConvert. ConsoleConvert drives a CChkWndModel
 * through a prompt that prints to the error output, answers every question No and counts both, so
 * any message or question stops the run before a file is written. With no arguments Main starts Qt
 * and reads the stored switch from ReadScreen. It then starts the classic editor or opens the
 * designer, and the designer can ask for the classic editor when it closes.
 */
#include "FullChkWndMain.h"

#include "CChkWndModel.h"
#include "CJexFullChkWnd.h"
#include "CJexMsgBox.h"
#include "ChkFileIo.h"
#include "FullChkWndRules.h"
#include "JexPath.h"

#include <QApplication>
#include <QFile>
#include <QProcess>

#include <cstdio>

namespace FullChkWnd {
namespace {

// Printed to the standard output for --help, and to the error output after a parse error.
constexpr char kUsage[] =
    "usage: Jex_FullChkWnd [--convert LAYOUT.pan [--type 796|797|798|799] [--branch NAME]]\n"
    "  --convert  writes the image file of the image type (and, for a check window, its third\n"
    "             of FILE795P.TXT) of the branch from a layout file, without a window\n"
    "  --type     the image type; 796 (the screen logo, no table) when not given\n"
    "  --branch   the branch; the current branch when not given\n";

// Messages on the error output; every question is answered No, so that nothing is written on
// an operator's behalf.
class CConsolePrompt : public ChkWnd::IChkWndPrompt {
public:
    // The caption is joined with ": " only when it is not empty; caption "Error" and text "x"
    // print "Error: x", and an empty caption prints "x" alone.
    void Message(ChkWnd::MsgKind, const std::string& text, const std::string& caption) override
    {
        std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
        ++messages;
    }
    bool Ask(const std::string& text) override
    {
        // The question is echoed with " No" after it, so the log shows the answer the model
        // received.
        std::fprintf(stderr, "%s No\n", text.c_str());
        ++questions;
        return false;
    }
    // Never reset: ConsoleConvert reads them after several model steps, so a message from an early
    // step still counts at a later check.
    int messages = 0;
    int questions = 0;
};

} // namespace

// Every flag needs a following value, or it falls into the unknown-argument branch; a trailing
// "--branch" is reported as "unknown argument: --branch". A repeated flag keeps its last value,
// and options not given keep the defaults already in options.
bool ParseConvertArgs(const std::vector<std::string>& args, ConvertOptions& options, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--convert" && hasValue) {
            options.layout = args[++i];
        } else if (arg == "--type" && hasValue) {
            const std::string& value = args[++i];
            options.imageType = JexAtoi(value);
            // The length test rejects text such as "0796" even when its number is in range; the
            // range test rejects three-digit numbers outside the image types.
            if (value.size() != 3 || options.imageType < ChkWnd::kFirstImageType || options.imageType > ChkWnd::kLastImageType) {
                error = "unknown image type: " + value;
                return false;
            }
        } else if (arg == "--branch" && hasValue) {
            options.branch = args[++i];
        } else {
            error = "unknown argument: " + arg;
            return false;
        }
    }
    // The layout is the only required option, so "--type 797" alone fails here.
    if (options.layout.empty()) {
        error = "no layout file given";
        return false;
    }
    return true;
}

int ConsoleConvert(const ConvertOptions& options)
{
    CConsolePrompt prompt;
    ChkWnd::CChkWndModel model(prompt);
    const ChkWnd::Folders folders = ChkWnd::CChkWndModel::BranchFolders(options.branch);
    // An empty program folder, or one that cannot be made, ends the run before the model reads
    // anything.
    if (folders.program.empty() || !ChkWnd::MakeFolders(folders.program)) {
        std::fprintf(stderr, "The branch's program folder cannot be found.\n");
        return 1;
    }
    model.SetFolders(folders);
    model.BuildKeyLists();
    model.ReadTableFile();
    if (prompt.messages > 0) {
        // A wrong table file would be replaced by empty windows: that is for an operator to decide.
        std::fprintf(stderr, "Nothing was written.\n");
        return 1;
    }
    // The prompt's counters are cumulative, so any question or message during loading, background
    // selection or OpenLayout makes the run write nothing.
    model.LoadWindowObjects(options.imageType);
    model.SelectImageTypeBackground(options.imageType);
    if (!model.OpenLayout(options.layout, options.imageType) || prompt.questions > 0 || prompt.messages > 0) {
        std::fprintf(stderr, "Nothing was written.\n");
        return 1;
    }
    ChkWnd::Layout layout;
    std::string bytes;
    // For the screen logo, the layout file is read and parsed again only to warn. The loop stops
    // at the first group of kind 2 or more, so the notice prints once and conversion continues. A
    // file that cannot be read or parsed gives no notice and does not stop the run.
    if (!ChkWnd::IsCheckWindow(options.imageType) && ChkWnd::ReadFileBytes(options.layout, bytes) &&
        ChkWnd::ParseLayoutFile(bytes, layout)) {
        for (const ChkWnd::LayoutGroup& group : layout.groups) {
            if (group.Kind() >= 2) {
                std::fprintf(stderr, "The screen logo has no touch areas; those of the layout are left out "
                                     "(name a check window with --type).\n");
                break;
            }
        }
    }
    if (!model.Convert(options.imageType)) {
        std::fprintf(stderr, "Convert err\n");
        return 1;
    }
    // For image type 797 this prints "FILE797P.TXT and FILE795P.TXT written"; for 796 only
    // FILE796P.TXT is named.
    std::printf("%s: FILE%03dP.TXT%s written\nNormal end\n", folders.program.c_str(), options.imageType,
                ChkWnd::IsCheckWindow(options.imageType) ? " and FILE795P.TXT" : "");
    return 0;
}

// The copy in the program's own folder is tried first, then "./" in the current working folder.
// Both start detached, so the editor keeps running after this process exits.
bool StartClassicEditor()
{
    const QString besideUs = QFile::decodeName(JexJoinPath(JexProgramFolder(), kClassicEditor).c_str());
    if (QProcess::startDetached(besideUs, {}))
        return true;
    return QProcess::startDetached(QString("./") + kClassicEditor, {});
}

int Main(int argc, char** argv)
{
    // The program name is dropped. Any argument at all selects console mode, and --help or -h is
    // recognised only as the first argument.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty()) {
        if (args[0] == "--help" || args[0] == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        ConvertOptions options;
        std::string error;
        if (!ParseConvertArgs(args, options, error)) {
            std::fprintf(stderr, "%s\n%s", error.c_str(), kUsage);
            // Exit code 2 marks a usage error, and ConsoleConvert returns 1 for a conversion that
            // wrote nothing.
            return 2;
        }
        return ConsoleConvert(options);
    }

    // A QApplication is built only on the window path, so console conversion runs without one.
    QApplication app(argc, argv);
    QApplication::setApplicationName("Jex_FullChkWnd");
    const QString cannotStart = QString("%1 cannot be executed.").arg(kClassicEditor);
    // When the stored switch asks for the classic editor and it starts, the designer never opens.
    if (ReadScreen().oldEditor) {
        if (StartClassicEditor())
            return 0;
        // Without the classic editor the operator would be locked out: the designer opens instead.
        CJexMsgBox::Error(nullptr, cannotStart);
    }
    CJexFullChkWnd window;
    // The designer's exec result asks for the classic editor; if that fails to start, an error box
    // is shown. Every window path exits with 0.
    if (window.exec() == CJexFullChkWnd::kStartOldEditor && !StartClassicEditor())
        CJexMsgBox::Error(nullptr, cannotStart);
    return 0;
}

} // namespace FullChkWnd
