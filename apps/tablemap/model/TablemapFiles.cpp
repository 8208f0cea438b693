/*
 * Converts between the editor's data and the text files it reads and writes: the table file
 * FILE795P.TXT, the layout file, the message table, the key lists and the ECR preview bitmap.
 * Table lines are split by SplitLines, and a line counts as a record line when it starts with a
 * digit; its record is held as hexadecimal digits. ParseTableFile checks the C, H and F header
 * lines and the record count. MakeTableFile writes the third of the records chosen by the image
 * type and keeps the old file's other lines. MakeLayout and ParseLayout map layout groups field by
 * field to and from TmObject.
 */
#include "TablemapFiles.h"

#include "ChkFileIo.h"
#include "ChkKeyList.h"
#include "ChkLayoutFile.h"
#include "JexPath.h"
#include "JexText.h"

#include <cstdio>
#include <cstdlib>

namespace Tablemap {
namespace {

// Lines of a text as a reader takes them: without their line feed and carriage return. A last
// line without a line feed counts; nothing after the last line feed does.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Examples: "a\r\nb\n" gives "a" and "b", and "a\n\n" gives "a" and an empty line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

bool StartsWithDigit(std::string_view line) { return !line.empty() && line[0] >= '0' && line[0] <= '9'; }

// The record of a line: its last 124 hexadecimal digits, read from the end; what the line lacks
// stays zero at the front.
ChkWnd::CChkObjRecord RecordOfLine(std::string_view line)
{
    constexpr std::size_t kDigits = ChkWnd::kRecordSize * 2;
    char digits[kDigits];
    std::size_t found = 0;
    // Digits are gathered backwards into the end of the buffer, and characters that are not
    // hexadecimal, such as quotes, are skipped.
    for (std::size_t at = line.size(); at-- > 0 && found < kDigits;) {
        if (JexHexValue(line[at]) >= 0)
            digits[kDigits - 1 - found++] = line[at];
    }
    for (std::size_t i = 0; i < kDigits - found; ++i)
        digits[i] = '0';
    ChkWnd::CChkObjRecord::Bytes bytes{};
    // Each pair of digits makes one byte, high nibble first: "A5" gives 0xA5.
    for (std::size_t i = 0; i < ChkWnd::kRecordSize; ++i)
        bytes[i] = static_cast<std::uint8_t>(JexHexValue(digits[2 * i]) << 4 | JexHexValue(digits[2 * i + 1]));
    return ChkWnd::CChkObjRecord(bytes);
}

std::string RecordLine(int number, const ChkWnd::CChkObjRecord* record)
{
    char head[16];
    // The number is padded with zeros to six digits: 7 gives 000007 before the comma and the
    // opening quote.
    std::snprintf(head, sizeof head, "%06d,\"", number);
    std::string line = head;
    if (record) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (std::uint8_t byte : record->GetBytes()) {
            line += kHex[byte >> 4];
            line += kHex[byte & 0xF];
        }
    } else {
        // Without a record the line holds only zero digits, as many as a record would have.
        line.append(ChkWnd::kRecordSize * 2, '0');
    }
    line += "\"\r\n";
    return line;
}

std::string NewHeader(const EcrText::DateTime& when)
{
    char h[128];
    // Each date and time field is reduced modulo 100 so it fits its two digits: month 7 is written
    // as 07.
    std::snprintf(h, sizeof h, "\"h\",\"36\",\"01\",\"0000\",\"%02u%02u%02u\",\"%02u%02u\",\"0001\",\"01\",\"02\",\"9999\"\r\n",
                  when.year % 100, when.month % 100, when.day % 100, when.hour % 100, when.minute % 100);
    return std::string("\"C\",\"n:P0795:\"\r\n") + h + "\"f\",\"FILE795\",\"P\",\"P\",\"0001\"\r\n";
}

} // namespace

