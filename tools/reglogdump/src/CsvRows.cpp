/*
 * Turns one fixed-width record line into one CSV row of a log report. WriteCsvRow picks the row
 * writer for the report. Each writer slices its fields at fixed positions of the CRecordLine and
 * starts the row with the record number. It then either writes every field behind an apostrophe,
 * or it punctuates dates and times, looks codes up in CodeTables and turns hexadecimal values into
 * numbers. WriteCsvRow adds the line end unless the record is skipped or ends the log.
 */
#include "CsvRows.h"

#include "CodeTables.h"
#include "CodeValue.h"

#include <charconv>
#include <string>

namespace {

using CodeValue::Decimal;

// The record number and the comma after it begin every row.
void Lead(const CRecordLine& r, COutBuffer& out)
{
    // These are the record's first seven characters as they stand, comma included, so no Put(',')
    // follows.
    out.Append(r.Chars(0, 7));
}

void Column(COutBuffer& out, std::string_view text)
{
    out.Append(text);
    // Each value is closed with a comma. Operation rows end with Column and so carry a trailing
    // comma; rows ending with Raw or Append do not.
    out.Put(',');
}

// An apostrophe keeps a spreadsheet from reading the characters as a number.
void Raw(COutBuffer& out, std::string_view chars)
{
    out.Put('\'');
    out.Append(chars);
}

void RawColumn(COutBuffer& out, std::string_view chars)
{
    Raw(out, chars);
    out.Put(',');
}

// "MMDD" as "MM/DD", "YYMMDD" as "YY/MM/DD"; times likewise with ":".
void Punctuated(COutBuffer& out, std::string_view chars, char mark)
{
    // Characters are taken two at a time. "0315" with '/' gives "03/15", and "123456" with ':'
    // gives "12:34:56".
    for (std::size_t i = 0; i < chars.size(); i += 2) {
        if (i != 0)
            out.Put(mark);
        out.Append(chars.substr(i, 2));
    }
    out.Put(',');
}

void DecimalLookup(COutBuffer& out, const CCodeTable& table, std::string_view chars)
{
    // When the key finds no entry, TextOr falls back to the original characters, not to a number
    // rebuilt from them.
    Column(out, table.TextOr(Decimal(chars), chars));
}

void HexLookup(COutBuffer& out, const CCodeTable* table, std::string_view chars)
{
    const std::optional<std::uint32_t> value = CodeValue::HexLittleEndian(chars);
    // A missing table and characters that are not a hexadecimal number both fall back to showing
    // the characters.
    const SCodeEntry* entry = (table && value) ? table->Find(std::int32_t(*value)) : nullptr;
    Column(out, entry ? entry->text : chars);
}

// A hexadecimal count shown as a decimal number; characters that are no hexadecimal number
// are shown as they stand rather than as a number made up from them.
void HexNumber(COutBuffer& out, std::string_view chars)
{
    const std::optional<std::uint32_t> value = CodeValue::HexLittleEndian(chars);
    if (!value) {
        Column(out, chars);
        return;
    }
    // A 32-bit unsigned value has at most ten decimal digits, so to_chars always has room here.
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, *value);
    Column(out, std::string_view(text, std::size_t(result.ptr - text)));
}

void Ascii(COutBuffer& out, std::string_view hexDigits, CodeValue::AsciiRule rule)
{
    std::string text;
    CodeValue::AppendAscii(text, hexDigits, rule);
    // The converted text gets the same leading apostrophe as a raw column, so no comma follows it.
    Raw(out, text);
}

void OperationRow(const CRecordLine& r, bool raw, COutBuffer& out)
{
    const std::string_view id = r.Chars(8, 4), date = r.Chars(12, 4), time = r.Chars(16, 4);
    const std::string_view ope = r.Chars(20, 2), err = r.Chars(22, 4), func = r.Chars(26, 4);
    Lead(r, out);
    if (raw) {
        // Raw mode writes the same fields in the same order, each behind an apostrophe, with no
        // lookups.
        for (std::string_view v : {id, date, time, ope, err, func})
            RawColumn(out, v);
        return;
    }
    Column(out, id);
    Punctuated(out, date, '/');
    Punctuated(out, time, ':');
    DecimalLookup(out, CodeTables::InlineCommand(), ope);
    DecimalLookup(out, CodeTables::Error(), err);
    DecimalLookup(out, CodeTables::OperationFunction(), func);
}

void KeyRow(const CRecordLine& r, bool raw, COutBuffer& out)
{
    const std::string_view date = r.Chars(8, 4), time = r.Chars(12, 6), hc = r.Chars(18, 8);
    const std::string_view func = r.Chars(26, 4), rec = r.Chars(30, 8), data = r.Chars(38, 20);
    Lead(r, out);
    if (raw) {
        for (std::string_view v : {date, time, hc, func, rec, data})
            RawColumn(out, v);
        return;
    }
    Punctuated(out, date, '/');
    Punctuated(out, time, ':');
    // The HC field stays raw even in the readable row.
    RawColumn(out, hc);
    DecimalLookup(out, CodeTables::FunctionKey(), func);
    Column(out, rec);
    Raw(out, data);
}

