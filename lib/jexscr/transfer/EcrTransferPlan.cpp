/*
 * Pure helpers turn program file entries into list-file lines and a command line for the
 * communication tool; CTransferListFile holds the temporary list file. SplitTransfer divides
 * entries into a data pass and a text pass. BuildTransferPassList checks that each file to send
 * exists and joins the lines from TransferListLine. TransferCommand and JournalCommand assemble
 * the tool's options. CTransferListFile creates a unique file with mkstemp, writes it once, and
 * removes it when the object is destroyed.
 */
#include "EcrTransferPlan.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace {

// Results longer than 31 characters are truncated; Format("FILE%03dP", 7) gives "FILE007P".
std::string Format(const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// A byte that would end or split a list line, or (for quoted values) end the quotation.
bool BreaksLine(std::string_view text, bool quoted) {
    // Quoted values must also be free of '"', since a quote would end the quotation.
    return std::any_of(text.begin(), text.end(), [quoted](char c) {
        return c == '\n' || c == '\r' || c == '\0' || (quoted && c == '"');
    });
}

bool IsNetworkLine(std::int32_t line) { return line == kTransferLineInline || line == kTransferLineFtp; }

std::string TrimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

}  // namespace

// The letter goes after "-l" in the command; any unknown line gives 's'.
char TransferLineLetter(std::int32_t line) {
    switch (line) {
    case kTransferLineOnline: return 'o';
    case kTransferLineInline: return 'i';
    case kTransferLineFtp: return 'f';
    case kTransferLineCF: return 'c';
    default: return 's';
    }
}

std::int32_t TransferEcrNumber(const TransferTarget& target) {
    // Only Inline and FTP use their terminal, and only within 1..33: FTP with terminal 40 gives 1,
    // and Online with terminal 5 also gives 1.
    if (IsNetworkLine(target.line) && target.terminal >= 1 && target.terminal <= 33)
        return target.terminal;
    return 1;
}

std::vector<TransferFile> TransferListEntries(const std::vector<TransferFile>& files) {
    std::vector<TransferFile> entries;
    for (const TransferFile& file : files) {
        // A file number of 0 ends the list and later entries are dropped: numbers 3, 0, 5 give
        // just 3.
        if (file.fileNo == 0)
            break;
        entries.push_back(file);
    }
    return entries;
}

// Each number in `dataFiles` claims at most one entry. If file 12 appears twice while `dataFiles`
// holds 12 once, the first entry goes to the data pass and the second to the text pass. Negative
// numbers always go to the text pass.
TransferPasses SplitTransfer(const std::vector<TransferFile>& files, const std::vector<std::uint16_t>& dataFiles) {
    TransferPasses passes;
    std::vector<bool> claimed(dataFiles.size(), false);
    for (const TransferFile& file : TransferListEntries(files)) {
        bool toData = false;
        for (std::size_t i = 0; i < dataFiles.size(); ++i) {
            if (!claimed[i] && file.fileNo > 0 && dataFiles[i] == static_cast<std::uint16_t>(file.fileNo)) {
                claimed[i] = true;
                toData = true;
                break;
            }
        }
        (toData ? passes.data : passes.text).push_back(file);
    }
    // Set only when at least one entry landed in the text pass.
    passes.textPassCalls = !passes.text.empty();
    return passes;
}

std::string TransferLocalName(std::int16_t fileNo, TransferMode mode) {
    // File 7 in Data mode gives "FILE007P.DAT" and in Text mode "FILE007P.TXT"; the width is a
    // minimum, so 1234 gives "FILE1234P".
    return Format("FILE%03dP", fileNo) + (mode == TransferMode::Data ? ".DAT" : ".TXT");
}

std::string TransferCheckName(const TransferFile& file, std::int32_t line, TransferMode mode) {
    // A caller's name counts except on a CF card or when empty; otherwise the local name is
    // checked.
    if (file.name && !file.name->empty() && line != kTransferLineCF)
        return *file.name;
    return TransferLocalName(file.fileNo, mode);
}