TableRead ParseTableFile(std::string_view bytes)
{
    TableRead read;
    auto wrongHeader = [&read](const char* which) {
        read.message = std::string("Wrong FILE795P.TXT file. (") + which + " header)";
        read.wrong = true;
        return read;
    };
    const std::size_t firstEnd = bytes.find('\n');
    // The first line must match exactly, including its CR LF; bytes without any line feed give an
    // empty first line and fail.
    const std::string_view first = bytes.substr(0, firstEnd == std::string_view::npos ? 0 : firstEnd + 1);
    if (first != "\"C\",\"n:P0795:\"\r\n" && first != "\"C\",\"c:P0795:\"\r\n")
        return wrongHeader("C");
    const std::vector<std::string_view> lines = SplitLines(bytes.substr(first.size()));
    // Only the second character of the H and F lines is checked, so the quoted letter may be
    // either case.
    if (lines.empty() || lines[0].size() < 2 || (lines[0][1] != 'H' && lines[0][1] != 'h'))
        return wrongHeader("H");
    if (lines.size() < 2 || lines[1].size() < 2 || (lines[1][1] != 'F' && lines[1][1] != 'f'))
        return wrongHeader("F");
    // Record lines end at the first line that does not start with a digit; any lines after that
    // one are not read.
    for (std::size_t i = 2; i < lines.size() && StartsWithDigit(lines[i]); ++i) {
        if (read.records.size() == static_cast<std::size_t>(kNewTableRecords)) {
            read.wrong = true;   // more than 240 record lines
            break;
        }
        read.records.push_back(RecordOfLine(lines[i]));
    }
    read.count = static_cast<int>(read.records.size());
    // A count IsTableCount rejects also marks the file wrong. Header faults returned earlier, so
    // the record-count message replaces no other message.
    if (!IsTableCount(read.count))
        read.wrong = true;
    if (read.wrong)
        read.message = kWrongRecordCount;
    return read;
}

int WindowStart(int imageType, int count)
{
    // With 150 records: 798 starts at 0, 797 at 50 and 799 at 100. Any other image type gives -1.
    const int third = count / 3;
    switch (imageType) {
    case 798: return 0;
    case 797: return third;
    case 799: return 2 * third;
    default: return -1;
    }
}

std::string MakeTableFile(int imageType, int countAtStart, bool haveOld, std::string_view oldBytes,
                          const std::vector<ChkWnd::CChkObjRecord>& records, int newCount,
                          const EcrText::DateTime& when)
{
    std::string out;
    std::vector<std::string_view> oldRecords;
    int count = countAtStart;
    bool useOld = false;
    std::string trailer;
    // The old file is reused only when the count read at start was valid and old bytes were
    // supplied.
    if (IsTableCount(count) && haveOld) {
        // Lines that are no records stay where they were: before the records or after them.
        std::string header;
        for (std::string_view line : SplitLines(oldBytes)) {
            if (StartsWithDigit(line))
                oldRecords.push_back(line);
            else
                (oldRecords.empty() ? header : trailer).append(line).append("\r\n");
        }
        count = static_cast<int>(oldRecords.size());
        // A file that no longer holds 90, 150 or 240 records cannot be split into windows: it is
        // built afresh rather than written with windows of the wrong size.
        useOld = IsTableCount(count);
        if (useOld)
            out = header;
    }
    if (!useOld) {
        trailer.clear();
        // A fresh file has newCount records when both the count at start and newCount are valid,
        // and kNewTableRecords otherwise.
        count = !IsTableCount(countAtStart) ? kNewTableRecords : IsTableCount(newCount) ? newCount : kNewTableRecords;
        oldRecords.clear();
        out = NewHeader(when);
    }
    const int third = count / 3;
    const int start = WindowStart(imageType, count);
    std::size_t next = 0;   // the next old record line
    auto copyOld = [&](int number) {
        if (useOld && next < oldRecords.size())
            out.append(oldRecords[next++]).append("\r\n");
        else
            out += RecordLine(number, nullptr);
    };
    for (int number = 1; number <= start; ++number)
        copyOld(number);
    for (int i = 0; i < third; ++i) {
        const int number = start + 1 + i;
        out += RecordLine(number, i < static_cast<int>(records.size()) ? &records[i] : nullptr);
        ++next;
    }
    for (int number = start + third + 1; number <= count; ++number)
        copyOld(number);
    return out + trailer;
}