void LineRow(const CRecordLine& r, bool raw, COutBuffer& out)
{
    const std::string_view line = r.Chars(8, 2), use = r.Chars(10, 2), date = r.Chars(12, 4);
    const std::string_view time = r.Chars(16, 6), err = r.Chars(22, 8), id = r.Chars(30, 2);
    // The packet ends at position 104, inside the 128-character record, so the bounds assert in
    // Chars holds.
    const std::string_view length = r.Chars(32, 4), packet = r.Chars(36, 68);
    Lead(r, out);
    if (raw) {
        for (std::string_view v : {line, use, date, time, err, id, length, packet})
            RawColumn(out, v);
        return;
    }
    HexLookup(out, &CodeTables::Line(), line);
    // The line field is decoded again to pick that line's use table. A line that is not a number,
    // or that has no table, gives the column "line?".
    const std::optional<std::uint32_t> lineNumber = CodeValue::HexLittleEndian(line);
    const CCodeTable* useTable = lineNumber ? CodeTables::Use(std::int32_t(*lineNumber)) : nullptr;
    if (useTable)
        HexLookup(out, useTable, use);
    else
        Column(out, "line?");
    Punctuated(out, date, '/');
    Punctuated(out, time, ':');
    // The error field goes through ErrorValue rather than Decimal, then through the same error
    // list as the operation log. An unknown value shows its eight characters.
    const std::optional<std::int32_t> error = CodeValue::ErrorValue(err);
    const SCodeEntry* entry = error ? CodeTables::Error().Find(*error) : nullptr;
    Column(out, entry ? entry->text : err);
    HexNumber(out, id);
    HexNumber(out, length);
    Raw(out, packet);
}

ERowResult LineTextRow(const CRecordLine& r, COutBuffer& out)
{
    // Only records whose line field reads "00" give a row. The rest are skipped and get no line
    // end.
    if (r.Chars(8, 2) != "00")
        return ERowResult::Skipped;
    // This row has no record number: it is the text converted from the 80 characters at position
    // 10, followed by one comma.
    Ascii(out, r.Chars(10, 80), CodeValue::AsciiRule::LineText);
    out.Put(',');
    return ERowResult::Written;
}

void EventRow(const CRecordLine& r, bool raw, COutBuffer& out)
{
    // The event fields are not packed together: positions 10-12, 19-21, 28-30 and 35-37 are never
    // read.
    const std::string_view id = r.Chars(8, 2), date = r.Chars(13, 6), time = r.Chars(22, 6);
    const std::string_view event = r.Chars(31, 4), err = r.Chars(38, 8);
    Lead(r, out);
    if (raw) {
        for (std::string_view v : {id, date, time, event})
            RawColumn(out, v);
        // In both modes the error field closes the row, with no comma after it.
        Raw(out, err);
        return;
    }
    Column(out, id);
    Punctuated(out, date, '/');
    Punctuated(out, time, ':');
    DecimalLookup(out, CodeTables::Event(), event);
    // In the readable row the error is written as it stands, with no lookup and no apostrophe.
    out.Append(err);
}

void EventDataRow(const CRecordLine& r, bool raw, COutBuffer& out)
{
    const std::string_view date = r.Chars(8, 6), time = r.Chars(17, 6), event = r.Chars(26, 4);
    const std::string_view rec = r.Chars(33, 8), data = r.Chars(44, 40);
    Lead(r, out);
    if (raw) {
        for (std::string_view v : {date, time, event, rec, data})
            RawColumn(out, v);
        return;
    }
    Punctuated(out, date, '/');
    Punctuated(out, time, ':');
    DecimalLookup(out, CodeTables::Event(), event);
    Column(out, rec);
    RawColumn(out, data);
    // The data field appears twice: first as its characters, then converted by AppendAscii under
    // the Printable rule.
    Ascii(out, data, CodeValue::AsciiRule::Printable);
}

} // namespace

ERowResult WriteCsvRow(ECsvReport report, bool raw, const CRecordLine& record, COutBuffer& out)
{
    switch (report) {
    case ECsvReport::OperationLog:
        OperationRow(record, raw, out);
        break;
    case ECsvReport::KeyLog:
        KeyRow(record, raw, out);
        break;
    case ECsvReport::LineLog:
        LineRow(record, raw, out);
        break;
    case ECsvReport::LineLogText:
        if (LineTextRow(record, out) == ERowResult::Skipped)
            return ERowResult::Skipped;
        break;
    // Both event reports test for an erased record at their own date field: position 13 in the
    // event log and 8 in the event data log.
    case ECsvReport::EventLog:
    case ECsvReport::EventDataLog:
        // An erased record (date FFFFFF) ends the log; what follows it is not part of it.
        if (record.Chars(report == ECsvReport::EventLog ? 13 : 8, 6) == "FFFFFF")
            return ERowResult::End;
        if (report == ECsvReport::EventLog)
            EventRow(record, raw, out);
        else
            EventDataRow(record, raw, out);
        break;
    }
    // Skipped and End return above without a line end; every row that is written reaches here.
    out.EndLine();
    return ERowResult::Written;
}
