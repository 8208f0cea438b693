/*
 * Runs the analyzer over one input. Run parses the arguments, opens the input once to read its
 * three header lines, picks a report from the header code and file number, and checks the output
 * folder. RunCsv or RunSettingsDump then reopen the input by name. They send every output through
 * Create, which refuses the input itself, and through Finish, which closes the output and says
 * where it went. Exit code 1 marks any failure, and the console messages say which step failed.
 */
#include "CRegLogDump.h"

#include "CsvReport.h"
#include "InputHeader.h"
#include "COutBuffer.h"
#include "OutputNames.h"
#include "CSettingsDump.h"

namespace {

// The folder a path lies in, as a name that can be opened.
std::string FolderOf(const std::string& path)
{
    // Only '/' separates folders here: "logs/a.txt" gives "logs", "a.txt" gives ".", and "/a.txt"
    // gives "/", because cutting at position 0 would leave an empty name.
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

int CRegLogDump::Run(std::span<const std::string> args)
{
    // With no arguments the short usage is printed and the run fails. With --help or -h as the
    // first argument the long usage is printed and the run succeeds, so a help flag is never taken
    // as a file name.
    if (args.empty()) {
        m_console << "USG>RegLogDump [FILE NAME]\n";
        return 1;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        m_console << "USG>RegLogDump [FILE NAME] [-v] [-o FOLDER]\n"
                     "  -v         raw mode: every column as the record's own characters\n"
                     "  -o FOLDER  write the reports into FOLDER instead of beside the input\n";
        return 0;
    }
    const std::string& input = args[0];
    bool raw = false;
    std::string outputFolder;
    // Options come after the file name. Any argument that begins with -v turns raw mode on, -o
    // takes the next argument as the folder, and anything else is ignored.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i].starts_with("-v")) {
            raw = true;
        } else if (args[i] == "-o") {
            // If -o is the last argument, or the argument after it is empty, the run stops instead
            // of falling back to the input's folder.
            if (i + 1 == args.size() || args[i + 1].empty()) {
                m_console << "No output folder after -o\n";
                return 1;
            }
            // A later -o replaces an earlier one.
            outputFolder = args[++i];
        }
    }

    // A longer name is refused rather than cut short: the cut name could be another file.
    CFileStore::EInputProblem problem = CFileStore::EInputProblem::Missing;
    // problem starts as Missing, so a name refused for its length is reported as a missing input.
    std::unique_ptr<CByteSource> source =
        input.size() <= kMaxName ? m_files.OpenInput(input, &problem) : nullptr;
    if (!source) {
        if (problem == CFileStore::EInputProblem::NotRegular)
            m_console << "Not a regular file [" << input << "]\n";
        else
            m_console << "No input file [" << input << "]\n";
        return 1;
    }
    const SInputHeader header = ReadInputHeader(*source);
    // The header's source is released before any report reopens the input by its name.
    source.reset();
    switch (header.status) {
    case EHeaderStatus::Ok:
        break;
    case EHeaderStatus::NoCHeader:
        m_console << "No C header\n";
        return 1;
    case EHeaderStatus::NoHHeader:
        m_console << "No H/h header\n";
        return 1;
    case EHeaderStatus::NoFHeader:
        m_console << "No F/f header\n";
        return 1;
    case EHeaderStatus::Empty:
        m_console << "Empty input file [" << input << "]\n";
        return 1;
    case EHeaderStatus::CrLineEnds:
        m_console << "Line ends are CR only, LF or CR LF expected [" << input << "]\n";
        return 1;
    case EHeaderStatus::ShortHeader:
        m_console << "Header incomplete: " << header.lines << " of 3 lines [" << input << "]\n";
        return 1;
    case EHeaderStatus::ReadError:
        m_console << "File read error\n";
        return 1;
    }
    // The report is chosen from the pair of header code and file number; header code 36 with file
    // 90 selects the settings dump.
    const std::optional<SReportChoice> choice = ChooseReport(header.headerCode, header.fileNumber);
    if (!choice) {
        m_console << "No analize target file " << header.fileNumber << "\n";
        return 1;
    }
    // The reports go beside the input unless a folder was given; either way only into a
    // folder that is one (not /dev, where "RegLogDump /dev/stdin" would have put them).
    std::string base = OutputNames::BaseName(input);
    // With -o, only the last path part of base is kept and put under the folder: base "logs/x"
    // with -o out gives "out/x". A base without '/' is kept whole, since npos + 1 wraps to 0.
    if (!outputFolder.empty())
        base = outputFolder + "/" + base.substr(base.find_last_of('/') + 1);
    // The folder checked is the one base now points into.
    const std::string folder = outputFolder.empty() ? FolderOf(input) : outputFolder;
    if (!m_files.IsReportFolder(folder)) {
        m_console << "Cannot write into folder [" << folder << "]\n";
        return 1;
    }
    // A settings dump writes several reports named from base; every other log writes one CSV, and
    // raw is passed only to that CSV.
    if (choice->settingsDump)
        return RunSettingsDump(input, base);
    return RunCsv(input, OutputNames::Csv(base), choice->csv, raw);
}