std::optional<std::string> TransferListLine(TransferDirection direction, std::int32_t line, TransferMode mode,
                                            const TransferFile& file, const std::filesystem::path& programFolder,
                                            std::string& message) {
    // A zero or negative number yields no line and a message; through TransferListEntries only
    // negative numbers get this far.
    if (file.fileNo <= 0) {
        message = "File number " + std::to_string(file.fileNo) + " cannot be transferred.";
        return std::nullopt;
    }
    const std::string local = (programFolder / TransferLocalName(file.fileNo, mode)).string();
    // The local path is written between quotes, so newline, CR, NUL and '"' would break the line.
    if (BreaksLine(local, true)) {
        message = "The path cannot be written to the list file: " + local;
        return std::nullopt;
    }

    std::string ecrSide;
    if (line == kTransferLineCF) {
        // The card holds each file under a name that carries its number twice; only a receive
        // may ask for another name (a file the caller found on the card).
        ecrSide = Format("FILE%03dP.", file.fileNo) + Format("%03d", file.fileNo);
        if (direction == TransferDirection::Receive && file.name && !file.name->empty()) {
            if (BreaksLine(*file.name, true) || file.name->find(',') != std::string::npos) {
                message = "The file name cannot be written to the list file: " + *file.name;
                return std::nullopt;
            }
            ecrSide = *file.name;
        }
    } else if (direction == TransferDirection::Receive) {
        // Outside the card, a receive names the ECR file by its four-digit number (12 gives
        // "0012"); a send always writes "0000".
        ecrSide = Format("%04d", file.fileNo);
    } else {
        ecrSide = "0000";
    }

    std::string text;
    // A send of file 5 on Inline in Data mode gives: S,0000,"<folder>/FILE005P.DAT" followed by a
    // newline; file 90 starts with "S0," instead.
    if (direction == TransferDirection::Receive)
        text = "R,";
    else
        text = file.fileNo == 90 ? "S0," : "S,";
    text += ecrSide;
    text += ",\"";
    text += local;
    text += "\"\n";
    return text;
}

TransferPassList BuildTransferPassList(TransferDirection direction, std::int32_t line, TransferMode mode,
                                       const std::vector<TransferFile>& entries,
                                       const std::filesystem::path& programFolder) {
    TransferPassList list;
    for (const TransferFile& file : TransferListEntries(entries)) {
        // Only sends are checked: a missing file, or one whose existence cannot be determined,
        // goes to `notFound` and is skipped rather than failing the list.
        if (direction == TransferDirection::Send) {
            const std::filesystem::path check = programFolder / TransferCheckName(file, line, mode);
            std::error_code error;
            if (!std::filesystem::exists(check, error)) {
                list.notFound.push_back("Not Found " + check.string());
                continue;
            }
        }
        std::string message;
        const auto text = TransferListLine(direction, line, mode, file, programFolder, message);
        // The first entry that cannot be written clears the text and sets `error`, so a partial
        // list is never returned.
        if (!text) {
            list.error = message;
            list.text.clear();
            return list;
        }
        list.text += *text;
    }
    return list;
}

std::optional<std::string> JournalListLine(std::int16_t fileNo, const std::filesystem::path& journalFolder,
                                           std::string& message) {
    if (fileNo <= 0) {
        message = "File number " + std::to_string(fileNo) + " cannot be transferred.";
        return std::nullopt;
    }
    // This path is not quoted, so only newline, CR and NUL break the line; file 12 gives
    // "Z,0012,<folder>/FILE0012P.DAT" followed by a newline.
    const std::string local = (journalFolder / Format("FILE%04dP.DAT", fileNo)).string();
    if (BreaksLine(local, false)) {
        message = "The path cannot be written to the list file: " + local;
        return std::nullopt;
    }
    return Format("Z,%04d,", fileNo) + local + "\n";
}

