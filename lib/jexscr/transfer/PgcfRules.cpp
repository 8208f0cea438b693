#include "PgcfRules.h"

#include "CCutilProfile.h"
#include "JexPath.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

std::string Number3(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%03d", value);
    return buffer;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Byte order without regard to ASCII letter case: the list orders its rows so.
bool LessNoCase(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
    });
}

// A card header is short; anything past this cannot hold the file number's first occurrence
// that matters, and a large foreign file must not be read whole.
constexpr std::size_t kHeaderReadLimit = 1024;

// What stands before the comment of a program text file's C line.
constexpr std::string_view kTextHeaderPrefix = "\"C\",\"";

// The name after the last folder separator of a path, as the file system names it.
std::string LeafName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

// ---- the caller's command -----------------------------------------------------------------------

bool GetLogicalFile(const CCutilProfile& profile, std::string* number, std::string* title, std::string* cfName,
                    const std::string* command)
{
    if (!number || !title || !command)
        return false;
    number->clear();
    title->clear();
    if (cfName)
        cfName->clear();

    std::string_view rest = *command;
    if (rest.starts_with("/SEND"))
        rest.remove_prefix(5);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    if (rest.empty()) {
        if (cfName)
            cfName->assign(1, '.');
        return true;
    }

    const std::filesystem::path path{std::string(rest)};
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const std::string stem = path.stem().string();
    // Characters 5 to 7 of the name are the file number; a name without them names no
    // programming file, and reading them from a shorter name would read past it.
    if (stem.size() < 7 || !AllDigits(std::string_view(stem).substr(4, 3)))
        return false;
    *number = stem.substr(4, 3);
    profile.GetPGMFileTitle(stem, *title);
    if (cfName)
        *cfName = stem + "." + *number;
    return true;
}

bool GetLogicalFile(std::string* number, std::string* title, std::string* cfName, const std::string* command)
{
    return GetLogicalFile(CCutilProfile(), number, title, cfName, command);
}

PgcfStart PgcfStartFromCommand(const CCutilProfile& profile, const std::string& command)
{
    PgcfStart start;
    if (command.empty())
        return start;
    std::string number;
    std::string title;
    std::string cfName;
    if (!GetLogicalFile(profile, &number, &title, &cfName, &command)) {
        start.unresolved = true;
        return start;
    }
    if (!number.empty() && (title.empty() || title.front() != '0') && !cfName.empty()) {
        start.direction = kPgcfFromBranch;
        start.row = PgcfRow{number, title, cfName};
    }
    return start;
}

// ---- card files -----------------------------------------------------------------------------------

std::int16_t FileNoFromCHeaderLine(std::string_view line)
{
    // A program text file written by the suite carries its header as the comment of its C line,
    // "C","n:P0021:" - the same header the card form has bare.
    if (line.starts_with(kTextHeaderPrefix))
        line.remove_prefix(kTextHeaderPrefix.size());
    if (line.size() < 8 || line[1] != ':')
        return -1;
    switch (line[2]) {
    case 'P': case 'X': case 'Z': case 'p': case 'x': case 'z':
        break;
    default:
        return -1;
    }
    std::size_t end = 3;
    while (end < line.size() && IsDigit(line[end]))
        ++end;
    const std::string_view run = line.substr(3, end - 3);
    if (run.empty() || line.find(run) != 3)
        return -1;
    int value = 0;
    for (char c : run) {
        value = value * 10 + (c - '0');
        if (value > 32767)
            return -1;
    }
    return static_cast<std::int16_t>(value);
}

std::int16_t GetFileNoFromCHeader(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return -1;
    std::string head(kHeaderReadLimit, '\0');
    file.read(head.data(), std::streamsize(head.size()));
    head.resize(std::size_t(file.gcount()));
    if (head.empty())
        return -1;
    return FileNoFromCHeaderBytes(head);
}

std::int16_t FileNoFromCHeaderBytes(std::string_view bytes)
{
    // The first line, as a text reader sees it.
    std::string_view line = bytes;
    line = line.substr(0, line.find('\n'));
    line = line.substr(0, line.find('\0'));
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return FileNoFromCHeaderLine(line);
}

