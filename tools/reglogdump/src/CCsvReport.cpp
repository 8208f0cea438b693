/*
 * Writes a whole log report. The file's three header lines are copied as they stand, then the
 * report's column heading, then one row per record line through WriteCsvRow, all collected in a
 * COutBuffer that is flushed at the end. Write failures are checked after each row; read failures
 * are checked once the loop stops.
 */
#include "CCsvReport.h"

#include "CLineReader.h"
#include "COutBuffer.h"
#include "CRecordLine.h"

std::string_view CsvHeading(ECsvReport report)
{
    switch (report) {
    case ECsvReport::OperationLog:
        return " ,ID,DATE,TIME,OPE,ERR,FUNC";
    case ECsvReport::KeyLog:
        return " ,DATE,TIME,HC,FUNC,REC,DATA";
    case ECsvReport::LineLog:
    case ECsvReport::LineLogText:
        return " ,LINE,USE,DATE,TIME,ERR,ID,LEN,PACKET";
    case ECsvReport::EventLog:
        return " ,ID,DATE,TIME,EVENT,ERR";
    case ECsvReport::EventDataLog:
        return " ,DATE,TIME,EVENT,REC,DATA,ASCII";
    }
    // Reached only for a value outside the enum, which gives an empty heading line.
    return {};
}

EReportResult WriteCsvReport(ECsvReport report, bool raw, CByteSource& in, CByteSink& out)
{
    CLineReader reader(in);
    COutBuffer buffer(out);
    std::string_view line;
    // If fewer than three lines come, the result is ShortInput, unless the reader stopped because
    // a read failed.
    for (int i = 0; i < 3; ++i) {
        if (!reader.Next(line, kHeaderLineLimit))
            return reader.Failed() ? EReportResult::ReadError : EReportResult::ShortInput;
        buffer.Append(line);
        buffer.EndLine();
    }
    buffer.Append(CsvHeading(report));
    buffer.EndLine();

    CRecordLine record;
    while (reader.Next(line, CRecordLine::kLimit)) {
        record.Assign(line);
        // An End result stops the report at an erased event record. The lines after it are never
        // read, but the reader's failure state is still checked below.
        if (WriteCsvRow(report, raw, record, buffer) == ERowResult::End)
            break;
        if (buffer.Failed())
            return EReportResult::WriteError;
    }
    if (reader.Failed())
        return EReportResult::ReadError;
    return buffer.Flush() ? EReportResult::Written : EReportResult::WriteError;
}
