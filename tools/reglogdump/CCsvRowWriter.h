#pragma once
// CCsvRowWriter: the rows of a log report, one per record line.

#include "CCodeTable.h"
#include "CLineReader.h"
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

class CCsvRowWriter {
public:
    // raw: every column as an apostrophe and the record's characters as they stand.
    CCsvRowWriter(ECsvReport report, bool raw);

    // How many positions of a record line the report reads.
    [[nodiscard]] std::size_t Width() const noexcept;

    ERowResult Write(const CRecordLine& record, COutBuffer& out) const;

    // A row for each record line the reader has left, up to the end of the log. False when
    // the output failed.
    bool WriteRows(CLineReader& reader, COutBuffer& out) const;

private:
    template <ECsvReport R>
    ERowResult WriteAs(const CRecordLine& record, COutBuffer& out) const;
    template <ECsvReport R>
    bool WriteRowsAs(CLineReader& reader, COutBuffer& out) const;

    char* OperationRow(const char* r, char* p) const;
    char* KeyRow(const char* r, char* p) const;
    char* LineRow(const char* r, char* p) const;
    char* EventRow(const char* r, char* p) const;
    char* EventDataRow(const char* r, char* p) const;

    ECsvReport m_report;
    bool m_raw;
    const CCodeTable& m_inlineCommand;
    const CCodeTable& m_operationFunction;
    const CCodeTable& m_functionKey;
    const CCodeTable& m_line;
    const CCodeTable& m_error;
    const CCodeTable& m_event;
};