bool IsSafeCardName(std::string_view name)
{
    if (name.empty() || name.front() == '.' || name.find("..") != std::string_view::npos)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == '"' || c == ',' || byte < 0x20 || byte == 0x7f;
    });
}

std::vector<std::string_view> PgcfCardChoice::Messages() const
{
    std::vector<std::string_view> messages;
    if (rejected)
        messages.push_back(kPgcfMsgWrongFile);
    if (notInList)
        messages.push_back(kPgcfMsgNotInList);
    return messages;
}

std::string PgcfCardFolder(std::string_view folderValue)
{
    const std::string folder = JexNativePath(folderValue);
    if (folder.empty())
        return {};
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    return error ? folder : absolute.lexically_normal().string();
}

namespace {

bool InFolder(const std::string& path, const std::string& folder)
{
    if (folder.empty())
        return true;
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::weakly_canonical(path, error).parent_path();
    if (error)
        return false;
    const std::filesystem::path card = std::filesystem::weakly_canonical(folder, error);
    return !error && parent == card.lexically_normal();
}

} // namespace

PgcfCardChoice AcceptCardFiles(const std::vector<std::string>& paths,
                               const std::vector<_ECRFile_Information>& receivable, const std::string& cardFolder)
{
    PgcfCardChoice choice;
    for (const std::string& path : paths) {
        const std::int16_t fileNo = GetFileNoFromCHeader(path);
        // Numbers ending in 16 are the card's own files, never copied into a branch.
        if (fileNo < 0 || fileNo % 100 == 16) {
            choice.rejected = true;
            continue;
        }
        const auto file = std::find_if(receivable.begin(), receivable.end(), [&](const _ECRFile_Information& f) {
            return f.fileNo == static_cast<std::uint16_t>(fileNo);
        });
        if (file == receivable.end()) {
            choice.rejected = true;
            continue;
        }
        const std::string name = LeafName(path);
        if (name.empty()) {
            choice.notInList = true;
            choice.rejected = true;
            continue;
        }
        // The name goes to the communication library, which opens it in the card's folder: it
        // must name a file of that folder and fit its list line.
        if (!IsSafeCardName(name) || !InFolder(path, cardFolder)) {
            choice.rejected = true;
            continue;
        }
        choice.rows.push_back({Number3(fileNo), file->title, name});
    }
    return choice;
}

// ---- rows -------------------------------------------------------------------------------------------

std::size_t CPgcfRows::Add(PgcfRow row)
{
    const auto at = std::upper_bound(m_rows.begin(), m_rows.end(), row, [](const PgcfRow& a, const PgcfRow& b) {
        return LessNoCase(a.number, b.number);
    });
    const std::size_t index = std::size_t(at - m_rows.begin());
    m_rows.insert(at, std::move(row));
    return index;
}

bool CPgcfRows::Remove(std::size_t index)
{
    if (index >= m_rows.size())
        return false;
    m_rows.erase(m_rows.begin() + std::ptrdiff_t(index));
    return true;
}

PgcfRow PgcfRowFromSelection(const _ECRFile_Information& file)
{
    const std::string number = Number3(file.fileNo);
    return {number, file.title, "FILE" + number + "P." + number};
}

// ---- OK -----------------------------------------------------------------------------------------------

std::optional<std::vector<TransferFile>> PgcfTransferFiles(const std::vector<PgcfRow>& rows, std::string& message)
{
    std::vector<TransferFile> files;
    for (const PgcfRow& row : rows) {
        // The whole text must be the number: "02a" read as 2 would move another file than the
        // row shows, and a value past the 16-bit file numbers would wrap to one.
        int value = 0;
        bool fits = row.number.size() < kPgcfNumberRoom && AllDigits(row.number);
        for (std::size_t i = 0; fits && i < row.number.size(); ++i) {
            value = value * 10 + (row.number[i] - '0');
            fits = value <= 32767;
        }
        if (!fits || value == 0 || row.cfName.size() >= kPgcfNameRoom) {
            message = std::string(kPgcfMsgUnknownError);
            return std::nullopt;
        }
        files.push_back({static_cast<std::int16_t>(value), row.cfName});
    }
    files.push_back({0, std::nullopt});
    return files;
}

TransferTarget PgcfTarget()
{
    TransferTarget target;
    target.line = kTransferLineCF;
    target.terminal = 0;
    return target;
}
