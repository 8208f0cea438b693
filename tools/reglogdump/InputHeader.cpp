#include "InputHeader.h"

#include "CsvReport.h"
#include "CLineReader.h"
#include "CodeValue.h"

#include <string_view>

namespace {

constexpr std::int32_t kSettingsDumpFile = 90;

std::string_view From(std::string_view line, std::size_t pos)
{
    return pos < line.size() ? line.substr(pos) : std::string_view();
}

// Why fewer than three lines came: a read that failed, no byte at all, lines that end with a
// bare CR (the reader sees one long line), or a file that simply ends early.
EHeaderStatus Short(const CLineReader& reader, int lines, bool sawCr)
{
    if (reader.Failed())
        return EHeaderStatus::ReadError;
    if (lines == 0)
        return EHeaderStatus::Empty;
    return sawCr ? EHeaderStatus::CrLineEnds : EHeaderStatus::ShortHeader;
}

} // namespace

SInputHeader ReadInputHeader(CByteSource& in)
{
    SInputHeader header;
    CLineReader reader(in);
    std::string_view line;
    bool sawCr = false;
    auto next = [&]() {
        if (!reader.Next(line, kHeaderLineLimit)) {
            header.status = Short(reader, header.lines, sawCr);
            return false;
        }
        ++header.lines;
        sawCr = sawCr || line.find('\r') != std::string_view::npos;
        return true;
    };

    if (!next())
        return header;
    if (!line.starts_with("\"C\"")) {
        header.status = EHeaderStatus::NoCHeader;
        return header;
    }
    // A settings dump names itself in the comment ("n:P0090:"); its F line is the F line of
    // the first file in it, which may be any file.
    const bool dump = CodeValue::Decimal(From(line, 8)) == kSettingsDumpFile;

    if (!next())
        return header;
    if (!line.starts_with("\"H\"") && !line.starts_with("\"h\"")) {
        header.status = EHeaderStatus::NoHHeader;
        return header;
    }
    header.headerCode = CodeValue::Decimal(From(line, 5));

    if (!next())
        return header;
    if (!line.starts_with("\"F\"") && !line.starts_with("\"f\"")) {
        header.status = EHeaderStatus::NoFHeader;
        return header;
    }
    header.fileNumber = dump ? kSettingsDumpFile : CodeValue::Decimal(From(line, 9));
    header.status = EHeaderStatus::Ok;
    return header;
}

std::optional<SReportChoice> ChooseReport(std::int32_t headerCode, std::int32_t fileNumber)
{
    struct SRow {
        std::int32_t code;
        std::int32_t file;
        SReportChoice choice;
    };
    static constexpr SRow kReports[] = {
        {36, 90, {true, ECsvReport::OperationLog}},
        {36, 148, {false, ECsvReport::OperationLog}},
        {36, 248, {false, ECsvReport::KeyLog}},
        {36, 348, {false, ECsvReport::LineLog}},
        {38, 48, {false, ECsvReport::LineLogText}},
        {38, 148, {false, ECsvReport::EventLog}},
        {38, 448, {false, ECsvReport::EventDataLog}},
    };
    for (const SRow& row : kReports)
        if (row.code == headerCode && row.file == fileNumber)
            return row.choice;
    return std::nullopt;
}
