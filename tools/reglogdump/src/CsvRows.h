#pragma once
// The rows of the log reports, one per record line.

#include "COutBuffer.h"
#include "CRecordLine.h"

enum class ECsvReport {
    OperationLog, // header code 36, file 148
    KeyLog,       // 36, file 248
    LineLog,      // 36, file 348
    LineLogText,  // 38, file 48
    EventLog,     // 38, file 148
    EventDataLog  // 38, file 448
};

enum class ERowResult {
    Written, // a row and its line end went out
    Skipped, // the record gives no row
    End      // the record marks the end of the log; nothing more is read
};

// raw: every column as an apostrophe and the record's characters as they stand.
ERowResult WriteCsvRow(ECsvReport report, bool raw, const CRecordLine& record, COutBuffer& out);
