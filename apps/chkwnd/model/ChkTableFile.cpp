/*
 * Reads and writes the table file as text: a C line, an H line and an F line, then numbered record
 * lines whose quoted field holds one record's bytes as two hex digits each. ParseTableFile checks
 * the three header lines first. It then decodes record lines in order into the ObjectTable until a
 * line does not begin with a digit, and clears the whole table on any failure. Writing happens in
 * two steps: NewTableHeader or KeptHeader supplies the three header lines, and MakeTableFile
 * appends all 240 record lines after them. NextLine is shared by the reader and KeptHeader and
 * accepts both CR LF and bare LF line ends.
 */
#include "ChkTableFile.h"

#include "JexText.h"

#include <cstdio>
#include <vector>

namespace ChkWnd {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool DecodeRecord(std::string_view line, CChkObjRecord& record)
{
    // The hex digits start at column 8, after the six-digit number, the comma and the opening
    // quote, so a shorter line cannot hold 62 bytes; text after the last digit is not checked.
    if (line.size() < 8 + 2 * kRecordSize)
        return false;
    CChkObjRecord::Bytes bytes{};
    for (std::size_t i = 0; i < kRecordSize; ++i) {
        // A negative value is taken as a character that is not a hex digit, and it rejects the
        // whole line.
        const int high = JexHexValue(line[8 + 2 * i]);
        const int low = JexHexValue(line[9 + 2 * i]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    record = CChkObjRecord(bytes);
    return true;
}

// Splits off the next line at its LF; the line keeps no line end.
std::string_view NextLine(std::string_view& rest)
{
    // With no LF left, end is npos: substr takes the rest and remove_prefix empties it, so the
    // last line needs no line end.
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

} // namespace

std::optional<std::size_t> WindowFirstRecord(int imageType)
{
    switch (imageType) {
    // Each window owns a third of the table: 798 starts at record 0, 797 at 80 and 799 at 160.
    case 798: return 0;
    case 797: return kWindowRecords;
    case 799: return 2 * kWindowRecords;
    default: return std::nullopt;
    }
}

TableReadStatus ParseTableFile(std::string_view bytes, ObjectTable& table)
{
    // Cleared first so that a Wrong result, or a file of fewer records, never leaves records from
    // an earlier read.
    table.fill(CChkObjRecord{});
    // Only the first line must end in CR LF. The H and F lines below are split off by NextLine and
    // may end in a bare LF, and their letter may be upper or lower case.
    const bool goodC = StartsWith(bytes, "\"C\",\"n:P0795:\"\r\n") || StartsWith(bytes, "\"C\",\"c:P0795:\"\r\n");
    std::string_view rest = bytes;
    NextLine(rest);
    const std::string_view hLine = NextLine(rest);
    const std::string_view fLine = NextLine(rest);
    const bool goodH = hLine.size() >= 2 && hLine[0] == '"' && (hLine[1] == 'H' || hLine[1] == 'h');
    const bool goodF = fLine.size() >= 2 && fLine[0] == '"' && (fLine[1] == 'F' || fLine[1] == 'f');
    if (!goodC || !goodH || !goodF)
        return TableReadStatus::Wrong;

    std::size_t count = 0;
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
        const std::string_view line = NextLine(rest);
        // The count test comes first, so a 241st record line fails before it could index past the
        // array.
        if (count == kTableRecords || !DecodeRecord(line, table[count])) {
            table.fill(CChkObjRecord{});
            return TableReadStatus::Wrong;
        }
        ++count;
    }
    // Files of 90 or 150 records are accepted and leave the records after them unused from the
    // fill above.
    if (count != 90 && count != 150 && count != kTableRecords) {
        table.fill(CChkObjRecord{});
        return TableReadStatus::Wrong;
    }
    return TableReadStatus::Ok;
}

std::string NewTableHeader(const EcrText::DateTime& when)
{
    char h[128];
    // Every field is taken modulo 100 so that each prints as two digits; 2005-01-01 09:07 gives
    // "050101" and "0907".
    std::snprintf(h, sizeof h, "\"h\",\"32\",\"01\",\"0000\",\"%02u%02u%02u\",\"%02u%02u\",\"0001\",\"00\",\"02\"\r\n",
                  when.year % 100, when.month % 100, when.day % 100, when.hour % 100, when.minute % 100);
    return std::string("\"C\",\"n:P0795:\"\r\n") + h + "\"f\",\"FILE795\",\"P\",\"P\",\"0001\"\r\n";
}

std::string KeptHeader(std::string_view oldBytes, const std::string& newHeader)
{
    std::vector<std::string> fresh;
    std::string_view rest = newHeader;
    for (int i = 0; i < 3; ++i)
        fresh.emplace_back(NextLine(rest));
    std::string header;
    constexpr std::size_t kPiece = 2047;
    for (int i = 0; i < 3; ++i) {
        if (oldBytes.empty()) {
            header += fresh[i] + "\r\n";
            continue;
        }
        std::size_t end = oldBytes.find('\n');
        // A line is kept whole only when its LF lies within the first 2047 characters. Otherwise
        // 2047 characters are taken, and the rest of that line becomes the next piece. A last line
        // with no LF is taken as it stands.
        const bool whole = end != std::string_view::npos && end < kPiece;
        std::string_view piece = oldBytes.substr(0, whole ? end : kPiece);
        oldBytes.remove_prefix(whole ? end + 1 : piece.size());
        // Only a whole line loses its CR; a cut piece keeps every character, and CR LF is added
        // after it either way.
        if (whole && !piece.empty() && piece.back() == '\r')
            piece.remove_suffix(1);
        header.append(piece);
        header += "\r\n";
    }
    return header;
}

std::string MakeTableFile(const std::string& header, const ObjectTable& table)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string file = header;
    // Each record line is 8 characters of number, comma and quote, then 124 hex digits, then 3
    // characters for the closing quote and CR LF.
    file.reserve(header.size() + kTableRecords * (8 + 2 * kRecordSize + 3));
    for (std::size_t i = 0; i < kTableRecords; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%06zu,\"", i + 1);
        file += number;
        const CChkObjRecord& record = table[i];
        for (std::uint8_t byte : record.GetBytes()) {
            // An unused record is written as zeros, whatever bytes it holds.
            if (!record.IsUsed())
                byte = 0;
            file += kHex[byte >> 4];
            file += kHex[byte & 0x0F];
        }
        file += "\"\r\n";
    }
    return file;
}

} // namespace ChkWnd
