// The settings dump: memory allocation, network information and the operation log extract,
// from a small dump worked out by hand.
#include "CMemoryStore.h"
#include "CRegLogDump.h"
#include "CSettingsDump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Ends every line, the last one too, with CRLF, so an empty vector gives an empty string; the
// expected reports are built with it, so the test expects CRLF line ends throughout.
std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The header block of one file in the dump.
std::vector<std::string> Header(int file)
{
    // For file 90 the mark line is "C","n:P0090:", exactly 14 characters, and the name line holds
    // FILE090; file 900 gives FILE900, because %03d only pads.
    char c[32];
    char f[48];
    std::snprintf(c, sizeof c, "\"C\",\"n:P%04d:\"", file);
    std::snprintf(f, sizeof f, "\"f\",\"FILE%03d\",\"P\",\"P\",\"0001\"", file);
    return {c, "\"h\",\"36\",\"01\",\"0000\",\"240101\",\"1230\",\"0001\",\"01\",\"02\",\"9999\"", f};
}

// One file of the dump is its three header lines followed by its records in the order given.
std::string File(int file, const std::vector<std::string>& records)
{
    std::vector<std::string> lines = Header(file);
    lines.insert(lines.end(), records.begin(), records.end());
    return Join(lines);
}

// The allocation counts come from each file's last record number, not its highest: file 902 ends
// with 000010 after 000011 and is listed as 10. Of the two files 999 the first is used, so its
// count is 4 and its records make the extract.
std::string SampleDump()
{
    return File(90, {"000001,\"0000\""}) +
           File(1, {"000001,\"x\"", "000002,\"x\"", "000003,\"x\""}) +
           File(101, {"000001,\"x\"", "000002,\"x\""}) +
           File(3, {}) + // a totals file with no records: all seven counts 0
           File(7, {"000001,\"x\"", "000002,\"x\"", "000003,\"x\"", "000004,\"x\""}) +
           File(8, {"000001,\"x\""}) +
           File(900, {"000001,\"AAAA\",\"000000000003\"",
                      "000002,\"AAAA\",\"192168001100\"",
                      "000003,\"AAAA\",\"255255255000\"",
                      "000004,\"AAAA\",\"192168001001\"",
                      "000011,\"AAAA\",\"192168001201\"",
                      "000012,\"AAAA\",\"192168001202\""}) +
           File(901, {"000001,\"ECR-MASTER  \",\"0201\",\"192168001011\"",
                      "000002,\"ECR-SAT1    \",\"0100\",\"192168001012\"",
                      "000003,\"UNUSED      \",\"0000\",\"000000000000\"",
                      "000004,\"ECR-ODD     \",\"0107\",\"010000000001\"",
                      "000033,\"TOO FAR     \",\"0100\",\"010000000002\""}) +
           File(902, {"000004,\"AAAAAAAAAAAA1000\"",
                      "000005,\"AAAAAA2112\",\"B\"", // the shorter first field
                      "000011,\"AAAAAAAAAAAA3105\"", // model 05 is unknown
                      "000010,\"AAAAAAAAAAAA4903\""}) +
           File(903, {"000001,\"01\",\"ECR-MASTER  \",\"ECR-SAT1    \",\"01\",\"11\"",
                      "000002,\"02\",\"MY PRINTER  \",\"ECR-SAT1    \",\"12\",\"99\"",
                      "000003,\"50\",\"ECR-SAT1    \",\"NOBODY      \",\"03\",\"02\"",
                      "000004,\"65\",\"ECR-MASTER  \",\"ECR-MASTER  \",\"26\",\"20\"",
                      "000005,\"03\",\"ECR-ODD     \",\"ECR-ODD     \",\"01\",\"01\""}) +
           File(999, {"000001,\"0001\",\"0101\",\"1230\",\"02\",\"0005\",\"0000\"",
                      "000002,\"0002\",\"0101\",\"1231\",\"03\",\"0000\",\"0001\"",
                      "000003,\"0003\",\"0102\",\"0800\",\"75\",\"0044\",\"0099\"",
                      "00004,\"0004\",\"0103\",\"0900\",\"14\",\"0001\",\"0002\""}) +
           File(999, {"000001,\"0009\",\"0101\",\"1230\",\"02\",\"0005\",\"0000\""});
}

struct SRun {
    int exitCode;
    std::string console;
};

// Both output streams go to one string, so console text keeps the order in which messages were
// written; the only argument is the dump path.
SRun RunProgram(CMemoryStore& store, const std::string& input)
{
    std::ostringstream console;
    const std::vector<std::string> args{input};
    const int exitCode = CRegLogDump(store, console, console).Run(args);
    return {exitCode, console.str()};
}

