#pragma once
// The analyzer's fixed code lists. Every text is written to the reports byte for byte,
// padding spaces included, because the ECR people read the columns by position.

#include "CCodeTable.h"

#include <cstdint>

namespace CodeTables {

const CCodeTable& Event();             // EVENT of the event log and the event data log
const CCodeTable& MemoryFileName();    // names in the memory allocation file
const CCodeTable& InlineCommand();     // OPE of the operation log
const CCodeTable& OperationFunction(); // FUNC of the operation log
const CCodeTable& FunctionKey();       // FUNC of the key log
const CCodeTable& Line();              // LINE of the line log
const CCodeTable& Error();             // ERR of the operation log and the line log

// The USE list of a communication line, or nullptr for a line number outside 1 to 11.
// Lines 6, 8 and 10 have lists without entries.
const CCodeTable* Use(std::int32_t line);

} // namespace CodeTables
