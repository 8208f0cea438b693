#include "CCsvRowWriter.h"

#include "CodeTables.h"
#include "CodeValue.h"

#include <charconv>
#include <cstring>
#include <string>

namespace {

// The longest row any report writes: the line log with three texts, its packet and the
// overrun of a padded text copy, with room to spare.
constexpr std::size_t kMaxRow = 512;

// Columns are written straight into the output buffer; r points at the record line. The
// column widths are fixed, so the copies are made with sizes known when compiling: the
// operation log of a busy shop runs to millions of rows.
char* Copy(char* p, const char* chars, std::size_t count)
{
    std::memcpy(p, chars, count);
    return p + count;
}

char* Copy(char* p, std::string_view text)
{
    return Copy(p, text.data(), text.size());
}

template <std::size_t N>
char* Copy(char* p, const char* chars)
{
    std::memcpy(p, chars, N);
    return p + N;
}

template <std::size_t N>
char* Column(char* p, const char* chars)
{
    p = Copy<N>(p, chars);
    *p = ',';
    return p + 1;
}

// An apostrophe keeps a spreadsheet from reading the characters as a number.
template <std::size_t N>
char* Raw(char* p, const char* chars)
{
    *p = '\'';
    return Copy<N>(p + 1, chars);
}

template <std::size_t N>
char* RawColumn(char* p, const char* chars)
{
    p = Raw<N>(p, chars);
    *p = ',';
    return p + 1;
}

// "MMDD" as "MM/DD", "YYMMDD" as "YY/MM/DD"; times likewise with ":".
template <std::size_t N>
char* Punctuated(char* p, const char* chars, char mark)
{
    static_assert(N == 4 || N == 6);
    p[0] = chars[0];
    p[1] = chars[1];
    p[2] = mark;
    p[3] = chars[2];
    p[4] = chars[3];
    if constexpr (N == 6) {
        p[5] = mark;
        p[6] = chars[4];
        p[7] = chars[5];
    }
    p[N + N / 2 - 1] = ',';
    return p + N + N / 2;
}

char* Text(char* p, const CCodeTable::SText& text)
{
    std::memcpy(p, text.bytes.data(), text.bytes.size());
    return p + text.size;
}

// The table's text for the decimal value of the characters, or the characters.
template <std::size_t N>
char* DecimalLookup(char* p, const CCodeTable& table, const char* chars)
{
    const CCodeTable::SText* text =
        table.FindText(CodeValue::DecimalField(std::string_view(chars, N)));
    p = text ? Text(p, *text) : Copy<N>(p, chars);
    *p = ',';
    return p + 1;
}

template <std::size_t N>
char* HexLookup(char* p, const CCodeTable* table, const char* chars)
{
    const std::optional<std::uint32_t> value =
        CodeValue::HexLittleEndian(std::string_view(chars, N));
    const CCodeTable::SText* text = (table && value) ? table->FindText(std::int32_t(*value)) : nullptr;
    p = text ? Text(p, *text) : Copy<N>(p, chars);
    *p = ',';
    return p + 1;
}

// A hexadecimal count shown as a decimal number; characters that are no hexadecimal number
// are shown as they stand rather than as a number made up from them.
template <std::size_t N>
char* HexNumber(char* p, const char* chars)
{
    const std::optional<std::uint32_t> value =
        CodeValue::HexLittleEndian(std::string_view(chars, N));
    if (!value)
        return Column<N>(p, chars);
    p = std::to_chars(p, p + 16, *value).ptr;
    *p = ',';
    return p + 1;
}

char* Ascii(char* p, const char* hexDigits, std::size_t count, CodeValue::AsciiRule rule)
{
    std::string text;
    CodeValue::AppendAscii(text, std::string_view(hexDigits, count), rule);
    *p = '\'';
    return Copy(p + 1, text);
}

} // namespace

CCsvRowWriter::CCsvRowWriter(ECsvReport report, bool raw)
    : m_report(report), m_raw(raw), m_inlineCommand(CodeTables::InlineCommand()),
      m_operationFunction(CodeTables::OperationFunction()),
      m_functionKey(CodeTables::FunctionKey()), m_line(CodeTables::Line()),
      m_error(CodeTables::Error()), m_event(CodeTables::Event())
{
}

