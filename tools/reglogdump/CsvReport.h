#pragma once
// The CSV report of one ECR log: the log's three header lines, a heading line, and one row
// per record line in which codes are replaced by texts.

#include "CByteSink.h"
#include "CByteSource.h"
#include "CCsvRowWriter.h"

#include <string_view>

enum class EReportResult {
    Written,    // every row is in the sink; the caller closes it
    ShortInput, // fewer than three lines
    ReadError,
    WriteError
};

[[nodiscard]] std::string_view CsvHeading(ECsvReport report);

// Header lines are read (and copied) with at most this many characters.
inline constexpr std::size_t kHeaderLineLimit = 2047;

[[nodiscard]] EReportResult WriteCsvReport(ECsvReport report, bool raw, CByteSource& in,
                                           CByteSink& out);
