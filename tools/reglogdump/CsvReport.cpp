#include "CsvReport.h"

#include "CLineReader.h"
#include "COutBuffer.h"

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
    return {};
}

EReportResult WriteCsvReport(ECsvReport report, bool raw, CByteSource& in, CByteSink& out)
{
    // The log is read, its rows made and the report written at the same time, each by a
    // thread of its own, once the log is bigger than a buffer.
    CLineReader reader(in, 256 * 1024, CLineReader::EMode::ReadAhead);
    COutBuffer buffer(out, 256 * 1024, COutBuffer::EMode::Background);
    std::string_view line;
    for (int i = 0; i < 3; ++i) {
        if (!reader.Next(line, kHeaderLineLimit))
            return reader.Failed() ? EReportResult::ReadError : EReportResult::ShortInput;
        buffer.Append(line);
        buffer.EndLine();
    }
    buffer.Append(CsvHeading(report));
    buffer.EndLine();

    if (!CCsvRowWriter(report, raw).WriteRows(reader, buffer))
        return EReportResult::WriteError;
    if (reader.Failed())
        return EReportResult::ReadError;
    return buffer.Flush() ? EReportResult::Written : EReportResult::WriteError;
}