std::unique_ptr<CByteSink> CRegLogDump::Create(const std::string& input, const std::string& output)
{
    // An input that already has the report's name (a log saved as ".csv") would be replaced
    // by its own report.
    if (m_files.SameFile(input, output)) {
        m_console << "Output file is the input file [" << output << "]\n";
        return nullptr;
    }
    std::unique_ptr<CByteSink> sink = m_files.CreateOutput(output);
    // The message is printed here, so callers only need to return 1.
    if (!sink)
        m_console << "Cannot create output file [" << output << "]\n";
    return sink;
}

bool CRegLogDump::Finish(CByteSink& sink, const std::string& output)
{
    // The report counts as written only when Close succeeds; a failed close prints a write error
    // and the caller returns 1.
    if (sink.Close()) {
        m_console << "Report written to [" << output << "]\n";
        return true;
    }
    m_console << "Output file write error [" << output << "]\n";
    return false;
}

int CRegLogDump::RunCsv(const std::string& input, const std::string& output, ECsvReport report,
                        bool raw)
{
    // The input is reopened because Run released its header source; a settings dump also calls
    // this for its extract, by name.
    std::unique_ptr<CByteSource> source = m_files.OpenInput(input);
    if (!source) {
        m_console << "No input file [" << input << "]\n";
        return 1;
    }
    std::unique_ptr<CByteSink> sink = Create(input, output);
    if (!sink)
        return 1;
    // On Written the sink is still open and Finish closes it. ShortInput (fewer than three lines)
    // is shown as a read error, the same as a failed read.
    switch (WriteCsvReport(report, raw, *source, *sink)) {
    case EReportResult::Written:
        return Finish(*sink, output) ? 0 : 1;
    case EReportResult::ShortInput:
    case EReportResult::ReadError:
        m_console << "File read error\n";
        return 1;
    case EReportResult::WriteError:
        m_console << "Output file write error [" << output << "]\n";
        return 1;
    }
    // Reached only for a result outside the listed values.
    return 1;
}

int CRegLogDump::RunSettingsDump(const std::string& input, const std::string& base)
{
    const std::string extractName = OutputNames::ExtractText(base);
    std::unique_ptr<CByteSource> source = m_files.OpenInput(input);
    if (!source) {
        m_console << "No input file [" << input << "]\n";
        return 1;
    }
    // extract owns the extract's sink while the dump only buffers into it. Read drops that buffer
    // before it returns, so the sink outlives every write to it. The opener runs only when file
    // 999 first starts, so a dump without that file creates no extract.
    std::unique_ptr<CByteSink> extract;
    CSettingsDump dump;
    const bool read = dump.Read(*source, [&]() -> CByteSink* {
        extract = Create(input, extractName);
        return extract.get();
    });
    source.reset();
    // A dump whose first line lacks P0090 at position 7 still gets its reports, but the run ends
    // with exit code 1.
    int exitCode = dump.NamedAsDump() ? 0 : 1;
    // A failed read stops the run before any report is written, even if an extract was already
    // created.
    if (!read) {
        m_console << "File read error\n";
        return 1;
    }

    // Each report that cannot be written is skipped; the others are still written.
    const std::string pgm5 = OutputNames::MemoryAllocation(base);
    if (std::unique_ptr<CByteSink> sink = Create(input, pgm5)) {
        COutBuffer out(*sink);
        dump.WriteMemoryAllocation(out);
        if (!out.Flush() || !Finish(*sink, pgm5))
            exitCode = 1;
    } else {
        exitCode = 1;
    }
    const std::string network = OutputNames::Network(base);
    if (std::unique_ptr<CByteSink> sink = Create(input, network)) {
        COutBuffer out(*sink);
        dump.Network().Write(out);
        if (!out.Flush() || !Finish(*sink, network))
            exitCode = 1;
    } else {
        exitCode = 1;
    }

    // A dump without file 999 has no operation log to extract.
    if (!dump.HasExtract())
        return exitCode;
    // File 999 started but Create failed, and Create has already printed why.
    if (!extract)
        return 1;
    // Write failures inside the dump's buffer come to light only here, after Read has ended.
    if (dump.ExtractFailed()) {
        m_console << "Output file write error [" << extractName << "]\n";
        return 1;
    }
    // The extract is a step on the way to its report, not a report of its own.
    if (!extract->Close()) {
        m_console << "Output file write error [" << extractName << "]\n";
        return 1;
    }
    // The extract is closed and released before RunCsv opens it again by name.
    extract.reset();
    // The extract's CSV is named from the extract's own base. A failure here only sets the exit
    // code, so the extract is still removed below.
    if (RunCsv(extractName, OutputNames::Csv(OutputNames::BaseName(extractName)),
               ECsvReport::OperationLog, false) != 0)
        exitCode = 1;
    // The extract is removed whatever the CSV run returned, and the result of the remove is not
    // checked.
    m_files.Remove(extractName);
    return exitCode;
}
