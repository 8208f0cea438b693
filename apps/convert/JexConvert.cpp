/*
 * Implements the Jex_Convert command line. Parse splits the arguments into a command, a map of
 * known value options and a list of inputs. JexConvertMain checks --out and dispatches to one of
 * four commands. touchkeys and sound run the screens' rule classes in a CWorkDir removed at the
 * end, logo calls CBmpMonoLib, and reverse reads an ECR data file's own header to rebuild bitmaps
 * or a WAV. Each command returns kConvertOk, kConvertPartly, kConvertFailed or kConvertUsage, with
 * results on out and diagnostics on err.
 */
#include "JexConvert.h"

#include "BmpImage.h"
#include "CBmpMonoLib.h"
#include "ConvFileIo.h"
#include "EcrDataFile.h"
#include "JexReplaceFile.h"
#include "GrmnRules.h"
#include "KeyDatFile.h"
#include "LogoDatFile.h"
#include "SdmnRules.h"
#include "SoundDatFile.h"
#include "UTBmjex.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace {

constexpr const char* kUsage =
    "usage: Jex_Convert touchkeys [--file 910|909] [--model MODEL] --out DIR BITMAP...\n"
    "       Jex_Convert logo [--file N] [--size WIDTHxHEIGHT] [--type 1|0] [--definition FILE] [--model MODEL] --out DIR BITMAP\n"
    "       Jex_Convert sound [--model MODEL] --out DIR WAV...\n"
    "       Jex_Convert reverse [--out DIR] FILE\n";

// A non-empty error means parsing stopped there, and the other fields then hold only what was read
// before.
struct CommandLine {
    std::string command;
    std::map<std::string, std::string> options;
    std::vector<std::string> inputs;
    std::string error;
};

// A known option always takes the next argument, even one starting with "--", so "--out --file"
// sets --out to "--file". A repeated option keeps its last value. "-", "--" and other text become
// inputs in order, between options or after them.
CommandLine Parse(const std::vector<std::string>& args)
{
    static const char* const kOptions[] = {"--file", "--model", "--out", "--size", "--type", "--definition"};
    CommandLine line;
    if (args.empty()) {
        line.error = "no command given";
        return line;
    }
    line.command = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool known = false;
        for (const char* option : kOptions)
            known = known || arg == option;
        if (known) {
            if (i + 1 >= args.size()) {
                line.error = arg + " needs a value";
                return line;
            }
            line.options[arg] = args[++i];
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            line.error = "unknown option " + arg;
            return line;
        } else {
            line.inputs.push_back(arg);
        }
    }
    return line;
}