std::string TransferCommand(const std::filesystem::path& listPath, const TransferTarget& target,
                            std::int32_t ecrNumber, const std::filesystem::path& profilePath,
                            TransferDirection direction, TransferMode mode) {
    // Inline to ECR 3 gives "<list>" -li -d"<profile>" -t3 -i, with the list and profile in
    // quotes; FTP adds -n and -p before -i, while the CF line gets neither -t nor -i.
    std::vector<std::string> items;
    items.push_back("\"" + listPath.string() + "\"");
    items.push_back(std::string("-l") + TransferLineLetter(target.line));
    items.push_back("-d\"" + profilePath.string() + "\"");
    if (IsNetworkLine(target.line))
        items.push_back("-t" + std::to_string(ecrNumber));
    if (target.line == kTransferLineFtp) {
        items.push_back("-n" + target.loginName);
        items.push_back("-p" + target.password);
    }
    if (target.line != kTransferLineCF)
        items.push_back("-i");

    std::string command;
    for (const std::string& item : items) {
        if (!command.empty())
            command += ' ';
        command += item;
    }
    // Spaces and tabs at the end of the joined command are cut before " -T" is added for a text
    // receive.
    command = TrimRight(std::move(command));
    if (direction == TransferDirection::Receive && mode == TransferMode::Text)
        command += " -T";
    return command;
}

std::string JournalCommand(const std::filesystem::path& listPath, const TransferTarget& target,
                           const std::filesystem::path& profilePath) {
    const std::string list = listPath.string();
    const std::string profile = profilePath.string();
    // Unlike TransferCommand, the paths go in without quotes and the target's terminal is written
    // as it is; Online and any other line use "-lo", and FTP gets no -i.
    switch (target.line) {
    case kTransferLineInline:
        return list + " -li -d" + profile + " -t" + std::to_string(target.terminal) + " -i";
    case kTransferLineFtp:
        return list + " -lf -d" + profile + " -t" + std::to_string(target.terminal) + " -n" + target.loginName +
               " -p" + target.password;
    default:
        return list + " -lo -d" + profile + " -i";
    }
}

// The list file never outlives this object.
CTransferListFile::~CTransferListFile() { Remove(); }

bool CTransferListFile::CreateIn(const std::filesystem::path& folder, std::string_view prefix) {
    // mkstemp writes the chosen name back into its argument, hence the mutable buffer; the six X's
    // become a unique suffix, and the file is created and opened exclusively.
    std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0)
        return false;
    m_fd = fd;
    m_path = buffer.data();
    return true;
}

bool CTransferListFile::Create(std::string_view prefix, const std::filesystem::path& tempFolder) {
    // Any earlier file is removed first. The folders are tried in order: `tempFolder`, then the
    // system temp folder when `tempFolder` is empty, then the current directory if creating there
    // failed.
    Remove();
    std::filesystem::path folder = tempFolder;
    if (folder.empty()) {
        std::error_code error;
        folder = std::filesystem::temp_directory_path(error);
        if (error)
            folder.clear();
    }
    if (!folder.empty() && CreateIn(folder, prefix))
        return true;
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return !error && CreateIn(current, prefix);
}

bool CTransferListFile::WriteAndClose(std::string_view text) {
    if (m_fd < 0)
        return false;
    bool ok = true;
    // Partial writes carry on from the remaining text, and an interrupted write is retried.
    while (!text.empty()) {
        const ssize_t written = ::write(m_fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    // The descriptor is closed even after a failed write; the file itself stays on disk for the
    // tool until Remove.
    if (::close(m_fd) != 0)
        ok = false;
    m_fd = -1;
    return ok;
}

// Calling it again does nothing, and a failed removal is ignored.
void CTransferListFile::Remove() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_path.empty()) {
        std::error_code error;
        std::filesystem::remove(m_path, error);
        m_path.clear();
    }
}