TEST(RegLogDumpSettingsDump, WritesTheThreeReportsBesideTheDump)
{
    CMemoryStore store;
    store.files["data/DUMP.TXT"] = SampleDump();
    const SRun run = RunProgram(store, "data/DUMP.TXT");
    EXPECT_EQ(run.exitCode, 0);
    // Each report name is the dump's path with its extension dropped and a suffix added, in the
    // same folder: data/DUMP.TXT gives data/DUMP_PGM5.txt.
    EXPECT_EQ(run.console, "Report written to [data/DUMP_PGM5.txt]\nReport written to [data/DUMP_NETWORK.txt]\n"
                           "Report written to [data/DUMP_F999.csv]\n");

    // Rows come in file-number order. FILE001 fills all seven columns, its P1 of 2 coming from
    // file 101's two records; FILE003 gets no row, and file 101 none of its own.
    EXPECT_EQ(store.files["data/DUMP_PGM5.txt"],
              Join({"",
                    "Memory allocation information.",
                    "",
                    "FileName                 Daily  P1   P2    CD  CP1  CP2  WORK",
                    "FILE001  FIX TTL            3    2    0     0    0    0     0",
                    "FILE007  CLERK              4",
                    "FILE008                    1",
                    "FILE090                    1",
                    "FILE900  TCP/IP            12",
                    "FILE901  SYSTEM CONNECT    33",
                    "FILE902  I/O PARAMETER     10",
                    "FILE903  PRINTER TABLE      5",
                    "FILE999  SYS LOG            4",
                    ""}));

    // Every line after a station's first is indented 14 characters, and the separator rule is 39
    // dashes after that indent.
    const std::string indent(14, ' ');
    const std::string rule = indent + std::string(39, '-');
    EXPECT_EQ(store.files["data/DUMP_NETWORK.txt"],
              Join({"",
                    "Network information.",
                    "",
                    "*ECR-MASTER   192.168.1.11",
                    indent + "MASTER       ",
                    indent + "-> Receipt(Main)   ECR-MASTER   PRN1",
                    indent + "-> Report(Main)    ECR-MASTER   LAN2 (192.168.1.202)",
                    indent + "-> Order[16](Main)   ECR-MASTER   LAN16 (0.0.0.0)",
                    indent + "-> Order[16](Backup) ECR-MASTER   LAN10 (0.0.0.0)",
                    rule,
                    indent + "TCP/IP          : DHCP Server FTP Server",
                    indent + "DHCP Lease      : 192.168.1.100",
                    indent + "Subnet Mask     : 255.255.255.0",
                    indent + "Default Gateway : 192.168.1.1",
                    rule,
                    indent + "RS232C Printer 1 : TM-T88   COM1 19.2Kbps",
                    indent + "RS232C Printer 2 : TM-J7100 COM2 9600bps ",
                    indent + "RS232C SLIP      : QR150    COM4 ?bps",
                    "",
                    " ECR-SAT1     192.168.1.12",
                    indent + "SATELLITE    ",
                    indent + "-> Receipt(Backup) ECR-SAT1     LAN1 (192.168.1.201)",
                    indent + "-> Report(Backup)  ECR-SAT1     ??",
                    indent + "-> Order[1](Main)   ECR-SAT1     PRN3",
                    "",
                    " ECR-ODD      10.0.0.1",
                    ""}));

    // Only records with an error code, from the first file 999 only, renumbered to six digits.
    EXPECT_EQ(store.files["data/DUMP_F999.csv"],
              Join({"\"C\"", "\"h\"", "\"f\"", " ,ID,DATE,TIME,OPE,ERR,FUNC",
                    "000001,0001,01/01,12:30,  2 Get index/ file transfer DATA,0005, 0 INIT,",
                    "000003,0003,01/02,08:00, 75 Res Tbl,44 KP controller buffer full.,99 ,",
                    "000004,0004,01/03,09:00, 14 Put IDC, 1 target closed.(FIN), 2 POWER RECOVER,"}));
    // The only files in the store are the input and the three reports; no .txt form of the extract
    // is ever kept.
    EXPECT_EQ(store.files.count("data/DUMP_F999.txt"), 0u);
    EXPECT_EQ(store.files.size(), 4u);
}

