/*
 * Reads a settings dump line by line in one pass. Each F line starts a new file, whose number is
 * kept in m_files together with the number of its latest record, and every record is passed to the
 * network settings. Records of the first file 999 are filtered into an extract, which is written
 * as a log with three header lines through a buffer on a sink the caller supplies when it is asked
 * for. The counts then feed the memory allocation report. Until Read has run, the getters and the
 * report give only their defaults.
 */
#include "CSettingsDump.h"

#include "CsvReport.h"
#include "CDumpRecord.h"
#include "CLineReader.h"
#include "CodeTables.h"
#include "CodeValue.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::int32_t kExtractFile = 999;

// Files that an ECR keeps as daily totals and copies per period: 100 + n to 500 + n for the
// periods, 600 + n for the work copy.
constexpr std::array<std::int32_t, 21> kTotalsFiles = {
    1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 14, 16, 18, 19, 20, 21, 42, 51, 55, 56, 73};
// For k from 1 to 6, file 100·k + n is a copy of totals file n; the report shows n and its six
// copies in seven columns.
constexpr int kPeriodCopies = 6;

bool IsTotalsFile(std::int32_t file)
{
    return std::find(kTotalsFiles.begin(), kTotalsFiles.end(), file) != kTotalsFiles.end();
}

// File 305 gives k = 3 and remainder 5, which is a totals file, so it is a copy and gets no row of
// its own; 706 gives k = 7 and is not a copy.
bool IsPeriodCopy(std::int32_t file)
{
    const std::int32_t k = file / 100;
    return k >= 1 && k <= kPeriodCopies && IsTotalsFile(file % 100);
}

bool IsFLine(std::string_view line)
{
    return line.starts_with("\"F\"") || line.starts_with("\"f\"");
}

} // namespace

bool CSettingsDump::Read(CByteSource& in, const ExtractOpener& openExtract)
{
    CLineReader reader(in);
    std::string_view line;
    // The first line holds the dump's comment. It must be at least 12 characters long for the
    // substr, and positions 7 to 11 must read P0090.
    if (reader.Next(line, kHeaderLineLimit))
        m_namedAsDump = line.size() >= 12 && line.substr(7, 5) == "P0090";
    while (reader.Next(line, kHeaderLineLimit)) {
        // An F line starts the next file. Its number begins at position 9, and a line of 9
        // characters or fewer gives file 0.
        if (IsFLine(line)) {
            StartFile(CodeValue::Decimal(line.size() > 9 ? line.substr(9) : std::string_view()),
                      openExtract);
            continue;
        }
        const CDumpRecord record(line);
        if (!record.IsRecord())
            continue;
        // Each record overwrites the count, so a file's count is the number of its last record,
        // not how many records it had; when m_entry is -1, nothing is kept.
        if (m_entry >= 0)
            m_files[std::size_t(m_entry)].second = record.Number();
        m_network.Collect(m_file, record);
        if (m_file == kExtractFile)
            Extract(record);
    }
    // The buffer is flushed and dropped here, before the caller closes the sink it writes into.
    if (m_extract && !m_extract->Flush())
        m_extractFailed = true;
    m_extract.reset();
    return !reader.Failed();
}

void CSettingsDump::StartFile(std::int32_t file, const ExtractOpener& openExtract)
{
    m_file = file;
    m_entry = -1;
    // Past kMaxFiles a file is still read, and its records still reach the network settings and
    // the extract, but its count is lost.
    if (m_files.size() < kMaxFiles) {
        m_files.emplace_back(file, 0);
        m_entry = std::ptrdiff_t(m_files.size() - 1);
    }
    if (file != kExtractFile)
        return;
    // A dump holds one system log; a second file 999 is not mixed into the extract.
    if (++m_extractStarts != 1) {
        // A second file 999 closes the extract, so its records find no buffer and are dropped.
        if (m_extract && !m_extract->Flush())
            m_extractFailed = true;
        m_extract.reset();
        return;
    }
    // m_extractAsked is set before the opener runs, so a failed opener still shows as an extract
    // that was asked for; the caller then checks its own sink.
    m_extractAsked = true;
    CByteSink* sink = openExtract ? openExtract() : nullptr;
    if (!sink) {
        m_extractFailed = true;
        return;
    }
    m_extract = std::make_unique<COutBuffer>(*sink, 64 * 1024);
    // These three header lines make the extract a log of its own that WriteCsvReport can read.
    for (std::string_view header : {"\"C\"", "\"h\"", "\"f\""}) {
        m_extract->Append(header);
        m_extract->EndLine();
    }
}