std::size_t CCsvRowWriter::Width() const noexcept
{
    switch (m_report) {
    case ECsvReport::OperationLog:
        return 30;
    case ECsvReport::KeyLog:
        return 58;
    case ECsvReport::LineLog:
        return 104;
    case ECsvReport::LineLogText:
        return 90;
    case ECsvReport::EventLog:
        return 46;
    case ECsvReport::EventDataLog:
        return 84;
    }
    return CRecordLine::kLimit;
}

// Positions count characters of the record line from 0: the record number is 0 to 5, the
// comma 6, the opening quote of the first field 7.
char* CCsvRowWriter::OperationRow(const char* r, char* p) const
{
    if (m_raw) {
        p = RawColumn<4>(p, r + 8);
        p = RawColumn<4>(p, r + 12);
        p = RawColumn<4>(p, r + 16);
        p = RawColumn<2>(p, r + 20);
        p = RawColumn<4>(p, r + 22);
        return RawColumn<4>(p, r + 26);
    }
    p = Column<4>(p, r + 8);
    p = Punctuated<4>(p, r + 12, '/');
    p = Punctuated<4>(p, r + 16, ':');
    p = DecimalLookup<2>(p, m_inlineCommand, r + 20);
    p = DecimalLookup<4>(p, m_error, r + 22);
    return DecimalLookup<4>(p, m_operationFunction, r + 26);
}

char* CCsvRowWriter::KeyRow(const char* r, char* p) const
{
    if (m_raw) {
        p = RawColumn<4>(p, r + 8);
        p = RawColumn<6>(p, r + 12);
        p = RawColumn<8>(p, r + 18);
        p = RawColumn<4>(p, r + 26);
        p = RawColumn<8>(p, r + 30);
        return RawColumn<20>(p, r + 38);
    }
    p = Punctuated<4>(p, r + 8, '/');
    p = Punctuated<6>(p, r + 12, ':');
    p = RawColumn<8>(p, r + 18);
    p = DecimalLookup<4>(p, m_functionKey, r + 26);
    p = Column<8>(p, r + 30);
    return Raw<20>(p, r + 38);
}

char* CCsvRowWriter::LineRow(const char* r, char* p) const
{
    if (m_raw) {
        p = RawColumn<2>(p, r + 8);
        p = RawColumn<2>(p, r + 10);
        p = RawColumn<4>(p, r + 12);
        p = RawColumn<6>(p, r + 16);
        p = RawColumn<8>(p, r + 22);
        p = RawColumn<2>(p, r + 30);
        p = RawColumn<4>(p, r + 32);
        return RawColumn<68>(p, r + 36);
    }
    p = HexLookup<2>(p, &m_line, r + 8);
    const std::optional<std::uint32_t> line =
        CodeValue::HexLittleEndian(std::string_view(r + 8, 2));
    if (const CCodeTable* use = line ? CodeTables::Use(std::int32_t(*line)) : nullptr)
        p = HexLookup<2>(p, use, r + 10);
    else
        p = Column<5>(p, "line?");
    p = Punctuated<4>(p, r + 12, '/');
    p = Punctuated<6>(p, r + 16, ':');
    const std::optional<std::int32_t> error = CodeValue::ErrorValue(std::string_view(r + 22, 8));
    const CCodeTable::SText* text = error ? m_error.FindText(*error) : nullptr;
    p = text ? Text(p, *text) : Copy<8>(p, r + 22);
    *p++ = ',';
    p = HexNumber<2>(p, r + 30);
    p = HexNumber<4>(p, r + 32);
    return Raw<68>(p, r + 36);
}

char* CCsvRowWriter::EventRow(const char* r, char* p) const
{
    if (m_raw) {
        p = RawColumn<2>(p, r + 8);
        p = RawColumn<6>(p, r + 13);
        p = RawColumn<6>(p, r + 22);
        p = RawColumn<4>(p, r + 31);
        return Raw<8>(p, r + 38);
    }
    p = Column<2>(p, r + 8);
    p = Punctuated<6>(p, r + 13, '/');
    p = Punctuated<6>(p, r + 22, ':');
    p = DecimalLookup<4>(p, m_event, r + 31);
    return Copy<8>(p, r + 38);
}