TEST(RegLogDumpSettingsDump, FiveDigitRecordNumbersKeepTcpIpSettingsInTheFirstField)
{
    CSettingsDump dump;
    const std::string bytes = File(90, {}) + File(900, {"00001,\"000000000001\"",
                                                        "00002,\"010002003004\"",
                                                        "00003,\"255000000000\""}) +
                              File(901, {"000001,\"HERE        \",\"0203\",\"001001001001\""});
    CMemorySource source(bytes);
    ASSERT_TRUE(dump.Read(source, nullptr));
    std::string text;
    CMemorySink sink(text);
    COutBuffer out(sink);
    dump.Network().Write(out);
    ASSERT_TRUE(out.Flush());
    ASSERT_TRUE(sink.Close());
    const std::string indent(14, ' ');
    EXPECT_NE(text.find(indent + "SELF MASTER  \r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(indent + "TCP/IP          : DHCP Server \r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(indent + "DHCP Lease      : 10.2.3.4\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(indent + "Subnet Mask     : 255.0.0.0\r\n"), std::string::npos) << text;
    // This dump has no file 999, so there is no extract to write.
    EXPECT_FALSE(dump.HasExtract());
}

TEST(RegLogDumpSettingsDump, WithoutTheDumpMarkTheReportsAreWrittenButTheExitCodeIsOne)
{
    CMemoryStore store;
    // "90" read from position 8 makes it a dump; "P0090" is not at position 7.
    std::string bytes = SampleDump();
    // The replacement is as long as the mark line it overwrites, so every later byte stays in
    // place and only the P is removed.
    bytes.replace(0, 14, "\"C\",\"n: 0090:\"");
    store.files["DUMP.TXT"] = bytes;
    const SRun run = RunProgram(store, "DUMP.TXT");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(store.files.count("DUMP_PGM5.txt"), 1u);
    EXPECT_EQ(store.files.count("DUMP_NETWORK.txt"), 1u);
    EXPECT_EQ(store.files.count("DUMP_F999.csv"), 1u);
}

TEST(RegLogDumpSettingsDump, ADumpWithoutFile999HasNoExtract)
{
    CMemoryStore store;
    store.files["DUMP"] = File(90, {}) + File(1, {"000001,\"x\""});
    const SRun run = RunProgram(store, "DUMP");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(store.files.count("DUMP_F999.csv"), 0u);
    EXPECT_EQ(store.files.count("DUMP_F999.txt"), 0u);
    EXPECT_EQ(store.files.count("DUMP_PGM5.txt"), 1u);
    // The report run reads the dump and leaves it as it was.
    EXPECT_EQ(store.files["DUMP"], File(90, {}) + File(1, {"000001,\"x\""}));
}

TEST(RegLogDumpSettingsDump, AReportThatCannotBeCreatedIsSkippedAndTheOthersWritten)
{
    // Each pass blocks one name, DUMP_F999.txt included, which no run keeps; creating it still
    // fails with the message and exit code 1, and neither of the two other text reports is
    // affected.
    for (const char* blocked : {"DUMP_PGM5.txt", "DUMP_NETWORK.txt", "DUMP_F999.txt", "DUMP_F999.csv"}) {
        SCOPED_TRACE(blocked);
        CMemoryStore store;
        store.files["DUMP.TXT"] = SampleDump();
        store.readOnly[blocked] = true;
        const SRun run = RunProgram(store, "DUMP.TXT");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.console.find(std::string("Cannot create output file [") + blocked + "]\n"),
                  std::string::npos)
            << run.console;
        for (const char* other : {"DUMP_PGM5.txt", "DUMP_NETWORK.txt"}) {
            if (std::string(other) != blocked) {
                EXPECT_EQ(store.files.count(other), 1u) << other;
            }
        }
        EXPECT_EQ(store.files.count("DUMP_F999.txt"), 0u);
    }
}

TEST(RegLogDumpSettingsDump, FilesPastThreeHundredAreNotCounted)
{
    std::string bytes = File(90, {});
    // File 90 plus 299 copies of file 500 make 300 entries, so file 7 is entry 301 and it and
    // every file after it are dropped.
    for (int i = 0; i < 299; ++i)
        bytes += File(500, {"000001,\"x\""});
    bytes += File(7, {"000005,\"x\""});  // the 301st entry
    bytes += File(8, {"000006,\"x\""});
    CSettingsDump dump;
    CMemorySource source(bytes);
    ASSERT_TRUE(dump.Read(source, nullptr));
    // 299 copies of file 500 count as one file with one record, not as 299.
    EXPECT_EQ(dump.Count(500), 1);
    EXPECT_FALSE(dump.Contains(7));
    EXPECT_EQ(dump.Count(7), 0);
    EXPECT_EQ(dump.Count(8), 0);
}

TEST(RegLogDumpSettingsDump, PeriodCopiesOfTotalsFilesAreNeverListedOnTheirOwn)
{
    CSettingsDump dump;
    const std::string bytes = File(90, {}) + File(656, {"000009,\"x\""}) +
                              File(701, {"000002,\"x\""}) + File(143, {"000003,\"x\""}) +
                              File(142, {"000004,\"x\""});
    CMemorySource source(bytes);
    ASSERT_TRUE(dump.Read(source, nullptr));
    std::string text;
    CMemorySink sink(text);
    COutBuffer out(sink);
    dump.WriteMemoryAllocation(out);
    ASSERT_TRUE(out.Flush());
    ASSERT_TRUE(sink.Close());
    // 656 is the work copy of totals file 56 and 142 the first period copy of 42; 701 and 143
    // belong to no totals file.
    EXPECT_NE(text.find("\r\nFILE042  CUSTOMER GP        0    4    0     0    0    0     0\r\n"
                        "FILE056  SCAN M&M           0    0    0     0    0    0     9\r\n"
                        "FILE143                    3\r\n"
                        "FILE701  SOUND 1            2\r\n"),
              std::string::npos) << text;
    // A period or work copy is folded into its totals file's row and never gets a row of its own.
    EXPECT_EQ(text.find("FILE656"), std::string::npos) << text;
    EXPECT_EQ(text.find("FILE142"), std::string::npos) << text;
}

} // namespace
