#pragma once
// Identifies an ECR file by its three header lines and picks the report for it.

#include "CByteSource.h"
#include "CCsvRowWriter.h"

#include <cstdint>
#include <optional>

enum class EHeaderStatus {
    Ok,
    NoCHeader, // first line does not begin with "C"
    NoHHeader, // second line does not begin with "H" or "h"
    NoFHeader, // third line does not begin with "F" or "f"
    Empty,     // no byte at all
    CrLineEnds, // fewer than three lines because the lines end with a bare CR
    ShortHeader, // fewer than three lines
    ReadError  // the file cannot be read
};

struct SInputHeader {
    EHeaderStatus status = EHeaderStatus::ReadError;
    std::int32_t headerCode = 0; // the ECR family: 36 or 38 for the logs analysed here
    std::int32_t fileNumber = 0;
    int lines = 0; // header lines read
};

[[nodiscard]] SInputHeader ReadInputHeader(CByteSource& in);

struct SReportChoice {
    bool settingsDump = false;             // code 36, file 90
    ECsvReport csv = ECsvReport::OperationLog; // otherwise
};

// Empty when no report reads this kind of file.
[[nodiscard]] std::optional<SReportChoice> ChooseReport(std::int32_t headerCode,
                                                        std::int32_t fileNumber);
