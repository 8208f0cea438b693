#pragma once
// The table file (FILE795P.TXT): the touch areas of the three check windows, 240 records of 62
// bytes written as hexadecimal in one ECR program text file. Records 0 to 79 belong to
// "Check Window 21" (798), 80 to 159 to "Check Window 22" (797), 160 to 239 to
// "Check Window 23" (799).

#include "CChkObjRecord.h"
#include "EcrTextFile.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ChkWnd {

inline constexpr std::size_t kTableRecords = 240;
inline constexpr std::size_t kWindowRecords = kTableRecords / 3;
inline constexpr char kWrongTableFile[] = "Wrong FILE795P.TXT file.";

using ObjectTable = std::array<CChkObjRecord, kTableRecords>;

// The first record of a check window's third of the table; nothing for other image types.
std::optional<std::size_t> WindowFirstRecord(int imageType);

enum class TableReadStatus { Ok, Wrong };

// Reads the bytes of a table file into table. A wrong header, a record line that does not hold
// 62 bytes of hexadecimal digits, or a record count other than 90, 150 or 240 leaves 240 unused
// records and gives Wrong; a file of 90 or 150 records fills the first records of the table.
TableReadStatus ParseTableFile(std::string_view bytes, ObjectTable& table);

// The header lines of a new table file, each with its CR LF.
std::string NewTableHeader(const EcrText::DateTime& when);

// The first three lines of an old file as a text reader takes them (at most 2047 characters a
// piece), each ended again with CR LF; a line that cannot be read is replaced by the new one.
std::string KeptHeader(std::string_view oldBytes, const std::string& newHeader);

// The whole file: the header, then 240 record lines, unused records as zero digits.
std::string MakeTableFile(const std::string& header, const ObjectTable& table);

} // namespace ChkWnd
