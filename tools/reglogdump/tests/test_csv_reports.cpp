// The CSV reports of the logs, worked out by hand from small records, in normal and raw mode.
#include "CsvReport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Ends every line with CR LF, the line end the report writes after each copied header line and
// each row, so one helper builds both the inputs and the expected outputs; an empty list gives an
// empty string.
std::string Join(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The three header lines that each input here begins with, and that the report copies unchanged: a
// C line, an H line whose second field is the code, and an F line naming the file. kH36 and kH38
// differ only in that code.
const std::string kC = "\"C\",\"n:P0148:\"";
const std::string kH36 = "\"h\",\"36\",\"01\",\"0000\",\"240101\",\"1230\",\"0001\",\"01\",\"02\",\"9999\"";
const std::string kH38 = "\"h\",\"38\",\"01\",\"0000\",\"240101\",\"1230\",\"0001\",\"01\",\"02\",\"9999\"";
const std::string kF = "\"f\",\"FILE148\",\"P\",\"P\",\"0001\"";

// Runs one report over the input in memory and returns every byte written. Any result but Written,
// or a failing Close, fails the test. chunk is passed on to CMemorySource so a test can vary the
// pieces the input arrives in.
std::string Report(ECsvReport report, bool raw, const std::string& input, std::size_t chunk = 0)
{
    CMemorySource source(input, chunk);
    std::string out;
    CMemorySink sink(out);
    EXPECT_EQ(WriteCsvReport(report, raw, source, sink), EReportResult::Written);
    EXPECT_TRUE(sink.Close());
    return out;
}

// The report's rows alone: what follows the three header lines and the heading.
std::string Rows(ECsvReport report, bool raw, std::initializer_list<std::string> records,
                 const std::string& h = kH36)
{
    std::string input = Join({kC, h, kF});
    for (const std::string& record : records)
        input += record + "\r\n";
    // Every output must start with this: the three header lines and the report's heading, each
    // followed by CR LF.
    const std::string head = Join({kC, h, kF, std::string(CsvHeading(report))});
    const std::string out = Report(report, raw, input);
    EXPECT_EQ(out.substr(0, head.size()), head);
    // std::min keeps substr in range when the output is shorter than head, because substr throws
    // out_of_range for a start past the end. The failed prefix check above is then reported and an
    // empty string comes back.
    return out.substr(std::min(head.size(), out.size()));
}

TEST(RegLogDumpCsvReport, CopiesTheHeaderLinesAndWritesTheHeading)
{
    // The input has LF line ends and no line end after its last line, yet CR LF still follows each
    // copied line. The C line's text is copied whatever it says.
    const std::string input = "\"C\",\"any comment\"\n" + kH36 + "\n" + kF; // LF only, no last line end
    EXPECT_EQ(Report(ECsvReport::OperationLog, false, input),
              Join({"\"C\",\"any comment\"", kH36, kF, " ,ID,DATE,TIME,OPE,ERR,FUNC"}));
    const std::pair<ECsvReport, const char*> headings[] = {
        {ECsvReport::OperationLog, " ,ID,DATE,TIME,OPE,ERR,FUNC"},
        {ECsvReport::KeyLog, " ,DATE,TIME,HC,FUNC,REC,DATA"},
        {ECsvReport::LineLog, " ,LINE,USE,DATE,TIME,ERR,ID,LEN,PACKET"},
        {ECsvReport::LineLogText, " ,LINE,USE,DATE,TIME,ERR,ID,LEN,PACKET"},
        {ECsvReport::EventLog, " ,ID,DATE,TIME,EVENT,ERR"},
        {ECsvReport::EventDataLog, " ,DATE,TIME,EVENT,REC,DATA,ASCII"},
    };
    for (const auto& [report, heading] : headings)
        EXPECT_EQ(CsvHeading(report), heading);
}

TEST(RegLogDumpCsvReport, FewerThanThreeLinesWriteNoReport)
{
    // An empty input, a C line alone, and a C and an H line each end with ShortInput, since all
    // three header lines must be there.
    for (const std::string& input : {std::string(), kC + "\r\n", Join({kC, kH36})}) {
        CMemorySource source(input);
        std::string out;
        CMemorySink sink(out);
        EXPECT_EQ(WriteCsvReport(ECsvReport::OperationLog, false, source, sink),
                  EReportResult::ShortInput);
    }
}

TEST(RegLogDumpCsvReport, OperationLog)
{
    const std::initializer_list<std::string> records = {
        "000001,\"0001010112300200050000\"",
        "000002,\"0002123123597500440099\"",
        "000003,\"0003010100005201730000\"",
    };
    // The raw rows below show how "0001010112300200050000" splits: ID 0001, date 0101, time 1230,
    // OPE 02, ERR 0005, FUNC 0000. In normal mode OPE 2 and FUNC 0 get their names while ERR 5
    // stays "0005". In the third row OPE 52 stays as its digits.
    EXPECT_EQ(Rows(ECsvReport::OperationLog, false, records),
              Join({"000001,0001,01/01,12:30,  2 Get index/ file transfer DATA,0005, 0 INIT,",
                    "000002,0002,12/31,23:59, 75 Res Tbl,44 KP controller buffer full.,99 ,",
                    "000003,0003,01/01,00:00,52,173 File duplicate open., 0 INIT,"}));
    // Raw mode keeps each field as its digits after an apostrophe and ends the row with a comma.
    EXPECT_EQ(Rows(ECsvReport::OperationLog, true, records),
              Join({"000001,'0001,'0101,'1230,'02,'0005,'0000,",
                    "000002,'0002,'1231,'2359,'75,'0044,'0099,",
                    "000003,'0003,'0101,'0000,'52,'0173,'0000,"}));
}

TEST(RegLogDumpCsvReport, KeyLog)
{
    // The fields are date 0102, time 093015, HC 00001234, FUNC 0211, REC 00000005 and 20
    // characters of data. The second record ends after FUNC 9999, which has no name. Its closing
    // quote becomes the first of REC's eight characters, and the rest reads as blanks.
    const std::string record = "000001,\"010209301500001234021100000005ABCDEFGHIJKLMNOPQRST\"";
    EXPECT_EQ(Rows(ECsvReport::KeyLog, false, {record, "000002,\"0102093015000012349999\""}),
              Join({"000001,01/02,09:30:15,'00001234,211 ESC           ,00000005,'ABCDEFGHIJKLMNOPQRST",
                    "000002,01/02,09:30:15,'00001234,9999,\"       ,'                    "}));
    EXPECT_EQ(Rows(ECsvReport::KeyLog, true, {record}),
              Join({"000001,'0102,'093015,'00001234,'0211,'00000005,'ABCDEFGHIJKLMNOPQRST,"}));
}

TEST(RegLogDumpCsvReport, LineLog)
{
    const std::string packet(68, 'p');
    // A record has two hexadecimal digits for the line and two for its use, then date, time, eight
    // error digits, two ID digits, four length digits and the 68-character packet.
    auto record = [&](const char* n, const char* lineUse, const char* err, const char* idLen) {
        return std::string(n) + ",\"" + lineUse + "0102123456" + err + idLen + packet + "\"";
    };
    const std::initializer_list<std::string> records = {
        record("000001", "0A11", "F1FFFFFF", "0A1000"), // line 10: its use list is empty
        record("000002", "011F", "01000000", "FF0001"),
        record("000003", "042F", "18000080", "000000"), // "(27) PrnBuf Close" has key 2F
        record("000004", "0521", "2080FFFF", "01FFFF"), // the tab after "ClCon" stays
        record("000005", "0C11", "05000000", "0G10zz"), // no line 12; no hexadecimal ID
        record("000006", "0622", "00000000", "0000AB"),
    };
    EXPECT_EQ(Rows(ECsvReport::LineLog, false, records),
              Join({"000001,(0A) RS232C Printer,11,01/02,12:34:56,-15 ,10,16,'" + packet,
                    "000002,(01) Check tracking,(1F) Server Close,01/02,12:34:56, 1 target closed.(FIN),255,256,'" + packet,
                    "000003,(04) Network KP,(27) PrnBuf Close,01/02,12:34:56,24 Inline illegal FIN received.,0,0,'" + packet,
                    "000004,(05) Auto PGM,(21) Client ClCon\t,01/02,12:34:56,32 Server data base full.,1,65535,'" + packet,
                    "000005,0C,line?,01/02,12:34:56,05000000,0G,10zz,'" + packet,
                    "000006,(06) Down check,22,01/02,12:34:56,00000000,0,43776,'" + packet}));
    EXPECT_EQ(Rows(ECsvReport::LineLog, true, {records.begin()[0]}),
              Join({"000001,'0A,'11,'0102,'123456,'F1FFFFFF,'0A,'1000,'" + packet + ","}));
}

TEST(RegLogDumpCsvReport, LineLogTextFormIsTheTextOfDataRecordsAlone)
{
    std::string hex = "41420A7FFF2080";
    hex += std::string(80 - hex.size(), '3');
    // 80 digits: "AB", LF, DEL, 0xFF, blank, 0x80, then 33 bytes of 0x33 ("3").
    const std::string text = std::string("AB.\x7f_ \x80") + std::string(33, '3');
    const std::initializer_list<std::string> records = {
        "000001,\"00" + hex + "\"",
        "000002,\"01" + hex + "\"", // not a data record: no row
        "000003,\"00414243\"",       // short: blanks are no hexadecimal digits
    };
    // The text form turns LF into a dot, keeps DEL and 0x80, and shows 0xFF as an underscore. Each
    // row is an apostrophe, 40 characters and a comma, so the short record's "ABC" is followed by
    // 37 dots.
    const std::string expected = Join({"'" + text + ",", "'ABC" + std::string(37, '.') + ","});
    // Both modes must give the same rows.
    EXPECT_EQ(Rows(ECsvReport::LineLogText, false, records, kH38), expected);
    EXPECT_EQ(Rows(ECsvReport::LineLogText, true, records, kH38), expected);
}

TEST(RegLogDumpCsvReport, EventLogStopsAtTheFirstErasedRecord)
{
    // The fourth record, all F's, is erased, so the fifth gives no row even though it is complete.
    const std::initializer_list<std::string> records = {
        "000001,\"01\",\"240101\",\"123456\",\"0102\",\"0000001F\"",
        "000002,\"02\",\"240102\",\"000000\",\"0084\",\"00000000\"",
        "000003,\"03\",\"240103\",\"000000\",\"0777\",\"00000000\"",
        "000004,\"FF\",\"FFFFFF\",\"FFFFFF\",\"FFFF\",\"FFFFFFFF\"",
        "000005,\"05\",\"240105\",\"000000\",\"0102\",\"00000000\"",
    };
    // The six-digit date 240101 shows as 24/01/01. Events 102 and 84 get names padded to a fixed
    // width, while 0777 has none and stays as its four digits.
    EXPECT_EQ(Rows(ECsvReport::EventLog, false, records, kH38),
              Join({"000001,01,24/01/01,12:34:56, 102 KEY           ,0000001F",
                    "000002,02,24/01/02,00:00:00,  84 INIT(1) FC(2) MEM(3) ,00000000",
                    "000003,03,24/01/03,00:00:00,0777,00000000"}));
    // Raw mode also stops at the erased record: of the two records given, only the first becomes a
    // row.
    EXPECT_EQ(Rows(ECsvReport::EventLog, true, {records.begin()[0], records.begin()[3]}, kH38),
              Join({"000001,'01,'240101,'123456,'0102,'0000001F"}));
}

TEST(RegLogDumpCsvReport, EventDataLogShowsTheDataAsText)
{
    // The ASCII column turns 0x00, 0xFF, 0x1F and 0x80 into dots and keeps the blank, "~" and DEL.
    // So the twenty bytes read "ABC ...~\x7f.0123456789".
    const std::string data = "4142432000FF1F7E7F80" "30313233343536373839";
    const std::initializer_list<std::string> records = {
        "000001,\"240101\",\"123456\",\"0084\",\"00000007\",\"" + data + "\"",
        "000002,\"FFFFFF\",\"FFFFFF\",\"FFFF\",\"FFFFFFFF\",\"" + data + "\"",
        "000003,\"240101\",\"123456\",\"0084\",\"00000007\",\"" + data + "\"",
    };
    EXPECT_EQ(Rows(ECsvReport::EventDataLog, false, records, kH38),
              Join({"000001,24/01/01,12:34:56,  84 INIT(1) FC(2) MEM(3) ,00000007,'" + data +
                    ",'ABC ...~\x7f.0123456789"}));
    EXPECT_EQ(Rows(ECsvReport::EventDataLog, true, {records.begin()[0]}, kH38),
              Join({"000001,'240101,'123456,'0084,'00000007,'" + data + ","}));
}

TEST(RegLogDumpCsvReport, ShortLinesReadBlanksWhereTheyEnd)
{
    // Each short line after a long one: nothing of the long line, and no line break, may
    // show up in the short line's row.
    const std::string full = "000001,\"0001010112300200050000\"";
    // Fields past the end of a short line read as blanks. Dates show "  /  ", times "  :  ", a
    // blank OPE reads as 0 "Info", a blank FUNC as " 0 INIT", and the first column keeps its
    // width.
    EXPECT_EQ(Rows(ECsvReport::OperationLog, false, {full, "000002", "", "0"}),
              Join({"000001,0001,01/01,12:30,  2 Get index/ file transfer DATA,0005, 0 INIT,",
                    "000002     ,  /  ,  :  ,  0 Info,    , 0 INIT,",
                    "           ,  /  ,  :  ,  0 Info,    , 0 INIT,",
                    "0          ,  /  ,  :  ,  0 Info,    , 0 INIT,"}));
    const std::string keyFull = "000001,\"010209301500001234021100000005ABCDEFGHIJKLMNOPQRST\"";
    // In raw mode each field keeps its width: "01" becomes "01  " and the fields after it are
    // blanks.
    EXPECT_EQ(Rows(ECsvReport::KeyLog, true, {keyFull, "000002,\"01"}),
              Join({"000001,'0102,'093015,'00001234,'0211,'00000005,'ABCDEFGHIJKLMNOPQRST,",
                    "000002,'01  ,'      ,'        ,'    ,'        ,'                    ,"}));
}

TEST(RegLogDumpCsvReport, LinesLongerThanARecordGiveOneRowEach)
{
    const std::string longRecord = "000001,\"0001010112300200050000\"" + std::string(200, 'x');
    // Each chunk size splits the 233-character first line at other points. The 200 extra
    // characters must neither add a row nor spoil the next record's row.
    for (std::size_t chunk : {0, 1, 13}) {
        SCOPED_TRACE(chunk);
        const std::string input = Join({kC, kH36, kF, longRecord, "000002,\"0002010112300200050000\""});
        const std::string out = Report(ECsvReport::OperationLog, false, input, chunk);
        EXPECT_EQ(out, Join({kC, kH36, kF, " ,ID,DATE,TIME,OPE,ERR,FUNC",
                             "000001,0001,01/01,12:30,  2 Get index/ file transfer DATA,0005, 0 INIT,",
                             "000002,0002,01/01,12:30,  2 Get index/ file transfer DATA,0005, 0 INIT,"}));
    }
}

class CFailingSink final : public CByteSink {
public:
    bool Write(const char*, std::size_t) override { return false; }
    bool Close() override { return false; }
};

TEST(RegLogDumpCsvReport, AWriteFailureIsReportedNotHidden)
{
    std::string input = Join({kC, kH36, kF});
    for (int i = 0; i < 20000; ++i) // more than one piece of output
        input += "000001,\"0001010112300200050000\"\r\n";
    CMemorySource source(input);
    CFailingSink sink;
    EXPECT_EQ(WriteCsvReport(ECsvReport::OperationLog, false, source, sink),
              EReportResult::WriteError);
    const std::string headerOnly = Join({kC, kH36, kF});
    CMemorySource small(headerOnly);
    // Even with no records the header lines and heading must be written, so the same sink still
    // gives WriteError.
    EXPECT_EQ(WriteCsvReport(ECsvReport::OperationLog, false, small, sink),
              EReportResult::WriteError);
}

TEST(RegLogDumpCsvReport, ABigLogComesOutWholeAndInOrder)
{
    std::string input = Join({kC, kH36, kF});
    std::string expected = Join({kC, kH36, kF, " ,ID,DATE,TIME,OPE,ERR,FUNC"});
    // IDs run 0001 to 9999 and wrap to 0000. The whole output must match, so no row may be lost,
    // doubled or moved wherever the output is split into pieces.
    for (int i = 1; i <= 50000; ++i) {
        char record[64];
        std::snprintf(record, sizeof record, "%06d,\"%04d010112300200050000\"\r\n", i, i % 10000);
        input += record;
        char row[128];
        std::snprintf(row, sizeof row,
                      "%06d,%04d,01/01,12:30,  2 Get index/ file transfer DATA,0005, 0 INIT,\r\n",
                      i, i % 10000);
        expected += row;
    }
    EXPECT_EQ(Report(ECsvReport::OperationLog, false, input), expected);
}

} // namespace
