/*
 * Builds KeyList choices for touch areas: fixed title rows, system keys parsed from funckey.txt
 * text and free function keys from a free function file, both read by fixed character columns.
 * Lines are split by SplitLines and sliced with From, which yields an empty view past the end, so
 * short lines give empty fields. EntryFunction and EntryRecord read numbers back out of entries.
 */
#include "ChkKeyList.h"

#include "JexPath.h"

#include <cstdio>

namespace ChkWnd {
namespace {

std::string Digits3(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%03d", value);
    return text;
}

// The lines of a text, without their line ends (CR LF or LF).
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view From(std::string_view line, std::size_t at)
{
    return at < line.size() ? line.substr(at) : std::string_view{};
}

struct FuncKeyLine {
    int model = 0;
    int entry = 0;
    std::string_view line;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A line holds an entry only when it has an entry number at character 5.
bool HasEntryNumber(std::string_view line)
{
    std::size_t i = 5;
    while (i < line.size() && line[i] == ' ')
        ++i;
    return i < line.size() && IsDigit(line[i]);
}

} // namespace

KeyList FileListTitles() { return {{"File Name         ", "", ""}}; }
KeyList TableKeyList() { return {{"", "", ""}, {"", "", "093"}}; }
KeyList SystemKeyTitles() { return {{"", "Character", "FC  "}}; }
KeyList FreeFunctionTitles() { return {{"Rec", "Character", "FC  "}}; }

void ParseFuncKeyText(std::string_view text, KeyList& list)
{
    std::vector<FuncKeyLine> lines;
    for (std::string_view line : SplitLines(text)) {
        if (line.empty() || line.front() == '#' || !HasEntryNumber(line))
            continue;
        // The model is the number at the line start, the entry number the one from character 5.
        lines.push_back({JexAtoi(line), JexAtoi(From(line, 5)), line});
    }
    // Entries are taken as 0, 1, 2 and so on; the list ends at the first number with no line.
    for (int wanted = 0;; ++wanted) {
        std::size_t first = 0;
        while (first < lines.size() && lines[first].entry != wanted)
            ++first;
        if (first == lines.size())
            return;
        const FuncKeyLine* chosen = nullptr;
        // Only the run of adjacent lines from the first match is searched, and the first with
        // model 402, 400, 2 or 0 wins.
        for (std::size_t i = first; i < lines.size() && lines[i].entry == wanted; ++i) {
            const int model = lines[i].model;
            if (model == kFuncKeyModel || model == 400 || model == 2 || model == 0) {
                chosen = &lines[i];
                break;
            }
        }
        // The list also ends when the chosen line is for another model and the number at character
        // 2 is not 0.
        if (!chosen || (chosen->model != kFuncKeyModel && JexAtoi(From(chosen->line, 2)) != 0))
            return;
        std::string keyText(From(chosen->line, 20));
        while (!keyText.empty() && (keyText.back() == ' ' || keyText.back() == '\t'))
            keyText.pop_back();
        // Key text starts at character 20 with trailing blanks cut; the code is the three
        // characters at 11, written again as three digits.
        const std::string_view code = From(chosen->line, 11).substr(0, 3);
        list.push_back({"", std::move(keyText), Digits3(JexAtoi(code))});
    }
}

void ParseFreeFunctionFile(std::string_view bytes, KeyList& list)
{
    const std::vector<std::string_view> lines = SplitLines(bytes);
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty())
            continue;
        // Fixed columns: record number 0 to 5, function code 8 to 11, name 15 to 30.
        const int record = JexAtoi(line.substr(0, 6));
        const int code = JexAtoi(From(line, 8).substr(0, 4));
        list.push_back({Digits3(record), std::string(From(line, 15).substr(0, 16)), Digits3(code)});
    }
}

int EntryFunction(const KeyEntry& entry)
{
    // Title entries give -1, e.g. "FC  " or ""; "093" gives 93.
    return !entry.col3.empty() && IsDigit(entry.col3.front()) ? JexAtoi(entry.col3) : -1;
}

int EntryRecord(const KeyEntry& entry)
{
    return !entry.col1.empty() && IsDigit(entry.col1.front()) ? JexAtoi(entry.col1) : -1;
}

} // namespace ChkWnd