void CSettingsDump::Extract(const CDumpRecord& record)
{
    if (!m_extract)
        return;
    // The fields sit one position later when the record has a comma at position 6.
    const std::ptrdiff_t p = record.At(6) == ',' ? 7 : 6;
    static constexpr std::pair<std::ptrdiff_t, std::size_t> kFields[] = {
        {1, 4}, {8, 4}, {15, 4}, {22, 2}, {27, 4}, {34, 4}};
    // Only records that carry an error code (the fifth field) are extracted.
    if (record.Chars(p + 27, 4).View() == "0000")
        return;
    // Each row holds the record number in six digits (42 gives 000042), then the six fields joined
    // with no separator inside one quoted field.
    char number[16];
    const int n = std::snprintf(number, sizeof number, "%06d", int(record.Number()));
    m_extract->Append(std::string_view(number, std::size_t(n)));
    m_extract->Append(",\"");
    for (const auto& [offset, width] : kFields)
        m_extract->Append(record.Chars(p + offset, width).View());
    m_extract->Put('"');
    m_extract->EndLine();
}

std::int32_t CSettingsDump::Count(std::int32_t file) const noexcept
{
    // When a file number appears twice, the first entry wins.
    for (const auto& [number, count] : m_files)
        if (number == file)
            return count;
    return 0;
}

bool CSettingsDump::Contains(std::int32_t file) const noexcept
{
    return std::any_of(m_files.begin(), m_files.end(),
                       [file](const auto& entry) { return entry.first == file; });
}

void CSettingsDump::WriteMemoryAllocation(COutBuffer& out) const
{
    // The count of each file number the report can name, from the first entry of that file.
    constexpr std::int32_t kFiles = 1000;
    // Counts are indexed by file number, so only files 0 to 999 fit and others are ignored.
    // present keeps the count of the first entry, which matches Count.
    std::vector<std::int32_t> counts(kFiles, 0);
    std::vector<bool> present(kFiles, false);
    for (const auto& [file, count] : m_files) {
        if (file >= 0 && file < kFiles && !present[std::size_t(file)]) {
            present[std::size_t(file)] = true;
            counts[std::size_t(file)] = count;
        }
    }

    out.EndLine();
    out.Append("Memory allocation information.");
    out.EndLine();
    out.EndLine();
    out.Append("FileName                 Daily  P1   P2    CD  CP1  CP2  WORK");
    out.EndLine();
    char text[160];
    for (std::int32_t i = 1; i <= 999; ++i) {
        // Period copies get no row; their counts appear in the columns of their totals file.
        if (IsPeriodCopy(i))
            continue;
        const SCodeEntry* entry = CodeTables::MemoryFileName().Find(i);
        // A file with no name in the table gets 13 spaces in place of a name.
        const std::string_view name = entry ? entry->text : std::string_view("             ");
        const int nameLength = int(name.size());
        int n = 0;
        if (IsTotalsFile(i)) {
            std::array<std::int32_t, kPeriodCopies + 1> c{};
            // c[0] is the daily file and c[k] is its copy 100·k + i; for i = 73 the last is 673,
            // still inside the 1000 counts.
            for (std::size_t k = 0; k < c.size(); ++k)
                c[k] = counts[std::size_t(i) + 100 * k];
            // A totals file gets a row when any of its seven counts is non-zero, even if the daily
            // file itself is absent.
            if (std::all_of(c.begin(), c.end(), [](std::int32_t v) { return v == 0; }))
                continue;
            // %8.*s prints the whole name, right-aligned in at least 8 columns.
            n = std::snprintf(text, sizeof text, "FILE%03d  %8.*s  %4d %4d %4d  %4d %4d %4d  %4d",
                              int(i), nameLength, name.data(), int(c[0]), int(c[1]), int(c[2]),
                              int(c[3]), int(c[4]), int(c[5]), int(c[6]));
        } else {
            if (!present[std::size_t(i)] || counts[std::size_t(i)] <= 0)
                continue;
            n = std::snprintf(text, sizeof text, "FILE%03d  %8.*s  %4d", int(i), nameLength,
                              name.data(), int(counts[std::size_t(i)]));
        }
        // snprintf returns the length it would have written, so a longer row is cut to what the
        // buffer holds; a negative result writes nothing.
        out.Append(std::string_view(text, std::size_t(std::clamp(n, 0, int(sizeof text) - 1))));
        out.EndLine();
    }
    out.EndLine();
}