char* CCsvRowWriter::EventDataRow(const char* r, char* p) const
{
    if (m_raw) {
        p = RawColumn<6>(p, r + 8);
        p = RawColumn<6>(p, r + 17);
        p = RawColumn<4>(p, r + 26);
        p = RawColumn<8>(p, r + 33);
        return RawColumn<40>(p, r + 44);
    }
    p = Punctuated<6>(p, r + 8, '/');
    p = Punctuated<6>(p, r + 17, ':');
    p = DecimalLookup<4>(p, m_event, r + 26);
    p = Column<8>(p, r + 33);
    p = RawColumn<40>(p, r + 44);
    return Ascii(p, r + 44, 40, CodeValue::AsciiRule::Printable);
}

template <ECsvReport R>
ERowResult CCsvRowWriter::WriteAs(const CRecordLine& record, COutBuffer& out) const
{
    const char* r = record.Chars(0, Width()).data();
    if constexpr (R == ECsvReport::LineLogText) {
        if (std::string_view(r + 8, 2) != "00")
            return ERowResult::Skipped;
    }
    // An erased record (date FFFFFF) ends an event log; what follows it is not part of it.
    if constexpr (R == ECsvReport::EventLog) {
        if (std::string_view(r + 13, 6) == "FFFFFF")
            return ERowResult::End;
    }
    if constexpr (R == ECsvReport::EventDataLog) {
        if (std::string_view(r + 8, 6) == "FFFFFF")
            return ERowResult::End;
    }

    char* p = out.Reserve(kMaxRow);
    if constexpr (R == ECsvReport::LineLogText) {
        // No record number here: the row is the line's text alone.
        p = Ascii(p, r + 10, 80, CodeValue::AsciiRule::LineText);
        *p++ = ',';
    } else {
        // Every other row begins with the record number and the comma after it.
        p = Copy<7>(p, r);
        if constexpr (R == ECsvReport::OperationLog)
            p = OperationRow(r, p);
        else if constexpr (R == ECsvReport::KeyLog)
            p = KeyRow(r, p);
        else if constexpr (R == ECsvReport::LineLog)
            p = LineRow(r, p);
        else if constexpr (R == ECsvReport::EventLog)
            p = EventRow(r, p);
        else
            p = EventDataRow(r, p);
    }
    out.Commit(Copy<kLineEnd.size()>(p, kLineEnd.data()));
    return ERowResult::Written;
}

ERowResult CCsvRowWriter::Write(const CRecordLine& record, COutBuffer& out) const
{
    switch (m_report) {
    case ECsvReport::OperationLog:
        return WriteAs<ECsvReport::OperationLog>(record, out);
    case ECsvReport::KeyLog:
        return WriteAs<ECsvReport::KeyLog>(record, out);
    case ECsvReport::LineLog:
        return WriteAs<ECsvReport::LineLog>(record, out);
    case ECsvReport::LineLogText:
        return WriteAs<ECsvReport::LineLogText>(record, out);
    case ECsvReport::EventLog:
        return WriteAs<ECsvReport::EventLog>(record, out);
    case ECsvReport::EventDataLog:
        return WriteAs<ECsvReport::EventDataLog>(record, out);
    }
    return ERowResult::Skipped;
}

template <ECsvReport R>
bool CCsvRowWriter::WriteRowsAs(CLineReader& reader, COutBuffer& out) const
{
    CRecordLine record(Width());
    std::string_view line;
    while (reader.Next(line, CRecordLine::kLimit)) {
        record.Assign(line);
        if (WriteAs<R>(record, out) == ERowResult::End)
            break;
        if (out.Failed())
            return false;
    }
    return true;
}

bool CCsvRowWriter::WriteRows(CLineReader& reader, COutBuffer& out) const
{
    switch (m_report) {
    case ECsvReport::OperationLog:
        return WriteRowsAs<ECsvReport::OperationLog>(reader, out);
    case ECsvReport::KeyLog:
        return WriteRowsAs<ECsvReport::KeyLog>(reader, out);
    case ECsvReport::LineLog:
        return WriteRowsAs<ECsvReport::LineLog>(reader, out);
    case ECsvReport::LineLogText:
        return WriteRowsAs<ECsvReport::LineLogText>(reader, out);
    case ECsvReport::EventLog:
        return WriteRowsAs<ECsvReport::EventLog>(reader, out);
    case ECsvReport::EventDataLog:
        return WriteRowsAs<ECsvReport::EventDataLog>(reader, out);
    }
    return true;
}