std::string MakeLayout(int background, const std::vector<TmObject>& objects)
{
    ChkWnd::Layout layout;
    layout.background = background;
    for (const TmObject& o : objects) {
        ChkWnd::LayoutGroup group;
        group.numbers = {o.x1, o.x2, o.y1, o.y2, o.image, o.type, o.function, static_cast<int>(o.back),
                         static_cast<int>(o.text), static_cast<int>(o.number)};
        // Each text is trimmed and given one trailing space; ParseLayout trims the texts again
        // when reading them back.
        group.line2 = ChkWnd::TrimText(o.path) + " ";
        group.line3 = ChkWnd::TrimText(o.description) + " ";
        group.line4 = ChkWnd::TrimText(o.secondLine) + " ";
        layout.groups.push_back(std::move(group));
    }
    return ChkWnd::MakeLayoutFile(layout);
}

LayoutRead ParseLayout(std::string_view text)
{
    LayoutRead read;
    ChkWnd::Layout layout;
    if (!ChkWnd::ParseLayoutFile(text, layout))
        return read;
    read.ok = true;
    read.background = layout.background;
    for (const ChkWnd::LayoutGroup& group : layout.groups) {
        const auto& n = group.numbers;
        // Groups narrower or lower than kMinSize are dropped; the differences are taken in long.
        if (std::abs(static_cast<long>(n[1]) - n[0]) < kMinSize || std::abs(static_cast<long>(n[3]) - n[2]) < kMinSize)
            continue;
        if (n[5] < kKindBitmap || n[5] > kKindTableRect)
            continue;   // no object of this editor
        TmObject o;
        o.x1 = n[0];
        o.x2 = n[1];
        o.y1 = n[2];
        o.y2 = n[3];
        o.image = n[4];
        o.type = n[5];
        // Stored values are clamped: a negative function gives 0, others keep their low 16 bits;
        // colours keep 24 bits; a number such as 1234567 keeps its last six digits, 234567.
        o.function = n[6] < 0 ? 0 : n[6] & 0xFFFF;
        o.back = static_cast<Rgb>(n[7]) & 0xFFFFFF;
        o.text = static_cast<Rgb>(n[8]) & 0xFFFFFF;
        o.number = n[9] < 0 ? 0 : static_cast<std::uint32_t>(n[9]) % 1000000;
        o.path = ChkWnd::TrimText(group.line2);
        // Description and second line are padded again after trimming; the path is only trimmed.
        o.description = ChkWnd::PadText(ChkWnd::TrimText(group.line3));
        o.secondLine = ChkWnd::PadText(ChkWnd::TrimText(group.line4));
        read.objects.push_back(std::move(o));
    }
    return read;
}

CTablemapMessages::CTablemapMessages()
    : m_texts{"Index 0 not used",
              "Check Window",
              "Would you like to clear the screen before loading the new image?",
              "Open image",
              "Check ini file - length of buffer not found",
              "Not found",
              "Empty file",
              "Would you like to clear the screen and create a new image?",
              "Save image",
              "Would you like to save the current image?",
              "This will over-write the current file.",
              "Do you want to continue?",
              "You have too many keys/tables"}
{
}

void CTablemapMessages::Parse(std::string_view text)
{
    // Entries are filled in order from 1, skipping lines that start with '#'. Each message is the
    // line after its first 11 characters, and shorter lines give an empty message. Lines past the
    // built-in table append new entries.
    std::size_t entry = 1;
    for (std::string_view line : SplitLines(text)) {
        if (!line.empty() && line[0] == '#')
            continue;
        const std::string message(line.size() > 11 ? line.substr(11) : std::string_view());
        if (entry < m_texts.size())
            m_texts[entry] = message;
        else
            m_texts.push_back(message);
        ++entry;
    }
}

