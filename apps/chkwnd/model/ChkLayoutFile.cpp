/*
 * Turns a Layout into ".pan" text and back: a "BG:" line with the background position, then per
 * group a line of ten four-digit numbers and three text lines, each ended by CR LF. BitmapGroup
 * and FunctionGroup fill groups from a placed bitmap or a touch area record, MakeLayoutFile writes
 * them, and ParseLayoutFile reads them back without checking the numbers.
 */
#include "ChkLayoutFile.h"

#include "JexPath.h"

#include <cstdio>
#include <strings.h>

namespace ChkWnd {
namespace {

std::string_view NextLine(std::string_view& rest)
{
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::string NumberLine(const std::array<int, 10>& numbers)
{
    std::string line;
    char text[24];
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // %04d pads: 12 gives "0012", -5 gives "-005".
        std::snprintf(text, sizeof text, i == 0 ? "%04d" : " %04d", numbers[i]);
        line += text;
    }
    return line;
}

// Ten numbers separated by blanks, as a formatted reader takes them; what is missing stays 0.
std::array<int, 10> ParseNumbers(std::string_view line)
{
    std::array<int, 10> numbers{};
    std::size_t at = 0;
    for (int& number : numbers) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        if (at == line.size())
            break;
        const std::size_t start = at;
        if (line[at] == '-' || line[at] == '+')
            ++at;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9')
            ++at;
        // A sign with no digits ends the line like any other non-number, e.g. "0012 - 3" gives 12
        // and then zeros.
        if (at == start || (at == start + 1 && (line[start] == '-' || line[start] == '+')))
            break;
        number = JexAtoi(line.substr(start, at - start));
    }
    return numbers;
}

} // namespace

LayoutGroup BitmapGroup(const Rect& ecr, int listPosition, const std::string& path)
{
    LayoutGroup group;
    // Kind 1 marks a bitmap; function, colours and number stay 0.
    group.numbers = {ecr.left, ecr.right, ecr.top, ecr.bottom, listPosition, 1, 0, 0, 0, 0};
    group.line2 = path + " ";
    group.line3 = " ";
    group.line4 = " ";
    return group;
}

LayoutGroup FunctionGroup(const CChkObjRecord& record, Rgb back, Rgb text)
{
    const Rect ecr = record.GetEcrRect();
    const bool round = record.GetShape() == kShapeRound;
    const bool table = record.GetFunction() == kTableFunction;
    // Kind from function and shape: table function round 4, table rectangle 5, other round 2,
    // other rectangle 3.
    const int kind = table ? (round ? kKindTableRound : kKindTableRect) : (round ? kKindKeyRound : kKindKeyRect);
    LayoutGroup group;
    group.numbers = {ecr.left, ecr.right, ecr.top, ecr.bottom, 0, kind, record.GetFunction(),
                     static_cast<int>(back), static_cast<int>(text), static_cast<int>(record.GetNumber())};
    group.line2 = " ";
    group.line3 = TrimText(record.GetDescription()) + " ";
    group.line4 = TrimText(record.GetSecondLine()) + " ";
    return group;
}

std::string MakeLayoutFile(const Layout& layout)
{
    std::string text = "BG:" + std::to_string(layout.background) + "\r\n";
    for (const LayoutGroup& group : layout.groups) {
        text += NumberLine(group.numbers) + "\r\n";
        text += group.line2 + "\r\n";
        text += group.line3 + "\r\n";
        text += group.line4 + "\r\n";
    }
    return text;
}

bool ParseLayoutFile(std::string_view text, Layout& layout)
{
    // The layout is reset first, so a refused text leaves it empty.
    layout = {};
    if (text.substr(0, 2) != "BG")
        return false;
    const std::string_view first = NextLine(text);
    // The background is read after "BG:"; a first line of three characters or fewer gives 0.
    layout.background = first.size() > 3 ? JexAtoi(first.substr(3)) : 0;
    while (!text.empty()) {
        const std::string_view numbers = NextLine(text);
        // Only a blank line at the very end is dropped; a blank line elsewhere starts a group of
        // zeros.
        if (numbers.find_first_not_of(" \t") == std::string_view::npos && text.empty())
            break;   // a blank last line is no group
        LayoutGroup group;
        group.numbers = ParseNumbers(numbers);
        group.line2 = NextLine(text);
        group.line3 = NextLine(text);
        group.line4 = NextLine(text);
        layout.groups.push_back(std::move(group));
    }
    return true;
}

std::string LayoutBitmapName(std::string_view pathLine)
{
    // E.g. "C:\pics\Logo.BMP" gives "Logo.BMP", and "art/logo" gives "logo.bmp".
    std::string path = TrimText(pathLine);
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() < 4 || ::strcasecmp(name.c_str() + name.size() - 4, ".bmp") != 0)
        name += ".bmp";
    return name;
}

} // namespace ChkWnd