// The whole text must be a number. "12x", "" and a leading "+" or space fail, as does a value out
// of int range.
bool ToInt(const std::string& text, int& value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// The fallback applies only to an absent option; an option given with an empty value returns the
// empty value.
std::string Option(const CommandLine& line, const std::string& name, const std::string& fallback = {})
{
    const auto it = line.options.find(name);
    return it == line.options.end() ? fallback : it->second;
}

// The report texts end their lines in CR LF for the screens' message box.
std::string ConsoleText(std::string text)
{
    // Every CR is removed and a final newline is added: "a\r\nb" becomes "a\nb\n", and empty text
    // stays empty.
    std::erase(text, '\r');
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return text;
}

// A work folder of this run, removed when it ends.
class CWorkDir {
public:
    // mkdtemp fills in the X's in place. On failure m_path stays empty, and each caller tests for
    // that through Path().
    CWorkDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "jex_convert.XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~CWorkDir()
    {
        // Removal errors are ignored, and copying is deleted so only one object removes the
        // folder.
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    CWorkDir(const CWorkDir&) = delete;
    CWorkDir& operator=(const CWorkDir&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

int TouchKeys(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    // The default is 910; any number without a key file table, 909 or 910 by the message, is a
    // usage error.
    int fileNo = 910;
    if (!ToInt(Option(line, "--file", "910"), fileNo) || KeyFileTableOf(fileNo) == nullptr) {
        err << "Jex_Convert: --file must be 910 or 909\n";
        return kConvertUsage;
    }
    const KeyFileTable& table = *KeyFileTableOf(fileNo);
    CWorkDir work;
    if (work.Path().empty()) {
        err << "Jex_Convert: no temporary folder\n";
        return kConvertFailed;
    }
    // The screen's own list: the same checks, the same order and the same report.
    CGrmnRules rules;
    // All settings from BUTTON_LIST_MAX to BUTTON_FILENO are zeroed before the table's values are
    // set.
    for (int setting = BUTTON_LIST_MAX; setting <= BUTTON_FILENO; ++setting)
        rules.SetSetting(setting, 0);
    rules.SetSetting(BUTTON_LIST_MAX, table.listMax);
    rules.SetSetting(BUTTON_BMP_WIDTH, table.width);
    rules.SetSetting(BUTTON_BMP_HEIGHT, table.height);
    rules.SetSetting(BUTTON_BMP_BIT, table.bits);
    rules.Checker().SetKeyTable(&table);
    rules.SetLoose(true);
    rules.InitSlots();
    rules.Folders().workDir = work.Path();
    rules.Folders().kindDir = work.Path();
    // The report is the same text the screen shows. If it differs from kMsgReadNormally but some
    // buttons converted, the file is still written and the run returns kConvertPartly.
    const std::string report = rules.AddFiles(line.inputs);
    const std::string outDir = Option(line, "--out");
    // A run that converted nothing never replaces a file of buttons with an empty one.
    if (rules.UsedCount() == 0) {
        err << ConsoleText(report) << "Jex_Convert: There is no conversion file. " << EcrDataFileName(fileNo)
            << " is left as it was.\n";
        return kConvertFailed;
    }
    const EcrLayout layout = EcrLayoutForModel(Option(line, "--model"));
    if (!UTBmjex::MakeKeyDat(outDir, work.Path(), rules.UsedNames(), table, layout)) {
        // errno is read straight after the failed write so the text gives its reason.
        err << "Jex_Convert: " << EcrDataFileName(fileNo) << " cannot be written into " << outDir << "\n"
            << JexWriteErrorText(errno) << "\n";
        return kConvertFailed;
    }
    out << EcrDataFileName(fileNo) << ": " << rules.UsedCount() << " buttons\n";
    if (report != CGrmnRules::kMsgReadNormally) {
        err << ConsoleText(report);
        return kConvertPartly;
    }
    return kConvertOk;
}

int Logo(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    if (line.inputs.size() != 1) {
        err << "Jex_Convert: logo takes one bitmap\n" << kUsage;
        return kConvertUsage;
    }
    // Defaults are file 47 and type 1; the file must be 0 to 999 and the type 0 or 1.
    int fileNo = 47;
    int type = 1;
    if (!ToInt(Option(line, "--file", "47"), fileNo) || fileNo < 0 || fileNo > 999 ||
        !ToInt(Option(line, "--type", "1"), type) || (type != 0 && type != 1)) {
        err << "Jex_Convert: --file takes 0 to 999 and --type 1 or 0\n";
        return kConvertUsage;
    }
    const std::string& bitmapPath = line.inputs.front();
    std::string bitmap;
    RgbImage picture;
    // The error starts as NotBitmap, so a file that cannot be read is reported with the
    // not-a-bitmap text.
    BmpError error = BmpError::NotBitmap;
    if (!ConvReadFile(bitmapPath, bitmap) || (error = DecodeBmp(bitmap, picture)) != BmpError::None) {
        err << "Jex_Convert: " << bitmapPath << ": " << BmpErrorText(error) << "\n";
        return kConvertFailed;
    }
    int width = picture.width;
    int height = picture.height;
    // The bitmap's own size applies unless --size gives both numbers. "128x64" sets 128 by 64,
    // while "128" or "128x" is a usage error.
    if (const std::string size = Option(line, "--size"); !size.empty()) {
        const std::size_t x = size.find('x');
        if (x == std::string::npos || !ToInt(size.substr(0, x), width) || !ToInt(size.substr(x + 1), height)) {
            err << "Jex_Convert: --size takes WIDTHxHEIGHT\n";
            return kConvertUsage;
        }
    }
    CWorkDir work;
    std::string definition = Option(line, "--definition");
    // Without --definition, a header-only definition is written into the work folder. The
    // empty-path test runs before the write, so a missing work folder fails here; with
    // --definition the work folder is never checked.
    if (definition.empty()) {
        definition = work.Path() + "/logo.def";
        const EcrDataHeader header{EcrLayoutForModel(Option(line, "--model")), static_cast<std::uint16_t>(fileNo), 30, 0, 0, {}};
        if (work.Path().empty() || !ConvWriteFile(definition, BuildEcrDataHeader(header))) {
            err << "Jex_Convert: no temporary folder\n";
            return kConvertFailed;
        }
    }
    CBmpMonoLib library;
    if (!library.Load()) {
        err << "Jex_Convert: " << CBmpMonoLib::kFileName << " loading failed.\n";
        return kConvertFailed;
    }
    const std::string output = Option(line, "--out") + "/" + EcrDataFileName(fileNo);
    const int result = library.Convert(bitmapPath, output, definition, width, height, type);
    // Only a negative library result is a failure, and its code is printed with the library's text
    // for it.
    if (result < 0) {
        err << "Jex_Convert: Unusual problem occures for the conversion of displaying file. (" << result << ")\n"
            << library.ResultText(result) << "\n";
        return kConvertFailed;
    }
    out << EcrDataFileName(fileNo) << ": logo of " << width << " x " << height << " dots\n";
    return kConvertOk;
}

int Sound(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    CWorkDir work;
    if (work.Path().empty()) {
        err << "Jex_Convert: no temporary folder\n";
        return kConvertFailed;
    }
    CSdmnRules rules;
    rules.InitSlots();
    ConvFolders& folders = rules.Folders();
    folders.layout = EcrLayoutForModel(Option(line, "--model"));
    folders.programDir = Option(line, "--out");
    folders.workDir = work.Path();
    folders.kindDir = work.Path();
    std::vector<std::string> inputs = line.inputs;
    // Each "-" input is passed to AddFiles as an empty name in its own position.
    for (std::string& input : inputs)
        if (input == "-")
            input.clear();
    const std::string report = rules.AddFiles(inputs, false);
    if (!rules.HoldsFiles()) {
        err << ConsoleText(report) << "Jex_Convert: There is no conversion file.\n";
        return kConvertFailed;
    }
    if (!rules.WriteSoundFiles()) {
        err << "Jex_Convert: File conversion error end.\n" << JexWriteErrorText(errno) << "\n";
        return kConvertFailed;
    }
    // Slot k is reported under file number kWavStartFileNo + k with its name and record count.
    for (int k = 0; k < kWavListMax; ++k)
        if (rules.Slot(k).Used())
            out << EcrDataFileName(kWavStartFileNo + k) << ": " << rules.Slot(k).name << " " << rules.Slot(k).records << "\n";
    if (report != CSdmnRules::kMsgReadNormally) {
        err << ConsoleText(report);
        return kConvertPartly;
    }
    return kConvertOk;
}

int Reverse(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    if (line.inputs.size() != 1) {
        err << "Jex_Convert: reverse takes one ECR data file\n" << kUsage;
        return kConvertUsage;
    }
    const std::string& path = line.inputs.front();
    // reverse alone may omit --out; files then go to the current folder.
    const std::string outDir = Option(line, "--out", ".");
    std::string bytes;
    EcrDataView view;
    EcrReadError error = EcrReadError::TooShort;
    if (!ConvReadFile(path, bytes)) {
        err << "Jex_Convert: " << path << " cannot be read\n";
        return kConvertFailed;
    }
    // The layout and the kind of file come from its own header here, since no model is known.
    if ((error = ReadEcrDataFile(bytes, view)) != EcrReadError::None) {
        err << "Jex_Convert: " << path << ": " << EcrReadErrorText(error) << "\n";
        return kConvertFailed;
    }
    const EcrDataHeader& header = view.header;
    std::vector<std::string> written;
    bool ok = false;
    // The header's file number chooses the kind. A key file table means button bitmaps, and a
    // number in the sound range means one WAV. Anything else is read as a logo, with its geometry
    // taken from the header.
    if (const KeyFileTable* table = KeyFileTableOf(header.fileNo)) {
        ok = UTBmjex::KeyDatToBmp(written, path, outDir, header.layout, *table);
    } else if (header.fileNo >= kWavStartFileNo && header.fileNo < kWavStartFileNo + kWavListMax) {
        std::string wav;
        const std::string target = outDir + "/" + SoundWavName(header.fileNo);
        ok = ExtractSound(bytes, header.layout, wav) && ConvWriteFile(target, wav);
        if (ok)
            written.push_back(target);
    } else {
        const LogoGeometry geometry{static_cast<int>(header.recordSize), static_cast<int>(header.recordCount), false};
        // For a logo, a record size of 1 to 1024 and at least one record are required before any
        // bitmap is written.
        ok = header.recordSize > 0 && header.recordSize <= 1024 && header.recordCount > 0 &&
             UTBmjex::LogoDatToBmp(written, path, outDir, geometry, header.layout);
    }
    if (!ok) {
        err << "Jex_Convert: " << path << " cannot be turned back\n";
        return kConvertFailed;
    }
    for (const std::string& file : written)
        out << file << "\n";
    return kConvertOk;
}

} // namespace

int JexConvertMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // A parse error is reported first. The --out check comes before the command is matched, so an
    // unknown command given without --out is reported as missing --out.
    const CommandLine line = Parse(args);
    if (!line.error.empty()) {
        err << "Jex_Convert: " << line.error << "\n" << kUsage;
        return kConvertUsage;
    }
    if (line.command != "reverse" && Option(line, "--out").empty()) {
        err << "Jex_Convert: --out DIR is needed\n" << kUsage;
        return kConvertUsage;
    }
    if (line.command == "touchkeys")
        return TouchKeys(line, out, err);
    if (line.command == "logo")
        return Logo(line, out, err);
    if (line.command == "sound")
        return Sound(line, out, err);
    if (line.command == "reverse")
        return Reverse(line, out, err);
    err << "Jex_Convert: unknown command " << line.command << "\n" << kUsage;
    return kConvertUsage;
}