const std::string& CTablemapMessages::Text(int entry) const
{
    // An entry out of range returns a static empty string, so the returned reference stays valid.
    static const std::string kNone;
    return entry >= 0 && entry < Count() ? m_texts[static_cast<std::size_t>(entry)] : kNone;
}

std::vector<KeyRow> ParseSystemKeys(std::string_view text)
{
    std::vector<KeyRow> rows;
    for (std::string_view line : SplitLines(text)) {
        if (line.empty() || line[0] == '#')
            continue;
        // A line is kept when its leading number equals kFuncKeyModel, or when the number read
        // from its third character on is zero.
        const bool wanted = JexAtoi(line) == ChkWnd::kFuncKeyModel || (line.size() > 2 && JexAtoi(line.substr(2)) == 0);
        if (!wanted || line.size() < 14)
            continue;   // no function code
        std::string_view keyText = line.size() > 20 ? line.substr(20) : std::string_view();
        while (!keyText.empty() && (keyText.back() == ' ' || keyText.back() == '\t'))
            keyText.remove_suffix(1);
        // The function code is read from characters 11 to 13 and the text from character 20 on,
        // with trailing spaces and tabs removed; system keys carry number 0.
        rows.push_back({std::string(keyText), JexAtoi(line.substr(11, 3)), 0});
    }
    return rows;
}

std::vector<KeyRow> ParseExistingFunctions(std::string_view bytes)
{
    ChkWnd::KeyList list;
    ChkWnd::ParseFreeFunctionFile(bytes, list);
    std::vector<KeyRow> rows;
    for (const ChkWnd::KeyEntry& entry : list) {
        const int record = ChkWnd::EntryRecord(entry);
        const int function = ChkWnd::EntryFunction(entry);
        // A negative function or record from the entry becomes 0.
        rows.push_back({entry.col2, function < 0 ? 0 : function, record < 0 ? 0u : static_cast<std::uint32_t>(record)});
    }
    return rows;
}

std::string PreviewBitmap(const std::vector<std::uint8_t>& rgb)
{
    constexpr int kWidth = ChkWnd::kEcrWidth;
    constexpr int kHeight = ChkWnd::kEcrHeight;
    std::string bmp = ChkWnd::WhiteBitmap(kWidth, kHeight);
    // Input shorter than one RGB triple per pixel leaves the bitmap white.
    if (rgb.size() < static_cast<std::size_t>(kWidth) * kHeight * 3)
        return bmp;
    constexpr std::size_t kRow = kWidth * 3;
    for (int y = 0; y < kHeight; ++y) {
        // The pixels follow the 54-byte BMP headers. BMP stores rows bottom-up and pixels in BGR
        // order, so row y goes to row height - 1 - y and red and blue are swapped.
        char* out = bmp.data() + 54 + static_cast<std::size_t>(kHeight - 1 - y) * kRow;
        const std::uint8_t* in = rgb.data() + static_cast<std::size_t>(y) * kRow;
        for (int x = 0; x < kWidth; ++x) {
            out[3 * x] = static_cast<char>(in[3 * x + 2]);
            out[3 * x + 1] = static_cast<char>(in[3 * x + 1]);
            out[3 * x + 2] = static_cast<char>(in[3 * x]);
        }
    }
    return bmp;
}

void CanvasSizeFrom(std::string_view select, int& width, int& height)
{
    // The text is read as width:height:... . Width is taken only at 800 or more, and height only
    // at 600 or more and only when a second colon follows. For example, "1280:1024:" sets both,
    // and "640:480:" leaves both unchanged.
    const std::size_t colon = select.find(':');
    if (colon == std::string_view::npos)
        return;
    const int w = JexAtoi(select.substr(0, colon));
    if (w >= 800)
        width = w;
    const std::size_t second = select.find(':', colon + 1);
    if (second == std::string_view::npos)
        return;
    const int h = JexAtoi(select.substr(colon + 1, second - colon - 1));
    if (h >= 600)
        height = h;
}

} // namespace Tablemap
